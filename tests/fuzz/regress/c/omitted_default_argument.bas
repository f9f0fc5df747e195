sub show(a as integer, b as integer = 7)
end sub
show 1
