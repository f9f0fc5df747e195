' THREADCALL refuses what would reach the new thread as the address of a
' temporary destroyed right after the statement: a STRING by value, and a
' string made for a BYREF parameter from a literal or an expression.
sub takesValue(byval s as string)
end sub
sub takesRef(byref s as string)
end sub
dim t as string
dim p as any ptr
p = threadcall takesValue(t)
p = threadcall takesRef("literal")
p = threadcall takesRef(t + "x")
p = threadcall takesRef(t)
