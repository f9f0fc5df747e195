// Intrinsic macros: each call is expanded the way the identifier reader
// expands it, in front of the rest of its line, and what the lexer reads
// afterwards is compared. The macros that evaluate text (EVAL, IIF,
// ARG_EXTRACT's index, QUERY_SYMBOL's WHAT) run with the single-operand
// stand-in for the expression parser.
#include <cstring>

#include "pp_fixture.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_var.hpp"

namespace {

// "Lt_" and four upper-case hexadecimal digits.
bool isUniqueId(const std::string& text) {
    // Four digits after the three-character prefix make the length 7. Lt_00FF passes, while
    // Lt_00ff and Lt_0FF do not.
    if (text.size() != 7 || text.compare(0, 3, "Lt_") != 0) return false;
    for (size_t i = 3; i < text.size(); ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'A' && text[i] <= 'F'))) return false;
    return true;
}

using namespace pptest;

class PpIntrinsic : public PpFixture {
protected:
    // The empty run leaves a source open, which is the state wideCall starts from when it closes
    // the source before it.
    void SetUp() override {
        PpFixture::SetUp();
        run("");
    }
    // The expansion of "name" followed by args (and the rest of the line).
    std::u32string wideCall(const char* name, const std::string& args, bool unicode = false) {
        closeSource();
        openText((unicode ? "\xEF\xBB\xBF" : "") + args + "\n", -1, "call.bas");
        ++coreEnv.stmtCount;   // each call is a statement of its own
        SYMBOL* d = findDefine(name);
        // The texts in parentheses are markers that keep a missing or refused macro apart from one
        // that expands to nothing.
        if (!d) return U"(undefined)";
        // Builds by hand the token the identifier reader would hold after scanning the macro's
        // name. The source starts right behind the name, with its parenthesis, so the name itself
        // is never in the text.
        LEX_TOKEN* t = lexCtx->head;
        t->id = TOKEN_ID;
        t->cls = TOKEN_CLASS_IDENTIFIER;
        std::snprintf(t->text, sizeof t->text, "%s", name);
        t->length = static_cast<int64_t>(std::strlen(name));
        if (!pp_ExpandDefine(d, nullptr)) return U"(not expanded)";
        std::u32string out;
        // Reads characters and not tokens, so blanks and quotes in the expansion are compared
        // exactly. The expansion stands in front of the rest of the line, hence both end up in the
        // result.
        for (int64_t c = lex_CurrentChar(); c != 0 && c != '\n'; c = lex_CurrentChar()) {
            out += static_cast<char32_t>(c);
            lex_AdvanceChar();
        }
        return out;
    }
    std::string call(const char* name, const std::string& args) {
        std::string out;
        // Keeps one byte per character, so it suits only expansions without characters beyond 8
        // bits. Tests with such characters use wideCall.
        for (char32_t c : wideCall(name, args)) out += static_cast<char>(c);
        return out;
    }
    std::string errors() const { return diag(tempDir().string()); }
};

