// Type initialisers: nested levels spliced at their offsets, what a flush
// into a variable hands to the code generator (bitfield units, constructor
// lists, up-casts), static data (texts, addresses), and initialisers left
// inside expressions.
#include <algorithm>

#include "ast_fixture.hpp"
#include "core/core.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"

using namespace asttest;
using symtest::diagnostics;

namespace {

// One field for record(). The defaults let a plain field be written as name and type. The members
// are filled by position, so a field with a length has to spell out bits and subtype first.
struct FIELD_SPEC {
    const char* name;
    DTYPE dtype;
    // Width of a bitfield; 0 means an ordinary field.
    int64_t bits = 0;
    SYMBOL* subtype = nullptr;
    // Size in bytes, not characters, for fixed-length texts: a ZSTRING of 10 holds 9 characters
    // and the terminator.
    int64_t length = 0;
};

class AstTypeIni : public AstTest {
protected:
    static SYMBOL* record(const char* name, const std::vector<FIELD_SPEC>& fields, SYMBOL* base = nullptr) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        // The base is set before the first field is added, so the record's own fields come to lie
        // behind the inherited ones.
        if (base) sym_SetBaseType(udt, base);
        for (const FIELD_SPEC& f : fields)
            sym_AddField(udt, f.name, 0, nullptr, f.dtype, f.subtype, f.length, f.bits, 0);
        // Completes the record. The tests read offsets and length, and the implicit constructor
        // and destructor, only after this call.
        sym_EndStruct(udt, true);
        return udt;
    }
    // Finds a field by name and gives null when there is none. The callers use the result without
    // a check, so the name must match the one passed to record().
    static SYMBOL* field(SYMBOL* udt, const char* name) {
        for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
            if (f->name && std::string(f->name) == name) return f;
        return nullptr;
    }
    static SYMBOL* local(const char* name, DTYPE dtype, SYMBOL* subtype = nullptr) {
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, 0, nullptr, 0, 0);
    }
    // Like local(), but with the SHARED attribute, for targets of static data and variables needed
    // while no procedure is open.
    static SYMBOL* shared(const char* name, DTYPE dtype, SYMBOL* subtype = nullptr) {
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    }
    // Each element as (class, offset).
    static std::vector<std::pair<int64_t, int64_t>> elements(const AST_NODE* ini) {
        std::vector<std::pair<int64_t, int64_t>> out;
        // The elements form a chain: the first hangs on the initialiser's left side, and each
        // further one on the right side of its predecessor.
        for (const AST_NODE* e = ast_NodeLeft(ini); e; e = ast_NodeRight(e)) out.emplace_back(e->cls, e->telem.ofs);
        return out;
    }
    static size_t count(const Lines& lines, const std::string& prefix) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

constexpr int64_t SI = AST_CLASS_TYPEINI_SCOPEINI;
constexpr int64_t SE = AST_CLASS_TYPEINI_SCOPEEND;
constexpr int64_t AS = AST_CLASS_TYPEINI_ASSIGN;

