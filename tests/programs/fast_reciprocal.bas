' In the fast floating-point mode 1! / SQR(x!) and 1! / x! of SINGLE values
' may become reciprocal operations: the results stay those of the division.
dim xs(...) as single = {4, 16, 0.25, 1, 64}
for i as integer = lbound(xs) to ubound(xs)
  dim x as single = xs(i)
  print x; 1! / sqr(x); 1! / x
next
