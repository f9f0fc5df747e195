' GOSUB and RETURN (qb): nested subroutines, a loop counter the subroutine
' changes, and RETURN without GOSUB under -e.
n = 0
for i = 1 to 3
  gosub addone
next
print "n ="; n
gosub outer
print "back in main"
return
print "not reached"
end

addone:
n = n + 1
return

outer:
print "outer"
gosub inner
print "outer again"
return

inner:
print "inner"
return
