' LEN of a record that extends ZSTRING or WSTRING is the length of its text
' (through its CAST, its own or an inherited one); a LEN operator of the
' record comes first, and SIZEOF stays the record's size.
type NameText extends zstring
  buf as zstring * 32
  declare operator cast() byref as zstring
end type
operator NameText.cast() byref as zstring
  return buf
end operator
type WideText extends wstring
  buf as wstring * 16
  declare operator cast() byref as wstring
end type
operator WideText.cast() byref as wstring
  return buf
end operator
type MoreText extends NameText
  extra as integer
end type
type OwnLen extends zstring
  buf as zstring * 8
  declare operator cast() byref as zstring
end type
operator OwnLen.cast() byref as zstring
  return buf
end operator
operator len(byref l as OwnLen) as integer
  return 99
end operator
dim n as NameText
n.buf = "abc"
print len(n); " "; n; len(n & "de")
dim w as WideText
w.buf = "wxyz"
print len(w); " "; w
dim m as MoreText
m.buf = "hello"
print len(m)
dim l as OwnLen
print len(l)
print sizeof(n); sizeof(m)
