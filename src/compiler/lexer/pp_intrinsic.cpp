// Intrinsic macros: unique ids with stack discipline, argument-list surgery,
// joining, quoting and unquoting, compile-time evaluation, a compile-time
// conditional and symbol queries. Their expansion is computed by a callback
// from the call's argument frame.
#include <cstdlib>
#include <memory>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "core/util.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"
#include "symbols/mangle.hpp"

namespace {

// Computes the expansion text of the built-in function-like macros from the argument frame of a
// call. def_AddIntrinsicMacros enters the rows of macroTable as defines without a body and
// attaches their callbacks; loadMacroArgs in pp_macro.cpp later fills a MACRO_ARGS, runs the
// callback and puts the result in front of the input. The text operations are templates over the
// string type, so one body serves 8-bit and Unicode sources. Evaluation and symbol queries parse
// their argument in a lexer context of its own, held by NestedText. The unique-id stacks carry
// state from one call to the next until def_EndIntrinsics frees them.
struct DEF_MACROFN {
    const char* name;
    DEF_FLAG flags;
    DEF_EXPAND_CB callback;
    DEF_WEXPAND_CB wcallback;
    int64_t paramCount;
    const char* params[5];
};

// ---- text helpers ------------------------------------------------------------------------

// The numeric value of a text as VAL reads it: leading blanks, then a decimal
// number with an optional exponent ("e" or "d"), or an "&H", "&O", "&B" integer.
double valText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // An "&" without H, O or B is read as octal, so "&17" gives 15 and "&HFF" gives 255. Reading
    // stops at the first character that is no digit of the base; the value 99 stands for such
    // characters. The sum is unsigned 64-bit and wraps when the number is longer.
    if (i + 1 < text.size() && text[i] == '&') {
        char k = static_cast<char>(text[i + 1] & ~0x20);
        unsigned base = k == 'H' ? 16 : k == 'B' ? 2 : 8;
        i += (k == 'H' || k == 'O' || k == 'B') ? 2 : 1;
        uint64_t v = 0;
        for (; i < text.size(); ++i) {
            char c = text[i];
            unsigned d = c >= '0' && c <= '9' ? unsigned(c - '0')
                         : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? unsigned((c | 0x20) - 'a' + 10)
                                                                  : 99u;
            if (d >= base) break;
            v = v * base + d;
        }
        return static_cast<double>(v);
    }
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++], digits = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++], digits = true;
    }
    // A text without a digit counts as 0, which covers the empty text, a lone sign and a lone
    // point.
    if (!digits) return 0;
    if (i < text.size() && ((text[i] | 0x20) == 'e' || (text[i] | 0x20) == 'd')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exp += text[j++];
        bool expDigits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exp += text[j++], expDigits = true;
        // The exponent is taken over only with digits behind it: "1.5d3" becomes "1.5e3" and gives
        // 1500, while "2e" stays 2. Writing "e" for "d" is needed because strtod does not know the
        // "d" form.
        if (expDigits) number += exp;
    }
    return std::strtod(number.c_str(), nullptr);
}

// The two words are tested before the number, since valText would give 0 for "true" as for other
// words. So "-1" and "TRUE" are true; "0", "abc" and the empty text are false.
bool isTrueText(const std::string& text) {
    std::string l = util_LCase(text);
    if (l == "true") return true;
    if (l == "false") return false;
    return valText(text) != 0;
}

// Strips the delimiters of a plain or a "$" literal and halves the doubled quotes inside. A text
// that does not both start and end as a literal comes back unchanged, and so does a lone quote,
// because the length tests ask for two separate delimiters. Backslashes are copied as they are.
template <typename Str>
Str unquote(const Str& text) {
    using Char = typename Str::value_type;
    const Char quote = '"';
    Str body;
    if (text.size() >= 3 && text[0] == '$' && text[1] == quote && text.back() == quote) {
        body = text.substr(2, text.size() - 3);
    } else if (text.size() >= 2 && text[0] == quote && text.back() == quote) {
        body = text.substr(1, text.size() - 2);
    } else {
        return text;
    }
    Str out;
    for (size_t i = 0; i < body.size(); ++i) {
        out += body[i];
        // The second quote of a pair is stepped over, so a body of a""b comes out as a"b.
        if (body[i] == quote && i + 1 < body.size() && body[i + 1] == quote) ++i;
    }
    return out;
}

