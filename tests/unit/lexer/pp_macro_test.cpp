// Macro definition and expansion: body items, argument reading and the
// expansion text put in front of the unread input. The expansion functions
// are called the way the identifier reader calls them: the name has been
// read and the rest of the input follows.
#include <cstdio>
#include <cstring>

#include "pp_fixture.hpp"

namespace {

using namespace pptest;

class PpMacro : public PpFixture {
protected:
    // The body of a define as text: <n> argument n, <#n> argument n quoted.
    static std::string body(const char* name) {
        SYMBOL* d = findDefine(name);
        if (!d) return "(none)";
        std::string out;
        for (const MACRO_TOKEN* t = d->def.tokens; t; t = t->next) {
            switch (t->kind) {
                case MACRO_TOKEN_PARAM: out += "<" + std::to_string(t->index) + ">"; break;
                case MACRO_TOKEN_STRINGIZE: out += "<#" + std::to_string(t->index) + ">"; break;
                case MACRO_TOKEN_TEXT: out += t->text ? t->text : ""; break;
                default: out += "(wide)"; break;
            }
        }
        return out;
    }
    static std::string pending() {
        if (lexCtx->macroLeft <= 0) return {};
        return std::string(lexCtx->macroText.data + lexCtx->macroPos, static_cast<size_t>(lexCtx->macroLeft));
    }
    // Defines with the directives, then expands name in front of rest.
    std::string expand(const std::string& defines, const char* name, const std::string& rest, bool* expanded = nullptr) {
        run(defines);
        closeSource();
        openText(rest, -1, "call.bas");
        SYMBOL* d = findDefine(name);
        EXPECT_NE(d, nullptr) << name;
        if (!d) return "(none)";
        nameRead(name);
        bool r = pp_ExpandDefine(d, nullptr);
        if (expanded) *expanded = r;
        return input();
    }
    // Everything the lexer reads from here: pending text, then the file.
    static std::string input() {
        std::string out;
        for (int64_t c = lex_CurrentChar(); c != 0; c = lex_CurrentChar()) {
            out += static_cast<char>(c);
            lex_AdvanceChar();
        }
        return out;
    }
    std::string errors() const { return diag(tempDir().string()); }
    // The token being scanned holds the name when the expansion runs.
    static void nameRead(const char* name) {
        LEX_TOKEN* t = lexCtx->head;
        t->id = TOKEN_ID;
        t->cls = TOKEN_CLASS_IDENTIFIER;
        std::snprintf(t->text, sizeof t->text, "%s", name);
        t->length = static_cast<int64_t>(std::strlen(name));
    }
};

TEST_F(PpMacro, BodyItems) {
    run("#define F(a, b) a##b #a ( A ) \"s\" c\n");
    EXPECT_EQ(body("F"), "<0><1> <#0> ( <0> ) \"s\" c");
    SYMBOL* f = findDefine("F");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->def.paramcount, 2);
    EXPECT_EQ(f->def.flags, DEF_FLAG_PARENS);
    EXPECT_EQ(f->dtype, DTYPE_INVALID);
}

// One-line bodies: the items a definition turns into.
TEST_F(PpMacro, OneLineBodies) {
    const struct {
        const char* line;
        const char* body;
    } cases[] = {
        {"#define J(a, b) a ## b", "<0>  <1>"},     // blanks around ## stay
        {"#define T(x) x  ", "<0> "},                // trailing blanks become one
        {"#define S(line, v) #line #v", "#<0> <#1>"},  // a directive word's "#" is no stringise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run(std::string(c.line) + "\n");
        std::string name(c.line + 8, std::strcspn(c.line + 8, "("));
        EXPECT_EQ(body(name.c_str()), c.body);
    }
}

TEST_F(PpMacro, BlanksBeforeTheParenthesisMakeATextDefine) {
    run("#define NP (x) x\n#macro MP (x)\nx\n#endmacro\n");
    SYMBOL* np = findDefine("NP");
    ASSERT_NE(np, nullptr);
    EXPECT_EQ(np->def.paramcount, 0);
    EXPECT_STREQ(np->def.text, "(x) x");
    EXPECT_EQ(body("MP"), "<0>");
}

