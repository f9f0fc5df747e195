// The string built-ins: MID (function and statement), LSET and RSET, STRING
// and WSTRING, LEN, ASC, INSTR and INSTRREV, the TRIM family, UCASE and LCASE
// (literals folded at compile time). The wide procedure is chosen when the
// first string operand is a WSTRING.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "rtl/rtl_table.hpp"

namespace {

DTYPE plainOf(AST_NODE* tree) { return rtl_PlainType(ast_NodeDataType(tree)); }

// A record that extends a string type becomes its cast to that string;
// true when the operand is then a WSTRING.
bool isWide(AST_NODE*& operand) {
    if (dtype_Type(ast_NodeDataType(operand)) == DTYPE_BASE_UDT) ast_UdtToStringCast(&operand);
    return plainOf(operand) == DTYPE_BASE_WSTRING;
}

void castToString(AST_NODE*& operand) {
    if (operand && dtype_Type(ast_NodeDataType(operand)) == DTYPE_BASE_UDT) ast_UdtToStringCast(&operand);
}

bool isNarrowString(DTYPE plain) {
    return plain == DTYPE_BASE_ZSTRING || plain == DTYPE_BASE_STRING || plain == DTYPE_BASE_FIXSTRING;
}

// One member of the TRIM family: narrow plain, Any and Ex rows, then the wide ones.
struct TRIM_IDS {
    int64_t plain, any, ex, wplain, wany, wex;
};

AST_NODE* trimCall(const TRIM_IDS& ids, AST_NODE* s, AST_NODE* chars, bool isAny) {
    bool wide = isWide(s);
    castToString(chars);
    int64_t id = isAny    ? (wide ? ids.wany : ids.any)
                 : !chars ? (wide ? ids.wplain : ids.plain)
                          : (wide ? ids.wex : ids.ex);
    if (chars || isAny) return rtl_BuildCall(id, {s, chars});
    return rtl_BuildCall(id, {s});
}

char32_t codeOf(char c) { return static_cast<unsigned char>(c); }
char32_t codeOf(char32_t c) { return c; }

// Only the ASCII letters change case.
template <typename Text>
void foldCase(Text& text, bool isLcase) {
    using Char = typename Text::value_type;
    for (Char& c : text) {
        char32_t u = codeOf(c);
        if (isLcase && u >= U'A' && u <= U'Z') c = static_cast<Char>(u + 32);
        else if (!isLcase && u >= U'a' && u <= U'z') c = static_cast<Char>(u - 32);
    }
}

// The procedure that stores the result of a call of narrow MID, LEFT or
// RIGHT straight into a variable, or -1 for any other call.
int64_t substrToId(const SYMBOL* proc) {
    if (!proc || !(proc->state & SYM_STATE_RTLPROC) || !proc->alias) return -1;
    std::string_view alias = proc->alias;
    if (alias == "zv_StrMid") return RTL_PROC_STRMIDTO;
    if (alias == "zv_LEFT") return RTL_PROC_LEFTTO;
    if (alias == "zv_RIGHT") return RTL_PROC_RIGHTTO;
    return -1;
}

std::vector<SYMBOL*> paramsOf(const SYMBOL* proc) {
    std::vector<SYMBOL*> params;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) params.push_back(p);
    return params;
}

}  // namespace

bool rtl_StrSubstrAssignable(AST_NODE* dst, AST_NODE* src) {
    if (!dst || !src || src->cls != AST_CLASS_CALL || dtype_IsPtr(dst->dtype) ||
        dtype_Type(dst->dtype) != DTYPE_BASE_STRING || substrToId(src->sym) < 0)
        return false;
    SYMBOL* to = rtl_Proc(substrToId(src->sym));
    std::vector<SYMBOL*> from = paramsOf(src->sym);
    if (!to || paramsOf(to).size() != from.size() + 1) return false;
    bool argCalls = false;
    for (AST_NODE* a = src->r; a; a = a->r) {
        if (a->cls != AST_CLASS_ARG || std::find(from.begin(), from.end(), a->sym) == from.end()) return false;
        argCalls = argCalls || ast_TreeHasCall(a->l);
    }
    // the destination's address is taken among the arguments: it must not
    // depend on what their evaluation does
    switch (dst->cls) {
        case AST_CLASS_VAR: return true;
        case AST_CLASS_IDX:
        case AST_CLASS_FIELD:
        case AST_CLASS_DEREF: return !argCalls && !ast_TreeHasCall(dst);
        default: return false;
    }
}