TEST_F(AstTypeIni, ANestedRecordEndsUpAtItsFieldsOffset) {
    SYMBOL* inner = record("INNER", {{"A", DTYPE_BASE_BYTE}, {"B", INT}});
    SYMBOL* outer = record("OUTER", {{"X", INT}, {"I", DTYPE_BASE_UDT, 0, inner}});
    SYMBOL* g = shared("G", DTYPE_BASE_UDT, outer);
    SYMBOL* fi = field(outer, "I");
    ASSERT_EQ(fi->ofs, 8);

    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, outer, true, 0);
    ast_TypeIniScopeBegin(ini, g, false);
    ast_TypeIniAddAssign(ini, intc(1), field(outer, "X"), DTYPE_INVALID, nullptr, false);
    AST_NODE* nested = ast_TypeIniBegin(DTYPE_BASE_UDT, inner, true, 0);
    ast_TypeIniScopeBegin(nested, fi, false);
    ast_TypeIniAddAssign(nested, intc(2, DTYPE_BASE_BYTE), field(inner, "A"), DTYPE_INVALID, nullptr, false);
    // An element takes its offset from tini.ofs. B lies at 8 within INNER, behind the single byte
    // of A and its padding, so the offset is set before B is added.
    nested->tini.ofs = field(inner, "B")->ofs;
    ast_TypeIniAddAssign(nested, intc(3), field(inner, "B"), DTYPE_INVALID, nullptr, false);
    ast_TypeIniScopeEnd(nested, fi);
    // False leaves the initialiser counted in astCtx.typeIniCount until something takes it over;
    // the outer one is ended with true and is not counted.
    nested = ast_TypeIniEnd(nested, false);
    ini->tini.ofs = fi->ofs;
    // Adding an initialiser as a value splices its elements in place and shifts the assignments by
    // the offset of I: A moves from 0 to 8 and B from 8 to 16. The scope markers keep 0.
    ast_TypeIniAddAssign(ini, nested, fi, DTYPE_INVALID, nullptr, false);
    ast_TypeIniScopeEnd(ini, g);
    ini = ast_TypeIniEnd(ini, true);

    const std::vector<std::pair<int64_t, int64_t>> expected = {{SI, 0}, {AS, 0}, {SI, 0}, {AS, 8},
                                                                {AS, 16}, {SE, 0}, {SE, 0}};
    EXPECT_EQ(elements(ini), expected);
    EXPECT_EQ(astCtx.typeIniCount, 0) << "the spliced initialiser is no longer outstanding";
    EXPECT_TRUE(ast_TypeIniIsConstant(ini));

    irrec::clear();
    ast_TypeIniEmitStatic(ini, g);
    const Lines lines = {"StaticInitBegin G",     "StaticInitNestOpen G",  "StaticInitInteger X 1",
                         "StaticInitNestOpen I",  "StaticInitInteger A 2", "StaticInitInteger B 3",
                         "StaticInitNestClose",   "StaticInitNestClose",   "StaticInitEnd G"};
    EXPECT_EQ(irrec::lines(), lines);
}

TEST_F(AstTypeIni, TwoBitfieldsOfOneUnitClearItOnceThenAreAssigned) {
    // F1 and F2 need 3 + 5 = 8 bits and share one storage unit, so both have the same offset; N
    // gets storage of its own.
    SYMBOL* bits = record("BITS", {{"F1", INT, 3}, {"F2", INT, 5}, {"N", INT}});
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* v = local("V", DTYPE_BASE_UDT, bits);
    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, bits, true, 0);
    for (const char* name : {"F1", "F2", "N"}) {
        SYMBOL* f = field(bits, name);
        ini->tini.ofs = f->ofs;
        ast_TypeIniAddAssign(ini, intc(1), f, DTYPE_INVALID, nullptr, false);
    }
    ini = ast_TypeIniEnd(ini, true);
    // Copied before the flush, which consumes ini, because the check for static data below still
    // needs an initialiser.
    AST_NODE* copy = ast_TypeIniClone(ini);
    ast_AddStatement(ast_TypeIniFlushToSymbol(v, ini, false, AST_ASSIGNOPT_INIT));
    Lines body = end();
    // A bitfield store merges its bits into the unit, so the unit has to be zero beforehand. One
    // clear serves both fields; a second one before F2 would wipe out F1.
    EXPECT_EQ(count(body, "BlockMemory MEMCLEAR"), 1u) << irrec::text();
    EXPECT_EQ(count(body, "Store"), 3u) << irrec::text();
    // The clear must come before the first store, or it would erase the value just written.
    EXPECT_LT(std::find_if(body.begin(), body.end(), [](const std::string& l) { return l.rfind("BlockMemory", 0) == 0; }),
              std::find_if(body.begin(), body.end(), [](const std::string& l) { return l.rfind("Store", 0) == 0; }));
    // bitfields cannot be static data
    EXPECT_FALSE(ast_TypeIniIsConstant(copy));
    EXPECT_NE(diagnostics.find("error 24"), std::string::npos) << diagnostics;
    ast_TypeIniDelete(copy);
}