TEST_F(PpMacro, MultiLineBodyLosesTrailingLinesAndHoldsDirectives) {
    run("#macro M(x)\n  print x\n  #print inner\n  #macro N\n  #endmacro\n\n#endmacro\nafter\n");
    EXPECT_EQ(body("M"), "print <0>\n #print inner\n #macro N\n #endmacro");
    EXPECT_EQ(tokens(), "|after|");
    EXPECT_EQ(diagnostics, "");
}

TEST_F(PpMacro, MacroWithoutParenthesesFlag) {
    run("#macro P?(x)\nprint x\n#endmacro\n#macro Q(x)\nx\n#endmacro\n");
    ASSERT_NE(findDefine("P"), nullptr);
    EXPECT_EQ(findDefine("P")->def.flags, 0);
    EXPECT_EQ(findDefine("Q")->def.flags, DEF_FLAG_PARENS);
}

TEST_F(PpMacro, MultiLineTextDefine) {
    run("#macro TEXT\n  one\n  two  \n\n#endmacro\n");
    SYMBOL* d = findDefine("TEXT");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->def.text, "one\n  two");
}

// Raw texts read REM as a word: only a quote ends them.
TEST_F(PpMacro, RemIsAWordOfADefinesText) {
    run("#define R a rem b ' gone\n#define F(x) x rem y\n#macro M\n  rem z\n#endmacro\n");
    ASSERT_NE(findDefine("R"), nullptr);
    EXPECT_STREQ(findDefine("R")->def.text, "a rem b ");
    EXPECT_EQ(body("F"), "<0> rem y");
    ASSERT_NE(findDefine("M"), nullptr);
    EXPECT_STREQ(findDefine("M")->def.text, "rem z");
    EXPECT_EQ(errors(), "");
}

// A text gets one blank for each blank or tab; an argument keeps its tabs.
TEST_F(PpMacro, TabsInTextsAndArguments) {
    run("#define T a\t\tb\n");
    ASSERT_NE(findDefine("T"), nullptr);
    EXPECT_STREQ(findDefine("T")->def.text, "a  b");
    EXPECT_EQ(expand("#define Q(x) #x\n", "Q", "(a\tb )\n"), "$\"a\tb\"\n");
    EXPECT_EQ(expand("#define Q2(x) [x]\n", "Q2", "(\ta)\n"), "[\ta]\n");
}

TEST_F(PpMacro, EndOfFileInsideAMacroBody) {
    run("#macro M(x)\nx\n");
    EXPECT_EQ(errors(), "src.bas(3) error 134: Expected 'ENDMACRO'\n");
    EXPECT_EQ(body("M"), "<0>\n");
}

TEST_F(PpMacro, RedefinitionRules) {
    run("#define A 1\n#define A 1\n#define F(x) x\n#define F(x) x\n#define A 2\n");
    EXPECT_EQ(errors(),
              "src.bas(4) error 4: Duplicated definition, F\n"
              "src.bas(5) error 4: Duplicated definition, A\n");
    EXPECT_STREQ(findDefine("A")->def.text, "1");
}

TEST_F(PpMacro, OverridableSymbolIsReplacedWithAWarning) {
    run("#define TRUE 1\n");
    EXPECT_NE(diagnostics.find("warning 39(1): Redefinition of intrinsic, TRUE"), std::string::npos)
        << diagnostics;
    EXPECT_NE(findDefine("TRUE"), nullptr);
}

TEST_F(PpMacro, TooManyParametersDefinesNothing) {
    std::string params;
    for (int i = 0; i < 32; ++i) params += (i ? ", p" : "p") + std::to_string(i);
    run("#define MANY(" + params + ") x\n#define FEW(p1, p2) x\n");
    EXPECT_EQ(findDefine("MANY"), nullptr);
    EXPECT_NE(findDefine("FEW"), nullptr);
    EXPECT_EQ(errors(), "src.bas(1) error 79: Too many parameters, found 'p31'\n");
}

