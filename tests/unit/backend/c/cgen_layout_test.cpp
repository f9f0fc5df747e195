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
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backend/c/cgen_private.hpp"
#include "harness/proc.hpp"
#include "backend/c/cgen_fixture.hpp"

namespace {

using symtest::FullTarget;

// One line of a shape: a field, or the start or end of an anonymous block.
struct MEMBER {
    // The helpers F, A, R and RA fill the members by position, so a change of order here has to be
    // made there too. Open and close entries carry only the kind.
    enum KIND { FIELD, OPEN_UNION, OPEN_STRUCT, CLOSE } kind = FIELD;
    const char* name = nullptr;
    DTYPE dtype = DTYPE_BASE_LONG;
    int64_t bits = 0;
    int64_t count = 0;        // array elements (0: a scalar)
    const char* record = nullptr;  // a record-typed field: the earlier shape's name
};

// One row drives the plain C text, the record built in the symbol table and the probe's output
// statements, so all three describe the same fields.
struct SHAPE {
    const char* name;
    int64_t pack;
    bool isUnion;
    std::vector<MEMBER> members;
    // Checked in both directions: a shape marked true fails the test as well once plain C agrees
    // with the table.
    bool plainDiffers;  // gcc lays out the plain C declaration otherwise
    const char* why;
};

MEMBER F(const char* name, DTYPE t, int64_t bits = 0) { return MEMBER{MEMBER::FIELD, name, t, bits, 0, nullptr}; }
MEMBER A(const char* name, DTYPE t, int64_t count) { return MEMBER{MEMBER::FIELD, name, t, 0, count, nullptr}; }
MEMBER R(const char* name, const char* record) { return MEMBER{MEMBER::FIELD, name, DTYPE_BASE_UDT, 0, 0, record}; }
MEMBER RA(const char* name, const char* record, int64_t count) {
    return MEMBER{MEMBER::FIELD, name, DTYPE_BASE_UDT, 0, count, record};
}
MEMBER OpenUnion() { return MEMBER{MEMBER::OPEN_UNION}; }
MEMBER OpenStruct() { return MEMBER{MEMBER::OPEN_STRUCT}; }
MEMBER Close() { return MEMBER{MEMBER::CLOSE}; }

constexpr DTYPE B = DTYPE_BASE_BYTE, UB = DTYPE_BASE_UBYTE, S = DTYPE_BASE_SHORT, L = DTYPE_BASE_LONG,
                UL = DTYPE_BASE_ULONG, LI = DTYPE_BASE_LONGINT, I = DTYPE_BASE_INTEGER, SG = DTYPE_BASE_SINGLE,
                D = DTYPE_BASE_DOUBLE, BO = DTYPE_BASE_BOOLEAN;

// A record used as a field must stand before its user, as INNER1 does before OUTER. For PLAIN the
// byte is at bit 0, the 32-bit B at bit 32, the double at bit 64, and the size is 16 bytes. In
// AFTERUNIT gcc can put B at bit 8, right behind the three bits, while the table ends the unit
// first.
const std::vector<SHAPE>& shapes() {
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
    // The names returned are typedefs at the top of the probe program. A type without a case
    // becomes int32, so a type new to the shapes needs its own line.
    switch (t) {
        case B: return "int8";
        case UB: return "uint8";
        case S: return "int16";
        case L: return "int32";
        case UL: return "uint32";
        case DTYPE_BASE_USHORT: return "uint16";
        case DTYPE_BASE_ULONGINT: return "uint64";
        case LI:
        case I: return "int64";
        case SG: return "float";
        case D: return "double";
        case BO: return "boolean";
        default: return "int32";
    }
}

// The union shapes, by name (a record-typed field names its record's keyword).
std::map<std::string, bool>& unionShapes() {
    // Filled by plainDecl as it writes each shape and read when a later shape has that record as a
    // field. It lives on between tests; a name that comes again overwrites its entry.
    static std::map<std::string, bool> m;
    return m;
}

std::string plainDecl(const SHAPE& s) {
    // Noted before the members are written, so calls in list order find the keyword of every
    // earlier record.
    unionShapes()[s.name] = s.isUnion;
    std::ostringstream out;
    // Push and pop keep the packing to this one record; the next declaration starts from gcc's
    // default again.
    if (s.pack) out << "#pragma pack(push, " << s.pack << ")\n";
    out << (s.isUnion ? "union" : "struct") << " plain_" << s.name << " {\n";
    for (const MEMBER& f : s.members) {
        switch (f.kind) {
            case MEMBER::OPEN_UNION: out << "union {\n"; break;
            case MEMBER::OPEN_STRUCT: out << "struct {\n"; break;
            // With no name before the semicolon the block is an anonymous member, so the probe can
            // reach its fields directly as x.B.
            case MEMBER::CLOSE: out << "};\n"; break;
            case MEMBER::FIELD:
                if (f.record) out << (unionShapes()[f.record] ? "union" : "struct") << " plain_" << f.record << " " << f.name;
                else out << plainType(f.dtype) << " " << f.name;
                if (f.count) out << "[" << f.count << "]";
                // A field of type L with 3 bits becomes "int32 B : 3;". The helpers never set both
                // a count and a width.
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
std::string probe(const std::string& shape, const std::string& type, const std::vector<MEMBER>& members) {
    std::ostringstream out;
    out << "    printf(\"" << shape << " * %d 0\\n\", (int)sizeof(" << type << "));\n";
    for (const MEMBER& f : members) {
        // Block entries have no placement of their own; the fields inside them are probed as
        // members of the outer record.
        if (f.kind != MEMBER::FIELD) continue;
        // C does not allow offsetof on a bitfield, so its place is found by storing -1 in a zeroed
        // record and looking for the bits that are set. In INPADDING, B has bits 8 to 10 set,
        // which prints as 8 and 3.
        if (f.bits) {
            out << "    { " << type << " x; memset(&x, 0, sizeof x); x." << f.name
                << " = -1; printf(\"" << shape << " " << f.name
                << " %d %d\\n\", firstBit(&x, sizeof x), countBits(&x, sizeof x)); }\n";
        } else {
            out << "    printf(\"" << shape << " " << f.name << " %d %d\\n\", (int)(8 * offsetof(" << type << ", "
                << f.name << ")), 0);\n";
        }
    }
    return out.str();
}

// Bit counts from the start of the record, and width is 0 for a field that is no bitfield. The "*"
// entry differs: its bit member holds the size in bytes.
struct PLACED {
    int64_t bit;
    int64_t width;
    bool operator==(const PLACED&) const = default;
};
using LAYOUT = std::map<std::string, PLACED>;  // field (or "*" for the size) -> placement

// Reading splits at white space, so "plain.PLAIN B 32 0" gives bit 32 and width 0 for field B of
// plain.PLAIN. Shape and field names must therefore hold no spaces.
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

// The records of the shapes as the symbol table lays them out, and where
// it puts each field (and "*": the size).
struct BUILT {
    // Pointers into the symbol table that the fixture starts and ends; nothing here frees them.
    std::map<std::string, SYMBOL*> records;
    std::map<std::string, LAYOUT> want;
};

// Returns nothing because ASSERT_NE leaves the function with a bare return; the results go out
// through b.
void buildShapes(const std::vector<SHAPE>& list, BUILT& b) {
    for (const SHAPE& s : list) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, s.name, nullptr, s.isUnion, s.pack, true, 0, 0);
        ASSERT_NE(udt, nullptr) << s.name;
        // The innermost open block is at the back and takes the next field; the record itself
        // stays at the bottom.
        std::vector<SYMBOL*> open{udt};
        for (const MEMBER& f : s.members) {
            SYMBOL* into = open.back();
            switch (f.kind) {
                case MEMBER::OPEN_UNION:
                case MEMBER::OPEN_STRUCT:
                    open.push_back(sym_AddStruct(&into->udt.members, nullptr, into, nullptr, nullptr,
                                                 f.kind == MEMBER::OPEN_UNION, s.pack, false, 0, 0));
                    break;
                case MEMBER::CLOSE: {
                    SYMBOL* anon = open.back();
                    // Popped before it is inserted, so that back() is the parent. In NESTED the
                    // first Close puts the struct into the union and the second puts the union
                    // into the record.
                    open.pop_back();
                    sym_EndStruct(anon, false);
                    sym_InsertAnonUdt(open.back(), anon);
                    break;
                }
                case MEMBER::FIELD: {
                    // Both bounds are inclusive: 3 elements give 0 to 2. A scalar would give 0 to
                    // -1, but then a null pointer is passed instead.
                    SYM_DIMENSION dim{0, f.count - 1};
                    // at() throws when the record has not been built yet, which enforces the order
                    // of the list.
                    SYMBOL* sub = f.record ? b.records.at(f.record) : nullptr;
                    ASSERT_NE(sym_AddField(into, f.name, f.count ? 1 : 0, f.count ? &dim : nullptr, f.dtype, sub, 0,
                                           f.bits, 0),
                              nullptr)
                        << s.name << "." << f.name;
                    break;
                }
            }
        }
        // The record is ended before its length and field offsets are read for the expected
        // layout.
        sym_EndStruct(udt, true);
        b.records[s.name] = udt;
        LAYOUT& l = b.want[s.name];
        l["*"] = PLACED{udt->length, 0};
        // A bitfield at byte offset 4 and bit position 3 is expected at bit 35. Whole maps are
        // compared later, so this walk has to yield the fields of anonymous blocks under the same
        // names as the probe.
        for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
            l[f->name] = f->var.bitwidth > 0 ? PLACED{f->ofs * 8 + f->var.bitpos, f->var.bitwidth} : PLACED{f->ofs * 8, 0};
    }
}

// gcc compiles the plain declarations and the backend's records of the
// shapes; the probe's findings, or an empty map (with a test failure, or a
// skip without gcc).
struct PROBED {
    // Keyed by "plain." or "cgen." and the shape's name, two layouts for each shape.
    std::map<std::string, LAYOUT> got;
    std::string generated;
    // Turns true only when the probe was compiled and exited with 0; callers check it before they
    // look into the map.
    bool ran = false;
};

PROBED probeShapes(const std::vector<SHAPE>& list, BUILT& b) {
    PROBED out;
    // the backend's records, written as into the head of a module
    cgen_InitTypeNames();
    // The generator's context is global, so what an earlier test left in it is dropped before the
    // records are written.
    cgen_ResetSections();
    cgenCtx.flags = 0;
    cgenCtx.udtLayouts.clear();
    cgen_OpenSection();
    // Written in list order, since C needs the full definition of a record before another one
    // holds it by value.
    for (const SHAPE& s : list) cgen_EmitUdt(b.records.at(s.name), false);
    // Copied out before the sections are reset. The section opened above is number 0.
    out.generated = cgenCtx.sections[0].text;
    cgen_ResetSections();

    std::ostringstream prog;
    // The prelude defines the type names that the declarations use and the two bit helpers. These
    // number bits from the lowest of each byte, so bit 35 is bit 3 of byte 4, the same count as in
    // buildShapes.
    prog << "#include <stdio.h>\n#include <string.h>\n#include <stddef.h>\n"
         << "typedef signed char int8; typedef unsigned char uint8; typedef short int16;\n"
         << "typedef unsigned short uint16; typedef int int32; typedef unsigned int uint32;\n"
         << "typedef long long int64; typedef unsigned long long uint64; typedef int8 boolean;\n"
         << "typedef struct { char *data; int64 len; int64 size; } ZVSTRING;\n"
         << "static int firstBit(const void* p, size_t n) {\n  const unsigned char* b = p;\n"
         << "  for (size_t i = 0; i < 8 * n; ++i) {\n    if (b[i / 8] >> (i % 8) & 1) return (int)i;\n  }\n"
         << "  return -1;\n}\n"
         << "static int countBits(const void* p, size_t n) {\n  const unsigned char* b = p;\n  int c = 0;\n"
         << "  for (size_t i = 0; i < 8 * n; ++i) {\n    c += b[i / 8] >> (i % 8) & 1;\n  }\n  return c;\n}\n";
    for (const SHAPE& s : list) prog << plainDecl(s);
    prog << out.generated;
    prog << "int main(void) {\n";
    for (const SHAPE& s : list) {
        const std::string plainType = std::string(s.isUnion ? "union" : "struct") + " plain_" + s.name;
        // The same member list is probed against both types, so the two layouts have the same keys
        // and can each be compared with the table's.
        prog << probe(std::string("plain.") + s.name, plainType, s.members);
        prog << probe(std::string("cgen.") + s.name, cgen_StructName(b.records.at(s.name)), s.members);
    }
    prog << "    return 0;\n}\n";

    const std::string gcc = cgentest::findGcc();
    if (gcc.empty()) return out;
    const std::string dir = harness::makeTempDir("cgenlayout");
    const std::string src = dir + "/probe.c", exe = dir + "/probe";
    // From here on EXPECT is used instead of ASSERT: the function returns a value, and it must go
    // on to remove the directory.
    EXPECT_TRUE(harness::writeFile(src, prog.str()));
    // Only the exit code counts, so warnings alone do not fail the test. Anonymous structs and
    // unions are part of C11.
    harness::RunResult cc = harness::run({gcc, "-std=gnu11", "-O0", "-Wall", src, "-o", exe}, dir);
    EXPECT_EQ(cc.exitCode, 0) << "gcc rejects the records:\n" << cc.err << "\n" << out.generated;
    if (cc.exitCode == 0) {
        harness::RunResult run = harness::run({exe}, dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        out.got = parseProbe(run.out);
        out.ran = run.exitCode == 0;
    }
    harness::removeTree(dir);
    return out;
}

TEST_F(CgenLayoutTest, RecordsMatchTheSymbolTableWhereverPlainCDiffers) {
    if (cgentest::findGcc().empty()) GTEST_SKIP() << "gcc is not installed";
    BUILT b;
    buildShapes(shapes(), b);
    // A message from the symbol table would mean that a record was not taken as described, and the
    // comparison would then prove nothing.
    ASSERT_EQ(symtest::diagnostics, "");
    const PROBED p = probeShapes(shapes(), b);
    ASSERT_TRUE(p.ran);
    std::string differing;
    for (const SHAPE& s : shapes()) {
        const LAYOUT& w = b.want.at(s.name);
        // One moved field, another width or another size is enough to make the layouts unequal.
        const bool plainDiffers = p.got.at(std::string("plain.") + s.name) != w;
        EXPECT_EQ(plainDiffers, s.plainDiffers) << s.name << ": plain C " << (plainDiffers ? "differs" : "agrees");
        if (plainDiffers) differing += std::string("  ") + s.name + ": " + s.why + "\n";
        EXPECT_EQ(p.got.at(std::string("cgen.") + s.name), w) << s.name << " as the backend writes it:\n"
                                                               << p.generated;
    }
    std::cout << "shapes whose plain C layout differs from the symbol table's:\n" << differing;
    if (std::getenv("CGEN_LAYOUT_SHOW")) std::cout << p.generated;
}

// Random records (a fixed seed): fields of every width, bitfields of every
// width and type, arrays, FIELD = 1, 2 and 4, unions, anonymous blocks and
// earlier records as fields. The backend's record must always match.
TEST_F(CgenLayoutTest, RandomRecordsMatchTheSymbolTable) {
    if (cgentest::findGcc().empty()) GTEST_SKIP() << "gcc is not installed";
    // Shapes and members keep bare char pointers. A deque does not move its elements when it grows
    // at the end, so the pointers stay valid; a growing vector would move short strings along with
    // their text.
    std::deque<std::string> names;
    auto keep = [&](std::string n) { return names.emplace_back(std::move(n)).c_str(); };
    uint64_t seed = 0x5DEECE66D;
    // Another seed can be given in decimal or, with 0x in front, in hexadecimal.
    if (const char* e = std::getenv("CGEN_LAYOUT_SEED")) seed = std::strtoull(e, nullptr, 0);
    // A linear congruential generator that relies on unsigned wrap-around. The low bits of such a
    // generator repeat soon, so the upper 31 are used. The result runs from 0 to n - 1, and n must
    // not be 0.
    auto rnd = [&](uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % n;
    };
    static const DTYPE kTypes[] = {B, UB, S, DTYPE_BASE_USHORT, L, UL, LI, I, SG, D, BO};
    static const DTYPE kBitTypes[] = {B, UB, S, DTYPE_BASE_USHORT, L, UL, LI, DTYPE_BASE_ULONGINT, BO};
    std::vector<SHAPE> list;
    for (int r = 0; r < 300; ++r) {
        // Half of the records are unpacked, the rest share the packings 1, 2 and 4, and one in
        // eight is a union.
        SHAPE s{keep("R" + std::to_string(r)), static_cast<int64_t>(std::vector<int>{0, 0, 0, 1, 2, 4}[rnd(6)]),
                rnd(8) == 0, {}, false, ""};
        const int fields = 1 + static_cast<int>(rnd(7));
        int depth = 0;
        for (int f = 0; f < fields; ++f) {
            const std::string name = "F" + std::to_string(f);
            // One draw decides both the blocks and the field: 0 may open a block and 1 may close
            // one, and both then add a bitfield, so no block stays empty. Of 20 values 7 give
            // bitfields, 2 records, 2 arrays and 9 plain fields. While the list is empty, 7 and 8
            // give arrays instead.
            const uint64_t k = rnd(20);
            if (k == 0 && depth < 2) {
                s.members.push_back(rnd(2) ? OpenUnion() : OpenStruct());
                ++depth;
            } else if (k == 1 && depth > 0) {
                s.members.push_back(Close());
                --depth;
            }
            if (k < 7) {
                const DTYPE t = kBitTypes[rnd(std::size(kBitTypes))];
                const int64_t width = dtypeInfo[t].size * 8;
                // Adding 1 shifts the draw to 1 up to the full width: a 2-byte type gets 1 to 16
                // bits.
                s.members.push_back(F(keep(name), t, 1 + static_cast<int64_t>(rnd(width))));
            } else if (k < 9 && !list.empty()) {
                // The record being made is not in the list yet, so it can never hold itself.
                const char* rec = list[rnd(list.size())].name;
                s.members.push_back(rnd(3) ? R(keep(name), rec) : RA(keep(name), rec, 1 + rnd(3)));
            } else if (k < 11) {
                s.members.push_back(A(keep(name), kTypes[rnd(std::size(kTypes))], 1 + rnd(4)));
            } else {
                s.members.push_back(F(keep(name), kTypes[rnd(std::size(kTypes))]));
            }
        }
        while (depth-- > 0) s.members.push_back(Close());
        // The blocks still open were closed just before, because buildShapes needs a Close for
        // each block it opened.
        list.push_back(s);
    }
    BUILT b;
    buildShapes(list, b);
    const PROBED p = probeShapes(list, b);
    ASSERT_TRUE(p.ran);
    // Only counted for the printout, as it is not known beforehand which random records plain C
    // lays out differently.
    int plainDiffers = 0;
    for (const SHAPE& s : list) {
        const LAYOUT& w = b.want.at(s.name);
        if (p.got.at(std::string("plain.") + s.name) != w) ++plainDiffers;
        EXPECT_EQ(p.got.at(std::string("cgen.") + s.name), w) << s.name << ":\n" << plainDecl(s);
    }
    std::cout << plainDiffers << " of " << list.size() << " random records differ from plain C\n";
}

}  // namespace