AST_NODE* rtl_StrSubstrAssign(AST_NODE* dst, AST_NODE* src) {
    SYMBOL* to = rtl_Proc(substrToId(src->sym));
    std::vector<SYMBOL*> from = paramsOf(src->sym);
    std::vector<SYMBOL*> into = paramsOf(to);
    // the arguments stay as they are, bound to the same parameters of the
    // other procedure, and the destination is added as its last one
    for (AST_NODE* a = src->r; a; a = a->r) {
        auto at = std::find(from.begin(), from.end(), a->sym) - from.begin();
        a->sym = into[static_cast<size_t>(at)];
    }
    src->sym = to;
    to->state |= SYM_STATE_ACCESSED;
    src->call.nextParam = into.back();
    src->call.argCount = static_cast<int64_t>(from.size());
    ast_SetTreeType(src, DTYPE_BASE_ANY, nullptr);
    if (!rtl_ArgTyped(src, dst, kString)) return rtl_Drop(src);
    return src;
}

AST_NODE* rtl_StrMid(AST_NODE* s, AST_NODE* start, AST_NODE* length) {
    return rtl_BuildCall(isWide(s) ? RTL_PROC_WSTRMID : RTL_PROC_STRMID, {s, start, length});
}

AST_NODE* rtl_StrAssignMid(AST_NODE* dst, AST_NODE* start, AST_NODE* length, AST_NODE* src) {
    AST_NODE* call = nullptr;
    if (isWide(dst)) {
        int64_t dstLen = rtl_StrLenArg(dst, DTYPE_BASE_WSTRING);
        call = rtl_BuildCall(RTL_PROC_WSTRASSIGNMID, {dst, rtl_IntConst(dstLen), start, length, src});
    } else {
        call = rtl_BuildCall(RTL_PROC_STRASSIGNMID, {dst, start, length, src});
    }
    return call && rtl_Append(call) ? call : nullptr;
}

bool rtl_StrLRset(AST_NODE* dst, AST_NODE* src, bool isRset) {
    bool wide = plainOf(dst) == DTYPE_BASE_WSTRING;
    int64_t id =
        wide ? (isRset ? RTL_PROC_WSTRRSET : RTL_PROC_WSTRLSET) : (isRset ? RTL_PROC_STRRSET : RTL_PROC_STRLSET);
    return rtl_Append(rtl_BuildCall(id, {dst, src}));
}

AST_NODE* rtl_StrFill(AST_NODE* count, AST_NODE* x) {
    return rtl_BuildCall(isNarrowString(plainOf(x)) ? RTL_PROC_STRFILL2 : RTL_PROC_STRFILL1, {count, x});
}

AST_NODE* rtl_WstrFill(AST_NODE* count, AST_NODE* x) {
    return rtl_BuildCall(plainOf(x) == DTYPE_BASE_WSTRING ? RTL_PROC_WSTRFILL2 : RTL_PROC_WSTRFILL1, {count, x});
}

AST_NODE* rtl_StrLen(AST_NODE* s) {
    if (s && s->cls == AST_CLASS_VAR && s->sym && dtype_Type(s->dtype) == DTYPE_BASE_STRING &&
        !(s->sym->attrib & (SYM_ATTR_REF | SYM_ATTR_PARAMBYREF | SYM_ATTR_IMPORT))) {
        // a STRING variable's length is read from its descriptor, after the data pointer
        AST_NODE* len = ast_NewVar(s->sym, s->var.ofs + coreEnv.pointerSize, DTYPE_BASE_INTEGER, nullptr);
        ast_DeleteTree(s);
        return len;
    }
    int64_t length = rtl_StrLenArg(s, plainOf(s));
    return rtl_BuildTypedCall(RTL_PROC_STRLEN, {{s, kString}, {rtl_IntConst(length), DTYPE_INVALID}});
}

AST_NODE* rtl_WstrLen(AST_NODE* w) { return rtl_BuildCall(RTL_PROC_WSTRLEN, {w}); }

AST_NODE* rtl_StrAsc(AST_NODE* s, AST_NODE* position) {
    return rtl_BuildCall(isWide(s) ? RTL_PROC_WSTRASC : RTL_PROC_ASC, {s, position ? position : rtl_IntConst(1)});
}

AST_NODE* rtl_StrInstr(AST_NODE* start, AST_NODE* s, AST_NODE* pattern, bool isAny) {
    bool wide = isWide(s);
    castToString(pattern);
    int64_t id = wide ? (isAny ? RTL_PROC_WSTRINSTRANY : RTL_PROC_WSTRINSTR)
                      : (isAny ? RTL_PROC_STRINSTRANY : RTL_PROC_STRINSTR);
    if (id == RTL_PROC_STRINSTR && plainOf(pattern) == DTYPE_BASE_ZSTRING) {
        // a literal pattern goes as its characters and length
        if (SYMBOL* lit = ast_LiteralSymbolOf(pattern))
            return rtl_BuildCall(RTL_PROC_STRINSTRLIT, {start, s, pattern, rtl_IntConst(lit->length - 1)});
    }
    return rtl_BuildCall(id, {start, s, pattern});
}

