type V
end operator
operator + (byref a as V, b a as V
a += b
print (a + b).y
