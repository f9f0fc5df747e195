// Overload and operator resolution: argument scores, the choice among
// candidates and its ambiguity, defaults, conversions through constructors
// and CAST operators, the operator look-ups, exact matching of
// declarations, and signature checks of overrides.
#include <string>

#include "sym_proc_fixture.hpp"
#include "symbols/sym_udt.hpp"

using namespace symtest;

namespace {


// These tests need the symbol tables but no runtime library. The target is 64-bit, so INTEGER is
// as wide as a pointer, which several of the scores depend on.
class SymOverload : public ::testing::Test {
protected:
    void SetUp() override { startSymbols(kLinux64); }
    void TearDown() override { endSymbols(); }
};

// Shared by the tests that build a chain of overloads: every addProc with this declaration adds
// another f, and the first one returned serves as the head for searches.
const ProcDecl kOvl{"f", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED};

// The overload of first chosen for the arguments, with the error.
SYMBOL* resolve(SYMBOL* first, Args& args, int64_t& err, int64_t options = 0) {
    // A null result with err 0 means that nothing matched; a null result with a non-zero err means
    // that the search failed for the reason given, such as 98 for a tie.
    return sym_FindOverload(first, args.count(), args.head(), err, options);
}

// The score of one argument for a one-parameter procedure.
int64_t scoreOf(const ParamDecl& param, AST_NODE* arg, int64_t argmode = -1) {
    // Builds a throwaway prototype around the parameter, scores the argument and frees both, so
    // the argument tree must not be used afterwards. An argmode of -1 means that no passing mode
    // was written at the call.
    SYMBOL* proto = makeProto({param});
    int64_t err = 0;
    int64_t s = sym_ArgMatchScore(proto, proto->proc.params.head, arg, argmode, err, 0);
    sym_DeleteProc(proto);
    ast_DeleteTree(arg);
    return s;
}

// The table fixes the scale that resolution relies on: 1300 for an exact match, 780 minus a rank
// for numeric conversions, and 0 for no match. String matches of equal character width stay just
// below exact, for example 1299 for STRING to ZSTRING, while a change of width falls to about 777,
// so the width-preserving overload wins.
TEST_F(SymOverload, ArgumentScores) {
    const DTYPE bytePtr = dtype_Make(DTYPE_BASE_BYTE, 1);
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    const DTYPE zPtr = dtype_Make(DTYPE_BASE_ZSTRING, 1);
    const DTYPE wPtr = dtype_Make(DTYPE_BASE_WSTRING, 1);
    // A variable of type ZSTRING PTR, needed to build a dereferenced string. Such an expression
    // scores against UBYTE like a number, whereas a plain ZSTRING value scores 0 against INTEGER.
    SYMBOL* ptrVar = sym_NewSymbol(0, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr, zPtr, nullptr, 0, 0);
    SYMBOL* en = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_ENUM, "colour", nullptr,
                               DTYPE_BASE_ENUM, nullptr, 0, 0);
    // The argument trees are created while the table is filled and freed one by one in the loop,
    // so a row can be used once.
    struct Case {
        const char* what;
        ParamDecl param;
        AST_NODE* arg;
        int64_t score;
    } cases[] = {
        {"same type", {DTYPE_BASE_INTEGER}, valueOf(DTYPE_BASE_INTEGER), 1300},
        {"integer to byte", {DTYPE_BASE_BYTE}, valueOf(DTYPE_BASE_INTEGER),
         780 - sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_BYTE)},
        {"double to integer", {DTYPE_BASE_INTEGER}, valueOf(DTYPE_BASE_DOUBLE),
         780 - sym_ConvRank(DTYPE_BASE_DOUBLE, DTYPE_BASE_INTEGER)},
        {"enum to double", {DTYPE_BASE_DOUBLE}, valueOf(DTYPE_BASE_ENUM, en),
         780 - sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_DOUBLE)},
        {"number to enum", {DTYPE_BASE_ENUM, SYM_PARAM_MODE_BYVAL, en}, valueOf(DTYPE_BASE_INTEGER), 0},
        {"zstring to zstring", {DTYPE_BASE_ZSTRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_ZSTRING), 1300},
        {"zstring to wstring", {DTYPE_BASE_WSTRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_ZSTRING), 777},
        {"string to zstring", {DTYPE_BASE_ZSTRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_STRING), 1299},
        {"string to zstring ptr", {zPtr}, valueOf(DTYPE_BASE_STRING), 1298},
        {"string to wstring", {DTYPE_BASE_WSTRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_STRING), 777},
        {"string to wstring ptr", {wPtr}, valueOf(DTYPE_BASE_STRING), 776},
        {"zstring to zstring ptr", {zPtr}, valueOf(DTYPE_BASE_ZSTRING), 1299},
        {"wstring to zstring ptr", {zPtr}, valueOf(DTYPE_BASE_WSTRING), 776},
        {"wstring to wstring ptr", {wPtr}, valueOf(DTYPE_BASE_WSTRING), 1299},
        {"zstring to string", {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_ZSTRING), 1298},
        {"wstring to string", {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_WSTRING), 778},
        {"string to integer", {DTYPE_BASE_INTEGER}, valueOf(DTYPE_BASE_STRING), 0},
        {"zstring to integer", {DTYPE_BASE_INTEGER}, valueOf(DTYPE_BASE_ZSTRING), 0},
        {"dereferenced zstring to ubyte", {DTYPE_BASE_UBYTE}, ast_BuildPtrVarDeref(ptrVar),
         780 - sym_ConvRank(DTYPE_BASE_ZSTRING, DTYPE_BASE_UBYTE)},
        {"constant 0 to a pointer", {intPtr}, ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr), 1},
        {"pointer-sized integer to a pointer", {intPtr}, valueOf(DTYPE_BASE_INTEGER), 1},
        {"byte to a pointer", {intPtr}, valueOf(DTYPE_BASE_BYTE), 0},
        {"pointer to an integer", {DTYPE_BASE_INTEGER}, valueOf(intPtr), 0},
        {"double to a pointer", {intPtr}, valueOf(DTYPE_BASE_DOUBLE), 0},
        {"byte ptr to any ptr", {DTYPE_ONE_PTR}, valueOf(bytePtr), 780},
        {"byte ptr to integer ptr", {intPtr}, valueOf(bytePtr), 0},
        {"missing argument with default",
         {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL, nullptr, ast_NewIntConst(3, DTYPE_BASE_INTEGER, nullptr)}, nullptr,
         1300},
        {"missing argument without default", {DTYPE_BASE_INTEGER}, nullptr, 0},
    };
    for (Case& c : cases) {
        // The default value's tree belongs to the test and not to scoreOf. It is kept here and
        // freed after the prototype that refers to it is gone.
        AST_NODE* def = c.param.defval;
        EXPECT_EQ(scoreOf(c.param, c.arg), c.score) << c.what;
        ast_DeleteTree(def);
    }
}

