// C++-style encoding: built-in type codes per target, types with pointers,
// references and const levels, nested names, procedure types, va_list
// records, parameter lists with substitutions, operator codes and the
// substitution references.
#include <map>
#include <vector>

#include "mangle_fixture.hpp"

using namespace symtest;
using namespace mangletest;

namespace {

// The fixture keeps one symbol module and one World alive at a time. SetUp opens them for the
// default target, TearDown closes them, and a test that needs another target swaps both through
// restart, so TearDown still finds exactly one module to close.
class MangleType : public ::testing::Test {
protected:
    void SetUp() override { start(Target{}); }
    void TearDown() override { stop(); }
    // The module has to be up before the world is built, because the world's symbols are made
    // inside it.
    void start(const Target& t) {
        startSymbols(t);
        world.build();
    }
    // Undoes start in reverse order: the world is dropped while the module it was built in is
    // still open.
    void stop() {
        world.drop();
        endSymbols();
    }
    // Replaces the module and the world together. A SYMBOL pointer taken from the world before
    // this call belongs to the dropped one and must be fetched again with world.get, as
    // SourceNames does.
    void restart(const Target& t) {
        stop();
        start(t);
    }
    // Clears the candidate list first, so the text depends on this one type alone; otherwise a
    // record met in an earlier call would come out as a reference such as "S_". The candidates of
    // this call stay in the list afterwards. A null sub goes through world.get and stands for a
    // type without a subtype symbol.
    std::string encode(DTYPE dtype, const char* sub, int64_t flags) {
        mangle_ResetSubstitutions();
        std::string text;
        mangle_AppendType(text, dtype, world.get(sub), flags);
        return text;
    }
    World world;
};

constexpr DTYPE kRef = DTYPE_FLAG_REF;
// Level 0 is the type as a whole and each further level is one pointer further in. For a pointer
// to long, level 1 makes the long const ("PKi") and level 0 makes the pointer itself const.
constexpr DTYPE constAt(DTYPE dt, int64_t level) { return dtype_SetConstAt(dt, level); }

TEST_F(MangleType, SubstitutionReferences) {
    // Id 0 has no digits. From id 1 on, id minus 1 is written in base 36 with the digits 0-9 and
    // A-Z: 11 gives 10, which is "A", 37 gives 36, which is "10", and 1297 gives 1296, which is
    // "100". The pairs 36/37 and 1296/1297 sit on both sides of the steps to one more digit.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "S_"},    {1, "S0_"},   {2, "S1_"},    {10, "S9_"},    {11, "SA_"},
        {36, "SZ_"},  {37, "S10_"}, {38, "S11_"},  {1296, "SZZ_"}, {1297, "S100_"},
    };
    for (const auto& [id, expected] : cases) {
        // The text starts out non-empty to show that the reference is appended and what was there
        // is kept.
        std::string text = "x";
        mangle_AppendSubstitution(text, id);
        EXPECT_EQ(text, std::string("x") + expected) << id;
    }
}

TEST_F(MangleType, CandidatesAreFoundByPairAndResetEmptiesThem) {
    SYMBOL* t = world.get("T");
    SYMBOL* u = world.get("U");
    mangle_ResetSubstitutions();
    // The answer is the position in the list, counted from 0, so -1 and not 0 has to mean "not
    // found".
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, t), -1);
    mangle_AddSubstitution(DTYPE_BASE_UDT, t);
    // Same symbol, different dtype: the pointer to a record is a candidate of its own and takes
    // the next id. The lookups below also show that a symbol which is present does not match under
    // a dtype it was not added with.
    mangle_AddSubstitution(ptr(DTYPE_BASE_UDT), t);
    mangle_AddSubstitution(DTYPE_BASE_UDT, u);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, t), 0);
    EXPECT_EQ(mangle_FindSubstitution(ptr(DTYPE_BASE_UDT), t), 1);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, u), 2);
    EXPECT_EQ(mangle_FindSubstitution(ptr(DTYPE_BASE_UDT), u), -1);
    mangle_ResetSubstitutions();
    // the memory is kept, the old items are not found again
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, t), -1);
    // Ids start again at 0 after a reset, so u now takes the slot t had. The pointer to t was at
    // id 1, just past the new end of the list, and must stay invisible there.
    mangle_AddSubstitution(DTYPE_BASE_UDT, u);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, u), 0);
    EXPECT_EQ(mangle_FindSubstitution(ptr(DTYPE_BASE_UDT), t), -1);
}

