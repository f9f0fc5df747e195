// Return classification of records per target and code generator: scalar
// registers, the record itself, System V register pairs and the hidden
// result pointer.
#include <vector>

#include "sym_udt_fixture.hpp"

using namespace symtest;

namespace {

using namespace symtest::dt;

// The return type of a record that comes back through a hidden pointer is a pointer to the record.
// That is what sets it apart from REC, where the record itself is the return type and regclass may
// name its registers.
constexpr DTYPE HIDDEN = dtype_Make(DTYPE_BASE_UDT, 1);
constexpr DTYPE REC = DTYPE_BASE_UDT;

// Sets the three values the classification depends on here and leaves the rest of FullTarget at
// its defaults.
FullTarget target(int64_t os, int64_t cpu, int64_t backend) {
    FullTarget t;
    t.os = os;
    t.cpu = cpu;
    t.backend = backend;
    return t;
}
// The targets must stay above kCases, which copies them: objects of one source file are
// initialized in the order they are defined. Some differ in the backend alone, and that changes
// the result. On 64-bit Linux a record with one double is a double with GAS64, but the record
// itself with LLVM.
const FullTarget kAbiWin32 = target(TARGET_OS_WIN32, TARGET_CPU_686, CORE_BACKEND_GAS);
const FullTarget kAbiLinux32 = target(TARGET_OS_LINUX, TARGET_CPU_686, CORE_BACKEND_GAS);
const FullTarget kAbiDos = target(TARGET_OS_DOS, TARGET_CPU_586, CORE_BACKEND_GAS);
const FullTarget kAbiLinuxC = target(TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_GCC);
const FullTarget kAbiWin32C = target(TARGET_OS_WIN32, TARGET_CPU_686, CORE_BACKEND_GCC);
const FullTarget kAbiLinux64 = target(TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_GAS64);
const FullTarget kAbiFreeBsd64 = target(TARGET_OS_FREEBSD, TARGET_CPU_X86_64, CORE_BACKEND_GAS64);
const FullTarget kAbiWin64 = target(TARGET_OS_WIN32, TARGET_CPU_X86_64, CORE_BACKEND_GAS64);
const FullTarget kAbiCygwin64 = target(TARGET_OS_CYGWIN, TARGET_CPU_X86_64, CORE_BACKEND_GAS64);
const FullTarget kAbiOpenBsd64 = target(TARGET_OS_OPENBSD, TARGET_CPU_X86_64, CORE_BACKEND_GAS64);
const FullTarget kAbiLinuxLlvm = target(TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_LLVM);

// A field list; a nested record is given as its own list.
struct Member {
    DTYPE dtype;
    // Read only when dtype is REC. A vector of the type still being defined is allowed since
    // C++17, and the empty default lets a plain field be written as {D}.
    std::vector<Member> nested = {};
    int64_t count = 0;   // > 0: an array of count elements
    int64_t length = 0;  // > 0: the field's length (fixed-length strings)
};

// One row for ReturnClass. In the table regclass is non-zero only together with REC on the System
// V targets; a scalar or hidden return leaves it 0.
struct AbiCase {
    const char* what;
    FullTarget target;
    std::vector<Member> members;
    DTYPE retclass;
    int64_t regclass;
};

// Size after padding matters as much as the fields. A short and a byte are padded to four bytes
// and return as a long, while three bytes match no scalar: hidden on win32, an integer register on
// System V. In the same way long and byte fill 8 bytes and become a longint, but five plain bytes
// stay 5 and are hidden. Tests are named by position, so a row added in the middle renumbers those
// after it.
const AbiCase kCases[] = {
    {"win32: one integer", kAbiWin32, {{I}}, L, 0},
    {"win32: one single", kAbiWin32, {{F}}, F, 0},
    {"win32: one double", kAbiWin32, {{D}}, D, 0},
    {"win32: two integers", kAbiWin32, {{I}, {I}}, LI, 0},
    {"win32: short, byte", kAbiWin32, {{SH}, {B}}, L, 0},
    {"win32: three bytes", kAbiWin32, {{B}, {B}, {B}}, HIDDEN, 0},
    {"win32: twelve bytes", kAbiWin32, {{L}, {L}, {L}}, HIDDEN, 0},
    {"win32: one byte", kAbiWin32, {{B}}, B, 0},
    {"win32: two bytes", kAbiWin32, {{B}, {B}}, SH, 0},
    {"win32: a single inside a one-field record", kAbiWin32, {{REC, {{F}}}}, F, 0},
    {"win32: a double two records deep", kAbiWin32, {{REC, {{REC, {{D}}}}}}, D, 0},
    {"win32: long and single", kAbiWin32, {{L}, {F}}, LI, 0},
    {"win32: two singles", kAbiWin32, {{F}, {F}}, LI, 0},
    {"win32: long, byte (5 of 8 bytes)", kAbiWin32, {{L}, {B}}, LI, 0},
    {"win32: five bytes unpadded", kAbiWin32, {{B, {}, 5}}, HIDDEN, 0},
    {"win32: longint, byte is too long", kAbiWin32, {{LI}, {B}}, HIDDEN, 0},
    {"linux x86: any record is hidden", kAbiLinux32, {{I}}, HIDDEN, 0},
    {"dos: any record is hidden", kAbiDos, {{B}}, HIDDEN, 0},
    {"C: the record itself", kAbiLinuxC, {{B}, {B}, {B}}, REC, 0},
    {"C on win32: the record itself", kAbiWin32C, {{D}, {D}, {D}}, REC, 0},
    {"sysv: double, double", kAbiLinux64, {{D}, {D}}, REC, SYM_REGCLASS_SSE_SSE},
    {"sysv: integer, double", kAbiLinux64, {{I}, {D}}, REC, SYM_REGCLASS_INT_SSE},
    {"sysv: double, integer", kAbiLinux64, {{D}, {I}}, REC, SYM_REGCLASS_SSE_INT},
    {"sysv: longint, longint", kAbiLinux64, {{LI}, {LI}}, REC, SYM_REGCLASS_INT_INT},
    {"sysv: one double", kAbiLinux64, {{D}}, D, 0},
    {"sysv: one integer", kAbiLinux64, {{I}}, LI, 0},
    {"sysv: one byte", kAbiLinux64, {{B}}, B, 0},
    {"sysv: one long", kAbiLinux64, {{L}}, L, 0},
    {"sysv: one single", kAbiLinux64, {{F}}, F, 0},
    {"sysv: three bytes", kAbiLinux64, {{B}, {B}, {B}}, REC, SYM_REGCLASS_INT},
    {"sysv: short, byte, padded to four", kAbiLinux64, {{SH}, {B}}, L, 0},
    {"sysv: two singles", kAbiLinux64, {{F}, {F}}, D, 0},
    {"sysv: 24 bytes", kAbiLinux64, {{LI}, {LI}, {LI}}, HIDDEN, 0},
    {"sysv: long, long, single", kAbiLinux64, {{L}, {L}, {F}}, REC, SYM_REGCLASS_INT_SSE},
    {"sysv: array of two doubles", kAbiLinux64, {{D, {}, 2}}, REC, SYM_REGCLASS_SSE_SSE},
    {"sysv: array of two longints", kAbiLinux64, {{LI, {}, 2}}, REC, SYM_REGCLASS_INT_INT},
    {"sysv: nested double pair", kAbiLinux64, {{REC, {{D}, {D}}}}, REC, SYM_REGCLASS_SSE_SSE},
    {"sysv: double then nested long", kAbiLinux64, {{D}, {REC, {{L}}}}, REC, SYM_REGCLASS_SSE_INT},
    {"freebsd follows sysv", kAbiFreeBsd64, {{I}, {D}}, REC, SYM_REGCLASS_INT_SSE},
    // Windows x64: records of 1, 2, 4 or 8 bytes in rax whatever their fields
    {"win64: one double comes back in rax", kAbiWin64, {{D}}, LI, 0},
    {"win64: one single comes back in eax", kAbiWin64, {{F}}, L, 0},
    {"win64: one integer", kAbiWin64, {{I}}, LI, 0},
    {"win64: two singles", kAbiWin64, {{F}, {F}}, LI, 0},
    {"win64: short, byte, padded to four", kAbiWin64, {{SH}, {B}}, L, 0},
    {"win64: one byte", kAbiWin64, {{B}}, B, 0},
    {"win64: three bytes are hidden", kAbiWin64, {{B}, {B}, {B}}, HIDDEN, 0},
    {"win64: twelve bytes are hidden", kAbiWin64, {{L}, {L}, {L}}, HIDDEN, 0},
    {"win64: two doubles are hidden", kAbiWin64, {{D}, {D}}, HIDDEN, 0},
    {"cygwin follows win64", kAbiCygwin64, {{D}}, LI, 0},
    {"openbsd follows sysv", kAbiOpenBsd64, {{I}, {D}}, REC, SYM_REGCLASS_INT_SSE},
    // the LLVM code generator lowers the record itself as the C convention says
    {"llvm on linux: the record itself", kAbiLinuxLlvm, {{D}}, REC, 0},
    {"llvm on linux: a big record itself", kAbiLinuxLlvm, {{LI}, {LI}, {LI}}, REC, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AbiCase. Failures then show the description and not the raw bytes.
void PrintTo(const AbiCase& c, std::ostream* os) { *os << c.what; }

// Never reset, so type names stay unique between nested records and between the many records one
// test builds in a single module.
int typeCounter = 0;

// Turns a member list into a finished record. The outer record takes its name first, so it may be
// R0 and the record inside it R1. The union flag and the packing apply to the outermost record
// only; nested ones are built with the defaults.
SYMBOL* build(const std::vector<Member>& members, bool isUnion = false, int64_t pack = 0) {
    std::string name = "R" + std::to_string(typeCounter++);
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name.c_str(), nullptr, isUnion, pack, true, 0, 0);
    int n = 0;
    for (const Member& m : members) {
        // The recursive call returns after sym_EndStruct, so the nested record is complete, with
        // its final size, before a field of its type is added.
        SYMBOL* sub = m.dtype == REC ? build(m.nested) : nullptr;
        std::string field = "f" + std::to_string(n++);
        // Bounds include both ends: a count of 3 gives 0 to 2. A count of 0 would give an upper
        // bound of -1, but then neither the dimension nor its address is passed on.
        SYM_DIMENSION dim{0, m.count - 1};
        sym_AddField(udt, field.c_str(), m.count > 0 ? 1 : 0, m.count > 0 ? &dim : nullptr, m.dtype, sub, m.length, 0, 0);
    }
    sym_EndStruct(udt, true);
    return udt;
}

// The module is opened in the test body, because the target comes from the parameter; the fixture
// only closes it.
class SymAbi : public ::testing::TestWithParam<AbiCase> {
protected:
    void TearDown() override { endFull(); }
};

TEST_P(SymAbi, ReturnClass) {
    const AbiCase& c = GetParam();
    startFull(c.target);
    SYMBOL* udt = build(c.members);
    EXPECT_EQ(udt->udt.retclass, c.retclass);
    EXPECT_EQ(udt->udt.regclass, c.regclass);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymAbi, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AbiCase>& param) {
                             // The index is used because test names may hold only letters, digits
                             // and underscores, which rules out the descriptions with their spaces
                             // and colons.
                             return "Case" + std::to_string(param.index);
                         });

class SymAbiRecords : public ::testing::Test {
protected:
    void TearDown() override { endFull(); }
};

// Covers three conventions, including the C backend, which returns even a large plain record as
// itself. A destructor or a virtual-table pointer must override that, since such an object cannot
// simply be copied out of registers.
TEST_F(SymAbiRecords, RecordsThatCannotBeCopiedBitwiseAreAlwaysHidden) {
    for (const FullTarget& t : {kAbiLinuxC, kAbiLinux64, kAbiWin32}) {
        startFull(t);
        SYMBOL* withDtor = build({{DTYPE_BASE_STRING}});
        // Proves that the string field really gave the record a destructor. If it did not, the
        // test returns here with the module open, and TearDown closes it.
        ASSERT_NE(sym_UdtGetDtor(withDtor), nullptr);
        EXPECT_EQ(withDtor->udt.retclass, HIDDEN);
        EXPECT_EQ(withDtor->udt.regclass, 0);
        EXPECT_FALSE(sym_UdtIsTrivial(withDtor));
        // a type with a virtual-table pointer
        SYMBOL* derived = sym_AddStruct(nullptr, nullptr, nullptr, "derived", nullptr, false, 0, true, 0, 0);
        // The base has to be set while the record is still open. The record declares no fields of
        // its own, so what it holds comes from the base.
        sym_SetBaseType(derived, symCtx.objectType);
        sym_EndStruct(derived, true);
        EXPECT_EQ(derived->udt.retclass, HIDDEN);
        endFull();
    }
    // The loop closed its last module, so one more is opened for the endFull in TearDown.
    startFull(kAbiLinuxC);
}

TEST_F(SymAbiRecords, EightbyteSums) {
    startFull(kAbiLinux64);
    struct Case {
        std::vector<Member> members;
        int64_t sum;
    };
    // Checks the class of each 8-byte half directly. With single, long, long the first half holds
    // a single and a long, and integer wins over SSE; the second holds a long, so the sum is
    // INT_INT. With long, single, double the double starts the second half alone, which gives
    // INT_SSE.
    const Case cases[] = {
        {{{I}}, SYM_EIGHTBYTES_INT},
        {{{D}}, SYM_EIGHTBYTES_SSE},
        {{{F}, {F}}, SYM_EIGHTBYTES_SSE},
        {{{I}, {I}}, SYM_EIGHTBYTES_INT_INT},
        {{{I}, {D}}, SYM_EIGHTBYTES_INT_SSE},
        {{{D}, {I}}, SYM_EIGHTBYTES_SSE_INT},
        {{{D}, {D}}, SYM_EIGHTBYTES_SSE_SSE},
        {{{L}, {F}, {D}}, SYM_EIGHTBYTES_INT_SSE},
        {{{F}, {L}, {L}}, SYM_EIGHTBYTES_INT_INT},
        {{{B, {}, 12}}, SYM_EIGHTBYTES_INT_INT},
    };
    for (const Case& c : cases) {
        SYMBOL* udt = build(c.members);
        EXPECT_EQ(sym_UdtRegisterClass(udt), c.sum) << udt->name;
    }
}

// Records whose eightbytes an array, a nested record or a fixed-length
// string spans, unions, and packed records with misaligned fields: classed
// as gcc classes the same C declaration.
TEST_F(SymAbiRecords, EightbytesFollowEveryByteOfTheRecordAsCDoes) {
    startFull(kAbiLinux64);
    constexpr DTYPE FS = DTYPE_BASE_FIXSTRING;
    struct Case {
        const char* what;
        std::vector<Member> members;
        bool isUnion;
        int64_t pack;
        int64_t sum;   // 0: in memory
    };
    // The offsets explain the sums. Three longs cover bytes 0 to 11 and the single sits at 12, so
    // the second half holds both and is integer. A single followed by a nested byte and single
    // puts the byte at 4 and the inner single at 8, which gives INT_SSE. In the union the longint
    // overlaps only the first double. A double after a byte lands at offset 1 or 4 when packed, is
    // misaligned, and sends the whole record to memory.
    const Case cases[] = {
        {"long array of three, single", {{L, {}, 3}, {F}}, false, 0, SYM_EIGHTBYTES_INT_INT},
        {"long, single array of three", {{L}, {F, {}, 3}}, false, 0, SYM_EIGHTBYTES_INT_SSE},
        {"byte array of nine, single", {{B, {}, 9}, {F}}, false, 0, SYM_EIGHTBYTES_INT_INT},
        {"single, nested byte and single", {{F}, {REC, {{B}, {F}}}}, false, 0, SYM_EIGHTBYTES_INT_SSE},
        {"single, nested single and byte", {{F}, {REC, {{F}, {B}}}}, false, 0, SYM_EIGHTBYTES_SSE_INT},
        {"fixed string of eight bytes", {{FS, {}, 0, 8}}, false, 0, SYM_EIGHTBYTES_INT},
        {"double, fixed string of eight bytes", {{D}, {FS, {}, 0, 8}}, false, 0, SYM_EIGHTBYTES_SSE_INT},
        {"fixed string of sixteen bytes", {{FS, {}, 0, 16}}, false, 0, SYM_EIGHTBYTES_INT_INT},
        {"union of two doubles and a longint", {{D, {}, 2}, {LI}}, true, 0, SYM_EIGHTBYTES_INT_SSE},
        {"byte, double packed to 1", {{B}, {D}}, false, 1, 0},
        {"byte, double packed to 4", {{B}, {D}}, false, 4, 0},
        {"nested long array of three, single", {{REC, {{L, {}, 3}}}, {F}}, false, 0, SYM_EIGHTBYTES_INT_INT},
        {"longint, nested double", {{LI}, {REC, {{D}}}}, false, 0, SYM_EIGHTBYTES_INT_SSE},
    };
    for (const Case& c : cases) {
        SYMBOL* udt = build(c.members, c.isUnion, c.pack);
        EXPECT_EQ(sym_UdtRegisterClass(udt), c.sum) << c.what;
        // A sum of 0 must also show in the return class. For the other rows that class is not
        // compared here, since a record may still come back as a plain scalar.
        if (c.sum == 0) {
            EXPECT_EQ(udt->udt.retclass, HIDDEN) << c.what;
        }
    }
}

}  // namespace
