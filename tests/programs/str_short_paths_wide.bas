' MID, LEFT and RIGHT into variables and one-byte INSTR over variables whose
' text ends at or near the end of their buffer (lengths across the buffer
' sizes 32, 64 and 128), and over variables whose buffer still holds older,
' longer text after the terminator: nothing after a text's end is copied or
' found, whatever is read around it.

function shown(byref s as string) as string
    dim as string r
    for k as long = 1 to len(s)
        if asc(s, k) = 0 then r += "~" else r += chr(asc(s, k))
    next
    return "[" & r & "]" & len(s)
end function

' lengths around the buffer sizes
function around(byval n as long) as boolean
    return n <= 20 or (n >= 28 and n <= 36) or n >= 60
end function

' starts around both ends of a text of n bytes, and two inside it
function edge(byval start as long, byval n as long) as boolean
    select case start
    case is <= 2, n \ 2, 17, n - 17 to n - 15, n - 8, is >= n - 1
        return true
    end select
    return false
end function

dim as string src, d, e, line_
dim as long n, k, start, count

for n = 10 to 68
    if not around(n) then continue for
    ' built by appending, as a record line is: "#" at 20, "~" (a NUL) at 25
    src = ""
    for k = 1 to n
        if k = 20 then
            src += "#"
        elseif k = 25 then
            src += chr(0)
        else
            src += chr(97 + (k - 1) mod 16)
        end if
    next
    print "n="; n; " "; shown(src)
    line_ = "  instr:"
    for start = -1 to n + 2
        line_ += " " & instr(start, src, "a") & "," & instr(start, src, "p") & "," & instr(start, src, "#") _
            & "," & instr(start, src, chr(0)) & "," & instr(start, src, "z")
    next
    print line_
    for start = -1 to n + 2
        if edge(start, n) then
            line_ = "  mid " & start & ":"
            for count = 1 to 17
                select case count
                case 1, 3, 8, 15 to 17
                    d = mid(src, start, count)
                    line_ += " " & shown(d)
                end select
            next
            d = mid(src, start)
            print line_; " "; shown(d)
        end if
    next
    line_ = "  left/right:"
    for count = 0 to 18 step 3
        d = left(src, count)
        e = right(src, count)
        line_ += " " & shown(d) & "/" & shown(e)
    next
    print line_
next

' a buffer of 100 ";" and NUL bytes, then a shorter text assigned into it
dim as string g, h
for n = 0 to 34
    if n > 20 and n < 30 then continue for
    g = left(string(100, ";") & string(100, 0), 100)
    g = left("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH", n)
    line_ = "old " & n & ":"
    for start = -1 to n + 18
        line_ += " " & instr(start, g, ";") & "," & instr(start, g, chr(0)) & "," & instr(start, g, "H")
    next
    print line_
    line_ = "  "
    for start = n - 3 to n + 1
        h = mid(g, start, 16)
        line_ += " " & shown(h)
        h = right(g, 17 - start + n)
        line_ += "/" & shown(h)
    next
    h = left(g, 16)
    print line_; " "; shown(h)
next

' the destination is the source, the text near its buffer's end
for n = 20 to 40
    d = left("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", n)
    d = mid(d, n - 9, 16)
    e = left("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", n)
    e = right(e, 16)
    print "self "; n; " "; shown(d); " "; shown(e)
next