TEST_F(AstTypeIni, AConstructorListOfOneIsACallOfSeveralALoop) {
    SYMBOL* obj = record("OBJ", {{"S", STR}, {"N", INT}});
    // The string field is what gives the record a default constructor; without one there would be
    // nothing to call.
    ASSERT_NE(sym_UdtGetDefCtor(obj), nullptr);
    for (int64_t n : {1, 3}) {
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, n == 1 ? "ONE" : "THREE");
        begin(p);
        // The bounds are inclusive: 0 to 0 for one element, 0 to 2 for three.
        SYM_DIMENSION dims{0, n - 1};
        SYMBOL* v = sym_AddVariable("V", nullptr, DTYPE_BASE_UDT, obj, 0, 1, &dims, 0, 0);
        AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, obj, true, 0);
        ast_TypeIniAddCtorList(ini, v, n, DTYPE_INVALID, nullptr);
        ini = ast_TypeIniEnd(ini, true);
        EXPECT_FALSE(ast_TypeIniIsConstant(ini));
        ast_AddStatement(ast_TypeIniFlushToSymbol(v, ini, false, AST_ASSIGNOPT_INIT));
        Lines body = end();
        // The count is 1 for three elements too, because the loop repeats the same call instead of
        // writing it out three times.
        EXPECT_EQ(count(body, "Call ?"), 1u) << "one constructor call in the body\n" << irrec::text();
        // A loop is recognised by its conditional branch back to $L1, which the single call does
        // not need.
        bool loops = std::any_of(body.begin(), body.end(),
                                 [](const std::string& l) { return l.find(" goto $L1") != std::string::npos; });
        EXPECT_EQ(loops, n > 1) << irrec::text();
    }
}

TEST_F(AstTypeIni, ElementsBeyondABaseVariableAreDroppedWithTheUpcastWarning) {
    SYMBOL* base = record("BASEREC", {{"A", INT}});
    SYMBOL* derived = record("DERREC", {{"B", INT}}, base);
    // The up-cast warning depends on this flag, so it is switched on before the flush.
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_UPCAST);
    SYMBOL* p = proc({});
    begin(p);
    // The variable has the base type while the initialiser describes the derived one. A lies at 0
    // and fits; B starts at 8, just where the variable ends.
    SYMBOL* v = local("V", DTYPE_BASE_UDT, base);
    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, derived, true, 0);
    ast_TypeIniAddAssign(ini, intc(1), field(base, "A"), DTYPE_INVALID, nullptr, false);
    SYMBOL* b = field(derived, "B");
    ini->tini.ofs = b->ofs;
    ast_TypeIniAddAssign(ini, intc(2), b, DTYPE_INVALID, nullptr, false);
    ini = ast_TypeIniEnd(ini, true);
    ast_AddStatement(ast_TypeIniFlushToSymbol(v, ini, false, AST_ASSIGNOPT_INIT));
    Lines body = end();
    // Only A is stored. A store for B would write past the variable.
    EXPECT_EQ(count(body, "Store"), 1u) << irrec::text();
    EXPECT_NE(diagnostics.find("warning 49"), std::string::npos) << diagnostics;
}

TEST_F(AstTypeIni, TextsAndAddressesAsStaticData) {
    SYMBOL* rec = record("TXT", {{"Z", DTYPE_BASE_ZSTRING, 0, nullptr, 10}, {"W", DTYPE_BASE_WSTRING, 0, nullptr, 5 * 4},
                                 {"P", dtype_Make(INT, 1)}, {"L", DTYPE_BASE_LONGINT}});
    SYMBOL* target = shared("TARGET", DTYPE_BASE_DOUBLE);
    SYMBOL* g = shared("G", DTYPE_BASE_UDT, rec);
    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, rec, true, 0);
    ast_TypeIniAddAssign(ini, ast_NewStringLiteral("abc"), field(rec, "Z"), DTYPE_INVALID, nullptr, false);
    ini->tini.ofs = field(rec, "W")->ofs;
    ast_TypeIniAddAssign(ini, ast_NewStringLiteral("xy"), field(rec, "W"), DTYPE_INVALID, nullptr, false);
    // an address constant wrapped in conversions keeps its offset
    AST_NODE* addr = ast_NewAddressOf(ast_NewVar(target, 8, DTYPE_INVALID, nullptr));
    AST_NODE* asInt = ast_NewConversion(dtype_Make(INT, 1), nullptr, addr, AST_CONVOPT_NOCHECK, nullptr);
    ini->tini.ofs = field(rec, "P")->ofs;
    ast_TypeIniAddAssign(ini, asInt, field(rec, "P"), DTYPE_INVALID, nullptr, false);
    ini->tini.ofs = field(rec, "L")->ofs;
    ast_TypeIniAddAssign(ini, intc(7), field(rec, "L"), DTYPE_INVALID, nullptr, false);
    ini = ast_TypeIniEnd(ini, true);
    ASSERT_TRUE(ast_TypeIniIsConstant(ini));
    irrec::clear();
    ast_TypeIniEmitStatic(ini, g);
    // The size of a wide character depends on the target. The field has 20 bytes: with 4 bytes per
    // character that is 5 - 1 = 4 characters before the terminator, with 2 bytes it is 9.
    int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
    // Both text lines give the room without the terminator and then the length used: 10 - 1 = 9
    // and 3 for "abc". The wide text uses 2 for "xy".
    const Lines lines = {"StaticInitBegin G",
                         "StaticInitZText 9 \"abc\" 3",
                         "StaticInitWText " + std::to_string(5 * 4 / w - 1) + " 2",
                         "StaticInitAddress P TARGET+8",
                         "StaticInitInteger L 7",
                         "StaticInitEnd G"};
    EXPECT_EQ(irrec::lines(), lines);
}

