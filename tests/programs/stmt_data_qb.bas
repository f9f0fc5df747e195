' DATA in the qb dialect: each item is the raw text of its tokens, blanks
' inside it kept, the quotes of a quoted item dropped.
DIM a AS STRING, b AS STRING, c AS STRING, d AS STRING, n AS INTEGER
READ a, n, b, c, d
PRINT "["; a; "]"; n; "["; b; "]["; c; "]["; d; "]"
DATA hello   world, 12, "quoted, with comma", "a" b , last