// ---- nested evaluation ----------------------------------------------------------------------

bool isStringLiteral(AST_NODE* tree) {
    const SYMBOL* sym = ast_NodeSymbol(tree);
    if (!sym || sym->cls != SYMBOL_CLASS_VAR || !(sym->attrib & SYM_ATTR_LITERAL)) return false;
    DTYPE base = dtype_Base(sym->dtype);
    return !dtype_IsPtr(sym->dtype) && (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING);
}

// Gives the nested context its input: the text, in the width of the source.
void setNestedInput(const std::u32string& input) {
    lex_Init(false, true);
    ++lexCtx->directiveDepth;
    if (lex_IsUnicode()) {
        lex_PushMacroTextW(input.data(), input.size());
    } else {
        std::string bytes = tbuf_Narrow(input);
        lex_PushMacroText(bytes.data(), bytes.size());
    }
}

// A lexer context of its own for a text, taken down when the scope ends.
class NestedText {
public:
    explicit NestedText(const std::u32string& input) : pushed_(lex_PushContext()) {
        if (pushed_) setNestedInput(input);
    }
    ~NestedText() {
        // When the push failed there is no context to take down, and popping would remove the
        // caller's own.
        if (!pushed_) return;
        --lexCtx->directiveDepth;
        lex_PopContext();
    }
    // A copy would pop the context a second time when its scope ends, so copying is ruled out.
    NestedText(const NestedText&) = delete;
    NestedText& operator=(const NestedText&) = delete;
    bool ok() const { return pushed_; }
    // Starts the text again from its beginning.
    void restart(const std::u32string& input) {
        if (pushed_) setNestedInput(input);
    }

private:
    bool pushed_;
};

// Drops the rest of the enclosing line at the character level (the identifier
// that named the macro is still being scanned); the line end stays.
void skipRestOfLine() {
    if (!lexCtx) return;
    for (;;) {
        int64_t c = lex_CurrentChar();
        if (c == 0 || c == '\n' || c == '\r') return;
        lex_AdvanceChar();
    }
}

// The evaluation shared by the 8-bit and the wide form: the result in the
// width asked for, the error to report (0 none).
template <typename Str>
Str evaluate(const std::u32string& input, int64_t& error) {
    Str result;
    error = 0;
    // The added line end gives the expression a definite end: after a complete parse the current
    // token has to be TOKEN_EOL, which is tested at the bottom.
    NestedText nested(input + U"\n");
    if (!nested.ok()) return result;   // error 27 was reported
    AST_NODE* tree = parser_Expression();
    if (!tree) {
        error = 17;
        return result;
    }
    tree = ast_OptimizeTree(tree);
    if (ast_NodeClass(tree) == AST_CLASS_CONST) {
        if constexpr (sizeof(typename Str::value_type) == 1) result = ast_ConstToText(tree);
        else result = ast_ConstToWText(tree);
    } else if (ast_IsConstLike(tree) && isStringLiteral(tree)) {
        if constexpr (sizeof(typename Str::value_type) == 1) result = sym_EscapeLiteral(ast_NodeSymbol(tree));
        else result = sym_EscapeLiteralW(ast_NodeSymbol(tree));
        ast_DeleteTree(tree);
    } else {
        // The expression was parsed but is no constant, for example one that reads an ordinary
        // variable. The tree is freed here because nothing is taken from it.
        ast_DeleteTree(tree);
        error = 11;
        return result;
    }
    // Tokens left behind a complete expression are an error, yet the value found so far is still
    // returned with it.
    if (lex_CurrentToken(0) != TOKEN_EOL) error = 17;
    return result;
}

