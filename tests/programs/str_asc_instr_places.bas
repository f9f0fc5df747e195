' ASC and one-byte INSTR on strings in every kind of place: a variable
' never assigned, one emptied, fixed-length strings, fields of packed and
' plain records, array elements, by-reference parameters and temporaries;
' positions far outside the text, patterns of 0, 1 and 2 bytes, and values
' live across the calls.

type packed field = 1
    as byte b
    as string s
end type

type plain
    as long k
    as string s
end type

sub probe(byref label as string, byref s as string)
    dim as longint big = &h7FFFFFFFFFFFFFFF, small = -big - 1
    print label; ":"; asc(s); asc(s, 0); asc(s, 1); asc(s, len(s)); asc(s, len(s) + 1); asc(s, big); asc(s, small); _
          asc(s, -1)
    print "  "; instr(s, "c"); instr(1, s, "c"); instr(0, s, "c"); instr(len(s), s, "c"); instr(len(s) + 1, s, "c"); _
          instr(big, s, "c"); instr(small, s, "c"); instr(s, "cd"); instr(2, s, ""); instr(s, chr(0))
end sub

dim as string never, emptied, full
emptied = "abc"
emptied = ""
full = "abcabc" + chr(0) + "c"
probe("never", never)
probe("emptied", emptied)
probe("full", full)

dim as string * 5 fixed = "xcx"
print "fixed:"; asc(fixed); asc(fixed, 2); asc(fixed, 4); asc(fixed, 6); instr(fixed, "c"); instr(3, fixed, "c"); _
      instr(fixed, " ")

dim as packed pk
pk.s = "pack-c"
print "packed:"; asc(pk.s, 6); asc(pk.s, 7); instr(pk.s, "c"); instr(4, pk.s, "c"); instr(pk.s, "k")
probe("packed", pk.s)

dim as plain pl(0 to 2)
pl(1).s = "ccc"
for i as long = 0 to 2
    print "element"; i; ":"; asc(pl(i).s, 2); instr(2, pl(i).s, "c"); instr(pl(i).s, "z")
next

' values in registers on both sides of the calls
dim as longint acc, a = 3, b = 5
for i as long = 1 to 10
    acc += a * i + asc(full, i) + b * instr(i, full, "c") + (a xor i)
next
print "acc"; acc

' temporaries and zero-terminated strings
dim as zstring * 8 z = "zc"
print "temps:"; asc(full + "q", 9); asc(mid(full, 3), 1); instr(2, full + "c", "c"); instr(z, "c"); asc(z, 2)