TEST_F(AstTypeIni, OnlyLiteralsAndAddressConstantsAreConstant) {
    SYMBOL* s = shared("S", DTYPE_BASE_ZSTRING);
    SYMBOL* n = shared("N", INT);
    struct CASE {
        AST_NODE* value;
        bool constant;
    };
    // A variable's content is known only at run time, so neither the integer nor the text variable
    // counts as constant, in contrast to the literals of the same kinds.
    for (CASE c : {CASE{intc(1), true}, CASE{ast_NewStringLiteral("t"), true}, CASE{var(n), false},
                   CASE{ast_NewVar(s, 0, DTYPE_INVALID, nullptr), false}}) {
        AST_NODE* ini = ast_TypeIniBegin(c.value->dtype, nullptr, true, 0);
        ast_TypeIniAddAssign(ini, c.value, nullptr, c.value->dtype, nullptr, false);
        ini = ast_TypeIniEnd(ini, true);
        EXPECT_EQ(ast_TypeIniIsConstant(ini), c.constant);
        // Frees the value along with the initialiser that took it over, so the cases need no
        // clean-up of their own.
        ast_TypeIniDelete(ini);
    }
}

TEST_F(AstTypeIni, WithoutOutstandingInitialisersAStatementIsUnchanged) {
    AST_NODE* tree = ast_NewAssign(var(global("X", INT)), intc(1), 0);
    EXPECT_EQ(astCtx.typeIniCount, 0);
    // With a count of 0 there is nothing to expand, and the very same node comes back rather than
    // a copy.
    EXPECT_EQ(ast_ExpandTypeInis(tree), tree);
    ast_DeleteTree(tree);
}