template <typename Str>
Str evalText(const std::u32string& input, int64_t* errorOut) {
    // The depth error is handed to the caller without being reported; loadMacroArgs then reports
    // it with the name of the macro. The errors found by evaluate take the other way and are
    // reported below.
    if (coreEnv.includeDepth >= CORE_MAXINCLUDEDEPTH) {
        if (errorOut) *errorOut = 27;
        return Str();
    }
    int64_t error = 0;
    Str result = evaluate<Str>(input, error);
    if (error) {
        // evaluate has returned, so its nested context is gone and both the report and the
        // skipping work on the line that holds the macro call. errorOut stays untouched in this
        // case.
        err_ReportEx(error, tbuf_Narrow(input).c_str(), 0, ERR_FLAG_COMMA);
        skipRestOfLine();
    }
    return result;
}

// ---- unique ids -----------------------------------------------------------------------------

// The stacks of the UNIQUEID table; the table's items point at them.
std::vector<std::unique_ptr<std::vector<std::string>>> uniqueIdStacks;

// Finds the stack of an id. Without create an unknown id gives null; with create a new empty stack
// is entered. A stack that pops have emptied stays in the table, so callers test for both null and
// empty.
std::vector<std::string>* findStack(const std::string& id, bool create) {
    HASH_TABLE* table = &symCtx.defStore.uniqueIds;
    auto* stack = static_cast<std::vector<std::string>*>(hash_Lookup(table, id.c_str()));
    if (stack || !create) return stack;
    // The table keeps the raw address of the stack. Holding it through a unique_ptr keeps that
    // address valid when uniqueIdStacks grows and moves its elements.
    uniqueIdStacks.push_back(std::make_unique<std::vector<std::string>>());
    stack = uniqueIdStacks.back().get();
    // the table owns its copy of the key
    hash_Add(table, util_ZStrDup(id.c_str()), stack, HASH_NONE);
    return stack;
}

// Pushes a fresh temporary name under the id and expands to nothing. After two pushes for the same
// id, __ZV_UNIQUEID__ gives the second name, and after one pop it gives the first again.
std::string uniqueIdPush(MACRO_ARGS* args, int64_t* errorOut) {
    // In skipped source neither push nor pop changes a stack, so a pair inside a skipped block
    // leaves the outer names alone.
    if (ppCtx.skipping) return {};
    auto id = def_GetArgText(args, 0);
    if (!id) {
        *errorOut = 1;
        return {};
    }
    findStack(*id, true)->push_back(sym_NewTempName(true));
    return {};
}

std::string uniqueIdTop(MACRO_ARGS* args, int64_t* errorOut) {
    if (ppCtx.skipping) return {};
    auto id = def_GetArgText(args, 0);
    if (!id) {
        *errorOut = 1;
        return {};
    }
    std::vector<std::string>* stack = findStack(*id, false);
    // Asking for a name with nothing pushed gives an empty text and no error, unlike the pop,
    // which reports error 17.
    return stack && !stack->empty() ? stack->back() : std::string();
}

std::string uniqueIdPop(MACRO_ARGS* args, int64_t* errorOut) {
    if (ppCtx.skipping) return {};
    auto id = def_GetArgText(args, 0);
    if (!id) {
        *errorOut = 1;
        return {};
    }
    std::vector<std::string>* stack = findStack(*id, false);
    if (!stack || stack->empty()) {
        *errorOut = 17;
        return {};
    }
    stack->pop_back();
    return {};
}

// ---- argument lists ---------------------------------------------------------------------------

std::string argCount(MACRO_ARGS* args, int64_t*) { return std::to_string(args ? args->count : 0); }

