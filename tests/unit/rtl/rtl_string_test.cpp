// String builders: assignment in every kind combination, concatenation,
// "&=", comparison, release, temporary descriptors, the built-ins, and the
// number and text conversions.
#include "rtl/rtl_build_fixture.hpp"

namespace {

using namespace rtltest;

// Each test hands small operand trees to the string builders and compares the calls that come out,
// written as text, with an exact ordered list. The fixture declares one local per string kind, so
// a test selects an overload just by choosing its operands. Trees go through add() inside body(),
// which collects the lines they produce, while value() does the same for a single returned tree. A
// tree that is inspected directly instead is deleted by the test itself.
class RtlStrings : public RtlBuild {
protected:
    void SetUp() override {
        RtlBuild::SetUp();
        s = local("S", DTYPE_BASE_STRING);
        // The declared size is the one the expected calls show again: F appears as "@F, 11" and Z
        // as "@Z, 10".
        f = local("F", DTYPE_BASE_FIXSTRING, 11);  // STRING * 10
        z = local("Z", DTYPE_BASE_ZSTRING, 10);
        // The size is in bytes at four per character, so the 40 bytes given here reach the runtime
        // as 10 characters in "@W, 10".
        w = local("W", DTYPE_BASE_WSTRING, 10 * 4);
        zp = local("ZP", rtl_Ptr(DTYPE_BASE_ZSTRING));
    }
    // A builder reports failure by returning null, so the result is checked here before it becomes
    // a statement of the body under test.
    static void add(AST_NODE* tree) {
        EXPECT_NE(tree, nullptr);
        ast_AddStatement(tree);
    }
    SYMBOL* s;
    SYMBOL* f;
    SYMBOL* z;
    SYMBOL* w;
    SYMBOL* zp;
};

// The last argument selects the initialising call, which is why the second line is ZV_STRINIT and
// not ZV_STRASSIGN. A variable-length string passes -1 as its size, and the literal "abc" passes
// 4, its three letters plus the terminator. The trailing 0 or -1 comes from the destination's
// kind: both S and F are assigned with false here, yet only F yields -1.
TEST_F(RtlStrings, Assignment) {
    EXPECT_EQ(body([&] {
                  add(rtl_StrAssign(var(s), str("abc"), false));
                  add(rtl_StrAssign(var(s), var(z), true));
                  add(rtl_StrAssign(var(f), var(s), false));  // a fixed-length destination
                  add(rtl_StrAssign(var(f), var(w), false));  // wide to narrow
                  add(rtl_StrAssign(var(s), var(w), true));
                  add(rtl_StrAssign(var(w), var(s), false));  // narrow to wide
                  add(rtl_WstrAssign(var(w), var(w), false));
              }),
              (Lines{
                  "ZV_STRASSIGN(@S, -1, @{zvsc}abc, 4, 0)",
                  "ZV_STRINIT(@S, -1, @Z, 10, 0)",
                  "ZV_STRASSIGN(@F, 11, @S, -1, -1)",
                  "ZV_WSTRASSIGNTOA(@F, 11, @W, -1)",
                  "ZV_WSTRASSIGNTOA_INIT(@S, -1, @W, 0)",
                  "ZV_WSTRASSIGNFROMA(@W, 10, @S, -1)",
                  "ZV_WSTRASSIGN(@W, 10, @W)",
              }));
}

TEST_F(RtlStrings, ReleaseAndTemporaries) {
    // A pointer variable already holds the address to release, so the expected call passes WP
    // itself, while S is passed by address.
    SYMBOL* wp = local("WP", kWstrPtr);
    EXPECT_EQ(body([&] {
                  add(rtl_StrDelete(var(s)));
                  add(rtl_StrDelete(var(wp)));
                  add(rtl_StrAllocTempResult(var(s)));
                  // Dereferencing ZP and then taking the address for the call cancel out, which
                  // leaves plain ZP as the argument.
                  add(rtl_StrAllocTempDesc(ast_NewDeref(var(zp), DTYPE_BASE_ZSTRING, nullptr, 0)));
                  add(rtl_StrAllocTempDesc(var(f)));
              }),
              (Lines{"ZV_STRDELETE(@S)", "ZV_WSTRDELETE(WP)", "ZV_STRALLOCTEMPRESULT(@S)", "ZV_STRALLOCTEMPDESCZ(ZP)",
                     "ZV_STRALLOCTEMPDESCF(@F, 11)"}));
    // a five-letter literal passed to a descriptor parameter
    EXPECT_EQ(value([&] { return rtl_StrAllocTempDesc(str("hello")); }),
              (Lines{"ZV_STRALLOCTEMPDESCZEX(@{zvsc}hello, 5)"}));
}

// Operand kinds are passed next to the trees and decide the overload. For wide concatenation WA
// means wide then narrow and AW the reverse, and only the narrow operand carries a size.
TEST_F(RtlStrings, ConcatenationAndComparison) {
    EXPECT_EQ(body([&] {
                  add(rtl_StrConcat(var(s), DTYPE_BASE_STRING, var(f), DTYPE_BASE_FIXSTRING));
                  add(rtl_StrCompare(var(s), DTYPE_BASE_STRING, var(z), DTYPE_BASE_ZSTRING));
                  add(rtl_StrConcatAssign(var(f), var(s), false));  // the fixed flag of the destination
                  // With true as the last argument the builder picks the by-reference call; the
                  // trailing 0 in the expected line still describes S as not fixed-length.
                  add(rtl_StrConcatAssign(var(s), var(z), true));
                  add(rtl_WstrConcat(var(w), DTYPE_BASE_WSTRING, var(s), DTYPE_BASE_STRING));
                  add(rtl_WstrConcat(var(z), DTYPE_BASE_ZSTRING, var(w), DTYPE_BASE_WSTRING));
                  add(rtl_WstrConcat(var(w), DTYPE_BASE_WSTRING, var(w), DTYPE_BASE_WSTRING));
                  add(rtl_WstrConcatAssign(var(w), var(w)));
              }),
              (Lines{
                  // the temporary receives the result; the call sets all of it
                  "ZV_STRCONCAT(@$t0, @S, -1, @F, 11)",
                  "ZV_STRCOMPARE(@S, -1, @Z, 10)",
                  "ZV_STRCONCATASSIGN(@F, 11, @S, -1, -1)",
                  "ZV_STRCONCATBYREF(@S, -1, @Z, 10, 0)",
                  "ZV_WSTRCONCATWA(@W, @S, -1)",
                  "ZV_WSTRCONCATAW(@Z, 10, @W)",
                  "ZV_WSTRCONCAT(@W, @W)",
                  "ZV_WSTRCONCATASSIGN(@W, 10, @W)",
              }));
}

TEST_F(RtlStrings, LenOfStringVariableReadsItsDescriptor) {
    AST_NODE* n = rtl_StrLen(var(s));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->cls, AST_CLASS_VAR);
    EXPECT_EQ(n->sym, s);
    // The length field lies one pointer past the start of the descriptor, so LEN becomes a plain
    // INTEGER read of S at that offset and needs no call.
    EXPECT_EQ(n->var.ofs, coreEnv.pointerSize);
    EXPECT_EQ(dtype_Type(n->dtype), DTYPE_BASE_INTEGER);
    ast_DeleteTree(n);
    // anything else asks the runtime
    EXPECT_EQ(value([&] { return rtl_StrLen(ast_NewDeref(var(zp), DTYPE_BASE_ZSTRING, nullptr, 0)); }),
              (Lines{"ZV_STRLEN(ZP, 0)"}));
}

