// The string built-ins: the MID statement, LSET and RSET, and the functions
// STRING, WSTRING, STR, WSTR, MID, INSTR, INSTRREV, the TRIM family, LCASE,
// UCASE, ASC and CHR/WCHR. ASC of a literal and CHR of constant codes are
// folded here; everything else becomes a runtime call.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"
#include "symbols/sym_var.hpp"

namespace {

// Sizes both arrays in parser_ChrFunction and ends its reading loop, so the two must keep using
// the same bound.
constexpr int64_t kMaxChrCodes = 32;

AST_NODE* stringArg() { return parser_ExpressionOrError(DTYPE_BASE_STRING); }
AST_NODE* intArg() { return parser_ExpressionOrError(DTYPE_BASE_INTEGER); }

bool matchAny() { return lex_Match(TOKEN_ANY, LEX_FLAG_SUFFIXWARN); }

// Stands in for an operand that was refused, so that the rest of the statement can still be parsed
// and built.
AST_NODE* tempString() { return ast_NewVar(sym_AddTempVar(DTYPE_BASE_STRING, nullptr), 0, DTYPE_INVALID, nullptr); }

// The keyword's suffix rule: a "$" is part of these names.
bool takesStringSuffix(int64_t id) {
    switch (id) {
        case TOKEN_MID: case TOKEN_STRING: case TOKEN_STR: case TOKEN_TRIM: case TOKEN_RTRIM: case TOKEN_LTRIM:
        case TOKEN_LCASE: case TOKEN_UCASE: case TOKEN_CHR:
            return true;
        default:
            return false;
    }
}

// The optional start comes first in the source, so what the first argument is shows only after the
// second. INSTR(s, "b") has no third argument and searches s from 1; INSTR(3, s, "b") shifts the
// roles and searches s from 3.
AST_NODE* instrFunction() {
    AST_NODE* first = intArg();
    parser_ExpectComma();
    bool any = matchAny();
    AST_NODE* second = stringArg();
    AST_NODE* third = nullptr;
    // ANY stands directly before the pattern, so ANY ahead of the second argument already settles
    // the two-argument form and no third is looked for.
    if (!any && lex_Match(',', 0)) {
        any = matchAny();
        third = stringArg();
    }
    if (!third) return rtl_StrInstr(parser_IntConst(1), first, second, any);
    return rtl_StrInstr(first, second, third, any);
}

AST_NODE* instrRevFunction() {
    AST_NODE* s = stringArg();
    parser_ExpectComma();
    bool any = matchAny();
    AST_NODE* pattern = stringArg();
    // The start is written last here but handed to the runtime call first; when it is missing, -1
    // is passed.
    AST_NODE* start = lex_Match(',', 0) ? intArg() : parser_IntConst(-1);
    return rtl_StrInstrRev(start, s, pattern, any);
}

AST_NODE* trimFunction(int64_t id) {
    AST_NODE* s = stringArg();
    // Stays null when no second argument is given, and any is then false as well.
    AST_NODE* chars = nullptr;
    bool any = false;
    if (lex_Match(',', 0)) {
        any = matchAny();
        chars = stringArg();
    }
    if (id == TOKEN_TRIM) return rtl_StrTrim(s, chars, any);
    if (id == TOKEN_RTRIM) return rtl_StrRTrim(s, chars, any);
    return rtl_StrLTrim(s, chars, any);
}

// The folded literal of CHR or WCHR: each code in the literal marked form.
template <typename Text>
Text chrLiteralText(const uint64_t* codes, int64_t count, bool isWide) {
    // Codes 32 to 127 are copied as they are; the others become the character 27, the number of
    // octal digits as a raw value, then the digits. Code 10 gives 27, 2, '1', '2'. Code 27 is
    // itself below 32 and is written in the marked form, so a plain character is never mistaken
    // for the marker.
    Text text;
    for (int64_t i = 0; i < count; ++i) {
        uint64_t code = codes[i];
        // Narrow text holds one byte for each code, so CHR(300) folds as 255, written with the
        // digits 377.
        if (!isWide && code > 255) code = 255;
        if (code >= 32 && code <= 127) {
            text += static_cast<typename Text::value_type>(code);
            continue;
        }
        std::string digits;
        // Takes three bits at a time from the low end and inserts in front: 200 gives 0, then 1,
        // then 3, hence "310".
        for (uint64_t v = code; v; v >>= 3) digits.insert(digits.begin(), static_cast<char>('0' + (v & 7)));
        if (digits.empty()) digits = "0";
        text += static_cast<typename Text::value_type>(27);
        text += static_cast<typename Text::value_type>(digits.size());
        for (char d : digits) text += static_cast<typename Text::value_type>(d);
    }
    return text;
}

}  // namespace

