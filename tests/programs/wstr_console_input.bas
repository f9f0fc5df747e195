' Wide text typed on the console is read as UTF-8, the way the console
' writes it: LINE INPUT, LINE INPUT # 0 and INPUT into a wide string keep
' every character.
dim w as wstring * 32
line input w
print len(w); " ["; w; "]"
line input "", w
print len(w); " ["; w; "]"
input "", w
print len(w); " ["; w; "]"
line input #0, w
print len(w); " ["; w; "]"; asc(w, 8)
