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

// Resolves a statement that begins with a name, or with CALL and a name, to a variable, procedure
// or keyword by walking the name's symbol chain. When CALL meets a name without a chain, a
// prototype is built from the arguments, its non-string parameters typed ANY and tracked in
// implicitParams. Arguments noted for such parameters go to implicitArgs, and retyping a parameter
// settles its notes, repeating a pending numeric argument in the new type where it can.
// parser_QbImplicitArgsEnd empties both lists.
bool needIndex() { return (parserCtx.exprFlags & PARSER_EXPR_NEEDINDEX) != 0; }

bool isStringArg(AST_NODE* tree) {
    DTYPE t = dtype_Type(ast_NodeDataType(tree));
    return t == DTYPE_BASE_STRING || t == DTYPE_BASE_FIXSTRING || t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING;
}

// An argument passed to an ANY parameter of an implicitly declared SUB
// before its definition gave the parameter a type. A value that is not a
// variable keeps a copy of its tree, so that a call still waiting in the
// module-level body can pass it again converted to the definition's type.
struct IMPLICIT_ARG {
    SYMBOL* param;
    DTYPE dtype;
    SYMBOL* subtype;
    SYMBOL* proc;     // the SUB called
    AST_NODE* owner;  // the PROC node the call was added to
    AST_NODE* call;
    AST_NODE* arg;    // the call's ARG node
    // Owned by the note until repass moves it into the call or dropNote deletes it.
    AST_NODE* value;  // copy of the argument as parsed; null for a variable
};

std::vector<IMPLICIT_ARG> implicitArgs;
// The ANY parameters made by parser_QbImplicitCall and not retyped yet; only these get notes.
std::vector<SYMBOL*> implicitParams;

bool isAnyParam(const SYMBOL* param) {
    return dtype_Type(param->dtype) == DTYPE_BASE_ANY && !dtype_IsPtr(param->dtype);
}

bool isTracked(const SYMBOL* param) {
    for (const SYMBOL* p : implicitParams)
        if (p == param) return true;
    return false;
}

bool treeHolds(const AST_NODE* tree, const AST_NODE* node) {
    for (; tree; tree = tree->r) {
        if (tree == node) return true;
        if (treeHolds(tree->l, node)) return true;
    }
    return false;
}

// The call is still a statement of its procedure, not yet handed to the code
// generator, and that procedure is the one being compiled now.
bool callStillPending(const IMPLICIT_ARG& a) {
    if (!a.owner || a.owner != astCtx.proc || !a.owner->block.isModLevel || err_Count() > 0) return false;
    bool found = false;
    for (AST_NODE* s = a.owner->l; s && !found; s = s->next) found = treeHolds(s, a.call);
    // a.call is read only after the search met that same pointer in the tree, so a node no longer
    // there is not dereferenced. A null call is never found, as treeHolds stops at null.
    if (!found || a.call->cls != AST_CLASS_CALL || a.call->sym != a.proc) return false;
    for (AST_NODE* x = a.call->r; x; x = x->r)
        if (x == a.arg) return x->cls == AST_CLASS_ARG && x->sym == a.param;
    return false;
}

bool isNumber(DTYPE t) {
    if (dtype_IsPtr(t)) return false;
    int64_t cls = dtype_Info(t).cls;
    return cls == DTYPE_CLASS_INTEGER || cls == DTYPE_CLASS_FLOAT;
}

// Passes the copied number again, now to the typed numeric parameter.
bool repass(IMPLICIT_ARG& a) {
    // A null value marks a variable, which has no copy to convert, so the caller counts it as a
    // disagreement.
    if (!a.value || !isNumber(a.param->dtype) || !isNumber(a.value->dtype) || !callStillPending(a)) return false;
    ast_DeleteTree(a.arg->l);
    a.arg->l = a.value;
    a.arg->arg.mode = -1;
    // The call owns the tree now; without this, dropNote would delete it from under the call.
    a.value = nullptr;
    return ast_ArgConvertForParam(a.call, a.param, a.arg);
}

void dropNote(IMPLICIT_ARG& a) {
    if (a.value) ast_DeleteTree(a.value);
    a.value = nullptr;
}

}  // namespace

