#!/usr/bin/env python3
# Writes the operator program tests tests/programs/ops_*.bas with their
# expected output: each line prints a label, the operation on variables
# (computed at run time) and on constants (folded at compile time); the
# expected values come from a model of the language's rules written here,
# independently of the compiler. Where INTEGER and UINTEGER being 32 bits
# wide on the 32-bit x86 target changes what a program prints or warns, the
# model of that target writes NAME.x86.out and NAME.x86.warn beside the
# program; a table of 64-bit values states its target in NAME.configs and
# has a 32-bit twin.
#
# Each .bas file it writes ends with a line that names this script: change
# the script and run it again rather than edit its output. --check writes
# into a temporary folder and compares with the folder given (the test
# programs.ops_generated), without changing it.
#
# usage: tests/harness/gen_ops_programs.py [--check] tests/programs
import math, os, shutil, struct, sys, tempfile

CHECK = len(sys.argv) > 1 and sys.argv[1] == "--check"
ARGS = sys.argv[2:] if CHECK else sys.argv[1:]
TARGET = ARGS[0] if ARGS else "tests/programs"
OUT = tempfile.mkdtemp(prefix="zvc-ops-") if CHECK else TARGET
WRITTEN = []
MARK = "' Written by tests/harness/gen_ops_programs.py: change the script and run it again\n"

def write(path, text):
    if path.endswith(".bas"):
        text += MARK
    with open(path, "w") as f:
        f.write(text)
    WRITTEN.append(os.path.basename(path))

def wrap(v, bits, signed=True):
    v &= (1 << bits) - 1
    if signed and v >= 1 << (bits - 1):
        v -= 1 << bits
    return v

def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q

def mod(a, b):
    return a - trunc_div(a, b) * b

def g16(x):
    # as printf's "%.16g" writes it: a negative zero is "-0"
    s = "%.16g" % x
    if "e" not in s and "." in s:
        s = s.rstrip("0").rstrip(".")
    return s

def g7(x):
    s = "%.7g" % x
    if "e" not in s and "." in s:
        s = s.rstrip("0").rstrip(".")
    return s

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

class Printer:
    def __init__(self, qb=False):
        self.qb = qb
    def num(self, text, negative):
        t = ("" if negative else " ") + text
        return t + (" " if self.qb else "")
    def int(self, v):
        return self.num(str(v), v < 0)
    def dbl(self, v):
        return self.num(g16(v), v < 0 or (v == 0 and math.copysign(1, v) < 0))
    def sng(self, v):
        return self.num(g7(v), v < 0)

def lit(v):
    return "(%s)" % v

def write_lines(path, lines):
    write(path, "\n".join(lines) + "\n")

def write_x86(name, out, out86, warn=None, warn86=None):
    """The 32-bit x86 expectations of a program, where they differ."""
    base = "%s/%s" % (OUT, name)
    if out86 != out:
        write_lines(base + ".x86.out", out86)
    if (warn86 or []) != (warn or []):
        write_lines(base + ".x86.warn", warn86 or [])

def write_configs(name, rules):
    write_lines("%s/%s.configs" % (OUT, name), rules)

# The x86 configurations: INTEGER and UINTEGER are 32 bits wide there.
X86 = ["x86-*"]

# ---- integers ---------------------------------------------------------------------------------

def int_ops(bits, signed_name):
    def tf(x):
        return -1 if x else 0
    return [
        ("+", lambda a, b: wrap(a + b, bits)),
        ("-", lambda a, b: wrap(a - b, bits)),
        ("*", lambda a, b: wrap(a * b, bits)),
        ("\\", lambda a, b: None if b == 0 or (a == -(1 << (bits - 1)) and b == -1) else wrap(trunc_div(a, b), bits)),
        ("mod", lambda a, b: None if b == 0 or (a == -(1 << (bits - 1)) and b == -1) else wrap(mod(a, b), bits)),
        ("and", lambda a, b: wrap(a & b, bits)),
        ("or", lambda a, b: wrap(a | b, bits)),
        ("xor", lambda a, b: wrap(a ^ b, bits)),
        ("eqv", lambda a, b: wrap(~(a ^ b), bits)),
        ("imp", lambda a, b: wrap(~a | b, bits)),
        ("=", lambda a, b: tf(a == b)),
        ("<>", lambda a, b: tf(a != b)),
        ("<", lambda a, b: tf(a < b)),
        (">", lambda a, b: tf(a > b)),
        ("<=", lambda a, b: tf(a <= b)),
        (">=", lambda a, b: tf(a >= b)),
        ("andalso", lambda a, b: tf(a != 0 and b != 0)),
        ("orelse", lambda a, b: tf(a != 0 or b != 0)),
    ]

def write_int_program(name, lang, suffix, bits, values, shifts, opts_lines, litsuffix="", configs=None):
    p = Printer(qb=(lang == "qb"))
    def lit(v):
        return "(%d%s)" % (v, litsuffix)
    src = ["' Integer operators (%d bits) on variables and on constants: each line" % bits,
           "' prints the operation, its value computed at run time and its value",
           "' folded at compile time."]
    out = []
    for a, b in values:
        src.append("a%s = %d : b%s = %d" % (suffix, a, suffix, b))
        for op, fn in int_ops(bits, suffix):
            r = fn(a, b)
            if r is None:
                continue
            label = "%d %s %d" % (a, op, b)
            src.append('print "%s"; a%s %s b%s; %s %s %s' % (label, suffix, op, suffix, lit(a), op, lit(b)))
            out.append(label + p.int(r) + p.int(r))
        # division and power are computed in double
        if b != 0:
            label = "%d / %d" % (a, b)
            src.append('print "%s"; a%s / b%s; %s / %s' % (label, suffix, suffix, lit(a), lit(b)))
            out.append(label + p.dbl(a / b) + p.dbl(a / b))
        if 0 <= b <= 4:
            label = "%d ^ %d" % (a, b)
            v = float(a) ** b
            src.append('print "%s"; a%s ^ b%s; %s ^ %s' % (label, suffix, suffix, lit(a), lit(b)))
            out.append(label + p.dbl(v) + p.dbl(v))
        for op, fn in (("-", lambda x: wrap(-x, bits)), ("not", lambda x: wrap(~x, bits))):
            label = "%s %d" % (op, a)
            src.append('print "%s"; %s a%s; %s %s' % (label, op, suffix, op, lit(a)))
            out.append(label + p.int(fn(a)) + p.int(fn(a)))
    for a, n in shifts:
        src.append("a%s = %d : n%s = %d" % (suffix, a, suffix, n))
        for op in ("shl", "shr"):
            r = wrap(a << n, bits) if op == "shl" else wrap(a, bits) >> n
            label = "%d %s %d" % (a, op, n)
            src.append('print "%s"; a%s %s n%s; %s %s %s' % (label, suffix, op, suffix, lit(a), op, lit(n)))
            out.append(label + p.int(r) + p.int(r))
    write("%s/%s.bas" % (OUT, name), "\n".join(src) + "\n")
    write("%s/%s.out" % (OUT, name), "\n".join(out) + "\n")
    write("%s/%s.opts" % (OUT, name), "\n".join(opts_lines) + "\n")
    if configs:
        write_configs(name, configs)