// Here the mode written at the call matters as well as the type. An array matches when it is
// written as an array and its element type and dimension count agree; a BYVAL written for a BYREF
// parameter means that the argument already is the address.
TEST_F(SymOverload, WrittenModesAndArrays) {
    SYMBOL* arr2 = sym_NewSymbol(0, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr, DTYPE_BASE_INTEGER,
                                 nullptr, 0, 0);
    arr2->var.dims = 2;
    // Makes a new node per call, because each row's tree is deleted after use and the rows could
    // not share one.
    auto array2 = [&] { return ast_NewVar(arr2, 0, DTYPE_INVALID, nullptr); };
    // A dimension count of 1 rejects the two-dimensional array, while -1 below accepts any count.
    const ParamDecl desc1{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 1};
    const ParamDecl descAny{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, -1};
    // With BYVAL written, a LONG PTR is exact at 1300, a pointer-sized INTEGER is tolerated at 1,
    // and a SHORT is too narrow to hold an address and scores 0.
    const ParamDecl byrefLong{DTYPE_BASE_LONG, SYM_PARAM_MODE_BYREF};
    struct Case {
        const char* what;
        ParamDecl param;
        AST_NODE* arg;
        int64_t argmode;
        int64_t score;
    } cases[] = {
        {"array to array", descAny, array2(), SYM_PARAM_MODE_BYDESC, 1300},
        {"array of another dimension count", desc1, array2(), SYM_PARAM_MODE_BYDESC, 0},
        {"array not written as array", descAny, array2(), -1, 0},
        {"array of another type", descAny, valueOf(DTYPE_BASE_DOUBLE), SYM_PARAM_MODE_BYDESC, 0},
        {"array to a scalar", {DTYPE_BASE_INTEGER}, array2(), SYM_PARAM_MODE_BYDESC, 0},
        // BYVAL written for a BYREF parameter: an address passed by value
        {"address by value", byrefLong, valueOf(dtype_Make(DTYPE_BASE_LONG, 1)), SYM_PARAM_MODE_BYVAL, 1300},
        {"integer address by value", byrefLong, valueOf(DTYPE_BASE_INTEGER), SYM_PARAM_MODE_BYVAL, 1},
        {"short address by value", byrefLong, valueOf(DTYPE_BASE_SHORT), SYM_PARAM_MODE_BYVAL, 0},
    };
    for (Case& c : cases) {
        SYMBOL* proto = makeProto({c.param});
        int64_t err = 0;
        EXPECT_EQ(sym_ArgMatchScore(proto, proto->proc.params.head, c.arg, c.argmode, err, 0), c.score) << c.what;
        sym_DeleteProc(proto);
        ast_DeleteTree(c.arg);
    }
}

// With only BYTE and SHORT to choose from, the wider INTEGER and LONG go to SHORT as the smaller
// loss. The unsigned types go to the signed type of their own size.
TEST_F(SymOverload, NumericOverloadsFollowTheRanks) {
    SYMBOL* fb = addProc(kOvl, {{DTYPE_BASE_BYTE}});
    SYMBOL* fs = addProc(kOvl, {{DTYPE_BASE_SHORT}});
    ASSERT_NE(fs, nullptr);
    struct Case {
        DTYPE arg;
        SYMBOL* expected;
    } cases[] = {{DTYPE_BASE_INTEGER, fs}, {DTYPE_BASE_LONG, fs}, {DTYPE_BASE_BYTE, fb}, {DTYPE_BASE_UBYTE, fb},
                 {DTYPE_BASE_USHORT, fs}};
    for (const Case& c : cases) {
        Args args{valueOf(c.arg)};
        // Starting from -1 shows that a successful search writes 0 and does not merely leave the
        // variable alone.
        int64_t err = -1;
        EXPECT_EQ(resolve(fb, args, err), c.expected) << dtypeInfo[c.arg].name;
        EXPECT_EQ(err, 0);
    }
}