TEST_F(RtlStrings, BuiltIns) {
    EXPECT_EQ(body([&] {
                  // F passes its declared 11 as the size, while the dereferenced pointer on the
                  // next line has no known size and passes 0.
                  add(rtl_StrLen(var(f)));
                  add(rtl_StrLen(ast_NewDeref(var(zp), DTYPE_BASE_ZSTRING, nullptr, 0)));
                  add(rtl_StrAsc(var(s), nullptr));  // position 1 when none is given
                  add(rtl_StrInstr(intc(1), var(s), var(s), false));
                  add(rtl_StrInstr(intc(2), var(s), str(";"), false));  // a literal: characters and length
                  // The same literal takes another route once the last argument is true: this call
                  // wants a descriptor, so ";" is wrapped in a temporary one of length 1.
                  add(rtl_StrInstr(intc(2), var(s), str(";"), true));
                  add(rtl_StrInstr(intc(1), var(w), var(w), true));
                  add(rtl_StrInstrRev(intc(-1), var(s), var(s), false));  // the start goes last
                  // Three forms exist for trimming: no pattern gives the plain call, a pattern
                  // gives the EX call, and a pattern with the last argument true gives the ANY
                  // call.
                  add(rtl_StrTrim(var(s), nullptr, false));
                  add(rtl_StrRTrim(var(s), var(s), false));
                  add(rtl_StrLTrim(var(s), var(s), true));
                  add(rtl_StrTrim(var(w), nullptr, false));
                  add(rtl_StrFill(intc(3), var(s)));
                  // The type of the second operand chooses the call: a number is taken as a
                  // character code and gives ZV_STRFILL1, a string gives ZV_STRFILL2.
                  add(rtl_StrFill(intc(3), intc(65)));
                  add(rtl_WstrFill(intc(3), var(w)));
                  add(rtl_StrMid(var(s), intc(2), intc(-1)));
                  add(rtl_StrMid(var(w), intc(2), intc(-1)));
              }),
              (Lines{
                  "ZV_STRLEN(@F, 11)",
                  "ZV_STRLEN(ZP, 0)",
                  "ZV_ASC(@S, 1)",
                  "ZV_STRINSTR(1, @S, @S)",
                  "ZV_STRINSTRLIT(2, @S, @{zvsc};, 1)",
                  "ZV_STRINSTRANY(2, @S, ZV_STRALLOCTEMPDESCZEX(@{zvsc};, 1))",
                  "ZV_WSTRINSTRANY(1, @W, @W)",
                  "ZV_STRINSTRREV(@S, @S, -1)",
                  "ZV_TRIM(@S)",
                  "ZV_RTRIMEX(@S, @S)",
                  "ZV_LTRIMANY(@S, @S)",
                  "ZV_WSTRTRIM(@W)",
                  "ZV_STRFILL2(3, @S)",
                  "ZV_STRFILL1(3, 65)",
                  "ZV_WSTRFILL2(3, @W)",
                  "ZV_STRMID(@S, 2, -1)",
                  "ZV_WSTRMID(@W, 2, -1)",
              }));
}