I64MIN = -(1 << 63)
I64MAX = (1 << 63) - 1
write_int_program(
    "ops_integer", "deprecated", "%", 64,
    [(7, 2), (-7, 2), (7, -2), (-7, -2), (0, 5), (1, -1), (-1, 1), (12, 10),
     (2147483647, 2), (-2147483648, -1), (I64MAX, 1), (I64MIN, 2), (I64MIN, -1), (I64MAX, I64MIN)],
    [(1, 3), (-8, 1), (-1, 63), (I64MIN, 63), (5, 0), (3, 40)],
    ["-lang", "deprecated"],
    configs=["skip %s: INTEGER is 64 bits wide in this table; ops_integer_x86 is its 32-bit twin" % " ".join(X86)])

# the same operators where INTEGER has 32 bits
write_int_program(
    "ops_integer_x86", "deprecated", "%", 32,
    [(7, 2), (-7, 2), (7, -2), (-7, -2), (0, 5), (1, -1), (-1, 1), (12, 10), (32767, 2), (-32768, -1),
     (2147483647, 1), (-2147483648, 2), (-2147483648, -1), (2147483647, -2147483648)],
    [(1, 3), (-8, 1), (-1, 31), (-2147483648, 31), (5, 0), (3, 20)],
    ["-lang", "deprecated"],
    configs=["only %s: INTEGER is 32 bits wide in this table; ops_integer is its 64-bit twin" % " ".join(X86)])

# qb: INTEGER (%) has 16 bits and operands are not promoted; the constants
# stay within 16 bits so that they are INTEGER literals too
write_int_program(
    "ops_qb_integer", "qb", "%", 16,
    [(7, 2), (-7, 2), (7, -2), (-7, -2), (0, 5), (1, -1), (12, 10), (32767, 1), (32767, 2), (-32767, -2),
     (300, 300), (32767, 32767)],
    [], ["-lang", "qb"])

I32MIN = -(1 << 31)
I32MAX = (1 << 31) - 1

# qb: LONG (&) operations in 32 bits; the smallest value divided by -1 would
# trap in 32 bits and is left out
write_int_program(
    "ops_qb_long", "qb", "&", 32,
    [(7, 2), (-7, 2), (300, 300), (I32MAX, 1), (I32MAX, I32MAX), (-I32MAX, -2), (100000, 3), (I32MIN, 1)],
    [], ["-lang", "qb"], "&")

# LONG variables are promoted to INTEGER before an operator applies: the
# operations are the 64-bit ones, and a LONG division of the smallest
# value by -1 gives 2147483648
def write_long_program():
    p = Printer()
    src = ["' LONG operands are promoted to INTEGER: the 64-bit operation on",
           "' variables and on constants, also for the smallest value divided by -1."]
    out = []
    # on the 32-bit target INTEGER is as wide as LONG: the operations wrap at
    # 32 bits, and the smallest value divided by -1 wraps to itself (MOD
    # gives 0), where the folded constant warns
    out86, warn86 = [], []
    ops86 = dict(int_ops(32, "&"))
    for a, b in [(7, 2), (-7, 2), (I32MIN, -1), (I32MAX, I32MAX), (I32MIN, I32MIN), (I32MIN, 1), (-1, I32MIN)]:
        src.append("a& = %d : b& = %d" % (a, b))
        for op, fn in int_ops(64, "&"):
            r = fn(a, b)
            if r is None:
                continue
            label = "%d %s %d" % (a, op, b)
            src.append('print "%s"; a& %s b&; %s %s %s' % (label, op, lit(a), op, lit(b)))
            out.append(label + p.int(r) + p.int(r))
            r86 = ops86[op](a, b)
            if r86 is None:
                r86 = I32MIN if op == "\\" else 0
                warn86.append("warning 25 line %d" % len(src))
            out86.append(label + p.int(r86) + p.int(r86))
    # stored back into a LONG the value wraps to 32 bits
    src.append("a& = %d : b& = -1 : c& = a& \\ b& : print c&" % I32MIN)
    out.append(p.int(I32MIN))
    src.append("a& = %d : b& = 1 : c& = a& + b& : print c&" % I32MAX)
    out.append(p.int(I32MIN))
    out86 += out[-2:]
    write("%s/ops_long.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_long.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_long.opts" % OUT, "-lang\ndeprecated\n")
    write_x86("ops_long", out, out86, [], warn86)

write_long_program()

# ---- floating point ---------------------------------------------------------------------------

def round_even(x):
    return int(round(x))

def flit(v, suffix):
    return "(%r%s)" % (v, "!" if suffix == "!" else "")