// Only the middle parameter of f3 has a default, so a call may leave that position empty but may
// not stop before the third. Arguments beyond the parameter count rule a candidate out.
TEST_F(SymOverload, MissingArgumentsNeedDefaults) {
    // One tree serves as the default for both f3 and g. The test keeps it and frees it once, after
    // the last search that may look at it.
    AST_NODE* two = ast_NewIntConst(2, DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* f1 = addProc(kOvl, {{DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}});
    SYMBOL* f3 = addProc(kOvl, {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL, nullptr, two},
                                {DTYPE_BASE_DOUBLE}});
    ASSERT_NE(f3, nullptr);
    int64_t err = 0;
    {
        Args args{valueOf(DTYPE_BASE_INTEGER)};   // the second and third would be missing
        EXPECT_EQ(resolve(f1, args, err), nullptr);
    }
    {
        // The null entry holds the place of the omitted argument, so the DOUBLE still lines up
        // with the third parameter.
        Args args{valueOf(DTYPE_BASE_INTEGER), nullptr, valueOf(DTYPE_BASE_DOUBLE)};   // an empty argument
        EXPECT_EQ(resolve(f1, args, err), f3);
    }
    {
        Args args{valueOf(DTYPE_BASE_INTEGER), valueOf(DTYPE_BASE_INTEGER), valueOf(DTYPE_BASE_DOUBLE),
                  valueOf(DTYPE_BASE_DOUBLE)};   // one too many
        EXPECT_EQ(resolve(f1, args, err), nullptr);
    }
    SYMBOL* g = addProc({"g", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED},
                        {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL, nullptr, two}});
    // With a default for its single parameter, g can be chosen for an empty list, where the count
    // is 0.
    Args none{};
    EXPECT_EQ(resolve(g, none, err), g);   // no arguments at all
    ast_DeleteTree(two);
}

// A STRING fits both overloads, but ZSTRING scores 1299 and WSTRING 777, so the narrow one is
// chosen without ambiguity.
TEST_F(SymOverload, StringOverloads) {
    SYMBOL* fz = addProc(kOvl, {{DTYPE_BASE_ZSTRING, SYM_PARAM_MODE_BYREF}});
    SYMBOL* fw = addProc(kOvl, {{DTYPE_BASE_WSTRING, SYM_PARAM_MODE_BYREF}});
    ASSERT_NE(fw, nullptr);
    struct Case {
        DTYPE arg;
        SYMBOL* expected;
    } cases[] = {{DTYPE_BASE_ZSTRING, fz}, {DTYPE_BASE_WSTRING, fw}, {DTYPE_BASE_STRING, fz}};
    for (const Case& c : cases) {
        Args args{valueOf(c.arg)};
        int64_t err = 0;
        EXPECT_EQ(resolve(fz, args, err), c.expected) << dtypeInfo[c.arg].name;
    }
}

// A BYTE PTR scores 0 against INTEGER PTR and 780 against ANY PTR, so the second overload takes
// it. For LONGINT PTR both match, and 780 beats 770. An INTEGER PTR is exact at 1300 and stays
// with the first.
TEST_F(SymOverload, AnyPointerTakesUnrelatedPointers) {
    SYMBOL* fi = addProc(kOvl, {{dtype_Make(DTYPE_BASE_INTEGER, 1)}});
    SYMBOL* fa = addProc(kOvl, {{DTYPE_ONE_PTR}});
    ASSERT_NE(fa, nullptr);
    struct Case {
        DTYPE arg;
        SYMBOL* expected;
    } cases[] = {{dtype_Make(DTYPE_BASE_BYTE, 1), fa}, {dtype_Make(DTYPE_BASE_INTEGER, 1), fi},
                 {dtype_Make(DTYPE_BASE_LONGINT, 1), fa}};   // same size, but ranked: 780 - 10
    for (const Case& c : cases) {
        Args args{valueOf(c.arg)};
        int64_t err = 0;
        EXPECT_EQ(resolve(fi, args, err), c.expected) << std::hex << c.arg;
    }
}