std::string argExtract(MACRO_ARGS* args, int64_t* errorOut) {
    auto num = def_GetArgText(args, 0);
    if (!num) {
        *errorOut = 1;
        return {};
    }
    // The position may be an expression, so it is evaluated first and then read as a 0-based
    // integer.
    std::string value = def_EvalText(num->c_str(), errorOut);
    // This catches the include-depth error alone, because def_EvalText reports its other errors
    // itself and leaves errorOut at 0.
    if (*errorOut) return {};
    int32_t n = 0;
    if (!util_ParseInt(value, n) || n < 0) {
        *errorOut = 17;
        return {};
    }
    // count includes the position argument, hence the 1 taken off. In __ZV_ARG_EXTRACT__(1, a, b,
    // c) count is 4, so 0 to 2 are in range and 1 picks b. A position past the end gives an empty
    // text without an error.
    if (n >= args->count - 1) return {};
    auto list = def_GetArgText(args, 1);
    if (!list) return {};
    std::vector<std::string> parts;
    size_t count = util_SplitArgList(list->c_str(), parts);
    return static_cast<size_t>(n) < count ? parts[static_cast<size_t>(n)] : std::string();
}

// Splits ARG into words and returns those on one side of the first word that equals SEP without
// regard to case. With ARG "x As Integer" and SEP "as", the left side is "x" and the right side
// "Integer".
std::string argSide(MACRO_ARGS* args, int64_t* errorOut, bool left) {
    auto arg = def_GetArgText(args, 0);
    auto sep = def_GetArgText(args, 1);
    if (!arg || !sep) {
        *errorOut = 1;
        return {};
    }
    std::vector<std::string> words;
    if (util_CountWords(*arg, words) == 0) {
        *errorOut = 17;
        return {};
    }
    std::string wanted = util_UCase(*sep);
    std::string result;
    for (size_t i = 0; i < words.size(); ++i) {
        if (util_UCase(words[i]) != wanted) continue;
        size_t from = left ? 0 : i + 1;
        size_t to = left ? i : words.size();
        // The words are joined with one blank, whatever spacing stood between them in the call.
        for (size_t k = from; k < to; ++k) result += (result.empty() ? "" : " ") + words[k];
        break;
    }
    // RET serves both when SEP does not occur and when nothing stands on the wanted side. It may
    // be left out of the call, because loadMacroArgs accepts one missing argument at the end of a
    // variadic macro.
    if (result.empty()) result = def_GetArgText(args, 2).value_or(std::string());
    return result;
}

std::string argLeftOf(MACRO_ARGS* args, int64_t* errorOut) { return argSide(args, errorOut, true); }
std::string argRightOf(MACRO_ARGS* args, int64_t* errorOut) { return argSide(args, errorOut, false); }

// ---- text operations, 8-bit and wide ------------------------------------------------------------

// Argument access in the width of Str.
template <typename Str>
std::optional<Str> argOf(const MACRO_ARGS* args, int64_t n) {
    if constexpr (sizeof(typename Str::value_type) == 1) return def_GetArgText(args, n);
    else return def_GetArgWText(args, n);
}

template <typename Str>
Str evalOf(const Str& text, int64_t* errorOut) {
    if constexpr (sizeof(typename Str::value_type) == 1) return def_EvalText(text.c_str(), errorOut);
    else return def_EvalWideText(text.c_str(), errorOut);
}

template <typename Str>
Str join(MACRO_ARGS* args, int64_t* errorOut) {
    auto l = argOf<Str>(args, 0);
    auto r = argOf<Str>(args, 1);
    if (!l || !r) {
        *errorOut = 1;
        return Str();
    }
    // The texts meet without a blank, so ab and 12 are read back by the lexer as the single name
    // ab12.
    return *l + *r;
}

template <typename Str>
Str quote(MACRO_ARGS* args, int64_t*) {
    auto arg = argOf<Str>(args, 0);
    // An absent argument is valid here and becomes an empty literal, where join and iif report
    // error 1.
    if (!arg) return Str(2, '"');
    if constexpr (sizeof(typename Str::value_type) == 1) return pp_QuoteText(*arg);
    else return pp_QuoteWideText(*arg);
}

template <typename Str>
Str unquoteArg(MACRO_ARGS* args, int64_t*) {
    auto arg = argOf<Str>(args, 0);
    return arg ? unquote(*arg) : Str();
}