def write_float_program():
    p = Printer()
    src = ["' SINGLE and DOUBLE operators on variables and on constants; integer",
           "' operators round their floating-point operands to the nearest even",
           "' integer first."]
    out = []
    pairs = [(1.5, 2.25), (-3.75, 0.5), (7.5, 2.0), (6.5, 4.0), (-2.5, -1.5), (0.5, 8.0)]
    def tf(x):
        return -1 if x else 0
    for suffix, show, conv in (("#", p.dbl, float), ("!", p.sng, f32)):
        for a, b in pairs:
            src.append("a%s = %r : b%s = %r" % (suffix, a, suffix, b))
            ops = [("+", lambda: show(conv(a + b))), ("-", lambda: show(conv(a - b))),
                   ("*", lambda: show(conv(a * b))), ("/", lambda: show(conv(a / b))),
                   ("\\", lambda: p.int(trunc_div(round_even(a), round_even(b))) if round_even(b) else None),
                   ("mod", lambda: p.int(mod(round_even(a), round_even(b))) if round_even(b) else None),
                   ("and", lambda: p.int(round_even(a) & round_even(b))),
                   ("or", lambda: p.int(round_even(a) | round_even(b))),
                   ("=", lambda: p.int(tf(a == b))), ("<>", lambda: p.int(tf(a != b))),
                   ("<", lambda: p.int(tf(a < b))), (">", lambda: p.int(tf(a > b))),
                   ("<=", lambda: p.int(tf(a <= b))), (">=", lambda: p.int(tf(a >= b))),
                   ("andalso", lambda: p.int(tf(a != 0 and b != 0))), ("orelse", lambda: p.int(tf(a != 0 or b != 0)))]
            for op, fn in ops:
                r = fn()
                if r is None:
                    continue
                label = "%r %s %r" % (a, op, b)
                src.append('print "%s"; a%s %s b%s; %s %s %s' % (label, suffix, op, suffix, flit(a, suffix), op, flit(b, suffix)))
                out.append(label + r + r)
            # ^ is computed in double
            v = math.pow(a, b) if a > 0 or b == int(b) else None
            if v is not None:
                label = "%r ^ %r" % (a, b)
                src.append('print "%s"; a%s ^ b%s; %s ^ %s' % (label, suffix, suffix, flit(a, suffix), flit(b, suffix)))
                out.append(label + p.dbl(v) + p.dbl(v))
            for op, r in (("-", show(conv(-a))), ("not", p.int(~round_even(a)))):
                label = "%s %r" % (op, a)
                src.append('print "%s"; %s a%s; %s %s' % (label, op, suffix, op, flit(a, suffix)))
                out.append(label + r + r)
    text = "\n".join(src) + "\n"
    text = text.replace("'(", "(").replace(")'", ")")
    write("%s/ops_float.bas" % OUT, text)
    write("%s/ops_float.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_float.opts" % OUT, "-lang\ndeprecated\n")

write_float_program()

# ---- strings ------------------------------------------------------------------------------------

def write_string_program():
    p = Printer()
    src = ["' String comparisons and concatenations on variables and on literals,",
           "' and the assignments the compiler turns into appends."]
    out = []
    def tf(x):
        return -1 if x else 0
    pairs = [("abc", "abd"), ("ab", "abc"), ("b", "abc"), ("", ""), ("x", "x"), ("", "a"), ("Z", "a")]
    for a, b in pairs:
        src.append('a$ = "%s" : b$ = "%s"' % (a, b))
        for op, fn in (("=", lambda: a == b), ("<>", lambda: a != b), ("<", lambda: a < b), (">", lambda: a > b),
                       ("<=", lambda: a <= b), (">=", lambda: a >= b)):
            label = '"%s" %s "%s"' % (a, op, b)
            src.append('print "%s"; a$ %s b$; "%s" %s "%s"' % (label.replace('"', "'"), op, a, op, b))
            out.append(label.replace('"', "'") + p.int(tf(fn())) + p.int(tf(fn())))
        src.append('print a$ + b$ + "|"; "%s" + "%s" + "|"' % (a, b))
        out.append(a + b + "|" + a + b + "|")
    src += ['s$ = "ab" : t$ = "cd"',
            's$ = s$ + "x" + t$ : print s$',
            'u$ = s$ + "-" + t$ + "-" + s$ : print u$',
            's$ = s$ + s$ : print s$',
            's$ = t$ + s$ : print s$',
            's$ = "" : s$ = s$ + t$ + t$ : print s$ + "|"',
            'n% = 42 : print "n=" & n%; "n=" & 42; 1.5 & "!"']
    s = "abxcd"
    out.append(s)
    out.append(s + "-cd-" + s)
    s = s + s
    out.append(s)
    s = "cd" + s
    out.append(s)
    out.append("cdcd|")
    out.append("n=42n=421.5!")
    write("%s/ops_string.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_string.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_string.opts" % OUT, "-lang\ndeprecated\n")

write_string_program()

# ---- conversions between numbers ------------------------------------------------------------------

def write_conversion_program():
    p = Printer()
    src = ["' Conversions between numbers by assignment: from a variable at run time",
           "' and from a constant at compile time; floating-point values round to the",
           "' nearest integer, ties to even."]
    out = []
    n = 0
    for v in [2.5, 3.5, -2.5, -3.5, 0.5, 1.5, 2.4, 2.6, -0.5, -2.6, 1000000000.5, 123456.75]:
        for suffix in ("%", "&"):
            src.append("d# = %r : x%s = d# : y%s = %r : print \"%r\"; x%s; y%s" % (v, suffix, suffix, v, v, suffix, suffix))
            r = round_even(v)
            out.append(repr(v) + p.int(r) + p.int(r))
        src.append("s! = %r! : x& = s! : y& = %r! : print \"%r!\"; x&; y&" % (v, v, v))
        r = round_even(f32(v))
        out.append(repr(v) + "!" + p.int(r) + p.int(r))
    # on the 32-bit target a% keeps the low 32 bits of a wider constant, which warns
    out86, warn86 = list(out), []
    for v in [5, -5, 2147483647, -2147483648, 16777217, 9007199254740993]:
        src.append("a%% = %d : s! = a%% : t! = %d : d# = a%% : e# = %d : print \"%d\"; s!; t!; d#; e#" % (v, v, v, v))
        out.append(str(v) + p.sng(f32(v)) + p.sng(f32(v)) + p.dbl(float(v)) + p.dbl(float(v)))
        a = wrap(v, 32)
        out86.append(str(v) + p.sng(f32(a)) + p.sng(f32(v)) + p.dbl(float(a)) + p.dbl(float(v)))
        if a != v:
            warn86.append("warning 25 line %d" % len(src))
    n64 = len(out)
    for v in [-5, 7, -2147483648]:
        src.append("x& = %d : a%% = x& : print \"%d\"; a%%" % (v, v))
        out.append(str(v) + p.int(v))
    src.append('d# = 0.1 : s! = d# : t! = 0.1 : print s!; t!')
    out.append(p.sng(f32(0.1)) + p.sng(f32(0.1)))
    src.append('print val("12.5") + 1; val("-3.5"); val("1e3"); val(" 7x")')
    out.append(p.dbl(13.5) + p.dbl(-3.5) + p.dbl(1000.0) + p.dbl(7.0))
    out86 += out[n64:]
    write("%s/ops_conversion.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_conversion.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_conversion.opts" % OUT, "-lang\ndeprecated\n")
    write_x86("ops_conversion", out, out86, [], warn86)