// The two candidates mirror each other: each takes one LONG exactly and converts the other to
// DOUBLE. Their totals are equal whatever the conversion rank is, and the search reports error 98
// instead of taking the first.
TEST_F(SymOverload, EqualBestScoresAreAmbiguous) {
    SYMBOL* fl = addProc(kOvl, {{DTYPE_BASE_LONG}, {DTYPE_BASE_DOUBLE}});
    addProc(kOvl, {{DTYPE_BASE_DOUBLE}, {DTYPE_BASE_LONG}});
    Args args{valueOf(DTYPE_BASE_LONG), valueOf(DTYPE_BASE_LONG)};
    int64_t err = 0;
    EXPECT_EQ(resolve(fl, args, err), nullptr);
    EXPECT_EQ(err, 98);
    // An empty chain gives null and also clears the 98 left by the search before it, so the error
    // always describes the latest call.
    EXPECT_EQ(sym_FindOverload(nullptr, 0, nullptr, err, 0), nullptr);
    EXPECT_EQ(err, 0);
}

// A record type with CAST operators to the given types.
SYMBOL* recordWithCasts(const char* name, std::initializer_list<DTYPE> casts) {
    SYMBOL* rec = makeUdt(name);
    // The operators are added with the record's scope entered, and the former scope comes back
    // before returning. The casts form an overload chain in the order of the list.
    Entered e = enter(rec);
    for (DTYPE t : casts) addOperator(AST_OP_CAST, t, nullptr, {}, rec);
    leave(rec, e);
    return rec;
}

// Casts take no argument besides the record, so the choice is made by comparing each result type
// with the wanted one. SINGLE is reached through the DOUBLE cast, and target 0, which fits neither
// cast exactly, also selects DOUBLE. STRING finds nothing, which is no error.
TEST_F(SymOverload, CastOperatorsConvertRecords) {
    SYMBOL* rec = recordWithCasts("rec", {DTYPE_BASE_INTEGER, DTYPE_BASE_DOUBLE});
    SYMBOL* castInt = sym_UdtGetOperator(rec, AST_OP_CAST);
    // The look-up gives the first CAST declared, and the second hangs off it as the next overload.
    SYMBOL* castDbl = castInt->proc.nextovl;
    struct Case {
        DTYPE target;
        SYMBOL* expected;
    } cases[] = {{DTYPE_BASE_DOUBLE, castDbl}, {DTYPE_BASE_INTEGER, castInt}, {0, castDbl},
                 {DTYPE_BASE_SINGLE, castDbl}, {DTYPE_BASE_STRING, nullptr}};
    for (const Case& c : cases) {
        AST_NODE* x = valueOf(DTYPE_BASE_UDT, rec);
        int64_t err = -1;
        EXPECT_EQ(sym_FindCastOverload(c.target, nullptr, x, err, 0), c.expected) << dtypeInfo[c.target].name;
        EXPECT_EQ(err, 0);
        ast_DeleteTree(x);
    }
    // a record with no CAST, and a value that is no record
    AST_NODE* plain = valueOf(DTYPE_BASE_UDT, makeUdt("plain"));
    AST_NODE* number = valueOf(DTYPE_BASE_INTEGER);
    int64_t err = 0;
    EXPECT_EQ(sym_FindCastOverload(DTYPE_BASE_INTEGER, nullptr, plain, err, 0), nullptr);
    EXPECT_EQ(sym_FindCastOverload(DTYPE_BASE_INTEGER, nullptr, number, err, 0), nullptr);
    ast_DeleteTree(plain);
    ast_DeleteTree(number);
}

// The quiet option suppresses the message but not the error code, so a caller that is merely
// probing can still tell a tie from no match. The same search is then repeated without the option
// to see the message.
TEST_F(SymOverload, TiedCastsAreReportedUnlessQuiet) {
    SYMBOL* rec = recordWithCasts("rec", {dtype_Make(DTYPE_BASE_BYTE, 1), dtype_Make(DTYPE_BASE_SHORT, 1)});
    AST_NODE* x = valueOf(DTYPE_BASE_UDT, rec);
    int64_t err = 0;
    // both pointer results become "any ptr" equally well
    EXPECT_EQ(sym_FindCastOverload(DTYPE_ONE_PTR, nullptr, x, err, SYM_FINDOPT_QUIET), nullptr);
    EXPECT_EQ(err, 98);
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(sym_FindCastOverload(DTYPE_ONE_PTR, nullptr, x, err, 0), nullptr);
    EXPECT_EQ(err, 98);
    EXPECT_NE(diagnostics.find("error 98"), std::string::npos) << diagnostics;
    ast_DeleteTree(x);
}