TEST_F(MangleType, ManyCandidatesGrowTheListAcrossChunks) {
    SYMBOL* t = world.get("T");
    mangle_ResetSubstitutions();
    // The shifted counter only supplies 500 different dtype values for the same symbol; they serve
    // as keys here and are never encoded. The counter is 64 bits wide, so shifting it by 32 keeps
    // the values distinct.
    for (int64_t i = 0; i < 500; ++i) mangle_AddSubstitution(i << 32, t);
    // Both the last entry and one from the middle must keep the id they were added with after the
    // list has grown.
    EXPECT_EQ(mangle_FindSubstitution(int64_t(499) << 32, t), 499);
    EXPECT_EQ(mangle_FindSubstitution(int64_t(120) << 32, t), 120);
    mangle_ResetSubstitutions();
    EXPECT_EQ(mangle_FindSubstitution(int64_t(120) << 32, t), -1);
}

// One call of mangle_BuiltinTypeCode with the target it runs under. The custom flag is the
// expected out value; in the table it is true just for the codes longer than one letter, the ones
// CandidatesOfOneEncoding shows being entered as substitution candidates.
struct CodeCase {
    int64_t os, cpu;
    DTYPE dtype;
    const char* code;
    bool custom;
};

TEST_F(MangleType, BuiltinTypeCodesPerTarget) {
    constexpr int64_t L = TARGET_OS_LINUX, W = TARGET_OS_WIN32;
    constexpr int64_t X64 = TARGET_CPU_X86_64, X86 = TARGET_CPU_686;
    // The modifier rows are best read in pairs. On 64-bit Windows a plain long is "i" and a plain
    // integer "u7INTEGER", yet a long marked to mangle as integer is "l". An integer marked as
    // longint turns into "x" there, but stays "l" on 64-bit Linux, where integer already is C
    // long.
    const CodeCase cases[] = {
        // the table
        {L, X64, DTYPE_BASE_ANY, "v", false},       {L, X64, DTYPE_BASE_BOOLEAN, "b", false},
        {L, X64, DTYPE_BASE_BYTE, "a", false},      {L, X64, DTYPE_BASE_UBYTE, "h", false},
        {L, X64, DTYPE_BASE_ZSTRING, "c", false},   {L, X64, DTYPE_BASE_SHORT, "s", false},
        {L, X64, DTYPE_BASE_USHORT, "t", false},    {L, X64, DTYPE_BASE_WSTRING, "w", false},
        {L, X64, DTYPE_BASE_LONG, "i", false},      {L, X64, DTYPE_BASE_ULONG, "j", false},
        {L, X64, DTYPE_BASE_LONGINT, "x", false},   {L, X64, DTYPE_BASE_ULONGINT, "y", false},
        {L, X64, DTYPE_BASE_SINGLE, "f", false},    {L, X64, DTYPE_BASE_DOUBLE, "d", false},
        {L, X64, DTYPE_BASE_VA_LIST, "c", false},   {L, X64, DTYPE_BASE_STRING, "8ZVSTRING", true},
        // no code: by name, or nothing
        {L, X64, DTYPE_BASE_ENUM, "", false},       {L, X64, DTYPE_BASE_UDT, "", false},
        {L, X64, DTYPE_BASE_FIXSTRING, "", false},  {L, X64, DTYPE_BASE_NAMESPACE, "", false},
        {L, X64, DTYPE_BASE_FUNCTION, "", false},   {L, X64, DTYPE_BASE_FWDREF, "", false},
        {L, X64, DTYPE_BASE_XMMWORD, "", false},
        // integer is C long on unix and on 32-bit targets
        {L, X64, DTYPE_BASE_INTEGER, "l", false},   {L, X64, DTYPE_BASE_UINTEGER, "m", false},
        {L, X86, DTYPE_BASE_INTEGER, "l", false},   {W, X86, DTYPE_BASE_UINTEGER, "m", false},
        // 64-bit windows: integer has no C++ type
        {W, X64, DTYPE_BASE_INTEGER, "u7INTEGER", true},
        {W, X64, DTYPE_BASE_UINTEGER, "u8UINTEGER", true},
        {W, X64, DTYPE_BASE_LONG, "i", false},      {W, X64, DTYPE_BASE_STRING, "8ZVSTRING", true},
        // a modifier names the C type to mangle as
        {W, X64, dtype_SetMangle(DTYPE_BASE_LONG, DTYPE_BASE_INTEGER), "l", false},
        {W, X64, dtype_SetMangle(DTYPE_BASE_ULONG, DTYPE_BASE_UINTEGER), "m", false},
        {W, X64, dtype_SetMangle(DTYPE_BASE_ANY, DTYPE_BASE_ZSTRING), "c", false},
        {W, X64, dtype_SetMangle(DTYPE_BASE_INTEGER, DTYPE_BASE_LONGINT), "x", false},
        {L, X64, dtype_SetMangle(DTYPE_BASE_ANY, DTYPE_BASE_ZSTRING), "c", false},
        {L, X64, dtype_SetMangle(DTYPE_BASE_INTEGER, DTYPE_BASE_LONGINT), "l", false},
        // a type mangled as C long where integer is C long: l / m
        {L, X64, dtype_SetMangle(DTYPE_BASE_LONGINT, DTYPE_BASE_INTEGER), "l", false},
        {W, X86, dtype_SetMangle(DTYPE_BASE_LONG, DTYPE_BASE_INTEGER), "l", false},
        {W, X86, dtype_SetMangle(DTYPE_BASE_ULONG, DTYPE_BASE_UINTEGER), "m", false},
    };
    for (const CodeCase& c : cases) {
        Target t;
        t.os = c.os;
        t.cpu = c.cpu;
        // The code of an integer depends on the os and cpu of the running module, so each row
        // needs a module started for its own target.
        restart(t);
        // Starts with the opposite of the expected value, so the check below fails if the call
        // leaves the flag untouched.
        bool custom = !c.custom;
        EXPECT_STREQ(mangle_BuiltinTypeCode(c.dtype, &custom), c.code) << c.os << "/" << c.cpu << " " << c.dtype;
        EXPECT_EQ(custom, c.custom) << c.dtype;
        // The out pointer may be left off, and the code returned must not change because of it.
        EXPECT_STREQ(mangle_BuiltinTypeCode(c.dtype), c.code);
    }
}