AST_NODE* parser_StringFunction(int64_t id) {
    // These functions skip their own keyword and parentheses, so they must be entered before
    // anything is consumed here. For the other names the keyword and both parentheses are handled
    // in this function, and the helpers read just the arguments between them.
    if (id == TOKEN_CHR || id == TOKEN_WCHR) return parser_ChrFunction(id == TOKEN_WCHR);
    if (id == TOKEN_ASC) return parser_AscFunction();
    lex_SkipToken(takesStringSuffix(id) ? LEX_FLAG_SUFFIXSTRING : LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* result = nullptr;
    bool checked = true;
    switch (id) {
        case TOKEN_STRING:
        case TOKEN_WSTRING: {
            AST_NODE* count = intArg();
            parser_ExpectComma();
            AST_NODE* fill = intArg();
            result = id == TOKEN_STRING ? rtl_StrFill(count, fill) : rtl_WstrFill(count, fill);
            break;
        }
        case TOKEN_STR:
            result = rtl_ToStr(intArg(), core_GetOption(CORE_OPT_LANG) == DIALECT_QB);
            break;
        case TOKEN_WSTR:
            result = rtl_ToWstr(intArg());
            break;
        case TOKEN_MID: {
            AST_NODE* s = stringArg();
            parser_ExpectComma();
            AST_NODE* start = intArg();
            // A missing length becomes -1, the same value the MID statement passes.
            AST_NODE* length = lex_Match(',', 0) ? intArg() : parser_IntConst(-1);
            result = rtl_StrMid(s, start, length);
            break;
        }
        case TOKEN_INSTR:
            result = instrFunction();
            break;
        case TOKEN_INSTRREV:
            result = instrRevFunction();
            break;
        case TOKEN_TRIM: case TOKEN_RTRIM: case TOKEN_LTRIM:
            result = trimFunction(id);
            break;
        case TOKEN_LCASE:
        case TOKEN_UCASE: {
            AST_NODE* s = stringArg();
            AST_NODE* mode = lex_Match(',', 0) ? intArg() : nullptr;
            result = rtl_StrCase(s, mode, id == TOKEN_LCASE);
            // A null from rtl_StrCase goes back to the caller as it is, without the error and the
            // zero that the other functions get.
            checked = false;
            break;
        }
        default:
            // The keyword has been skipped by now, so a caller must not pass other ids in the hope
            // of trying another parser on null.
            return nullptr;
    }
    parser_CloseParen();
    // Reported only after the closing parenthesis, so parsing goes on behind the whole call with a
    // zero in its place.
    if (!result && checked) {
        err_Report(24);
        result = parser_IntZero();
    }
    return result;
}

AST_NODE* parser_ChrFunction(bool isWide) {
    lex_SkipToken(isWide ? LEX_FLAG_SUFFIXWARN : LEX_FLAG_SUFFIXSTRING);
    parser_ExpectOpen();
    AST_NODE* codes[kMaxChrCodes];
    int64_t count = 0;
    do {
        codes[count++] = parser_ExpressionOrError(DTYPE_BASE_ULONG);
    } while (count < kMaxChrCodes && lex_Match(',', 0));
    parser_CloseParen();

    // only codes that are constants and none of them zero fold
    uint64_t values[kMaxChrCodes];
    bool fold = true;
    // Stops at the first code that cannot fold, so values is completely filled only when fold is
    // still true. CHR(65, 0) fails at its second code and becomes a runtime call.
    for (int64_t i = 0; i < count && fold; ++i) {
        fold = ast_NodeClass(codes[i]) == AST_CLASS_CONST;
        // A clone is converted because codes[i] is still needed, either by rtl_StrChr when a later
        // code stops the fold or by the loop that frees the trees. The mask keeps the low 32 bits:
        // -1 becomes 4294967295, which CHR then limits to 255.
        if (fold) values[i] = static_cast<uint64_t>(ast_ConstToInt(ast_CloneTree(codes[i]), DTYPE_BASE_ULONG)) & 0xFFFFFFFFu;
        if (fold) fold = values[i] != 0;
    }
    if (!fold) return rtl_StrChr(count, codes, isWide);

    SYMBOL* lit;
    if (isWide) {
        std::u32string text = chrLiteralText<std::u32string>(values, count, true);
        lit = sym_AddWstringLiteral(text.c_str(), count);
    } else {
        std::string text = chrLiteralText<std::string>(values, count, false);
        // The length given is the number of characters, not of stored units: CHR(65, 10) has a
        // text of five units but a length of 2. No unit is zero, so c_str() hands over the whole
        // text.
        lit = sym_AddStringLiteral(text.c_str(), count);
    }
    for (int64_t i = 0; i < count; ++i) ast_DeleteTree(codes[i]);
    return ast_NewVar(lit, 0, DTYPE_INVALID, nullptr);
}

AST_NODE* parser_AscFunction() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* s = stringArg();
    AST_NODE* position = lex_Match(',', 0) ? intArg() : nullptr;
    parser_CloseParen();

    DTYPE type = dtype_Type(ast_NodeDataType(s));
    SYMBOL* lit = ast_LiteralSymbolOf(s);
    bool wide = type == DTYPE_BASE_WSTRING;
    // wide literals fold only when the target's wide characters are as wide as ours
    bool fold = lit && (type == DTYPE_BASE_ZSTRING || (wide && dtypeInfo[DTYPE_BASE_WSTRING].size == 4));
    // The literal alone is not enough: a position known only at run time needs the runtime call
    // too.
    if (fold && position && ast_NodeClass(position) != AST_CLASS_CONST) fold = false;
    if (!fold) return rtl_StrAsc(s, position);

    // Without a position the first character is meant. A position outside the text leaves the code
    // at 0: ASC("abc", 2) is 98, while ASC("abc", 5), ASC("abc", 0) and ASC("") are all 0.
    int64_t pos = 1;
    if (position) pos = ast_ConstToInt(position, DTYPE_BASE_LONGINT);
    if (pos < 0) pos = 0;
    uint64_t code = 0;
    if (wide) {
        std::u32string text = util_UnescapeW(lit->var.wtext ? lit->var.wtext : U"");
        if (pos >= 1 && pos <= static_cast<int64_t>(text.size())) code = static_cast<uint32_t>(text[pos - 1]);
    } else {
        // The marks are resolved first, so that the position counts characters and not the units
        // of the stored form.
        std::string text = util_UnescapeZ(lit->var.text ? lit->var.text : "");
        // The cast to unsigned char keeps a byte such as 200 from turning negative where char is
        // signed.
        if (pos >= 1 && pos <= static_cast<int64_t>(text.size())) code = static_cast<unsigned char>(text[pos - 1]);
    }
    ast_DeleteTree(s);
    // of the type the runtime's ASC returns, so that a folded ASC compares and
    // promotes as the call would
    return ast_NewIntConst(static_cast<int64_t>(code), DTYPE_BASE_ULONG, nullptr);
}

