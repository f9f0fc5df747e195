' A program that must not compile: its .err file names the messages by
' number and line
print 1 +
print nothere
print 2 mod% 2
