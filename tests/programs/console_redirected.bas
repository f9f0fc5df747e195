' Console statements while standard output is not a terminal: plain text
' and no escape codes. CLS ends the line and starts a page, LOCATE moves
' on with line ends and blanks but never back, POS and CSRLIN follow.
print "first";
cls
print "page"; csrlin; pos
locate 4, 6
print "at 4,6"; csrlin
locate 2, 1
print "cannot go back"; csrlin
locate , 20
print "col 20"
beep
