// The qb dialect's identifier-led statements: homonyms chosen by type suffix
// and DEFxxx default type, and CALL of an undeclared name declaring the SUB
// from its arguments.
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

bool needIndex() { return (parserCtx.exprFlags & PARSER_EXPR_NEEDINDEX) != 0; }

bool isStringArg(AST_NODE* tree) {
    DTYPE t = dtype_Type(ast_NodeDataType(tree));
    return t == DTYPE_BASE_STRING || t == DTYPE_BASE_FIXSTRING || t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING;
}

// The types of the arguments passed to an ANY parameter of an implicitly
// declared SUB before its definition gave the parameter a type.
struct IMPLICIT_ARG {
    SYMBOL* param;
    DTYPE dtype;
    SYMBOL* subtype;
};

std::vector<IMPLICIT_ARG> implicitArgs;

bool isAnyParam(const SYMBOL* param) {
    return dtype_Type(param->dtype) == DTYPE_BASE_ANY && !dtype_IsPtr(param->dtype);
}

void noteArg(SYMBOL* param, AST_NODE* arg) {
    DTYPE t = dtype_Type(ast_NodeDataType(arg));
    SYMBOL* sub = arg->subtype;
    for (const IMPLICIT_ARG& a : implicitArgs)
        if (a.param == param && a.dtype == t && a.subtype == sub) return;
    implicitArgs.push_back({param, t, sub});
}

}  // namespace

void parser_QbNoteImplicitArg(SYMBOL* param, AST_NODE* arg) {
    if (!param || !arg || !isAnyParam(param)) return;
    for (const IMPLICIT_ARG& a : implicitArgs)
        if (a.param == param) {
            noteArg(param, arg);
            return;
        }
}

bool parser_QbImplicitParamAgrees(SYMBOL* param, DTYPE dtype, SYMBOL* subtype) {
    bool agrees = true;
    for (auto it = implicitArgs.begin(); it != implicitArgs.end();) {
        if (it->param != param) {
            ++it;
            continue;
        }
        if (it->dtype != DTYPE_BASE_ANY && (it->dtype != dtype_Type(dtype) || it->subtype != subtype)) agrees = false;
        it = implicitArgs.erase(it);
    }
    return agrees;
}

void parser_QbImplicitArgsEnd() { implicitArgs.clear(); }

bool parser_QbTypeMatches(const SYMBOL* sym, DTYPE dtype) {
    DTYPE t = dtype_Type(sym->dtype);
    if (dtype_Type(dtype) == DTYPE_BASE_STRING)
        return t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_STRING || t == DTYPE_BASE_FIXSTRING;
    return t == dtype_Type(dtype);
}

bool parser_QbIdentStatement() {
    switch (lex_CurrentClass(0)) {
        case TOKEN_CLASS_IDENTIFIER:
        case TOKEN_CLASS_QUIRKWORD:
        case TOKEN_CLASS_OPERATOR:
            return parser_QbSymbolStatement(lex_CurrentTokenRecord()->chain, false);
        case TOKEN_CLASS_KEYWORD:
            if (lex_CurrentToken(0) == TOKEN_CALL) {
                if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
                    parser_SkipUntil(-1, false, 0, false);
                    return false;
                }
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                SYM_CHAIN* chain = lex_CurrentTokenRecord()->chain;
                if (chain) return parser_QbSymbolStatement(chain, true);
                return parser_QbImplicitCall();
            }
            return parser_QbSymbolStatement(lex_CurrentTokenRecord()->chain, false);
        default:
            return false;
    }
}

bool parser_QbSymbolStatement(SYM_CHAIN* chain, bool isCall) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    DTYPE suffixType = tok->suffix ? tok->dtype : DTYPE_INVALID;
    DTYPE defType = sym_DefTypeOfName(tok->text);
    for (SYM_CHAIN* entry = chain; entry; entry = entry->next) {
        SYMBOL* candidate = nullptr;
        for (SYMBOL* sym = entry->sym; sym; sym = sym->homnext) {
            bool qualifies;
            if (suffixType == DTYPE_INVALID)
                qualifies = !(sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_SUFFIXED) &&
                              !parser_QbTypeMatches(sym, defType));
            else
                qualifies = parser_QbTypeMatches(sym, suffixType);
            if (!qualifies) continue;
            switch (sym->cls) {
                case SYMBOL_CLASS_VAR:
                    if (!candidate && sym_IsVisibleVar(sym)) candidate = sym;
                    break;
                case SYMBOL_CLASS_PROC:
                    if (suffixType == DTYPE_INVALID && (sym->state & SYM_STATE_RTLPROC) &&
                        (sym->attrib & SYM_ATTR_SUFFIXED))
                        break;
                    return parser_ProcNameStatement(nullptr, sym, isCall, 0);
                case SYMBOL_CLASS_KEYWORD:
                    if (suffixType == DTYPE_INVALID && (sym->attrib & SYM_ATTR_SUFFIXED)) break;
                    return parser_BuiltinStatement(sym->key.id);
                default:
                    break;
            }
        }
        if (candidate) return parser_QbVarStatement(candidate, isCall);
    }
    return false;
}

bool parser_QbVarStatement(SYMBOL* var, bool isCall) {
    return parser_OperandStatement(parser_VariableAccess(var, needIndex()), isCall);
}

bool parser_QbImplicitCall() {
    if (lex_CurrentClass(0) != TOKEN_CLASS_IDENTIFIER) {
        err_Report(14);
        parser_SkipUntil('(', false, 0, false);
        return false;
    }
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    std::string name = tok->text;
    if ((coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS) && tok->detail > 0 && symCtx.currNs != sym_GlobalNamespace())
        err_Report(90);
    if (tok->suffix) err_Report(17);
    lex_SkipToken(0);
    SYMBOL* proto = sym_PreAddProc(nullptr);
    bool paren = lex_Match('(', 0);
    CALL_ARGLIST args{};
    for (;;) {
        AST_NODE* arg = parser_Expression();
        if (!arg) break;
        int64_t mode = SYM_PARAM_MODE_BYREF;
        int64_t dims = 0;
        if (lex_CurrentToken(0) == '(' && lex_LookAhead(1, 0) == ')') {
            lex_SkipToken(0);
            lex_SkipToken(0);
            mode = SYM_PARAM_MODE_BYDESC;
            dims = -1;
        }
        DTYPE ptype = isStringArg(arg) ? DTYPE(DTYPE_BASE_STRING) : DTYPE(DTYPE_BASE_ANY);
        SYMBOL* param = sym_AddParam(proto, nullptr, ptype, nullptr, dims, mode, 0);
        if (param && ptype == DTYPE_BASE_ANY) noteArg(param, arg);
        CALL_ARG* rec = parser_NewCallArg(&args, false);
        rec->expr = arg;
        rec->mode = -1;
        if (!lex_Match(',', 0)) break;
    }
    if (paren && !lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    SYMBOL* proc = sym_AddProc(proto, name.c_str(), nullptr, DTYPE_BASE_ANY, nullptr, 0, 0, coreEnv.defaultCallConv, 0);
    if (!proc) {
        err_Report(4, true);
        for (CALL_ARG* a = args.head; a; a = a->next) ast_DeleteTree(a->expr);
        parser_FreeCallArgs(&args);
        return false;
    }
    ast_AddStatement(ast_CallAsStatement(parser_CallArgs(nullptr, proc, nullptr, &args, PARSER_CALLOPT_NOPARSE)));
    return true;
}