template <typename Str>
Str eval(MACRO_ARGS* args, int64_t* errorOut) {
    auto arg = argOf<Str>(args, 0);
    return arg ? evalOf(*arg, errorOut) : Str();
}

template <typename Str>
Str iif(MACRO_ARGS* args, int64_t* errorOut) {
    auto cmp = argOf<Str>(args, 0);
    auto yes = argOf<Str>(args, 1);
    auto no = argOf<Str>(args, 2);
    if (!cmp || !yes || !no) {
        *errorOut = 1;
        return Str();
    }
    // The condition alone is evaluated; the chosen branch is returned as source text and read by
    // the lexer afterwards. A condition that yields no text counts as false, since valText gives 0
    // for it.
    Str value = evalOf(*cmp, errorOut);
    if (*errorOut) return Str();
    bool truthy;
    if constexpr (sizeof(typename Str::value_type) == 1) truthy = isTrueText(value);
    else truthy = isTrueText(tbuf_Narrow(value));
    return truthy ? *yes : *no;
}

// The wide callbacks hand out a text that stays valid until their next call.
template <std::u32string (*Fn)(MACRO_ARGS*, int64_t*)>
const char32_t* wideResult(MACRO_ARGS* args, int64_t* errorOut) {
    static std::u32string buffer;
    // Fn finishes before the assignment, so a nested call of the same macro during its work cannot
    // spoil the outer result. There is one buffer for each macro, because the template is
    // instantiated once per Fn.
    buffer = Fn(args, errorOut);
    return buffer.c_str();
}

// ---- symbol queries ------------------------------------------------------------------------------

bool isQueryNameClass(int64_t cls) {
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD ||
           cls == TOKEN_CLASS_OPERATOR;
}

// Turns the outcome of def_QuerySymbol into text. sym may be null when the operand had a type but
// no symbol, so the class and mangling queries fall back on the subtype and then on "0".
std::string queryResult(int64_t kind, const PARSER_TYPEDESC& desc, SYMBOL* sym, int64_t* errorOut) {
    switch (kind) {
        case DEF_QUERY_SYMCLASS:
            if (sym) return std::to_string(sym->cls);
            if (desc.subtype) return std::to_string(desc.subtype->cls);
            return "0";
        case DEF_QUERY_DATATYPE: return std::to_string(desc.dtype);
        case DEF_QUERY_DATACLASS: return std::to_string(dtype_Info(desc.dtype).cls);
        case DEF_QUERY_TYPENAME:
        case DEF_QUERY_TYPEID: {
            std::string text = util_UCase(sym_TypeToText(desc.dtype, desc.subtype, desc.length, desc.fixedLen));
            // The replaced characters cannot stand in an identifier, so a type text of FOO PTR
            // becomes FOO_PTR and can be joined to other names.
            if (kind == DEF_QUERY_TYPEID)
                for (char c : {' ', '.', '(', ')', '*'}) util_ReplaceChar(text, c, '_');
            return text;
        }
        case DEF_QUERY_MANGLED: {
            SYMBOL* which = sym ? sym : desc.subtype;
            if (!which) return "0";
            std::string text;
            mangle_AppendType(text, desc.dtype, which, 0);
            // Mangling records parts of the name for later abbreviation; without the reset the
            // next mangled name could refer back to parts of this one.
            mangle_ResetSubstitutions();
            return text;
        }
        case DEF_QUERY_EXISTS: return sym ? "-1" : "0";
        default:
            *errorOut = 17;
            return "-1";
    }
}

// ---- the table -------------------------------------------------------------------------------------

