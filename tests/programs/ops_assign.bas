' Assignments: fixed-length and zstring destinations, self-appends and
' split concatenations, records, enums and pointers with their warnings.
dim s as string * 5, z as zstring * 8, t as string
s = "abcdefg" : print s; "|"
s = "ab" : print s; "|"
s = s + "xyz" : print s; "|"
s = "a" + "b" + s : print s; "|"
z = "hello world" : print z; "|"
z = "he" : z = z + "llo" + "!" : print z; "|"
z = "x" + z + "y" : print z; "|"
t = z + s : print t; "|"
t = t + t : print t
t = s + "-" + z + "-" + s : print t
t = "<" + t + ">" : print t
type rec
  x as integer
  d as double
end type
dim r1 as rec, r2 as rec
r1.x = 3 : r1.d = 1.5 : r2 = r1 : r1.d = 2.5 : print r2.x; r2.d; r1.d
enum e
  a0, a1, a2
end enum
dim c as e
c = 2.5 : print c
c = a1 + 1 : print c
dim i as integer, j as integer, p as integer ptr, b as boolean
p = @i : i = 42 : print *p
j = p : p = j : print *p
b = 5 : print b
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
