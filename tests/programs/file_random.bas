' RANDOM files: records of a TYPE put and got by record number and at the
' current record, a short value filling its record, records never written
' reading as zeros, LOC and SEEK in records, the default record length.
type Person
    id as long
    age as short
    nm as string * 10
end type

dim p as Person
dim i as long
open "people.dat" for random as #1 len = len(Person)
for i = 1 to 3
    p.id = i
    p.age = 20 + i
    p.nm = "person" & i
    put #1, , p
next
p.id = 9 : p.nm = "ninth"
put #1, 9, p
print "records"; lof(1) \ len(Person); ", loc"; loc(1); ", seek"; seek(1)

dim q as Person
get #1, 2, q
print q.id; q.age; " "; q.nm; ", next"; seek(1)
get #1, , q
print q.id; q.age; " "; q.nm
get #1, 5, q
print "never written:"; q.id; q.age; " [" & q.nm & "]"
seek #1, 9
get #1, , q
print q.id; " "; q.nm; ", loc"; loc(1)

' a short value is one whole record
dim small as short = 77
put #1, 4, small
print "records"; lof(1) \ len(Person)
get #1, 4, q
print "record 4:"; q.id; q.age
close #1

' without LEN a record is 128 bytes
open "big.dat" for random as #2
dim v as double = 3.25
put #2, 3, v
print "lof"; lof(2)
dim w as double
get #2, 3, w
print w; seek(2)
close #2
