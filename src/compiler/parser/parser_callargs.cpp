// Call arguments: the argument list read from the source and matched to the
// parameters (choosing among overloads first), defaults supplied, the method
// rules checked, and the call tree built.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// How many argument records the pool in parserCtx.callArgs takes at a time. It is not a limit on
// the arguments of a call.
constexpr size_t kCallArgsPerChunk = 128;

// Null is accepted because callers walk past the last parameter. A variadic parameter is never
// stepped over while arguments remain, so it takes all that follow.
bool isVariadic(const SYMBOL* param) { return param && param->param.mode == SYM_PARAM_MODE_VARARG; }

bool hasDefault(const SYMBOL* param) { return param && param->param.defval != nullptr; }

// The records and their trees given back.
void dropArgs(CALL_ARGLIST* args) {
    // The trees go first, since this walk needs the records that the next call gives back to the
    // pool.
    for (CALL_ARG* a = args->head; a; a = a->next) ast_DeleteTree(a->expr);
    parser_FreeCallArgs(args);
}

// The call whose arguments are the parameters' zero values.
AST_NODE* callWithDefaults(SYMBOL* proc, CALL_ARGLIST* args, AST_NODE* ptrExpr) {
    // Takes over both args and ptrExpr. A caller whose ptrExpr is already deleted or built into a
    // call passes null instead, or it would be freed twice.
    dropArgs(args);
    ast_DeleteTree(ptrExpr);
    return ast_NewCallWithDefaults(proc);
}

// Skips what is left of a failed argument list.
void skipArgs(int64_t options) {
    if (options & PARSER_CALLOPT_INPARENS) parser_SkipUntil(')', false, 0, false);
    else parser_SkipUntil(-1, false, 0, false);
}

// The variable behind the first parameter of the method being compiled, which is its instance.
// Null outside a method, which prepareInstance turns into error 214.
SYMBOL* thisParamVar() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_METHOD)) return nullptr;
    SYMBOL* first = proc->proc.params.head;
    return first ? first->param.var : nullptr;
}

// Parses one expression as an argument; eq gets the "=" at depth 0 flag.
AST_NODE* argExpression(DTYPE dtype, SYMBOL* subtype, int64_t& eq) {
    // Saved because the expression may hold a call whose own arguments come through here and set
    // another expected type.
    DTYPE savedType = parserCtx.expectedType;
    SYMBOL* savedSubtype = parserCtx.expectedSubtype;
    parserCtx.expectedType = dtype;
    parserCtx.expectedSubtype = subtype;
    parserCtx.eqAtTopLevel = 0;
    AST_NODE* tree = parser_Expression();
    // eq is only ever set, never cleared, so one flag covers the whole argument list. The context
    // flag itself is reset before each expression.
    if (parserCtx.eqAtTopLevel) eq = -1;
    parserCtx.expectedType = savedType;
    parserCtx.expectedSubtype = savedSubtype;
    parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_OPTIONAL);
    return tree;
}

// The empty bracket pair after an array argument: passed by descriptor.
bool matchEmptyBrackets() {
    // Both tokens are tested before either is skipped, so a "(" that starts something else stays
    // in the input.
    if (lex_CurrentToken(0) != '(' || lex_LookAhead(1, 0) != ')') return false;
    lex_SkipToken(0);
    lex_SkipToken(0);
    return true;
}