// Null means either that the parameter is not a tracked BYREF one or that the argument is
// addressable. A copy belongs to the caller, who can hand it to parser_QbNoteImplicitArg.
AST_NODE* parser_QbBeginImplicitArg(SYMBOL* param, AST_NODE* arg) {
    if (!param || !arg || !isAnyParam(param) || param->param.mode != SYM_PARAM_MODE_BYREF || !isTracked(param))
        return nullptr;
    if (ast_IsAddressable(arg)) return nullptr;
    return ast_CloneTree(arg);
}

// Takes ownership of value on either path: it is deleted here when no note is made, otherwise the
// note holds it.
void parser_QbNoteImplicitArg(SYMBOL* param, AST_NODE* call, AST_NODE* argNode, AST_NODE* value, DTYPE dtype,
                              SYMBOL* subtype) {
    if (!param || !isAnyParam(param) || !isTracked(param) || !argNode) {
        if (value) ast_DeleteTree(value);
        return;
    }
    implicitArgs.push_back({param, dtype_Type(dtype), subtype, call ? call->sym : nullptr, astCtx.proc, call, argNode, value});
}

// Expects param to carry its new type already. Suppose a constant was passed as INTEGER and the
// parameter is now DOUBLE: same is false, and agrees stays true only if repass can convert the
// copy in the pending call. For an INTEGER variable there is no copy, so the result is false.
// Without notes it is true.
bool parser_QbImplicitParamRetype(SYMBOL* param) {
    bool agrees = true;
    for (auto it = implicitArgs.begin(); it != implicitArgs.end();) {
        if (it->param != param) {
            ++it;
            continue;
        }
        bool same = it->dtype == DTYPE_BASE_ANY || (it->dtype == dtype_Type(param->dtype) && it->subtype == param->subtype);
        // The loop goes on after a disagreement so that every note on this parameter is released.
        if (!same && !repass(*it)) agrees = false;
        dropNote(*it);
        it = implicitArgs.erase(it);
    }
    for (auto it = implicitParams.begin(); it != implicitParams.end(); ++it)
        if (*it == param) {
            implicitParams.erase(it);
            break;
        }
    return agrees;
}

void parser_QbImplicitArgsEnd() {
    for (IMPLICIT_ARG& a : implicitArgs) dropNote(a);
    implicitArgs.clear();
    implicitParams.clear();
}

bool parser_QbTypeMatches(const SYMBOL* sym, DTYPE dtype) {
    DTYPE t = dtype_Type(sym->dtype);
    // The string case is one-way: a STRING name also finds ZSTRING and fixed-length symbols, but
    // not WSTRING. Other types must match exactly.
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
                // Read after CALL is skipped, so the chain is that of the name behind it; no chain
                // leads to the implicit declaration.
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
    // An entry's homonyms are searched before the next entry is tried. A qualifying procedure or
    // keyword returns at once, even after a variable was met; the variable is used only when its
    // own entry offers neither.
    for (SYM_CHAIN* entry = chain; entry; entry = entry->next) {
        SYMBOL* candidate = nullptr;
        for (SYMBOL* sym = entry->sym; sym; sym = sym->homnext) {
            // Without a suffix, only a suffixed variable whose type differs from the name's
            // default is passed over: with a default of SINGLE, plain a skips the string variable
            // a$. With a suffix, a symbol of any class must match its type.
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
    // Copied because the token is skipped long before sym_AddProc needs the name.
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
        // No expression ends the list, so CALL Foo and CALL Foo() both declare a SUB without
        // parameters.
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
        // Tracked before parser_CallArgs runs, since parser_QbBeginImplicitArg ignores untracked
        // parameters. For CALL Foo(1, "x") the first parameter is ANY and tracked; the second is
        // STRING at once and is not.
        if (param && ptype == DTYPE_BASE_ANY) implicitParams.push_back(param);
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
        // No call was built, so the argument trees are still owned here and go before the list
        // that points to them.
        for (CALL_ARG* a = args.head; a; a = a->next) ast_DeleteTree(a->expr);
        parser_FreeCallArgs(&args);
        return false;
    }
    ast_AddStatement(ast_CallAsStatement(parser_CallArgs(nullptr, proc, nullptr, &args, PARSER_CALLOPT_NOPARSE)));
    return true;
}
