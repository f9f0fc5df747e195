' Warnings of constant folding and conversions, with the values they fold to.
print (-9223372036854775808) \ (-1)
print (-9223372036854775808) mod (-1)
print (1) shl (65)
a% = 1 : print a% shl 70
print -1 < 9223372036854775808
y& = 4294967297 : print y&
y& = 2147483648 : print y&
y& = -2147483648 : print y&
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
