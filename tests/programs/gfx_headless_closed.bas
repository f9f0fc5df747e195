' A headless window whose input script is used up is closed for every
' reader: after a key read has taken the close request, SLEEP, GETKEY,
' INPUT$, a loop on INKEY and a loop on SCREENEVENT still end, and a loop
' that empties the key buffer ends too.
type WINDOW_EVENT
    as long kind, a, b, c, d
end type
const WINDOW_CLOSED = 13

screenres 64, 48, 32
dim k as long = getkey
sleep
dim k2 as long = getkey
dim s as string = input(1)
dim t as string
do
    t = inkey
loop while t = ""
do while inkey <> ""
loop
dim e as WINDOW_EVENT
do
loop until screenevent(@e)
dim closed as integer = e.kind = WINDOW_CLOSED
sleep 50
screen 0
print "ended"; k = k2; asc(s); t = chr(255, asc("k")); closed
print hex(k); len(s); len(t)