// One argument for param; false for an omitted argument of a variadic parameter.
bool callArg(SYMBOL* param, int64_t index, AST_NODE*& tree, int64_t& mode, int64_t& eq, int64_t options) {
    // -1 means that the source names no passing mode and the parameter decides.
    mode = lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN) ? int64_t{SYM_PARAM_MODE_BYVAL} : -1;
    tree = argExpression(dtype_Type(param->dtype), param->subtype, eq);
    // A second try for the first argument of a call without parentheses, made only if nothing was
    // read and no BYVAL was seen.
    if (!tree && !(options & PARSER_CALLOPT_INPARENS) && index == 0 && mode == -1 &&
        lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN)) {
        mode = SYM_PARAM_MODE_BYVAL;
        tree = argExpression(dtype_Type(param->dtype), param->subtype, eq);
    }
    if (tree && param->param.mode == SYM_PARAM_MODE_BYDESC && matchEmptyBrackets()) {
        // An explicit BYVAL contradicts passing by descriptor. After the error the descriptor mode
        // wins, so parsing goes on with a mode that fits the parameter.
        if (mode == SYM_PARAM_MODE_BYVAL) err_Report(22);
        mode = SYM_PARAM_MODE_BYDESC;
    }
    // Three cases of an omitted argument: a variadic parameter ends the list, a required one gets
    // error 1 and a placeholder value, and one with a default leaves tree null for ast_AddArgument
    // to fill in.
    if (!tree) {
        if (isVariadic(param)) return false;
        if (!hasDefault(param)) {
            err_Report(1);
            tree = ast_NewDefaultValue(param->dtype, param->subtype);
        }
    }
    if (mode != -1 && mode != param->param.mode && !isVariadic(param) && mode != SYM_PARAM_MODE_BYVAL) {
        err_Report(22);
        mode = param->param.mode;
    }
    return true;
}

// One argument before the overload is known.
void callArgUnmatched(int64_t index, CALL_ARG* rec, int64_t& eq, int64_t options) {
    rec->mode = lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN) ? int64_t{SYM_PARAM_MODE_BYVAL} : -1;
    // No expected type can be given, as the candidates may differ in this parameter. For the same
    // reason the empty brackets below are accepted after any argument, and the mode is left for
    // the overload search to judge.
    rec->expr = argExpression(DTYPE_INVALID, nullptr, eq);
    if (!rec->expr && !(options & PARSER_CALLOPT_INPARENS) && index == 0 && rec->mode == -1 &&
        lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN)) {
        rec->mode = SYM_PARAM_MODE_BYVAL;
        rec->expr = argExpression(DTYPE_INVALID, nullptr, eq);
    }
    if (rec->expr && matchEmptyBrackets()) {
        if (rec->mode == SYM_PARAM_MODE_BYVAL) err_Report(22);
        rec->mode = SYM_PARAM_MODE_BYDESC;
    }
}

// The pointer through which a virtual method is called, or null for a direct call. Calling an
// abstract method non-virtually is reported, yet still yields null so that a tree can be built.
AST_NODE* methodCallTarget(SYMBOL* method, AST_NODE* instance, int64_t options) {
    if (options & PARSER_CALLOPT_NONVIRTUAL) {
        if (method->pattrib & SYM_PROC_FLAGS_ABSTRACT) err_Report(307);
        return nullptr;
    }
    if (!(method->pattrib & (SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT)) || !instance) return nullptr;
    // A clone, because the instance tree itself stays in the argument list and becomes the first
    // argument.
    return ast_BuildVirtualProcPtr(method, ast_CloneTree(instance));
}

