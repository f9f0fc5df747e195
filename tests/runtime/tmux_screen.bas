' Run by runtime.tmux_program in a tmux pane of 80x25: where CLS and
' LOCATE put the text on a real terminal, and what CSRLIN and POS say.
print "left over from before"
cls
locate 5, 10
print "row 5 col 10"
locate 8, 3
print "csrlin"; csrlin; " pos"; pos
locate , 40
print "same row, col 40"
locate 20, 1
print "READY"
k = getkey
