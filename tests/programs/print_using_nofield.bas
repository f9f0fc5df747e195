' PRINT USING with a value its format has no field for, also once the format
' has started over: the statement stops there and ERR tells.
dim as string none = "", words = "no fields here"
print using words; 5
print "ERR"; err
print using "## items"; "text"
print "ERR"; err
print using none; 1; 2
print "ERR"; err
print using "&/"; "a"; 3
print "ERR"; err
print using "[#]"; 1; 2
print "ERR"; err
