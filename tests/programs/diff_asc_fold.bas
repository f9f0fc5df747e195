' ASC of a literal folds to a constant of the type the runtime's ASC
' returns: it compares and promotes like the call on a variable.
dim s as string = "abc", p as integer = 15, one as integer = 1
print asc("abc", 15) < -128; asc(s, p) < -128
print asc("abc") > -1; asc(s, one) > -1
print asc("abc") - 100; asc(s) - 100
select case asc("cb-b1Y-09,e", 15)
case is < -128 : print "below"
case 0 to 3 : print "zero to three"
end select
select case asc(s, p)
case is < -128 : print "below"
case 0 to 3 : print "zero to three"
end select