AST_NODE* rtl_StrInstrRev(AST_NODE* start, AST_NODE* s, AST_NODE* pattern, bool isAny) {
    bool wide = isWide(s);
    castToString(pattern);
    int64_t id = wide ? (isAny ? RTL_PROC_WSTRINSTRREVANY : RTL_PROC_WSTRINSTRREV)
                      : (isAny ? RTL_PROC_STRINSTRREVANY : RTL_PROC_STRINSTRREV);
    // the start position goes last
    return rtl_BuildCall(id, {s, pattern, start});
}

AST_NODE* rtl_StrTrim(AST_NODE* s, AST_NODE* chars, bool isAny) {
    static constexpr TRIM_IDS ids{RTL_PROC_TRIM,     RTL_PROC_TRIMANY,     RTL_PROC_TRIMEX,
                                  RTL_PROC_WSTRTRIM, RTL_PROC_WSTRTRIMANY, RTL_PROC_WSTRTRIMEX};
    return trimCall(ids, s, chars, isAny);
}

AST_NODE* rtl_StrRTrim(AST_NODE* s, AST_NODE* chars, bool isAny) {
    static constexpr TRIM_IDS ids{RTL_PROC_RTRIM,     RTL_PROC_RTRIMANY,     RTL_PROC_RTRIMEX,
                                  RTL_PROC_WSTRRTRIM, RTL_PROC_WSTRRTRIMANY, RTL_PROC_WSTRRTRIMEX};
    return trimCall(ids, s, chars, isAny);
}

AST_NODE* rtl_StrLTrim(AST_NODE* s, AST_NODE* chars, bool isAny) {
    static constexpr TRIM_IDS ids{RTL_PROC_LTRIM,     RTL_PROC_LTRIMANY,     RTL_PROC_LTRIMEX,
                                  RTL_PROC_WSTRLTRIM, RTL_PROC_WSTRLTRIMANY, RTL_PROC_WSTRLTRIMEX};
    return trimCall(ids, s, chars, isAny);
}

// ---- UCASE and LCASE ----------------------------------------------------------------------------------

AST_NODE* rtl_StrCase(AST_NODE* s, AST_NODE* mode, bool isLcase) {
    // a literal with the ASCII-only mode 1 is folded now
    SYMBOL* lit = mode ? ast_LiteralSymbolOf(s) : nullptr;
    if (lit && ast_NodeClass(mode) == AST_CLASS_CONST && ast_ConstGetInt(mode) == 1) {
        if (SYMBOL* folded = rtl_StrCaseConst(lit, isLcase)) {
            ast_DeleteTree(s);
            ast_DeleteTree(mode);
            return ast_NewVar(folded, 0, DTYPE_INVALID, nullptr);
        }
    }
    bool wide = isWide(s);
    int64_t id = wide ? (isLcase ? RTL_PROC_WSTRLCASE2 : RTL_PROC_WSTRUCASE2)
                      : (isLcase ? RTL_PROC_STRLCASE2 : RTL_PROC_STRUCASE2);
    return rtl_BuildCall(id, {s, mode});
}

SYMBOL* rtl_StrCaseConst(SYMBOL* literal, bool isLcase) {
    if (!literal) return nullptr;
    if (dtype_Type(literal->dtype) == DTYPE_BASE_WSTRING) {
        // the stored text holds escape markers when its length differs from the literal's
        std::u32string_view stored = literal->var.wtext ? literal->var.wtext : U"";
        int64_t wsize = dtypeInfo[DTYPE_BASE_WSTRING].size;
        int64_t length = wsize > 0 ? literal->length / wsize - 1 : -1;
        if (static_cast<int64_t>(stored.size()) != length) return nullptr;
        std::u32string copy = util_UnescapeW(stored);
        foldCase(copy, isLcase);
        return sym_AddWstringLiteral(copy.c_str(), length);
    }
    std::string_view stored = literal->var.text ? literal->var.text : "";
    int64_t length = literal->length - 1;
    if (static_cast<int64_t>(stored.size()) != length) return nullptr;
    std::string copy = util_UnescapeZ(stored);
    foldCase(copy, isLcase);
    return sym_AddStringLiteral(copy.c_str(), length);
}
