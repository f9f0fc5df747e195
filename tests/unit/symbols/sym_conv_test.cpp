// Conversion ranking: the preference orders of the numeric types per
// target, the score of passing one type where another is expected, the
// const check between pointer types and procedure-type compatibility.
#include <algorithm>
#include <string>
#include <vector>

#include "sym_proc_fixture.hpp"

using namespace symtest;

namespace {


// Holds no state of its own. Ranks depend on the current target, so a test that compares targets
// calls restart() before it asks for any rank.
class SymConv : public SymTableTest {};

// The candidate types for an argument type, most preferred first.
std::vector<std::string> preferenceOrder(DTYPE arg) {
    // Relies on the base types from boolean to double having consecutive numbers. That range holds
    // the 16 types the ranking table covers, so a base type inserted into it would lengthen every
    // expected list.
    std::vector<DTYPE> cand;
    for (DTYPE b = DTYPE_BASE_BOOLEAN; b <= DTYPE_BASE_DOUBLE; ++b) cand.push_back(b);
    // A lower rank means a better match, so ascending order puts the preferred type first.
    // Candidates of equal rank would keep their numeric order.
    std::stable_sort(cand.begin(), cand.end(),
                     [arg](DTYPE x, DTYPE y) { return sym_ConvRank(arg, x) < sym_ConvRank(arg, y); });
    std::vector<std::string> names;
    for (DTYPE b : cand) names.push_back(dtypeInfo[b].name);
    return names;
}

TEST_F(SymConv, PreferenceOrdersFollowTheTargetSizes) {
    // Types of the argument's own size come first, and which ones those are changes with the
    // target. An integer has 4 bytes on 32-bit Linux and so follows long there; it has 8 bytes on
    // 64-bit Linux, where longint follows integer. The float of the same size likewise comes
    // first: single for long, double for the 8-byte integer.
    struct Case {
        Target target;
        DTYPE arg;
        std::vector<std::string> order;
    } cases[] = {
        {kLinux32, DTYPE_BASE_LONG,
         {"long", "integer", "ulong", "uinteger", "longint", "ulongint", "short", "ushort", "byte", "ubyte", "single",
          "double", "boolean", "wstring", "zstring", "enum"}},
        {kLinux64, DTYPE_BASE_INTEGER,
         {"integer", "longint", "uinteger", "ulongint", "long", "ulong", "short", "ushort", "byte", "ubyte", "double",
          "single", "boolean", "wstring", "zstring", "enum"}},
    };
    for (const Case& c : cases) {
        restart(c.target);
        EXPECT_EQ(preferenceOrder(c.arg), c.order) << dtypeInfo[c.arg].name;
    }
}

// Once sorted, the ranks of an argument have to be exactly 0, 10, 20 up to 150. Every place is
// then taken once, and no two candidates tie.
TEST_F(SymConv, EntriesAreTenTimesThePosition) {
    for (DTYPE a = DTYPE_BASE_BOOLEAN; a <= DTYPE_BASE_DOUBLE; ++a) {
        std::vector<int64_t> ranks;
        for (DTYPE b = DTYPE_BASE_BOOLEAN; b <= DTYPE_BASE_DOUBLE; ++b) ranks.push_back(sym_ConvRank(a, b));
        std::sort(ranks.begin(), ranks.end());
        for (int64_t k = 0; k < 16; ++k) EXPECT_EQ(ranks[k], 10 * k) << dtypeInfo[a].name;
        // These three have fixed places at the end of the order, so they do not rank first even
        // for an argument of their own type.
        bool special = a == DTYPE_BASE_ENUM || a == DTYPE_BASE_ZSTRING || a == DTYPE_BASE_WSTRING;
        if (!special) {
            EXPECT_EQ(sym_ConvRank(a, a), 0) << "an argument prefers its own type: " << dtypeInfo[a].name;
        }
    }
    // bases outside the table rank last
    EXPECT_EQ(sym_ConvRank(DTYPE_BASE_STRING, DTYPE_BASE_INTEGER), 150);
    EXPECT_EQ(sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_UDT), 150);
}