TEST_F(AstTypeIni, AnInitialiserInsideAnExpressionIsATemporaryFilledFirstAndDestroyedAfter) {
    // The string field gives the record a destructor, without which the temporary would need no
    // release.
    SYMBOL* rec = record("WITHSTR", {{"N", INT}, {"S", STR}});
    ASSERT_NE(sym_UdtGetDtor(rec), nullptr);
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* x = local("X", INT);
    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, rec, true, 0);
    ast_TypeIniAddAssign(ini, intc(5), field(rec, "N"), DTYPE_INVALID, nullptr, false);
    // S gets no value of its own: the pad covers the rest of the record, from the offset of S to
    // its end.
    ast_TypeIniAddPad(ini, rec->length - field(rec, "S")->ofs);
    // Ended with false, the initialiser is counted as outstanding, which tells ast_AddStatement
    // that there is something to expand.
    ini = ast_TypeIniEnd(ini, false);
    ASSERT_EQ(astCtx.typeIniCount, 1);
    // Reads N, at offset 0, straight out of the initialiser. That needs an object in memory, hence
    // the temporary $t0.
    AST_NODE* n = ast_BuildOffsetAccess(ini, 0, INT, nullptr, field(rec, "N"));
    ast_AddStatement(ast_NewAssign(var(x), n, 0));
    // Adding the statement replaced the initialiser by its temporary, so none is left outstanding.
    EXPECT_EQ(astCtx.typeIniCount, 0);
    Lines body = end();
    // the temporary is filled, read, then destroyed
    auto at = [&](const std::string& prefix) {
        return std::find_if(body.begin(), body.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    auto fill = at("Store $t0 <- 5");
    auto read = at("Store X");
    auto release = at("Call ?");
    ASSERT_NE(fill, body.end()) << irrec::text();
    ASSERT_NE(read, body.end()) << irrec::text();
    ASSERT_NE(release, body.end()) << irrec::text();
    // Reading before the fill would give X an undefined value, and releasing before the read would
    // use a destroyed object.
    EXPECT_LT(fill, read);
    EXPECT_LT(read, release);
}

TEST_F(AstTypeIni, ASingleMatchingElementSimplifiesToItsValue) {
    AST_NODE* ini = ast_TypeIniBegin(INT, nullptr, true, 0);
    AST_NODE* value = intc(9);
    ast_TypeIniAddAssign(ini, value, nullptr, INT, nullptr, false);
    ini = ast_TypeIniEnd(ini, false);
    // The value node itself is handed out, not a copy. The test then owns it and deletes only that
    // node, not the initialiser.
    EXPECT_EQ(ast_TypeIniSimplify(ini), value);
    EXPECT_EQ(astCtx.typeIniCount, 0);
    ast_DeleteTree(value);
}

TEST_F(AstTypeIni, UsesOfLocalsAreFoundThroughTheElements) {
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* loc = local("L", INT);
    SYMBOL* stat = sym_AddVariable("ST", nullptr, INT, nullptr, 0, 0, nullptr, SYM_ATTR_STATIC, 0);
    ASSERT_TRUE(loc->attrib & SYM_ATTR_LOCAL);
    AST_NODE* ini = ast_TypeIniBegin(INT, nullptr, true, 0);
    ast_TypeIniAddAssign(ini, intc(1), nullptr, INT, nullptr, false);
    // The local sits in the second element and below an operator, so the search has to go past the
    // constant and down into both operands.
    ast_TypeIniAddAssign(ini, ast_NewBinaryOp(AST_OP_ADD, var(stat), var(loc), nullptr, 0), nullptr, INT, nullptr,
                         false);
    ini = ast_TypeIniEnd(ini, true);
    EXPECT_TRUE(ast_TreeUsesLocal(ini, 0));
    // With locals masked out only the static ST remains, and it does not count as a local.
    EXPECT_FALSE(ast_TreeUsesLocal(ini, SYM_ATTR_LOCAL)) << "the mask excludes them";
    ast_TypeIniDelete(ini);
    end();
}

// Height of a tree, 0 for null. It recurses once per level, so it is meant for flushed code; on an
// initialiser of 200000 chained elements it would itself go that deep.
int64_t depthOf(const AST_NODE* n) {
    if (!n) return 0;
    return 1 + std::max(depthOf(n->l), depthOf(n->r));
}

TEST_F(AstTypeIni, ALargeInitialiserStaysShallowWhenFlushedAndIsCopiedAndFreedInALoop) {
    constexpr int64_t kCount = 200000;
    SYMBOL* p = proc({});
    begin(p);
    SYM_DIMENSION d{0, kCount - 1};
    SYMBOL* v = sym_AddVariable("V", nullptr, INT, nullptr, 0, 1, &d, 0, 0);
    AST_NODE* ini = ast_TypeIniBegin(INT, nullptr, true, 0);
    // The elements are chained through their right links, so this tree becomes about 200000 levels
    // deep.
    for (int64_t k = 0; k < kCount; ++k) ast_TypeIniAddAssign(ini, intc(k), v, DTYPE_INVALID, nullptr, false);
    ini = ast_TypeIniEnd(ini, true);
    // Copies the chain and frees the copy. Recursing along the right links would take a stack
    // frame per element and could exhaust the stack.
    ast_TypeIniDelete(ast_TypeIniClone(ini));
    AST_NODE* code = ast_TypeIniFlushToSymbol(v, ini, false, AST_ASSIGNOPT_INIT);
    // Linked evenly, 200000 assignments need about 18 levels, as 2^18 is 262144. The limit of 64
    // leaves room for the nodes inside an assignment but rules out a linear chain.
    EXPECT_LT(depthOf(code), 64);
    // The code was never added to the body, so it is freed here. The flush took over ini, which
    // must not be deleted again.
    ast_DeleteTree(code);
    end();
}

}  // namespace
