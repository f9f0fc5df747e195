' A constant division by zero is error 100, also beside variables.
print 7 \ 0
a% = 7 : print a% mod 0
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