// These builders add their statements themselves, so their calls stand in the body without add().
// In the swap each narrow operand brings address, size and fixed flag, giving "@F, 11, -1" and
// "@S, -1, 0"; wide operands bring only address and size.
TEST_F(RtlStrings, StatementBuiltIns) {
    EXPECT_EQ(body([&] {
                  rtl_StrAssignMid(var(s), intc(1), intc(2), var(s));
                  rtl_StrAssignMid(var(w), intc(1), intc(2), var(w));
                  rtl_StrLRset(var(s), var(s), false);
                  rtl_StrLRset(var(w), var(w), true);
                  rtl_StrSwap(var(f), var(s));
                  rtl_WstrSwap(var(w), var(w));
              }),
              (Lines{"ZV_STRASSIGNMID(@S, 1, 2, @S)", "ZV_WSTRASSIGNMID(@W, 10, 1, 2, @W)", "ZV_STRLSET(@S, @S)",
                     "ZV_WSTRRSET(@W, @W)", "ZV_STRSWAP(@F, 11, -1, @S, -1, 0)", "ZV_WSTRSWAP(@W, 10, @W, 10)"}));
}

TEST_F(RtlStrings, CaseOfLiteralsIsFolded) {
    // UCASE of a literal with the ASCII-only mode 1: a new literal, no call
    AST_NODE* folded = rtl_StrCase(str("abc"), intc(1), false);
    // A string literal is a variable node whose symbol holds the text, so this class together with
    // the text shows that no call was built.
    ASSERT_EQ(ast_NodeClass(folded), AST_CLASS_VAR);
    EXPECT_STREQ(ast_NodeSymbol(folded)->var.text, "ABC");
    ast_DeleteTree(folded);
    // mode 0 or no mode: the runtime call
    EXPECT_EQ(body([&] {
                  add(rtl_StrCase(str("abc"), intc(0), false));
                  // The last argument selects lower case, and a missing mode reaches the runtime
                  // as 0.
                  add(rtl_StrCase(var(s), nullptr, true));
                  add(rtl_StrCase(var(w), nullptr, false));
              }),
              (Lines{"ZV_STRUCASE2(ZV_STRALLOCTEMPDESCZEX(@{zvsc}abc, 3), 0)", "ZV_STRLCASE2(@S, 0)",
                     "ZV_WSTRUCASE2(@W, 0)"}));
}

TEST_F(RtlStrings, TextOfValues) {
    // One local per numeric family shows how types narrow to a few runtime calls; the unsigned
    // byte, for instance, shares the unsigned integer conversion.
    SYMBOL* ub = local("UB", DTYPE_BASE_UBYTE);
    SYMBOL* li = local("LI", DTYPE_BASE_LONGINT);
    SYMBOL* pp = local("PP", rtl_Ptr(DTYPE_BASE_LONG));
    SYMBOL* sg = local("SG", DTYPE_BASE_SINGLE);
    SYMBOL* b = local("B", DTYPE_BASE_BOOLEAN);
    EXPECT_EQ(body([&] {
                  add(rtl_ToStr(var(ub), false));
                  add(rtl_ToStr(var(li), false));
                  add(rtl_ToStr(var(pp), false));  // a pointer: unsigned of pointer size
                  add(rtl_ToStr(var(sg), false));
                  add(rtl_ToStr(var(b), false));
                  add(rtl_ToStr(var(w), false));
                  add(rtl_ToWstr(var(li)));
                  add(rtl_ToWstr(var(s)));
              }),
              (Lines{"ZV_UINTTOSTR(UB)", "ZV_LONGINTTOSTR(LI)", "ZV_ULONGINTTOSTR(PP)", "ZV_FLOATTOSTR(SG)",
                     "ZV_BOOLTOSTR(B)", "ZV_WSTRTOSTR(@W)", "ZV_LONGINTTOWSTR(LI)", "ZV_STRTOWSTR(S)"}));
    // strings stay as they are
    AST_NODE* same = rtl_ToStr(var(s), false);
    EXPECT_EQ(ast_NodeSymbol(same), s);
    ast_DeleteTree(same);
}

