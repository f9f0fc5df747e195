/* A shared library for the DYLIBLOAD tests. */
int zvt_twice(int v);
int zvt_twice(int v)
{
    return 2 * v;
}
