sub s()
type T
z as string
end type
end sub
