' A PRINT USING inside a function called for a value of another PRINT
' USING leaves the outer statement its format.
function logged(byval v as integer) as integer
  print using "[&:##]"; "inner"; v
  return v * 2
end function
print using "outer ## and ## end"; 1; logged(7)
print using "again ##"; logged(logged(2))
print "next"
