' In the qb dialect a program may declare its own procedures under the names
' of runtime procedures that are declared with the "__" prefix there; the
' conversions the compiler builds still call the runtime.
declare function valint(s as string) as integer
declare sub allocate(n as integer)
dim s as string
s = "42"
print cint(s); cint("-7")
print valint("7")
allocate 3
function valint(s as string) as integer
  valint = 1000
end function
sub allocate(n as integer)
  print "own allocate"; n
end sub