const DEF_MACROFN macroTable[DEF_MACROFN_COUNT] = {
    {"__ZV_UNIQUEID_PUSH__", 0, uniqueIdPush, nullptr, 1, {"ID"}},
    {"__ZV_UNIQUEID__", 0, uniqueIdTop, nullptr, 1, {"ID"}},
    {"__ZV_UNIQUEID_POP__", 0, uniqueIdPop, nullptr, 1, {"ID"}},
    {"__ZV_ARG_COUNT__", DEF_FLAG_VARIADIC, argCount, nullptr, 1, {"ARGS"}},
    {"__ZV_ARG_EXTRACT__", DEF_FLAG_VARIADIC, argExtract, nullptr, 2, {"ARGNUM", "ARGS"}},
    {"__ZV_ARG_LEFTOF__", DEF_FLAG_VARIADIC, argLeftOf, nullptr, 3, {"ARG", "SEP", "RET"}},
    {"__ZV_ARG_RIGHTOF__", DEF_FLAG_VARIADIC, argRightOf, nullptr, 3, {"ARG", "SEP", "RET"}},
    {"__ZV_JOIN__", 0, join<std::string>, wideResult<join<std::u32string>>, 2, {"L", "R"}},
    {"__ZV_QUOTE__", 0, quote<std::string>, wideResult<quote<std::u32string>>, 1, {"ARG"}},
    {"__ZV_UNQUOTE__", 0, unquoteArg<std::string>, wideResult<unquoteArg<std::u32string>>, 1, {"ARG"}},
    {"__ZV_EVAL__", 0, eval<std::string>, wideResult<eval<std::u32string>>, 1, {"ARG"}},
    {"__ZV_IIF__", 0, iif<std::string>, wideResult<iif<std::u32string>>, 3, {"CMPEXPR", "TEXPR", "FEXPR"}},
    {"__ZV_QUERY_SYMBOL__", 0, def_QuerySymbol, nullptr, 2, {"WHAT", "SYM"}},
};

}  // namespace

void def_AddIntrinsicMacros() {
    // The parameters of a row are linked in order, first to last, before the define is made.
    // Parentheses are demanded for all rows, so such a name without "(" is no macro call.
    for (const DEF_MACROFN& row : macroTable) {
        MACRO_PARAM* first = nullptr;
        MACRO_PARAM* last = nullptr;
        for (int64_t i = 0; i < row.paramCount; ++i) {
            last = def_AddMacroParam(last, row.params[i]);
            if (!first) first = last;
        }
        SYMBOL* sym = def_AddMacro(row.name, nullptr, row.paramCount, first, row.flags | DEF_FLAG_PARENS);
        if (!sym) {
            // The define was not made, so the parameter list still belongs to this function and
            // has to be freed here.
            def_FreeParamList(first);
            continue;
        }
        // A set callback makes loadMacroArgs ignore the missing body. A row without a wide
        // callback still works in a Unicode source: the 8-bit one is run and its result widened.
        sym->def.expandCb = row.callback;
        sym->def.wexpandCb = row.wcallback;
    }
}

// The uniqueIds table keeps its raw pointers to these stacks, so findStack must not be used
// afterwards until that table has been emptied.
void def_EndIntrinsics() { uniqueIdStacks.clear(); }

std::optional<std::string> def_GetArgText(const MACRO_ARGS* args, int64_t n) {
    if (!args || n < 0 || n >= DEF_MAXPARAMS) return std::nullopt;
    const TEXTBUF_Z& text = args->texts[n];
    // A zero length counts as absent, so callbacks cannot tell an empty argument from one left
    // out. No conversion happens here, since loadMacroArgs fills both widths of the frame.
    if (text.length == 0 || !text.data) return std::nullopt;
    return std::string(text.data, text.length);
}

std::optional<std::u32string> def_GetArgWText(const MACRO_ARGS* args, int64_t n) {
    if (!args || n < 0 || n >= DEF_MAXPARAMS) return std::nullopt;
    const TEXTBUF_W& text = args->wtexts[n];
    if (text.length == 0 || !text.data) return std::nullopt;
    return std::u32string(text.data, text.length);
}

std::string def_EvalText(const char* text, int64_t* errorOut) {
    if (!text) return {};
    return evalText<std::string>(tbuf_Widen(text), errorOut);
}

std::u32string def_EvalWideText(const char32_t* wtext, int64_t* errorOut) {
    if (!wtext) return {};
    return evalText<std::u32string>(std::u32string(wtext), errorOut);
}

