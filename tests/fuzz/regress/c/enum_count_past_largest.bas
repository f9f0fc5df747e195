' An enum member after the largest 64-bit value.
enum
  top = &h7FFFFFFFFFFFFFFF
  past
end enum
print top; past
