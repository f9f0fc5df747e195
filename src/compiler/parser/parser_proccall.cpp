// Calls inside expressions: a procedure named as an atom, a method or
// property reached as a member, a call through a procedure pointer, and the
// constructor call of a user-defined type written like a function.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// ")" after an argument list: else error 7 and a skip over the next ")".
void closeArgs() {
    if (lex_Match(')', 0)) return;
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

uint32_t udtFlagsOf(const SYMBOL* proc) {
    const SYMBOL* udt = parser_ProcUdt(proc);
    // Without a user-defined type the result is 0, so both property tests in parser_ProcCallExpr
    // report an error.
    return udt ? udt->udt.udtflags : 0;
}

}  // namespace

SYMBOL* parser_ProcUdt(const SYMBOL* proc) {
    if (!proc) return nullptr;
    SYMBOL* owner = proc->symtb ? proc->symtb->owner : nullptr;
    // The hash table's owner is a second choice, used when the owner of the symbol table is
    // missing or is not a user-defined type.
    if (!sym_IsUdtClass(owner)) owner = proc->hashtb ? proc->hashtb->owner : nullptr;
    return sym_IsUdtClass(owner) ? owner : nullptr;
}

int64_t parser_ProcSkipFlags(const SYMBOL* proc) {
    // The suffix test comes first, so a runtime procedure declared without a suffix gets the same
    // flag as any other unsuffixed one.
    if (!(proc->attrib & SYM_ATTR_SUFFIXED)) return LEX_FLAG_SUFFIXWARN;
    if (proc->state & SYM_STATE_RTLPROC) return LEX_FLAG_SUFFIXSTRING;
    return LEX_FLAG_SUFFIXDIALECT;
}

AST_NODE* parser_ProcAtom(SYMBOL* parent, SYMBOL* proc, int64_t callOpts) {
    // parser_ProcCallExpr expects the token after the name, since it decides by "(" how to go on.
    lex_SkipToken(parser_ProcSkipFlags(proc));
    return parser_ProcCallExpr(parent, proc, nullptr, nullptr, callOpts);
}

AST_NODE* parser_ProcCallExpr(SYMBOL* parent, SYMBOL* proc, AST_NODE* ptrExpr, AST_NODE* instance, int64_t callOpts) {
    if (!proc) return nullptr;
    callOpts |= PARSER_CALLOPT_INPARENS;
    CALL_ARGLIST args{};
    // The instance enters the empty list before any written argument is parsed, so it comes first.
    if (instance) parser_AddInstanceArg(proc, instance, &args, callOpts);
    AST_NODE* call;
    bool paren = lex_CurrentToken(0) == '(';
    if (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) {
        callOpts |= PARSER_CALLOPT_PROPGET;
        uint32_t flags = udtFlagsOf(proc);
        // Reading `p(1)` needs an indexed getter and reading `p` a plain one. After the error the
        // call is still built, so parsing continues behind it.
        if (paren) {
            if (!(flags & SYM_UDTFLAGS_PROPIDXGET)) err_Report(196, true);
        } else if (!(flags & SYM_UDTFLAGS_PROPGET)) {
            err_Report(194);
        }
    }
    if (paren) {
        lex_SkipToken(0);
        call = parser_CallArgs(parent, proc, ptrExpr, &args, callOpts);
        closeArgs();
    } else {
        call = parser_CallArgs(parent, proc, ptrExpr, &args, callOpts | PARSER_CALLOPT_NOPARSE);
    }
    // This is tested after the arguments are parsed, so the source position is already past the
    // call. The tree is dropped and an integer zero lets the surrounding expression go on.
    if (!sym_ProcHasResult(proc)) {
        err_Report(17);
        ast_DeleteTree(call);
        return parser_IntZero();
    }
    return parser_PostfixChain(ast_DerefByrefResult(call));
}

AST_NODE* parser_MethodMember(SYMBOL* proc, AST_NODE* instance, int64_t callOpts) {
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    // Within an expression the member is a read. Elsewhere it may be the target of an assignment,
    // so parser_PropertyAccess handles it.
    if (parserCtx.exprFlags & PARSER_EXPR_INEXPR) return parser_ProcCallExpr(nullptr, proc, nullptr, instance, callOpts);
    return parser_PropertyAccess(nullptr, proc, nullptr, instance, 0, callOpts);
}

AST_NODE* parser_UdtCtorCall(SYMBOL* udt) {
    // The new object lives in a temporary that is passed to the constructor as its first argument
    // and then named again as the value of the whole expression.
    SYMBOL* tmp = sym_AddTempVar(DTYPE_BASE_UDT, udt);
    if (!tmp) return parser_IntZero();
    ast_TempRegister(tmp);
    bool paren = lex_Match('(', 0);
    CALL_ARGLIST args{};
    CALL_ARG* self = parser_NewCallArg(&args, false);
    self->expr = ast_NewVar(tmp, 0, DTYPE_INVALID, nullptr);
    self->mode = -1;
    int64_t opts = PARSER_CALLOPT_INPARENS | PARSER_CALLOPT_HASINSTANCE | (paren ? 0 : int64_t{PARSER_CALLOPT_NOPARSE});
    AST_NODE* call = parser_CallArgs(nullptr, sym_UdtGetCtor(udt), nullptr, &args, opts);
    if (paren) closeArgs();
    // This is a second variable node for the same temporary; the one in self->expr already belongs
    // to the argument list.
    AST_NODE* node = ast_NewCtorCall(call, ast_NewVar(tmp, 0, DTYPE_INVALID, nullptr));
    return node ? node : parser_IntZero();
}
