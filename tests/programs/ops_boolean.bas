' BOOLEAN operators: two booleans give a boolean, on variables and on
' constants; stored as numbers they are -1 and 0.
dim a as boolean, b as boolean, i as integer
a = true : b = true
print "true and true "; a and b; true and true
print "true or true "; a or b; true or true
print "true xor true "; a xor b; true xor true
print "true eqv true "; a eqv b; true eqv true
print "true imp true "; a imp b; true imp true
print "true = true "; a = b; true = true
print "true <> true "; a <> b; true <> true
print "true andalso true "; a andalso b; true andalso true
print "true orelse true "; a orelse b; true orelse true
a = true : b = false
print "true and false "; a and b; true and false
print "true or false "; a or b; true or false
print "true xor false "; a xor b; true xor false
print "true eqv false "; a eqv b; true eqv false
print "true imp false "; a imp b; true imp false
print "true = false "; a = b; true = false
print "true <> false "; a <> b; true <> false
print "true andalso false "; a andalso b; true andalso false
print "true orelse false "; a orelse b; true orelse false
print "not true "; not a; not true
i = a : print i; : i = true : print i
a = false : b = true
print "false and true "; a and b; false and true
print "false or true "; a or b; false or true
print "false xor true "; a xor b; false xor true
print "false eqv true "; a eqv b; false eqv true
print "false imp true "; a imp b; false imp true
print "false = true "; a = b; false = true
print "false <> true "; a <> b; false <> true
print "false andalso true "; a andalso b; false andalso true
print "false orelse true "; a orelse b; false orelse true
a = false : b = false
print "false and false "; a and b; false and false
print "false or false "; a or b; false or false
print "false xor false "; a xor b; false xor false
print "false eqv false "; a eqv b; false eqv false
print "false imp false "; a imp b; false imp false
print "false = false "; a = b; false = false
print "false <> false "; a <> b; false <> false
print "false andalso false "; a andalso b; false andalso false
print "false orelse false "; a orelse b; false orelse false
print "not false "; not a; not false
i = a : print i; : i = false : print i
i = 5 : a = i : print a
i = 0 : a = i : print a
i = -1 : a = i : print a
a = true : print a and 5; a or 8; true and 5
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
