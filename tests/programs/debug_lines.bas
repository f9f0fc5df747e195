' With -g the generated code carries the source lines' debug information;
' the program runs as without
#lang "qb"
a% = 6 : b% = 7
print a% * b%
print "answer"; a% + b%