std::string def_QuerySymbol(MACRO_ARGS* args, int64_t* errorOut) {
    if (coreEnv.includeDepth >= CORE_MAXINCLUDEDEPTH) {
        *errorOut = 27;
        return {};
    }
    auto what = def_GetArgText(args, 0);
    auto symText = def_GetArgText(args, 1);
    if (!what || !symText) {
        *errorOut = 1;
        return {};
    }
    // WHAT is evaluated before the context for SYM is opened; def_EvalText has closed its own
    // context again by then.
    std::string value = def_EvalText(what->c_str(), errorOut);
    if (*errorOut) return {};
    int32_t number = 0;
    if (!util_ParseInt(value, number)) {
        *errorOut = 17;
        return {};
    }
    // For example 0x103 asks for the type name by lookup alone, while 3 leaves the mode to the
    // default chosen below.
    const int64_t kind = number & 0xFF;
    int64_t mode = number & 0xFF00;
    // Without a mode, the queries from TYPENAME to EXISTS use the lookup alone. The class and data
    // type queries may also fall back on typing the operand as an expression.
    if (mode == 0)
        mode = kind >= DEF_QUERY_TYPENAME && kind <= DEF_QUERY_EXISTS ? DEF_QUERY_LOOKUP
                                                                       : DEF_QUERY_LOOKUP | DEF_QUERY_TYPEOF;

    PARSER_TYPEDESC desc;
    SYMBOL* sym = nullptr;
    const std::u32string input = tbuf_Widen(*symText);
    // Unlike in evaluate no line end is added, so TOKEN_EOF is what marks a fully consumed operand
    // below.
    NestedText nested(input);
    if (!nested.ok()) return {};
    bool nameOfNothing = false;
    if (mode & DEF_QUERY_LOOKUP) {
        bool retry = false;
        if (isQueryNameClass(lex_CurrentClass(0))) {
            SYMBOL* qualifier = nullptr;
            // the name's tokens are consumed
            SYMBOL* found = parser_LookupSymbolName(&qualifier, nullptr);
            if (found && found->cls == SYMBOL_CLASS_KEYWORD) {
                desc.dtype = found->dtype;
                // A keyword that names no type cannot answer a type query, so the operand is read
                // again as an expression. Its class and its existence are known without a type and
                // need no second reading.
                if (desc.dtype == DTYPE_INVALID && kind != DEF_QUERY_SYMCLASS && kind != DEF_QUERY_EXISTS) {
                    retry = true;
                } else {
                    sym = found;
                }
            } else if (found && found->cls == SYMBOL_CLASS_STRUCT) {
                desc.dtype = DTYPE_BASE_UDT;
                desc.subtype = found;
                sym = found;
                // A type name followed by "." goes on to a member; the chain starts from the
                // struct and leaves the symbol it reached in desc.sym.
                if (lex_CurrentToken(0) == '.') {
                    desc.sym = sym;
                    parser_TypeMemberChain(desc);
                    sym = desc.sym;
                }
            } else if (found) {
                desc.dtype = found->dtype;
                desc.subtype = found->subtype;
                sym = found;
            }
        }
        // Leftover tokens mean the operand was more than a name, such as a + 1, so the symbol
        // found for its first part must not be taken as the answer.
        if (lex_CurrentToken(0) != TOKEN_EOF) retry = true;
        // a lone name that nothing declares has no type to look for
        else if (!sym) nameOfNothing = !retry;
        if (retry) {
            sym = nullptr;
            // The lookup consumed tokens, and parser_TypeOfOperand needs the operand from its
            // first token.
            nested.restart(input);
        }
    }
    // A symbol found by the lookup wins. The operand is typed when the lookup was not asked for or
    // gave way to a second reading, but not for a lone undeclared name.
    if ((mode & DEF_QUERY_TYPEOF) && !sym && !nameOfNothing) {
        parser_TypeOfOperand(desc);
        sym = desc.sym;
    }
    return queryResult(kind, desc, sym, errorOut);
}