// Access is checked after the best cast has been found: the private one is rejected with error 202
// and named in the message. Nothing about the cast changes before the second search, only the
// current scope.
TEST_F(SymOverload, PrivateCastIsIllegalOutsideItsType) {
    SYMBOL* rec = recordWithCasts("rec", {DTYPE_BASE_INTEGER});
    SYMBOL* cast = sym_UdtGetOperator(rec, AST_OP_CAST);
    // The attribute is set on the finished symbol, which spares the helper a parameter for
    // visibility.
    cast->attrib |= SYM_ATTR_VISPRIVATE;
    AST_NODE* x = valueOf(DTYPE_BASE_UDT, rec);
    int64_t err = 0;
    EXPECT_EQ(sym_FindCastOverload(DTYPE_BASE_INTEGER, nullptr, x, err, 0), nullptr);
    EXPECT_EQ(err, 202);
    EXPECT_NE(diagnostics.find("error 202"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("REC.operator.cast"), std::string::npos) << diagnostics;
    Entered e = enter(rec);   // inside the type it is accessible
    EXPECT_EQ(sym_FindCastOverload(DTYPE_BASE_INTEGER, nullptr, x, err, 0), cast);
    leave(rec, e);
    ast_DeleteTree(x);
}

// Records can be converted in two directions: into a record through its constructor, and out of
// one through its CAST. Both routes score well below direct matches: DOUBLE to DOUBLE is 1300, but
// a CAST giving the same DOUBLE is 260, and 60 if its result must be converted again.
TEST_F(SymOverload, RecordsAsArgumentsAndParameters) {
    SYMBOL* conv = recordWithCasts("conv", {DTYPE_BASE_DOUBLE});
    SYMBOL* target = makeUdt("target");
    Entered e = enter(target);
    // The constructor takes an INTEGER, which makes target reachable from numbers but not from
    // strings.
    SYMBOL* proto = makeProto({{DTYPE_BASE_INTEGER}}, target);
    ASSERT_NE(sym_AddCtorDtorProc(proto, nullptr, 0,
                                  SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED,
                                  SYM_CALLCONV_CDECL, 0),
              nullptr);
    leave(target, e);
    const ParamDecl byTarget{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, target};
    struct Case {
        const char* what;
        ParamDecl param;
        AST_NODE* arg;
        // The options switch off one route each, and the score then drops to 0 because these
        // arguments have no direct match.
        int64_t options;
        int64_t score;
    } cases[] = {
        {"through a constructor", byTarget, valueOf(DTYPE_BASE_INTEGER), 0, 580},
        {"no constructors asked", byTarget, valueOf(DTYPE_BASE_INTEGER), SYM_FINDOPT_NOCTOR, 0},
        {"no constructor takes it", byTarget, valueOf(DTYPE_BASE_STRING), 0, 0},
        {"through a CAST to the same type", {DTYPE_BASE_DOUBLE}, valueOf(DTYPE_BASE_UDT, conv), 0, 260},
        {"through a CAST and a conversion", {DTYPE_BASE_INTEGER}, valueOf(DTYPE_BASE_UDT, conv), 0, 60},
        {"no CAST asked", {DTYPE_BASE_DOUBLE}, valueOf(DTYPE_BASE_UDT, conv), SYM_FINDOPT_NOCAST, 0},
        {"no CAST fits", {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}, valueOf(DTYPE_BASE_UDT, conv), 0, 0},
    };
    for (Case& c : cases) {
        SYMBOL* p = makeProto({c.param});
        int64_t err = 0;
        EXPECT_EQ(sym_ArgMatchScore(p, p->proc.params.head, c.arg, -1, err, c.options), c.score) << c.what;
        sym_DeleteProc(p);
        ast_DeleteTree(c.arg);
    }
    // a constructor conversion ranks below every numeric conversion
    SYMBOL* f1 = addProc(kOvl, {byTarget});
    // INTEGER to BYTE scores 780 less its rank, which is still more than the 580 of the
    // constructor route, so the lossy numeric overload wins over building a record.
    SYMBOL* f2 = addProc(kOvl, {{DTYPE_BASE_BYTE}});
    ASSERT_NE(f2, nullptr);
    Args args{valueOf(DTYPE_BASE_INTEGER)};
    int64_t err = 0;
    EXPECT_EQ(resolve(f1, args, err), f2);
}

// Binary and unary operators on records are declared globally, with the records as parameters. The
// self operators are members, so they are searched for in the record on the left and take just the
// right side as an argument.
TEST_F(SymOverload, OperatorLookups) {
    SYMBOL* rec = makeUdt("rec");
    const ParamDecl byRec{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, rec};
    SYMBOL* addRR = addOperator(AST_OP_ADD, DTYPE_BASE_UDT, rec, {byRec, byRec});
    SYMBOL* addRD = addOperator(AST_OP_ADD, DTYPE_BASE_UDT, rec, {byRec, {DTYPE_BASE_DOUBLE}});
    SYMBOL* neg = addOperator(AST_OP_NEG, DTYPE_BASE_UDT, rec, {byRec});
    // Members are added with the record's scope entered; the global operators above were added
    // before that, outside it.
    Entered e = enter(rec);
    SYMBOL* addSelf = addOperator(AST_OP_ADD_SELF, DTYPE_BASE_ANY, nullptr, {{DTYPE_BASE_INTEGER}}, rec);
    SYMBOL* addrOf = addOperator(AST_OP_ADDROF, DTYPE_ONE_PTR, nullptr, {}, rec);
    leave(rec, e);
    ASSERT_NE(addRD, nullptr);
    ASSERT_NE(addrOf, nullptr);
    int64_t err = 0;
    // Builds both operands, searches and frees them again. The record type is attached only to
    // operands of type UDT, and err is captured by reference so that it can be checked after the
    // call.
    auto bop = [&](DTYPE l, DTYPE r) {
        AST_NODE* a = valueOf(l, l == DTYPE_BASE_UDT ? rec : nullptr);
        AST_NODE* b = valueOf(r, r == DTYPE_BASE_UDT ? rec : nullptr);
        SYMBOL* found = sym_FindBopOverload(AST_OP_ADD, a, b, err);
        ast_DeleteTree(a);
        ast_DeleteTree(b);
        return found;
    };
    EXPECT_EQ(bop(DTYPE_BASE_UDT, DTYPE_BASE_UDT), addRR);
    EXPECT_EQ(bop(DTYPE_BASE_UDT, DTYPE_BASE_DOUBLE), addRD);
    // a converted right operand is fine: the record scores exact
    EXPECT_EQ(bop(DTYPE_BASE_UDT, DTYPE_BASE_SINGLE), addRD);
    // Without a record on either side no operator overload is considered, and err stays 0 so that
    // the built-in addition can be used.
    EXPECT_EQ(bop(DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER), nullptr);   // no record operand
    EXPECT_EQ(err, 0);

    AST_NODE* x = valueOf(DTYPE_BASE_UDT, rec);
    AST_NODE* i = valueOf(DTYPE_BASE_INTEGER);
    EXPECT_EQ(sym_FindUopOverload(AST_OP_NEG, x, err), neg);
    EXPECT_EQ(sym_FindSelfBopOverload(AST_OP_ADD_SELF, x, i, err), addSelf);
    // The record has no such operator, which gives null just like a left operand that is no
    // record.
    EXPECT_EQ(sym_FindSelfBopOverload(AST_OP_SUB_SELF, x, i, err), nullptr);
    EXPECT_EQ(sym_FindSelfBopOverload(AST_OP_ADD_SELF, i, x, err), nullptr);   // left is no record
    EXPECT_EQ(sym_FindSelfUopOverload(AST_OP_ADDROF, x, err), addrOf);
    // The same look-up that has just succeeded is repeated with the member made protected. The
    // call comes from outside the type and now fails with 202.
    addrOf->attrib |= SYM_ATTR_VISPROTECTED;
    EXPECT_EQ(sym_FindSelfUopOverload(AST_OP_ADDROF, x, err), nullptr);
    EXPECT_EQ(err, 202);
    EXPECT_NE(diagnostics.find("error 202"), std::string::npos) << diagnostics;
    ast_DeleteTree(x);
    ast_DeleteTree(i);
}

// An operator on records is considered only if at least one operand matches its parameter exactly.
// Otherwise any two records that happen to convert to other would pick up its multiplication.
TEST_F(SymOverload, GlobalOperatorsNeedAnExactArgument) {
    SYMBOL* rec = makeUdt("rec");
    SYMBOL* other = makeUdt("other");
    Entered e = enter(other);
    SYMBOL* proto = makeProto({{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, rec}}, other);
    sym_AddCtorDtorProc(proto, nullptr, 0,
                        SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED,
                        SYM_CALLCONV_CDECL, 0);
    leave(other, e);
    // (other, other): a rec converts to other only through its constructor
    SYMBOL* op = addOperator(AST_OP_MUL, DTYPE_BASE_UDT, other,
                             {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, other}, {DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, other}});
    ASSERT_NE(op, nullptr);
    AST_NODE* a = valueOf(DTYPE_BASE_UDT, rec);
    AST_NODE* b = valueOf(DTYPE_BASE_UDT, rec);
    int64_t err = 0;
    // Both operands would have to go through the constructor of other, so neither is exact and the
    // operator is not found.
    EXPECT_EQ(sym_FindBopOverload(AST_OP_MUL, a, b, err), nullptr);
    // The argument list is chained by hand: the first entry points to the second, and the mode of
    // -1 means that none was written. Both entries live on the stack and need no freeing.
    SYM_OVLARG args[2] = {{a, -1, &args[1]}, {b, -1, nullptr}};
    EXPECT_EQ(sym_FindOverload(op, 2, args, err, 0), op);   // allowed without the option
    ast_DeleteTree(a);
    ast_DeleteTree(b);
}

