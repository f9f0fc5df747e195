' CBOOL and boolean stores of constants: -1, 0 and 1 fit a boolean, other
' values warn of the overflow and still give true; variables never warn.
print cbool(0); cbool(1); cbool(-1)
print cbool(2)
dim b as boolean = -2
print b
dim i as integer = 2
print cbool(i); cbool(0.5); cbool(i - 2)
