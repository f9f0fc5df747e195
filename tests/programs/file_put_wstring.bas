' PUT of a wide text writes its characters, as many as GET of one reads.
dim w as wstring * 8 = wstr("wide")
dim f as string = "wput.tmp"
open f for binary as #1
put #1, , w
print lof(1)
dim pw as wstring ptr = @w
put #1, , *pw
print lof(1)
close #1

open f for binary as #1
dim back as wstring * 8
get #1, 1, back
print back; len(back)
dim as integer got
dim rest as wstring * 8
get #1, , rest, , got
print rest; got
close #1

' the bytes themselves: the characters as 32-bit units, zeros after the text
open f for binary as #1
dim as ulong u
for i as integer = 1 to 8
  get #1, , u
  print u;
next
print
close #1
kill f
