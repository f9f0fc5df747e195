' Integer division and MOD of the most negative value by -1 wrap to the
' most negative value and give 0, as the constant forms fold, without a
' trap; every other operand pair divides as before. The operands come from
' the runtime, so that no compiler can fold them either.
dim as longint a = vallng("-9223372036854775808"), b = vallng("-1"), z = vallng("7")
print a \ b, a mod b
print a \ z, a mod z, z \ b, z mod b
dim as integer c = vallng("-9223372036854775808"), d = valint("-1")
print c \ d, c mod d
c \= d
print c
c = a
c mod= d
print c
dim as long e = valint("-2147483648"), f = valint("-1")
print e \ f, e mod f

' through a procedure whose divisor is a parameter
function quo(byval x as longint, byval y as longint) as longint
    return x \ y
end function
function remd(byval x as longint, byval y as longint) as longint
    return x mod y
end function
print quo(a, b), remd(a, b), quo(-17, 5), remd(-17, 5), quo(17, -5), remd(17, -5)

' a constant divisor of -1 on a variable, and a constant dividend
print a \ -1, a mod -1
print (-9223372036854775807 - 1) \ b, (-9223372036854775807 - 1) mod b
print 100 \ z, 100 mod z