// Input and expected text for encode. The sub field is a name looked up in the world, or null for
// a type that needs no symbol; flags are handed on unchanged.
struct TypeCase {
    DTYPE dtype;
    const char* sub;
    int64_t flags;
    const char* expected;
};

TEST_F(MangleType, TypeEncodings) {
    constexpr DTYPE UDT = DTYPE_BASE_UDT;
    // A const at level 0 is dropped, as C++ does for a by-value type, unless MANGLE_FLAG_CONST
    // asks for it: "Pi" against "KPi". Under a reference the same const belongs to the referenced
    // type and is written, as in "RK1T". MANGLE_FLAG_NESTED leaves out the N...E wrapper, so the
    // caller can place the names inside its own. Procedure types put the result before the
    // parameters: "PFRiiE" is a pointer to a function that returns a reference to int and takes an
    // int.
    const TypeCase cases[] = {
        {DTYPE_BASE_LONG, nullptr, 0, "i"},
        {DTYPE_BASE_LONG | kRef, nullptr, 0, "Ri"},
        {DTYPE_BASE_STRING | kRef, nullptr, 0, "R8ZVSTRING"},
        {DTYPE_BASE_STRING, nullptr, 0, "8ZVSTRING"},
        {ptr(DTYPE_BASE_LONG, 2), nullptr, 0, "PPi"},
        {ptr(DTYPE_BASE_LONGINT), nullptr, 0, "Px"},
        // const levels: "K" only where it may be written
        {constAt(ptr(DTYPE_BASE_LONG), 1), nullptr, 0, "PKi"},
        {constAt(ptr(DTYPE_BASE_LONG), 0), nullptr, 0, "Pi"},
        {constAt(ptr(DTYPE_BASE_LONG), 0), nullptr, MANGLE_FLAG_CONST, "KPi"},
        {constAt(ptr(DTYPE_BASE_LONG, 2), 2), nullptr, 0, "PPKi"},
        {constAt(DTYPE_BASE_LONG, 0), nullptr, 0, "i"},
        {constAt(UDT, 0) | kRef, "T", 0, "RK1T"},
        // names
        {UDT, "T", 0, "1T"},
        {UDT, "U", 0, "N2NS1UE"},
        {UDT, "W", 0, "N2NS1V1WE"},
        {ptr(UDT), "W", 0, "PN2NS1V1WE"},
        {DTYPE_BASE_ENUM, "E", 0, "N1T1EE"},
        {UDT, "Ali", 0, "3ali"},   // the alias is the name written
        {DTYPE_BASE_NAMESPACE, "NS", MANGLE_FLAG_NESTED, "2NS"},
        {DTYPE_BASE_NAMESPACE, "V2NS", MANGLE_FLAG_NESTED, "2NS3NS2"},
        {DTYPE_BASE_NAMESPACE, "GLOBAL", MANGLE_FLAG_NESTED, ""},
        {UDT, "Y", MANGLE_FLAG_NESTED, "2NS1V1Y"},
        // a forward reference is the type it names
        {DTYPE_BASE_FWDREF, "FR", 0, "2FR"},
        {ptr(DTYPE_BASE_FWDREF), "FR", 0, "P2FR"},
        // procedure types
        {ptr(DTYPE_BASE_FUNCTION), "PT", 0, "PFvvE"},
        {ptr(DTYPE_BASE_FUNCTION), "QT", 0, "PFRiiE"},
        {ptr(DTYPE_BASE_FUNCTION), "KT", 0, "PFKiPKcE"},
        // va_list forms
        {dtype_SetMangle(ptr(DTYPE_BASE_ANY), DTYPE_BASE_VA_LIST), nullptr, 0, "Pc"},
        {dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST), "VA3", 0, "P13__va_list_tag"},
        {dtype_SetMangle(ptr(UDT), DTYPE_BASE_VA_LIST), "VA3", 0, "PA1_13__va_list_tag"},
        {dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST) | kRef, "VA3", 0, "RA1_13__va_list_tag"},
        {dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST), "VA4", 0, "St9__va_list"},
        {dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST), "VA5", 0, "St9__va_list"},
        {dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST), "T", 0, "1T"},   // a plain record: no va_list kind
        // nothing to write
        {DTYPE_BASE_FIXSTRING, nullptr, 0, ""},
        {DTYPE_BASE_XMMWORD, nullptr, 0, ""},
        {UDT, nullptr, 0, ""},
    };
    // Each row goes through encode and so starts with an empty list; the order of the rows does
    // not matter.
    for (const TypeCase& c : cases)
        EXPECT_EQ(encode(c.dtype, c.sub, c.flags), c.expected) << c.dtype << " " << (c.sub ? c.sub : "-");
}

