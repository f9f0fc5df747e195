' Dynamic arrays: REDIM and REDIM PRESERVE keep the elements whose indexes
' exist in both shapes, in one and two dimensions and with lower bounds that
' move; LBOUND and UBOUND of a dynamic array agree with the folded bounds of
' a fixed array of the same shape; string arrays; ERASE.
dim as integer a()
dim as integer i, j
redim a(1 to 5)
for i = 1 to 5: a(i) = i * 10: next
redim preserve a(1 to 8)
for i = 1 to 8: print a(i);: next: print
redim preserve a(3 to 4)
print lbound(a); ubound(a); a(3); a(4)
redim preserve a(0 to 6)
for i = 0 to 6: print a(i);: next: print
redim a(2)
print lbound(a); ubound(a); a(0); a(2)

dim as integer m()
redim m(1 to 3, 1 to 4)
for i = 1 to 3: for j = 1 to 4: m(i, j) = i * 10 + j: next: next
redim preserve m(0 to 4, 2 to 3)
for i = 0 to 4
  for j = 2 to 3: print m(i, j);: next
  print
next

dim as integer f(-2 to 3, 5 to 7)
dim as integer g()
redim g(-2 to 3, 5 to 7)
print lbound(f, 1); ubound(f, 1); lbound(f, 2); ubound(f, 2); lbound(f, 0); ubound(f, 0); lbound(f, 3); ubound(f, 3)
print lbound(g, 1); ubound(g, 1); lbound(g, 2); ubound(g, 2); lbound(g, 0); ubound(g, 0); lbound(g, 3); ubound(g, 3)

dim as string s()
redim s(3)
s(0) = "zero": s(1) = "one": s(2) = "two": s(3) = "three"
redim preserve s(1 to 5)
for i = 1 to 5: print "["; s(i); "]";: next: print
erase s
print lbound(s); ubound(s)
erase a
print lbound(a); ubound(a)
