' ANDALSO and ORELSE evaluate their right operand only when the left one
' does not decide, with variables and with constants on the left.
dim shared calls as integer
function t1(v as integer) as integer
  calls += 1
  return v
end function
dim z as integer = 0, x as integer = 1
print z andalso t1(1); calls
print 0 andalso t1(1); calls
print x andalso t1(5); calls
print x andalso t1(0); calls
print x orelse t1(5); calls
print 1 orelse t1(5); calls
print z orelse t1(0); calls
print z orelse t1(3); calls
dim d as double = 0.5
print d andalso t1(2); calls
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