// Warns when the only argument holds a top-level "=" and some candidate returns by reference: in
// "f x = 1" the text "x = 1" is passed as a comparison, though an assignment to the result may
// have been meant.
void warnEqualityArg(int64_t count, int64_t eq, SYMBOL* proc) {
    if (count != 1 || !eq) return;
    bool byref = false;
    // Without the overloaded flag only proc itself is looked at; with it the walk follows nextovl
    // until a by-reference result is found.
    for (SYMBOL* p = proc; p && !byref; p = (proc->pattrib & SYM_PROC_FLAGS_OVERLOADED) ? p->proc.nextovl : nullptr)
        byref = (p->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    if (byref) err_ReportWarning(34);
}

// The access and method rules; false (with the error) when the call cannot
// be built. On success the instance is first in args (methods) or dropped.
bool prepareInstance(SYMBOL* qualifier, SYMBOL* proc, CALL_ARGLIST* args, int64_t& options, AST_NODE*& target) {
    if (!sym_CheckAccess(proc)) {
        err_ReportEx((proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) ? 205 : 202, sym_ProcDisplayName(proc), 0,
                     ERR_FLAG_COMMA);
        return false;
    }
    if (proc->pattrib & SYM_PROC_FLAGS_METHOD) {
        if (!(options & PARSER_CALLOPT_HASINSTANCE)) {
            SYMBOL* self = thisParamVar();
            // The current method's own instance can stand in only for an unqualified call made
            // inside a method.
            if (qualifier || !self) {
                err_Report(214);
                return false;
            }
            // Prepended, since the instance has to line up with the first parameter, ahead of
            // arguments already given.
            CALL_ARG* rec = parser_NewCallArg(args, true);
            rec->expr = ast_BuildFieldAccess(self, nullptr, 0);
            rec->mode = -1;
            options |= PARSER_CALLOPT_HASINSTANCE;
        }
        // Set only after all checks have passed: on a false return target still holds the caller's
        // ptrExpr, which the caller then frees once.
        target = methodCallTarget(proc, args->head ? args->head->expr : nullptr, options);
        return true;
    }
    // A procedure that is no method was called through an instance. The record is unlinked by
    // hand, with tail and count kept in step, and the flag is cleared so that it agrees with the
    // list.
    if ((options & PARSER_CALLOPT_HASINSTANCE) && args->head) {
        CALL_ARG* inst = args->head;
        args->head = inst->next;
        if (!args->head) args->tail = nullptr;
        --args->count;
        ast_DeleteTree(inst->expr);
        list_DeleteNode(&parserCtx.callArgs, inst);
        options &= ~int64_t(PARSER_CALLOPT_HASINSTANCE);
    }
    return true;
}

AST_NODE* callArgsOverloaded(SYMBOL* qualifier, SYMBOL* proc, AST_NODE* ptrExpr, CALL_ARGLIST* args,
                             int64_t options) {
    // n counts the arguments without the instance, beginning with those already given. maxargs is
    // compared with this number.
    int64_t start = args->count - ((options & PARSER_CALLOPT_HASINSTANCE) ? 1 : 0);
    int64_t n = start;
    int64_t eq = 0;
    int64_t maxArgs = proc->proc.maxargs;
    if (!(options & PARSER_CALLOPT_NOPARSE)) {
        // "<=" lets one argument too many be read so that it can be noticed. With maxArgs 2 and
        // "a, b, c", n reaches 3, error 1 is reported and n falls back to 2.
        while (n <= maxArgs && parser_ChainStep()) {
            CALL_ARG* rec = parser_NewCallArg(args, false);
            callArgUnmatched(n - start, rec, eq, options);
            if (!lex_Match(',', 0)) {
                // An empty last argument is not counted: "a," leaves n at 1 and its second record
                // is cut off below. An empty one followed by a comma does count and keeps its
                // place.
                if (rec->expr) ++n;
                break;
            }
            ++n;
        }
        if (n > maxArgs) {
            err_Report(1);
            skipArgs(options);
            n = maxArgs;
        }
    }
    // records beyond the n arguments (an omitted last one, or one too many) go
    int64_t keep = n + ((options & PARSER_CALLOPT_HASINSTANCE) ? 1 : 0);
    CALL_ARG* prev = nullptr;
    CALL_ARG* rec = args->head;
    for (int64_t i = 0; rec && i < keep; ++i) {
        prev = rec;
        rec = rec->next;
    }
    while (rec) {
        // Read before the record goes back to the pool.
        CALL_ARG* next = rec->next;
        ast_DeleteTree(rec->expr);
        list_DeleteNode(&parserCtx.callArgs, rec);
        --args->count;
        rec = next;
    }
    if (prev) prev->next = nullptr;
    args->tail = prev;
    if (!prev) args->head = nullptr;

    warnEqualityArg(n, eq, proc);
    // The overload search gets the arguments only, so its list must match n and start after the
    // instance.
    CALL_ARG* first = args->head;
    if ((options & PARSER_CALLOPT_HASINSTANCE) && first) first = first->next;
    int64_t err = 0;
    int64_t findOpts = ((proc->pattrib & SYM_PROC_FLAGS_PROPERTY) && (options & PARSER_CALLOPT_PROPGET))
                           ? int64_t{SYM_FINDOPT_GETTER}
                           : 0;
    SYMBOL* chosen = sym_FindOverload(proc, n, first, err, findOpts);
    if (!chosen) {
        err_ReportParamError(proc, 0, nullptr, err ? err : 99);
        return callWithDefaults(proc, args, ptrExpr);
    }
    AST_NODE* target = ptrExpr;
    if (!prepareInstance(qualifier, chosen, args, options, target)) return callWithDefaults(chosen, args, ptrExpr);
    // prepareInstance replaced the target with a virtual pointer or null, so the given expression
    // has no owner left.
    if (target != ptrExpr) ast_DeleteTree(ptrExpr);
    AST_NODE* call = ast_NewCall(chosen, target);
    for (CALL_ARG* a = args->head; a; a = a->next) {
        AST_NODE* tree = a->expr;
        // The tree now passes to the call. Clearing the record keeps dropArgs from deleting it
        // again if this or a later argument fails.
        a->expr = nullptr;
        if (!ast_AddArgument(call, tree, DTYPE_INVALID, a->mode)) {
            err_Report(22);
            ast_DeleteTree(call);
            return callWithDefaults(chosen, args, nullptr);
        }
    }
    parser_FreeCallArgs(args);
    // A method's parameter list starts with the instance, so one more parameter is filled. With
    // three parameters, no method and n = 1, the parameters at i = 1 and i = 2 get a null tree,
    // which asks for their defaults.
    int64_t attached = n + ((chosen->pattrib & SYM_PROC_FLAGS_METHOD) ? 1 : 0);
    int64_t i = 0;
    for (SYMBOL* param = chosen->proc.params.head; param; param = param->next, ++i) {
        if (i < attached || isVariadic(param)) continue;
        if (!ast_AddArgument(call, nullptr, DTYPE_INVALID, -1)) {
            ast_DeleteTree(call);
            return ast_NewCallWithDefaults(chosen);
        }
    }
    return call;
}

}  // namespace