TEST_F(MangleType, CandidatesOfOneEncoding) {
    // PK1T: the record, the const record and the pointer
    std::string text;
    SYMBOL* t = world.get("T");
    mangle_ResetSubstitutions();
    // Candidates are entered from the inside out, after their text is complete: the record gets id
    // 0, the const record 1 and the pointer 2. This order fixes the ids that later references use.
    mangle_AppendType(text, constAt(ptr(DTYPE_BASE_UDT), 1), t, 0);
    EXPECT_EQ(text, "PK1T");
    EXPECT_EQ(symCtx.nextSubstId, 3);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, t), 0);
    // The const was at level 1 of the pointer. With the pointer taken off it moves to level 0 of
    // the record, and that is the key the const record is stored under.
    EXPECT_EQ(mangle_FindSubstitution(constAt(DTYPE_BASE_UDT, 0), t), 1);
    EXPECT_EQ(mangle_FindSubstitution(constAt(ptr(DTYPE_BASE_UDT), 1), t), 2);
    // one-letter codes and unwritten const levels are no candidates
    text.clear();
    mangle_ResetSubstitutions();
    // The const is not written here, so it must not use up an id either; a counted but unwritten
    // level would shift the later references.
    mangle_AppendType(text, constAt(DTYPE_BASE_LONG, 0), nullptr, 0);
    EXPECT_EQ(symCtx.nextSubstId, 0);
    // a nested name makes every level a candidate
    text.clear();
    // The list is still empty from the reset above, so the namespace, the outer record and the
    // inner record get ids 0, 1 and 2 in the order they are written.
    mangle_AppendType(text, DTYPE_BASE_UDT, world.get("W"), 0);
    EXPECT_EQ(symCtx.nextSubstId, 3);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_NAMESPACE, world.get("NS")), 0);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, world.get("V")), 1);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_UDT, world.get("W")), 2);
    // a multi-letter built-in code is one
    text.clear();
    // There is deliberately no reset before this call: the string type follows the three nested
    // names and becomes id 3.
    mangle_AppendType(text, DTYPE_BASE_STRING, nullptr, 0);
    EXPECT_EQ(mangle_FindSubstitution(DTYPE_BASE_STRING, nullptr), 3);
    text.clear();
    mangle_AppendType(text, DTYPE_BASE_STRING, nullptr, 0);
    // The second use finds id 3 and writes only the reference. Id 3 is "S2_", because the number
    // in the text is one less than the id.
    EXPECT_EQ(text, "S2_");
    mangle_ResetSubstitutions();
}

// A whole parameter list and its encoding. Its parameters share one candidate list, unlike the
// single types of TypeCase, so the expected text also fixes the order in which ids are given out.
struct ParamsCase {
    int64_t os, cpu;
    std::vector<ParamDef> params;
    bool skipInstance;
    const char* expected;
};

