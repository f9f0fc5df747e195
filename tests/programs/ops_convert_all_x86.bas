' Conversions between every pair of numeric types by assignment: from a
' variable at run time and from a constant at compile time. Floating-point
' values round to the nearest integer, ties to even.
dim s_byte as byte, s_ubyte as ubyte, s_short as short, s_ushort as ushort, s_long as long, s_ulong as ulong, s_integer as integer, s_uinteger as uinteger, s_longint as longint, s_ulongint as ulongint, s_single as single, s_double as double, s_boolean as boolean
dim d_byte as byte, d_ubyte as ubyte, d_short as short, d_ushort as ushort, d_long as long, d_ulong as ulong, d_integer as integer, d_uinteger as uinteger, d_longint as longint, d_ulongint as ulongint, d_single as single, d_double as double, d_boolean as boolean
s_byte = cast(byte, -128)
d_byte = s_byte : print "byte -128 to byte"; d_byte; : d_byte = cast(byte, -128) : print d_byte
d_ubyte = s_byte : print "byte -128 to ubyte"; d_ubyte; : d_ubyte = cast(byte, -128) : print d_ubyte
d_short = s_byte : print "byte -128 to short"; d_short; : d_short = cast(byte, -128) : print d_short
d_ushort = s_byte : print "byte -128 to ushort"; d_ushort; : d_ushort = cast(byte, -128) : print d_ushort
d_long = s_byte : print "byte -128 to long"; d_long; : d_long = cast(byte, -128) : print d_long
d_ulong = s_byte : print "byte -128 to ulong"; d_ulong; : d_ulong = cast(byte, -128) : print d_ulong
d_integer = s_byte : print "byte -128 to integer"; d_integer; : d_integer = cast(byte, -128) : print d_integer
d_uinteger = s_byte : print "byte -128 to uinteger"; d_uinteger; : d_uinteger = cast(byte, -128) : print d_uinteger
d_longint = s_byte : print "byte -128 to longint"; d_longint; : d_longint = cast(byte, -128) : print d_longint
d_ulongint = s_byte : print "byte -128 to ulongint"; d_ulongint; : d_ulongint = cast(byte, -128) : print d_ulongint
d_single = s_byte : print "byte -128 to single"; d_single; : d_single = cast(byte, -128) : print d_single
d_double = s_byte : print "byte -128 to double"; d_double; : d_double = cast(byte, -128) : print d_double
d_boolean = s_byte : print "byte -128 to boolean"; d_boolean; : d_boolean = cast(byte, -128) : print d_boolean
s_byte = cast(byte, -1)
d_byte = s_byte : print "byte -1 to byte"; d_byte; : d_byte = cast(byte, -1) : print d_byte
d_ubyte = s_byte : print "byte -1 to ubyte"; d_ubyte; : d_ubyte = cast(byte, -1) : print d_ubyte
d_short = s_byte : print "byte -1 to short"; d_short; : d_short = cast(byte, -1) : print d_short
d_ushort = s_byte : print "byte -1 to ushort"; d_ushort; : d_ushort = cast(byte, -1) : print d_ushort
d_long = s_byte : print "byte -1 to long"; d_long; : d_long = cast(byte, -1) : print d_long
d_ulong = s_byte : print "byte -1 to ulong"; d_ulong; : d_ulong = cast(byte, -1) : print d_ulong
d_integer = s_byte : print "byte -1 to integer"; d_integer; : d_integer = cast(byte, -1) : print d_integer
d_uinteger = s_byte : print "byte -1 to uinteger"; d_uinteger; : d_uinteger = cast(byte, -1) : print d_uinteger
d_longint = s_byte : print "byte -1 to longint"; d_longint; : d_longint = cast(byte, -1) : print d_longint
d_ulongint = s_byte : print "byte -1 to ulongint"; d_ulongint; : d_ulongint = cast(byte, -1) : print d_ulongint
d_single = s_byte : print "byte -1 to single"; d_single; : d_single = cast(byte, -1) : print d_single
d_double = s_byte : print "byte -1 to double"; d_double; : d_double = cast(byte, -1) : print d_double
d_boolean = s_byte : print "byte -1 to boolean"; d_boolean; : d_boolean = cast(byte, -1) : print d_boolean
s_byte = cast(byte, 0)
d_byte = s_byte : print "byte 0 to byte"; d_byte; : d_byte = cast(byte, 0) : print d_byte
d_ubyte = s_byte : print "byte 0 to ubyte"; d_ubyte; : d_ubyte = cast(byte, 0) : print d_ubyte
d_short = s_byte : print "byte 0 to short"; d_short; : d_short = cast(byte, 0) : print d_short
d_ushort = s_byte : print "byte 0 to ushort"; d_ushort; : d_ushort = cast(byte, 0) : print d_ushort
d_long = s_byte : print "byte 0 to long"; d_long; : d_long = cast(byte, 0) : print d_long
d_ulong = s_byte : print "byte 0 to ulong"; d_ulong; : d_ulong = cast(byte, 0) : print d_ulong
d_integer = s_byte : print "byte 0 to integer"; d_integer; : d_integer = cast(byte, 0) : print d_integer
d_uinteger = s_byte : print "byte 0 to uinteger"; d_uinteger; : d_uinteger = cast(byte, 0) : print d_uinteger
d_longint = s_byte : print "byte 0 to longint"; d_longint; : d_longint = cast(byte, 0) : print d_longint
d_ulongint = s_byte : print "byte 0 to ulongint"; d_ulongint; : d_ulongint = cast(byte, 0) : print d_ulongint
d_single = s_byte : print "byte 0 to single"; d_single; : d_single = cast(byte, 0) : print d_single
d_double = s_byte : print "byte 0 to double"; d_double; : d_double = cast(byte, 0) : print d_double
d_boolean = s_byte : print "byte 0 to boolean"; d_boolean; : d_boolean = cast(byte, 0) : print d_boolean
s_byte = cast(byte, 100)
d_byte = s_byte : print "byte 100 to byte"; d_byte; : d_byte = cast(byte, 100) : print d_byte
d_ubyte = s_byte : print "byte 100 to ubyte"; d_ubyte; : d_ubyte = cast(byte, 100) : print d_ubyte
d_short = s_byte : print "byte 100 to short"; d_short; : d_short = cast(byte, 100) : print d_short
d_ushort = s_byte : print "byte 100 to ushort"; d_ushort; : d_ushort = cast(byte, 100) : print d_ushort
d_long = s_byte : print "byte 100 to long"; d_long; : d_long = cast(byte, 100) : print d_long
d_ulong = s_byte : print "byte 100 to ulong"; d_ulong; : d_ulong = cast(byte, 100) : print d_ulong
d_integer = s_byte : print "byte 100 to integer"; d_integer; : d_integer = cast(byte, 100) : print d_integer
d_uinteger = s_byte : print "byte 100 to uinteger"; d_uinteger; : d_uinteger = cast(byte, 100) : print d_uinteger
d_longint = s_byte : print "byte 100 to longint"; d_longint; : d_longint = cast(byte, 100) : print d_longint
d_ulongint = s_byte : print "byte 100 to ulongint"; d_ulongint; : d_ulongint = cast(byte, 100) : print d_ulongint
d_single = s_byte : print "byte 100 to single"; d_single; : d_single = cast(byte, 100) : print d_single
d_double = s_byte : print "byte 100 to double"; d_double; : d_double = cast(byte, 100) : print d_double
d_boolean = s_byte : print "byte 100 to boolean"; d_boolean; : d_boolean = cast(byte, 100) : print d_boolean
s_byte = cast(byte, 127)
d_byte = s_byte : print "byte 127 to byte"; d_byte; : d_byte = cast(byte, 127) : print d_byte
d_ubyte = s_byte : print "byte 127 to ubyte"; d_ubyte; : d_ubyte = cast(byte, 127) : print d_ubyte
d_short = s_byte : print "byte 127 to short"; d_short; : d_short = cast(byte, 127) : print d_short
d_ushort = s_byte : print "byte 127 to ushort"; d_ushort; : d_ushort = cast(byte, 127) : print d_ushort
d_long = s_byte : print "byte 127 to long"; d_long; : d_long = cast(byte, 127) : print d_long
d_ulong = s_byte : print "byte 127 to ulong"; d_ulong; : d_ulong = cast(byte, 127) : print d_ulong
d_integer = s_byte : print "byte 127 to integer"; d_integer; : d_integer = cast(byte, 127) : print d_integer
d_uinteger = s_byte : print "byte 127 to uinteger"; d_uinteger; : d_uinteger = cast(byte, 127) : print d_uinteger
d_longint = s_byte : print "byte 127 to longint"; d_longint; : d_longint = cast(byte, 127) : print d_longint
d_ulongint = s_byte : print "byte 127 to ulongint"; d_ulongint; : d_ulongint = cast(byte, 127) : print d_ulongint
d_single = s_byte : print "byte 127 to single"; d_single; : d_single = cast(byte, 127) : print d_single
d_double = s_byte : print "byte 127 to double"; d_double; : d_double = cast(byte, 127) : print d_double
d_boolean = s_byte : print "byte 127 to boolean"; d_boolean; : d_boolean = cast(byte, 127) : print d_boolean
s_ubyte = cast(ubyte, 0)
d_byte = s_ubyte : print "ubyte 0 to byte"; d_byte; : d_byte = cast(ubyte, 0) : print d_byte
d_ubyte = s_ubyte : print "ubyte 0 to ubyte"; d_ubyte; : d_ubyte = cast(ubyte, 0) : print d_ubyte
d_short = s_ubyte : print "ubyte 0 to short"; d_short; : d_short = cast(ubyte, 0) : print d_short
d_ushort = s_ubyte : print "ubyte 0 to ushort"; d_ushort; : d_ushort = cast(ubyte, 0) : print d_ushort
d_long = s_ubyte : print "ubyte 0 to long"; d_long; : d_long = cast(ubyte, 0) : print d_long
d_ulong = s_ubyte : print "ubyte 0 to ulong"; d_ulong; : d_ulong = cast(ubyte, 0) : print d_ulong
d_integer = s_ubyte : print "ubyte 0 to integer"; d_integer; : d_integer = cast(ubyte, 0) : print d_integer
d_uinteger = s_ubyte : print "ubyte 0 to uinteger"; d_uinteger; : d_uinteger = cast(ubyte, 0) : print d_uinteger
d_longint = s_ubyte : print "ubyte 0 to longint"; d_longint; : d_longint = cast(ubyte, 0) : print d_longint
d_ulongint = s_ubyte : print "ubyte 0 to ulongint"; d_ulongint; : d_ulongint = cast(ubyte, 0) : print d_ulongint
d_single = s_ubyte : print "ubyte 0 to single"; d_single; : d_single = cast(ubyte, 0) : print d_single
d_double = s_ubyte : print "ubyte 0 to double"; d_double; : d_double = cast(ubyte, 0) : print d_double
d_boolean = s_ubyte : print "ubyte 0 to boolean"; d_boolean; : d_boolean = cast(ubyte, 0) : print d_boolean
s_ubyte = cast(ubyte, 200)
d_byte = s_ubyte : print "ubyte 200 to byte"; d_byte; : d_byte = cast(ubyte, 200) : print d_byte
d_ubyte = s_ubyte : print "ubyte 200 to ubyte"; d_ubyte; : d_ubyte = cast(ubyte, 200) : print d_ubyte
d_short = s_ubyte : print "ubyte 200 to short"; d_short; : d_short = cast(ubyte, 200) : print d_short
d_ushort = s_ubyte : print "ubyte 200 to ushort"; d_ushort; : d_ushort = cast(ubyte, 200) : print d_ushort
d_long = s_ubyte : print "ubyte 200 to long"; d_long; : d_long = cast(ubyte, 200) : print d_long
d_ulong = s_ubyte : print "ubyte 200 to ulong"; d_ulong; : d_ulong = cast(ubyte, 200) : print d_ulong
d_integer = s_ubyte : print "ubyte 200 to integer"; d_integer; : d_integer = cast(ubyte, 200) : print d_integer
d_uinteger = s_ubyte : print "ubyte 200 to uinteger"; d_uinteger; : d_uinteger = cast(ubyte, 200) : print d_uinteger
d_longint = s_ubyte : print "ubyte 200 to longint"; d_longint; : d_longint = cast(ubyte, 200) : print d_longint
d_ulongint = s_ubyte : print "ubyte 200 to ulongint"; d_ulongint; : d_ulongint = cast(ubyte, 200) : print d_ulongint
d_single = s_ubyte : print "ubyte 200 to single"; d_single; : d_single = cast(ubyte, 200) : print d_single
d_double = s_ubyte : print "ubyte 200 to double"; d_double; : d_double = cast(ubyte, 200) : print d_double
d_boolean = s_ubyte : print "ubyte 200 to boolean"; d_boolean; : d_boolean = cast(ubyte, 200) : print d_boolean
s_ubyte = cast(ubyte, 255)
d_byte = s_ubyte : print "ubyte 255 to byte"; d_byte; : d_byte = cast(ubyte, 255) : print d_byte
d_ubyte = s_ubyte : print "ubyte 255 to ubyte"; d_ubyte; : d_ubyte = cast(ubyte, 255) : print d_ubyte
d_short = s_ubyte : print "ubyte 255 to short"; d_short; : d_short = cast(ubyte, 255) : print d_short
d_ushort = s_ubyte : print "ubyte 255 to ushort"; d_ushort; : d_ushort = cast(ubyte, 255) : print d_ushort
d_long = s_ubyte : print "ubyte 255 to long"; d_long; : d_long = cast(ubyte, 255) : print d_long
d_ulong = s_ubyte : print "ubyte 255 to ulong"; d_ulong; : d_ulong = cast(ubyte, 255) : print d_ulong
d_integer = s_ubyte : print "ubyte 255 to integer"; d_integer; : d_integer = cast(ubyte, 255) : print d_integer
d_uinteger = s_ubyte : print "ubyte 255 to uinteger"; d_uinteger; : d_uinteger = cast(ubyte, 255) : print d_uinteger
d_longint = s_ubyte : print "ubyte 255 to longint"; d_longint; : d_longint = cast(ubyte, 255) : print d_longint
d_ulongint = s_ubyte : print "ubyte 255 to ulongint"; d_ulongint; : d_ulongint = cast(ubyte, 255) : print d_ulongint
d_single = s_ubyte : print "ubyte 255 to single"; d_single; : d_single = cast(ubyte, 255) : print d_single
d_double = s_ubyte : print "ubyte 255 to double"; d_double; : d_double = cast(ubyte, 255) : print d_double
d_boolean = s_ubyte : print "ubyte 255 to boolean"; d_boolean; : d_boolean = cast(ubyte, 255) : print d_boolean
s_short = cast(short, -32768)
d_byte = s_short : print "short -32768 to byte"; d_byte; : d_byte = cast(short, -32768) : print d_byte
d_ubyte = s_short : print "short -32768 to ubyte"; d_ubyte; : d_ubyte = cast(short, -32768) : print d_ubyte
d_short = s_short : print "short -32768 to short"; d_short; : d_short = cast(short, -32768) : print d_short
d_ushort = s_short : print "short -32768 to ushort"; d_ushort; : d_ushort = cast(short, -32768) : print d_ushort
d_long = s_short : print "short -32768 to long"; d_long; : d_long = cast(short, -32768) : print d_long
d_ulong = s_short : print "short -32768 to ulong"; d_ulong; : d_ulong = cast(short, -32768) : print d_ulong
d_integer = s_short : print "short -32768 to integer"; d_integer; : d_integer = cast(short, -32768) : print d_integer
d_uinteger = s_short : print "short -32768 to uinteger"; d_uinteger; : d_uinteger = cast(short, -32768) : print d_uinteger
d_longint = s_short : print "short -32768 to longint"; d_longint; : d_longint = cast(short, -32768) : print d_longint
d_ulongint = s_short : print "short -32768 to ulongint"; d_ulongint; : d_ulongint = cast(short, -32768) : print d_ulongint
d_single = s_short : print "short -32768 to single"; d_single; : d_single = cast(short, -32768) : print d_single
d_double = s_short : print "short -32768 to double"; d_double; : d_double = cast(short, -32768) : print d_double
d_boolean = s_short : print "short -32768 to boolean"; d_boolean; : d_boolean = cast(short, -32768) : print d_boolean
s_short = cast(short, -300)
d_byte = s_short : print "short -300 to byte"; d_byte; : d_byte = cast(short, -300) : print d_byte
d_ubyte = s_short : print "short -300 to ubyte"; d_ubyte; : d_ubyte = cast(short, -300) : print d_ubyte
d_short = s_short : print "short -300 to short"; d_short; : d_short = cast(short, -300) : print d_short
d_ushort = s_short : print "short -300 to ushort"; d_ushort; : d_ushort = cast(short, -300) : print d_ushort
d_long = s_short : print "short -300 to long"; d_long; : d_long = cast(short, -300) : print d_long
d_ulong = s_short : print "short -300 to ulong"; d_ulong; : d_ulong = cast(short, -300) : print d_ulong
d_integer = s_short : print "short -300 to integer"; d_integer; : d_integer = cast(short, -300) : print d_integer
d_uinteger = s_short : print "short -300 to uinteger"; d_uinteger; : d_uinteger = cast(short, -300) : print d_uinteger
d_longint = s_short : print "short -300 to longint"; d_longint; : d_longint = cast(short, -300) : print d_longint
d_ulongint = s_short : print "short -300 to ulongint"; d_ulongint; : d_ulongint = cast(short, -300) : print d_ulongint
d_single = s_short : print "short -300 to single"; d_single; : d_single = cast(short, -300) : print d_single
d_double = s_short : print "short -300 to double"; d_double; : d_double = cast(short, -300) : print d_double
d_boolean = s_short : print "short -300 to boolean"; d_boolean; : d_boolean = cast(short, -300) : print d_boolean
s_short = cast(short, 12345)
d_byte = s_short : print "short 12345 to byte"; d_byte; : d_byte = cast(short, 12345) : print d_byte
d_ubyte = s_short : print "short 12345 to ubyte"; d_ubyte; : d_ubyte = cast(short, 12345) : print d_ubyte
d_short = s_short : print "short 12345 to short"; d_short; : d_short = cast(short, 12345) : print d_short
d_ushort = s_short : print "short 12345 to ushort"; d_ushort; : d_ushort = cast(short, 12345) : print d_ushort
d_long = s_short : print "short 12345 to long"; d_long; : d_long = cast(short, 12345) : print d_long
d_ulong = s_short : print "short 12345 to ulong"; d_ulong; : d_ulong = cast(short, 12345) : print d_ulong
d_integer = s_short : print "short 12345 to integer"; d_integer; : d_integer = cast(short, 12345) : print d_integer
d_uinteger = s_short : print "short 12345 to uinteger"; d_uinteger; : d_uinteger = cast(short, 12345) : print d_uinteger
d_longint = s_short : print "short 12345 to longint"; d_longint; : d_longint = cast(short, 12345) : print d_longint
d_ulongint = s_short : print "short 12345 to ulongint"; d_ulongint; : d_ulongint = cast(short, 12345) : print d_ulongint
d_single = s_short : print "short 12345 to single"; d_single; : d_single = cast(short, 12345) : print d_single
d_double = s_short : print "short 12345 to double"; d_double; : d_double = cast(short, 12345) : print d_double
d_boolean = s_short : print "short 12345 to boolean"; d_boolean; : d_boolean = cast(short, 12345) : print d_boolean
s_short = cast(short, 32767)
d_byte = s_short : print "short 32767 to byte"; d_byte; : d_byte = cast(short, 32767) : print d_byte
d_ubyte = s_short : print "short 32767 to ubyte"; d_ubyte; : d_ubyte = cast(short, 32767) : print d_ubyte
d_short = s_short : print "short 32767 to short"; d_short; : d_short = cast(short, 32767) : print d_short
d_ushort = s_short : print "short 32767 to ushort"; d_ushort; : d_ushort = cast(short, 32767) : print d_ushort
d_long = s_short : print "short 32767 to long"; d_long; : d_long = cast(short, 32767) : print d_long
d_ulong = s_short : print "short 32767 to ulong"; d_ulong; : d_ulong = cast(short, 32767) : print d_ulong
d_integer = s_short : print "short 32767 to integer"; d_integer; : d_integer = cast(short, 32767) : print d_integer
d_uinteger = s_short : print "short 32767 to uinteger"; d_uinteger; : d_uinteger = cast(short, 32767) : print d_uinteger
d_longint = s_short : print "short 32767 to longint"; d_longint; : d_longint = cast(short, 32767) : print d_longint
d_ulongint = s_short : print "short 32767 to ulongint"; d_ulongint; : d_ulongint = cast(short, 32767) : print d_ulongint
d_single = s_short : print "short 32767 to single"; d_single; : d_single = cast(short, 32767) : print d_single
d_double = s_short : print "short 32767 to double"; d_double; : d_double = cast(short, 32767) : print d_double
d_boolean = s_short : print "short 32767 to boolean"; d_boolean; : d_boolean = cast(short, 32767) : print d_boolean
s_ushort = cast(ushort, 40000)
d_byte = s_ushort : print "ushort 40000 to byte"; d_byte; : d_byte = cast(ushort, 40000) : print d_byte
d_ubyte = s_ushort : print "ushort 40000 to ubyte"; d_ubyte; : d_ubyte = cast(ushort, 40000) : print d_ubyte
d_short = s_ushort : print "ushort 40000 to short"; d_short; : d_short = cast(ushort, 40000) : print d_short
d_ushort = s_ushort : print "ushort 40000 to ushort"; d_ushort; : d_ushort = cast(ushort, 40000) : print d_ushort
d_long = s_ushort : print "ushort 40000 to long"; d_long; : d_long = cast(ushort, 40000) : print d_long
d_ulong = s_ushort : print "ushort 40000 to ulong"; d_ulong; : d_ulong = cast(ushort, 40000) : print d_ulong
d_integer = s_ushort : print "ushort 40000 to integer"; d_integer; : d_integer = cast(ushort, 40000) : print d_integer
d_uinteger = s_ushort : print "ushort 40000 to uinteger"; d_uinteger; : d_uinteger = cast(ushort, 40000) : print d_uinteger
d_longint = s_ushort : print "ushort 40000 to longint"; d_longint; : d_longint = cast(ushort, 40000) : print d_longint
d_ulongint = s_ushort : print "ushort 40000 to ulongint"; d_ulongint; : d_ulongint = cast(ushort, 40000) : print d_ulongint
d_single = s_ushort : print "ushort 40000 to single"; d_single; : d_single = cast(ushort, 40000) : print d_single
d_double = s_ushort : print "ushort 40000 to double"; d_double; : d_double = cast(ushort, 40000) : print d_double
d_boolean = s_ushort : print "ushort 40000 to boolean"; d_boolean; : d_boolean = cast(ushort, 40000) : print d_boolean
s_ushort = cast(ushort, 65535)
d_byte = s_ushort : print "ushort 65535 to byte"; d_byte; : d_byte = cast(ushort, 65535) : print d_byte
d_ubyte = s_ushort : print "ushort 65535 to ubyte"; d_ubyte; : d_ubyte = cast(ushort, 65535) : print d_ubyte
d_short = s_ushort : print "ushort 65535 to short"; d_short; : d_short = cast(ushort, 65535) : print d_short
d_ushort = s_ushort : print "ushort 65535 to ushort"; d_ushort; : d_ushort = cast(ushort, 65535) : print d_ushort
d_long = s_ushort : print "ushort 65535 to long"; d_long; : d_long = cast(ushort, 65535) : print d_long
d_ulong = s_ushort : print "ushort 65535 to ulong"; d_ulong; : d_ulong = cast(ushort, 65535) : print d_ulong
d_integer = s_ushort : print "ushort 65535 to integer"; d_integer; : d_integer = cast(ushort, 65535) : print d_integer
d_uinteger = s_ushort : print "ushort 65535 to uinteger"; d_uinteger; : d_uinteger = cast(ushort, 65535) : print d_uinteger
d_longint = s_ushort : print "ushort 65535 to longint"; d_longint; : d_longint = cast(ushort, 65535) : print d_longint
d_ulongint = s_ushort : print "ushort 65535 to ulongint"; d_ulongint; : d_ulongint = cast(ushort, 65535) : print d_ulongint
d_single = s_ushort : print "ushort 65535 to single"; d_single; : d_single = cast(ushort, 65535) : print d_single
d_double = s_ushort : print "ushort 65535 to double"; d_double; : d_double = cast(ushort, 65535) : print d_double
d_boolean = s_ushort : print "ushort 65535 to boolean"; d_boolean; : d_boolean = cast(ushort, 65535) : print d_boolean
s_ushort = cast(ushort, 7)
d_byte = s_ushort : print "ushort 7 to byte"; d_byte; : d_byte = cast(ushort, 7) : print d_byte
d_ubyte = s_ushort : print "ushort 7 to ubyte"; d_ubyte; : d_ubyte = cast(ushort, 7) : print d_ubyte
d_short = s_ushort : print "ushort 7 to short"; d_short; : d_short = cast(ushort, 7) : print d_short
d_ushort = s_ushort : print "ushort 7 to ushort"; d_ushort; : d_ushort = cast(ushort, 7) : print d_ushort
d_long = s_ushort : print "ushort 7 to long"; d_long; : d_long = cast(ushort, 7) : print d_long
d_ulong = s_ushort : print "ushort 7 to ulong"; d_ulong; : d_ulong = cast(ushort, 7) : print d_ulong
d_integer = s_ushort : print "ushort 7 to integer"; d_integer; : d_integer = cast(ushort, 7) : print d_integer
d_uinteger = s_ushort : print "ushort 7 to uinteger"; d_uinteger; : d_uinteger = cast(ushort, 7) : print d_uinteger
d_longint = s_ushort : print "ushort 7 to longint"; d_longint; : d_longint = cast(ushort, 7) : print d_longint
d_ulongint = s_ushort : print "ushort 7 to ulongint"; d_ulongint; : d_ulongint = cast(ushort, 7) : print d_ulongint
d_single = s_ushort : print "ushort 7 to single"; d_single; : d_single = cast(ushort, 7) : print d_single
d_double = s_ushort : print "ushort 7 to double"; d_double; : d_double = cast(ushort, 7) : print d_double
d_boolean = s_ushort : print "ushort 7 to boolean"; d_boolean; : d_boolean = cast(ushort, 7) : print d_boolean
s_long = cast(long, -2147483648)
d_byte = s_long : print "long -2147483648 to byte"; d_byte; : d_byte = cast(long, -2147483648) : print d_byte
d_ubyte = s_long : print "long -2147483648 to ubyte"; d_ubyte; : d_ubyte = cast(long, -2147483648) : print d_ubyte
d_short = s_long : print "long -2147483648 to short"; d_short; : d_short = cast(long, -2147483648) : print d_short
d_ushort = s_long : print "long -2147483648 to ushort"; d_ushort; : d_ushort = cast(long, -2147483648) : print d_ushort
d_long = s_long : print "long -2147483648 to long"; d_long; : d_long = cast(long, -2147483648) : print d_long
d_ulong = s_long : print "long -2147483648 to ulong"; d_ulong; : d_ulong = cast(long, -2147483648) : print d_ulong
d_integer = s_long : print "long -2147483648 to integer"; d_integer; : d_integer = cast(long, -2147483648) : print d_integer
d_uinteger = s_long : print "long -2147483648 to uinteger"; d_uinteger; : d_uinteger = cast(long, -2147483648) : print d_uinteger
d_longint = s_long : print "long -2147483648 to longint"; d_longint; : d_longint = cast(long, -2147483648) : print d_longint
d_ulongint = s_long : print "long -2147483648 to ulongint"; d_ulongint; : d_ulongint = cast(long, -2147483648) : print d_ulongint
d_single = s_long : print "long -2147483648 to single"; d_single; : d_single = cast(long, -2147483648) : print d_single
d_double = s_long : print "long -2147483648 to double"; d_double; : d_double = cast(long, -2147483648) : print d_double
d_boolean = s_long : print "long -2147483648 to boolean"; d_boolean; : d_boolean = cast(long, -2147483648) : print d_boolean
s_long = cast(long, -70000)
d_byte = s_long : print "long -70000 to byte"; d_byte; : d_byte = cast(long, -70000) : print d_byte
d_ubyte = s_long : print "long -70000 to ubyte"; d_ubyte; : d_ubyte = cast(long, -70000) : print d_ubyte
d_short = s_long : print "long -70000 to short"; d_short; : d_short = cast(long, -70000) : print d_short
d_ushort = s_long : print "long -70000 to ushort"; d_ushort; : d_ushort = cast(long, -70000) : print d_ushort
d_long = s_long : print "long -70000 to long"; d_long; : d_long = cast(long, -70000) : print d_long
d_ulong = s_long : print "long -70000 to ulong"; d_ulong; : d_ulong = cast(long, -70000) : print d_ulong
d_integer = s_long : print "long -70000 to integer"; d_integer; : d_integer = cast(long, -70000) : print d_integer
d_uinteger = s_long : print "long -70000 to uinteger"; d_uinteger; : d_uinteger = cast(long, -70000) : print d_uinteger
d_longint = s_long : print "long -70000 to longint"; d_longint; : d_longint = cast(long, -70000) : print d_longint
d_ulongint = s_long : print "long -70000 to ulongint"; d_ulongint; : d_ulongint = cast(long, -70000) : print d_ulongint
d_single = s_long : print "long -70000 to single"; d_single; : d_single = cast(long, -70000) : print d_single
d_double = s_long : print "long -70000 to double"; d_double; : d_double = cast(long, -70000) : print d_double
d_boolean = s_long : print "long -70000 to boolean"; d_boolean; : d_boolean = cast(long, -70000) : print d_boolean
s_long = cast(long, 2147483647)
d_byte = s_long : print "long 2147483647 to byte"; d_byte; : d_byte = cast(long, 2147483647) : print d_byte
d_ubyte = s_long : print "long 2147483647 to ubyte"; d_ubyte; : d_ubyte = cast(long, 2147483647) : print d_ubyte
d_short = s_long : print "long 2147483647 to short"; d_short; : d_short = cast(long, 2147483647) : print d_short
d_ushort = s_long : print "long 2147483647 to ushort"; d_ushort; : d_ushort = cast(long, 2147483647) : print d_ushort
d_long = s_long : print "long 2147483647 to long"; d_long; : d_long = cast(long, 2147483647) : print d_long
d_ulong = s_long : print "long 2147483647 to ulong"; d_ulong; : d_ulong = cast(long, 2147483647) : print d_ulong
d_integer = s_long : print "long 2147483647 to integer"; d_integer; : d_integer = cast(long, 2147483647) : print d_integer
d_uinteger = s_long : print "long 2147483647 to uinteger"; d_uinteger; : d_uinteger = cast(long, 2147483647) : print d_uinteger
d_longint = s_long : print "long 2147483647 to longint"; d_longint; : d_longint = cast(long, 2147483647) : print d_longint
d_ulongint = s_long : print "long 2147483647 to ulongint"; d_ulongint; : d_ulongint = cast(long, 2147483647) : print d_ulongint
d_single = s_long : print "long 2147483647 to single"; d_single; : d_single = cast(long, 2147483647) : print d_single
d_double = s_long : print "long 2147483647 to double"; d_double; : d_double = cast(long, 2147483647) : print d_double
d_boolean = s_long : print "long 2147483647 to boolean"; d_boolean; : d_boolean = cast(long, 2147483647) : print d_boolean
s_ulong = cast(ulong, 4294967295)
d_byte = s_ulong : print "ulong 4294967295 to byte"; d_byte; : d_byte = cast(ulong, 4294967295) : print d_byte
d_ubyte = s_ulong : print "ulong 4294967295 to ubyte"; d_ubyte; : d_ubyte = cast(ulong, 4294967295) : print d_ubyte
d_short = s_ulong : print "ulong 4294967295 to short"; d_short; : d_short = cast(ulong, 4294967295) : print d_short
d_ushort = s_ulong : print "ulong 4294967295 to ushort"; d_ushort; : d_ushort = cast(ulong, 4294967295) : print d_ushort
d_long = s_ulong : print "ulong 4294967295 to long"; d_long; : d_long = cast(ulong, 4294967295) : print d_long
d_ulong = s_ulong : print "ulong 4294967295 to ulong"; d_ulong; : d_ulong = cast(ulong, 4294967295) : print d_ulong
d_integer = s_ulong : print "ulong 4294967295 to integer"; d_integer; : d_integer = cast(ulong, 4294967295) : print d_integer
d_uinteger = s_ulong : print "ulong 4294967295 to uinteger"; d_uinteger; : d_uinteger = cast(ulong, 4294967295) : print d_uinteger
d_longint = s_ulong : print "ulong 4294967295 to longint"; d_longint; : d_longint = cast(ulong, 4294967295) : print d_longint
d_ulongint = s_ulong : print "ulong 4294967295 to ulongint"; d_ulongint; : d_ulongint = cast(ulong, 4294967295) : print d_ulongint
d_single = s_ulong : print "ulong 4294967295 to single"; d_single; : d_single = cast(ulong, 4294967295) : print d_single
d_double = s_ulong : print "ulong 4294967295 to double"; d_double; : d_double = cast(ulong, 4294967295) : print d_double
d_boolean = s_ulong : print "ulong 4294967295 to boolean"; d_boolean; : d_boolean = cast(ulong, 4294967295) : print d_boolean
s_ulong = cast(ulong, 3000000000)
d_byte = s_ulong : print "ulong 3000000000 to byte"; d_byte; : d_byte = cast(ulong, 3000000000) : print d_byte
d_ubyte = s_ulong : print "ulong 3000000000 to ubyte"; d_ubyte; : d_ubyte = cast(ulong, 3000000000) : print d_ubyte
d_short = s_ulong : print "ulong 3000000000 to short"; d_short; : d_short = cast(ulong, 3000000000) : print d_short
d_ushort = s_ulong : print "ulong 3000000000 to ushort"; d_ushort; : d_ushort = cast(ulong, 3000000000) : print d_ushort
d_long = s_ulong : print "ulong 3000000000 to long"; d_long; : d_long = cast(ulong, 3000000000) : print d_long
d_ulong = s_ulong : print "ulong 3000000000 to ulong"; d_ulong; : d_ulong = cast(ulong, 3000000000) : print d_ulong
d_integer = s_ulong : print "ulong 3000000000 to integer"; d_integer; : d_integer = cast(ulong, 3000000000) : print d_integer
d_uinteger = s_ulong : print "ulong 3000000000 to uinteger"; d_uinteger; : d_uinteger = cast(ulong, 3000000000) : print d_uinteger
d_longint = s_ulong : print "ulong 3000000000 to longint"; d_longint; : d_longint = cast(ulong, 3000000000) : print d_longint
d_ulongint = s_ulong : print "ulong 3000000000 to ulongint"; d_ulongint; : d_ulongint = cast(ulong, 3000000000) : print d_ulongint
d_single = s_ulong : print "ulong 3000000000 to single"; d_single; : d_single = cast(ulong, 3000000000) : print d_single
d_double = s_ulong : print "ulong 3000000000 to double"; d_double; : d_double = cast(ulong, 3000000000) : print d_double
d_boolean = s_ulong : print "ulong 3000000000 to boolean"; d_boolean; : d_boolean = cast(ulong, 3000000000) : print d_boolean
s_ulong = cast(ulong, 9)
d_byte = s_ulong : print "ulong 9 to byte"; d_byte; : d_byte = cast(ulong, 9) : print d_byte
d_ubyte = s_ulong : print "ulong 9 to ubyte"; d_ubyte; : d_ubyte = cast(ulong, 9) : print d_ubyte
d_short = s_ulong : print "ulong 9 to short"; d_short; : d_short = cast(ulong, 9) : print d_short
d_ushort = s_ulong : print "ulong 9 to ushort"; d_ushort; : d_ushort = cast(ulong, 9) : print d_ushort
d_long = s_ulong : print "ulong 9 to long"; d_long; : d_long = cast(ulong, 9) : print d_long
d_ulong = s_ulong : print "ulong 9 to ulong"; d_ulong; : d_ulong = cast(ulong, 9) : print d_ulong
d_integer = s_ulong : print "ulong 9 to integer"; d_integer; : d_integer = cast(ulong, 9) : print d_integer
d_uinteger = s_ulong : print "ulong 9 to uinteger"; d_uinteger; : d_uinteger = cast(ulong, 9) : print d_uinteger
d_longint = s_ulong : print "ulong 9 to longint"; d_longint; : d_longint = cast(ulong, 9) : print d_longint
d_ulongint = s_ulong : print "ulong 9 to ulongint"; d_ulongint; : d_ulongint = cast(ulong, 9) : print d_ulongint
d_single = s_ulong : print "ulong 9 to single"; d_single; : d_single = cast(ulong, 9) : print d_single
d_double = s_ulong : print "ulong 9 to double"; d_double; : d_double = cast(ulong, 9) : print d_double
d_boolean = s_ulong : print "ulong 9 to boolean"; d_boolean; : d_boolean = cast(ulong, 9) : print d_boolean
s_integer = cast(integer, -2147483648)
d_byte = s_integer : print "integer -2147483648 to byte"; d_byte; : d_byte = cast(integer, -2147483648) : print d_byte
d_ubyte = s_integer : print "integer -2147483648 to ubyte"; d_ubyte; : d_ubyte = cast(integer, -2147483648) : print d_ubyte
d_short = s_integer : print "integer -2147483648 to short"; d_short; : d_short = cast(integer, -2147483648) : print d_short
d_ushort = s_integer : print "integer -2147483648 to ushort"; d_ushort; : d_ushort = cast(integer, -2147483648) : print d_ushort
d_long = s_integer : print "integer -2147483648 to long"; d_long; : d_long = cast(integer, -2147483648) : print d_long
d_ulong = s_integer : print "integer -2147483648 to ulong"; d_ulong; : d_ulong = cast(integer, -2147483648) : print d_ulong
d_integer = s_integer : print "integer -2147483648 to integer"; d_integer; : d_integer = cast(integer, -2147483648) : print d_integer
d_uinteger = s_integer : print "integer -2147483648 to uinteger"; d_uinteger; : d_uinteger = cast(integer, -2147483648) : print d_uinteger
d_longint = s_integer : print "integer -2147483648 to longint"; d_longint; : d_longint = cast(integer, -2147483648) : print d_longint
d_ulongint = s_integer : print "integer -2147483648 to ulongint"; d_ulongint; : d_ulongint = cast(integer, -2147483648) : print d_ulongint
d_single = s_integer : print "integer -2147483648 to single"; d_single; : d_single = cast(integer, -2147483648) : print d_single
d_double = s_integer : print "integer -2147483648 to double"; d_double; : d_double = cast(integer, -2147483648) : print d_double
d_boolean = s_integer : print "integer -2147483648 to boolean"; d_boolean; : d_boolean = cast(integer, -2147483648) : print d_boolean
s_integer = cast(integer, -5)
d_byte = s_integer : print "integer -5 to byte"; d_byte; : d_byte = cast(integer, -5) : print d_byte
d_ubyte = s_integer : print "integer -5 to ubyte"; d_ubyte; : d_ubyte = cast(integer, -5) : print d_ubyte
d_short = s_integer : print "integer -5 to short"; d_short; : d_short = cast(integer, -5) : print d_short
d_ushort = s_integer : print "integer -5 to ushort"; d_ushort; : d_ushort = cast(integer, -5) : print d_ushort
d_long = s_integer : print "integer -5 to long"; d_long; : d_long = cast(integer, -5) : print d_long
d_ulong = s_integer : print "integer -5 to ulong"; d_ulong; : d_ulong = cast(integer, -5) : print d_ulong
d_integer = s_integer : print "integer -5 to integer"; d_integer; : d_integer = cast(integer, -5) : print d_integer
d_uinteger = s_integer : print "integer -5 to uinteger"; d_uinteger; : d_uinteger = cast(integer, -5) : print d_uinteger
d_longint = s_integer : print "integer -5 to longint"; d_longint; : d_longint = cast(integer, -5) : print d_longint
d_ulongint = s_integer : print "integer -5 to ulongint"; d_ulongint; : d_ulongint = cast(integer, -5) : print d_ulongint
d_single = s_integer : print "integer -5 to single"; d_single; : d_single = cast(integer, -5) : print d_single
d_double = s_integer : print "integer -5 to double"; d_double; : d_double = cast(integer, -5) : print d_double
d_boolean = s_integer : print "integer -5 to boolean"; d_boolean; : d_boolean = cast(integer, -5) : print d_boolean
s_integer = cast(integer, 2147483647)
d_byte = s_integer : print "integer 2147483647 to byte"; d_byte; : d_byte = cast(integer, 2147483647) : print d_byte
d_ubyte = s_integer : print "integer 2147483647 to ubyte"; d_ubyte; : d_ubyte = cast(integer, 2147483647) : print d_ubyte
d_short = s_integer : print "integer 2147483647 to short"; d_short; : d_short = cast(integer, 2147483647) : print d_short
d_ushort = s_integer : print "integer 2147483647 to ushort"; d_ushort; : d_ushort = cast(integer, 2147483647) : print d_ushort
d_long = s_integer : print "integer 2147483647 to long"; d_long; : d_long = cast(integer, 2147483647) : print d_long
d_ulong = s_integer : print "integer 2147483647 to ulong"; d_ulong; : d_ulong = cast(integer, 2147483647) : print d_ulong
d_integer = s_integer : print "integer 2147483647 to integer"; d_integer; : d_integer = cast(integer, 2147483647) : print d_integer
d_uinteger = s_integer : print "integer 2147483647 to uinteger"; d_uinteger; : d_uinteger = cast(integer, 2147483647) : print d_uinteger
d_longint = s_integer : print "integer 2147483647 to longint"; d_longint; : d_longint = cast(integer, 2147483647) : print d_longint
d_ulongint = s_integer : print "integer 2147483647 to ulongint"; d_ulongint; : d_ulongint = cast(integer, 2147483647) : print d_ulongint
d_single = s_integer : print "integer 2147483647 to single"; d_single; : d_single = cast(integer, 2147483647) : print d_single
d_double = s_integer : print "integer 2147483647 to double"; d_double; : d_double = cast(integer, 2147483647) : print d_double
d_boolean = s_integer : print "integer 2147483647 to boolean"; d_boolean; : d_boolean = cast(integer, 2147483647) : print d_boolean
s_integer = cast(integer, 16777217)
d_byte = s_integer : print "integer 16777217 to byte"; d_byte; : d_byte = cast(integer, 16777217) : print d_byte
d_ubyte = s_integer : print "integer 16777217 to ubyte"; d_ubyte; : d_ubyte = cast(integer, 16777217) : print d_ubyte
d_short = s_integer : print "integer 16777217 to short"; d_short; : d_short = cast(integer, 16777217) : print d_short
d_ushort = s_integer : print "integer 16777217 to ushort"; d_ushort; : d_ushort = cast(integer, 16777217) : print d_ushort
d_long = s_integer : print "integer 16777217 to long"; d_long; : d_long = cast(integer, 16777217) : print d_long
d_ulong = s_integer : print "integer 16777217 to ulong"; d_ulong; : d_ulong = cast(integer, 16777217) : print d_ulong
d_integer = s_integer : print "integer 16777217 to integer"; d_integer; : d_integer = cast(integer, 16777217) : print d_integer
d_uinteger = s_integer : print "integer 16777217 to uinteger"; d_uinteger; : d_uinteger = cast(integer, 16777217) : print d_uinteger
d_longint = s_integer : print "integer 16777217 to longint"; d_longint; : d_longint = cast(integer, 16777217) : print d_longint
d_ulongint = s_integer : print "integer 16777217 to ulongint"; d_ulongint; : d_ulongint = cast(integer, 16777217) : print d_ulongint
d_single = s_integer : print "integer 16777217 to single"; d_single; : d_single = cast(integer, 16777217) : print d_single
d_double = s_integer : print "integer 16777217 to double"; d_double; : d_double = cast(integer, 16777217) : print d_double
d_boolean = s_integer : print "integer 16777217 to boolean"; d_boolean; : d_boolean = cast(integer, 16777217) : print d_boolean
s_uinteger = cast(uinteger, 4294967295)
d_byte = s_uinteger : print "uinteger 4294967295 to byte"; d_byte; : d_byte = cast(uinteger, 4294967295) : print d_byte
d_ubyte = s_uinteger : print "uinteger 4294967295 to ubyte"; d_ubyte; : d_ubyte = cast(uinteger, 4294967295) : print d_ubyte
d_short = s_uinteger : print "uinteger 4294967295 to short"; d_short; : d_short = cast(uinteger, 4294967295) : print d_short
d_ushort = s_uinteger : print "uinteger 4294967295 to ushort"; d_ushort; : d_ushort = cast(uinteger, 4294967295) : print d_ushort
d_long = s_uinteger : print "uinteger 4294967295 to long"; d_long; : d_long = cast(uinteger, 4294967295) : print d_long
d_ulong = s_uinteger : print "uinteger 4294967295 to ulong"; d_ulong; : d_ulong = cast(uinteger, 4294967295) : print d_ulong
d_integer = s_uinteger : print "uinteger 4294967295 to integer"; d_integer; : d_integer = cast(uinteger, 4294967295) : print d_integer
d_uinteger = s_uinteger : print "uinteger 4294967295 to uinteger"; d_uinteger; : d_uinteger = cast(uinteger, 4294967295) : print d_uinteger
d_longint = s_uinteger : print "uinteger 4294967295 to longint"; d_longint; : d_longint = cast(uinteger, 4294967295) : print d_longint
d_ulongint = s_uinteger : print "uinteger 4294967295 to ulongint"; d_ulongint; : d_ulongint = cast(uinteger, 4294967295) : print d_ulongint
d_single = s_uinteger : print "uinteger 4294967295 to single"; d_single; : d_single = cast(uinteger, 4294967295) : print d_single
d_double = s_uinteger : print "uinteger 4294967295 to double"; d_double; : d_double = cast(uinteger, 4294967295) : print d_double
d_boolean = s_uinteger : print "uinteger 4294967295 to boolean"; d_boolean; : d_boolean = cast(uinteger, 4294967295) : print d_boolean
s_uinteger = cast(uinteger, 3000000000)
d_byte = s_uinteger : print "uinteger 3000000000 to byte"; d_byte; : d_byte = cast(uinteger, 3000000000) : print d_byte
d_ubyte = s_uinteger : print "uinteger 3000000000 to ubyte"; d_ubyte; : d_ubyte = cast(uinteger, 3000000000) : print d_ubyte
d_short = s_uinteger : print "uinteger 3000000000 to short"; d_short; : d_short = cast(uinteger, 3000000000) : print d_short
d_ushort = s_uinteger : print "uinteger 3000000000 to ushort"; d_ushort; : d_ushort = cast(uinteger, 3000000000) : print d_ushort
d_long = s_uinteger : print "uinteger 3000000000 to long"; d_long; : d_long = cast(uinteger, 3000000000) : print d_long
d_ulong = s_uinteger : print "uinteger 3000000000 to ulong"; d_ulong; : d_ulong = cast(uinteger, 3000000000) : print d_ulong
d_integer = s_uinteger : print "uinteger 3000000000 to integer"; d_integer; : d_integer = cast(uinteger, 3000000000) : print d_integer
d_uinteger = s_uinteger : print "uinteger 3000000000 to uinteger"; d_uinteger; : d_uinteger = cast(uinteger, 3000000000) : print d_uinteger
d_longint = s_uinteger : print "uinteger 3000000000 to longint"; d_longint; : d_longint = cast(uinteger, 3000000000) : print d_longint
d_ulongint = s_uinteger : print "uinteger 3000000000 to ulongint"; d_ulongint; : d_ulongint = cast(uinteger, 3000000000) : print d_ulongint
d_single = s_uinteger : print "uinteger 3000000000 to single"; d_single; : d_single = cast(uinteger, 3000000000) : print d_single
d_double = s_uinteger : print "uinteger 3000000000 to double"; d_double; : d_double = cast(uinteger, 3000000000) : print d_double
d_boolean = s_uinteger : print "uinteger 3000000000 to boolean"; d_boolean; : d_boolean = cast(uinteger, 3000000000) : print d_boolean
s_uinteger = cast(uinteger, 300)
d_byte = s_uinteger : print "uinteger 300 to byte"; d_byte; : d_byte = cast(uinteger, 300) : print d_byte
d_ubyte = s_uinteger : print "uinteger 300 to ubyte"; d_ubyte; : d_ubyte = cast(uinteger, 300) : print d_ubyte
d_short = s_uinteger : print "uinteger 300 to short"; d_short; : d_short = cast(uinteger, 300) : print d_short
d_ushort = s_uinteger : print "uinteger 300 to ushort"; d_ushort; : d_ushort = cast(uinteger, 300) : print d_ushort
d_long = s_uinteger : print "uinteger 300 to long"; d_long; : d_long = cast(uinteger, 300) : print d_long
d_ulong = s_uinteger : print "uinteger 300 to ulong"; d_ulong; : d_ulong = cast(uinteger, 300) : print d_ulong
d_integer = s_uinteger : print "uinteger 300 to integer"; d_integer; : d_integer = cast(uinteger, 300) : print d_integer
d_uinteger = s_uinteger : print "uinteger 300 to uinteger"; d_uinteger; : d_uinteger = cast(uinteger, 300) : print d_uinteger
d_longint = s_uinteger : print "uinteger 300 to longint"; d_longint; : d_longint = cast(uinteger, 300) : print d_longint
d_ulongint = s_uinteger : print "uinteger 300 to ulongint"; d_ulongint; : d_ulongint = cast(uinteger, 300) : print d_ulongint
d_single = s_uinteger : print "uinteger 300 to single"; d_single; : d_single = cast(uinteger, 300) : print d_single
d_double = s_uinteger : print "uinteger 300 to double"; d_double; : d_double = cast(uinteger, 300) : print d_double
d_boolean = s_uinteger : print "uinteger 300 to boolean"; d_boolean; : d_boolean = cast(uinteger, 300) : print d_boolean
s_longint = cast(longint, -123456789012345)
d_byte = s_longint : print "longint -123456789012345 to byte"; d_byte; : d_byte = cast(longint, -123456789012345) : print d_byte
d_ubyte = s_longint : print "longint -123456789012345 to ubyte"; d_ubyte; : d_ubyte = cast(longint, -123456789012345) : print d_ubyte
d_short = s_longint : print "longint -123456789012345 to short"; d_short; : d_short = cast(longint, -123456789012345) : print d_short
d_ushort = s_longint : print "longint -123456789012345 to ushort"; d_ushort; : d_ushort = cast(longint, -123456789012345) : print d_ushort
d_long = s_longint : print "longint -123456789012345 to long"; d_long; : d_long = cast(longint, -123456789012345) : print d_long
d_ulong = s_longint : print "longint -123456789012345 to ulong"; d_ulong; : d_ulong = cast(longint, -123456789012345) : print d_ulong
d_integer = s_longint : print "longint -123456789012345 to integer"; d_integer; : d_integer = cast(longint, -123456789012345) : print d_integer
d_uinteger = s_longint : print "longint -123456789012345 to uinteger"; d_uinteger; : d_uinteger = cast(longint, -123456789012345) : print d_uinteger
d_longint = s_longint : print "longint -123456789012345 to longint"; d_longint; : d_longint = cast(longint, -123456789012345) : print d_longint
d_ulongint = s_longint : print "longint -123456789012345 to ulongint"; d_ulongint; : d_ulongint = cast(longint, -123456789012345) : print d_ulongint
d_single = s_longint : print "longint -123456789012345 to single"; d_single; : d_single = cast(longint, -123456789012345) : print d_single
d_double = s_longint : print "longint -123456789012345 to double"; d_double; : d_double = cast(longint, -123456789012345) : print d_double
d_boolean = s_longint : print "longint -123456789012345 to boolean"; d_boolean; : d_boolean = cast(longint, -123456789012345) : print d_boolean
s_longint = cast(longint, 65536)
d_byte = s_longint : print "longint 65536 to byte"; d_byte; : d_byte = cast(longint, 65536) : print d_byte
d_ubyte = s_longint : print "longint 65536 to ubyte"; d_ubyte; : d_ubyte = cast(longint, 65536) : print d_ubyte
d_short = s_longint : print "longint 65536 to short"; d_short; : d_short = cast(longint, 65536) : print d_short
d_ushort = s_longint : print "longint 65536 to ushort"; d_ushort; : d_ushort = cast(longint, 65536) : print d_ushort
d_long = s_longint : print "longint 65536 to long"; d_long; : d_long = cast(longint, 65536) : print d_long
d_ulong = s_longint : print "longint 65536 to ulong"; d_ulong; : d_ulong = cast(longint, 65536) : print d_ulong
d_integer = s_longint : print "longint 65536 to integer"; d_integer; : d_integer = cast(longint, 65536) : print d_integer
d_uinteger = s_longint : print "longint 65536 to uinteger"; d_uinteger; : d_uinteger = cast(longint, 65536) : print d_uinteger
d_longint = s_longint : print "longint 65536 to longint"; d_longint; : d_longint = cast(longint, 65536) : print d_longint
d_ulongint = s_longint : print "longint 65536 to ulongint"; d_ulongint; : d_ulongint = cast(longint, 65536) : print d_ulongint
d_single = s_longint : print "longint 65536 to single"; d_single; : d_single = cast(longint, 65536) : print d_single
d_double = s_longint : print "longint 65536 to double"; d_double; : d_double = cast(longint, 65536) : print d_double
d_boolean = s_longint : print "longint 65536 to boolean"; d_boolean; : d_boolean = cast(longint, 65536) : print d_boolean
s_ulongint = cast(ulongint, 12345678901234567890)
d_byte = s_ulongint : print "ulongint 12345678901234567890 to byte"; d_byte; : d_byte = cast(ulongint, 12345678901234567890) : print d_byte
d_ubyte = s_ulongint : print "ulongint 12345678901234567890 to ubyte"; d_ubyte; : d_ubyte = cast(ulongint, 12345678901234567890) : print d_ubyte
d_short = s_ulongint : print "ulongint 12345678901234567890 to short"; d_short; : d_short = cast(ulongint, 12345678901234567890) : print d_short
d_ushort = s_ulongint : print "ulongint 12345678901234567890 to ushort"; d_ushort; : d_ushort = cast(ulongint, 12345678901234567890) : print d_ushort
d_long = s_ulongint : print "ulongint 12345678901234567890 to long"; d_long; : d_long = cast(ulongint, 12345678901234567890) : print d_long
d_ulong = s_ulongint : print "ulongint 12345678901234567890 to ulong"; d_ulong; : d_ulong = cast(ulongint, 12345678901234567890) : print d_ulong
d_integer = s_ulongint : print "ulongint 12345678901234567890 to integer"; d_integer; : d_integer = cast(ulongint, 12345678901234567890) : print d_integer
d_uinteger = s_ulongint : print "ulongint 12345678901234567890 to uinteger"; d_uinteger; : d_uinteger = cast(ulongint, 12345678901234567890) : print d_uinteger
d_longint = s_ulongint : print "ulongint 12345678901234567890 to longint"; d_longint; : d_longint = cast(ulongint, 12345678901234567890) : print d_longint
d_ulongint = s_ulongint : print "ulongint 12345678901234567890 to ulongint"; d_ulongint; : d_ulongint = cast(ulongint, 12345678901234567890) : print d_ulongint
d_single = s_ulongint : print "ulongint 12345678901234567890 to single"; d_single; : d_single = cast(ulongint, 12345678901234567890) : print d_single
d_double = s_ulongint : print "ulongint 12345678901234567890 to double"; d_double; : d_double = cast(ulongint, 12345678901234567890) : print d_double
d_boolean = s_ulongint : print "ulongint 12345678901234567890 to boolean"; d_boolean; : d_boolean = cast(ulongint, 12345678901234567890) : print d_boolean
s_ulongint = cast(ulongint, 1)
d_byte = s_ulongint : print "ulongint 1 to byte"; d_byte; : d_byte = cast(ulongint, 1) : print d_byte
d_ubyte = s_ulongint : print "ulongint 1 to ubyte"; d_ubyte; : d_ubyte = cast(ulongint, 1) : print d_ubyte
d_short = s_ulongint : print "ulongint 1 to short"; d_short; : d_short = cast(ulongint, 1) : print d_short
d_ushort = s_ulongint : print "ulongint 1 to ushort"; d_ushort; : d_ushort = cast(ulongint, 1) : print d_ushort
d_long = s_ulongint : print "ulongint 1 to long"; d_long; : d_long = cast(ulongint, 1) : print d_long
d_ulong = s_ulongint : print "ulongint 1 to ulong"; d_ulong; : d_ulong = cast(ulongint, 1) : print d_ulong
d_integer = s_ulongint : print "ulongint 1 to integer"; d_integer; : d_integer = cast(ulongint, 1) : print d_integer
d_uinteger = s_ulongint : print "ulongint 1 to uinteger"; d_uinteger; : d_uinteger = cast(ulongint, 1) : print d_uinteger
d_longint = s_ulongint : print "ulongint 1 to longint"; d_longint; : d_longint = cast(ulongint, 1) : print d_longint
d_ulongint = s_ulongint : print "ulongint 1 to ulongint"; d_ulongint; : d_ulongint = cast(ulongint, 1) : print d_ulongint
d_single = s_ulongint : print "ulongint 1 to single"; d_single; : d_single = cast(ulongint, 1) : print d_single
d_double = s_ulongint : print "ulongint 1 to double"; d_double; : d_double = cast(ulongint, 1) : print d_double
d_boolean = s_ulongint : print "ulongint 1 to boolean"; d_boolean; : d_boolean = cast(ulongint, 1) : print d_boolean
s_single = cast(single, 2.5)
d_byte = s_single : print "single 2.5 to byte"; d_byte; : d_byte = cast(single, 2.5) : print d_byte
d_ubyte = s_single : print "single 2.5 to ubyte"; d_ubyte; : d_ubyte = cast(single, 2.5) : print d_ubyte
d_short = s_single : print "single 2.5 to short"; d_short; : d_short = cast(single, 2.5) : print d_short
d_ushort = s_single : print "single 2.5 to ushort"; d_ushort; : d_ushort = cast(single, 2.5) : print d_ushort
d_long = s_single : print "single 2.5 to long"; d_long; : d_long = cast(single, 2.5) : print d_long
d_ulong = s_single : print "single 2.5 to ulong"; d_ulong; : d_ulong = cast(single, 2.5) : print d_ulong
d_integer = s_single : print "single 2.5 to integer"; d_integer; : d_integer = cast(single, 2.5) : print d_integer
d_uinteger = s_single : print "single 2.5 to uinteger"; d_uinteger; : d_uinteger = cast(single, 2.5) : print d_uinteger
d_longint = s_single : print "single 2.5 to longint"; d_longint; : d_longint = cast(single, 2.5) : print d_longint
d_ulongint = s_single : print "single 2.5 to ulongint"; d_ulongint; : d_ulongint = cast(single, 2.5) : print d_ulongint
d_single = s_single : print "single 2.5 to single"; d_single; : d_single = cast(single, 2.5) : print d_single
d_double = s_single : print "single 2.5 to double"; d_double; : d_double = cast(single, 2.5) : print d_double
d_boolean = s_single : print "single 2.5 to boolean"; d_boolean; : d_boolean = cast(single, 2.5) : print d_boolean
s_single = cast(single, -3.5)
d_byte = s_single : print "single -3.5 to byte"; d_byte; : d_byte = cast(single, -3.5) : print d_byte
d_short = s_single : print "single -3.5 to short"; d_short; : d_short = cast(single, -3.5) : print d_short
d_long = s_single : print "single -3.5 to long"; d_long; : d_long = cast(single, -3.5) : print d_long
d_integer = s_single : print "single -3.5 to integer"; d_integer; : d_integer = cast(single, -3.5) : print d_integer
d_longint = s_single : print "single -3.5 to longint"; d_longint; : d_longint = cast(single, -3.5) : print d_longint
d_single = s_single : print "single -3.5 to single"; d_single; : d_single = cast(single, -3.5) : print d_single
d_double = s_single : print "single -3.5 to double"; d_double; : d_double = cast(single, -3.5) : print d_double
d_boolean = s_single : print "single -3.5 to boolean"; d_boolean; : d_boolean = cast(single, -3.5) : print d_boolean
s_single = cast(single, 0.5)
d_byte = s_single : print "single 0.5 to byte"; d_byte; : d_byte = cast(single, 0.5) : print d_byte
d_ubyte = s_single : print "single 0.5 to ubyte"; d_ubyte; : d_ubyte = cast(single, 0.5) : print d_ubyte
d_short = s_single : print "single 0.5 to short"; d_short; : d_short = cast(single, 0.5) : print d_short
d_ushort = s_single : print "single 0.5 to ushort"; d_ushort; : d_ushort = cast(single, 0.5) : print d_ushort
d_long = s_single : print "single 0.5 to long"; d_long; : d_long = cast(single, 0.5) : print d_long
d_ulong = s_single : print "single 0.5 to ulong"; d_ulong; : d_ulong = cast(single, 0.5) : print d_ulong
d_integer = s_single : print "single 0.5 to integer"; d_integer; : d_integer = cast(single, 0.5) : print d_integer
d_uinteger = s_single : print "single 0.5 to uinteger"; d_uinteger; : d_uinteger = cast(single, 0.5) : print d_uinteger
d_longint = s_single : print "single 0.5 to longint"; d_longint; : d_longint = cast(single, 0.5) : print d_longint
d_ulongint = s_single : print "single 0.5 to ulongint"; d_ulongint; : d_ulongint = cast(single, 0.5) : print d_ulongint
d_single = s_single : print "single 0.5 to single"; d_single; : d_single = cast(single, 0.5) : print d_single
d_double = s_single : print "single 0.5 to double"; d_double; : d_double = cast(single, 0.5) : print d_double
d_boolean = s_single : print "single 0.5 to boolean"; d_boolean; : d_boolean = cast(single, 0.5) : print d_boolean
s_single = cast(single, 100.25)
d_byte = s_single : print "single 100.25 to byte"; d_byte; : d_byte = cast(single, 100.25) : print d_byte
d_ubyte = s_single : print "single 100.25 to ubyte"; d_ubyte; : d_ubyte = cast(single, 100.25) : print d_ubyte
d_short = s_single : print "single 100.25 to short"; d_short; : d_short = cast(single, 100.25) : print d_short
d_ushort = s_single : print "single 100.25 to ushort"; d_ushort; : d_ushort = cast(single, 100.25) : print d_ushort
d_long = s_single : print "single 100.25 to long"; d_long; : d_long = cast(single, 100.25) : print d_long
d_ulong = s_single : print "single 100.25 to ulong"; d_ulong; : d_ulong = cast(single, 100.25) : print d_ulong
d_integer = s_single : print "single 100.25 to integer"; d_integer; : d_integer = cast(single, 100.25) : print d_integer
d_uinteger = s_single : print "single 100.25 to uinteger"; d_uinteger; : d_uinteger = cast(single, 100.25) : print d_uinteger
d_longint = s_single : print "single 100.25 to longint"; d_longint; : d_longint = cast(single, 100.25) : print d_longint
d_ulongint = s_single : print "single 100.25 to ulongint"; d_ulongint; : d_ulongint = cast(single, 100.25) : print d_ulongint
d_single = s_single : print "single 100.25 to single"; d_single; : d_single = cast(single, 100.25) : print d_single
d_double = s_single : print "single 100.25 to double"; d_double; : d_double = cast(single, 100.25) : print d_double
d_boolean = s_single : print "single 100.25 to boolean"; d_boolean; : d_boolean = cast(single, 100.25) : print d_boolean
s_single = cast(single, 16777216.0)
d_long = s_single : print "single 16777216.0 to long"; d_long; : d_long = cast(single, 16777216.0) : print d_long
d_ulong = s_single : print "single 16777216.0 to ulong"; d_ulong; : d_ulong = cast(single, 16777216.0) : print d_ulong
d_integer = s_single : print "single 16777216.0 to integer"; d_integer; : d_integer = cast(single, 16777216.0) : print d_integer
d_uinteger = s_single : print "single 16777216.0 to uinteger"; d_uinteger; : d_uinteger = cast(single, 16777216.0) : print d_uinteger
d_longint = s_single : print "single 16777216.0 to longint"; d_longint; : d_longint = cast(single, 16777216.0) : print d_longint
d_ulongint = s_single : print "single 16777216.0 to ulongint"; d_ulongint; : d_ulongint = cast(single, 16777216.0) : print d_ulongint
d_single = s_single : print "single 16777216.0 to single"; d_single; : d_single = cast(single, 16777216.0) : print d_single
d_double = s_single : print "single 16777216.0 to double"; d_double; : d_double = cast(single, 16777216.0) : print d_double
d_boolean = s_single : print "single 16777216.0 to boolean"; d_boolean; : d_boolean = cast(single, 16777216.0) : print d_boolean
s_double = cast(double, 2.5)
d_byte = s_double : print "double 2.5 to byte"; d_byte; : d_byte = cast(double, 2.5) : print d_byte
d_ubyte = s_double : print "double 2.5 to ubyte"; d_ubyte; : d_ubyte = cast(double, 2.5) : print d_ubyte
d_short = s_double : print "double 2.5 to short"; d_short; : d_short = cast(double, 2.5) : print d_short
d_ushort = s_double : print "double 2.5 to ushort"; d_ushort; : d_ushort = cast(double, 2.5) : print d_ushort
d_long = s_double : print "double 2.5 to long"; d_long; : d_long = cast(double, 2.5) : print d_long
d_ulong = s_double : print "double 2.5 to ulong"; d_ulong; : d_ulong = cast(double, 2.5) : print d_ulong
d_integer = s_double : print "double 2.5 to integer"; d_integer; : d_integer = cast(double, 2.5) : print d_integer
d_uinteger = s_double : print "double 2.5 to uinteger"; d_uinteger; : d_uinteger = cast(double, 2.5) : print d_uinteger
d_longint = s_double : print "double 2.5 to longint"; d_longint; : d_longint = cast(double, 2.5) : print d_longint
d_ulongint = s_double : print "double 2.5 to ulongint"; d_ulongint; : d_ulongint = cast(double, 2.5) : print d_ulongint
d_single = s_double : print "double 2.5 to single"; d_single; : d_single = cast(double, 2.5) : print d_single
d_double = s_double : print "double 2.5 to double"; d_double; : d_double = cast(double, 2.5) : print d_double
d_boolean = s_double : print "double 2.5 to boolean"; d_boolean; : d_boolean = cast(double, 2.5) : print d_boolean
s_double = cast(double, 3.5)
d_byte = s_double : print "double 3.5 to byte"; d_byte; : d_byte = cast(double, 3.5) : print d_byte
d_ubyte = s_double : print "double 3.5 to ubyte"; d_ubyte; : d_ubyte = cast(double, 3.5) : print d_ubyte
d_short = s_double : print "double 3.5 to short"; d_short; : d_short = cast(double, 3.5) : print d_short
d_ushort = s_double : print "double 3.5 to ushort"; d_ushort; : d_ushort = cast(double, 3.5) : print d_ushort
d_long = s_double : print "double 3.5 to long"; d_long; : d_long = cast(double, 3.5) : print d_long
d_ulong = s_double : print "double 3.5 to ulong"; d_ulong; : d_ulong = cast(double, 3.5) : print d_ulong
d_integer = s_double : print "double 3.5 to integer"; d_integer; : d_integer = cast(double, 3.5) : print d_integer
d_uinteger = s_double : print "double 3.5 to uinteger"; d_uinteger; : d_uinteger = cast(double, 3.5) : print d_uinteger
d_longint = s_double : print "double 3.5 to longint"; d_longint; : d_longint = cast(double, 3.5) : print d_longint
d_ulongint = s_double : print "double 3.5 to ulongint"; d_ulongint; : d_ulongint = cast(double, 3.5) : print d_ulongint
d_single = s_double : print "double 3.5 to single"; d_single; : d_single = cast(double, 3.5) : print d_single
d_double = s_double : print "double 3.5 to double"; d_double; : d_double = cast(double, 3.5) : print d_double
d_boolean = s_double : print "double 3.5 to boolean"; d_boolean; : d_boolean = cast(double, 3.5) : print d_boolean
s_double = cast(double, -2.5)
d_byte = s_double : print "double -2.5 to byte"; d_byte; : d_byte = cast(double, -2.5) : print d_byte
d_short = s_double : print "double -2.5 to short"; d_short; : d_short = cast(double, -2.5) : print d_short
d_long = s_double : print "double -2.5 to long"; d_long; : d_long = cast(double, -2.5) : print d_long
d_integer = s_double : print "double -2.5 to integer"; d_integer; : d_integer = cast(double, -2.5) : print d_integer
d_longint = s_double : print "double -2.5 to longint"; d_longint; : d_longint = cast(double, -2.5) : print d_longint
d_single = s_double : print "double -2.5 to single"; d_single; : d_single = cast(double, -2.5) : print d_single
d_double = s_double : print "double -2.5 to double"; d_double; : d_double = cast(double, -2.5) : print d_double
d_boolean = s_double : print "double -2.5 to boolean"; d_boolean; : d_boolean = cast(double, -2.5) : print d_boolean
s_double = cast(double, 0.1)
d_byte = s_double : print "double 0.1 to byte"; d_byte; : d_byte = cast(double, 0.1) : print d_byte
d_ubyte = s_double : print "double 0.1 to ubyte"; d_ubyte; : d_ubyte = cast(double, 0.1) : print d_ubyte
d_short = s_double : print "double 0.1 to short"; d_short; : d_short = cast(double, 0.1) : print d_short
d_ushort = s_double : print "double 0.1 to ushort"; d_ushort; : d_ushort = cast(double, 0.1) : print d_ushort
d_long = s_double : print "double 0.1 to long"; d_long; : d_long = cast(double, 0.1) : print d_long
d_ulong = s_double : print "double 0.1 to ulong"; d_ulong; : d_ulong = cast(double, 0.1) : print d_ulong
d_integer = s_double : print "double 0.1 to integer"; d_integer; : d_integer = cast(double, 0.1) : print d_integer
d_uinteger = s_double : print "double 0.1 to uinteger"; d_uinteger; : d_uinteger = cast(double, 0.1) : print d_uinteger
d_longint = s_double : print "double 0.1 to longint"; d_longint; : d_longint = cast(double, 0.1) : print d_longint
d_ulongint = s_double : print "double 0.1 to ulongint"; d_ulongint; : d_ulongint = cast(double, 0.1) : print d_ulongint
d_single = s_double : print "double 0.1 to single"; d_single; : d_single = cast(double, 0.1) : print d_single
d_double = s_double : print "double 0.1 to double"; d_double; : d_double = cast(double, 0.1) : print d_double
d_boolean = s_double : print "double 0.1 to boolean"; d_boolean; : d_boolean = cast(double, 0.1) : print d_boolean
s_double = cast(double, 1.5)
d_byte = s_double : print "double 1.5 to byte"; d_byte; : d_byte = cast(double, 1.5) : print d_byte
d_ubyte = s_double : print "double 1.5 to ubyte"; d_ubyte; : d_ubyte = cast(double, 1.5) : print d_ubyte
d_short = s_double : print "double 1.5 to short"; d_short; : d_short = cast(double, 1.5) : print d_short
d_ushort = s_double : print "double 1.5 to ushort"; d_ushort; : d_ushort = cast(double, 1.5) : print d_ushort
d_long = s_double : print "double 1.5 to long"; d_long; : d_long = cast(double, 1.5) : print d_long
d_ulong = s_double : print "double 1.5 to ulong"; d_ulong; : d_ulong = cast(double, 1.5) : print d_ulong
d_integer = s_double : print "double 1.5 to integer"; d_integer; : d_integer = cast(double, 1.5) : print d_integer
d_uinteger = s_double : print "double 1.5 to uinteger"; d_uinteger; : d_uinteger = cast(double, 1.5) : print d_uinteger
d_longint = s_double : print "double 1.5 to longint"; d_longint; : d_longint = cast(double, 1.5) : print d_longint
d_ulongint = s_double : print "double 1.5 to ulongint"; d_ulongint; : d_ulongint = cast(double, 1.5) : print d_ulongint
d_single = s_double : print "double 1.5 to single"; d_single; : d_single = cast(double, 1.5) : print d_single
d_double = s_double : print "double 1.5 to double"; d_double; : d_double = cast(double, 1.5) : print d_double
d_boolean = s_double : print "double 1.5 to boolean"; d_boolean; : d_boolean = cast(double, 1.5) : print d_boolean
s_double = cast(double, -0.5)
d_byte = s_double : print "double -0.5 to byte"; d_byte; : d_byte = cast(double, -0.5) : print d_byte
d_ubyte = s_double : print "double -0.5 to ubyte"; d_ubyte; : d_ubyte = cast(double, -0.5) : print d_ubyte
d_short = s_double : print "double -0.5 to short"; d_short; : d_short = cast(double, -0.5) : print d_short
d_ushort = s_double : print "double -0.5 to ushort"; d_ushort; : d_ushort = cast(double, -0.5) : print d_ushort
d_long = s_double : print "double -0.5 to long"; d_long; : d_long = cast(double, -0.5) : print d_long
d_ulong = s_double : print "double -0.5 to ulong"; d_ulong; : d_ulong = cast(double, -0.5) : print d_ulong
d_integer = s_double : print "double -0.5 to integer"; d_integer; : d_integer = cast(double, -0.5) : print d_integer
d_uinteger = s_double : print "double -0.5 to uinteger"; d_uinteger; : d_uinteger = cast(double, -0.5) : print d_uinteger
d_longint = s_double : print "double -0.5 to longint"; d_longint; : d_longint = cast(double, -0.5) : print d_longint
d_ulongint = s_double : print "double -0.5 to ulongint"; d_ulongint; : d_ulongint = cast(double, -0.5) : print d_ulongint
d_single = s_double : print "double -0.5 to single"; d_single; : d_single = cast(double, -0.5) : print d_single
d_double = s_double : print "double -0.5 to double"; d_double; : d_double = cast(double, -0.5) : print d_double
d_boolean = s_double : print "double -0.5 to boolean"; d_boolean; : d_boolean = cast(double, -0.5) : print d_boolean
s_double = cast(double, 10000000000.0)
d_longint = s_double : print "double 10000000000.0 to longint"; d_longint; : d_longint = cast(double, 10000000000.0) : print d_longint
d_ulongint = s_double : print "double 10000000000.0 to ulongint"; d_ulongint; : d_ulongint = cast(double, 10000000000.0) : print d_ulongint
d_single = s_double : print "double 10000000000.0 to single"; d_single; : d_single = cast(double, 10000000000.0) : print d_single
d_double = s_double : print "double 10000000000.0 to double"; d_double; : d_double = cast(double, 10000000000.0) : print d_double
d_boolean = s_double : print "double 10000000000.0 to boolean"; d_boolean; : d_boolean = cast(double, 10000000000.0) : print d_boolean
s_double = cast(double, 2147483647.5)
d_ulong = s_double : print "double 2147483647.5 to ulong"; d_ulong; : d_ulong = cast(double, 2147483647.5) : print d_ulong
d_uinteger = s_double : print "double 2147483647.5 to uinteger"; d_uinteger; : d_uinteger = cast(double, 2147483647.5) : print d_uinteger
d_longint = s_double : print "double 2147483647.5 to longint"; d_longint; : d_longint = cast(double, 2147483647.5) : print d_longint
d_ulongint = s_double : print "double 2147483647.5 to ulongint"; d_ulongint; : d_ulongint = cast(double, 2147483647.5) : print d_ulongint
d_single = s_double : print "double 2147483647.5 to single"; d_single; : d_single = cast(double, 2147483647.5) : print d_single
d_double = s_double : print "double 2147483647.5 to double"; d_double; : d_double = cast(double, 2147483647.5) : print d_double
d_boolean = s_double : print "double 2147483647.5 to boolean"; d_boolean; : d_boolean = cast(double, 2147483647.5) : print d_boolean
s_boolean = true
d_byte = s_boolean : print "boolean true to byte"; d_byte; : d_byte = true : print d_byte
d_ubyte = s_boolean : print "boolean true to ubyte"; d_ubyte; : d_ubyte = true : print d_ubyte
d_short = s_boolean : print "boolean true to short"; d_short; : d_short = true : print d_short
d_ushort = s_boolean : print "boolean true to ushort"; d_ushort; : d_ushort = true : print d_ushort
d_long = s_boolean : print "boolean true to long"; d_long; : d_long = true : print d_long
d_ulong = s_boolean : print "boolean true to ulong"; d_ulong; : d_ulong = true : print d_ulong
d_integer = s_boolean : print "boolean true to integer"; d_integer; : d_integer = true : print d_integer
d_uinteger = s_boolean : print "boolean true to uinteger"; d_uinteger; : d_uinteger = true : print d_uinteger
d_longint = s_boolean : print "boolean true to longint"; d_longint; : d_longint = true : print d_longint
d_ulongint = s_boolean : print "boolean true to ulongint"; d_ulongint; : d_ulongint = true : print d_ulongint
d_single = s_boolean : print "boolean true to single"; d_single; : d_single = true : print d_single
d_double = s_boolean : print "boolean true to double"; d_double; : d_double = true : print d_double
d_boolean = s_boolean : print "boolean true to boolean"; d_boolean; : d_boolean = true : print d_boolean
s_boolean = false
d_byte = s_boolean : print "boolean false to byte"; d_byte; : d_byte = false : print d_byte
d_ubyte = s_boolean : print "boolean false to ubyte"; d_ubyte; : d_ubyte = false : print d_ubyte
d_short = s_boolean : print "boolean false to short"; d_short; : d_short = false : print d_short
d_ushort = s_boolean : print "boolean false to ushort"; d_ushort; : d_ushort = false : print d_ushort
d_long = s_boolean : print "boolean false to long"; d_long; : d_long = false : print d_long
d_ulong = s_boolean : print "boolean false to ulong"; d_ulong; : d_ulong = false : print d_ulong
d_integer = s_boolean : print "boolean false to integer"; d_integer; : d_integer = false : print d_integer
d_uinteger = s_boolean : print "boolean false to uinteger"; d_uinteger; : d_uinteger = false : print d_uinteger
d_longint = s_boolean : print "boolean false to longint"; d_longint; : d_longint = false : print d_longint
d_ulongint = s_boolean : print "boolean false to ulongint"; d_ulongint; : d_ulongint = false : print d_ulongint
d_single = s_boolean : print "boolean false to single"; d_single; : d_single = false : print d_single
d_double = s_boolean : print "boolean false to double"; d_double; : d_double = false : print d_double
d_boolean = s_boolean : print "boolean false to boolean"; d_boolean; : d_boolean = false : print d_boolean
d_integer = val("2.5") : print "val('2.5') to integer"; d_integer; : d_integer = 2.5 : print d_integer
d_ubyte = val("2.5") : print "val('2.5') to ubyte"; d_ubyte; : d_ubyte = 2.5 : print d_ubyte
d_single = val("2.5") : print "val('2.5') to single"; d_single; : d_single = 2.5 : print d_single
d_double = val("2.5") : print "val('2.5') to double"; d_double; : d_double = 2.5 : print d_double
d_integer = val("-3.5") : print "val('-3.5') to integer"; d_integer; : d_integer = -3.5 : print d_integer
d_single = val("-3.5") : print "val('-3.5') to single"; d_single; : d_single = -3.5 : print d_single
d_double = val("-3.5") : print "val('-3.5') to double"; d_double; : d_double = -3.5 : print d_double
d_integer = val("1e3") : print "val('1e3') to integer"; d_integer; : d_integer = 1000.0 : print d_integer
d_single = val("1e3") : print "val('1e3') to single"; d_single; : d_single = 1000.0 : print d_single
d_double = val("1e3") : print "val('1e3') to double"; d_double; : d_double = 1000.0 : print d_double
d_integer = val(" 7x") : print "val(' 7x') to integer"; d_integer; : d_integer = 7.0 : print d_integer
d_ubyte = val(" 7x") : print "val(' 7x') to ubyte"; d_ubyte; : d_ubyte = 7.0 : print d_ubyte
d_single = val(" 7x") : print "val(' 7x') to single"; d_single; : d_single = 7.0 : print d_single
d_double = val(" 7x") : print "val(' 7x') to double"; d_double; : d_double = 7.0 : print d_double
d_integer = val("&h10") : print "val('&h10') to integer"; d_integer; : d_integer = 16.0 : print d_integer
d_ubyte = val("&h10") : print "val('&h10') to ubyte"; d_ubyte; : d_ubyte = 16.0 : print d_ubyte
d_single = val("&h10") : print "val('&h10') to single"; d_single; : d_single = 16.0 : print d_single
d_double = val("&h10") : print "val('&h10') to double"; d_double; : d_double = 16.0 : print d_double
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
