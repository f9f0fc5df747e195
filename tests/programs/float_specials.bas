' Infinities and NaNs that the compiler folds into constants keep their
' meaning in the generated code
#lang "deprecated"
nan# = 0.0 / 0.0
print nan# = nan#, nan# <> nan#
inf# = 1.0 / 0.0
print inf# > 1e308, -inf# < -1e308, inf# = inf# + 1
ninf# = -1.0 / 0.0
print ninf# < 0, ninf# = -inf#
s! = 1.0! / 0.0!
print s! > 3e38, s! = s! * 2
t! = 0.0! / 0.0!
print t! = t!