TEST_F(MangleType, ParameterLists) {
    constexpr int64_t L = TARGET_OS_LINUX, W = TARGET_OS_WIN32, X64 = TARGET_CPU_X86_64;
    constexpr DTYPE UDT = DTYPE_BASE_UDT;
    constexpr int64_t BYVAL = SYM_PARAM_MODE_BYVAL, BYREF = SYM_PARAM_MODE_BYREF;
    const DTYPE va = dtype_SetMangle(UDT, DTYPE_BASE_VA_LIST);
    // Example for "N2NS1V1WENS_1UES0_": W enters NS as 0, V as 1 and itself as 2. U then reuses
    // its namespace as "S_" inside its own N...E, while V is a complete candidate and stands alone
    // as "S0_" without the wrapper. In "PP1TS0_" the record is 0 and the single pointer 1, so a
    // later single pointer is "S0_" although only the double pointer was spelled out. One-letter
    // codes are repeated instead, as in "ll".
    const ParamsCase cases[] = {
        {L, X64, {}, false, "v"},
        {L, X64, {{UDT, "T", BYREF, SYM_ATTR_INSTANCEPARAM}}, true, "v"},
        {L, X64, {{UDT, "T", BYREF, SYM_ATTR_INSTANCEPARAM}}, false, "R1T"},
        {L, X64, {{UDT, "T", BYREF, SYM_ATTR_INSTANCEPARAM}, {DTYPE_BASE_LONG, nullptr, BYVAL}}, true, "i"},
        // only a first instance parameter is skipped
        {L, X64, {{DTYPE_BASE_LONG, nullptr, BYVAL}, {UDT, "T", BYREF, SYM_ATTR_INSTANCEPARAM}}, true, "iR1T"},
        {L, X64, {{DTYPE_BASE_LONG, nullptr, BYREF}}, false, "Ri"},
        {L, X64, {{constAt(ptr(DTYPE_BASE_LONG), 1), nullptr, BYVAL}}, false, "PKi"},
        {L, X64, {{constAt(ptr(DTYPE_BASE_LONG), 0), nullptr, BYVAL}}, false, "Pi"},
        {L, X64, {{DTYPE_BASE_STRING, nullptr, BYREF}}, false, "R8ZVSTRING"},
        {L, X64, {{DTYPE_BASE_STRING, nullptr, BYREF}, {DTYPE_BASE_STRING, nullptr, BYREF}}, false,
         "R8ZVSTRINGS0_"},
        {L, X64, {{DTYPE_BASE_LONG, nullptr, BYVAL}, {DTYPE_BASE_ANY, nullptr, SYM_PARAM_MODE_VARARG}}, false, "iz"},
        // substitutions
        {L, X64, {{UDT, "T", BYVAL}, {UDT, "T", BYVAL}}, false, "1TS_"},
        {L, X64, {{UDT, "T", BYREF}, {UDT, "T", BYREF}}, false, "R1TS0_"},
        {L, X64, {{UDT, "T", BYVAL}, {ptr(UDT), "T", BYVAL}, {UDT, "T", BYVAL}}, false, "1TPS_S_"},
        {L, X64, {{UDT, "T", BYVAL}, {ptr(UDT), "T", BYVAL}, {ptr(UDT), "T", BYVAL}}, false, "1TPS_S0_"},
        {L, X64, {{ptr(UDT, 2), "T", BYVAL}, {ptr(UDT), "T", BYVAL}}, false, "PP1TS0_"},
        {L, X64, {{constAt(UDT, 0), "T", BYREF}, {UDT, "T", BYVAL}}, false, "RK1TS_"},
        {L, X64, {{UDT, "U", BYVAL}, {UDT, "W", BYVAL}}, false, "N2NS1UENS_1V1WE"},
        {L, X64, {{UDT, "W", BYVAL}, {UDT, "U", BYVAL}, {UDT, "V", BYVAL}}, false, "N2NS1V1WENS_1UES0_"},
        {L, X64, {{ptr(DTYPE_BASE_FUNCTION), "PT", BYVAL}, {ptr(DTYPE_BASE_FUNCTION), "PT", BYVAL}}, false,
         "PFvvES0_"},
        {L, X64, {{DTYPE_BASE_FWDREF, "FR", BYVAL}, {DTYPE_BASE_FWDREF, "FR", BYVAL}}, false, "2FRS_"},
        // integer per target
        {L, X64, {{DTYPE_BASE_INTEGER, nullptr, BYVAL}, {DTYPE_BASE_INTEGER, nullptr, BYVAL}}, false, "ll"},
        {W, X64, {{DTYPE_BASE_INTEGER, nullptr, BYVAL}, {DTYPE_BASE_INTEGER, nullptr, BYVAL}}, false,
         "u7INTEGERS_"},
        {W, X64, {{DTYPE_BASE_UINTEGER, nullptr, BYREF}, {DTYPE_BASE_UINTEGER, nullptr, BYVAL}}, false,
         "Ru8UINTEGERS_"},
        // va_list records as C++ writes them
        {L, X64, {{va, "VA3", BYVAL}, {va, "VA3", BYVAL}}, false, "P13__va_list_tagS0_"},
        {L, X64, {{ptr(va), "VA3", BYVAL}, {va, "VA3", BYVAL}}, false, "PA1_13__va_list_tagPS_"},
        {L, X64, {{va, "VA3", BYVAL}, {ptr(va), "VA3", BYVAL}}, false, "P13__va_list_tagPA1_S_"},
        {L, X64, {{va, "VA4", BYVAL}, {va, "VA4", BYVAL}}, false, "St9__va_listS_"},
        // by descriptor without its descriptor type: still by reference
        {L, X64, {{DTYPE_BASE_LONG, nullptr, SYM_PARAM_MODE_BYDESC}}, false, "Ri"},
    };
    for (const ParamsCase& c : cases) {
        Target t;
        t.os = c.os;
        t.cpu = c.cpu;
        restart(t);
        // The procedure is built after the restart because its parameter types are looked up by
        // name in the new world.
        SYMBOL* proc = world.proc(nullptr, c.params);
        // Without this, candidates left from an earlier step could turn the first mention of a
        // type in this row into a reference.
        mangle_ResetSubstitutions();
        std::string text;
        mangle_AppendParams(text, proc, c.skipInstance);
        EXPECT_EQ(text, c.expected);
    }
}

