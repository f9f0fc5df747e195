' Expressions whose intermediate values outnumber the registers: integer
' operations on array elements, 64-bit integers, and floating-point values
' nested deeper than the x87 stack, with calls inside.
function twice(byval x as integer) as integer
  return x * 2
end function
function half(byval x as double) as double
  return x / 2
end function

dim arr(11) as integer
for i as integer = 0 to 11
  arr(i) = i * 3 + 1
next
dim as integer a = 7, b = -5, i = 2, j = 5
print ((a + arr(i)) * (b + arr(j))) - ((arr(i + 1) - a) * (arr(j - 1) + b)) _
  + ((a * b) - (arr(i) * arr(j))) * ((a - b) + (arr(i + 2) * 2)) + (a xor arr(j + 1)) _
  + ((b and arr(i)) or (a and arr(j)))
print (arr(i) * (arr(j) + (arr(i + 1) * (arr(j + 1) + (arr(i + 2) * (arr(j + 2) + (arr(i + 3) * (arr(j + 3) + arr(0)))))))))
print (a * b) + ((a * 2) + ((b * 3) + ((a * 4) + ((b * 5) + ((a * 6) + ((b * 7) + ((a * 8) + twice(b * 9))))))))
arr(i) = arr(i) * (arr(j) + arr(i + 1) * (arr(j + 1) - arr(i + 2)))
print arr(i)

dim as longint p = 1234567890123, q = -987654321987, r = 5555555555, s = 77777
print ((p + q) * 3 + (q - r) * 5) - ((p - r) + (q + p)) * 2 + (p xor q) + ((r and p) or q)
print (p * 2) + ((q * 3) + ((r * 4) + ((s * 5) + ((p - q) + ((r - s) + (p + s)))))) 

dim as double x = 1.5, y = -2.25, w = 4, v = 0.5
print (x * y) + ((x * w) + ((y * v) + ((w * v) + ((x * x) + ((y * y) + ((w * w) + ((v * v) + ((x * 2) + (y * 3)))))))))
print (x * y) - ((x * w) - ((y * v) - ((w * v) - ((x * x) - ((y * y) - ((w * w) - ((v * v) - half(x * y * w))))))))
print (x + y) * ((x - y) * ((w + v) * ((w - v) / ((x + w) * ((y + v) * ((x - v) * ((y - w) + 1)))))))
