' Assignments of records with strings and with a virtual-table pointer,
' self-appends and split concatenations into array elements, and a
' destination whose address has a call in it, computed once.
type rs
  n as integer
  s as string
end type
dim r1 as rs, r2 as rs
r1.n = 5 : r1.s = "abc"
r2 = r1 : r1.s = "changed"
print r2.n; r2.s; " "; r1.s
type animal extends object
  n as integer
  declare virtual function kind() as integer
end type
function animal.kind() as integer
  return 1
end function
type dog extends animal
  declare function kind() as integer override
end type
function dog.kind() as integer
  return 2
end function
dim a as animal, d as dog
d.n = 7
a = d
print a.n; a.kind(); d.kind()
dim shared calls as integer
function idx() as integer
  calls += 1
  return 2
end function
dim arr(3) as string, w as string = "w"
arr(idx()) = "x" + w + "y"
print arr(2); calls
arr(idx()) = arr(idx()) + "!" + w
print arr(2); calls
arr(1) = "p" : arr(1) = arr(1) + "q" + arr(2)
print arr(1)
dim i as integer = 5, t as string = "init"
t = t + t + "|" : print i; t
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
