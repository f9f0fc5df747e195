' With -g the generated C carries #line marks of the source lines and gcc
' writes debug information; the program runs as without
#lang "qb"
a% = 6 : b% = 7
print a% * b%
print "answer"; a% + b%
