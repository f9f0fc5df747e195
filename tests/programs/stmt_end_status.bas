' An END code is the exit status modulo 256, but a failure never reads as
' success: END 256 ends with status 1.
print "ending"
dim code as long = 256
end code