// The argument loop includes the three types themselves: an enum argument still ranks enum at 150.
// Both pointer sizes are tried, as the places must not move with the target.
TEST_F(SymConv, StringsAndEnumTakeTheLastThreePlacesForEveryArgument) {
    for (const Target& t : {kLinux32, kLinux64}) {
        restart(t);
        for (DTYPE a = DTYPE_BASE_BOOLEAN; a <= DTYPE_BASE_DOUBLE; ++a) {
            EXPECT_EQ(sym_ConvRank(a, DTYPE_BASE_WSTRING), 130) << dtypeInfo[a].name;
            EXPECT_EQ(sym_ConvRank(a, DTYPE_BASE_ZSTRING), 140) << dtypeInfo[a].name;
            EXPECT_EQ(sym_ConvRank(a, DTYPE_BASE_ENUM), 150) << dtypeInfo[a].name;
        }
    }
}

TEST_F(SymConv, BooleanRanksFirstOnlyForBooleanArguments) {
    EXPECT_EQ(preferenceOrder(DTYPE_BASE_BOOLEAN).front(), "boolean");
    // Twelve numeric types fill the places 0 to 11, which leaves place 12 for boolean, so the rank
    // is 12 * 10.
    EXPECT_EQ(sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_BOOLEAN), 120);   // after every numeric type
    EXPECT_EQ(sym_ConvRank(DTYPE_BASE_DOUBLE, DTYPE_BASE_BOOLEAN), 120);
}

