' CALL of a SUB defined later, without DECLARE: a constant or an expression
' passed before the definition reaches the parameter converted to the type
' the definition gives it; variables of that type are still passed by
' reference.
CALL showint(3)
CALL showint(7.75)
CALL showlong(100000)
CALL showsng(3)
CALL showdbl(1 / 4)
x! = 1.5 ' 4.5 rounds to the even 4
CALL showint(x! * 3)
CALL plain(2 + 2)
CALL two("a", 5)
k% = 41
CALL bump(k%)
PRINT k%
CALL bump(k% + 1)
PRINT k%

SUB showint (n%)
  PRINT "int"; n%
END SUB

SUB showlong (n&)
  PRINT "long"; n&
END SUB

SUB showsng (n AS SINGLE)
  PRINT "sng"; n / 2
END SUB

SUB showdbl (d#)
  PRINT "dbl"; d#
END SUB

SUB plain (v)
  PRINT "plain"; v
END SUB

SUB two (s$, n%)
  PRINT s$; n%
END SUB

SUB bump (i%)
  i% = i% + 1
END SUB
