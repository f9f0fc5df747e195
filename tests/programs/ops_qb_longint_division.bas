' Integer division and MOD of 64-bit operands in the qb dialect, whose
' LONGINTs are not promoted to INTEGER: on variables and on constants,
' signed and unsigned, the values past 32 bits among them.
dim a as __longint, b as __longint
dim u as __ulongint, v as __ulongint
a = 7 : b = 2
print a \ b; a mod b; (7 \ 2); (7 mod 2)
a = -7 : b = 2
print a \ b; a mod b
a = 7 : b = -2
print a \ b; a mod b
a = 9223372036854775807 : b = 1000000007
print a \ b; a mod b
a = -9223372036854775807 : b = 4294967296
print a \ b; a mod b
u = 18446744073709551615ull : v = 10
print u \ v; u mod v
u = 18446744073709551615ull : v = 4294967296ull
print u \ v; u mod v