// Pairing a declaration with its definition allows no conversions, unlike a call. A LONG does not
// find the INTEGER overload, a const INTEGER does not either, and the parameter count must be the
// same.
TEST_F(SymOverload, DeclarationsMatchExactly) {
    const DTYPE constInt = dtype_SetConstAt(DTYPE_BASE_INTEGER, 0);
    SYMBOL* f1 = addProc(kOvl, {{DTYPE_BASE_INTEGER}});
    SYMBOL* f2 = addProc(kOvl, {{DTYPE_BASE_DOUBLE}, {DTYPE_BASE_INTEGER}});
    SYMBOL* f0 = addProc(kOvl, {});
    struct Case {
        std::vector<ParamDecl> params;
        SYMBOL* expected;
    } cases[] = {
        {{{DTYPE_BASE_INTEGER}}, f1},
        {{{DTYPE_BASE_DOUBLE}, {DTYPE_BASE_INTEGER}}, f2},
        {{}, f0},
        {{{constInt}}, nullptr},   // exactly: the type words must be equal
        {{{DTYPE_BASE_LONG}}, nullptr},
        {{{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER}}, nullptr},
    };
    for (const Case& c : cases) {
        SYMBOL* proto = makeProto(c.params);
        // Both look-ups start at the chain head and have to agree on every row, including the
        // prototype without parameters and those that match nothing.
        EXPECT_EQ(sym_FindOverloadByParams(f1, proto, 0), c.expected);
        EXPECT_EQ(sym_FindDeclaration(f1, proto), c.expected);
        sym_DeleteProc(proto);
    }
    EXPECT_EQ(sym_FindOverloadByParams(nullptr, f1, 0), nullptr);
}

