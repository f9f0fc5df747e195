' Conversions between numbers by assignment: from a variable at run time
' and from a constant at compile time; floating-point values round to the
' nearest integer, ties to even.
d# = 2.5 : x% = d# : y% = 2.5 : print "2.5"; x%; y%
d# = 2.5 : x& = d# : y& = 2.5 : print "2.5"; x&; y&
s! = 2.5! : x& = s! : y& = 2.5! : print "2.5!"; x&; y&
d# = 3.5 : x% = d# : y% = 3.5 : print "3.5"; x%; y%
d# = 3.5 : x& = d# : y& = 3.5 : print "3.5"; x&; y&
s! = 3.5! : x& = s! : y& = 3.5! : print "3.5!"; x&; y&
d# = -2.5 : x% = d# : y% = -2.5 : print "-2.5"; x%; y%
d# = -2.5 : x& = d# : y& = -2.5 : print "-2.5"; x&; y&
s! = -2.5! : x& = s! : y& = -2.5! : print "-2.5!"; x&; y&
d# = -3.5 : x% = d# : y% = -3.5 : print "-3.5"; x%; y%
d# = -3.5 : x& = d# : y& = -3.5 : print "-3.5"; x&; y&
s! = -3.5! : x& = s! : y& = -3.5! : print "-3.5!"; x&; y&
d# = 0.5 : x% = d# : y% = 0.5 : print "0.5"; x%; y%
d# = 0.5 : x& = d# : y& = 0.5 : print "0.5"; x&; y&
s! = 0.5! : x& = s! : y& = 0.5! : print "0.5!"; x&; y&
d# = 1.5 : x% = d# : y% = 1.5 : print "1.5"; x%; y%
d# = 1.5 : x& = d# : y& = 1.5 : print "1.5"; x&; y&
s! = 1.5! : x& = s! : y& = 1.5! : print "1.5!"; x&; y&
d# = 2.4 : x% = d# : y% = 2.4 : print "2.4"; x%; y%
d# = 2.4 : x& = d# : y& = 2.4 : print "2.4"; x&; y&
s! = 2.4! : x& = s! : y& = 2.4! : print "2.4!"; x&; y&
d# = 2.6 : x% = d# : y% = 2.6 : print "2.6"; x%; y%
d# = 2.6 : x& = d# : y& = 2.6 : print "2.6"; x&; y&
s! = 2.6! : x& = s! : y& = 2.6! : print "2.6!"; x&; y&
d# = -0.5 : x% = d# : y% = -0.5 : print "-0.5"; x%; y%
d# = -0.5 : x& = d# : y& = -0.5 : print "-0.5"; x&; y&
s! = -0.5! : x& = s! : y& = -0.5! : print "-0.5!"; x&; y&
d# = -2.6 : x% = d# : y% = -2.6 : print "-2.6"; x%; y%
d# = -2.6 : x& = d# : y& = -2.6 : print "-2.6"; x&; y&
s! = -2.6! : x& = s! : y& = -2.6! : print "-2.6!"; x&; y&
d# = 1000000000.5 : x% = d# : y% = 1000000000.5 : print "1000000000.5"; x%; y%
d# = 1000000000.5 : x& = d# : y& = 1000000000.5 : print "1000000000.5"; x&; y&
s! = 1000000000.5! : x& = s! : y& = 1000000000.5! : print "1000000000.5!"; x&; y&
d# = 123456.75 : x% = d# : y% = 123456.75 : print "123456.75"; x%; y%
d# = 123456.75 : x& = d# : y& = 123456.75 : print "123456.75"; x&; y&
s! = 123456.75! : x& = s! : y& = 123456.75! : print "123456.75!"; x&; y&
a% = 5 : s! = a% : t! = 5 : d# = a% : e# = 5 : print "5"; s!; t!; d#; e#
a% = -5 : s! = a% : t! = -5 : d# = a% : e# = -5 : print "-5"; s!; t!; d#; e#
a% = 2147483647 : s! = a% : t! = 2147483647 : d# = a% : e# = 2147483647 : print "2147483647"; s!; t!; d#; e#
a% = -2147483648 : s! = a% : t! = -2147483648 : d# = a% : e# = -2147483648 : print "-2147483648"; s!; t!; d#; e#
a% = 16777217 : s! = a% : t! = 16777217 : d# = a% : e# = 16777217 : print "16777217"; s!; t!; d#; e#
a% = 9007199254740993 : s! = a% : t! = 9007199254740993 : d# = a% : e# = 9007199254740993 : print "9007199254740993"; s!; t!; d#; e#
x& = -5 : a% = x& : print "-5"; a%
x& = 7 : a% = x& : print "7"; a%
x& = -2147483648 : a% = x& : print "-2147483648"; a%
d# = 0.1 : s! = d# : t! = 0.1 : print s!; t!
print val("12.5") + 1; val("-3.5"); val("1e3"); val(" 7x")
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
