' Under -e an integer division by zero with no handler ends the program
' with runtime error 11, reported as a division by zero with its line;
' what was printed before stays.
function share(byval total as integer, byval parts as integer) as integer
    return total \ parts
end function
print "before"
print share(10, 2)
print share(10, 0)
print "not reached"
