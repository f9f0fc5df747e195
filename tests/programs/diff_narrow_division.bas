' A 64-bit division or remainder of 32-bit values under a conversion to a
' narrower or differently signed type is done in 32 bits and still converted:
' the result has the conversion's width and signedness.
dim a as byte = -3, i as long = -3, d as long = 7, sh as long = 200
dim b as longint
b = cast(ubyte, (a mod -32766)) : print b
b = cast(ubyte, (a mod 7)) : print b
b = cast(ubyte, (i mod d)) : print b
b = cast(byte, (i * 100 \ d)) : print b
b = cast(ushort, (i mod d)) : print b
b = cast(short, (i * 10000 \ d)) : print b
b = cast(ulong, (i mod d)) : print b
b = cast(ulong, (i \ d)) : print b
b = cast(long, (i \ d)) : print b
b = cast(ubyte, (sh shl 1)) : print b
b = cast(byte, (sh shl 1)) : print b
b = cast(ulong, (i shl 1)) : print b