struct CallCase {
    const char* macro;
    const char* args;          // what follows the name on its line
    const char* expansion;     // what the lexer reads from there
    const char* diagnostics;   // "" none
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row as its macro call
// instead of as raw bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.macro << c.args; }

class PpIntrinsicCall : public PpIntrinsic, public ::testing::WithParamInterface<CallCase> {};

TEST_P(PpIntrinsicCall, Expands) {
    const CallCase& c = GetParam();
    // The rows that query or evaluate v need a declared INTEGER variable. Each row runs on a fresh
    // fixture, so the name is declared once per test.
    ASSERT_NE(sym_AddVariable("V", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, 0, 0), nullptr);
    EXPECT_EQ(call(c.macro, c.args), c.expansion);
    // Checked after the call, because the expansion is what fills the diagnostics. An empty string
    // in the row demands that nothing was reported.
    EXPECT_EQ(errors(), c.diagnostics);
}

// Commas inside parentheses or quotes do not separate arguments, so (f(a, b), "c,d", e) counts 3.
// LEFTOF and RIGHTOF split the first argument at the separator, match a word in any case and trim
// the result. If the separator is absent or the wanted side is empty they give the return text, or
// nothing when there is none. An argument count error gives an empty expansion but keeps the rest
// of the line. QUOTE doubles inner quotes and UNQUOTE halves them again, while a literal with the
// ! prefix is left as it is.
const CallCase kTextCalls[] = {
    {"__ZV_ARG_COUNT__", "(x, y, z) rest", "3 rest", ""},
    {"__ZV_ARG_COUNT__", "()", "0", ""},
    {"__ZV_ARG_COUNT__", "(a)", "1", ""},
    {"__ZV_ARG_COUNT__", "(f(a, b), \"c,d\", e)", "3", ""},
    {"__ZV_ARG_LEFTOF__", "(a b = c, =, none)", "a b", ""},
    {"__ZV_ARG_RIGHTOF__", "(a b = c, =, none)", "c", ""},
    {"__ZV_ARG_LEFTOF__", "(= c, =, none)", "none", ""},
    {"__ZV_ARG_RIGHTOF__", "(a b, =, none)", "none", ""},
    {"__ZV_ARG_LEFTOF__", "(x As integer, AS, none)", "x", ""},
    {"__ZV_ARG_RIGHTOF__", "(x   as  integer ptr, AS)", "integer ptr", ""},
    // the variadic return text keeps its commas
    {"__ZV_ARG_RIGHTOF__", "(a, b, c, d)", "c, d", ""},
    {"__ZV_ARG_LEFTOF__", "(a b, c)", "", ""},
    {"__ZV_ARG_LEFTOF__", "(, =, none) tail", " tail",
     "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_ARG_LEFTOF__\n"},
    {"__ZV_ARG_RIGHTOF__", "(a)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_ARG_RIGHTOF__\n"},
    {"__ZV_JOIN__", "(ab, cd)", "abcd", ""},
    {"__ZV_JOIN__", "(  a b  ,  c  )x", "a bcx", ""},
    {"__ZV_JOIN__", "(ab)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_JOIN__\n"},
    {"__ZV_JOIN__", "(, cd)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_JOIN__\n"},
    {"__ZV_QUOTE__", "(abc)", "$\"abc\"", ""},
    {"__ZV_QUOTE__", "(say \"hi\")", "$\"say \"\"hi\"\"\"", ""},
    {"__ZV_QUOTE__", "()", "\"\"", ""},
    {"__ZV_UNQUOTE__", "($\"abc\")", "abc", ""},
    {"__ZV_UNQUOTE__", "(\"a\"\"b\")", "a\"b", ""},
    {"__ZV_UNQUOTE__", "($\"say \"\"hi\"\"\")", "say \"hi\"", ""},
    {"__ZV_UNQUOTE__", "(!\"x\\n\")", "!\"x\\n\"", ""},
    {"__ZV_UNQUOTE__", "(abc)", "abc", ""},
    {"__ZV_UNQUOTE__", "($\"\")", "", ""},
    {"__ZV_UNQUOTE__", "()", "", ""},
    // every intrinsic needs its parentheses
    {"__ZV_JOIN__", " rest", "(not expanded)", ""},
};

INSTANTIATE_TEST_SUITE_P(Text, PpIntrinsicCall, ::testing::ValuesIn(kTextCalls));

// A condition counts as false when it is zero, 0.0 included. ARG_EXTRACT counts from 0: index 1 of
// x,y,z gives y, an index past the end gives nothing without an error, and a negative or
// fractional index is an error. It keeps the blank in front of the chosen argument, so (1, x, y,
// z) gives " y". For an unknown name QUERY_SYMBOL answers without a message, with 0 or, for WHAT
// 1, with 2147483648. Errors found by EVAL's evaluation can drop the rest of the line, but an
// invalid WHAT keeps it.
const CallCase kEvalCalls[] = {
    {"__ZV_EVAL__", "(3)", "3", ""},
    {"__ZV_EVAL__", "(-12) rest", "-12 rest", ""},
    {"__ZV_EVAL__", "(\"txt\")", "$\"txt\"", ""},
    {"__ZV_EVAL__", "()", "", ""},
    // the evaluation reports its own errors; the rest of the line is dropped
    {"__ZV_EVAL__", "(v) rest", "", "call.bas(1) error 11: Expected constant, v\n"},
    {"__ZV_EVAL__", "(1 2) rest", "1", "call.bas(1) error 17: Syntax error, 1 2\n"},
    // a dereference without an operand stands for the constant 0
    {"__ZV_EVAL__", "(*) rest", "0 rest", "call.bas(1) error 9: Expected expression\n"},
    {"__ZV_IIF__", "(0, yes, no)", "no", ""},
    {"__ZV_IIF__", "(3, yes, no)", "yes", ""},
    {"__ZV_IIF__", "(0.0, yes, no)", "no", ""},
    {"__ZV_IIF__", "(true, yes, no)", "yes", ""},
    {"__ZV_IIF__", "(FALSE, yes, no)", "no", ""},
    {"__ZV_IIF__", "(1, a b, c d)", "a b", ""},
    {"__ZV_IIF__", "(1, yes)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_IIF__\n"},
    {"__ZV_ARG_EXTRACT__", "(1, x,y,z)", "y", ""},
    {"__ZV_ARG_EXTRACT__", "(1, x, y, z)", " y", ""},
    {"__ZV_ARG_EXTRACT__", "(0, x, y, z)", "x", ""},
    {"__ZV_ARG_EXTRACT__", "(3, x,y,z)", "", ""},
    {"__ZV_ARG_EXTRACT__", "(0, f(a, b), c)", "f(a, b)", ""},
    {"__ZV_ARG_EXTRACT__", "(1, \"a,b\", c)", " c", ""},
    {"__ZV_ARG_EXTRACT__", "(-1, x)", "", "call.bas(1) error 17: Syntax error, expanding: __ZV_ARG_EXTRACT__\n"},
    {"__ZV_ARG_EXTRACT__", "(1.5, x)", "", "call.bas(1) error 17: Syntax error, expanding: __ZV_ARG_EXTRACT__\n"},
    {"__ZV_ARG_EXTRACT__", "(, x)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_ARG_EXTRACT__\n"},
    {"__ZV_QUERY_SYMBOL__", "(6, nothing_declares_this)", "0", ""},
    {"__ZV_QUERY_SYMBOL__", "(6, v)", "-1", ""},
    {"__ZV_QUERY_SYMBOL__", "(6, print)", "-1", ""},
    {"__ZV_QUERY_SYMBOL__", "(0, v)", "1", ""},
    {"__ZV_QUERY_SYMBOL__", "(1, v)", "8", ""},
    {"__ZV_QUERY_SYMBOL__", "(2, v)", "0", ""},
    {"__ZV_QUERY_SYMBOL__", "(3, v)", "INTEGER", ""},
    {"__ZV_QUERY_SYMBOL__", "(0, nothing_declares_this)", "0", ""},
    {"__ZV_QUERY_SYMBOL__", "(1, nothing_declares_this)", "2147483648", ""},
    {"__ZV_QUERY_SYMBOL__", "(7, v) rest", " rest",
     "call.bas(1) error 17: Syntax error, expanding: __ZV_QUERY_SYMBOL__\n"},
    {"__ZV_QUERY_SYMBOL__", "(6)", "", "call.bas(1) error 1: Argument count mismatch, expanding: __ZV_QUERY_SYMBOL__\n"},
    // real expressions, folded to one constant
    {"__ZV_EVAL__", "(1 + 2 * 3)", "7", ""},
    {"__ZV_EVAL__", "((1 + 2) * 3)", "9", ""},
    {"__ZV_EVAL__", "(7 \\ 2 + 7 mod 2)", "4", ""},
    {"__ZV_EVAL__", "(2 < 3)", "-1", ""},
    {"__ZV_EVAL__", "(\"a\" + \"b\")", "$\"ab\"", ""},
    {"__ZV_IIF__", "(2 * 2 = 4, yes, no)", "yes", ""},
    {"__ZV_IIF__", "(1 > 2 orelse 0, yes, no)", "no", ""},
    {"__ZV_ARG_EXTRACT__", "(1 + 1, x,y,z)", "z", ""},
    // the data type of an expression: DOUBLE is 16, INTEGER 8
    {"__ZV_QUERY_SYMBOL__", "(1, 1.5)", "16", ""},
    {"__ZV_QUERY_SYMBOL__", "(1, v + 1)", "8", ""},
    {"__ZV_QUERY_SYMBOL__", "(1, \"s\" + \"t\")", "4", ""},
};

INSTANTIATE_TEST_SUITE_P(Evaluating, PpIntrinsicCall, ::testing::ValuesIn(kEvalCalls));

TEST_F(PpIntrinsic, QueryOfATypeIdAndItsEncoding) {
    // One pointer level over INTEGER gives a type whose name is more than one word, which the type
    // id check below depends on.
    SYMBOL* v = sym_AddVariable("PTRVAR", nullptr, dtype_Make(DTYPE_BASE_INTEGER, 1), nullptr, 0, 0, nullptr, 0, 0);
    ASSERT_NE(v, nullptr);
    std::string typeName = sym_TypeToText(v->dtype, nullptr, 0, false);
    // The macro returns the name in upper case, so the expected text is raised the same way, ASCII
    // letters only.
    for (char& c : typeName)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string typeId = typeName;
    // The id form replaces characters that cannot stand in an identifier, so a name such as
    // INTEGER PTR would become INTEGER_PTR.
    for (char& c : typeId)
        if (c == ' ' || c == '.' || c == '(' || c == ')' || c == '*') c = '_';
    std::string mangled;
    mangle_AppendType(mangled, v->dtype, v, 0);
    // Clears what the direct call recorded, so that the macro's own encoding of the same type
    // starts from the same state and cannot refer back to it.
    mangle_ResetSubstitutions();
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(3, ptrvar)"), typeName);
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(4, ptrvar)"), typeId);
    // Makes sure something was replaced. Otherwise WHAT 3 and WHAT 4 would expect the same text
    // and the test could not tell them apart.
    EXPECT_NE(typeId.find('_'), std::string::npos) << typeId;
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(5, ptrvar)"), mangled);
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(5, nothing_declares_this)"), "0");
    // a pointer type's data class is the pointer row's
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(2, ptrvar)"), std::to_string(dtypeInfo[DTYPE_BASE_POINTER].cls));
    EXPECT_EQ(errors(), "");
}

TEST_F(PpIntrinsic, EvaluationAtTheIncludeLimit) {
    // Evaluation is bound by the include depth, so at the limit these macros give empty text and
    // error 27. The limit is met before the name is looked up: v is not declared here, yet the
    // result is empty and not the 0 of an unknown name.
    coreEnv.includeDepth = CORE_MAXINCLUDEDEPTH;
    EXPECT_EQ(call("__ZV_EVAL__", "(1)"), "");
    EXPECT_EQ(call("__ZV_QUERY_SYMBOL__", "(6, v)"), "");
    // Put back before teardown closes the source.
    coreEnv.includeDepth = 0;
    EXPECT_EQ(errors(),
              "call.bas(1) error 27: Recursion level too deep, expanding: __ZV_EVAL__\n"
              "call.bas(1) error 27: Recursion level too deep, expanding: __ZV_QUERY_SYMBOL__\n");
}

// ---- unique ids ------------------------------------------------------------------------------------

TEST_F(PpIntrinsic, UniqueIdStacks) {
    // Push and pop expand to nothing themselves, so only the x behind the call remains.
    EXPECT_EQ(call("__ZV_UNIQUEID_PUSH__", "(a)x"), "x");
    std::string first = call("__ZV_UNIQUEID__", "(a)");
    EXPECT_EQ(call("__ZV_UNIQUEID_PUSH__", "(a)"), "");
    std::string second = call("__ZV_UNIQUEID__", "(a)");
    EXPECT_TRUE(isUniqueId(first)) << first;
    EXPECT_TRUE(isUniqueId(second)) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(call("__ZV_UNIQUEID_POP__", "(a)"), "");
    // The pop uncovers the earlier id unchanged: ids are made once and then kept on the stack, not
    // generated at each reading.
    EXPECT_EQ(call("__ZV_UNIQUEID__", "(a)"), first);
    EXPECT_EQ(call("__ZV_UNIQUEID_POP__", "(a)"), "");
    // Reading an empty stack gives nothing and is no error, whereas popping one is.
    EXPECT_EQ(call("__ZV_UNIQUEID__", "(a)"), "");
    EXPECT_EQ(errors(), "");
    // The failed pop still keeps the rest of its line.
    EXPECT_EQ(call("__ZV_UNIQUEID_POP__", "(a) rest"), " rest");
    EXPECT_EQ(errors(), "call.bas(1) error 17: Syntax error, expanding: __ZV_UNIQUEID_POP__\n");
    EXPECT_EQ(call("__ZV_UNIQUEID__", "(b)"), "");
    // the table compares ids with their case
    EXPECT_EQ(call("__ZV_UNIQUEID_PUSH__", "(Cs)"), "");
    EXPECT_EQ(call("__ZV_UNIQUEID__", "(CS)"), "");
    EXPECT_NE(call("__ZV_UNIQUEID__", "(Cs)"), "");
}

TEST_F(PpIntrinsic, UniqueIdsTakeTheAssemblerFormOnEveryBackend) {
    // Chosen before the push, so that both the push and the reading run under this backend.
    core_SetOption(CORE_OPT_BACKEND, CORE_BACKEND_GCC);
    call("__ZV_UNIQUEID_PUSH__", "(g)");
    EXPECT_TRUE(isUniqueId(call("__ZV_UNIQUEID__", "(g)")));
}

TEST_F(PpIntrinsic, UniqueIdWithoutAnId) {
    // Empty parentheses count as a missing argument, not as a stack with an empty name.
    // Diagnostics are cleared each round so that each macro's message is compared alone.
    for (const char* name : {"__ZV_UNIQUEID_PUSH__", "__ZV_UNIQUEID__", "__ZV_UNIQUEID_POP__"}) {
        diagnostics.clear();
        EXPECT_EQ(call(name, "()"), "");
        EXPECT_EQ(errors(), "call.bas(1) error 1: Argument count mismatch, expanding: " + std::string(name) + "\n");
    }
}

TEST_F(PpIntrinsic, UniqueIdsDoNothingInASkippedBranch) {
    closeSource();
    run("#ifdef NOPE\n__ZV_UNIQUEID_PUSH__(s)\n#endif\n");
    // An id pushed in the skipped branch would show up here as a non-empty expansion.
    EXPECT_EQ(call("__ZV_UNIQUEID__", "(s)"), "");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpIntrinsic, UniqueIdStacksAreSharedWithIncludedFiles) {
    closeSource();
    writeFile("pops.bi", "__ZV_UNIQUEID_POP__(shared)\n");
    // Two pushes here and one pop in the included file leave one id. The first pop below is
    // therefore silent and the second one fails, which shows that the include worked on the same
    // stack and not on a copy.
    run("__ZV_UNIQUEID_PUSH__(shared)\n__ZV_UNIQUEID_PUSH__(shared)\n#include \"pops.bi\"\n");
    EXPECT_EQ(errors(), "");
    EXPECT_NE(call("__ZV_UNIQUEID__", "(shared)"), "");
    EXPECT_EQ(call("__ZV_UNIQUEID_POP__", "(shared)"), "");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(call("__ZV_UNIQUEID_POP__", "(shared)"), "");
    EXPECT_NE(errors(), "");
}

// ---- Unicode sources -----------------------------------------------------------------------------

TEST_F(PpIntrinsic, WideFormsInAUnicodeSource) {
    // characters beyond 8 bits live in string literals
    EXPECT_EQ(wideCall("__ZV_JOIN__", "(x, \"\xE2\x82\xAC\")", true), U"x\"\u20AC\"");
    // The literal's own quotes are doubled and a new pair is put around them, which makes three
    // quotes on each side.
    EXPECT_EQ(wideCall("__ZV_QUOTE__", "(\"\xE2\x82\xAC\")", true), U"$\"\"\"\u20AC\"\"\"");
    EXPECT_EQ(wideCall("__ZV_UNQUOTE__", "($\"\xE2\x82\xAC\")", true), U"\u20AC");
    EXPECT_EQ(wideCall("__ZV_IIF__", "(0, \"\xE2\x82\xAC\", no)", true), U"no");
    // The chosen argument is copied as written, with its quotes. Only the condition is evaluated.
    EXPECT_EQ(wideCall("__ZV_IIF__", "(true, \"\xE2\x82\xAC\", no)", true), U"\"\u20AC\"");
    EXPECT_EQ(wideCall("__ZV_EVAL__", "(42)", true), U"42");
    // the rows without a wide form run on converted text
    EXPECT_EQ(wideCall("__ZV_ARG_COUNT__", "(\"\xE2\x82\xAC\", b)", true), U"2");
    // The accented letter is U+00E9 and fits in 8 bits, so it survives the conversion. In the row
    // above the wide character is only counted, and the result is a plain digit.
    EXPECT_EQ(wideCall("__ZV_ARG_LEFTOF__", "(a \xC3\xA9 = c, =)", true), U"a \u00E9");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpIntrinsic, EveryIntrinsicIsAMacroNeedingParentheses) {
    const char* names[] = {"__ZV_UNIQUEID_PUSH__", "__ZV_UNIQUEID__",  "__ZV_UNIQUEID_POP__", "__ZV_ARG_COUNT__",
                           "__ZV_ARG_EXTRACT__",   "__ZV_ARG_LEFTOF__", "__ZV_ARG_RIGHTOF__",  "__ZV_JOIN__",
                           "__ZV_QUOTE__",         "__ZV_UNQUOTE__",    "__ZV_EVAL__",         "__ZV_IIF__",
                           "__ZV_QUERY_SYMBOL__"};
    // Stops the build when the number of intrinsics changes and this list does not, so a new one
    // cannot go unchecked.
    static_assert(std::size(names) == DEF_MACROFN_COUNT);
    for (const char* name : names) {
        SYMBOL* d = findDefine(name);
        ASSERT_NE(d, nullptr) << name;
        // This flag is why a name without parentheses is left unexpanded, as the last row of
        // kTextCalls shows.
        EXPECT_NE(d->def.flags & DEF_FLAG_PARENS, 0) << name;
        EXPECT_GT(d->def.paramcount, 0) << name;
        // An intrinsic has no stored body. Its text comes from the callback, so the token list
        // must be empty and the callback set.
        EXPECT_EQ(d->def.tokens, nullptr) << name;
        EXPECT_NE(d->def.expandCb, nullptr) << name;
        EXPECT_EQ(d->dtype, DTYPE_INVALID) << name;
    }
}

}  // namespace

namespace {

// Through the tokenizer: the macro's nested lexer context scans its own
// tokens while the outer context is still scanning the macro's name.
TEST_F(PpIntrinsic, EvaluatingMacroReadThroughTheTokenizer) {
    // Drops whatever the run in SetUp collected, so that the comparison covers this line only.
    tokens().clear();
    // Two evaluating macros on one line show that the outer context resumes at the right place
    // after each: the plus sign between them and the line end must both come through.
    run("x = __ZV_EVAL__(3) + __ZV_IIF__(1, yes, no)\n", "eval.bas");
    EXPECT_EQ(tokens(), "x = 3 + yes|");
    EXPECT_EQ(errors(), "");
}

}  // namespace