write_conversion_program()

# ---- diagnostics of folding ------------------------------------------------------------------------

def write_warning_program():
    p = Printer()
    src = ["' Warnings of constant folding and conversions, with the values they fold to."]
    out, warn = [], []
    def add(line, value, warning):
        src.append(line)
        out.append(value)
        if warning:
            warn.append("warning %d line %d" % (warning, len(src)))
    add("print (-9223372036854775808) \\ (-1)", p.int(-(1 << 63)), 25)
    add("print (-9223372036854775808) mod (-1)", p.int(0), 25)
    add("print (1) shl (65)", p.int(2), 33)
    add("a% = 1 : print a% shl 70", p.int(64), 33)
    add("print -1 < 9223372036854775808", p.int(0), 35)
    add("y& = 4294967297 : print y&", p.int(1), 25)
    add("y& = 2147483648 : print y&", p.int(-(1 << 31)), 0)
    add("y& = -2147483648 : print y&", p.int(-(1 << 31)), 0)
    write("%s/ops_warnings.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_warnings.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_warnings.warn" % OUT, "\n".join(warn) + "\n")
    write("%s/ops_warnings.opts" % OUT, "-lang\ndeprecated\n")
    # a constant division by zero is an error; the program does not compile
    err = ["' A constant division by zero is error 100, also beside variables.",
           "print 7 \\ 0", "a% = 7 : print a% mod 0"]
    write("%s/ops_divzero.bas" % OUT, "\n".join(err) + "\n")
    write("%s/ops_divzero.err" % OUT, "error 100 line 2\nerror 100 line 3\n")
    write("%s/ops_divzero.opts" % OUT, "-lang\ndeprecated\n")

write_warning_program()

# ---- every integer size ------------------------------------------------------------------------------

SIZED = [
    # type, bits, signed, pairs
    ("byte", 8, True, [(100, 27), (-100, 3), (-128, -1), (127, 127), (-7, 2)]),
    ("ubyte", 8, False, [(200, 100), (255, 255), (7, 2), (0, 9)]),
    ("short", 16, True, [(30000, 30000), (-32768, -1), (-7, 2), (1234, -56)]),
    ("ushort", 16, False, [(65535, 2), (40000, 30000), (7, 2)]),
    ("long", 32, True, [(2147483647, 2147483647), (-2147483648, -1), (-7, 2), (100000, -3)]),
    ("ulong", 32, False, [(4294967295, 4294967295), (4000000000, 3), (7, 2)]),
    ("integer", 64, True, [(9223372036854775807, 2), (-7, 2), (3037000499, 3037000499)]),
    ("uinteger", 64, False, [(18446744073709551615, 2), (9223372036854775808, 3), (7, 2), (1, 18446744073709551615)]),
    ("longint", 64, True, [(-9223372036854775807, -2), (7, -2), (123456789012, 1000)]),
    ("ulongint", 64, False, [(18446744073709551614, 7), (12345678901234567890, 10), (2, 3)]),
]

# The type an operand of an integer type is promoted to (its width and
# whether it is unsigned) on a target with pointers of ptrbits bits.
def promoted(tname, ptrbits):
    if ptrbits == 64:
        return 64, tname in ("uinteger", "ulongint")
    if tname in ("longint", "ulongint"):
        return 64, tname == "ulongint"
    return 32, tname in ("ulong", "uinteger")

