' Calls of runtime procedures: parentheses optional at statement level,
' arguments for by-reference and by-value parameters, defaults, and
' overloads chosen by the argument type.
sleep 1
sleep (1)
sleep 1, 1
sleep(1, 1)
print left("hello", 2); right("hello", 2)
s$ = "abc"
print left(s$, len_of)
print val("12") + val("0.5")
print space(2) + "|"