TEST_F(RtlStrings, QbTextOfValues) {
    target(TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_QB);
    // INTEGER is 64 bits wide on this target, hence the LONGINT conversion in the expected line.
    SYMBOL* i = local("I", DTYPE_BASE_INTEGER);
    SYMBOL* b = local("B", DTYPE_BASE_BOOLEAN);
    EXPECT_EQ(body([&] {
                  ast_AddStatement(rtl_ToStr(var(i), true));
                  ast_AddStatement(rtl_ToStr(var(b), true));  // no qb twin
              }),
              (Lines{"ZV_LONGINTTOSTRQB(I)", "__ZV_BOOLTOSTR(B)"}));
}

std::string literalOf(AST_NODE* tree) {
    SYMBOL* lit = ast_NodeSymbol(tree);
    std::string text = lit && lit->var.text ? lit->var.text : "<none>";
    ast_DeleteTree(tree);
    return text;
}

TEST_F(RtlStrings, TextOfConstantsIsFolded) {
    EXPECT_EQ(literalOf(rtl_ToStr(intc(5), true)), " 5");  // qb: a blank for a value not below 0
    EXPECT_EQ(literalOf(rtl_ToStr(intc(-5), true)), "-5");
    EXPECT_EQ(literalOf(rtl_ToStr(ast_NewIntConst(7, DTYPE_BASE_UBYTE, nullptr), true)), " 7");
    // A boolean folds to its word and gets no leading blank, even with the qb flag set.
    EXPECT_EQ(literalOf(rtl_ToStr(ast_NewIntConst(-1, DTYPE_BASE_BOOLEAN, nullptr), true)), "true");
    EXPECT_EQ(literalOf(rtl_ToStr(intc(5), false)), "5");  // never a blank outside qb
}

TEST_F(RtlStrings, TextToNumber) {
    // Built outside body() so that its result type can be checked first; adding it inside body()
    // then hands the tree over.
    AST_NODE* toShort = rtl_StrToVal(var(s), DTYPE_BASE_SHORT);
    ASSERT_NE(toShort, nullptr);
    EXPECT_EQ(dtype_Type(ast_NodeDataType(toShort)), DTYPE_BASE_SHORT);
    EXPECT_EQ(body([&] {
                  // No runtime call returns a SHORT directly, so VALINT is called and its result
                  // converted. ULONGINT and DOUBLE need no conversion.
                  ast_AddStatement(toShort);
                  add(rtl_StrToVal(var(s), DTYPE_BASE_ULONGINT));
                  add(rtl_StrToVal(var(s), DTYPE_BASE_DOUBLE));
              }),
              (Lines{"Convert r1 <- VALINT(@S)", "VALULNG(@S)", "VAL(@S)"}));
    // a wide text picks the wide overload
    AST_NODE* wide = rtl_StrToVal(var(w), DTYPE_BASE_BOOLEAN);
    // The call may sit below conversion nodes, so the loop follows left children until it meets a
    // call or runs out of nodes.
    AST_NODE* call = wide;
    while (call && ast_NodeClass(call) != AST_CLASS_CALL) call = ast_NodeLeft(call);
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(ast_NodeSymbol(call)->alias, "zv_WstrValBool");
    ast_DeleteTree(wide);
    // A pointer is no valid target for the conversion, and the builder answers with null.
    EXPECT_EQ(rtl_StrToVal(var(s), rtl_Ptr(DTYPE_BASE_LONG)), nullptr);
}

TEST_F(RtlStrings, CharacterCodes) {
    EXPECT_EQ(value([&] {
                  AST_NODE* codes[] = {intc(65), lng(66)};
                  return rtl_StrChr(2, codes, false);
              }),
              (Lines{"ZV_CHR(2, 65, 66)"}));
    // The second code is a string. The message counts parameters from 1, so array index 1 is
    // reported as parameter 2.
    AST_NODE* bad[] = {intc(65), var(s)};
    EXPECT_EQ(rtl_StrChr(2, bad, false), nullptr);
    EXPECT_NE(diagnostics.find("error 58: Type mismatch, at parameter: 2"), std::string::npos) << diagnostics;
}

}  // namespace
