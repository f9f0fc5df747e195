' A program that compiles with warnings: its .warn file names them by
' number and line, and the program still runs
print 7 mod% 2
print 9 mod& 4; "done"
