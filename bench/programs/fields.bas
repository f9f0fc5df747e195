' String fields: a record line walked field by field with INSTR and MID,
' each field's last characters taken with RIGHT
dim as string rec, fld, tl
dim as longint check
dim as long round, p, q, i
for i = 1 to 40
    rec += "field" + str(i * 37) + ";"
next
for round = 1 to 200000
    p = 1
    do
        q = instr(p, rec, ";")
        if q = 0 then exit do
        fld = mid(rec, p, q - p)
        tl = right(fld, 2)
        check += len(fld) + asc(tl)
        p = q + 1
    loop
next
print check
