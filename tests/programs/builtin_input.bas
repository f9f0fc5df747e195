' INPUT and LINE INPUT from standard input: prompts with ";" (question
' mark) and "," (none), ";" right after the keyword (no new line), several
' targets of one INPUT, quoted items, and LINE INPUT into strings, sized
' zstrings and a zstring behind a pointer with its length.
dim as integer a, b
dim as string s, t
dim as double d
input a
print "a="; a
input "Two numbers"; a, b
print a + b
input "No mark: ", s
print "["; s; "]"
input ; d
print "d="; d
line input t
print "["; t; "]"
line input "Prompt> ", t
print "["; t; "]"
line input ; "q"; t
print "["; t; "]"
dim z as zstring * 8
line input z
print "["; z; "]"
dim pz as zstring ptr
pz = @z
line input "", *pz, 4
print "["; z; "]"
input s, t
print "["; s; "]["; t; "]"
dim f as string * 5
input f
print "["; f; "]"
input a
print "a="; a
