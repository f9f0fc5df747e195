function pick(byval i as integer) as integer
type P
end type
dim shared arr(3) as integer
end function
p.x = 1 : p.y = 2 : p.z = 2.5
dim s as string
s = "a"
s += "b"
s &= 1
s &= 2.5
