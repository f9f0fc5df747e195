' Under -e a failing graphics statement reaches the handler with its own
' error number.
on error goto handler
screenres 64, 48, 32
bload "missing.bmp"
print "not reached"
end
handler:
dim as integer n = err, l = erl
screen 0
print "error"; n; " in line"; l