// Thirty-eight different records fill ids 0 to 37, which reaches the first reference with two
// digits through a real parameter list and not just through mangle_AppendSubstitution.
TEST_F(MangleType, ThirtyEighthCandidate) {
    std::vector<ParamDef> params;
    std::string expected;
    std::vector<std::string> names;
    for (int i = 0; i < 38; ++i) names.push_back("R" + std::to_string(i));
    for (const std::string& n : names) {
        world.udt(n.c_str());
        params.push_back({DTYPE_BASE_UDT, nullptr, SYM_PARAM_MODE_BYVAL});
        params.back().subName = n;
        // A first mention is written in full as the length and the name, so R0 gives "2R0" and R10
        // gives "3R10".
        expected += std::to_string(n.size()) + n;
    }
    // The repeated parameters add no candidates, so the ids stay those of the first mentions: 37
    // is "S10_", 10 is "S9_", 11 is "SA_" and 0 is "S_". They cover the step from digit to letter
    // as well as the step to two digits.
    params.push_back(params[37]);
    params.push_back(params[10]);
    params.push_back(params[11]);
    params.push_back(params[0]);
    expected += "S10_S9_SA_S_";
    SYMBOL* proc = world.proc(nullptr, params);
    mangle_ResetSubstitutions();
    std::string text;
    mangle_AppendParams(text, proc, false);
    EXPECT_EQ(text, expected);
}

TEST_F(MangleType, SourceNames) {
    std::string text;
    mangle_AppendSourceName(text, world.get("T"));
    EXPECT_EQ(text, "1T");
    text.clear();
    mangle_AppendSourceName(text, world.get("Ali"));
    EXPECT_EQ(text, "3ali");
    // a local type gets a number that grows with every use across the run
    SYMBOL* local = world.get("T");
    // Only the attribute is switched on, and it is taken off again below, so the same record
    // serves as a local type for just these two calls.
    local->attrib |= SYM_ATTR_LOCAL;
    std::string first, second;
    mangle_AppendSourceName(first, local);
    mangle_AppendSourceName(second, local);
    local->attrib &= ~SYM_ATTR_LOCAL;
    // The length counts the whole identifier with its "$" and number: "T$1" becomes "3T$1" and
    // "T$12" becomes "4T$12".
    auto lengthPrefixed = [](const std::string& id) { return std::to_string(id.size()) + id; };
    // The absolute number depends on what ran earlier in the process, so it is read back from the
    // text. If there were no "$", find would return npos, adding 1 would wrap to 0 and the length
    // prefix would be parsed: "1T" gives 1. The full comparison with "3T$1" below then fails.
    int64_t n1 = std::stoll(first.substr(first.find('$') + 1));
    int64_t n2 = std::stoll(second.substr(second.find('$') + 1));
    EXPECT_EQ(first, lengthPrefixed("T$" + std::to_string(n1)));
    EXPECT_GE(n1, 1);
    EXPECT_EQ(n2, n1 + 1);
    // the counter survives a new module
    restart(Target{});
    // The restart dropped the world the old pointer came from, so the symbol is looked up again
    // and needs its attribute set again.
    local = world.get("T");
    local->attrib |= SYM_ATTR_LOCAL;
    std::string third;
    mangle_AppendSourceName(third, local);
    EXPECT_EQ(std::stoll(third.substr(third.find('$') + 1)), n2 + 1);
    // an unnamed symbol has the empty name
    text.clear();
    // An empty name still gets its length, which leaves just the "0".
    mangle_AppendSourceName(text, world.get("PT"));
    EXPECT_EQ(text, "0");
}