// A property's accessors share one name and one overload chain. The setter and the indexed getter
// even have equal parameters, so the parameter list cannot separate them; the getter has a result
// and the setter has none.
TEST_F(SymOverload, PropertyGettersAndSetters) {
    SYMBOL* rec = makeUdt("rec");
    Entered e = enter(rec);
    const SYM_PROC_FLAGS prop = SYM_PROC_FLAGS_PROPERTY | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED;
    SYMBOL* get = addProc({"value", DTYPE_BASE_INTEGER, nullptr, prop}, {}, rec);
    SYMBOL* set = addProc({"value", DTYPE_BASE_ANY, nullptr, prop}, {{DTYPE_BASE_INTEGER}}, rec);
    SYMBOL* getIdx = addProc({"value", DTYPE_BASE_INTEGER, nullptr, prop}, {{DTYPE_BASE_INTEGER}}, rec);
    leave(rec, e);
    ASSERT_NE(get, nullptr);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(getIdx, nullptr);   // same parameters as the setter, but a getter
    int64_t err = 0;
    {
        Args none{};
        EXPECT_EQ(resolve(get, none, err, SYM_FINDOPT_GETTER), get);
    }
    {
        // The same single argument is an index when a getter is asked for, and the new value when
        // it is not. The option alone decides between getIdx here and set below.
        Args one{valueOf(DTYPE_BASE_INTEGER)};
        EXPECT_EQ(resolve(get, one, err, SYM_FINDOPT_GETTER), getIdx);
    }
    {
        Args one{valueOf(DTYPE_BASE_INTEGER)};
        EXPECT_EQ(resolve(get, one, err, 0), set);
    }
}

// An override has to agree with the base method in result, calling convention, constness and
// parameters. Each kind of mismatch scores 0 with its own code: 225 for the result, 226 for the
// convention, 229 or 230 for const on one side only, and 231 for the parameters.
TEST_F(SymOverload, OverrideSignatures) {
    SYMBOL* base = makeUdt("base");
    Entered e = enter(base);
    const SYM_PROC_FLAGS virt = SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_VIRTUAL;
    SYMBOL* m = addProc({"m", DTYPE_BASE_INTEGER, nullptr, virt}, {{DTYPE_BASE_DOUBLE}}, base);
    // The const method exists for the row in which the base is const and the override is not. The
    // opposite case is tested against m.
    SYMBOL* cm = addProc({"cm", DTYPE_BASE_INTEGER, nullptr, virt, SYM_CALLCONV_CDECL, SYM_ATTR_CONST}, {}, base);
    leave(base, e);
    SYMBOL* derived = makeUdt("derived", base);
    e = enter(derived);
    struct Case {
        const char* what;
        ProcDecl decl;
        std::vector<ParamDecl> params;
        // Null asks the loop to build a temporary base method with the STDCALLMS convention for
        // this row.
        SYMBOL* against;
        int64_t score;
        int64_t err;
    } cases[] = {
        {"same signature", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD}, {{DTYPE_BASE_DOUBLE}}, m, 1300, 0},
        {"other result", {"m", DTYPE_BASE_DOUBLE, nullptr, SYM_PROC_FLAGS_METHOD}, {{DTYPE_BASE_DOUBLE}}, m, 0, 225},
        {"result by reference",
         {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_RETURNSBYREF},
         {{DTYPE_BASE_DOUBLE}}, m, 0, 225},
        {"other convention", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD, SYM_CALLCONV_PASCAL},
         {{DTYPE_BASE_DOUBLE}}, m, 0, 226},
        {"stdcall variants agree", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD, SYM_CALLCONV_STDCALL},
         {{DTYPE_BASE_DOUBLE}}, nullptr, 1300, 0},
        {"const base", {"cm", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD}, {}, cm, 0, 229},
        {"const override",
         {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD, SYM_CALLCONV_CDECL, SYM_ATTR_CONST},
         {{DTYPE_BASE_DOUBLE}}, m, 0, 230},
        {"other parameter count", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD}, {}, m, 0, 231},
        {"other parameter type", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD}, {{DTYPE_BASE_SINGLE}}, m,
         0, 231},
        {"other parameter mode", {"m", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_METHOD},
         {{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}}, m, 0, 231},
    };
    for (const Case& c : cases) {
        // The override is only a prototype and is never added to the type. The properties that the
        // comparison looks at are therefore copied by hand from the row.
        SYMBOL* proto = makeProto(c.params, derived, c.decl.attrib);
        proto->dtype = c.decl.result;
        proto->pattrib = c.decl.pattrib;
        proto->attrib = c.decl.attrib;
        proto->proc.callconv = c.decl.callconv;
        SYMBOL* against = c.against;
        if (!against) {
            // compare with a stdcall-ms version of m
            against = makeProto({{DTYPE_BASE_DOUBLE}}, base);
            against->dtype = DTYPE_BASE_INTEGER;
            against->pattrib = virt;
            // STDCALL and STDCALLMS are different values but count as the same convention, so the
            // row expects 1300 and not error 226.
            against->proc.callconv = SYM_CALLCONV_STDCALLMS;
        }
        int64_t err = -1;
        EXPECT_EQ(sym_CompareProcSignature(against, proto, err), c.score) << c.what;
        EXPECT_EQ(err, c.err) << c.what;
        // Only the stand-alone prototype built in this pass is deleted; m and cm belong to the
        // base type and are used by other rows.
        if (!c.against) sym_DeleteProc(against);
        sym_DeleteProc(proto);
    }
    leave(derived, e);
}