TEST_F(PpMacro, UnclosedParameterList) {
    run("#define F(a\nnext\n");
    EXPECT_EQ(errors(), "src.bas(1) error 7: Expected ')'\n");
    EXPECT_EQ(tokens(), "|next|");
}

// ---- expansion ----------------------------------------------------------------------------------

TEST_F(PpMacro, ArgumentsReplaceParameters) {
    EXPECT_EQ(expand("#define F(a, b) [a|b]\n", "F", "( 1 ,  x + y ) rest\n"), "[1|x + y] rest\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpMacro, NestedParenthesesAndCommasStayInAnArgument) {
    EXPECT_EQ(expand("#define F(a, b) [a|b]\n", "F", "(g(1, 2), (3, 4))\n"), "[g(1, 2)|(3, 4)]\n");
}

TEST_F(PpMacro, Variadic) {
    EXPECT_EQ(expand("#define V(a, rest...) [a|rest]\n", "V", "(1, 2, 3)\n"), "[1|2, 3]\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpMacro, VariadicWithOnlyTheFixedArguments) {
    EXPECT_EQ(expand("#define V(a, rest ...) [a|rest]\n", "V", "(1)\n"), "[1|]\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpMacro, StringiseDoublesQuotes) {
    EXPECT_EQ(expand("#define Q(x) #x\n", "Q", "(say \"hi\")\n"), "$\"say \"\"hi\"\"\"\n");
}

TEST_F(PpMacro, StringiseOfAnEmptyArgument) {
    EXPECT_EQ(expand("#define Q(x) #x\n", "Q", "()\n"), "\"\"\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(PpMacro, Join) {
    EXPECT_EQ(expand("#define J(a, b) a##b##_x\n", "J", "(foo, bar)\n"), "foobar_x\n");
}

TEST_F(PpMacro, FewerArguments) {
    EXPECT_EQ(expand("#define F2(a, b) a+b\n", "F2", "(1)\n"), "1+\n");
    EXPECT_EQ(errors(), "call.bas(1) error 1: Argument count mismatch, expanding: F2\n");
}

TEST_F(PpMacro, MoreArguments) {
    EXPECT_EQ(expand("#define F2(a, b) a+b\n", "F2", "(1, 2, (3, 4)) z\n"), "1+2 z\n");
    EXPECT_EQ(errors(), "call.bas(1) error 1: Argument count mismatch, expanding: F2\n");
}

TEST_F(PpMacro, UnclosedCall) {
    EXPECT_EQ(expand("#define F2(a, b) a+b\n", "F2", "(1, 2\nnext\n"), "1+2\nnext\n");
    EXPECT_EQ(errors(), "call.bas(1) error 7: Expected ')', expanding: F2\n");
}

TEST_F(PpMacro, ParenthesesRequired) {
    bool expanded = true;
    EXPECT_EQ(expand("#define F(a) a\n", "F", " x\n", &expanded), "x\n");
    EXPECT_FALSE(expanded);
}

// A call without parentheses takes the rest of the statement as its argument,
// and leaves what ends an enclosing list where it is.
TEST_F(PpMacro, CallWithoutParentheses) {
    const struct {
        const char* rest;
        const char* expansion;
    } cases[] = {
        {" hello (world)\nnext\n", "[hello (world)]\nnext\n"},  // to the end of the line
        {" a b : c\n", "[a b]: c\n"},                            // or a statement separator
        {" a) + 1\n", "[a]) + 1\n"},                             // f(P a) must still close f's list
        {" a, b\n", "[a], b\n"},                                  // and a comma stays the list's
    };
    std::string defines = "#macro P?(x)\n[x]\n#endmacro\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(expand(defines, "P", c.rest), c.expansion);
        EXPECT_EQ(errors(), "");
        defines.clear();   // defined once
    }
}

TEST_F(PpMacro, EmptyParenthesesDefine) {
    EXPECT_EQ(expand("#define E() value\n", "E", "( ) rest\n"), "value rest\n");
    bool expanded = true;
    EXPECT_EQ(expand("#define E2() value\n", "E2", " rest\n", &expanded), "rest\n");
    EXPECT_FALSE(expanded);
}

TEST_F(PpMacro, EmptyParenthesesDefineWithoutClosingParenthesis) {
    EXPECT_EQ(expand("#define E() value\n", "E", "(x\n"), "valuex\n");
    EXPECT_EQ(errors(), "call.bas(1) error 7: Expected ')', found 'E'\n");
}

TEST_F(PpMacro, QuotedCallbackValueDoublesQuotes) {
    run("");
    SYMBOL* d = def_AddText("QFILE", "", 0, false, [] { return std::string("a\"b.bas"); }, DEF_FLAG_QUOTED);
    ASSERT_NE(d, nullptr);
    closeSource();
    openText(" rest\n", -1, "call.bas");
    nameRead(d->name);
    EXPECT_TRUE(pp_ExpandDefine(d, nullptr));
    EXPECT_EQ(input(), "$\"a\"\"b.bas\" rest\n");
}

TEST_F(PpMacro, MacroTextIsBounded) {
    run("");
    std::string big(static_cast<size_t>(PP_MACROTEXT_MAX) + 1, 'x');
    SYMBOL* d = def_AddText("BIG", big.c_str(), static_cast<int64_t>(big.size()), false, nullptr, 0);
    ASSERT_NE(d, nullptr);
    closeSource();
    openText(" rest\n", -1, "call.bas");
    nameRead(d->name);
    EXPECT_TRUE(pp_ExpandDefine(d, nullptr));
    EXPECT_EQ(input(), " rest\n");
    EXPECT_EQ(errors(), "call.bas(1) error 80: Macro text too long, expanding: BIG\n");
}

// Reads n characters of the pending text and the one after it, as the
// identifier reader does for a name of n characters.
void readName(size_t n) {
    for (size_t i = 0; i < n; ++i) lex_AdvanceChar();
    lex_CurrentChar();
}

TEST_F(PpMacro, IndirectRecursionIsStopped) {
    run("#define A B\n#define B C A\n");
    closeSource();
    openText("", -1, "call.bas");
    SYMBOL* a = findDefine("A");
    SYMBOL* b = findDefine("B");
    ASSERT_TRUE(a && b);
    // A read from the file
    EXPECT_TRUE(pp_ExpandDefine(a, nullptr));
    EXPECT_EQ(pending(), "B");
    SYMBOL* started = lexCtx->macroExpanding;
    EXPECT_EQ(started, a);
    readName(1);
    EXPECT_TRUE(pp_ExpandDefine(b, started));
    EXPECT_EQ(pending(), "C A");
    started = lexCtx->macroExpanding;
    readName(1);   // C
    lex_AdvanceChar();
    started = lexCtx->macroExpanding;
    readName(1);   // A, met while B's text (which came from A's) is unread
    nameRead("A");
    EXPECT_TRUE(pp_ExpandDefine(a, started));
    EXPECT_EQ(errors(), "call.bas(1) error 89: Recursive DEFINE not allowed, found 'A'\n");
    EXPECT_EQ(pending(), "");
}

// A context taken up again starts with nothing pending: a define expanded in
// its last use is no recursion in a text lexed there later.
TEST_F(PpMacro, ContextTakenUpAgainForgetsItsExpansions) {
    run("#define X 1\n#define OUTER X\n");
    closeSource();
    openText("", -1, "call.bas");
    SYMBOL* x = findDefine("X");
    SYMBOL* outer = findDefine("OUTER");
    ASSERT_TRUE(x && outer);
    // an included file's context
    ++coreEnv.includeDepth;
    ASSERT_TRUE(lex_PushContext());
    lex_Init(true, false);
    EXPECT_TRUE(pp_ExpandDefine(x, nullptr));
    EXPECT_EQ(input(), "1");
    lex_PopContext();
    --coreEnv.includeDepth;
    // the same context lexes a text handed over inside OUTER's expansion
    ASSERT_TRUE(lex_PushContext());
    lex_Init(false, true);
    lexCtx->macroExpanding = outer;
    lex_PushMacroText("X ", 2);
    readName(1);
    EXPECT_TRUE(pp_ExpandDefine(x, outer));
    EXPECT_EQ(input(), "1 ");
    lex_PopContext();
    EXPECT_EQ(errors(), "");
}

TEST_F(PpMacro, SameDefineTwiceInOneTextIsNoRecursion) {
    run("#define ONE 1\n#define TWO ONE+ONE\n");
    closeSource();
    openText("", -1, "call.bas");
    SYMBOL* one = findDefine("ONE");
    EXPECT_TRUE(pp_ExpandDefine(findDefine("TWO"), nullptr));
    SYMBOL* started = lexCtx->macroExpanding;
    readName(3);
    EXPECT_TRUE(pp_ExpandDefine(one, started));
    EXPECT_EQ(pending(), "1+ONE");
    readName(1);   // 1
    lex_AdvanceChar();   // +
    started = lexCtx->macroExpanding;
    readName(3);
    EXPECT_TRUE(pp_ExpandDefine(one, started));
    EXPECT_EQ(pending(), "1");
    EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

using namespace pptest;

class PpUnicode : public PpFixture {};

TEST_F(PpUnicode, WideDefinesAndMacros) {
    std::string src = "\xEF\xBB\xBF";
    src += "#define EURO \"\xE2\x82\xAC\"\n#define W(x) x + \"\xC3\xA9\" + #x\nEURO\nW(\"\xE2\x82\xAC\")\n";
    run(src);
    EXPECT_EQ(diagnostics, "");
    SYMBOL* euro = findDefine("EURO");
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->dtype, DTYPE(DTYPE_BASE_WSTRING));
    EXPECT_EQ(std::u32string(euro->def.wtext), U"\"\u20AC\"");
    SYMBOL* w = findDefine("W");
    ASSERT_NE(w, nullptr);
    bool wideItem = false;
    for (const MACRO_TOKEN* t = w->def.tokens; t; t = t->next)
        if (t->kind == MACRO_TOKEN_WTEXT) wideItem = std::u32string(t->wtext) == U"\"\u00E9\"";
    EXPECT_TRUE(wideItem);
    // string literal texts of a Unicode source are converted for the dump
    EXPECT_EQ(tokens(), "||?|? + \xE9 + \"?\"|");
}

TEST_F(PpUnicode, PpOutputEchoesLibrariesAndTheDialect) {
    std::string ppName = writeFile("echo.pp.bas", "");
    coreEnv.ppFileNum = core_FileOpen(ppName, CORE_FILEMODE_WRITE);
    ASSERT_NE(coreEnv.ppFileNum, 0);
    run("#inclib \"m\"\n#define X 1\n#lang \"ZV\"\nX\n");
    core_FileClose(coreEnv.ppFileNum);
    coreEnv.ppFileNum = 0;
    std::string out = readFile(ppName);
    EXPECT_NE(out.find("#inclib \"m\"\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#lang \"zv\"\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("define"), std::string::npos) << out;
    EXPECT_NE(out.find("1\r\n"), std::string::npos) << out;
}

}  // namespace

namespace {

using namespace pptest;

// Calls nested in the arguments of calls: deep enough ones are error 27 and
// end the reading without exhausting the stack, for defines and intrinsics.
class PpNestedCalls : public PpFixture {
protected:
    static std::string nested(const std::string& name, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += name + "(";
        text += "1";
        text += std::string(static_cast<size_t>(depth), ')');
        return text;
    }
};

TEST_F(PpNestedCalls, ModestNestingExpands) {
    run("#define F(x) x\na = " + nested("F", 100) + "\n");
    EXPECT_EQ(tokens(), "|a = 1|");
    EXPECT_EQ(diagnostics, "");
}

TEST_F(PpNestedCalls, DeepNestingIsError27) {
    for (const char* name : {"F", "__ZV_QUOTE__", "__ZV_EVAL__"}) {
        SCOPED_TRACE(name);
        diagnostics.clear();
        run("#define F(x) x\na = " + nested(name, 30000) + "\n");
        EXPECT_NE(diagnostics.find("error 27: Recursion level too deep"), std::string::npos) << diagnostics;
        ++coreEnv.stmtCount;
    }
}

}  // namespace