bool parser_MidStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXSTRING);
    parser_ExpectOpen();
    AST_NODE* target = stringArg();
    // Errors do not end the statement: the remaining parts are still read, rtl_StrAssignMid is
    // still called and the result is true.
    if (ast_IsConstLike(target)) err_Report(119, true);
    parser_ExpectComma();
    AST_NODE* start = intArg();
    AST_NODE* length = lex_Match(',', 0) ? intArg() : parser_IntConst(-1);
    parser_CloseParen();
    if (!parser_MatchAssignOp()) err_Report(10);
    AST_NODE* source = stringArg();
    rtl_StrAssignMid(target, start, length, source);
    return true;
}

namespace {

bool lsetOperandType(AST_NODE* tree) {
    switch (dtype_Type(ast_NodeDataType(tree))) {
        case DTYPE_BASE_ZSTRING: case DTYPE_BASE_WSTRING: case DTYPE_BASE_STRING: case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_UDT:
            return true;
        default:
            return false;
    }
}

// A string cast of a record that extends a string type; another type than
// the five LSET takes is error 24 and a temporary string stands for it.
AST_NODE* lsetOperand(AST_NODE* tree) {
    // The cast comes before the type test, so a record that extends a string goes on as a string
    // and only other records remain of record type. That decides which path parser_LsetStatement
    // takes.
    ast_UdtToStringCast(&tree);
    if (lsetOperandType(tree)) return tree;
    err_Report(24);
    ast_DeleteTree(tree);
    return tempString();
}

SYMBOL* lsetSymbol(AST_NODE* tree) {
    // A dereference is judged by the symbol of the pointer expression below it. The result can be
    // null, which the callers test for.
    if (ast_NodeClass(tree) == AST_CLASS_DEREF) return ast_NodeSymbol(ast_NodeLeft(tree));
    return ast_NodeSymbol(tree);
}

}  // namespace