TEST_F(MangleType, NestedNamePrefixes) {
    // The reg field decides whether the prefixes become candidates, and the candidates field holds
    // how many ids are in use afterwards.
    struct Case {
        const char* owner;
        bool reg, isConst;
        const char* expected;
        int64_t candidates;
    };
    // The expected texts have no closing "E": the caller adds its own name and then ends the
    // nested name. A global or null owner writes nothing at all, not even the "N" or a requested
    // const. The "K" comes right after the "N" and is no candidate, so "NK2NS1V" counts two. With
    // reg off the text is the same and the list stays empty.
    const Case cases[] = {
        {"GLOBAL", true, true, "", 0},
        {nullptr, true, false, "", 0},
        {"NS", false, false, "N2NS", 0},
        {"NS", true, false, "N2NS", 1},
        {"V", true, true, "NK2NS1V", 2},
        {"W", false, false, "N2NS1V1W", 0},
        {"W", true, false, "N2NS1V1W", 3},
        {"V2NS", true, false, "N2NS3NS2", 2},
        {"T", true, false, "N1T", 1},
    };
    for (const Case& c : cases) {
        mangle_ResetSubstitutions();
        std::string text;
        mangle_AppendNamespace(text, world.get(c.owner), c.reg, c.isConst);
        EXPECT_EQ(text, c.expected) << (c.owner ? c.owner : "-");
        EXPECT_EQ(symCtx.nextSubstId, c.candidates) << (c.owner ? c.owner : "-");
    }
    mangle_ResetSubstitutions();
}

TEST_F(MangleType, DeepNestingIsWrittenWhole) {
    SYMBOL* ns = world.get("NS");
    std::string expected = "N2NS";
    // Builds a chain of 70 namespaces below NS, each inside the one before, to show that no level
    // is lost when the owners are collected and written from the outside in.
    for (int i = 0; i < 70; ++i) {
        // The new container is created while ns is the entered scope, which makes ns its parent.
        // The saved state goes back through leave before the next round enters the new namespace.
        Entered saved = enter(ns);
        std::string name = "L" + std::to_string(i);
        SYMBOL* inner = makeContainer(name.c_str(), SYMBOL_CLASS_NAMESPACE);
        leave(ns, saved);
        expected += std::to_string(name.size()) + name;
        ns = inner;
    }
    std::string text;
    mangle_ResetSubstitutions();
    mangle_AppendNamespace(text, ns, true, false);
    EXPECT_EQ(text, expected);
    // One candidate for NS and one for each of the 70 namespaces below it.
    EXPECT_EQ(symCtx.nextSubstId, 71);
    mangle_ResetSubstitutions();
}

