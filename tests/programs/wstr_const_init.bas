' Const narrow strings and fields given their first value from a wide string.
dim shared w as wstring * 10 = "abc"
dim shared longer as wstring * 16 = "abcdefgh"
dim shared empty as wstring * 4 = ""

type R
    fs as const string
    fz as const zstring * 8
    n as integer
end type

function f() as const string
    return w
end function

function g() as const string
    return longer
end function

dim s as const string = w
dim z as const zstring * 8 = w
dim cut as const zstring * 4 = longer
dim e as const string = empty
dim r as R = (longer, longer, 1)
print f(); "|"; g(); "|"; s; "|"; z; "|"; cut; "|"; len(e); "|"; r.fs; "|"; r.fz; "|"; r.n