bool parser_LsetStatement(int64_t id) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool isRset = id == TOKEN_RSET;
    AST_NODE* target = parser_VarOrDeref(0);
    if (!target) {
        err_Report(14);
        target = tempString();
    }
    // Cleared when a temporary replaces a target of the wrong type, so that the symbol and
    // constness checks do not run on the replacement.
    bool accepted = true;
    ast_UdtToStringCast(&target);
    if (!lsetOperandType(target)) {
        err_Report(24);
        ast_DeleteTree(target);
        target = tempString();
        accepted = false;
    }
    if (accepted) {
        // RSET has no form for records; after the error the statement is handled as LSET.
        if (isRset && dtype_Type(ast_NodeDataType(target)) == DTYPE_BASE_UDT) {
            err_Report(24);
            isRset = false;
        }
        SYMBOL* sym = lsetSymbol(target);
        if (!sym) err_Report(14, true);
        else if ((sym->attrib & SYM_ATTR_CONST) || dtype_IsConstAt(ast_NodeDataType(target), 0))
            err_Report(119, true);
    }
    // Either separator is taken: LSET a, b and LSET a = b read the same.
    if (!lex_Match(',', 0) && !parser_MatchAssignOp()) err_Report(16);

    DTYPE targetType = dtype_Type(ast_NodeDataType(target));
    AST_NODE* source = parser_ExpressionOrError(targetType == DTYPE_BASE_UDT ? DTYPE_BASE_STRING : targetType);
    source = lsetOperand(source);
    DTYPE sourceType = dtype_Type(ast_NodeDataType(source));

    // Records are copied as memory and need a record on both sides; a string paired with a record
    // is error 24. Two string operands skip this block.
    if (targetType == DTYPE_BASE_UDT || sourceType == DTYPE_BASE_UDT) {
        if (targetType != sourceType) {
            err_Report(24);
        } else if (!lsetSymbol(target) || !lsetSymbol(source)) {
            err_Report(14);
        } else {
            // The two records may be of different types, so each length is taken from its own
            // subtype and both are passed on.
            int64_t dstSize = sym_TypeLength(DTYPE_BASE_UDT, ast_NodeSubtype(target));
            int64_t srcSize = sym_TypeLength(DTYPE_BASE_UDT, ast_NodeSubtype(source));
            rtl_MemCopyClear(target, dstSize, source, srcSize);
            return true;
        }
        // No runtime call has taken the trees on the error paths, so they are freed here.
        ast_DeleteTree(target);
        ast_DeleteTree(source);
        return true;
    }
    rtl_StrLRset(target, source, isRset);
    return true;
}
