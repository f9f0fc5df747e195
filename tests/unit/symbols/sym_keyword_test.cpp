// Keyword symbols: the reserved-word table, identifier lookup through it,
// the per-dialect rows, the built-in constants and the va_list alias.
#include <cctype>

#include "sym_fixture.hpp"

using namespace symtest;

namespace {

// Each test calls start() itself because the dialect decides which keywords exist and under what
// names. TearDown() also runs after a failed ASSERT, so the symbols of an aborted test are still
// ended. Tests that loop over dialects call endSymbols() after each round and then reach
// TearDown() too, so endSymbols() has to tolerate a second call in a row.
class SymKeyword : public ::testing::Test {
protected:
    void start(int64_t lang) {
        Target t;
        t.lang = lang;
        startSymbols(t);
    }
    void TearDown() override { endSymbols(); }
};

TEST(SymKeywordTable, HasTheRowsOfEveryClass) {
    // The row's class is used directly as an index into perClass, so a class of 6 or more would
    // need a larger array.
    int64_t rows = 0, perClass[6] = {};
    for (const KEYWORD_ENTRY& row : symKeywordTable) {
        // The table ends at a row with a null name, which is not counted.
        if (!row.name) break;
        ++rows;
        ++perClass[row.tkclass];
    }
    EXPECT_EQ(rows, 247);
    // The three classes add up to the whole table: 122 + 112 + 13 = 247. A new row therefore
    // changes the total and one of these counts, and one placed at the end also moves the last
    // index, 246.
    EXPECT_EQ(perClass[SYM_KWCLASS_KEYWORD], 122);
    EXPECT_EQ(perClass[SYM_KWCLASS_QUIRKWORD], 112);
    EXPECT_EQ(perClass[SYM_KWCLASS_OPERATOR], 13);
    EXPECT_STREQ(symKeywordTable[0].name, "AND");
    EXPECT_STREQ(symKeywordTable[246].name, "CVA_COPY");
    EXPECT_EQ(symKeywordTable[246].id, 518);
}

// Two ids can share one text, as 510 and 511 do, so the text does not lead back to a single id. An
// id without a row gives an empty string and not null, since EXPECT_STREQ tells the two apart.
TEST(SymKeywordTable, TextOfATokenId) {
    struct Case {
        int64_t id;
        const char* text;
    } cases[] = {
        {510, "SCREEN"}, {511, "SCREEN"}, {389, "NEW"}, {266, "IF"}, {465, "LEN"}, {999, ""}, {265, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(sym_KeywordName(c.id), c.text) << c.id;
}

// Lookup of a word in each dialect: token id and class, and whether the
// result is the keyword symbol (chain of one) or nothing at all.
TEST_F(SymKeyword, LookupTellsKeywordsFromOtherNames) {
    // KEYWORD_ALONE demands a chain of exactly one record. KEYWORD_FIRST checks just the head and
    // leaves open whether more records follow, and NOTHING means a null chain.
    enum Result { KEYWORD_ALONE, KEYWORD_FIRST, NOTHING };
    struct Case {
        const char* text;
        int64_t lang;
        int64_t id;
        int64_t cls;
        Result result;
    } cases[] = {
        {"if", DIALECT_ZV, 266, SYM_KWCLASS_KEYWORD, KEYWORD_ALONE},
        {"And", DIALECT_ZV, 288, SYM_KWCLASS_OPERATOR, KEYWORD_ALONE},
        {"print", DIALECT_ZV, 463, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"LEN", DIALECT_ZV, 465, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"cva_arg", DIALECT_ZV, 516, SYM_KWCLASS_KEYWORD, KEYWORD_ALONE},
        {"new", DIALECT_ZV, 389, SYM_KWCLASS_OPERATOR, KEYWORD_ALONE},
        {"__new", DIALECT_ZV, TOKEN_ID, 0, NOTHING},
        {"screen", DIALECT_ZV, 510, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"screen", DIALECT_DEPRECATED, 510, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"notaword", DIALECT_ZV, TOKEN_ID, 0, NOTHING},
        // qb: flag-1 words only with "__", flag-4 rows only here
        {"new", DIALECT_QB, TOKEN_ID, 0, NOTHING},
        {"shl", DIALECT_QB, TOKEN_ID, 0, NOTHING},
        {"__new", DIALECT_QB, 389, SYM_KWCLASS_OPERATOR, KEYWORD_ALONE},
        {"__Shl", DIALECT_QB, 297, SYM_KWCLASS_OPERATOR, KEYWORD_ALONE},
        {"boolean", DIALECT_QB, TOKEN_ID, 0, NOTHING},
        {"__boolean", DIALECT_QB, 356, SYM_KWCLASS_KEYWORD, KEYWORD_ALONE},
        {"screen", DIALECT_QB, 511, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"__screen", DIALECT_QB, 510, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
        {"dim", DIALECT_QB, 308, SYM_KWCLASS_KEYWORD, KEYWORD_ALONE},
        {"print", DIALECT_QB, 463, SYM_KWCLASS_QUIRKWORD, KEYWORD_FIRST},
    };
    for (const Case& c : cases) {
        // The symbols are set up anew for each case, because the same word can differ by dialect:
        // "screen" is 510 in zv but 511 in qb.
        start(c.lang);
        // Neither output starts at a value the class check accepts: for "notaword" the class must
        // come back as 0, so a lookup that left cls alone on a miss would fail here.
        int64_t id = -1, cls = -1;
        SYM_CHAIN* chain = sym_LookupId(c.text, id, cls);
        SCOPED_TRACE(std::string(c.text) + " in dialect " + std::to_string(c.lang));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(cls, c.cls);
        if (c.result == NOTHING) {
            EXPECT_EQ(chain, nullptr);
        } else {
            ASSERT_NE(chain, nullptr);
            EXPECT_EQ(chain->sym->cls, SYMBOL_CLASS_KEYWORD);
            EXPECT_EQ(chain->sym->key.id, c.id);
            if (c.result == KEYWORD_ALONE) {
                EXPECT_EQ(chain->next, nullptr);
            }
        }
        endSymbols();
    }
}

// Every row of the table becomes its keyword symbol in every dialect: under
// "__" and its name in qb for flag 1, only in qb for flag 4, string-typed
// and suffixed for flag 2; and the lexer's lookup reports its id and class.
TEST_F(SymKeyword, EveryRowIsRegisteredPerDialect) {
    for (int64_t lang : {DIALECT_ZV, DIALECT_DEPRECATED, DIALECT_ZVLITE, DIALECT_QB}) {
        start(lang);
        bool qb = lang == DIALECT_QB;
        int64_t registered = 0;
        for (const KEYWORD_ENTRY& row : symKeywordTable) {
            if (!row.name) break;
            std::string name = row.name;
            SCOPED_TRACE(name + " " + std::to_string(row.id) + " in dialect " + std::to_string(lang));
            // Skipped rows must not reach the counter, or the totals at the end of the round would
            // be wrong.
            if ((row.flags & SYM_KWFLAG_QBONLY) && !qb) continue;
            if (qb && (row.flags & SYM_KWFLAG_QBPREFIX)) name = "__" + name;
            SYM_CHAIN* own = sym_LookupInNamespace(sym_GlobalNamespace(), name.c_str(), true, false);
            ASSERT_NE(own, nullptr);
            SYMBOL* kw = nullptr;
            // Symbols of one name hang together through homnext, so the head need not be the
            // keyword. The walk matches class and id together to find the symbol made from this
            // very row.
            for (SYMBOL* s = own->sym; s; s = s->homnext)
                if (s->cls == SYMBOL_CLASS_KEYWORD && s->key.id == row.id) kw = s;
            ASSERT_NE(kw, nullptr);
            ++registered;
            // The comparison is case-sensitive: the symbol keeps the table's spelling, with "__"
            // put before it where the dialect asks for it.
            EXPECT_STREQ(kw->name, name.c_str());
            EXPECT_EQ(kw->key.tkclass, row.tkclass);
            EXPECT_EQ(kw->symtb, &sym_GlobalNamespace()->ns.members);
            bool stringWord = row.flags & SYM_KWFLAG_STRING;
            EXPECT_EQ(kw->dtype, stringWord ? DTYPE(DTYPE_BASE_STRING) : DTYPE_INVALID);
            // The whole attribute word is compared, so a keyword may carry no attribute besides
            // the suffix one.
            EXPECT_EQ(kw->attrib, stringWord ? SYM_ATTR(SYM_ATTR_SUFFIXED) : SYM_ATTR(0));
            int64_t id = 0, cls = 0;
            std::string lower = name;
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values other than EOF, which a plain char can hold.
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Looking up the lowercased name shows that the lexer's lookup ignores case: the row
            // "AND" is found as "and" and must give the same symbol as the namespace lookup above.
            SYM_CHAIN* chain = sym_LookupId(lower.c_str(), id, cls);
            EXPECT_EQ(id, row.id);
            EXPECT_EQ(cls, row.tkclass);
            ASSERT_NE(chain, nullptr);
            EXPECT_EQ(chain->sym, kw);
            // Quirk words are exempt because their lookup continues past the keyword and may add
            // further records.
            if (row.tkclass != SYM_KWCLASS_QUIRKWORD) {
                EXPECT_EQ(chain->next, nullptr);
            }
            // in qb the plain word of a flag-1 row is no keyword of that id
            if (qb && (row.flags & SYM_KWFLAG_QBPREFIX)) {
                // On entry id still equals row.id from the lookup above, so the check also fails
                // if the call leaves id untouched. It compares with the row's id and not with
                // TOKEN_ID because the plain word may be another keyword: "__screen" is 510 while
                // "screen" is 511.
                sym_LookupId(row.name, id, cls);
                EXPECT_NE(id, row.id);
            }
        }
        // The difference of one means that a single row carries the qb-only flag.
        EXPECT_EQ(registered, qb ? 247 : 246);
        endSymbols();
    }
}

TEST_F(SymKeyword, StringWordsAreStringTypedAndSuffixed) {
    start(DIALECT_ZV);
    struct Case {
        const char* word;
        bool stringTyped;
    } cases[] = {{"MID", true}, {"STR", true}, {"CHR", true}, {"LEN", false}, {"IF", false}, {"WSTR", false}};
    for (const Case& c : cases) {
        SYMBOL* kw = sym_LookupByClass(sym_GlobalNamespace(), c.word, SYMBOL_CLASS_KEYWORD, true, false);
        ASSERT_NE(kw, nullptr) << c.word;
        EXPECT_EQ(kw->dtype, c.stringTyped ? DTYPE(DTYPE_BASE_STRING) : DTYPE_INVALID) << c.word;
        // This looks at the suffix bit alone, so a string word has both the type and the bit, and
        // the other words have neither.
        EXPECT_EQ((kw->attrib & SYM_ATTR_SUFFIXED) != 0, c.stringTyped) << c.word;
    }
}

// A quirk word lets the lookup go on: a symbol of that name in an inner
// table comes back first, with the keyword's token id; a class-1 keyword
// still ends the lookup.
TEST_F(SymKeyword, QuirkWordYieldsToInnerSymbol) {
    start(DIALECT_ZV);
    SYMBOL* ns = makeContainer("NS", SYMBOL_CLASS_NAMESPACE);
    Entered saved = enter(ns);
    // Both names are accepted here although zv refuses "print" at module level: the clash is with
    // symbols of the same table, and the keywords live in the global one.
    SYMBOL* print = addVar("print", DTYPE_BASE_INTEGER);
    SYMBOL* ifVar = addVar("if", DTYPE_BASE_INTEGER);
    ASSERT_NE(print, nullptr);
    ASSERT_NE(ifVar, nullptr);

    int64_t id, cls;
    SYM_CHAIN* chain = sym_LookupId("PRINT", id, cls);
    EXPECT_EQ(id, 463);
    EXPECT_EQ(cls, SYM_KWCLASS_QUIRKWORD);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->sym, print);

    chain = sym_LookupId("If", id, cls);
    EXPECT_EQ(id, 266);
    ASSERT_NE(chain, nullptr);
    // The variable "if" exists in the inner table, yet the keyword is the head, so the variable
    // cannot be reached by this lookup.
    EXPECT_EQ(chain->sym->cls, SYMBOL_CLASS_KEYWORD);

    // The namespace is left before it is dropped, so the current scope does not stay on a
    // container that is gone.
    leave(ns, saved);
    dropContainer(ns);
}

TEST_F(SymKeyword, QbVariableNamedLikeKeywordStaysBehindIt) {
    start(DIALECT_QB);
    // a suffixed variable may share the name of a keyword in qb
    SYMBOL* v = addVar("len", DTYPE_BASE_INTEGER, SYM_ATTR_SUFFIXED);
    ASSERT_NE(v, nullptr);
    int64_t id, cls;
    SYM_CHAIN* chain = sym_LookupId("len", id, cls);
    EXPECT_EQ(id, 465);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->sym->cls, SYMBOL_CLASS_KEYWORD);
    // The variable shares the global table with the keyword, so it follows as a homonym in the
    // same record and not as a separate record behind chain->next.
    EXPECT_EQ(chain->sym->homnext, v);

    // an unsuffixed one clashes with a non-string keyword, not with a string one
    EXPECT_EQ(addVar("len", DTYPE_BASE_INTEGER), nullptr);
    EXPECT_NE(addVar("mid", DTYPE_BASE_INTEGER), nullptr);
    // NEW is no keyword in qb: an ordinary name
    SYMBOL* n = addVar("new", DTYPE_BASE_SINGLE);
    ASSERT_NE(n, nullptr);
    // The qb keyword is registered as "__NEW", which leaves the plain name free and makes the
    // variable the head of its lookup.
    EXPECT_EQ(lookupHead("new"), n);
}

// Neither the quirk class of "print" nor a suffix on "len" helps in zv, while qb accepts the
// suffixed "len".
TEST_F(SymKeyword, ZvVariableCannotTakeAKeywordName) {
    start(DIALECT_ZV);
    EXPECT_EQ(addVar("print", DTYPE_BASE_INTEGER), nullptr);
    EXPECT_EQ(addVar("len", DTYPE_BASE_INTEGER, SYM_ATTR_SUFFIXED), nullptr);
}

TEST_F(SymKeyword, FalseAndTrueAreOverridableBooleans) {
    struct Case {
        int64_t lang;
        const char* name;
        int64_t value;
    } cases[] = {
        {DIALECT_ZV, "FALSE", 0},  {DIALECT_ZV, "true", -1},      {DIALECT_ZVLITE, "TRUE", -1},
        {DIALECT_QB, "__FALSE", 0}, {DIALECT_QB, "__TRUE", -1},
    };
    for (const Case& c : cases) {
        start(c.lang);
        SYMBOL* k = sym_LookupByClass(sym_GlobalNamespace(), c.name, SYMBOL_CLASS_CONST, false, false);
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_EQ(k->dtype, DTYPE(DTYPE_BASE_BOOLEAN));
        // True is stored as -1, with all bits set, so a bitwise NOT turns it into false and back.
        EXPECT_EQ(k->con.val.i, c.value);
        EXPECT_EQ(k->attrib, SYM_ATTR_LITERAL | SYM_ATTR_CONST);
        EXPECT_TRUE(k->state & SYM_STATE_OVERRIDABLE);
        endSymbols();
    }
    start(DIALECT_QB);
    // In qb the constants exist under their "__" names alone, so the plain word finds no constant.
    // This last round is ended by TearDown().
    EXPECT_EQ(sym_LookupByClass(sym_GlobalNamespace(), "TRUE", SYMBOL_CLASS_CONST, false, false), nullptr);
}

TEST(SymVaList, AliasByVariableArgumentKind) {
    struct Case {
        int64_t os, cpu, backend;
        bool valistAsPtr;
        int64_t lang;
        const char* name;
        DTYPE dtype;
        int64_t length;
    } cases[] = {
        {TARGET_OS_LINUX, TARGET_CPU_686, CORE_BACKEND_GAS, false, DIALECT_ZV, "CVA_LIST", 0x400020, 4},
        {TARGET_OS_WIN32, TARGET_CPU_X86_64, CORE_BACKEND_GCC, false, DIALECT_ZV, "CVA_LIST", 0x1300020, 8},
        {TARGET_OS_WIN32, TARGET_CPU_X86_64, CORE_BACKEND_GCC, true, DIALECT_ZV, "CVA_LIST", 0x400020, 8},
        {TARGET_OS_LINUX, TARGET_CPU_POWERPC, CORE_BACKEND_GCC, false, DIALECT_ZV, "CVA_LIST", 0x1300020, 4},
        {TARGET_OS_LINUX, TARGET_CPU_686, CORE_BACKEND_GAS, false, DIALECT_QB, "__CVA_LIST", 0x400020, 4},
        // the record kinds: the record's word with the va_list modifier
        {TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_GCC, false, DIALECT_ZV, "CVA_LIST", 0x1300014, 24},
        {TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_LLVM, false, DIALECT_ZV, "CVA_LIST", 0x1300014, 24},
        {TARGET_OS_LINUX, TARGET_CPU_AARCH64, CORE_BACKEND_GCC, false, DIALECT_ZV, "CVA_LIST", 0x1300014, 32},
        // the 64-bit assembler generator: the pointer under the Windows x64
        // convention (win64 and cygwin), the record on every other target
        {TARGET_OS_WIN32, TARGET_CPU_X86_64, CORE_BACKEND_GAS64, false, DIALECT_ZV, "CVA_LIST", 0x1300020, 8},
        {TARGET_OS_CYGWIN, TARGET_CPU_X86_64, CORE_BACKEND_GAS64, false, DIALECT_ZV, "CVA_LIST", 0x1300020, 8},
        {TARGET_OS_LINUX, TARGET_CPU_X86_64, CORE_BACKEND_GAS64, false, DIALECT_ZV, "CVA_LIST", 0x1300014, 24},
        {TARGET_OS_OPENBSD, TARGET_CPU_X86_64, CORE_BACKEND_GAS64, false, DIALECT_ZV, "CVA_LIST", 0x1300014, 24},
    };
    for (const Case& c : cases) {
        core_SetDefaults();
        // The option has to be set after the defaults and before startSymbols(), which creates the
        // alias. It alone separates the second and third cases: the same win32 x86-64 target gives
        // 0x1300020 without it and 0x400020 with it.
        core_SetOption(CORE_OPT_VALISTASPTR, c.valistAsPtr ? -1 : 0);
        // Target takes the dialect before the backend, whereas Case lists the backend first.
        Target t{c.os, c.cpu, c.lang, c.backend};
        startSymbols(t);
        // The alias is already built, so clearing the option here does not change it.
        core_SetOption(CORE_OPT_VALISTASPTR, 0);
        SCOPED_TRACE(core_GetTargetName() + " " + core_GetBackendName());
        SYMBOL* alias = sym_LookupByClass(sym_GlobalNamespace(), c.name, SYMBOL_CLASS_TYPEDEF, true, false);
        ASSERT_NE(alias, nullptr);
        EXPECT_EQ(alias->dtype, c.dtype);
        EXPECT_EQ(alias->length, c.length);
        // The expected kind follows from the type word: 0x1300020 gives 2, 0x1300014 gives
        // whatever the core reports for the current target, and 0x400020 gives 0. The query must
        // come before the next round selects another target.
        int64_t kind = c.dtype == 0x1300020 ? 2 : c.dtype == 0x1300014 ? core_GetVaListKind() : 0;
        EXPECT_EQ(sym_GetValistKind(alias->dtype, alias->subtype), kind);
        endSymbols();
    }
}

}  // namespace
