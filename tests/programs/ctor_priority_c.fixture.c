/* The C side of ctor_priority_c.bas: a constructor of priority 101. */
int zv_order = 0;
__attribute__((constructor(101))) static void early(void) { zv_order = zv_order * 10 + 1; }