// Tests the comparison of two candidates by itself, without the table.
TEST_F(SymConv, PairwiseRuleSeparatesCandidates) {
    // Earlier criteria outweigh later ones. For a single argument, double beats long although long
    // has the same size, because being a float counts before size. For short, long beats byte
    // because byte would be smaller than the argument, and long beats longint because 4 bytes are
    // nearer to 2 than 8 are.
    struct Case {
        DTYPE arg, first, second, winner;
    } cases[] = {
        {DTYPE_BASE_LONG, DTYPE_BASE_ENUM, DTYPE_BASE_BYTE, DTYPE_BASE_BYTE},          // enum last
        {DTYPE_BASE_LONG, DTYPE_BASE_ZSTRING, DTYPE_BASE_WSTRING, DTYPE_BASE_WSTRING},  // zstring after wstring
        {DTYPE_BASE_BYTE, DTYPE_BASE_BOOLEAN, DTYPE_BASE_DOUBLE, DTYPE_BASE_DOUBLE},    // boolean after numbers
        {DTYPE_BASE_SINGLE, DTYPE_BASE_LONG, DTYPE_BASE_DOUBLE, DTYPE_BASE_DOUBLE},     // same class
        {DTYPE_BASE_SHORT, DTYPE_BASE_BYTE, DTYPE_BASE_LONG, DTYPE_BASE_LONG},          // not smaller
        {DTYPE_BASE_SHORT, DTYPE_BASE_LONGINT, DTYPE_BASE_LONG, DTYPE_BASE_LONG},       // nearer size
        {DTYPE_BASE_LONG, DTYPE_BASE_ULONG, DTYPE_BASE_LONG, DTYPE_BASE_LONG},          // same sign
        {DTYPE_BASE_UBYTE, DTYPE_BASE_SHORT, DTYPE_BASE_USHORT, DTYPE_BASE_USHORT},     // same sign
        {DTYPE_BASE_LONG, DTYPE_BASE_SHORT, DTYPE_BASE_SHORT, DTYPE_BASE_SHORT},        // tie: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_BetterConversion(c.arg, c.first, c.second), c.winner)
            << dtypeInfo[c.arg].name << ": " << dtypeInfo[c.first].name << " / " << dtypeInfo[c.second].name;
}

TEST_F(SymConv, ConstCheckKeepsEveryQualifier) {
    // Const levels are counted from the outside: level 0 is the pointer itself and level 1 is what
    // it points to.
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    const DTYPE constIntPtr = dtype_SetConstAt(intPtr, 1);    // pointer to const integer
    const DTYPE intConstPtr = dtype_SetConstAt(intPtr, 0);    // const pointer to integer
    const DTYPE constInt = dtype_SetConstAt(DTYPE_BASE_INTEGER, 0);
    // By value the pointer or number is copied, so a const at level 0 of the source may be
    // dropped. By reference the callee reaches the original, so the same const must be kept. The
    // depth is checked for refused pairs too: losing the const of a pointee by value is refused
    // with depth 2, by reference it is 0.
    struct Case {
        DTYPE target, source;
        int64_t mode;
        bool ok;
        int64_t depth;
    } cases[] = {
        {intPtr, intPtr, SYM_PARAM_MODE_BYVAL, true, 0},                  // no const anywhere
        {constIntPtr, intPtr, SYM_PARAM_MODE_BYVAL, true, 2},             // const added to the pointee
        {intPtr, constIntPtr, SYM_PARAM_MODE_BYVAL, false, 2},            // const pointee lost
        {intPtr, constIntPtr, SYM_PARAM_MODE_VARARG, true, 0},            // "..." takes anything
        {intPtr, intConstPtr, SYM_PARAM_MODE_BYVAL, true, 2},             // the pointer itself is a copy
        {intPtr, intConstPtr, SYM_PARAM_MODE_BYREF, false, 0},            // by reference it is not
        {DTYPE_BASE_INTEGER, constInt, SYM_PARAM_MODE_BYVAL, true, 1},    // a const value copied
        {DTYPE_BASE_INTEGER, constInt, SYM_PARAM_MODE_BYREF, false, 0},   // a const value referenced
        {constIntPtr, constIntPtr, 0, true, 1},
        {intPtr, constIntPtr, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a depth of 0 has to come from the call.
        int64_t depth = -1;
        EXPECT_EQ(sym_CheckConstAssign(c.target, c.source, nullptr, nullptr, c.mode, depth), c.ok)
            << std::hex << c.target << " <- " << c.source << " mode " << c.mode;
        EXPECT_EQ(depth, c.depth) << std::hex << c.target << " <- " << c.source << " mode " << c.mode;
    }
}

// A higher score means a better match and 0 means that the argument cannot be passed.
TEST_F(SymConv, TypeMatchScores) {
    SYMBOL* base = makeUdt("base");
    // Derives from base, while other is unrelated to both. The cases need all three to tell a
    // valid upcast from a downcast and from a plain mismatch.
    SYMBOL* derived = makeUdt("derived", base);
    SYMBOL* other = makeUdt("other");
    const DTYPE udtPtr = dtype_Make(DTYPE_BASE_UDT, 1);
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    const DTYPE constIntPtr = dtype_SetConstAt(intPtr, 1);
    const DTYPE intConstPtr = dtype_SetConstAt(intPtr, 0);
    // Identical types reach 1300. Pairs that differ in an allowed const reach 1060; both have
    // depth 2 in the const check above. Other matches start at 780 and lose the conversion rank:
    // with the 64-bit Linux order, longint for integer gives 780 - 10 = 770, and the ulongint
    // pointer gives 780 - 30 = 750. A derived record scores through a pointer or a reference, but
    // not by value.
    struct Case {
        const char* what;
        DTYPE ptype;
        SYMBOL* psub;
        int64_t mode;
        DTYPE atype;
        SYMBOL* asub;
        int64_t score;
    } cases[] = {
        {"identical", DTYPE_BASE_INTEGER, nullptr, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_INTEGER, nullptr, 1300},
        {"pointer counts differ", intPtr, nullptr, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_INTEGER, nullptr, 0},
        {"derived record pointer", udtPtr, base, SYM_PARAM_MODE_BYVAL, udtPtr, derived, 780},
        {"derived record by reference", DTYPE_BASE_UDT, base, SYM_PARAM_MODE_BYREF, DTYPE_BASE_UDT, derived, 780},
        {"derived record by value", DTYPE_BASE_UDT, base, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_UDT, derived, 0},
        {"base for derived", udtPtr, derived, SYM_PARAM_MODE_BYVAL, udtPtr, base, 0},
        {"unrelated records", udtPtr, base, SYM_PARAM_MODE_BYVAL, udtPtr, other, 0},
        {"const added to the pointee", constIntPtr, nullptr, SYM_PARAM_MODE_BYVAL, intPtr, nullptr, 1040 + 20},
        {"const pointer for a plain one", intPtr, nullptr, SYM_PARAM_MODE_BYVAL, constIntPtr, nullptr, 0},
        {"const pointer copied", intPtr, nullptr, SYM_PARAM_MODE_BYVAL, intConstPtr, nullptr, 1040 + 20},
        {"same-size integers", DTYPE_BASE_INTEGER, nullptr, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_LONGINT, nullptr,
         780 - sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_LONGINT)},
        {"same-size pointers", intPtr, nullptr, SYM_PARAM_MODE_BYVAL, dtype_Make(DTYPE_BASE_ULONGINT, 1), nullptr,
         780 - sym_ConvRank(DTYPE_BASE_INTEGER, DTYPE_BASE_ULONGINT)},
        {"sizes differ", DTYPE_BASE_INTEGER, nullptr, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_BYTE, nullptr, 0},
        {"integer and double", DTYPE_BASE_LONGINT, nullptr, SYM_PARAM_MODE_BYVAL, DTYPE_BASE_DOUBLE, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_TypeMatchScore(c.ptype, c.psub, c.mode, c.atype, c.asub), c.score) << c.what;
}

// Procedure types from a result type, convention and parameters.
SYMBOL* procType(DTYPE result, int64_t callconv, const std::vector<ParamDecl>& params, SYM_PROC_FLAGS pattrib = 0) {
    // The caller owns the result and has to delete it with sym_DeleteProc. The fields are
    // overwritten after makeProto, so its own choice of result type, flags and convention does not
    // matter.
    SYMBOL* proto = makeProto(params);
    proto->dtype = result;
    proto->pattrib = pattrib;
    proto->proc.callconv = callconv;
    return proto;
}

TEST_F(SymConv, ProcedureTypesMatchOrNameTheMismatch) {
    const DTYPE fn = dtype_Make(DTYPE_BASE_FUNCTION, 1);
    const DTYPE constIntPtr = dtype_SetConstAt(dtype_Make(DTYPE_BASE_INTEGER, 1), 1);
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    SYMBOL* target = procType(DTYPE_BASE_INTEGER, SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER}});
    // Each source differs from the target in one respect, so the warning number can be tied to
    // that mismatch. A match has to report 0.
    struct Case {
        const char* what;
        SYMBOL* source;
        bool ok;
        int64_t warning;
    } cases[] = {
        {"same signature", procType(DTYPE_BASE_INTEGER, SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER}}), true, 0},
        {"result type", procType(DTYPE_BASE_DOUBLE, SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER}}), false, 41},
        {"result by reference",
         procType(DTYPE_BASE_INTEGER, SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER}}, SYM_PROC_FLAGS_RETURNSBYREF), false,
         28},
        {"calling convention", procType(DTYPE_BASE_INTEGER, SYM_CALLCONV_STDCALL, {{DTYPE_BASE_INTEGER}}), false, 42},
        {"argument count",
         procType(DTYPE_BASE_INTEGER, SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER}}), false, 43},
    };
    for (const Case& c : cases) {
        // The start value -1 shows that a match writes 0 and does not just leave the variable
        // alone.
        int64_t depth = 0, warning = -1;
        EXPECT_EQ(sym_CheckConstAssignEx(fn, fn, target, c.source, SYM_PARAM_MODE_BYVAL, depth, warning), c.ok)
            << c.what;
        EXPECT_EQ(warning, c.warning) << c.what;
    }
    // parameters swap roles: a source taking a const pointer accepts what a
    // target taking a plain pointer is given, not the other way round
    SYMBOL* plain = procType(DTYPE_BASE_ANY, SYM_CALLCONV_CDECL, {{intPtr}});
    SYMBOL* constant = procType(DTYPE_BASE_ANY, SYM_CALLCONV_CDECL, {{constIntPtr}});
    int64_t depth = 0, warning = 0;
    EXPECT_TRUE(sym_MatchProcPtrTypes(fn, fn, plain, constant, SYM_PARAM_MODE_BYVAL, depth, warning));
    EXPECT_FALSE(sym_MatchProcPtrTypes(fn, fn, constant, plain, SYM_PARAM_MODE_BYVAL, depth, warning));
    // The types made here are deleted by hand, after the last check that uses them; those in the
    // table follow in the next loop.
    for (SYMBOL* p : {target, plain, constant}) sym_DeleteProc(p);
    for (const Case& c : cases) sym_DeleteProc(c.source);
}

}  // namespace