void parser_CallArgsInit() {
    list_Init(&parserCtx.callArgs, kCallArgsPerChunk, sizeof(CALL_ARG), LIST_FLAG_FREE | LIST_FLAG_LINK);
}

void parser_CallArgsEnd() { list_End(&parserCtx.callArgs); }

// Records come from the shared pool, so parser_CallArgsInit has to run first and they must go back
// through the same pool.
CALL_ARG* parser_NewCallArg(CALL_ARGLIST* list, bool prepend) {
    return sym_NewOvlArg(&parserCtx.callArgs, list, prepend);
}

void parser_FreeCallArgs(CALL_ARGLIST* list) { sym_FreeOvlArgs(&parserCtx.callArgs, list); }

// Decides whether "()" after value marks a whole array passed by descriptor. Returns -1 with the
// brackets unread if they are absent or value is no array; conversions around the value are looked
// through to find its symbol.
int64_t parser_ArrayArgMode(AST_NODE* value) {
    if (lex_CurrentToken(0) != '(' || lex_LookAhead(1, 0) != ')') return -1;
    SYMBOL* sym = ast_NodeSymbol(ast_SkipConvs(value));
    if (!parser_IsWholeArray(value) && !(sym && sym_IsArray(sym))) return -1;
    lex_SkipToken(0);
    lex_SkipToken(0);
    return SYM_PARAM_MODE_BYDESC;
}

