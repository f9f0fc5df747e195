' Under -exx the element count of PUT # and GET # after an array element
' must keep the transfer inside the array: a count that reaches exactly to
' the array's end passes, one element more (or a negative count) is error 6
' and nothing is transferred.
type PAIR
    a as long
    b as short
end type

dim shared calls as integer
function idx(byval i as integer) as integer
    calls += 1
    return i
end function

sub fromParam(b() as integer, byval n as integer)
    on local error goto tooMany
    b(1) = -1
    get #1, 1, b(1), n
    print "param"; b(1); b(ubound(b))
    exit sub
tooMany:
    print "param error"; err; b(1)
end sub

dim src(1 to 8) as integer
for i as integer = 1 to 8 : src(i) = i * 11 : next
dim small(3) as integer
dim low(2 to 4) as integer
dim d() as integer
redim d(5)
dim m(1, 2) as integer
dim pairs(2) as PAIR
dim n as integer
dim r as long

kill "checks_exx_file_count.dat"
open "checks_exx_file_count.dat" for binary as #1
put #1, 1, src(1), 8

' counts that fit
get #1, 1, small(idx(1)), 3
print small(0); small(1); small(3); calls
get #1, 1, low(2), 3
print low(2); low(4)
n = 6
get #1, 1, d(0), n
print d(0); d(5)
get #1, 1, m(0, 1), 5
print m(0, 1); m(1, 2)
get #1, 1, pairs(1).b, 1
print pairs(1).b
fromParam(d(), 5)
r = get(#1, 1, small(2), 2)
print "function"; r; small(2); small(3)

on error goto tooMany
small(2) = -1
get #1, 1, small(idx(2)), 3
print "not reached"
tooMany:
print "error"; err; small(2); calls

on error goto dynArr
d(0) = -1
n = 7
get #1, 1, d(0), n
print "not reached"
dynArr:
print "error"; err; d(0)

on error goto multi
get #1, 1, m(1, 0), 4
print "not reached"
multi:
print "error"; err

on error goto negative
n = -1
put #1, 1, src(1), n
print "not reached"
negative:
print "error"; err

fromParam(d(), 6)

on error goto fnForm
small(3) = -1
r = get(#1, 1, small(3), 2)
print "not reached"
fnForm:
print "error"; err; small(3)
close #1
kill "checks_exx_file_count.dat"