TEST_F(MangleType, OperatorCodes) {
    // The parameter count is part of the input because some operators can be declared with or
    // without an optional operand, and the code tells the two apart.
    struct Case {
        int64_t opid, paramcount;
        const char* code;
    };
    // Operators C++ lacks use the vendor form: "v", one digit for the operands, the length and the
    // name. "v28selfidiv" has 2 operands and the 8 letters of selfidiv. For, step and next do not
    // count their first parameter, so for with two parameters is "v13for" and with one "v03for".
    // The allocation operators share a code between their plain and self forms. Ids outside the
    // operators, such as -1, give the empty string and not null.
    const Case cases[] = {
        {AST_OP_ASSIGN, 2, "aS"},          {AST_OP_ADD_SELF, 2, "pL"},         {AST_OP_SUB_SELF, 2, "mI"},
        {AST_OP_MUL_SELF, 2, "mL"},        {AST_OP_DIV_SELF, 2, "dV"},         {AST_OP_INTDIV_SELF, 2, "v28selfidiv"},
        {AST_OP_MOD_SELF, 2, "rM"},        {AST_OP_AND_SELF, 2, "aN"},         {AST_OP_OR_SELF, 2, "oR"},
        {AST_OP_ANDALSO_SELF, 2, "aA"},    {AST_OP_ORELSE_SELF, 2, "oO"},      {AST_OP_XOR_SELF, 2, "eO"},
        {AST_OP_EQV_SELF, 2, "v27selfeqv"}, {AST_OP_IMP_SELF, 2, "v27selfimp"}, {AST_OP_SHL_SELF, 2, "lS"},
        {AST_OP_SHR_SELF, 2, "rS"},        {AST_OP_POW_SELF, 2, "v27selfpow"}, {AST_OP_CONCAT_SELF, 2, "v27selfcat"},
        {AST_OP_NEW, 1, "nw"},             {AST_OP_NEW_SELF, 2, "nw"},         {AST_OP_NEW_VEC, 1, "na"},
        {AST_OP_NEW_VEC_SELF, 2, "na"},    {AST_OP_DEL, 1, "dl"},              {AST_OP_DEL_SELF, 2, "dl"},
        {AST_OP_DEL_VEC, 1, "da"},         {AST_OP_DEL_VEC_SELF, 2, "da"},     {AST_OP_ADDROF, 1, "ad"},
        {AST_OP_PTRINDEX, 2, "ix"},        {AST_OP_DEREF, 1, "de"},            {AST_OP_FLDDEREF, 1, "pt"},
        {AST_OP_FOR, 2, "v13for"},         {AST_OP_FOR, 1, "v03for"},          {AST_OP_STEP, 2, "v14step"},
        {AST_OP_STEP, 1, "v04step"},       {AST_OP_NEXT, 3, "v24next"},        {AST_OP_NEXT, 2, "v14next"},
        {AST_OP_ADD, 2, "pl"},             {AST_OP_SUB, 2, "mi"},              {AST_OP_MUL, 2, "ml"},
        {AST_OP_DIV, 2, "dv"},             {AST_OP_INTDIV, 2, "v24idiv"},      {AST_OP_MOD, 2, "rm"},
        {AST_OP_AND, 2, "an"},             {AST_OP_OR, 2, "or"},               {AST_OP_ANDALSO, 2, "aa"},
        {AST_OP_ORELSE, 2, "oo"},          {AST_OP_XOR, 2, "eo"},              {AST_OP_EQV, 2, "v23eqv"},
        {AST_OP_IMP, 2, "v23imp"},         {AST_OP_SHL, 2, "ls"},              {AST_OP_SHR, 2, "rs"},
        {AST_OP_POW, 2, "v23pow"},         {AST_OP_CONCAT, 2, "v23cat"},       {AST_OP_EQ, 2, "eq"},
        {AST_OP_GT, 2, "gt"},              {AST_OP_LT, 2, "lt"},               {AST_OP_NE, 2, "ne"},
        {AST_OP_GE, 2, "ge"},              {AST_OP_LE, 2, "le"},               {AST_OP_NOT, 1, "co"},
        {AST_OP_NEG, 1, "ng"},             {AST_OP_PLUS, 1, "ps"},             {AST_OP_ABS, 1, "v13abs"},
        {AST_OP_SGN, 1, "v13sgn"},         {AST_OP_SIN, 1, "v13sin"},          {AST_OP_ASIN, 1, "v14asin"},
        {AST_OP_COS, 1, "v13cos"},         {AST_OP_ACOS, 1, "v14acos"},        {AST_OP_TAN, 1, "v13tan"},
        {AST_OP_ATAN, 1, "v13atn"},        {AST_OP_SQRT, 1, "v13sqr"},         {AST_OP_LOG, 1, "v13log"},
        {AST_OP_EXP, 1, "v13exp"},         {AST_OP_FLOOR, 1, "v13int"},        {AST_OP_FIX, 1, "v13fix"},
        {AST_OP_FRAC, 1, "v14frac"},       {AST_OP_LEN, 1, "v13len"},
        // no code
        {AST_OP_CAST, 1, ""},   {AST_OP_IS, 2, ""},       {AST_OP_BOOLNOT, 1, ""},  {AST_OP_HADD, 1, ""},
        {AST_OP_ATAN2, 2, ""},  {AST_OP_RSQRT, 1, ""},    {AST_OP_RCP, 1, ""},      {AST_OP_CONVFD2FS, 1, ""},
        {AST_OP_SWZREP, 1, ""}, {AST_OP_TOINT, 1, ""},    {AST_OP_TOUNSIGNED, 1, ""}, {AST_OP_COUNT, 1, ""},
        {-1, 1, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(mangle_OperatorIdCode(c.opid, c.paramcount), c.code) << c.opid;
}

}  // namespace
