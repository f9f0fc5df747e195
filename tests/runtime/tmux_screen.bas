' Run by runtime.tmux_program in a tmux pane of 80x25: where CLS and
' LOCATE put the text on a real terminal, what CSRLIN, POS and SCREEN()
' say, and COLOR (the test reads the pane's colours too).
print "left over from before"
cls
locate 5, 10
print "row 5 col 10"
locate 8, 3
print "csrlin"; csrlin; " pos"; pos
locate , 40
print "same row, col 40"
color 14, 1
locate 12, 1
print "COLOURED";
color 7, 0
print
print "screen(5,10) ="; screen(5, 10); " colour at 12,1 ="; screen(12, 1, 1)
locate 20, 1
print "READY"
k = getkey
