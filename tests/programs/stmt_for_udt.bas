' FOR over a record counter through its FOR, STEP and NEXT operators, with
' and without STEP.
type Counter
  value as integer
  declare operator for()
  declare operator for(byref s as Counter)
  declare operator step()
  declare operator step(byref s as Counter)
  declare operator next(byref e as Counter) as integer
  declare operator next(byref e as Counter, byref s as Counter) as integer
end type
operator Counter.for()
  print "[for]";
end operator
operator Counter.for(byref s as Counter)
  print "[for step"; s.value; "]";
end operator
operator Counter.step()
  this.value += 1
end operator
operator Counter.step(byref s as Counter)
  this.value += s.value
end operator
operator Counter.next(byref e as Counter) as integer
  return this.value <= e.value
end operator
operator Counter.next(byref e as Counter, byref s as Counter) as integer
  return this.value <= e.value
end operator
dim c as Counter, a as Counter, b as Counter, s as Counter
a.value = 1
b.value = 3
s.value = 2
for c = a to b
  print c.value;
next
print
for c = a to b step s
  print c.value;
next
print
' NEXT with a list of counters closes the loops innermost first
for i as integer = 1 to 2
  for j as integer = 1 to 2
    print i * 10 + j;
next j, i
print
' a counter declared with AS whose type has a constructor is constructed
' from the start value; the end value is a constructed temporary
type Cnt
  v as integer
  declare constructor()
  declare constructor(n as integer)
  declare operator for()
  declare operator step()
  declare operator next(byref e as Cnt) as integer
end type
constructor Cnt()
end constructor
constructor Cnt(n as integer)
  v = n
end constructor
operator Cnt.for()
end operator
operator Cnt.step()
  v += 1
end operator
operator Cnt.next(byref e as Cnt) as integer
  return v <= e.v
end operator
for k as Cnt = Cnt(2) to Cnt(4)
  print k.v;
next
print
