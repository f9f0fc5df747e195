' In the fast floating-point mode the SINGLE sine and cosine may be
' polynomials and 1! / x! and 1! / SQR(x!) approximate reciprocals: they
' stay within 2e-4 of the exact values (absolute, for sine and cosine on
' -100 to 100) and within 4e-4 (relative, for the reciprocals, whose SSE
' approximation is good to 1.5 * 2^-12), and are symmetric.
dim as double worstSin, worstCos, worstRcp, worstRsq, e
dim as single x, r
for i as integer = -4000 to 4000
  x = i / 40
  e = abs(sin(x) - sin(cdbl(x)))
  if e > worstSin then worstSin = e
  e = abs(cos(x) - cos(cdbl(x)))
  if e > worstCos then worstCos = e
  if sin(-x) <> -sin(x) then print "sin(-x) is not -sin(x) at"; x
  if cos(-x) <> cos(x) then print "cos(-x) is not cos(x) at"; x
next
for i as integer = 1 to 4000
  x = i * 0.37!
  r = 1! / x
  e = abs(r * cdbl(x) - 1)
  if e > worstRcp then worstRcp = e
  r = 1! / sqr(x)
  e = abs(r * sqr(cdbl(x)) - 1)
  if e > worstRsq then worstRsq = e
next
print "sine within 2e-4: "; worstSin < 2e-4
print "cosine within 2e-4: "; worstCos < 2e-4
print "reciprocal within 4e-4: "; worstRcp < 4e-4
print "reciprocal square root within 4e-4: "; worstRsq < 4e-4