// The same convention mismatch is reported in different words depending on who wrote the member.
// For a generated destructor or LET it is 227 or 228, since there is no declaration to correct in
// the source; for a written one it is the general 226.
TEST_F(SymOverload, OverrideCheckReportsImplicitMembers) {
    SYMBOL* base = makeUdt("base");
    SYMBOL* dtorProto = makeProto({}, base);
    // The base methods use STDCALL and the overrides in the loop CDECL, so the convention is what
    // differs in each row.
    dtorProto->pattrib = SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_VIRTUAL;
    dtorProto->proc.callconv = SYM_CALLCONV_STDCALL;
    SYMBOL* letProto = makeProto({{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, base}}, base);
    letProto->pattrib = SYM_PROC_FLAGS_OPERATOR | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_VIRTUAL;
    letProto->proc.callconv = SYM_CALLCONV_STDCALL;
    struct Case {
        SYMBOL* base;
        SYM_PROC_FLAGS kind;
        bool implicit;
        const char* error;
    } cases[] = {
        {dtorProto, SYM_PROC_FLAGS_DESTRUCTOR, true, "error 227"},
        {letProto, SYM_PROC_FLAGS_OPERATOR, true, "error 228"},
        {letProto, SYM_PROC_FLAGS_OPERATOR, false, "error 226"},
    };
    for (const Case& c : cases) {
        diagnostics.clear();
        coreEnv.stmtCount++;   // one error per statement
        SYMBOL* method = makeProto(c.kind == SYM_PROC_FLAGS_OPERATOR
                                       ? std::vector<ParamDecl>{{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, base}}
                                       : std::vector<ParamDecl>{},
                                   base);
        method->pattrib = c.kind | SYM_PROC_FLAGS_METHOD;
        method->proc.callconv = SYM_CALLCONV_CDECL;
        // The link is normally made when a method is added to its type. These are bare prototypes,
        // so it is set by hand, and the check has nothing to compare without it.
        sym_ProcGetExt(method)->overridden = c.base;
        sym_CheckOverride(method, c.implicit);
        EXPECT_NE(diagnostics.find(c.error), std::string::npos) << diagnostics;
        sym_DeleteProc(method);
    }
    // a method that overrides nothing, or matches, reports nothing
    diagnostics.clear();
    coreEnv.stmtCount++;
    // Checked twice: first with no overridden method, then linked to a destructor of the same
    // convention and parameters. Neither call may report, even for an implicit member.
    SYMBOL* fine = makeProto({}, base);
    fine->pattrib = SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_METHOD;
    fine->proc.callconv = SYM_CALLCONV_STDCALL;
    sym_CheckOverride(fine, true);
    sym_ProcGetExt(fine)->overridden = dtorProto;
    sym_CheckOverride(fine, true);
    EXPECT_EQ(diagnostics, "");
    // The override goes first, because its extension still points at the base destructor.
    for (SYMBOL* p : {fine, dtorProto, letProto}) sym_DeleteProc(p);
}

// Argument entries are taken from a pool and linked into a list of their own, separate from the
// pool's bookkeeping. The pool starts with room for 4 entries, which covers the three used here.
TEST_F(SymOverload, ArgumentListsFromAPool) {
    NODE_LIST pool;
    list_Init(&pool, 4, sizeof(SYM_OVLARG), LIST_FLAG_FREE | LIST_FLAG_LINK);
    SYM_OVLARGLIST list{0, nullptr, nullptr};
    SYM_OVLARG* a = sym_NewOvlArg(&pool, &list, false);
    SYM_OVLARG* b = sym_NewOvlArg(&pool, &list, false);
    // The last parameter selects the end: true puts the entry in front. After appending a and b
    // and prepending c the order is c, a, b, with b still the tail.
    SYM_OVLARG* c = sym_NewOvlArg(&pool, &list, true);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.head, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(list.tail, b);
    // A new entry starts as an omitted argument with no mode written, so callers fill in just what
    // the call really contains.
    EXPECT_EQ(a->expr, nullptr);
    EXPECT_EQ(a->mode, -1);
    // Returns every entry to the pool and resets the list, so a, b and c must not be used after
    // this. The pool itself stays usable until list_End.
    sym_FreeOvlArgs(&pool, &list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list_Head(&pool), nullptr);
    list_End(&pool);
}

}  // namespace
