' SELECT CASE with single values, lists, ranges, IS relations and CASE
' ELSE, over numbers and strings; SELECT CASE AS CONST with its jump table.
dim i as integer, s as string, d as double

for i = -1 to 8
  select case i
  case 1, 3
    print "odd";
  case 4 to 6, 8
    print "mid";
  case is < 0
    print "neg";
  case is >= 7
    print "seven";
  case 5 to 1
    print "never";
  case else
    print "else";
  end select
  print " ";
next
print

' the selector is evaluated once
dim calls as integer
for i = 1 to 3
  select case i * 10 + calls
  case 10 : print "ten";
  case 20 : print "twenty";
  case else : print "other";
  end select
  calls += 0
next
print

for d = 0.5 to 2.5
  select case d
  case is < 1 : print "small";
  case 1 to 2 : print "medium";
  case else : print "large";
  end select
next
print

s = "pear"
select case s
case "apple", "banana" : print "known"
case "m" to "q" : print "m to q"
case else : print "unknown"
end select
select case "zebra"
case is > "y" : print "after y"
end select

' CASE ELSE alone, EXIT SELECT, nested SELECT
select case 42
case else : print "always"
end select
for i = 1 to 3
  select case i
  case 2
    print "two";
    exit select
    print "never";
  case else
    select case i
    case 1 : print "inner one";
    case else : print "inner else";
    end select
  end select
next
print

' AS CONST: values, lists, ranges and CASE ELSE
for i = 0 to 9
  select case as const i
  case 1, 3
    print "a";
  case 5 to 7
    print "b";
  case 9
    print "c";
  case else
    print "-";
  end select
next
print
' no CASE ELSE: values without a CASE go past the statement
for i = -2 to 12
  select case as const i * 2
  case 0 : print "z";
  case 10 : print "t";
  case 20, 24 : print "w";
  end select
next
print
' a value far from the others and a wide selector
dim big as longint
big = -9223372036854775807 - 1
select case as const big
case -9223372036854775807 - 1 : print "min"
case -9223372036854775807 : print "min+1"
end select
big += 1
select case as const big
case -9223372036854775807 - 1 : print "min"
case -9223372036854775807 : print "min+1"
end select
dim ub as ulongint
ub = 18446744073709551615
select case as const ub
case 18446744073709551614 : print "max-1"
case 18446744073709551615 : print "max"
end select
' the characters of a string through a pointer
dim p as ubyte ptr
s = "ab?"
p = strptr(s)
for i = 0 to 2
  select case as const p[i]
  case 97 : print "a";
  case 98 : print "b";
  case else : print "?";
  end select
next
print
' an inner statement keeps its values apart from the outer one's
for i = 1 to 2
  select case as const i
  case 1
    select case as const i + 10
    case 11 : print "eleven";
    case 1 : print "never";
    end select
  case 2 : print " two";
  end select
next
print
' a fixed-length ZSTRING selector and a STRING expression go through a STRING
' temporary
dim z as zstring * 10
z = "pear"
select case z
case "apple" : print "apple"
case "pear" : print "pear"
end select
s = "x"
select case s + "y"
case "xy" : print "xy"
end select
