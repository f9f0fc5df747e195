' Line numbers as jump targets: GOTO, IF ... THEN number, ELSE number and
' ON ... GOTO.
dim i as integer
10 i = i + 1
20 if i < 3 then 10
30 print "i ="; i
40 if i = 3 then 60 else 50
50 print "not here"
60 print "at 60"
70 if i = 4 goto 90 else print "i is not 4"
80 on i - 1 goto 100, 110
90 print "not here either"
100 print "at 100"
110 print "at 110"
