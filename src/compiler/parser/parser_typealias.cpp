// Type aliases: TYPE name AS type [, name AS type ...] and TYPE AS type
// name [, name ...]. A target may name a type declared only later (a forward
// reference the symbol table resolves when the type appears), with pointer
// levels on top.
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

struct ALIAS_TARGET {
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
    std::string fwdName;     // a type not declared yet
    DTYPE fwdPtrs = 0;       // pointer levels and const flags written after the forward name
};

void reportNamed(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

// The target of an alias; false when the statement has to be dropped.
bool aliasTarget(ALIAS_TARGET& t) {
    if (parser_DataType(t.dtype, t.subtype, t.length, t.fixedLen, TYPE_OPT_ALLOWFWD)) return true;
    // a CONST before the name is left in the word as its const flag
    DTYPE constFlag = t.dtype == DTYPE_INVALID ? 0 : (t.dtype & DTYPE_MASK_CONST);
    int64_t cls = lex_CurrentClass(0);
    if (cls != TOKEN_CLASS_IDENTIFIER && cls != TOKEN_CLASS_QUIRKWORD) {
        err_Report(14);
        parser_SkipUntil(-1, false, 0, false);
        return false;
    }
    t.fwdName = lex_CurrentText();
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    t.fwdPtrs = constFlag;
    parser_PointerSuffixes(t.fwdPtrs);
    return true;
}

// The forward reference a target names, with the pointer levels written after it.
void fwdResolve(const std::string& aliasName, ALIAS_TARGET& t, int64_t attrib) {
    std::string a = util_UCase(aliasName), f = util_UCase(t.fwdName);
    DTYPE base;
    if (a == f) {
        base = DTYPE_BASE_ANY;
        t.subtype = nullptr;
        t.length = 0;
        t.fixedLen = false;
    } else {
        SYMBOL* fwd = sym_AddForwardRef(f.c_str());
        if (!fwd) fwd = sym_LookupByClass(symCtx.currNs, t.fwdName.c_str(), SYMBOL_CLASS_FWDREF, false, false);
        if (!fwd) {
            reportNamed(4, t.fwdName);
            fwd = sym_AddForwardRef(util_UCase(sym_NewLabelName()).c_str());
        }
        if (fwd) fwd->attrib |= attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED);
        base = DTYPE_BASE_FWDREF;
        t.subtype = fwd;
        t.length = -1;
    }
    int64_t ptrs = dtype_Ptrs(t.fwdPtrs);
    DTYPE consts = (t.fwdPtrs & DTYPE_MASK_CONST);
    // the suffixes' levels go on top of the base's; the base's own const
    // flag moves up by their count
    t.dtype = base | (ptrs << DTYPE_PTR_SHIFT) | consts | (t.fwdPtrs & DTYPE_MASK_MANGLE);
    if (ptrs > 0) t.length = coreEnv.pointerSize;
}

void aliasAdd(const std::string& name, ALIAS_TARGET t, int64_t attrib) {
    if (!t.fwdName.empty()) fwdResolve(name, t, attrib);
    SYMBOL* alias = sym_AddTypeAlias(name.c_str(), t.dtype, t.subtype, t.length);
    if (alias) {
        if (t.fixedLen) alias->state |= SYM_STATE_FIXEDLEN;
        alias->attrib |= attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED);
        return;
    }
    SYMBOL* same = sym_LookupByClass(symCtx.currNs, name.c_str(), SYMBOL_CLASS_TYPEDEF, false, false);
    if (same && same->dtype == t.dtype && same->subtype == t.subtype) return;
    reportNamed(4, name);
}

std::string aliasName() {
    parser_CheckDeclQualifier();
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    if (!parser_IsNameClass(tok->cls)) {
        err_Report(14);
        return sym_NewLabelName();
    }
    if ((coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS) && tok->detail > 0 &&
        symCtx.currNs != sym_GlobalNamespace())
        err_Report(90);
    std::string name = tok->text;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return name;
}

}  // namespace

void parser_TypeAlias(int64_t attrib) {
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    ALIAS_TARGET t;
    if (!aliasTarget(t)) return;
    do {
        aliasAdd(aliasName(), t, attrib);
    } while (lex_Match(',', 0));
}

void parser_TypeAliasList(int64_t attrib, const std::string& firstName) {
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    std::string name = firstName;
    for (;;) {
        if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) err_Report(17);
        ALIAS_TARGET t;
        if (!aliasTarget(t)) return;
        aliasAdd(name, t, attrib);
        if (!lex_Match(',', 0)) return;
        name = aliasName();
    }
}
