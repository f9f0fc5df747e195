' DATA, READ and RESTORE: items of every kind read into variables of the
' matching type, RESTORE to a label and to the first DATA, DATA after the
' statements that read it, and reading past the last item.
dim a as integer, b as integer, d as double, s as string
read a, b, d, s
print a; b; d; " "; s
read a
print a
restore second
read a, b
print a; b
restore
read a
print a

dim ub as ubyte, sg as single, li as longint, z as zstring * 8
restore numbers
read ub, sg, li, z
print ub; sg; li; " "; z

' two DATA statements after one label are read on through one RESTORE
restore pair
read a, b, s
print a; b; " "; s

sub fromSub()
  dim v as integer
  restore second
  read v
  print "sub read"; v
end sub
fromSub

' an address constant
dim shared g as integer
dim p as integer ptr
restore address
read p
print p = @g

' past the last item: ERR 18 and a zero value
restore last
read a
read b
print a; b; err

data 1, -2, 3.5, "four"
data 5
second:
data 42, 43
numbers:
data 255, 1.5, -9000000000, "abc"
pair:
data 7
data 8, "eight"
address:
data @g
last:
data 99
