// Record layout: the symbol table's field offsets, bitfield positions and
// sizes held against gcc. For every shape of the table, gcc compiles the
// plain C declaration of the same record (declared types, #pragma pack for
// FIELD = n) and the record as the C backend writes it; a probe program
// prints where gcc put each field. The plain declaration must differ from
// the symbol table exactly for the shapes marked so, and the backend's
// record must never differ.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backend/c/cgen_private.hpp"
#include "harness/proc.hpp"
#include "cgen_fixture.hpp"

namespace {

using symtest::FullTarget;

// One line of a shape: a field, or the start or end of an anonymous block.
struct SPEC {
    // Union and struct marks nest and are paired with CLOSE. The test keeps a stack of open
    // records, so an unmatched CLOSE would pop the record itself.
    enum KIND { FIELD, OPEN_UNION, OPEN_STRUCT, CLOSE } kind = FIELD;
    const char* name = nullptr;
    DTYPE dtype = DTYPE_BASE_LONG;
    // Bitfield width; 0 means a plain member, which is then located with offsetof instead of by
    // its bits.
    int64_t bits = 0;
    int64_t count = 0;        // array elements (0: a scalar)
    const char* record = nullptr;  // a record-typed field: the earlier shape's name
};

// One record of the table, described once and used three times: to fill the symbol table, to write
// the plain C declaration and to name the fields the probe asks about. The name keys the result
// maps and becomes part of the C tag, so it must be unique and a valid identifier.
struct SHAPE {
    const char* name;
    int64_t pack;
    bool isUnion;
    // A flat list in declaration order. Members between an open mark and its Close belong to the
    // anonymous block, but the probe still reaches them by their own names, so a field name may
    // not repeat within a shape.
    std::vector<SPEC> specs;
    bool plainDiffers;  // gcc lays out the plain C declaration otherwise
    const char* why;
};

// A scalar, or a bitfield when bits is given. The builders below never set both bits and count, so
// a field is either an array or a bitfield.
SPEC F(const char* name, DTYPE t, int64_t bits = 0) { return SPEC{SPEC::FIELD, name, t, bits, 0, nullptr}; }
SPEC A(const char* name, DTYPE t, int64_t count) { return SPEC{SPEC::FIELD, name, t, 0, count, nullptr}; }
// A field holding an earlier shape by value. The record is given by name because its symbol exists
// only once the test has walked the table that far.
SPEC R(const char* name, const char* record) { return SPEC{SPEC::FIELD, name, DTYPE_BASE_UDT, 0, 0, record}; }
SPEC RA(const char* name, const char* record, int64_t count) {
    return SPEC{SPEC::FIELD, name, DTYPE_BASE_UDT, 0, count, record};
}
// The marks carry a kind only; their name stays null, so code that reads names has to skip them.
SPEC OpenUnion() { return SPEC{SPEC::OPEN_UNION}; }
SPEC OpenStruct() { return SPEC{SPEC::OPEN_STRUCT}; }
SPEC Close() { return SPEC{SPEC::CLOSE}; }

// Short names let a table row read like a declaration: F("B", L, 5) is a 5-bit field of a 32-bit
// LONG.
constexpr DTYPE B = DTYPE_BASE_BYTE, UB = DTYPE_BASE_UBYTE, S = DTYPE_BASE_SHORT, L = DTYPE_BASE_LONG,
                UL = DTYPE_BASE_ULONG, LI = DTYPE_BASE_LONGINT, I = DTYPE_BASE_INTEGER, SG = DTYPE_BASE_SINGLE,
                D = DTYPE_BASE_DOUBLE, BO = DTYPE_BASE_BOOLEAN;

// Order matters. INNER1 stands before the shapes that hold it, because its symbol is looked up by
// name and its C declaration must be complete before a member of that type.
const std::vector<SHAPE>& shapes() {
    // A row marked true is one where gcc's own rules give another layout. In AFTERUNIT, for
    // example, plain C puts the byte B at byte 1, in the unused rest of the int32 unit that holds
    // A's 3 bits, while the symbol table is expected to place it elsewhere.
    static const std::vector<SHAPE> table = {
        {"PLAIN", 0, false, {F("A", B), F("B", L), F("C", D)}, false, ""},
        {"SHARED", 0, false, {F("A", L, 3), F("B", L, 5), F("C", L, 24)}, false, ""},
        {"AFTERUNIT", 0, false, {F("A", L, 3), F("B", B)}, true, "a plain member after a unit the table closes"},
        {"NARROWED", 0, false, {F("A", S), F("C", B), F("B", L, 5), F("D", B)}, true,
         "a bitfield in padding takes a narrower type"},
        {"INPADDING", 0, false, {F("A", B), F("B", L, 3), F("C", L, 22), F("E", S, 9)}, false, ""},
        {"NEWUNIT", 0, false, {F("A", L, 20), F("B", L, 20)}, false, ""},
        {"LONGUNIT", 0, false, {F("A", LI, 40), F("B", L, 10), F("C", B)}, true,
         "a narrower bitfield joins a wider unit, which then closes"},
        {"BOOLBITS", 0, false, {F("A", BO, 1), F("B", BO, 1), F("C", L)}, false, ""},
        {"UBITS", 0, false, {F("A", UB, 4), F("B", S)}, false, ""},
        {"DBLBITS", 0, false, {F("A", D), F("B", L, 7), F("C", UL, 9)}, false, ""},
        {"PACK1", 1, false, {F("A", B), F("B", L), F("C", D)}, false, ""},
        {"PACK2", 2, false, {F("A", B), F("B", L), F("C", S)}, false, ""},
        {"PACKBITS", 1, false, {F("A", B), F("B", L, 3), F("C", B)}, true, "packing meets bitfields"},
        {"PACKBITS2", 2, false, {F("A", B), F("B", L, 20), F("C", L, 20), F("D", B)}, true,
         "packing meets bitfields"},
        {"INNER1", 1, false, {F("A", B), F("B", L)}, false, ""},
        {"OUTER", 0, false, {F("X", B), R("Y", "INNER1"), F("Z", B)}, true,
         "a FIELD = 1 record inside another keeps its fields' alignment"},
        {"OUTERARR", 0, false, {F("X", B), RA("Y", "INNER1", 2), F("Z", B)}, true,
         "an array of FIELD = 1 records inside another keeps their fields' alignment"},
        {"OUTER2", 2, false, {F("X", B), R("Y", "INNER1"), F("Z", L)}, true,
         "a FIELD = 1 record inside a FIELD = 2 one"},
        {"ARRAYS", 0, false, {A("A", B, 3), F("B", L), A("C", D, 2), F("E", S)}, false, ""},
        {"UBITSU", 0, true, {F("A", L, 3), F("B", B), F("C", LI)}, false, ""},
        {"ANONU", 0, false, {F("A", B), OpenUnion(), F("B", L), F("C", D), Close(), F("E", B)}, false, ""},
        {"ANONS", 0, true, {F("A", D), OpenStruct(), F("B", B), F("C", L), Close()}, false, ""},
        {"NESTED", 0, false,
         {F("A", B), OpenUnion(), OpenStruct(), F("B", S), F("C", L), Close(), F("E", D), Close(), F("G", B)}, false,
         ""},
        {"ANONBITS", 0, false, {F("A", B), OpenUnion(), F("B", L, 3), F("C", S), Close(), F("E", B, 2)}, false, ""},
        {"SINGLES", 0, false, {F("A", SG), F("B", I), F("C", SG)}, false, ""},
    };
    return table;
}

// The C text of a declared type in the plain declaration.
const char* plainType(DTYPE t) {
    // LONGINT and INTEGER are both 64 bits wide here and share int64. Record types never arrive,
    // since plainDecl writes those from the record's name.
    switch (t) {
        case B: return "int8";
        case UB: return "uint8";
        case S: return "int16";
        case L: return "int32";
        case UL: return "uint32";
        case LI:
        case I: return "int64";
        case SG: return "float";
        case D: return "double";
        case BO: return "boolean";
        default: return "int32";
    }
}

std::string plainDecl(const SHAPE& s) {
    std::ostringstream out;
    if (s.pack) out << "#pragma pack(push, " << s.pack << ")\n";
    out << (s.isUnion ? "union" : "struct") << " plain_" << s.name << " {\n";
    for (const SPEC& f : s.specs) {
        switch (f.kind) {
            case SPEC::OPEN_UNION: out << "union {\n"; break;
            case SPEC::OPEN_STRUCT: out << "struct {\n"; break;
            // No declarator follows the brace, which makes the block anonymous, so offsetof and
            // x.NAME can reach its members directly from the outer record.
            case SPEC::CLOSE: out << "};\n"; break;
            case SPEC::FIELD:
                // The tag is always written with "struct", so a shape used as a field type must
                // not be a union.
                if (f.record) out << "struct plain_" << f.record << " " << f.name;
                else out << plainType(f.dtype) << " " << f.name;
                if (f.count) out << "[" << f.count << "]";
                if (f.bits) out << " : " << f.bits;
                out << ";\n";
                break;
        }
    }
    out << "};\n";
    if (s.pack) out << "#pragma pack(pop)\n";
    return out.str();
}

// Lines "SHAPE FIELD OFFSET-IN-BITS WIDTH" for every field and "SHAPE * SIZE 0".
std::string probe(const std::string& shape, const std::string& type, const std::vector<SPEC>& specs) {
    std::ostringstream out;
    // The size line carries bytes, not bits, under the name "*", which no C field can have. The
    // doubled backslashes leave an escape for the probe's own string literal.
    out << "    printf(\"" << shape << " * %d 0\\n\", (int)sizeof(" << type << "));\n";
    for (const SPEC& f : specs) {
        if (f.kind != SPEC::FIELD) continue;
        // C does not allow offsetof on a bitfield. Storing -1 into a zeroed record sets exactly
        // the field's bits, so the first set bit is its position and their number its width. B of
        // SHARED, 5 bits after A's 3, prints "3 5".
        if (f.bits) {
            out << "    { " << type << " x; memset(&x, 0, sizeof x); x." << f.name
                << " = -1; printf(\"" << shape << " " << f.name
                << " %d %d\\n\", firstBit(&x, sizeof x), countBits(&x, sizeof x)); }\n";
        } else {
            // Width 0 marks a plain member, as in the expected layout; the byte offset is scaled
            // so both kinds of field are compared in bits.
            out << "    printf(\"" << shape << " " << f.name << " %d %d\\n\", (int)(8 * offsetof(" << type << ", "
                << f.name << ")), 0);\n";
        }
    }
    return out.str();
}

// A position in bits from the start of the outermost record and a width that is 0 for a plain
// member. The "*" entry is the exception: its bit holds the record's size in bytes.
struct PLACED {
    int64_t bit;
    int64_t width;
    // The map comparison at the end of the test needs equality of its values.
    bool operator==(const PLACED&) const = default;
};
using LAYOUT = std::map<std::string, PLACED>;  // field (or "*" for the size) -> placement

// The line "plain.SHARED B 3 5" lands in out["plain.SHARED"]["B"] as {3, 5}. Reading stops at the
// first line that does not parse, and anything lost then shows up as a layout that does not match.
std::map<std::string, LAYOUT> parseProbe(const std::string& text) {
    std::map<std::string, LAYOUT> out;
    std::istringstream in(text);
    std::string shape, field;
    int64_t bit, width;
    while (in >> shape >> field >> bit >> width) out[shape][field] = PLACED{bit, width};
    return out;
}

class CgenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { symtest::startFull(FullTarget{}); }
    void TearDown() override { symtest::endFull(); }
};

