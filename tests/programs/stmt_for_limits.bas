' FOR loops whose constant end value the counter's type can never pass draw
' warning 45; a step above one still ends such a loop at its last value.
dim n as integer
for b as ubyte = 0 to 255 step 85 : print b; : next : print
for b as ubyte = 10 to 0 step -5 : print b; : next : print
for s as short = -32760 to -32768 step -4 : print s; : next : print
' no warning: the end can be passed
for b as ubyte = 0 to 254 : n += 1 : next : print n
for i as longint = -10 to -5 step 5 : print i; : next : print
for b as ubyte = 10 to 1 step -4 : print b; : next : print
