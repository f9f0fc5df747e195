' Module constructors run in priority order with those of C code: the C
' constructor of priority 101 first, then the one of priority 150, then the
' one without a priority (the last slot), before the main program.
extern zv_order alias "zv_order" as long
sub late constructor
    zv_order = zv_order * 10 + 2
end sub
sub middle constructor 150
    zv_order = zv_order * 10 + 3
end sub
print zv_order
