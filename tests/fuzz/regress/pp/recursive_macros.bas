#define A B
#define B A
print A
#macro m(x)
  m(x)
#endmacro
m(1)
