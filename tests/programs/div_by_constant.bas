' Integer division and MOD by constants of every size, sign and kind
' (powers of two, odd, large, negative) over dividends from the ends of
' each type's range and around zero: the quotients and remainders agree
' with division by the same value held in a variable.
dim shared bad as long

sub check64(byval x as longint)
  dim as longint d
  d = 2 : if x \ 2 <> x \ d or x mod 2 <> x mod d then bad += 1 : print "longint"; x; "\ 2"
  d = 3 : if x \ 3 <> x \ d or x mod 3 <> x mod d then bad += 1 : print "longint"; x; "\ 3"
  d = 7 : if x \ 7 <> x \ d or x mod 7 <> x mod d then bad += 1 : print "longint"; x; "\ 7"
  d = 10 : if x \ 10 <> x \ d or x mod 10 <> x mod d then bad += 1 : print "longint"; x; "\ 10"
  d = 16 : if x \ 16 <> x \ d or x mod 16 <> x mod d then bad += 1 : print "longint"; x; "\ 16"
  d = 1000 : if x \ 1000 <> x \ d or x mod 1000 <> x mod d then bad += 1 : print "longint"; x; "\ 1000"
  d = 641 : if x \ 641 <> x \ d or x mod 641 <> x mod d then bad += 1 : print "longint"; x; "\ 641"
  d = -3 : if x \ -3 <> x \ d or x mod -3 <> x mod d then bad += 1 : print "longint"; x; "\ -3"
  d = -16 : if x \ -16 <> x \ d or x mod -16 <> x mod d then bad += 1 : print "longint"; x; "\ -16"
  d = 1000000007 : if x \ 1000000007 <> x \ d or x mod 1000000007 <> x mod d then bad += 1 : print "longint"; x; "\ 1e9+7"
  d = 10000000000 : if x \ 10000000000 <> x \ d or x mod 10000000000 <> x mod d then bad += 1 : print "longint"; x; "\ 1e10"
  d = &h7FFFFFFFFFFFFFFF : if x \ &h7FFFFFFFFFFFFFFF <> x \ d or x mod &h7FFFFFFFFFFFFFFF <> x mod d then bad += 1 : print "longint"; x; "\ max"
end sub

sub check32(byval x as long)
  dim as long d, q, r
  d = 3 : q = x \ 3 : r = x mod 3 : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ 3"
  d = 7 : q = x \ 7 : r = x mod 7 : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ 7"
  d = 8 : q = x \ 8 : r = x mod 8 : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ 8"
  d = -7 : q = x \ -7 : r = x mod -7 : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ -7"
  d = 100000 : q = x \ 100000 : r = x mod 100000 : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ 100000"
  d = &h7FFFFFFF : q = x \ &h7FFFFFFF : r = x mod &h7FFFFFFF : if q <> x \ d or r <> x mod d then bad += 1 : print "long"; x; "\ max"
end sub

sub check16(byval x as short, byval y as byte)
  dim as short d = 7, q, r
  dim as byte e = -5, bq, br
  q = x \ 7 : r = x mod 7 : if q <> x \ d or r <> x mod d then bad += 1 : print "short"; x
  bq = y \ -5 : br = y mod -5 : if bq <> y \ e or br <> y mod e then bad += 1 : print "byte"; y
end sub

dim as longint edges64(...) = {0, 1, -1, 2, -2, 6, -6, 7, -7, 999, -999, 1000, -1000, 1000000007, _
  -1000000007, 10000000000, -10000000000, &h7FFFFFFFFFFFFFFF, -&h7FFFFFFFFFFFFFFF, -&h7FFFFFFFFFFFFFFF - 1}
for i as long = lbound(edges64) to ubound(edges64)
  check64(edges64(i))
next
dim as longint x = 12345
for i as long = 1 to 20000
  x = x * 6364136223846793005 + 1442695040888963407
  check64(x)
  check64(x shr (i mod 63))
  check32(cast(long, x))
  check32(cast(long, x) shr (i mod 31))
  check16(cast(short, x), cast(byte, x))
next
dim as long edges32(...) = {0, 1, -1, 7, -7, 8, -8, 99999, 100000, -100000, &h7FFFFFFF, -&h7FFFFFFF, -&h7FFFFFFF - 1}
for i as long = lbound(edges32) to ubound(edges32)
  check32(edges32(i))
next
check16(-32768, -128)
check16(32767, 127)
print "mismatches:"; bad
print 100 \ 7; 100 mod 7; -100 \ 7; -100 mod 7; 100 \ -7; 100 mod -7