// Consumes ptrExpr and the records in given on every path. Errors are reported here and still give
// a tree: an integer zero without a proc, otherwise a call, if need be one with zero values.
AST_NODE* parser_CallArgs(SYMBOL* qualifier, SYMBOL* proc, AST_NODE* ptrExpr, CALL_ARGLIST* given, int64_t options) {
    CALL_ARGLIST local{};
    CALL_ARGLIST* args = given ? given : &local;
    if (!proc) {
        dropArgs(args);
        ast_DeleteTree(ptrExpr);
        return parser_IntZero();
    }
    // A flagged procedure with a single overload takes the direct path below, where each argument
    // is parsed with its parameter's type known.
    if ((proc->pattrib & SYM_PROC_FLAGS_OVERLOADED) && proc->proc.nextovl)
        return callArgsOverloaded(qualifier, proc, ptrExpr, args, options);

    AST_NODE* target = ptrExpr;
    if (!prepareInstance(qualifier, proc, args, options, target)) return callWithDefaults(proc, args, ptrExpr);
    if (target != ptrExpr) ast_DeleteTree(ptrExpr);
    AST_NODE* call = ast_NewCall(proc, target);

    SYMBOL* param = proc->proc.params.head;
    // Arguments given beforehand, the instance included, are attached first. param moves along
    // with them, so that parsing resumes at the first unfilled parameter.
    for (CALL_ARG* a = args->head; a; a = a->next) {
        AST_NODE* tree = a->expr;
        a->expr = nullptr;
        AST_NODE* copy = parser_QbBeginImplicitArg(param, tree);
        // Type and subtype are noted before ast_AddArgument takes the tree over, as the tree may
        // not be read afterwards.
        DTYPE argType = tree ? ast_NodeDataType(tree) : DTYPE_INVALID;
        SYMBOL* argSub = tree ? tree->subtype : nullptr;
        AST_NODE* argNode = ast_AddArgument(call, tree, DTYPE_INVALID, a->mode);
        parser_QbNoteImplicitArg(param, call, argNode, copy, argType, argSub);
        if (!argNode) {
            ast_DeleteTree(call);
            // Null, because the pointer expression is by now either deleted or part of the call
            // just freed.
            return callWithDefaults(proc, args, nullptr);
        }
        if (param && !isVariadic(param)) param = param->next;
    }
    parser_FreeCallArgs(args);

    if (!param) {
        // Nothing is left to fill, but a call without its own parentheses may still carry an empty
        // pair. Content in it gives error 7 and is skipped.
        if (!(options & PARSER_CALLOPT_INPARENS) && lex_Match('(', 0)) {
            if (!lex_Match(')', 0)) {
                err_Report(7);
                parser_SkipUntil(')', true, 0, false);
            }
        }
        return call;
    }

    int64_t eq = 0;
    int64_t count = 0;
    if (!(options & PARSER_CALLOPT_NOPARSE)) {
        for (int64_t index = 0;; ++index) {
            if (!parser_ChainStep()) break;
            // Reached after a comma that follows the last parameter, as in "a, b, c" for two
            // parameters. The call keeps the arguments attached so far.
            if (!param) {
                err_Report(1);
                skipArgs(options);
                break;
            }
            AST_NODE* tree = nullptr;
            int64_t mode = -1;
            if (!callArg(param, index, tree, mode, eq, options)) break;
            AST_NODE* copy = parser_QbBeginImplicitArg(param, tree);
            DTYPE argType = tree ? ast_NodeDataType(tree) : DTYPE_INVALID;
            SYMBOL* argSub = tree ? tree->subtype : nullptr;
            AST_NODE* argNode = ast_AddArgument(call, tree, DTYPE_INVALID, mode);
            parser_QbNoteImplicitArg(param, call, argNode, copy, argType, argSub);
            if (!argNode) {
                skipArgs(options);
                ast_DeleteTree(call);
                return ast_NewCallWithDefaults(proc);
            }
            ++count;
            if (!isVariadic(param)) param = param->next;
            if (!lex_Match(',', 0)) break;
        }
    }
    warnEqualityArg(count, eq, proc);
    // A variadic parameter may stay empty, so it ends the walk. With parameters a, b = 2 and c = 3
    // and one argument read, two null trees are added for b and c.
    for (; param && !isVariadic(param); param = param->next) {
        if (!hasDefault(param)) {
            err_Report(1);
            ast_DeleteTree(call);
            return ast_NewCallWithDefaults(proc);
        }
        if (!ast_AddArgument(call, nullptr, DTYPE_INVALID, -1)) {
            ast_DeleteTree(call);
            return ast_NewCallWithDefaults(proc);
        }
    }
    return call;
}
