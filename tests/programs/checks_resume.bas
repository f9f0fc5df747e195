' RESUME and RESUME NEXT after the errors of bound and null-pointer checks
' under -exx: RESUME NEXT goes on after the failing statement, RESUME runs
' it again (here with an index the handler has mended).
dim shared a(1 to 3) as integer
dim shared i as integer
dim p as integer ptr
dim s as string

on error goto skip
i = 9
a(i) = 1
print "next after bound"; err; erl
p = 0
print *p
print "next after null"; err
s = ucase("x" + str(a(i + 1)))
print "next after string statement"
if a(i) = 0 then print "then part after the condition"
print "next after condition"

on error goto mend
i = 0
a(i) = 7
print "again"; a(1)
i = 4
print a(i) + 1
print "again printed"

sub inproc()
  on local error goto h
  dim b(2) as integer
  dim k as integer = 5
  b(k) = 1
  print "next in sub"; err
  exit sub
h:
  print "handler in sub"; err
  resume next
end sub

inproc()
print "end"
end

skip:
print "skip"; err
resume next

mend:
print "mend"; err; i
i = 1
resume
