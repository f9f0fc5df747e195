' Runtime procedures called by name, on edge cases: LEFT, RIGHT and SPACE
' with counts of 0, negative and past the end; the VAL family on texts
' with radix prefixes, exponents and junk; HEX, OCT and BIN with and
' without a digit count; system procedures.
s$ = "hello world"
print "[" + left(s$, 5) + "][" + left(s$, 0) + "][" + left(s$, -1) + "][" + left(s$, 99) + "]"
print "[" + right(s$, 5) + "][" + right(s$, 0) + "][" + right(s$, -1) + "][" + right(s$, 99) + "]"
print "[" + left("", 3) + "][" + right("", 3) + "][" + space(3) + "][" + space(0) + "][" + space(-2) + "]"
print val("12.5"); val("  -3e2xyz"); val("1.5d2"); val("0x10"); val(""); val("abc"); val(".5")
print val("&HFF"); val("&o17"); val("&B101"); val("&17"); val("-&H10")
print valint("7x"); valint("12.9"); valint("2147483648"); vallng("9223372036854775807"); valuint("4294967295")
print hex(255); " "; hex(255, 4); " "; hex(&H12345, 2); " "; hex(0); " "; hex(-1)
print oct(8); " "; oct(7, 3); " "; bin(5); " "; bin(5, 8)
print shell("exit 3"); shell("true")
print command(1) = ""; curdir <> ""; exepath <> ""
print inkey = ""; getkey
mkdir "runtime_builtins_dir"
print chdir("runtime_builtins_dir"); chdir("no such directory"); chdir("..")
print rmdir("runtime_builtins_dir"); rmdir("runtime_builtins_dir")
