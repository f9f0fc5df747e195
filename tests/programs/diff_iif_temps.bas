' An IIF with a constant condition inside one side of an IIF decided at run
' time: the string temporaries of the side it keeps are destroyed only on the
' path that made them.
sub pick(byval outer as integer, byval inner as integer)
  dim s as string = "inner", t as string = "other"
  print iif(outer, chr(65 + inner), iif(1, iif(inner, s, t), s)) + "|"
  print iif(outer, chr(66), iif(0, s, iif(inner, s + "!", t + "?"))) + "|"
  print iif(outer, s, iif(1, iif(inner, ucase(s), lcase(t)), t)) > "a"
end sub
pick 1, 0
pick 0, 1
pick 0, 0
pick 1, 1
