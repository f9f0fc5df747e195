' The most negative values of the signed integer types stay signed in the
' generated code: comparisons, divisions and shifts with them
#lang "deprecated"
a = 100
print a > -9223372036854775808, -9223372036854775808 < a
print (a - 200) > -9223372036854775808
print -9223372036854775808 \ a
print -9223372036854775808 shr 62
b& = 5
print b& > -2147483648, -2147483648 < b&
print -2147483648 \ b&
print -2147483648 shr 30
c& = -2147483648
print c&, c& = -2147483648