// Four stages: build each shape in the symbol table and note its placements, let the backend write
// the records, have gcc compile one program holding both C versions, and compare what that program
// prints with the notes.
TEST_F(CgenLayoutTest, RecordsMatchTheSymbolTableWhereverPlainCDiffers) {
    std::map<std::string, SYMBOL*> records;
    std::map<std::string, LAYOUT> want;
    for (const SHAPE& s : shapes()) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, s.name, nullptr, s.isUnion, s.pack, true, 0, 0);
        ASSERT_NE(udt, nullptr) << s.name;
        // The stack of records being filled: the shape at the bottom, the innermost open block at
        // the back, where the next field goes.
        std::vector<SYMBOL*> open{udt};
        for (const SPEC& f : s.specs) {
            SYMBOL* into = open.back();
            switch (f.kind) {
                case SPEC::OPEN_UNION:
                case SPEC::OPEN_STRUCT:
                    open.push_back(sym_AddStruct(&into->udt.members, nullptr, into, nullptr, nullptr,
                                                 f.kind == SPEC::OPEN_UNION, s.pack, false, 0, 0));
                    break;
                case SPEC::CLOSE: {
                    // The block is popped before it is inserted, so open.back() is by then its
                    // parent, and it is finished before its members join that parent.
                    SYMBOL* anon = open.back();
                    open.pop_back();
                    sym_EndStruct(anon, false);
                    sym_InsertAnonUdt(open.back(), anon);
                    break;
                }
                case SPEC::FIELD: {
                    // Bounds are inclusive, so 3 elements give 0 to 2. For a scalar this would be
                    // 0 to -1, but the dimension is then not passed.
                    SYM_DIMENSION dim{0, f.count - 1};
                    // at() throws if the inner shape has not been built yet, which keeps the
                    // table's order honest.
                    SYMBOL* sub = f.record ? records.at(f.record) : nullptr;
                    ASSERT_NE(sym_AddField(into, f.name, f.count ? 1 : 0, f.count ? &dim : nullptr, f.dtype, sub, 0,
                                           f.bits, 0),
                              nullptr)
                        << s.name << "." << f.name;
                    break;
                }
            }
        }
        sym_EndStruct(udt, true);
        records[s.name] = udt;
        LAYOUT& l = want[s.name];
        // The length is in bytes, like the probe's sizeof line.
        l["*"] = PLACED{udt->length, 0};
        // The walk has to yield the same names as the probe prints, members of anonymous blocks
        // included, with offsets counted from the outer record. A bitfield at byte 0, bit 3 gives
        // 0 * 8 + 3 = 3.
        for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
            l[f->name] = f->var.bitwidth > 0 ? PLACED{f->ofs * 8 + f->var.bitpos, f->var.bitwidth} : PLACED{f->ofs * 8, 0};
    }
    // A shape the symbol table complained about would make the comparison meaningless, so the test
    // stops here.
    ASSERT_EQ(symtest::diagnostics, "");

    // the backend's records, written as into the head of a module
    cgen_InitTypeNames();
    cgen_ResetSections();
    cgenCtx.flags = 0;
    // Emptied so that the layouts are worked out for these records and not taken over from earlier
    // use of the global context.
    cgenCtx.udtLayouts.clear();
    cgen_OpenSection();
    // Table order again: INNER1 must be written before the records that contain it.
    for (const SHAPE& s : shapes()) cgen_EmitUdt(records.at(s.name), false);
    // Copied out here, because the sections are reset right after.
    const std::string generated = cgenCtx.sections[0].text;
    cgen_ResetSections();

    // The typedefs supply the type names the declarations use. The two helpers number bits from
    // the lowest bit of byte 0: bit 11 is bit 3 of byte 1, which matches ofs * 8 + bitpos on a
    // little-endian machine.
    std::ostringstream prog;
    prog << "#include <stdio.h>\n#include <string.h>\n#include <stddef.h>\n"
         << "typedef signed char int8; typedef unsigned char uint8; typedef short int16;\n"
         << "typedef unsigned short uint16; typedef int int32; typedef unsigned int uint32;\n"
         << "typedef long long int64; typedef unsigned long long uint64; typedef int8 boolean;\n"
         << "typedef struct { char *data; int64 len; int64 size; } ZVSTRING;\n"
         << "static int firstBit(const void* p, size_t n) { const unsigned char* b = p;\n"
         << "  for (size_t i = 0; i < 8 * n; ++i) if (b[i / 8] >> (i % 8) & 1) return (int)i; return -1; }\n"
         << "static int countBits(const void* p, size_t n) { const unsigned char* b = p; int c = 0;\n"
         << "  for (size_t i = 0; i < 8 * n; ++i) c += b[i / 8] >> (i % 8) & 1; return c; }\n";
    // Both versions share one translation unit; the plain_ prefix keeps their tags apart.
    for (const SHAPE& s : shapes()) prog << plainDecl(s);
    prog << generated;
    prog << "int main(void) {\n";
    for (const SHAPE& s : shapes()) {
        const std::string plainType = std::string(s.isUnion ? "union" : "struct") + " plain_" + s.name;
        prog << probe(std::string("plain.") + s.name, plainType, s.specs);
        // The same specs serve both probes, so the backend has to keep the field names as
        // declared.
        prog << probe(std::string("cgen.") + s.name, cgen_StructName(records.at(s.name)), s.specs);
    }
    prog << "    return 0;\n}\n";

    const std::string dir = harness::makeTempDir("cgenlayout");
    const std::string src = dir + "/probe.c", exe = dir + "/probe";
    ASSERT_TRUE(harness::writeFile(src, prog.str()));
    const std::string gcc = cgentest::findGcc();
    if (gcc.empty()) GTEST_SKIP() << "gcc is not installed";
    // Anonymous members need C11. Warnings from -Wall do not fail the test; only a non-zero exit
    // code does.
    harness::RunResult cc = harness::run({gcc, "-std=gnu11", "-O0", "-Wall", src, "-o", exe}, dir);
    ASSERT_EQ(cc.exitCode, 0) << "gcc rejects the records:\n" << cc.err << "\n" << generated;
    harness::RunResult run = harness::run({exe}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A failed assertion above returns before this line, which leaves probe.c on disk to look at.
    harness::removeTree(dir);

    const auto got = parseProbe(run.out);
    std::string differing;
    for (const SHAPE& s : shapes()) {
        const LAYOUT& w = want.at(s.name);
        // Compares the whole map: size, every position and every width. In OUTER, plain C gives
        // the packed INNER1 an alignment of 1 and puts Y at bit 8, which alone is enough to
        // differ.
        const bool plainDiffers = got.at(std::string("plain.") + s.name) != w;
        // Checked both ways: a shape marked as differing that now agrees with plain C fails too,
        // so the marks and reasons in the table cannot go stale.
        EXPECT_EQ(plainDiffers, s.plainDiffers) << s.name << ": plain C " << (plainDiffers ? "differs" : "agrees");
        if (plainDiffers) differing += std::string("  ") + s.name + ": " + s.why + "\n";
        // An EXPECT rather than an ASSERT, so one wrong shape does not hide those after it.
        EXPECT_EQ(got.at(std::string("cgen.") + s.name), w) << s.name << " as the backend writes it:\n" << generated;
    }
    std::cout << "shapes whose plain C layout differs from the symbol table's:\n" << differing;
    if (std::getenv("CGEN_LAYOUT_SHOW")) std::cout << generated;
}

}  // namespace