def write_sized_program(name, table, ptrbits, configs):
    p = Printer()
    if ptrbits == 64:
        head = ["' Operators on every integer size, signed and unsigned: the operands are",
                "' promoted (to INTEGER, or to UINTEGER for the 64-bit unsigned types)",
                "' before the operator applies, on variables and on constants alike."]
    else:
        head = ["' Operators on every integer size, signed and unsigned, where INTEGER has",
                "' 32 bits: the operands are promoted (to INTEGER, to UINTEGER for ULONG;",
                "' LONGINT and ULONGINT stay) before the operator applies, on variables and",
                "' on constants alike."]
    src = list(head)
    out, warn = [], []
    def tf(x):
        return -1 if x else 0
    n = 0
    for tname, bits, signed, pairs in table:
        width, unsigned = promoted(tname, ptrbits)
        def val(v):
            return wrap(v, width, not unsigned)
        def show(v):
            return p.int(wrap(v, width, not unsigned))
        for a, b in pairs:
            n += 1
            src.append("dim a%d as %s, b%d as %s" % (n, tname, n, tname))
            src.append("a%d = %d : b%d = %d" % (n, a, n, b))
            ca, cb = "cast(%s, %d)" % (tname, a), "cast(%s, %d)" % (tname, b)
            A, B = val(a), val(b)
            ua, ub = a % (1 << width), b % (1 << width)
            ops = [("+", show(A + B)), ("-", show(A - B)), ("*", show(A * B)),
                   ("and", show(A & B)), ("or", show(A | B)), ("xor", show(A ^ B)),
                   ("=", p.int(tf(A == B))), ("<>", p.int(tf(A != B))),
                   ("<", p.int(tf(A < B))), (">", p.int(tf(A > B))),
                   ("<=", p.int(tf(A <= B))), (">=", p.int(tf(A >= B))),
                   ("andalso", p.int(tf(A != 0 and B != 0))), ("orelse", p.int(tf(A != 0 or B != 0)))]
            if B != 0:
                if unsigned:
                    ops += [("\\", show(ua // ub)), ("mod", show(ua % ub))]
                elif not (A == -(1 << (width - 1)) and B == -1):
                    ops += [("\\", show(trunc_div(A, B))), ("mod", show(mod(A, B)))]
                ops.append(("/", p.dbl(float(A) / float(B))))
            for op, r in ops:
                label = "%s %d %s %d" % (tname, a, op, b)
                src.append('print "%s"; a%d %s b%d; %s %s %s' % (label, n, op, n, ca, op, cb))
                out.append(label + r + r)
            for op, r in (("-", p.int(wrap(-A, width))), ("not", show(~A))):
                label = "%s %s %d" % (tname, op, a)
                src.append('print "%s"; %s a%d; %s %s' % (label, op, n, op, ca))
                out.append(label + r + r)
                # negating an unsigned constant above the largest signed value changes its sign
                if op == "-" and unsigned and ua > 1 << (width - 1):
                    warn.append("warning 5 line %d" % len(src))
            for count in (1, 3):
                for op in ("shl", "shr"):
                    if op == "shl":
                        r = show(A << count)
                    else:
                        r = show(ua >> count if unsigned else A >> count)
                    label = "%s %d %s %d" % (tname, a, op, count)
                    src.append('print "%s"; a%d %s %d; %s %s %d' % (label, n, op, count, ca, op, count))
                    out.append(label + r + r)
    write_lines("%s/%s.bas" % (OUT, name), src)
    write_lines("%s/%s.out" % (OUT, name), out)
    write_lines("%s/%s.warn" % (OUT, name), warn)
    write_configs(name, configs)

write_sized_program("ops_sized", SIZED, 64,
                    ["skip %s: the INTEGER and UINTEGER rows hold 64-bit values; ops_sized_x86 is the 32-bit twin"
                     % " ".join(X86)])

# the same where INTEGER and UINTEGER have 32 bits
SIZED_X86 = [row if row[0] not in ("integer", "uinteger") else
             {"integer": ("integer", 32, True, [(2147483647, 2), (-7, 2), (46340, 46341)]),
              "uinteger": ("uinteger", 32, False, [(4294967295, 2), (2147483648, 3), (7, 2), (1, 4294967295)])}[row[0]]
             for row in SIZED]
write_sized_program("ops_sized_x86", SIZED_X86, 32,
                    ["only %s: INTEGER and UINTEGER are 32 bits wide in this table; ops_sized is the 64-bit twin"
                     % " ".join(X86)])

# ---- booleans and pointers -----------------------------------------------------------------------------

def write_boolean_program():
    src = ["' BOOLEAN operators: two booleans give a boolean, on variables and on",
           "' constants; stored as numbers they are -1 and 0."]
    out = []
    names = {True: "true", False: "false"}
    ops = [("and", lambda a, b: a and b), ("or", lambda a, b: a or b), ("xor", lambda a, b: a != b),
           ("eqv", lambda a, b: a == b), ("imp", lambda a, b: (not a) or b), ("=", lambda a, b: a == b),
           ("<>", lambda a, b: a != b), ("andalso", lambda a, b: a and b), ("orelse", lambda a, b: a or b)]
    src.append("dim a as boolean, b as boolean, i as integer")
    for x in (True, False):
        for y in (True, False):
            src.append("a = %s : b = %s" % (names[x], names[y]))
            for op, fn in ops:
                label = "%s %s %s " % (names[x], op, names[y])
                src.append('print "%s"; a %s b; %s %s %s' % (label, op, names[x], op, names[y]))
                out.append(label + names[fn(x, y)] + names[fn(x, y)])
        label = "not %s " % names[x]
        src.append('print "%s"; not a; not %s' % (label, names[x]))
        out.append(label + names[not x] + names[not x])
        src.append('i = a : print i; : i = %s : print i' % names[x])
        v = "-1" if x else " 0"
        out.append(v + v)
    # integer to boolean: any value but 0 is true
    for v in (5, 0, -1):
        src.append("i = %d : a = i : print a" % v)
        out.append(names[v != 0])
    # a boolean beside a number: the boolean counts as -1 or 0, with warning 38
    src.append("a = true : print a and 5; a or 8; true and 5")
    out.append(" 5-1 5")
    write("%s/ops_boolean.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_boolean.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_boolean.warn" % OUT, "warning 38 line %d\nwarning 38 line %d\n" % (len(src), len(src)))

write_boolean_program()

def write_pointer_program():
    p = Printer()
    src = ["' Pointer arithmetic counts in elements of the pointed-to type; the",
           "' difference of two pointers counts elements too; on variables and on",
           "' constant addresses alike."]
    out, out86 = [], []
    for tname, size in (("byte", 1), ("short", 2), ("long", 4), ("double", 8), ("integer", 8)):
        # the program's addresses are the same on the 32-bit target, its INTEGER has 4 bytes
        size86 = 4 if tname == "integer" else size
        values86 = [(16 + 6 * size - 16) // size86, 16 + size86, 16 + 2 * size86, 16 + 6 * size - 2 * size86, -1, 0]
        src.append("dim p%s as %s ptr, q%s as %s ptr" % (tname, tname, tname, tname))
        src.append("p%s = cast(%s ptr, 16) : q%s = cast(%s ptr, %d)" % (tname, tname, tname, tname, 16 + 6 * size))
        cp, cq = "cast(%s ptr, 16)" % tname, "cast(%s ptr, %d)" % (tname, 16 + 6 * size)
        for label, var, const, value in (("q - p", "q%s - p%s" % (tname, tname), "%s - %s" % (cq, cp), 6),
                                         ("p + 1", "p%s + 1" % tname, "%s + 1" % cp, 16 + size),
                                         ("2 + p", "2 + p%s" % tname, "2 + %s" % cp, 16 + 2 * size),
                                         ("q - 2", "q%s - 2" % tname, "%s - 2" % cq, 16 + 4 * size),
                                         ("p < q", "p%s < q%s" % (tname, tname), "%s < %s" % (cp, cq), -1),
                                         ("p = q", "p%s = q%s" % (tname, tname), "%s = %s" % (cp, cq), 0)):
            l = "%s ptr %s" % (tname, label)
            src.append('print "%s"; %s; %s' % (l, var, const))
            out.append(l + p.int(value) + p.int(value))
            v86 = values86[len(out86) % 6]
            out86.append(l + p.int(v86) + p.int(v86))
    src += ["dim x as long, px as long ptr",
            "x = 41 : px = @x : *px = *px + 1 : print x; px[0]; *px = 42"]
    out.append(p.int(42) + p.int(42) + p.int(-1))
    out86.append(out[-1])
    write("%s/ops_pointer.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_pointer.out" % OUT, "\n".join(out) + "\n")
    write_x86("ops_pointer", out, out86)

write_pointer_program()

# ---- assignments -----------------------------------------------------------------------------------

def write_assign_program():
    # (source line, expected output line or None, warning number or 0)
    rows = [
        ("' Assignments: fixed-length and zstring destinations, self-appends and", None, 0),
        ("' split concatenations, records, enums and pointers with their warnings.", None, 0),
        ("dim s as string * 5, z as zstring * 8, t as string", None, 0),
        ('s = "abcdefg" : print s; "|"', "abcde|", 0),
        ('s = "ab" : print s; "|"', "ab|", 0),
        ('s = s + "xyz" : print s; "|"', "abxyz|", 0),
        ('s = "a" + "b" + s : print s; "|"', "ababx|", 0),
        ('z = "hello world" : print z; "|"', "hello w|", 0),
        ('z = "he" : z = z + "llo" + "!" : print z; "|"', "hello!|", 0),
        ('z = "x" + z + "y" : print z; "|"', "xhello!|", 0),
        ('t = z + s : print t; "|"', "xhello!ababx|", 0),
        ("t = t + t : print t", "xhello!ababxxhello!ababx", 0),
        ('t = s + "-" + z + "-" + s : print t', "ababx-xhello!-ababx", 0),
        ('t = "<" + t + ">" : print t', "<ababx-xhello!-ababx>", 0),
        ("type rec", None, 0),
        ("  x as integer", None, 0),
        ("  d as double", None, 0),
        ("end type", None, 0),
        ("dim r1 as rec, r2 as rec", None, 0),
        ("r1.x = 3 : r1.d = 1.5 : r2 = r1 : r1.d = 2.5 : print r2.x; r2.d; r1.d", " 3 1.5 2.5", 0),
        ("enum e", None, 0),
        ("  a0, a1, a2", None, 0),
        ("end enum", None, 0),
        ("dim c as e", None, 0),
        ("c = 2.5 : print c", " 2", 5),
        ("c = a1 + 1 : print c", " 2", 0),
        ("dim i as integer, j as integer, p as integer ptr, b as boolean", None, 0),
        ("p = @i : i = 42 : print *p", " 42", 0),
        ("j = p : p = j : print *p", " 42", 5),
        ("b = 5 : print b", "true", 25),
    ]
    src, out, warn = [], [], []
    for line, expected, w in rows:
        src.append(line)
        if expected is not None:
            out.append(expected)
        if w:
            warn.append("warning %d line %d" % (w, len(src)))
        if line.startswith("j = p"):
            warn.append("warning 4 line %d" % len(src))
    write("%s/ops_assign.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_assign.out" % OUT, "\n".join(out) + "\n")
    write("%s/ops_assign.warn" % OUT, "\n".join(warn) + "\n")

write_assign_program()

# ---- conversions between every pair of numeric types -----------------------------------------------

NUMERIC = {
    # name: (kind, bits, signed)
    "byte": ("int", 8, True), "ubyte": ("int", 8, False), "short": ("int", 16, True),
    "ushort": ("int", 16, False), "long": ("int", 32, True), "ulong": ("int", 32, False),
    "integer": ("int", 64, True), "uinteger": ("int", 64, False), "longint": ("int", 64, True),
    "ulongint": ("int", 64, False), "single": ("float", 32, True), "double": ("float", 64, True),
    "boolean": ("bool", 1, True),
}

SOURCE_VALUES = {
    "byte": [-128, -1, 0, 100, 127], "ubyte": [0, 200, 255], "short": [-32768, -300, 12345, 32767],
    "ushort": [40000, 65535, 7], "long": [-2147483648, -70000, 2147483647], "ulong": [4294967295, 3000000000, 9],
    "integer": [-9223372036854775808, -5, 9223372036854775807, 16777217],
    "uinteger": [18446744073709551615, 9007199254740993, 300], "longint": [-123456789012345, 65536],
    "ulongint": [12345678901234567890, 1], "single": [2.5, -3.5, 0.5, 100.25, 16777216.0],
    "double": [2.5, 3.5, -2.5, 0.1, 1.5, -0.5, 1e10, 2147483647.5], "boolean": [True, False],
}

def int_range(bits, signed):
    return (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)

def convert_value(v, src, dst, numeric=NUMERIC):
    """The value of v (a source value) in the destination type, or None when a
    floating-point value is outside the destination's range (its value is
    not defined then)."""
    skind = numeric[src][0]
    dkind, dbits, dsigned = numeric[dst]
    if skind == "bool":
        v = -1 if v else 0
    if skind == "float":
        v = float(f32(v)) if src == "single" else float(v)
    if dkind == "bool":
        return v != 0
    if dkind == "float":
        return f32(float(v)) if dst == "single" else float(v)
    if skind == "float":
        r = round_even(v)
        lo, hi = int_range(dbits, dsigned)
        if not lo <= r <= hi:
            return None
        return r
    return wrap(v, dbits, dsigned)

def show_value(p, v, dst):
    kind = NUMERIC[dst][0]
    if kind == "bool":
        return "true" if v else "false"
    if kind == "float":
        return p.sng(v) if dst == "single" else p.dbl(v)
    return p.int(v)

def literal_of(v, src):
    kind = NUMERIC[src][0]
    if kind == "bool":
        return "true" if v else "false"
    if kind == "float":
        return "cast(%s, %r)" % (src, v)
    return "cast(%s, %d)" % (src, v)

SIZED_RANGE = {8: (-128, 255), 16: (-32768, 65535), 32: (-2147483648, 4294967295)}

def constant_warns(v, src, dst, numeric=NUMERIC):
    """Whether the constant conversion reports warning 25: the value does not
    fit the destination, either signedness of its size accepted."""
    skind = numeric[src][0]
    dkind, dbits, _ = numeric[dst]
    if skind == "bool":
        v = -1 if v else 0
    if skind == "float":
        v = float(f32(v)) if src == "single" else float(v)
    if dkind == "bool":
        # the 64-bit value as a signed integer
        iv = round_even(v) if skind == "float" else wrap(v, 64)
        return iv not in (-1, 0, 1)
    if dkind == "float":
        return False
    if dbits in SIZED_RANGE:
        lo, hi = SIZED_RANGE[dbits]
        if skind != "float" and not numeric[src][2] and skind != "bool":
            return v > hi
        return not lo <= v <= hi
    return skind == "float" and not -(2.0 ** 63) <= v <= 2.0 ** 64

def write_conversion_matrix(name, numeric, source_values, configs):
    p = Printer()
    src = ["' Conversions between every pair of numeric types by assignment: from a",
           "' variable at run time and from a constant at compile time. Floating-point",
           "' values round to the nearest integer, ties to even."]
    out = []
    names = list(numeric)
    warn = []
    src.append("dim " + ", ".join("s_%s as %s" % (n, n) for n in names))
    src.append("dim " + ", ".join("d_%s as %s" % (n, n) for n in names))
    for s in names:
        for v in source_values[s]:
            src.append("s_%s = %s" % (s, literal_of(v, s)))
            for d in names:
                r = convert_value(v, s, d, numeric)
                if r is None:
                    continue
                label = "%s %s to %s" % (s, literal_of(v, s).replace("cast(%s, " % s, "").rstrip(")"), d)
                src.append('d_%s = s_%s : print "%s"; d_%s; : d_%s = %s : print d_%s' %
                           (d, s, label, d, d, literal_of(v, s), d))
                out.append(label + show_value(p, r, d) + show_value(p, r, d))
                if constant_warns(v, s, d, numeric):
                    warn.append("warning 25 line %d" % len(src))
    # text to numbers: VAL gives a double, converted like any other
    for text, value in (("2.5", 2.5), ("-3.5", -3.5), ("1e3", 1000.0), (" 7x", 7.0), ("&h10", 16.0)):
        for d in ("integer", "ubyte", "single", "double"):
            r = convert_value(value, "double", d, numeric)
            if r is None:
                continue
            label = 'val("%s") to %s' % (text, d)
            src.append('d_%s = val("%s") : print "%s"; d_%s; : d_%s = %r : print d_%s' %
                       (d, text, label.replace('"', "'"), d, d, value, d))
            out.append(label.replace('"', "'") + show_value(p, r, d) + show_value(p, r, d))
    write_lines("%s/%s.bas" % (OUT, name), src)
    write_lines("%s/%s.out" % (OUT, name), out)
    write_lines("%s/%s.warn" % (OUT, name), warn)
    write_configs(name, configs)

write_conversion_matrix("ops_convert_all", NUMERIC, SOURCE_VALUES,
                        ["skip %s: the INTEGER and UINTEGER values are 64-bit ones; ops_convert_all_x86 is the 32-bit twin"
                         % " ".join(X86)])

# the same where INTEGER and UINTEGER have 32 bits
NUMERIC_X86 = dict(NUMERIC, integer=("int", 32, True), uinteger=("int", 32, False))
SOURCE_VALUES_X86 = dict(SOURCE_VALUES, integer=[-2147483648, -5, 2147483647, 16777217],
                         uinteger=[4294967295, 3000000000, 300])
write_conversion_matrix("ops_convert_all_x86", NUMERIC_X86, SOURCE_VALUES_X86,
                        ["only %s: INTEGER and UINTEGER are 32 bits wide in this table; ops_convert_all is the 64-bit twin"
                         % " ".join(X86)])

# ---- numbers to text -----------------------------------------------------------------------------------

def write_to_string_program():
    src = ["' Numbers to text through &: the runtime's text of a variable and the",
           "' compile-time text of a constant are the same."]
    out = []
    names = list(NUMERIC)
    src.append("dim " + ", ".join("v_%s as %s" % (n, n) for n in names))
    values = dict(SOURCE_VALUES)
    values["single"] = [0.1, 2.5, -3.75, 16777217.0, 1e-05, 3.4e38]
    values["double"] = [1.0 / 3, 0.1, -2.5, 2.5e20, 1e-05, 123456789012345.6]
    # on the 32-bit target INTEGER and UINTEGER keep the low 32 bits of a
    # wider constant, and both casts of such a line warn
    out86, warn86 = [], []
    for n in names:
        for v in values[n]:
            lit = literal_of(v, n)
            src.append('v_%s = %s : print "" & v_%s; "|"; "" & %s' % (n, lit, n, lit))
            kind = NUMERIC[n][0]
            if kind == "bool":
                text = "true" if v else "false"
            elif n == "single":
                text = g7(f32(v))
            elif n == "double":
                text = g16(v)
            else:
                text = str(wrap(v, NUMERIC[n][1], NUMERIC[n][2]))
            out.append(text + "|" + text)
            if n in ("integer", "uinteger"):
                text = str(wrap(v, 32, n == "integer"))
                if not SIZED_RANGE[32][0] <= v <= SIZED_RANGE[32][1]:
                    warn86 += ["warning 25 line %d" % len(src)] * 2
            out86.append(text + "|" + text)
    write("%s/ops_tostring.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_tostring.out" % OUT, "\n".join(out) + "\n")
    write_x86("ops_tostring", out, out86, [], warn86)

write_to_string_program()

# ---- unary math operators ------------------------------------------------------------------------------

def fix_of(v):
    return math.copysign(math.floor(abs(v)), v) if abs(v) < 2.0 ** 52 else v

def write_math_program():
    p = Printer()
    src = ["' The unary math operators on variables and on constants: INTEGER",
           "' operands keep their type, DOUBLE and SINGLE ones are computed in their",
           "' precision (the functions of the C library, as the runtime uses them)."]
    out = []
    exact = [("abs", abs), ("sgn", lambda v: float((v > 0) - (v < 0))), ("int", math.floor),
             ("fix", fix_of), ("frac", lambda v: v - fix_of(v))]
    inexact = [("sqr", math.sqrt), ("sin", math.sin), ("cos", math.cos), ("tan", math.tan),
               ("atn", math.atan), ("exp", math.exp), ("log", math.log)]
    src.append("dim d as double, s as single, i as integer")
    for v in [-2.5, 0.5, 2.25, 10.75, -0.0625, 100.0]:
        src.append("d = %r" % v)
        for name, fn in exact + inexact:
            if name in ("sqr", "log") and v <= 0:
                continue
            r = float(fn(v))
            label = "%s(%r)" % (name, v)
            src.append('print "%s"; %s(d); %s(%r)' % (label, name, name, v))
            out.append(label + p.dbl(r) + p.dbl(r))
    for v in [-2.5, 2.25, 0.5, 6.25]:
        src.append("s = %r!" % v)
        for name, fn in exact + [("sqr", math.sqrt)]:
            if name == "sqr" and v <= 0:
                continue
            r = f32(float(fn(v)))
            label = "%s(%r!)" % (name, v)
            src.append('print "%s"; %s(s); %s(%r!)' % (label, name, name, v))
            out.append(label + p.sng(r) + p.sng(r))
    # on the 32-bit target i keeps the low 32 bits of a wider constant (which
    # warns), while the constant itself is a LONGINT
    out86, warn86 = list(out), []
    for v in [-7, 0, 12, 9223372036854775807]:
        src.append("i = %d" % v)
        i86 = wrap(v, 32)
        if i86 != v:
            warn86.append("warning 25 line %d" % len(src))
        for name, fn in (("abs", abs), ("sgn", lambda x: (x > 0) - (x < 0)), ("int", lambda x: x),
                         ("fix", lambda x: x), ("frac", lambda x: 0)):
            label = "%s(%d)" % (name, v)
            src.append('print "%s"; %s(i); %s(%d)' % (label, name, name, v))
            out.append(label + p.int(fn(v)) + p.int(fn(v)))
            out86.append(label + p.int(fn(i86)) + p.int(fn(v)))
    write("%s/ops_math.bas" % OUT, "\n".join(src) + "\n")
    write("%s/ops_math.out" % OUT, "\n".join(out) + "\n")
    write_x86("ops_math", out, out86, [], warn86)

write_math_program()

def write_assign_more_program():
    src = r'''' Assignments of records with strings and with a virtual-table pointer,
' self-appends and split concatenations into array elements, and a
' destination whose address has a call in it, computed once.
type rs
  n as integer
  s as string
end type
dim r1 as rs, r2 as rs
r1.n = 5 : r1.s = "abc"
r2 = r1 : r1.s = "changed"
print r2.n; r2.s; " "; r1.s
type animal extends object
  n as integer
  declare virtual function kind() as integer
end type
function animal.kind() as integer
  return 1
end function
type dog extends animal
  declare function kind() as integer override
end type
function dog.kind() as integer
  return 2
end function
dim a as animal, d as dog
d.n = 7
a = d
print a.n; a.kind(); d.kind()
dim shared calls as integer
function idx() as integer
  calls += 1
  return 2
end function
dim arr(3) as string, w as string = "w"
arr(idx()) = "x" + w + "y"
print arr(2); calls
arr(idx()) = arr(idx()) + "!" + w
print arr(2); calls
arr(1) = "p" : arr(1) = arr(1) + "q" + arr(2)
print arr(1)
dim i as integer = 5, t as string = "init"
t = t + t + "|" : print i; t
'''
    out = [" 5abc changed", " 7 1 2", "xwy 1", "xwy!w 3", "pqxwy!w", " 5initinit|"]
    write("%s/ops_assign_more.bas" % OUT, src)
    write("%s/ops_assign_more.out" % OUT, "\n".join(out) + "\n")

write_assign_more_program()

def write_short_circuit_program():
    src = r'''' ANDALSO and ORELSE evaluate their right operand only when the left one
' does not decide, with variables and with constants on the left.
dim shared calls as integer
function t1(v as integer) as integer
  calls += 1
  return v
end function
dim z as integer = 0, x as integer = 1
print z andalso t1(1); calls
print 0 andalso t1(1); calls
print x andalso t1(5); calls
print x andalso t1(0); calls
print x orelse t1(5); calls
print 1 orelse t1(5); calls
print z orelse t1(0); calls
print z orelse t1(3); calls
dim d as double = 0.5
print d andalso t1(2); calls
'''
    out = [" 0 0", " 0 0", "-1 1", " 0 2", "-1 2", "-1 2", " 0 3", "-1 4", "-1 5"]
    write("%s/ops_shortcircuit.bas" % OUT, src)
    write("%s/ops_shortcircuit.out" % OUT, "\n".join(out) + "\n")

write_short_circuit_program()

if CHECK:
    differ = []
    for name in WRITTEN:
        with open(os.path.join(OUT, name)) as a:
            made = a.read()
        try:
            with open(os.path.join(TARGET, name)) as b:
                kept = b.read()
        except OSError:
            kept = None
        if made != kept:
            differ.append(name)
    shutil.rmtree(OUT)
    for name in differ:
        print("%s/%s is not what the script writes" % (TARGET, name))
    if differ:
        print("run tests/harness/gen_ops_programs.py %s" % TARGET)
        sys.exit(1)
    print("%d files as the script writes them" % len(WRITTEN))
