' Operators on every integer size, signed and unsigned, where INTEGER has
' 32 bits: the operands are promoted (to INTEGER, to UINTEGER for ULONG;
' LONGINT and ULONGINT stay) before the operator applies, on variables and
' on constants alike.
dim a1 as byte, b1 as byte
a1 = 100 : b1 = 27
print "byte 100 + 27"; a1 + b1; cast(byte, 100) + cast(byte, 27)
print "byte 100 - 27"; a1 - b1; cast(byte, 100) - cast(byte, 27)
print "byte 100 * 27"; a1 * b1; cast(byte, 100) * cast(byte, 27)
print "byte 100 and 27"; a1 and b1; cast(byte, 100) and cast(byte, 27)
print "byte 100 or 27"; a1 or b1; cast(byte, 100) or cast(byte, 27)
print "byte 100 xor 27"; a1 xor b1; cast(byte, 100) xor cast(byte, 27)
print "byte 100 = 27"; a1 = b1; cast(byte, 100) = cast(byte, 27)
print "byte 100 <> 27"; a1 <> b1; cast(byte, 100) <> cast(byte, 27)
print "byte 100 < 27"; a1 < b1; cast(byte, 100) < cast(byte, 27)
print "byte 100 > 27"; a1 > b1; cast(byte, 100) > cast(byte, 27)
print "byte 100 <= 27"; a1 <= b1; cast(byte, 100) <= cast(byte, 27)
print "byte 100 >= 27"; a1 >= b1; cast(byte, 100) >= cast(byte, 27)
print "byte 100 andalso 27"; a1 andalso b1; cast(byte, 100) andalso cast(byte, 27)
print "byte 100 orelse 27"; a1 orelse b1; cast(byte, 100) orelse cast(byte, 27)
print "byte 100 \ 27"; a1 \ b1; cast(byte, 100) \ cast(byte, 27)
print "byte 100 mod 27"; a1 mod b1; cast(byte, 100) mod cast(byte, 27)
print "byte 100 / 27"; a1 / b1; cast(byte, 100) / cast(byte, 27)
print "byte - 100"; - a1; - cast(byte, 100)
print "byte not 100"; not a1; not cast(byte, 100)
print "byte 100 shl 1"; a1 shl 1; cast(byte, 100) shl 1
print "byte 100 shr 1"; a1 shr 1; cast(byte, 100) shr 1
print "byte 100 shl 3"; a1 shl 3; cast(byte, 100) shl 3
print "byte 100 shr 3"; a1 shr 3; cast(byte, 100) shr 3
dim a2 as byte, b2 as byte
a2 = -100 : b2 = 3
print "byte -100 + 3"; a2 + b2; cast(byte, -100) + cast(byte, 3)
print "byte -100 - 3"; a2 - b2; cast(byte, -100) - cast(byte, 3)
print "byte -100 * 3"; a2 * b2; cast(byte, -100) * cast(byte, 3)
print "byte -100 and 3"; a2 and b2; cast(byte, -100) and cast(byte, 3)
print "byte -100 or 3"; a2 or b2; cast(byte, -100) or cast(byte, 3)
print "byte -100 xor 3"; a2 xor b2; cast(byte, -100) xor cast(byte, 3)
print "byte -100 = 3"; a2 = b2; cast(byte, -100) = cast(byte, 3)
print "byte -100 <> 3"; a2 <> b2; cast(byte, -100) <> cast(byte, 3)
print "byte -100 < 3"; a2 < b2; cast(byte, -100) < cast(byte, 3)
print "byte -100 > 3"; a2 > b2; cast(byte, -100) > cast(byte, 3)
print "byte -100 <= 3"; a2 <= b2; cast(byte, -100) <= cast(byte, 3)
print "byte -100 >= 3"; a2 >= b2; cast(byte, -100) >= cast(byte, 3)
print "byte -100 andalso 3"; a2 andalso b2; cast(byte, -100) andalso cast(byte, 3)
print "byte -100 orelse 3"; a2 orelse b2; cast(byte, -100) orelse cast(byte, 3)
print "byte -100 \ 3"; a2 \ b2; cast(byte, -100) \ cast(byte, 3)
print "byte -100 mod 3"; a2 mod b2; cast(byte, -100) mod cast(byte, 3)
print "byte -100 / 3"; a2 / b2; cast(byte, -100) / cast(byte, 3)
print "byte - -100"; - a2; - cast(byte, -100)
print "byte not -100"; not a2; not cast(byte, -100)
print "byte -100 shl 1"; a2 shl 1; cast(byte, -100) shl 1
print "byte -100 shr 1"; a2 shr 1; cast(byte, -100) shr 1
print "byte -100 shl 3"; a2 shl 3; cast(byte, -100) shl 3
print "byte -100 shr 3"; a2 shr 3; cast(byte, -100) shr 3
dim a3 as byte, b3 as byte
a3 = -128 : b3 = -1
print "byte -128 + -1"; a3 + b3; cast(byte, -128) + cast(byte, -1)
print "byte -128 - -1"; a3 - b3; cast(byte, -128) - cast(byte, -1)
print "byte -128 * -1"; a3 * b3; cast(byte, -128) * cast(byte, -1)
print "byte -128 and -1"; a3 and b3; cast(byte, -128) and cast(byte, -1)
print "byte -128 or -1"; a3 or b3; cast(byte, -128) or cast(byte, -1)
print "byte -128 xor -1"; a3 xor b3; cast(byte, -128) xor cast(byte, -1)
print "byte -128 = -1"; a3 = b3; cast(byte, -128) = cast(byte, -1)
print "byte -128 <> -1"; a3 <> b3; cast(byte, -128) <> cast(byte, -1)
print "byte -128 < -1"; a3 < b3; cast(byte, -128) < cast(byte, -1)
print "byte -128 > -1"; a3 > b3; cast(byte, -128) > cast(byte, -1)
print "byte -128 <= -1"; a3 <= b3; cast(byte, -128) <= cast(byte, -1)
print "byte -128 >= -1"; a3 >= b3; cast(byte, -128) >= cast(byte, -1)
print "byte -128 andalso -1"; a3 andalso b3; cast(byte, -128) andalso cast(byte, -1)
print "byte -128 orelse -1"; a3 orelse b3; cast(byte, -128) orelse cast(byte, -1)
print "byte -128 \ -1"; a3 \ b3; cast(byte, -128) \ cast(byte, -1)
print "byte -128 mod -1"; a3 mod b3; cast(byte, -128) mod cast(byte, -1)
print "byte -128 / -1"; a3 / b3; cast(byte, -128) / cast(byte, -1)
print "byte - -128"; - a3; - cast(byte, -128)
print "byte not -128"; not a3; not cast(byte, -128)
print "byte -128 shl 1"; a3 shl 1; cast(byte, -128) shl 1
print "byte -128 shr 1"; a3 shr 1; cast(byte, -128) shr 1
print "byte -128 shl 3"; a3 shl 3; cast(byte, -128) shl 3
print "byte -128 shr 3"; a3 shr 3; cast(byte, -128) shr 3
dim a4 as byte, b4 as byte
a4 = 127 : b4 = 127
print "byte 127 + 127"; a4 + b4; cast(byte, 127) + cast(byte, 127)
print "byte 127 - 127"; a4 - b4; cast(byte, 127) - cast(byte, 127)
print "byte 127 * 127"; a4 * b4; cast(byte, 127) * cast(byte, 127)
print "byte 127 and 127"; a4 and b4; cast(byte, 127) and cast(byte, 127)
print "byte 127 or 127"; a4 or b4; cast(byte, 127) or cast(byte, 127)
print "byte 127 xor 127"; a4 xor b4; cast(byte, 127) xor cast(byte, 127)
print "byte 127 = 127"; a4 = b4; cast(byte, 127) = cast(byte, 127)
print "byte 127 <> 127"; a4 <> b4; cast(byte, 127) <> cast(byte, 127)
print "byte 127 < 127"; a4 < b4; cast(byte, 127) < cast(byte, 127)
print "byte 127 > 127"; a4 > b4; cast(byte, 127) > cast(byte, 127)
print "byte 127 <= 127"; a4 <= b4; cast(byte, 127) <= cast(byte, 127)
print "byte 127 >= 127"; a4 >= b4; cast(byte, 127) >= cast(byte, 127)
print "byte 127 andalso 127"; a4 andalso b4; cast(byte, 127) andalso cast(byte, 127)
print "byte 127 orelse 127"; a4 orelse b4; cast(byte, 127) orelse cast(byte, 127)
print "byte 127 \ 127"; a4 \ b4; cast(byte, 127) \ cast(byte, 127)
print "byte 127 mod 127"; a4 mod b4; cast(byte, 127) mod cast(byte, 127)
print "byte 127 / 127"; a4 / b4; cast(byte, 127) / cast(byte, 127)
print "byte - 127"; - a4; - cast(byte, 127)
print "byte not 127"; not a4; not cast(byte, 127)
print "byte 127 shl 1"; a4 shl 1; cast(byte, 127) shl 1
print "byte 127 shr 1"; a4 shr 1; cast(byte, 127) shr 1
print "byte 127 shl 3"; a4 shl 3; cast(byte, 127) shl 3
print "byte 127 shr 3"; a4 shr 3; cast(byte, 127) shr 3
dim a5 as byte, b5 as byte
a5 = -7 : b5 = 2
print "byte -7 + 2"; a5 + b5; cast(byte, -7) + cast(byte, 2)
print "byte -7 - 2"; a5 - b5; cast(byte, -7) - cast(byte, 2)
print "byte -7 * 2"; a5 * b5; cast(byte, -7) * cast(byte, 2)
print "byte -7 and 2"; a5 and b5; cast(byte, -7) and cast(byte, 2)
print "byte -7 or 2"; a5 or b5; cast(byte, -7) or cast(byte, 2)
print "byte -7 xor 2"; a5 xor b5; cast(byte, -7) xor cast(byte, 2)
print "byte -7 = 2"; a5 = b5; cast(byte, -7) = cast(byte, 2)
print "byte -7 <> 2"; a5 <> b5; cast(byte, -7) <> cast(byte, 2)
print "byte -7 < 2"; a5 < b5; cast(byte, -7) < cast(byte, 2)
print "byte -7 > 2"; a5 > b5; cast(byte, -7) > cast(byte, 2)
print "byte -7 <= 2"; a5 <= b5; cast(byte, -7) <= cast(byte, 2)
print "byte -7 >= 2"; a5 >= b5; cast(byte, -7) >= cast(byte, 2)
print "byte -7 andalso 2"; a5 andalso b5; cast(byte, -7) andalso cast(byte, 2)
print "byte -7 orelse 2"; a5 orelse b5; cast(byte, -7) orelse cast(byte, 2)
print "byte -7 \ 2"; a5 \ b5; cast(byte, -7) \ cast(byte, 2)
print "byte -7 mod 2"; a5 mod b5; cast(byte, -7) mod cast(byte, 2)
print "byte -7 / 2"; a5 / b5; cast(byte, -7) / cast(byte, 2)
print "byte - -7"; - a5; - cast(byte, -7)
print "byte not -7"; not a5; not cast(byte, -7)
print "byte -7 shl 1"; a5 shl 1; cast(byte, -7) shl 1
print "byte -7 shr 1"; a5 shr 1; cast(byte, -7) shr 1
print "byte -7 shl 3"; a5 shl 3; cast(byte, -7) shl 3
print "byte -7 shr 3"; a5 shr 3; cast(byte, -7) shr 3
dim a6 as ubyte, b6 as ubyte
a6 = 200 : b6 = 100
print "ubyte 200 + 100"; a6 + b6; cast(ubyte, 200) + cast(ubyte, 100)
print "ubyte 200 - 100"; a6 - b6; cast(ubyte, 200) - cast(ubyte, 100)
print "ubyte 200 * 100"; a6 * b6; cast(ubyte, 200) * cast(ubyte, 100)
print "ubyte 200 and 100"; a6 and b6; cast(ubyte, 200) and cast(ubyte, 100)
print "ubyte 200 or 100"; a6 or b6; cast(ubyte, 200) or cast(ubyte, 100)
print "ubyte 200 xor 100"; a6 xor b6; cast(ubyte, 200) xor cast(ubyte, 100)
print "ubyte 200 = 100"; a6 = b6; cast(ubyte, 200) = cast(ubyte, 100)
print "ubyte 200 <> 100"; a6 <> b6; cast(ubyte, 200) <> cast(ubyte, 100)
print "ubyte 200 < 100"; a6 < b6; cast(ubyte, 200) < cast(ubyte, 100)
print "ubyte 200 > 100"; a6 > b6; cast(ubyte, 200) > cast(ubyte, 100)
print "ubyte 200 <= 100"; a6 <= b6; cast(ubyte, 200) <= cast(ubyte, 100)
print "ubyte 200 >= 100"; a6 >= b6; cast(ubyte, 200) >= cast(ubyte, 100)
print "ubyte 200 andalso 100"; a6 andalso b6; cast(ubyte, 200) andalso cast(ubyte, 100)
print "ubyte 200 orelse 100"; a6 orelse b6; cast(ubyte, 200) orelse cast(ubyte, 100)
print "ubyte 200 \ 100"; a6 \ b6; cast(ubyte, 200) \ cast(ubyte, 100)
print "ubyte 200 mod 100"; a6 mod b6; cast(ubyte, 200) mod cast(ubyte, 100)
print "ubyte 200 / 100"; a6 / b6; cast(ubyte, 200) / cast(ubyte, 100)
print "ubyte - 200"; - a6; - cast(ubyte, 200)
print "ubyte not 200"; not a6; not cast(ubyte, 200)
print "ubyte 200 shl 1"; a6 shl 1; cast(ubyte, 200) shl 1
print "ubyte 200 shr 1"; a6 shr 1; cast(ubyte, 200) shr 1
print "ubyte 200 shl 3"; a6 shl 3; cast(ubyte, 200) shl 3
print "ubyte 200 shr 3"; a6 shr 3; cast(ubyte, 200) shr 3
dim a7 as ubyte, b7 as ubyte
a7 = 255 : b7 = 255
print "ubyte 255 + 255"; a7 + b7; cast(ubyte, 255) + cast(ubyte, 255)
print "ubyte 255 - 255"; a7 - b7; cast(ubyte, 255) - cast(ubyte, 255)
print "ubyte 255 * 255"; a7 * b7; cast(ubyte, 255) * cast(ubyte, 255)
print "ubyte 255 and 255"; a7 and b7; cast(ubyte, 255) and cast(ubyte, 255)
print "ubyte 255 or 255"; a7 or b7; cast(ubyte, 255) or cast(ubyte, 255)
print "ubyte 255 xor 255"; a7 xor b7; cast(ubyte, 255) xor cast(ubyte, 255)
print "ubyte 255 = 255"; a7 = b7; cast(ubyte, 255) = cast(ubyte, 255)
print "ubyte 255 <> 255"; a7 <> b7; cast(ubyte, 255) <> cast(ubyte, 255)
print "ubyte 255 < 255"; a7 < b7; cast(ubyte, 255) < cast(ubyte, 255)
print "ubyte 255 > 255"; a7 > b7; cast(ubyte, 255) > cast(ubyte, 255)
print "ubyte 255 <= 255"; a7 <= b7; cast(ubyte, 255) <= cast(ubyte, 255)
print "ubyte 255 >= 255"; a7 >= b7; cast(ubyte, 255) >= cast(ubyte, 255)
print "ubyte 255 andalso 255"; a7 andalso b7; cast(ubyte, 255) andalso cast(ubyte, 255)
print "ubyte 255 orelse 255"; a7 orelse b7; cast(ubyte, 255) orelse cast(ubyte, 255)
print "ubyte 255 \ 255"; a7 \ b7; cast(ubyte, 255) \ cast(ubyte, 255)
print "ubyte 255 mod 255"; a7 mod b7; cast(ubyte, 255) mod cast(ubyte, 255)
print "ubyte 255 / 255"; a7 / b7; cast(ubyte, 255) / cast(ubyte, 255)
print "ubyte - 255"; - a7; - cast(ubyte, 255)
print "ubyte not 255"; not a7; not cast(ubyte, 255)
print "ubyte 255 shl 1"; a7 shl 1; cast(ubyte, 255) shl 1
print "ubyte 255 shr 1"; a7 shr 1; cast(ubyte, 255) shr 1
print "ubyte 255 shl 3"; a7 shl 3; cast(ubyte, 255) shl 3
print "ubyte 255 shr 3"; a7 shr 3; cast(ubyte, 255) shr 3
dim a8 as ubyte, b8 as ubyte
a8 = 7 : b8 = 2
print "ubyte 7 + 2"; a8 + b8; cast(ubyte, 7) + cast(ubyte, 2)
print "ubyte 7 - 2"; a8 - b8; cast(ubyte, 7) - cast(ubyte, 2)
print "ubyte 7 * 2"; a8 * b8; cast(ubyte, 7) * cast(ubyte, 2)
print "ubyte 7 and 2"; a8 and b8; cast(ubyte, 7) and cast(ubyte, 2)
print "ubyte 7 or 2"; a8 or b8; cast(ubyte, 7) or cast(ubyte, 2)
print "ubyte 7 xor 2"; a8 xor b8; cast(ubyte, 7) xor cast(ubyte, 2)
print "ubyte 7 = 2"; a8 = b8; cast(ubyte, 7) = cast(ubyte, 2)
print "ubyte 7 <> 2"; a8 <> b8; cast(ubyte, 7) <> cast(ubyte, 2)
print "ubyte 7 < 2"; a8 < b8; cast(ubyte, 7) < cast(ubyte, 2)
print "ubyte 7 > 2"; a8 > b8; cast(ubyte, 7) > cast(ubyte, 2)
print "ubyte 7 <= 2"; a8 <= b8; cast(ubyte, 7) <= cast(ubyte, 2)
print "ubyte 7 >= 2"; a8 >= b8; cast(ubyte, 7) >= cast(ubyte, 2)
print "ubyte 7 andalso 2"; a8 andalso b8; cast(ubyte, 7) andalso cast(ubyte, 2)
print "ubyte 7 orelse 2"; a8 orelse b8; cast(ubyte, 7) orelse cast(ubyte, 2)
print "ubyte 7 \ 2"; a8 \ b8; cast(ubyte, 7) \ cast(ubyte, 2)
print "ubyte 7 mod 2"; a8 mod b8; cast(ubyte, 7) mod cast(ubyte, 2)
print "ubyte 7 / 2"; a8 / b8; cast(ubyte, 7) / cast(ubyte, 2)
print "ubyte - 7"; - a8; - cast(ubyte, 7)
print "ubyte not 7"; not a8; not cast(ubyte, 7)
print "ubyte 7 shl 1"; a8 shl 1; cast(ubyte, 7) shl 1
print "ubyte 7 shr 1"; a8 shr 1; cast(ubyte, 7) shr 1
print "ubyte 7 shl 3"; a8 shl 3; cast(ubyte, 7) shl 3
print "ubyte 7 shr 3"; a8 shr 3; cast(ubyte, 7) shr 3
dim a9 as ubyte, b9 as ubyte
a9 = 0 : b9 = 9
print "ubyte 0 + 9"; a9 + b9; cast(ubyte, 0) + cast(ubyte, 9)
print "ubyte 0 - 9"; a9 - b9; cast(ubyte, 0) - cast(ubyte, 9)
print "ubyte 0 * 9"; a9 * b9; cast(ubyte, 0) * cast(ubyte, 9)
print "ubyte 0 and 9"; a9 and b9; cast(ubyte, 0) and cast(ubyte, 9)
print "ubyte 0 or 9"; a9 or b9; cast(ubyte, 0) or cast(ubyte, 9)
print "ubyte 0 xor 9"; a9 xor b9; cast(ubyte, 0) xor cast(ubyte, 9)
print "ubyte 0 = 9"; a9 = b9; cast(ubyte, 0) = cast(ubyte, 9)
print "ubyte 0 <> 9"; a9 <> b9; cast(ubyte, 0) <> cast(ubyte, 9)
print "ubyte 0 < 9"; a9 < b9; cast(ubyte, 0) < cast(ubyte, 9)
print "ubyte 0 > 9"; a9 > b9; cast(ubyte, 0) > cast(ubyte, 9)
print "ubyte 0 <= 9"; a9 <= b9; cast(ubyte, 0) <= cast(ubyte, 9)
print "ubyte 0 >= 9"; a9 >= b9; cast(ubyte, 0) >= cast(ubyte, 9)
print "ubyte 0 andalso 9"; a9 andalso b9; cast(ubyte, 0) andalso cast(ubyte, 9)
print "ubyte 0 orelse 9"; a9 orelse b9; cast(ubyte, 0) orelse cast(ubyte, 9)
print "ubyte 0 \ 9"; a9 \ b9; cast(ubyte, 0) \ cast(ubyte, 9)
print "ubyte 0 mod 9"; a9 mod b9; cast(ubyte, 0) mod cast(ubyte, 9)
print "ubyte 0 / 9"; a9 / b9; cast(ubyte, 0) / cast(ubyte, 9)
print "ubyte - 0"; - a9; - cast(ubyte, 0)
print "ubyte not 0"; not a9; not cast(ubyte, 0)
print "ubyte 0 shl 1"; a9 shl 1; cast(ubyte, 0) shl 1
print "ubyte 0 shr 1"; a9 shr 1; cast(ubyte, 0) shr 1
print "ubyte 0 shl 3"; a9 shl 3; cast(ubyte, 0) shl 3
print "ubyte 0 shr 3"; a9 shr 3; cast(ubyte, 0) shr 3
dim a10 as short, b10 as short
a10 = 30000 : b10 = 30000
print "short 30000 + 30000"; a10 + b10; cast(short, 30000) + cast(short, 30000)
print "short 30000 - 30000"; a10 - b10; cast(short, 30000) - cast(short, 30000)
print "short 30000 * 30000"; a10 * b10; cast(short, 30000) * cast(short, 30000)
print "short 30000 and 30000"; a10 and b10; cast(short, 30000) and cast(short, 30000)
print "short 30000 or 30000"; a10 or b10; cast(short, 30000) or cast(short, 30000)
print "short 30000 xor 30000"; a10 xor b10; cast(short, 30000) xor cast(short, 30000)
print "short 30000 = 30000"; a10 = b10; cast(short, 30000) = cast(short, 30000)
print "short 30000 <> 30000"; a10 <> b10; cast(short, 30000) <> cast(short, 30000)
print "short 30000 < 30000"; a10 < b10; cast(short, 30000) < cast(short, 30000)
print "short 30000 > 30000"; a10 > b10; cast(short, 30000) > cast(short, 30000)
print "short 30000 <= 30000"; a10 <= b10; cast(short, 30000) <= cast(short, 30000)
print "short 30000 >= 30000"; a10 >= b10; cast(short, 30000) >= cast(short, 30000)
print "short 30000 andalso 30000"; a10 andalso b10; cast(short, 30000) andalso cast(short, 30000)
print "short 30000 orelse 30000"; a10 orelse b10; cast(short, 30000) orelse cast(short, 30000)
print "short 30000 \ 30000"; a10 \ b10; cast(short, 30000) \ cast(short, 30000)
print "short 30000 mod 30000"; a10 mod b10; cast(short, 30000) mod cast(short, 30000)
print "short 30000 / 30000"; a10 / b10; cast(short, 30000) / cast(short, 30000)
print "short - 30000"; - a10; - cast(short, 30000)
print "short not 30000"; not a10; not cast(short, 30000)
print "short 30000 shl 1"; a10 shl 1; cast(short, 30000) shl 1
print "short 30000 shr 1"; a10 shr 1; cast(short, 30000) shr 1
print "short 30000 shl 3"; a10 shl 3; cast(short, 30000) shl 3
print "short 30000 shr 3"; a10 shr 3; cast(short, 30000) shr 3
dim a11 as short, b11 as short
a11 = -32768 : b11 = -1
print "short -32768 + -1"; a11 + b11; cast(short, -32768) + cast(short, -1)
print "short -32768 - -1"; a11 - b11; cast(short, -32768) - cast(short, -1)
print "short -32768 * -1"; a11 * b11; cast(short, -32768) * cast(short, -1)
print "short -32768 and -1"; a11 and b11; cast(short, -32768) and cast(short, -1)
print "short -32768 or -1"; a11 or b11; cast(short, -32768) or cast(short, -1)
print "short -32768 xor -1"; a11 xor b11; cast(short, -32768) xor cast(short, -1)
print "short -32768 = -1"; a11 = b11; cast(short, -32768) = cast(short, -1)
print "short -32768 <> -1"; a11 <> b11; cast(short, -32768) <> cast(short, -1)
print "short -32768 < -1"; a11 < b11; cast(short, -32768) < cast(short, -1)
print "short -32768 > -1"; a11 > b11; cast(short, -32768) > cast(short, -1)
print "short -32768 <= -1"; a11 <= b11; cast(short, -32768) <= cast(short, -1)
print "short -32768 >= -1"; a11 >= b11; cast(short, -32768) >= cast(short, -1)
print "short -32768 andalso -1"; a11 andalso b11; cast(short, -32768) andalso cast(short, -1)
print "short -32768 orelse -1"; a11 orelse b11; cast(short, -32768) orelse cast(short, -1)
print "short -32768 \ -1"; a11 \ b11; cast(short, -32768) \ cast(short, -1)
print "short -32768 mod -1"; a11 mod b11; cast(short, -32768) mod cast(short, -1)
print "short -32768 / -1"; a11 / b11; cast(short, -32768) / cast(short, -1)
print "short - -32768"; - a11; - cast(short, -32768)
print "short not -32768"; not a11; not cast(short, -32768)
print "short -32768 shl 1"; a11 shl 1; cast(short, -32768) shl 1
print "short -32768 shr 1"; a11 shr 1; cast(short, -32768) shr 1
print "short -32768 shl 3"; a11 shl 3; cast(short, -32768) shl 3
print "short -32768 shr 3"; a11 shr 3; cast(short, -32768) shr 3
dim a12 as short, b12 as short
a12 = -7 : b12 = 2
print "short -7 + 2"; a12 + b12; cast(short, -7) + cast(short, 2)
print "short -7 - 2"; a12 - b12; cast(short, -7) - cast(short, 2)
print "short -7 * 2"; a12 * b12; cast(short, -7) * cast(short, 2)
print "short -7 and 2"; a12 and b12; cast(short, -7) and cast(short, 2)
print "short -7 or 2"; a12 or b12; cast(short, -7) or cast(short, 2)
print "short -7 xor 2"; a12 xor b12; cast(short, -7) xor cast(short, 2)
print "short -7 = 2"; a12 = b12; cast(short, -7) = cast(short, 2)
print "short -7 <> 2"; a12 <> b12; cast(short, -7) <> cast(short, 2)
print "short -7 < 2"; a12 < b12; cast(short, -7) < cast(short, 2)
print "short -7 > 2"; a12 > b12; cast(short, -7) > cast(short, 2)
print "short -7 <= 2"; a12 <= b12; cast(short, -7) <= cast(short, 2)
print "short -7 >= 2"; a12 >= b12; cast(short, -7) >= cast(short, 2)
print "short -7 andalso 2"; a12 andalso b12; cast(short, -7) andalso cast(short, 2)
print "short -7 orelse 2"; a12 orelse b12; cast(short, -7) orelse cast(short, 2)
print "short -7 \ 2"; a12 \ b12; cast(short, -7) \ cast(short, 2)
print "short -7 mod 2"; a12 mod b12; cast(short, -7) mod cast(short, 2)
print "short -7 / 2"; a12 / b12; cast(short, -7) / cast(short, 2)
print "short - -7"; - a12; - cast(short, -7)
print "short not -7"; not a12; not cast(short, -7)
print "short -7 shl 1"; a12 shl 1; cast(short, -7) shl 1
print "short -7 shr 1"; a12 shr 1; cast(short, -7) shr 1
print "short -7 shl 3"; a12 shl 3; cast(short, -7) shl 3
print "short -7 shr 3"; a12 shr 3; cast(short, -7) shr 3
dim a13 as short, b13 as short
a13 = 1234 : b13 = -56
print "short 1234 + -56"; a13 + b13; cast(short, 1234) + cast(short, -56)
print "short 1234 - -56"; a13 - b13; cast(short, 1234) - cast(short, -56)
print "short 1234 * -56"; a13 * b13; cast(short, 1234) * cast(short, -56)
print "short 1234 and -56"; a13 and b13; cast(short, 1234) and cast(short, -56)
print "short 1234 or -56"; a13 or b13; cast(short, 1234) or cast(short, -56)
print "short 1234 xor -56"; a13 xor b13; cast(short, 1234) xor cast(short, -56)
print "short 1234 = -56"; a13 = b13; cast(short, 1234) = cast(short, -56)
print "short 1234 <> -56"; a13 <> b13; cast(short, 1234) <> cast(short, -56)
print "short 1234 < -56"; a13 < b13; cast(short, 1234) < cast(short, -56)
print "short 1234 > -56"; a13 > b13; cast(short, 1234) > cast(short, -56)
print "short 1234 <= -56"; a13 <= b13; cast(short, 1234) <= cast(short, -56)
print "short 1234 >= -56"; a13 >= b13; cast(short, 1234) >= cast(short, -56)
print "short 1234 andalso -56"; a13 andalso b13; cast(short, 1234) andalso cast(short, -56)
print "short 1234 orelse -56"; a13 orelse b13; cast(short, 1234) orelse cast(short, -56)
print "short 1234 \ -56"; a13 \ b13; cast(short, 1234) \ cast(short, -56)
print "short 1234 mod -56"; a13 mod b13; cast(short, 1234) mod cast(short, -56)
print "short 1234 / -56"; a13 / b13; cast(short, 1234) / cast(short, -56)
print "short - 1234"; - a13; - cast(short, 1234)
print "short not 1234"; not a13; not cast(short, 1234)
print "short 1234 shl 1"; a13 shl 1; cast(short, 1234) shl 1
print "short 1234 shr 1"; a13 shr 1; cast(short, 1234) shr 1
print "short 1234 shl 3"; a13 shl 3; cast(short, 1234) shl 3
print "short 1234 shr 3"; a13 shr 3; cast(short, 1234) shr 3
dim a14 as ushort, b14 as ushort
a14 = 65535 : b14 = 2
print "ushort 65535 + 2"; a14 + b14; cast(ushort, 65535) + cast(ushort, 2)
print "ushort 65535 - 2"; a14 - b14; cast(ushort, 65535) - cast(ushort, 2)
print "ushort 65535 * 2"; a14 * b14; cast(ushort, 65535) * cast(ushort, 2)
print "ushort 65535 and 2"; a14 and b14; cast(ushort, 65535) and cast(ushort, 2)
print "ushort 65535 or 2"; a14 or b14; cast(ushort, 65535) or cast(ushort, 2)
print "ushort 65535 xor 2"; a14 xor b14; cast(ushort, 65535) xor cast(ushort, 2)
print "ushort 65535 = 2"; a14 = b14; cast(ushort, 65535) = cast(ushort, 2)
print "ushort 65535 <> 2"; a14 <> b14; cast(ushort, 65535) <> cast(ushort, 2)
print "ushort 65535 < 2"; a14 < b14; cast(ushort, 65535) < cast(ushort, 2)
print "ushort 65535 > 2"; a14 > b14; cast(ushort, 65535) > cast(ushort, 2)
print "ushort 65535 <= 2"; a14 <= b14; cast(ushort, 65535) <= cast(ushort, 2)
print "ushort 65535 >= 2"; a14 >= b14; cast(ushort, 65535) >= cast(ushort, 2)
print "ushort 65535 andalso 2"; a14 andalso b14; cast(ushort, 65535) andalso cast(ushort, 2)
print "ushort 65535 orelse 2"; a14 orelse b14; cast(ushort, 65535) orelse cast(ushort, 2)
print "ushort 65535 \ 2"; a14 \ b14; cast(ushort, 65535) \ cast(ushort, 2)
print "ushort 65535 mod 2"; a14 mod b14; cast(ushort, 65535) mod cast(ushort, 2)
print "ushort 65535 / 2"; a14 / b14; cast(ushort, 65535) / cast(ushort, 2)
print "ushort - 65535"; - a14; - cast(ushort, 65535)
print "ushort not 65535"; not a14; not cast(ushort, 65535)
print "ushort 65535 shl 1"; a14 shl 1; cast(ushort, 65535) shl 1
print "ushort 65535 shr 1"; a14 shr 1; cast(ushort, 65535) shr 1
print "ushort 65535 shl 3"; a14 shl 3; cast(ushort, 65535) shl 3
print "ushort 65535 shr 3"; a14 shr 3; cast(ushort, 65535) shr 3
dim a15 as ushort, b15 as ushort
a15 = 40000 : b15 = 30000
print "ushort 40000 + 30000"; a15 + b15; cast(ushort, 40000) + cast(ushort, 30000)
print "ushort 40000 - 30000"; a15 - b15; cast(ushort, 40000) - cast(ushort, 30000)
print "ushort 40000 * 30000"; a15 * b15; cast(ushort, 40000) * cast(ushort, 30000)
print "ushort 40000 and 30000"; a15 and b15; cast(ushort, 40000) and cast(ushort, 30000)
print "ushort 40000 or 30000"; a15 or b15; cast(ushort, 40000) or cast(ushort, 30000)
print "ushort 40000 xor 30000"; a15 xor b15; cast(ushort, 40000) xor cast(ushort, 30000)
print "ushort 40000 = 30000"; a15 = b15; cast(ushort, 40000) = cast(ushort, 30000)
print "ushort 40000 <> 30000"; a15 <> b15; cast(ushort, 40000) <> cast(ushort, 30000)
print "ushort 40000 < 30000"; a15 < b15; cast(ushort, 40000) < cast(ushort, 30000)
print "ushort 40000 > 30000"; a15 > b15; cast(ushort, 40000) > cast(ushort, 30000)
print "ushort 40000 <= 30000"; a15 <= b15; cast(ushort, 40000) <= cast(ushort, 30000)
print "ushort 40000 >= 30000"; a15 >= b15; cast(ushort, 40000) >= cast(ushort, 30000)
print "ushort 40000 andalso 30000"; a15 andalso b15; cast(ushort, 40000) andalso cast(ushort, 30000)
print "ushort 40000 orelse 30000"; a15 orelse b15; cast(ushort, 40000) orelse cast(ushort, 30000)
print "ushort 40000 \ 30000"; a15 \ b15; cast(ushort, 40000) \ cast(ushort, 30000)
print "ushort 40000 mod 30000"; a15 mod b15; cast(ushort, 40000) mod cast(ushort, 30000)
print "ushort 40000 / 30000"; a15 / b15; cast(ushort, 40000) / cast(ushort, 30000)
print "ushort - 40000"; - a15; - cast(ushort, 40000)
print "ushort not 40000"; not a15; not cast(ushort, 40000)
print "ushort 40000 shl 1"; a15 shl 1; cast(ushort, 40000) shl 1
print "ushort 40000 shr 1"; a15 shr 1; cast(ushort, 40000) shr 1
print "ushort 40000 shl 3"; a15 shl 3; cast(ushort, 40000) shl 3
print "ushort 40000 shr 3"; a15 shr 3; cast(ushort, 40000) shr 3
dim a16 as ushort, b16 as ushort
a16 = 7 : b16 = 2
print "ushort 7 + 2"; a16 + b16; cast(ushort, 7) + cast(ushort, 2)
print "ushort 7 - 2"; a16 - b16; cast(ushort, 7) - cast(ushort, 2)
print "ushort 7 * 2"; a16 * b16; cast(ushort, 7) * cast(ushort, 2)
print "ushort 7 and 2"; a16 and b16; cast(ushort, 7) and cast(ushort, 2)
print "ushort 7 or 2"; a16 or b16; cast(ushort, 7) or cast(ushort, 2)
print "ushort 7 xor 2"; a16 xor b16; cast(ushort, 7) xor cast(ushort, 2)
print "ushort 7 = 2"; a16 = b16; cast(ushort, 7) = cast(ushort, 2)
print "ushort 7 <> 2"; a16 <> b16; cast(ushort, 7) <> cast(ushort, 2)
print "ushort 7 < 2"; a16 < b16; cast(ushort, 7) < cast(ushort, 2)
print "ushort 7 > 2"; a16 > b16; cast(ushort, 7) > cast(ushort, 2)
print "ushort 7 <= 2"; a16 <= b16; cast(ushort, 7) <= cast(ushort, 2)
print "ushort 7 >= 2"; a16 >= b16; cast(ushort, 7) >= cast(ushort, 2)
print "ushort 7 andalso 2"; a16 andalso b16; cast(ushort, 7) andalso cast(ushort, 2)
print "ushort 7 orelse 2"; a16 orelse b16; cast(ushort, 7) orelse cast(ushort, 2)
print "ushort 7 \ 2"; a16 \ b16; cast(ushort, 7) \ cast(ushort, 2)
print "ushort 7 mod 2"; a16 mod b16; cast(ushort, 7) mod cast(ushort, 2)
print "ushort 7 / 2"; a16 / b16; cast(ushort, 7) / cast(ushort, 2)
print "ushort - 7"; - a16; - cast(ushort, 7)
print "ushort not 7"; not a16; not cast(ushort, 7)
print "ushort 7 shl 1"; a16 shl 1; cast(ushort, 7) shl 1
print "ushort 7 shr 1"; a16 shr 1; cast(ushort, 7) shr 1
print "ushort 7 shl 3"; a16 shl 3; cast(ushort, 7) shl 3
print "ushort 7 shr 3"; a16 shr 3; cast(ushort, 7) shr 3
dim a17 as long, b17 as long
a17 = 2147483647 : b17 = 2147483647
print "long 2147483647 + 2147483647"; a17 + b17; cast(long, 2147483647) + cast(long, 2147483647)
print "long 2147483647 - 2147483647"; a17 - b17; cast(long, 2147483647) - cast(long, 2147483647)
print "long 2147483647 * 2147483647"; a17 * b17; cast(long, 2147483647) * cast(long, 2147483647)
print "long 2147483647 and 2147483647"; a17 and b17; cast(long, 2147483647) and cast(long, 2147483647)
print "long 2147483647 or 2147483647"; a17 or b17; cast(long, 2147483647) or cast(long, 2147483647)
print "long 2147483647 xor 2147483647"; a17 xor b17; cast(long, 2147483647) xor cast(long, 2147483647)
print "long 2147483647 = 2147483647"; a17 = b17; cast(long, 2147483647) = cast(long, 2147483647)
print "long 2147483647 <> 2147483647"; a17 <> b17; cast(long, 2147483647) <> cast(long, 2147483647)
print "long 2147483647 < 2147483647"; a17 < b17; cast(long, 2147483647) < cast(long, 2147483647)
print "long 2147483647 > 2147483647"; a17 > b17; cast(long, 2147483647) > cast(long, 2147483647)
print "long 2147483647 <= 2147483647"; a17 <= b17; cast(long, 2147483647) <= cast(long, 2147483647)
print "long 2147483647 >= 2147483647"; a17 >= b17; cast(long, 2147483647) >= cast(long, 2147483647)
print "long 2147483647 andalso 2147483647"; a17 andalso b17; cast(long, 2147483647) andalso cast(long, 2147483647)
print "long 2147483647 orelse 2147483647"; a17 orelse b17; cast(long, 2147483647) orelse cast(long, 2147483647)
print "long 2147483647 \ 2147483647"; a17 \ b17; cast(long, 2147483647) \ cast(long, 2147483647)
print "long 2147483647 mod 2147483647"; a17 mod b17; cast(long, 2147483647) mod cast(long, 2147483647)
print "long 2147483647 / 2147483647"; a17 / b17; cast(long, 2147483647) / cast(long, 2147483647)
print "long - 2147483647"; - a17; - cast(long, 2147483647)
print "long not 2147483647"; not a17; not cast(long, 2147483647)
print "long 2147483647 shl 1"; a17 shl 1; cast(long, 2147483647) shl 1
print "long 2147483647 shr 1"; a17 shr 1; cast(long, 2147483647) shr 1
print "long 2147483647 shl 3"; a17 shl 3; cast(long, 2147483647) shl 3
print "long 2147483647 shr 3"; a17 shr 3; cast(long, 2147483647) shr 3
dim a18 as long, b18 as long
a18 = -2147483648 : b18 = -1
print "long -2147483648 + -1"; a18 + b18; cast(long, -2147483648) + cast(long, -1)
print "long -2147483648 - -1"; a18 - b18; cast(long, -2147483648) - cast(long, -1)
print "long -2147483648 * -1"; a18 * b18; cast(long, -2147483648) * cast(long, -1)
print "long -2147483648 and -1"; a18 and b18; cast(long, -2147483648) and cast(long, -1)
print "long -2147483648 or -1"; a18 or b18; cast(long, -2147483648) or cast(long, -1)
print "long -2147483648 xor -1"; a18 xor b18; cast(long, -2147483648) xor cast(long, -1)
print "long -2147483648 = -1"; a18 = b18; cast(long, -2147483648) = cast(long, -1)
print "long -2147483648 <> -1"; a18 <> b18; cast(long, -2147483648) <> cast(long, -1)
print "long -2147483648 < -1"; a18 < b18; cast(long, -2147483648) < cast(long, -1)
print "long -2147483648 > -1"; a18 > b18; cast(long, -2147483648) > cast(long, -1)
print "long -2147483648 <= -1"; a18 <= b18; cast(long, -2147483648) <= cast(long, -1)
print "long -2147483648 >= -1"; a18 >= b18; cast(long, -2147483648) >= cast(long, -1)
print "long -2147483648 andalso -1"; a18 andalso b18; cast(long, -2147483648) andalso cast(long, -1)
print "long -2147483648 orelse -1"; a18 orelse b18; cast(long, -2147483648) orelse cast(long, -1)
print "long -2147483648 / -1"; a18 / b18; cast(long, -2147483648) / cast(long, -1)
print "long - -2147483648"; - a18; - cast(long, -2147483648)
print "long not -2147483648"; not a18; not cast(long, -2147483648)
print "long -2147483648 shl 1"; a18 shl 1; cast(long, -2147483648) shl 1
print "long -2147483648 shr 1"; a18 shr 1; cast(long, -2147483648) shr 1
print "long -2147483648 shl 3"; a18 shl 3; cast(long, -2147483648) shl 3
print "long -2147483648 shr 3"; a18 shr 3; cast(long, -2147483648) shr 3
dim a19 as long, b19 as long
a19 = -7 : b19 = 2
print "long -7 + 2"; a19 + b19; cast(long, -7) + cast(long, 2)
print "long -7 - 2"; a19 - b19; cast(long, -7) - cast(long, 2)
print "long -7 * 2"; a19 * b19; cast(long, -7) * cast(long, 2)
print "long -7 and 2"; a19 and b19; cast(long, -7) and cast(long, 2)
print "long -7 or 2"; a19 or b19; cast(long, -7) or cast(long, 2)
print "long -7 xor 2"; a19 xor b19; cast(long, -7) xor cast(long, 2)
print "long -7 = 2"; a19 = b19; cast(long, -7) = cast(long, 2)
print "long -7 <> 2"; a19 <> b19; cast(long, -7) <> cast(long, 2)
print "long -7 < 2"; a19 < b19; cast(long, -7) < cast(long, 2)
print "long -7 > 2"; a19 > b19; cast(long, -7) > cast(long, 2)
print "long -7 <= 2"; a19 <= b19; cast(long, -7) <= cast(long, 2)
print "long -7 >= 2"; a19 >= b19; cast(long, -7) >= cast(long, 2)
print "long -7 andalso 2"; a19 andalso b19; cast(long, -7) andalso cast(long, 2)
print "long -7 orelse 2"; a19 orelse b19; cast(long, -7) orelse cast(long, 2)
print "long -7 \ 2"; a19 \ b19; cast(long, -7) \ cast(long, 2)
print "long -7 mod 2"; a19 mod b19; cast(long, -7) mod cast(long, 2)
print "long -7 / 2"; a19 / b19; cast(long, -7) / cast(long, 2)
print "long - -7"; - a19; - cast(long, -7)
print "long not -7"; not a19; not cast(long, -7)
print "long -7 shl 1"; a19 shl 1; cast(long, -7) shl 1
print "long -7 shr 1"; a19 shr 1; cast(long, -7) shr 1
print "long -7 shl 3"; a19 shl 3; cast(long, -7) shl 3
print "long -7 shr 3"; a19 shr 3; cast(long, -7) shr 3
dim a20 as long, b20 as long
a20 = 100000 : b20 = -3
print "long 100000 + -3"; a20 + b20; cast(long, 100000) + cast(long, -3)
print "long 100000 - -3"; a20 - b20; cast(long, 100000) - cast(long, -3)
print "long 100000 * -3"; a20 * b20; cast(long, 100000) * cast(long, -3)
print "long 100000 and -3"; a20 and b20; cast(long, 100000) and cast(long, -3)
print "long 100000 or -3"; a20 or b20; cast(long, 100000) or cast(long, -3)
print "long 100000 xor -3"; a20 xor b20; cast(long, 100000) xor cast(long, -3)
print "long 100000 = -3"; a20 = b20; cast(long, 100000) = cast(long, -3)
print "long 100000 <> -3"; a20 <> b20; cast(long, 100000) <> cast(long, -3)
print "long 100000 < -3"; a20 < b20; cast(long, 100000) < cast(long, -3)
print "long 100000 > -3"; a20 > b20; cast(long, 100000) > cast(long, -3)
print "long 100000 <= -3"; a20 <= b20; cast(long, 100000) <= cast(long, -3)
print "long 100000 >= -3"; a20 >= b20; cast(long, 100000) >= cast(long, -3)
print "long 100000 andalso -3"; a20 andalso b20; cast(long, 100000) andalso cast(long, -3)
print "long 100000 orelse -3"; a20 orelse b20; cast(long, 100000) orelse cast(long, -3)
print "long 100000 \ -3"; a20 \ b20; cast(long, 100000) \ cast(long, -3)
print "long 100000 mod -3"; a20 mod b20; cast(long, 100000) mod cast(long, -3)
print "long 100000 / -3"; a20 / b20; cast(long, 100000) / cast(long, -3)
print "long - 100000"; - a20; - cast(long, 100000)
print "long not 100000"; not a20; not cast(long, 100000)
print "long 100000 shl 1"; a20 shl 1; cast(long, 100000) shl 1
print "long 100000 shr 1"; a20 shr 1; cast(long, 100000) shr 1
print "long 100000 shl 3"; a20 shl 3; cast(long, 100000) shl 3
print "long 100000 shr 3"; a20 shr 3; cast(long, 100000) shr 3
dim a21 as ulong, b21 as ulong
a21 = 4294967295 : b21 = 4294967295
print "ulong 4294967295 + 4294967295"; a21 + b21; cast(ulong, 4294967295) + cast(ulong, 4294967295)
print "ulong 4294967295 - 4294967295"; a21 - b21; cast(ulong, 4294967295) - cast(ulong, 4294967295)
print "ulong 4294967295 * 4294967295"; a21 * b21; cast(ulong, 4294967295) * cast(ulong, 4294967295)
print "ulong 4294967295 and 4294967295"; a21 and b21; cast(ulong, 4294967295) and cast(ulong, 4294967295)
print "ulong 4294967295 or 4294967295"; a21 or b21; cast(ulong, 4294967295) or cast(ulong, 4294967295)
print "ulong 4294967295 xor 4294967295"; a21 xor b21; cast(ulong, 4294967295) xor cast(ulong, 4294967295)
print "ulong 4294967295 = 4294967295"; a21 = b21; cast(ulong, 4294967295) = cast(ulong, 4294967295)
print "ulong 4294967295 <> 4294967295"; a21 <> b21; cast(ulong, 4294967295) <> cast(ulong, 4294967295)
print "ulong 4294967295 < 4294967295"; a21 < b21; cast(ulong, 4294967295) < cast(ulong, 4294967295)
print "ulong 4294967295 > 4294967295"; a21 > b21; cast(ulong, 4294967295) > cast(ulong, 4294967295)
print "ulong 4294967295 <= 4294967295"; a21 <= b21; cast(ulong, 4294967295) <= cast(ulong, 4294967295)
print "ulong 4294967295 >= 4294967295"; a21 >= b21; cast(ulong, 4294967295) >= cast(ulong, 4294967295)
print "ulong 4294967295 andalso 4294967295"; a21 andalso b21; cast(ulong, 4294967295) andalso cast(ulong, 4294967295)
print "ulong 4294967295 orelse 4294967295"; a21 orelse b21; cast(ulong, 4294967295) orelse cast(ulong, 4294967295)
print "ulong 4294967295 \ 4294967295"; a21 \ b21; cast(ulong, 4294967295) \ cast(ulong, 4294967295)
print "ulong 4294967295 mod 4294967295"; a21 mod b21; cast(ulong, 4294967295) mod cast(ulong, 4294967295)
print "ulong 4294967295 / 4294967295"; a21 / b21; cast(ulong, 4294967295) / cast(ulong, 4294967295)
print "ulong - 4294967295"; - a21; - cast(ulong, 4294967295)
print "ulong not 4294967295"; not a21; not cast(ulong, 4294967295)
print "ulong 4294967295 shl 1"; a21 shl 1; cast(ulong, 4294967295) shl 1
print "ulong 4294967295 shr 1"; a21 shr 1; cast(ulong, 4294967295) shr 1
print "ulong 4294967295 shl 3"; a21 shl 3; cast(ulong, 4294967295) shl 3
print "ulong 4294967295 shr 3"; a21 shr 3; cast(ulong, 4294967295) shr 3
dim a22 as ulong, b22 as ulong
a22 = 4000000000 : b22 = 3
print "ulong 4000000000 + 3"; a22 + b22; cast(ulong, 4000000000) + cast(ulong, 3)
print "ulong 4000000000 - 3"; a22 - b22; cast(ulong, 4000000000) - cast(ulong, 3)
print "ulong 4000000000 * 3"; a22 * b22; cast(ulong, 4000000000) * cast(ulong, 3)
print "ulong 4000000000 and 3"; a22 and b22; cast(ulong, 4000000000) and cast(ulong, 3)
print "ulong 4000000000 or 3"; a22 or b22; cast(ulong, 4000000000) or cast(ulong, 3)
print "ulong 4000000000 xor 3"; a22 xor b22; cast(ulong, 4000000000) xor cast(ulong, 3)
print "ulong 4000000000 = 3"; a22 = b22; cast(ulong, 4000000000) = cast(ulong, 3)
print "ulong 4000000000 <> 3"; a22 <> b22; cast(ulong, 4000000000) <> cast(ulong, 3)
print "ulong 4000000000 < 3"; a22 < b22; cast(ulong, 4000000000) < cast(ulong, 3)
print "ulong 4000000000 > 3"; a22 > b22; cast(ulong, 4000000000) > cast(ulong, 3)
print "ulong 4000000000 <= 3"; a22 <= b22; cast(ulong, 4000000000) <= cast(ulong, 3)
print "ulong 4000000000 >= 3"; a22 >= b22; cast(ulong, 4000000000) >= cast(ulong, 3)
print "ulong 4000000000 andalso 3"; a22 andalso b22; cast(ulong, 4000000000) andalso cast(ulong, 3)
print "ulong 4000000000 orelse 3"; a22 orelse b22; cast(ulong, 4000000000) orelse cast(ulong, 3)
print "ulong 4000000000 \ 3"; a22 \ b22; cast(ulong, 4000000000) \ cast(ulong, 3)
print "ulong 4000000000 mod 3"; a22 mod b22; cast(ulong, 4000000000) mod cast(ulong, 3)
print "ulong 4000000000 / 3"; a22 / b22; cast(ulong, 4000000000) / cast(ulong, 3)
print "ulong - 4000000000"; - a22; - cast(ulong, 4000000000)
print "ulong not 4000000000"; not a22; not cast(ulong, 4000000000)
print "ulong 4000000000 shl 1"; a22 shl 1; cast(ulong, 4000000000) shl 1
print "ulong 4000000000 shr 1"; a22 shr 1; cast(ulong, 4000000000) shr 1
print "ulong 4000000000 shl 3"; a22 shl 3; cast(ulong, 4000000000) shl 3
print "ulong 4000000000 shr 3"; a22 shr 3; cast(ulong, 4000000000) shr 3
dim a23 as ulong, b23 as ulong
a23 = 7 : b23 = 2
print "ulong 7 + 2"; a23 + b23; cast(ulong, 7) + cast(ulong, 2)
print "ulong 7 - 2"; a23 - b23; cast(ulong, 7) - cast(ulong, 2)
print "ulong 7 * 2"; a23 * b23; cast(ulong, 7) * cast(ulong, 2)
print "ulong 7 and 2"; a23 and b23; cast(ulong, 7) and cast(ulong, 2)
print "ulong 7 or 2"; a23 or b23; cast(ulong, 7) or cast(ulong, 2)
print "ulong 7 xor 2"; a23 xor b23; cast(ulong, 7) xor cast(ulong, 2)
print "ulong 7 = 2"; a23 = b23; cast(ulong, 7) = cast(ulong, 2)
print "ulong 7 <> 2"; a23 <> b23; cast(ulong, 7) <> cast(ulong, 2)
print "ulong 7 < 2"; a23 < b23; cast(ulong, 7) < cast(ulong, 2)
print "ulong 7 > 2"; a23 > b23; cast(ulong, 7) > cast(ulong, 2)
print "ulong 7 <= 2"; a23 <= b23; cast(ulong, 7) <= cast(ulong, 2)
print "ulong 7 >= 2"; a23 >= b23; cast(ulong, 7) >= cast(ulong, 2)
print "ulong 7 andalso 2"; a23 andalso b23; cast(ulong, 7) andalso cast(ulong, 2)
print "ulong 7 orelse 2"; a23 orelse b23; cast(ulong, 7) orelse cast(ulong, 2)
print "ulong 7 \ 2"; a23 \ b23; cast(ulong, 7) \ cast(ulong, 2)
print "ulong 7 mod 2"; a23 mod b23; cast(ulong, 7) mod cast(ulong, 2)
print "ulong 7 / 2"; a23 / b23; cast(ulong, 7) / cast(ulong, 2)
print "ulong - 7"; - a23; - cast(ulong, 7)
print "ulong not 7"; not a23; not cast(ulong, 7)
print "ulong 7 shl 1"; a23 shl 1; cast(ulong, 7) shl 1
print "ulong 7 shr 1"; a23 shr 1; cast(ulong, 7) shr 1
print "ulong 7 shl 3"; a23 shl 3; cast(ulong, 7) shl 3
print "ulong 7 shr 3"; a23 shr 3; cast(ulong, 7) shr 3
dim a24 as integer, b24 as integer
a24 = 2147483647 : b24 = 2
print "integer 2147483647 + 2"; a24 + b24; cast(integer, 2147483647) + cast(integer, 2)
print "integer 2147483647 - 2"; a24 - b24; cast(integer, 2147483647) - cast(integer, 2)
print "integer 2147483647 * 2"; a24 * b24; cast(integer, 2147483647) * cast(integer, 2)
print "integer 2147483647 and 2"; a24 and b24; cast(integer, 2147483647) and cast(integer, 2)
print "integer 2147483647 or 2"; a24 or b24; cast(integer, 2147483647) or cast(integer, 2)
print "integer 2147483647 xor 2"; a24 xor b24; cast(integer, 2147483647) xor cast(integer, 2)
print "integer 2147483647 = 2"; a24 = b24; cast(integer, 2147483647) = cast(integer, 2)
print "integer 2147483647 <> 2"; a24 <> b24; cast(integer, 2147483647) <> cast(integer, 2)
print "integer 2147483647 < 2"; a24 < b24; cast(integer, 2147483647) < cast(integer, 2)
print "integer 2147483647 > 2"; a24 > b24; cast(integer, 2147483647) > cast(integer, 2)
print "integer 2147483647 <= 2"; a24 <= b24; cast(integer, 2147483647) <= cast(integer, 2)
print "integer 2147483647 >= 2"; a24 >= b24; cast(integer, 2147483647) >= cast(integer, 2)
print "integer 2147483647 andalso 2"; a24 andalso b24; cast(integer, 2147483647) andalso cast(integer, 2)
print "integer 2147483647 orelse 2"; a24 orelse b24; cast(integer, 2147483647) orelse cast(integer, 2)
print "integer 2147483647 \ 2"; a24 \ b24; cast(integer, 2147483647) \ cast(integer, 2)
print "integer 2147483647 mod 2"; a24 mod b24; cast(integer, 2147483647) mod cast(integer, 2)
print "integer 2147483647 / 2"; a24 / b24; cast(integer, 2147483647) / cast(integer, 2)
print "integer - 2147483647"; - a24; - cast(integer, 2147483647)
print "integer not 2147483647"; not a24; not cast(integer, 2147483647)
print "integer 2147483647 shl 1"; a24 shl 1; cast(integer, 2147483647) shl 1
print "integer 2147483647 shr 1"; a24 shr 1; cast(integer, 2147483647) shr 1
print "integer 2147483647 shl 3"; a24 shl 3; cast(integer, 2147483647) shl 3
print "integer 2147483647 shr 3"; a24 shr 3; cast(integer, 2147483647) shr 3
dim a25 as integer, b25 as integer
a25 = -7 : b25 = 2
print "integer -7 + 2"; a25 + b25; cast(integer, -7) + cast(integer, 2)
print "integer -7 - 2"; a25 - b25; cast(integer, -7) - cast(integer, 2)
print "integer -7 * 2"; a25 * b25; cast(integer, -7) * cast(integer, 2)
print "integer -7 and 2"; a25 and b25; cast(integer, -7) and cast(integer, 2)
print "integer -7 or 2"; a25 or b25; cast(integer, -7) or cast(integer, 2)
print "integer -7 xor 2"; a25 xor b25; cast(integer, -7) xor cast(integer, 2)
print "integer -7 = 2"; a25 = b25; cast(integer, -7) = cast(integer, 2)
print "integer -7 <> 2"; a25 <> b25; cast(integer, -7) <> cast(integer, 2)
print "integer -7 < 2"; a25 < b25; cast(integer, -7) < cast(integer, 2)
print "integer -7 > 2"; a25 > b25; cast(integer, -7) > cast(integer, 2)
print "integer -7 <= 2"; a25 <= b25; cast(integer, -7) <= cast(integer, 2)
print "integer -7 >= 2"; a25 >= b25; cast(integer, -7) >= cast(integer, 2)
print "integer -7 andalso 2"; a25 andalso b25; cast(integer, -7) andalso cast(integer, 2)
print "integer -7 orelse 2"; a25 orelse b25; cast(integer, -7) orelse cast(integer, 2)
print "integer -7 \ 2"; a25 \ b25; cast(integer, -7) \ cast(integer, 2)
print "integer -7 mod 2"; a25 mod b25; cast(integer, -7) mod cast(integer, 2)
print "integer -7 / 2"; a25 / b25; cast(integer, -7) / cast(integer, 2)
print "integer - -7"; - a25; - cast(integer, -7)
print "integer not -7"; not a25; not cast(integer, -7)
print "integer -7 shl 1"; a25 shl 1; cast(integer, -7) shl 1
print "integer -7 shr 1"; a25 shr 1; cast(integer, -7) shr 1
print "integer -7 shl 3"; a25 shl 3; cast(integer, -7) shl 3
print "integer -7 shr 3"; a25 shr 3; cast(integer, -7) shr 3
dim a26 as integer, b26 as integer
a26 = 46340 : b26 = 46341
print "integer 46340 + 46341"; a26 + b26; cast(integer, 46340) + cast(integer, 46341)
print "integer 46340 - 46341"; a26 - b26; cast(integer, 46340) - cast(integer, 46341)
print "integer 46340 * 46341"; a26 * b26; cast(integer, 46340) * cast(integer, 46341)
print "integer 46340 and 46341"; a26 and b26; cast(integer, 46340) and cast(integer, 46341)
print "integer 46340 or 46341"; a26 or b26; cast(integer, 46340) or cast(integer, 46341)
print "integer 46340 xor 46341"; a26 xor b26; cast(integer, 46340) xor cast(integer, 46341)
print "integer 46340 = 46341"; a26 = b26; cast(integer, 46340) = cast(integer, 46341)
print "integer 46340 <> 46341"; a26 <> b26; cast(integer, 46340) <> cast(integer, 46341)
print "integer 46340 < 46341"; a26 < b26; cast(integer, 46340) < cast(integer, 46341)
print "integer 46340 > 46341"; a26 > b26; cast(integer, 46340) > cast(integer, 46341)
print "integer 46340 <= 46341"; a26 <= b26; cast(integer, 46340) <= cast(integer, 46341)
print "integer 46340 >= 46341"; a26 >= b26; cast(integer, 46340) >= cast(integer, 46341)
print "integer 46340 andalso 46341"; a26 andalso b26; cast(integer, 46340) andalso cast(integer, 46341)
print "integer 46340 orelse 46341"; a26 orelse b26; cast(integer, 46340) orelse cast(integer, 46341)
print "integer 46340 \ 46341"; a26 \ b26; cast(integer, 46340) \ cast(integer, 46341)
print "integer 46340 mod 46341"; a26 mod b26; cast(integer, 46340) mod cast(integer, 46341)
print "integer 46340 / 46341"; a26 / b26; cast(integer, 46340) / cast(integer, 46341)
print "integer - 46340"; - a26; - cast(integer, 46340)
print "integer not 46340"; not a26; not cast(integer, 46340)
print "integer 46340 shl 1"; a26 shl 1; cast(integer, 46340) shl 1
print "integer 46340 shr 1"; a26 shr 1; cast(integer, 46340) shr 1
print "integer 46340 shl 3"; a26 shl 3; cast(integer, 46340) shl 3
print "integer 46340 shr 3"; a26 shr 3; cast(integer, 46340) shr 3
dim a27 as uinteger, b27 as uinteger
a27 = 4294967295 : b27 = 2
print "uinteger 4294967295 + 2"; a27 + b27; cast(uinteger, 4294967295) + cast(uinteger, 2)
print "uinteger 4294967295 - 2"; a27 - b27; cast(uinteger, 4294967295) - cast(uinteger, 2)
print "uinteger 4294967295 * 2"; a27 * b27; cast(uinteger, 4294967295) * cast(uinteger, 2)
print "uinteger 4294967295 and 2"; a27 and b27; cast(uinteger, 4294967295) and cast(uinteger, 2)
print "uinteger 4294967295 or 2"; a27 or b27; cast(uinteger, 4294967295) or cast(uinteger, 2)
print "uinteger 4294967295 xor 2"; a27 xor b27; cast(uinteger, 4294967295) xor cast(uinteger, 2)
print "uinteger 4294967295 = 2"; a27 = b27; cast(uinteger, 4294967295) = cast(uinteger, 2)
print "uinteger 4294967295 <> 2"; a27 <> b27; cast(uinteger, 4294967295) <> cast(uinteger, 2)
print "uinteger 4294967295 < 2"; a27 < b27; cast(uinteger, 4294967295) < cast(uinteger, 2)
print "uinteger 4294967295 > 2"; a27 > b27; cast(uinteger, 4294967295) > cast(uinteger, 2)
print "uinteger 4294967295 <= 2"; a27 <= b27; cast(uinteger, 4294967295) <= cast(uinteger, 2)
print "uinteger 4294967295 >= 2"; a27 >= b27; cast(uinteger, 4294967295) >= cast(uinteger, 2)
print "uinteger 4294967295 andalso 2"; a27 andalso b27; cast(uinteger, 4294967295) andalso cast(uinteger, 2)
print "uinteger 4294967295 orelse 2"; a27 orelse b27; cast(uinteger, 4294967295) orelse cast(uinteger, 2)
print "uinteger 4294967295 \ 2"; a27 \ b27; cast(uinteger, 4294967295) \ cast(uinteger, 2)
print "uinteger 4294967295 mod 2"; a27 mod b27; cast(uinteger, 4294967295) mod cast(uinteger, 2)
print "uinteger 4294967295 / 2"; a27 / b27; cast(uinteger, 4294967295) / cast(uinteger, 2)
print "uinteger - 4294967295"; - a27; - cast(uinteger, 4294967295)
print "uinteger not 4294967295"; not a27; not cast(uinteger, 4294967295)
print "uinteger 4294967295 shl 1"; a27 shl 1; cast(uinteger, 4294967295) shl 1
print "uinteger 4294967295 shr 1"; a27 shr 1; cast(uinteger, 4294967295) shr 1
print "uinteger 4294967295 shl 3"; a27 shl 3; cast(uinteger, 4294967295) shl 3
print "uinteger 4294967295 shr 3"; a27 shr 3; cast(uinteger, 4294967295) shr 3
dim a28 as uinteger, b28 as uinteger
a28 = 2147483648 : b28 = 3
print "uinteger 2147483648 + 3"; a28 + b28; cast(uinteger, 2147483648) + cast(uinteger, 3)
print "uinteger 2147483648 - 3"; a28 - b28; cast(uinteger, 2147483648) - cast(uinteger, 3)
print "uinteger 2147483648 * 3"; a28 * b28; cast(uinteger, 2147483648) * cast(uinteger, 3)
print "uinteger 2147483648 and 3"; a28 and b28; cast(uinteger, 2147483648) and cast(uinteger, 3)
print "uinteger 2147483648 or 3"; a28 or b28; cast(uinteger, 2147483648) or cast(uinteger, 3)
print "uinteger 2147483648 xor 3"; a28 xor b28; cast(uinteger, 2147483648) xor cast(uinteger, 3)
print "uinteger 2147483648 = 3"; a28 = b28; cast(uinteger, 2147483648) = cast(uinteger, 3)
print "uinteger 2147483648 <> 3"; a28 <> b28; cast(uinteger, 2147483648) <> cast(uinteger, 3)
print "uinteger 2147483648 < 3"; a28 < b28; cast(uinteger, 2147483648) < cast(uinteger, 3)
print "uinteger 2147483648 > 3"; a28 > b28; cast(uinteger, 2147483648) > cast(uinteger, 3)
print "uinteger 2147483648 <= 3"; a28 <= b28; cast(uinteger, 2147483648) <= cast(uinteger, 3)
print "uinteger 2147483648 >= 3"; a28 >= b28; cast(uinteger, 2147483648) >= cast(uinteger, 3)
print "uinteger 2147483648 andalso 3"; a28 andalso b28; cast(uinteger, 2147483648) andalso cast(uinteger, 3)
print "uinteger 2147483648 orelse 3"; a28 orelse b28; cast(uinteger, 2147483648) orelse cast(uinteger, 3)
print "uinteger 2147483648 \ 3"; a28 \ b28; cast(uinteger, 2147483648) \ cast(uinteger, 3)
print "uinteger 2147483648 mod 3"; a28 mod b28; cast(uinteger, 2147483648) mod cast(uinteger, 3)
print "uinteger 2147483648 / 3"; a28 / b28; cast(uinteger, 2147483648) / cast(uinteger, 3)
print "uinteger - 2147483648"; - a28; - cast(uinteger, 2147483648)
print "uinteger not 2147483648"; not a28; not cast(uinteger, 2147483648)
print "uinteger 2147483648 shl 1"; a28 shl 1; cast(uinteger, 2147483648) shl 1
print "uinteger 2147483648 shr 1"; a28 shr 1; cast(uinteger, 2147483648) shr 1
print "uinteger 2147483648 shl 3"; a28 shl 3; cast(uinteger, 2147483648) shl 3
print "uinteger 2147483648 shr 3"; a28 shr 3; cast(uinteger, 2147483648) shr 3
dim a29 as uinteger, b29 as uinteger
a29 = 7 : b29 = 2
print "uinteger 7 + 2"; a29 + b29; cast(uinteger, 7) + cast(uinteger, 2)
print "uinteger 7 - 2"; a29 - b29; cast(uinteger, 7) - cast(uinteger, 2)
print "uinteger 7 * 2"; a29 * b29; cast(uinteger, 7) * cast(uinteger, 2)
print "uinteger 7 and 2"; a29 and b29; cast(uinteger, 7) and cast(uinteger, 2)
print "uinteger 7 or 2"; a29 or b29; cast(uinteger, 7) or cast(uinteger, 2)
print "uinteger 7 xor 2"; a29 xor b29; cast(uinteger, 7) xor cast(uinteger, 2)
print "uinteger 7 = 2"; a29 = b29; cast(uinteger, 7) = cast(uinteger, 2)
print "uinteger 7 <> 2"; a29 <> b29; cast(uinteger, 7) <> cast(uinteger, 2)
print "uinteger 7 < 2"; a29 < b29; cast(uinteger, 7) < cast(uinteger, 2)
print "uinteger 7 > 2"; a29 > b29; cast(uinteger, 7) > cast(uinteger, 2)
print "uinteger 7 <= 2"; a29 <= b29; cast(uinteger, 7) <= cast(uinteger, 2)
print "uinteger 7 >= 2"; a29 >= b29; cast(uinteger, 7) >= cast(uinteger, 2)
print "uinteger 7 andalso 2"; a29 andalso b29; cast(uinteger, 7) andalso cast(uinteger, 2)
print "uinteger 7 orelse 2"; a29 orelse b29; cast(uinteger, 7) orelse cast(uinteger, 2)
print "uinteger 7 \ 2"; a29 \ b29; cast(uinteger, 7) \ cast(uinteger, 2)
print "uinteger 7 mod 2"; a29 mod b29; cast(uinteger, 7) mod cast(uinteger, 2)
print "uinteger 7 / 2"; a29 / b29; cast(uinteger, 7) / cast(uinteger, 2)
print "uinteger - 7"; - a29; - cast(uinteger, 7)
print "uinteger not 7"; not a29; not cast(uinteger, 7)
print "uinteger 7 shl 1"; a29 shl 1; cast(uinteger, 7) shl 1
print "uinteger 7 shr 1"; a29 shr 1; cast(uinteger, 7) shr 1
print "uinteger 7 shl 3"; a29 shl 3; cast(uinteger, 7) shl 3
print "uinteger 7 shr 3"; a29 shr 3; cast(uinteger, 7) shr 3
dim a30 as uinteger, b30 as uinteger
a30 = 1 : b30 = 4294967295
print "uinteger 1 + 4294967295"; a30 + b30; cast(uinteger, 1) + cast(uinteger, 4294967295)
print "uinteger 1 - 4294967295"; a30 - b30; cast(uinteger, 1) - cast(uinteger, 4294967295)
print "uinteger 1 * 4294967295"; a30 * b30; cast(uinteger, 1) * cast(uinteger, 4294967295)
print "uinteger 1 and 4294967295"; a30 and b30; cast(uinteger, 1) and cast(uinteger, 4294967295)
print "uinteger 1 or 4294967295"; a30 or b30; cast(uinteger, 1) or cast(uinteger, 4294967295)
print "uinteger 1 xor 4294967295"; a30 xor b30; cast(uinteger, 1) xor cast(uinteger, 4294967295)
print "uinteger 1 = 4294967295"; a30 = b30; cast(uinteger, 1) = cast(uinteger, 4294967295)
print "uinteger 1 <> 4294967295"; a30 <> b30; cast(uinteger, 1) <> cast(uinteger, 4294967295)
print "uinteger 1 < 4294967295"; a30 < b30; cast(uinteger, 1) < cast(uinteger, 4294967295)
print "uinteger 1 > 4294967295"; a30 > b30; cast(uinteger, 1) > cast(uinteger, 4294967295)
print "uinteger 1 <= 4294967295"; a30 <= b30; cast(uinteger, 1) <= cast(uinteger, 4294967295)
print "uinteger 1 >= 4294967295"; a30 >= b30; cast(uinteger, 1) >= cast(uinteger, 4294967295)
print "uinteger 1 andalso 4294967295"; a30 andalso b30; cast(uinteger, 1) andalso cast(uinteger, 4294967295)
print "uinteger 1 orelse 4294967295"; a30 orelse b30; cast(uinteger, 1) orelse cast(uinteger, 4294967295)
print "uinteger 1 \ 4294967295"; a30 \ b30; cast(uinteger, 1) \ cast(uinteger, 4294967295)
print "uinteger 1 mod 4294967295"; a30 mod b30; cast(uinteger, 1) mod cast(uinteger, 4294967295)
print "uinteger 1 / 4294967295"; a30 / b30; cast(uinteger, 1) / cast(uinteger, 4294967295)
print "uinteger - 1"; - a30; - cast(uinteger, 1)
print "uinteger not 1"; not a30; not cast(uinteger, 1)
print "uinteger 1 shl 1"; a30 shl 1; cast(uinteger, 1) shl 1
print "uinteger 1 shr 1"; a30 shr 1; cast(uinteger, 1) shr 1
print "uinteger 1 shl 3"; a30 shl 3; cast(uinteger, 1) shl 3
print "uinteger 1 shr 3"; a30 shr 3; cast(uinteger, 1) shr 3
dim a31 as longint, b31 as longint
a31 = -9223372036854775807 : b31 = -2
print "longint -9223372036854775807 + -2"; a31 + b31; cast(longint, -9223372036854775807) + cast(longint, -2)
print "longint -9223372036854775807 - -2"; a31 - b31; cast(longint, -9223372036854775807) - cast(longint, -2)
print "longint -9223372036854775807 * -2"; a31 * b31; cast(longint, -9223372036854775807) * cast(longint, -2)
print "longint -9223372036854775807 and -2"; a31 and b31; cast(longint, -9223372036854775807) and cast(longint, -2)
print "longint -9223372036854775807 or -2"; a31 or b31; cast(longint, -9223372036854775807) or cast(longint, -2)
print "longint -9223372036854775807 xor -2"; a31 xor b31; cast(longint, -9223372036854775807) xor cast(longint, -2)
print "longint -9223372036854775807 = -2"; a31 = b31; cast(longint, -9223372036854775807) = cast(longint, -2)
print "longint -9223372036854775807 <> -2"; a31 <> b31; cast(longint, -9223372036854775807) <> cast(longint, -2)
print "longint -9223372036854775807 < -2"; a31 < b31; cast(longint, -9223372036854775807) < cast(longint, -2)
print "longint -9223372036854775807 > -2"; a31 > b31; cast(longint, -9223372036854775807) > cast(longint, -2)
print "longint -9223372036854775807 <= -2"; a31 <= b31; cast(longint, -9223372036854775807) <= cast(longint, -2)
print "longint -9223372036854775807 >= -2"; a31 >= b31; cast(longint, -9223372036854775807) >= cast(longint, -2)
print "longint -9223372036854775807 andalso -2"; a31 andalso b31; cast(longint, -9223372036854775807) andalso cast(longint, -2)
print "longint -9223372036854775807 orelse -2"; a31 orelse b31; cast(longint, -9223372036854775807) orelse cast(longint, -2)
print "longint -9223372036854775807 \ -2"; a31 \ b31; cast(longint, -9223372036854775807) \ cast(longint, -2)
print "longint -9223372036854775807 mod -2"; a31 mod b31; cast(longint, -9223372036854775807) mod cast(longint, -2)
print "longint -9223372036854775807 / -2"; a31 / b31; cast(longint, -9223372036854775807) / cast(longint, -2)
print "longint - -9223372036854775807"; - a31; - cast(longint, -9223372036854775807)
print "longint not -9223372036854775807"; not a31; not cast(longint, -9223372036854775807)
print "longint -9223372036854775807 shl 1"; a31 shl 1; cast(longint, -9223372036854775807) shl 1
print "longint -9223372036854775807 shr 1"; a31 shr 1; cast(longint, -9223372036854775807) shr 1
print "longint -9223372036854775807 shl 3"; a31 shl 3; cast(longint, -9223372036854775807) shl 3
print "longint -9223372036854775807 shr 3"; a31 shr 3; cast(longint, -9223372036854775807) shr 3
dim a32 as longint, b32 as longint
a32 = 7 : b32 = -2
print "longint 7 + -2"; a32 + b32; cast(longint, 7) + cast(longint, -2)
print "longint 7 - -2"; a32 - b32; cast(longint, 7) - cast(longint, -2)
print "longint 7 * -2"; a32 * b32; cast(longint, 7) * cast(longint, -2)
print "longint 7 and -2"; a32 and b32; cast(longint, 7) and cast(longint, -2)
print "longint 7 or -2"; a32 or b32; cast(longint, 7) or cast(longint, -2)
print "longint 7 xor -2"; a32 xor b32; cast(longint, 7) xor cast(longint, -2)
print "longint 7 = -2"; a32 = b32; cast(longint, 7) = cast(longint, -2)
print "longint 7 <> -2"; a32 <> b32; cast(longint, 7) <> cast(longint, -2)
print "longint 7 < -2"; a32 < b32; cast(longint, 7) < cast(longint, -2)
print "longint 7 > -2"; a32 > b32; cast(longint, 7) > cast(longint, -2)
print "longint 7 <= -2"; a32 <= b32; cast(longint, 7) <= cast(longint, -2)
print "longint 7 >= -2"; a32 >= b32; cast(longint, 7) >= cast(longint, -2)
print "longint 7 andalso -2"; a32 andalso b32; cast(longint, 7) andalso cast(longint, -2)
print "longint 7 orelse -2"; a32 orelse b32; cast(longint, 7) orelse cast(longint, -2)
print "longint 7 \ -2"; a32 \ b32; cast(longint, 7) \ cast(longint, -2)
print "longint 7 mod -2"; a32 mod b32; cast(longint, 7) mod cast(longint, -2)
print "longint 7 / -2"; a32 / b32; cast(longint, 7) / cast(longint, -2)
print "longint - 7"; - a32; - cast(longint, 7)
print "longint not 7"; not a32; not cast(longint, 7)
print "longint 7 shl 1"; a32 shl 1; cast(longint, 7) shl 1
print "longint 7 shr 1"; a32 shr 1; cast(longint, 7) shr 1
print "longint 7 shl 3"; a32 shl 3; cast(longint, 7) shl 3
print "longint 7 shr 3"; a32 shr 3; cast(longint, 7) shr 3
dim a33 as longint, b33 as longint
a33 = 123456789012 : b33 = 1000
print "longint 123456789012 + 1000"; a33 + b33; cast(longint, 123456789012) + cast(longint, 1000)
print "longint 123456789012 - 1000"; a33 - b33; cast(longint, 123456789012) - cast(longint, 1000)
print "longint 123456789012 * 1000"; a33 * b33; cast(longint, 123456789012) * cast(longint, 1000)
print "longint 123456789012 and 1000"; a33 and b33; cast(longint, 123456789012) and cast(longint, 1000)
print "longint 123456789012 or 1000"; a33 or b33; cast(longint, 123456789012) or cast(longint, 1000)
print "longint 123456789012 xor 1000"; a33 xor b33; cast(longint, 123456789012) xor cast(longint, 1000)
print "longint 123456789012 = 1000"; a33 = b33; cast(longint, 123456789012) = cast(longint, 1000)
print "longint 123456789012 <> 1000"; a33 <> b33; cast(longint, 123456789012) <> cast(longint, 1000)
print "longint 123456789012 < 1000"; a33 < b33; cast(longint, 123456789012) < cast(longint, 1000)
print "longint 123456789012 > 1000"; a33 > b33; cast(longint, 123456789012) > cast(longint, 1000)
print "longint 123456789012 <= 1000"; a33 <= b33; cast(longint, 123456789012) <= cast(longint, 1000)
print "longint 123456789012 >= 1000"; a33 >= b33; cast(longint, 123456789012) >= cast(longint, 1000)
print "longint 123456789012 andalso 1000"; a33 andalso b33; cast(longint, 123456789012) andalso cast(longint, 1000)
print "longint 123456789012 orelse 1000"; a33 orelse b33; cast(longint, 123456789012) orelse cast(longint, 1000)
print "longint 123456789012 \ 1000"; a33 \ b33; cast(longint, 123456789012) \ cast(longint, 1000)
print "longint 123456789012 mod 1000"; a33 mod b33; cast(longint, 123456789012) mod cast(longint, 1000)
print "longint 123456789012 / 1000"; a33 / b33; cast(longint, 123456789012) / cast(longint, 1000)
print "longint - 123456789012"; - a33; - cast(longint, 123456789012)
print "longint not 123456789012"; not a33; not cast(longint, 123456789012)
print "longint 123456789012 shl 1"; a33 shl 1; cast(longint, 123456789012) shl 1
print "longint 123456789012 shr 1"; a33 shr 1; cast(longint, 123456789012) shr 1
print "longint 123456789012 shl 3"; a33 shl 3; cast(longint, 123456789012) shl 3
print "longint 123456789012 shr 3"; a33 shr 3; cast(longint, 123456789012) shr 3
dim a34 as ulongint, b34 as ulongint
a34 = 18446744073709551614 : b34 = 7
print "ulongint 18446744073709551614 + 7"; a34 + b34; cast(ulongint, 18446744073709551614) + cast(ulongint, 7)
print "ulongint 18446744073709551614 - 7"; a34 - b34; cast(ulongint, 18446744073709551614) - cast(ulongint, 7)
print "ulongint 18446744073709551614 * 7"; a34 * b34; cast(ulongint, 18446744073709551614) * cast(ulongint, 7)
print "ulongint 18446744073709551614 and 7"; a34 and b34; cast(ulongint, 18446744073709551614) and cast(ulongint, 7)
print "ulongint 18446744073709551614 or 7"; a34 or b34; cast(ulongint, 18446744073709551614) or cast(ulongint, 7)
print "ulongint 18446744073709551614 xor 7"; a34 xor b34; cast(ulongint, 18446744073709551614) xor cast(ulongint, 7)
print "ulongint 18446744073709551614 = 7"; a34 = b34; cast(ulongint, 18446744073709551614) = cast(ulongint, 7)
print "ulongint 18446744073709551614 <> 7"; a34 <> b34; cast(ulongint, 18446744073709551614) <> cast(ulongint, 7)
print "ulongint 18446744073709551614 < 7"; a34 < b34; cast(ulongint, 18446744073709551614) < cast(ulongint, 7)
print "ulongint 18446744073709551614 > 7"; a34 > b34; cast(ulongint, 18446744073709551614) > cast(ulongint, 7)
print "ulongint 18446744073709551614 <= 7"; a34 <= b34; cast(ulongint, 18446744073709551614) <= cast(ulongint, 7)
print "ulongint 18446744073709551614 >= 7"; a34 >= b34; cast(ulongint, 18446744073709551614) >= cast(ulongint, 7)
print "ulongint 18446744073709551614 andalso 7"; a34 andalso b34; cast(ulongint, 18446744073709551614) andalso cast(ulongint, 7)
print "ulongint 18446744073709551614 orelse 7"; a34 orelse b34; cast(ulongint, 18446744073709551614) orelse cast(ulongint, 7)
print "ulongint 18446744073709551614 \ 7"; a34 \ b34; cast(ulongint, 18446744073709551614) \ cast(ulongint, 7)
print "ulongint 18446744073709551614 mod 7"; a34 mod b34; cast(ulongint, 18446744073709551614) mod cast(ulongint, 7)
print "ulongint 18446744073709551614 / 7"; a34 / b34; cast(ulongint, 18446744073709551614) / cast(ulongint, 7)
print "ulongint - 18446744073709551614"; - a34; - cast(ulongint, 18446744073709551614)
print "ulongint not 18446744073709551614"; not a34; not cast(ulongint, 18446744073709551614)
print "ulongint 18446744073709551614 shl 1"; a34 shl 1; cast(ulongint, 18446744073709551614) shl 1
print "ulongint 18446744073709551614 shr 1"; a34 shr 1; cast(ulongint, 18446744073709551614) shr 1
print "ulongint 18446744073709551614 shl 3"; a34 shl 3; cast(ulongint, 18446744073709551614) shl 3
print "ulongint 18446744073709551614 shr 3"; a34 shr 3; cast(ulongint, 18446744073709551614) shr 3
dim a35 as ulongint, b35 as ulongint
a35 = 12345678901234567890 : b35 = 10
print "ulongint 12345678901234567890 + 10"; a35 + b35; cast(ulongint, 12345678901234567890) + cast(ulongint, 10)
print "ulongint 12345678901234567890 - 10"; a35 - b35; cast(ulongint, 12345678901234567890) - cast(ulongint, 10)
print "ulongint 12345678901234567890 * 10"; a35 * b35; cast(ulongint, 12345678901234567890) * cast(ulongint, 10)
print "ulongint 12345678901234567890 and 10"; a35 and b35; cast(ulongint, 12345678901234567890) and cast(ulongint, 10)
print "ulongint 12345678901234567890 or 10"; a35 or b35; cast(ulongint, 12345678901234567890) or cast(ulongint, 10)
print "ulongint 12345678901234567890 xor 10"; a35 xor b35; cast(ulongint, 12345678901234567890) xor cast(ulongint, 10)
print "ulongint 12345678901234567890 = 10"; a35 = b35; cast(ulongint, 12345678901234567890) = cast(ulongint, 10)
print "ulongint 12345678901234567890 <> 10"; a35 <> b35; cast(ulongint, 12345678901234567890) <> cast(ulongint, 10)
print "ulongint 12345678901234567890 < 10"; a35 < b35; cast(ulongint, 12345678901234567890) < cast(ulongint, 10)
print "ulongint 12345678901234567890 > 10"; a35 > b35; cast(ulongint, 12345678901234567890) > cast(ulongint, 10)
print "ulongint 12345678901234567890 <= 10"; a35 <= b35; cast(ulongint, 12345678901234567890) <= cast(ulongint, 10)
print "ulongint 12345678901234567890 >= 10"; a35 >= b35; cast(ulongint, 12345678901234567890) >= cast(ulongint, 10)
print "ulongint 12345678901234567890 andalso 10"; a35 andalso b35; cast(ulongint, 12345678901234567890) andalso cast(ulongint, 10)
print "ulongint 12345678901234567890 orelse 10"; a35 orelse b35; cast(ulongint, 12345678901234567890) orelse cast(ulongint, 10)
print "ulongint 12345678901234567890 \ 10"; a35 \ b35; cast(ulongint, 12345678901234567890) \ cast(ulongint, 10)
print "ulongint 12345678901234567890 mod 10"; a35 mod b35; cast(ulongint, 12345678901234567890) mod cast(ulongint, 10)
print "ulongint 12345678901234567890 / 10"; a35 / b35; cast(ulongint, 12345678901234567890) / cast(ulongint, 10)
print "ulongint - 12345678901234567890"; - a35; - cast(ulongint, 12345678901234567890)
print "ulongint not 12345678901234567890"; not a35; not cast(ulongint, 12345678901234567890)
print "ulongint 12345678901234567890 shl 1"; a35 shl 1; cast(ulongint, 12345678901234567890) shl 1
print "ulongint 12345678901234567890 shr 1"; a35 shr 1; cast(ulongint, 12345678901234567890) shr 1
print "ulongint 12345678901234567890 shl 3"; a35 shl 3; cast(ulongint, 12345678901234567890) shl 3
print "ulongint 12345678901234567890 shr 3"; a35 shr 3; cast(ulongint, 12345678901234567890) shr 3
dim a36 as ulongint, b36 as ulongint
a36 = 2 : b36 = 3
print "ulongint 2 + 3"; a36 + b36; cast(ulongint, 2) + cast(ulongint, 3)
print "ulongint 2 - 3"; a36 - b36; cast(ulongint, 2) - cast(ulongint, 3)
print "ulongint 2 * 3"; a36 * b36; cast(ulongint, 2) * cast(ulongint, 3)
print "ulongint 2 and 3"; a36 and b36; cast(ulongint, 2) and cast(ulongint, 3)
print "ulongint 2 or 3"; a36 or b36; cast(ulongint, 2) or cast(ulongint, 3)
print "ulongint 2 xor 3"; a36 xor b36; cast(ulongint, 2) xor cast(ulongint, 3)
print "ulongint 2 = 3"; a36 = b36; cast(ulongint, 2) = cast(ulongint, 3)
print "ulongint 2 <> 3"; a36 <> b36; cast(ulongint, 2) <> cast(ulongint, 3)
print "ulongint 2 < 3"; a36 < b36; cast(ulongint, 2) < cast(ulongint, 3)
print "ulongint 2 > 3"; a36 > b36; cast(ulongint, 2) > cast(ulongint, 3)
print "ulongint 2 <= 3"; a36 <= b36; cast(ulongint, 2) <= cast(ulongint, 3)
print "ulongint 2 >= 3"; a36 >= b36; cast(ulongint, 2) >= cast(ulongint, 3)
print "ulongint 2 andalso 3"; a36 andalso b36; cast(ulongint, 2) andalso cast(ulongint, 3)
print "ulongint 2 orelse 3"; a36 orelse b36; cast(ulongint, 2) orelse cast(ulongint, 3)
print "ulongint 2 \ 3"; a36 \ b36; cast(ulongint, 2) \ cast(ulongint, 3)
print "ulongint 2 mod 3"; a36 mod b36; cast(ulongint, 2) mod cast(ulongint, 3)
print "ulongint 2 / 3"; a36 / b36; cast(ulongint, 2) / cast(ulongint, 3)
print "ulongint - 2"; - a36; - cast(ulongint, 2)
print "ulongint not 2"; not a36; not cast(ulongint, 2)
print "ulongint 2 shl 1"; a36 shl 1; cast(ulongint, 2) shl 1
print "ulongint 2 shr 1"; a36 shr 1; cast(ulongint, 2) shr 1
print "ulongint 2 shl 3"; a36 shl 3; cast(ulongint, 2) shl 3
print "ulongint 2 shr 3"; a36 shr 3; cast(ulongint, 2) shr 3
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
