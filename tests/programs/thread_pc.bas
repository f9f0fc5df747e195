' A producer and a consumer sharing a ring of four slots under a mutex and
' two condition variables: every item arrives once and in order.
const ITEMS = 5000
const SLOTS = 4
dim shared as any ptr gate, notEmpty, notFull
dim shared ring(0 to SLOTS - 1) as long
dim shared as long count, head, tail, outOfOrder
dim shared total as longint

sub producer(byval param as any ptr)
    dim i as long
    for i = 1 to ITEMS
        mutexlock gate
        while count = SLOTS
            condwait notFull, gate
        wend
        ring(tail) = i
        tail = (tail + 1) mod SLOTS
        count += 1
        condsignal notEmpty
        mutexunlock gate
    next
end sub

sub consumer(byval param as any ptr)
    dim i as long
    for i = 1 to ITEMS
        mutexlock gate
        while count = 0
            condwait notEmpty, gate
        wend
        if ring(head) <> i then outOfOrder += 1
        total += ring(head)
        head = (head + 1) mod SLOTS
        count -= 1
        condsignal notFull
        mutexunlock gate
    next
end sub

gate = mutexcreate()
notEmpty = condcreate()
notFull = condcreate()
dim c as any ptr = threadcreate(@consumer)
dim p as any ptr = threadcreate(@producer, 0, 65536)
threadwait p
threadwait c
print "total"; total; ", expected"; clngint(ITEMS) * (ITEMS + 1) \ 2
print "out of order"; outOfOrder; ", left"; count
conddestroy notEmpty
conddestroy notFull
mutexdestroy gate
