' Wide text on the console is written in UTF-8, every character kept; the
' zones and TAB count characters, not bytes.
dim w as wstring * 16 = wchr(&h263A, &hE9, 65, &h4E2D, &h1F600)
print w
print w, "|"
print w; tab(10); "|"
write w
print wchr(&hC0); wspace(3); wchr(&h3B1, &h3B2)
