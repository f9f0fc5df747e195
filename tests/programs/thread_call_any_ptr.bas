' THREADCALL of a SUB with a BYREF ANY PTR parameter: the thread gets the
' caller's own pointer variable, passed by the call itself or by an explicit
' BYVAL of its address, as a direct call does.
sub t(byref p as any ptr)
  print "t got"; *cast(long ptr, p)
  p = p + 4
end sub

dim as long x(1) = {42, 43}
dim as any ptr px = @x(0)
dim th as any ptr
t(px)
print "after direct call"; *cast(long ptr, px)
px = @x(0)
th = threadcall t(px)
threadwait th
print "after thread"; *cast(long ptr, px)
px = @x(0)
th = threadcall t(byval @px)
threadwait th
print "after BYVAL address"; *cast(long ptr, px)
