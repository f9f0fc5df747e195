// Statements that begin with a name or with a keyword standing for one: calls
// with or without parentheses, property accesses, assignments to variables,
// fields and constants, the function-result assignment, constructor
// chaining, the BASE initialiser and BASE members, CALL and DELETE, and
// members of the WITH object.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parses statements that begin with a name and adds their calls and assignments to the tree.
// parser_IdentStatement dispatches on the token, parser_SymbolStatement on the class of the symbol
// found, and from there a procedure goes through parser_PropertyAccess and other operands to the
// assignment parser. In the functions returning bool, true mostly means that the statement was
// dealt with, even if only by an error and a skip, and false leaves it to the caller. Result style
// and BASE initialiser are kept in the procedure's extension record, so one statement can be
// checked against earlier ones.
bool atModuleLevel() { return coreEnv.currentProc == coreEnv.mainProc; }

bool currentIs(SYM_PROC_FLAGS flag) {
    return coreEnv.currentProc && (coreEnv.currentProc->pattrib & flag) != 0;
}

bool needIndex() { return (parserCtx.exprFlags & PARSER_EXPR_NEEDINDEX) != 0; }

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

// A qualified name whose walk failed (it has reported) can begin no
// statement: the statement is dropped so that the next one of the line is
// parsed, instead of the assignment parser stopping at the rest of it.
bool qualifiedFailed(const SYMBOL* parent, const SYM_CHAIN* chain) {
    // Parent without chain is how parser_Identifier signals a failed qualified name. An
    // unqualified unknown name has neither and is passed on.
    if (!parent || chain) return false;
    skipStatement();
    return true;
}

// Returns true so that callers can return it directly: a reported statement counts as handled and
// nobody tries to parse it again.
bool reportAndSkip(int64_t error) {
    err_Report(error);
    skipStatement();
    return true;
}

// The instance (THIS) parameter's variable of the current method, or null.
SYMBOL* thisVar() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_METHOD)) return nullptr;
    // The instance is the first parameter of a method, so an empty parameter list gives null.
    SYMBOL* first = proc->proc.params.head;
    return first ? first->param.var : nullptr;
}

void closeParenOrSkip() {
    if (lex_Match(')', 0)) return;
    // After the error the tokens up to the closing parenthesis are given up, so that parsing
    // resumes behind the argument.
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

}  // namespace

// ---- dispatch ------------------------------------------------------------------------------------

bool parser_IdentStatement() {
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB) return parser_QbIdentStatement();
    int64_t cls = lex_CurrentClass(0);
    SYMBOL* parent = nullptr;
    switch (cls) {
        case TOKEN_CLASS_IDENTIFIER:
        case TOKEN_CLASS_QUIRKWORD: {
            SYM_CHAIN* chain = parser_Identifier(&parent, 0x32);
            // The order matters: a failed qualified name is dropped first, and only then is the
            // chain, which may still be null, tried as a statement.
            return qualifiedFailed(parent, chain) || parser_SymbolStatement(parent, chain, false, 0);
        }
        case TOKEN_CLASS_KEYWORD:
            switch (lex_CurrentToken(0)) {
                case TOKEN_FUNCTION:
                    // At module level there is no result to set and the statement is dropped.
                    // Inside an operator or property the wrong keyword is only reported, and the
                    // value is still parsed and assigned.
                    if (atModuleLevel()) return reportAndSkip(254);
                    if (currentIs(SYM_PROC_FLAGS_OPERATOR)) err_Report(157);
                    else if (currentIs(SYM_PROC_FLAGS_PROPERTY)) err_Report(192);
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    parser_MatchAssignOp();
                    parser_ResultAssignment(false);
                    return true;
                case TOKEN_OPERATOR:
                    // Stricter than FUNCTION and PROPERTY: outside an operator the whole statement
                    // is dropped, even within another procedure.
                    if (!currentIs(SYM_PROC_FLAGS_OPERATOR)) return reportAndSkip(144);
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    parser_MatchAssignOp();
                    parser_ResultAssignment(false);
                    return true;
                case TOKEN_PROPERTY:
                    if (atModuleLevel()) return reportAndSkip(193);
                    // Reached only inside a procedure, so the error is given and the assignment
                    // goes on to that procedure's own result.
                    if (!currentIs(SYM_PROC_FLAGS_PROPERTY)) err_Report(193);
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    parser_MatchAssignOp();
                    parser_ResultAssignment(false);
                    return true;
                case TOKEN_CONSTRUCTOR:
                    parser_CtorChainStatement();
                    return true;
                case TOKEN_BASE:
                    // With a period after it BASE names the base part of the instance; without one
                    // it is the initialiser of that part in a constructor.
                    if (lex_LookAhead(1, 0) == '.') return parser_BaseMemberStatement();
                    parser_BaseInitStatement();
                    return true;
                case TOKEN_CALL: {
                    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_CALL)) {
                        err_ReportNotInDialect(DIALECT_FEAT_CALL, 146, nullptr);
                        skipStatement();
                        return true;
                    }
                    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
                        skipStatement();
                        return true;
                    }
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    SYM_CHAIN* chain = parser_Identifier(&parent, 0x22);
                    if (!chain) {
                        err_Report(14);
                        return true;
                    }
                    // The true marks the explicit CALL, which makes the later steps reject
                    // anything that is not a call with error 17.
                    return parser_SymbolStatement(parent, chain, true, 0);
                }
                default:
                    return false;
            }
        case TOKEN_CLASS_OPERATOR:
            if (lex_CurrentToken(0) != TOKEN_DELETE) return false;
            parser_DeleteStatement();
            return true;
        case TOKEN_CLASS_DELIMITER: {
            if (lex_CurrentToken(0) != '.') return false;
            // Inside WITH, ".x" is a member of the WITH object while "..x" is the global x, so a
            // second period sends the name to the ordinary walk.
            if (parserCtx.withStmt && lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) != '.') {
                AST_NODE* member = parser_WithMember(needIndex());
                if (!member) return false;
                return parser_AssignOrCallStatement(member);
            }
            SYM_CHAIN* chain = parser_Identifier(&parent, 0x32);
            return qualifiedFailed(parent, chain) || parser_SymbolStatement(parent, chain, false, 0);
        }
        default:
            return false;
    }
}

bool parser_SymbolStatement(SYMBOL* parent, SYM_CHAIN* chain, bool isCall, int64_t callOpts) {
    for (SYM_CHAIN* entry = chain; entry; entry = entry->next) {
        // The first symbol of a class that can begin a statement decides, over all homonyms and
        // then over the next chain entries. Types, namespaces and the like are passed over: for a
        // type and a procedure of the same name, the procedure is taken.
        for (SYMBOL* sym = entry->sym; sym; sym = sym->homnext) {
            switch (sym->cls) {
                case SYMBOL_CLASS_PROC:
                    return parser_ProcNameStatement(parent, sym, isCall, callOpts);
                case SYMBOL_CLASS_VAR:
                    return parser_OperandStatement(parser_Variable(entry, needIndex()), isCall);
                case SYMBOL_CLASS_FIELD:
                    return parser_OperandStatement(parser_ThisField(parent, needIndex(), callOpts), isCall);
                case SYMBOL_CLASS_CONST:
                    return parser_OperandStatement(parser_ConstantAtom(sym), isCall);
                case SYMBOL_CLASS_KEYWORD:
                    return parser_BuiltinStatement(sym->key.id);
                default:
                    break;
            }
        }
    }
    return false;
}

bool parser_OperandStatement(AST_NODE* operand, bool isCall) {
    if (!operand) return false;
    // Conversions are looked through, since a call's result may be wrapped in them. A rejected
    // operand was never added to the tree, so it must be deleted here.
    if (isCall && ast_NodeClass(ast_SkipConvs(operand)) != AST_CLASS_CALL) {
        ast_DeleteTree(operand);
        return reportAndSkip(17);
    }
    return parser_AssignOrCallStatement(operand);
}

bool parser_ProcNameStatement(SYMBOL* parent, SYMBOL* proc, bool isCall, int64_t callOpts) {
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        skipStatement();
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    bool assign = parser_IsAssignToken(lex_CurrentToken(0));
    bool resultAssign = false;
    // An assignment after a procedure's name normally sets the function result. For a property it
    // normally calls the setter, except inside its own getter, recognised by having a single
    // parameter: there "P = 5" sets the result, while in a setter with two parameters it is a
    // property set.
    if (assign) {
        resultAssign = true;
        if (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) {
            SYMBOL* curr = coreEnv.currentProc;
            bool ownGetter = curr && (curr->pattrib & SYM_PROC_FLAGS_PROPERTY) && curr->proc.paramcount == 1 &&
                             sym_IsOverloadOf(proc, curr);
            resultAssign = ownGetter;
        }
    }
    if (!resultAssign) {
        AST_NODE* target = parser_PropertyAccess(parent, proc, nullptr, nullptr, 0, callOpts);
        // Null means that the call was already added as a statement or given up after an error.
        // Anything else is a place to assign to, such as a field of the result.
        if (target) parser_AssignToLValue(target);
        return true;
    }
    // Setting the result by name works only inside the procedure itself or an overload of it.
    // Elsewhere the statement is dropped with 317, or with 17 after CALL.
    if (!isCall && sym_IsOverloadOf(proc, coreEnv.currentProc)) {
        parser_MatchAssignOp();
        parser_ResultAssignment(false);
        return true;
    }
    return reportAndSkip(isCall ? 17 : 317);
}

void parser_AddInstanceArg(SYMBOL* proc, AST_NODE* instance, CALL_ARGLIST* args, int64_t& callOpts) {
    SYMBOL* udt = parser_ProcUdt(proc);
    // A method inherited from another type expects an instance of the type that declares it. If
    // the conversion gives null, the unconverted instance is passed.
    if (udt && ast_NodeSubtype(instance) != udt) {
        AST_NODE* conv = ast_NewConversion(DTYPE_BASE_UDT, udt, instance, 0, nullptr);
        if (conv) instance = conv;
    }
    CALL_ARG* arg = parser_NewCallArg(args, true);
    arg->expr = instance;
    // A constant instance is passed by value; for others -1 sets no explicit mode.
    arg->mode = ast_NodeClass(instance) == AST_CLASS_CONST ? int64_t{SYM_PARAM_MODE_BYVAL} : -1;
    // callOpts is a reference, so the caller's options change too and tell parser_CallArgs that
    // the list already holds an instance.
    callOpts |= PARSER_CALLOPT_HASINSTANCE;
}

AST_NODE* parser_PropertyAccess(SYMBOL* parent, SYMBOL* proc, AST_NODE* ptrExpr, AST_NODE* instance,
                                int64_t parensMode, int64_t callOpts) {
    CALL_ARGLIST args{};
    if (instance) parser_AddInstanceArg(proc, instance, &args, callOpts);
    bool propertySet = false;
    if (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) {
        bool indexed = false;
        if (lex_CurrentToken(0) == '(') {
            lex_SkipToken(0);
            indexed = true;
            AST_NODE* index = parser_Expression();
            if (!index) {
                err_Report(9);
                // A zero stands in for the missing index, so the argument list stays complete and
                // parsing can go on after the error.
                index = parser_IntZero();
            }
            CALL_ARG* arg = parser_NewCallArg(&args, false);
            arg->expr = index;
            arg->mode = -1;
            closeParenOrSkip();
        }
        SYMBOL* udt = parser_ProcUdt(proc);
        uint32_t flags = udt ? udt->udt.udtflags : 0;
        if (parser_IsAssignToken(lex_CurrentToken(0))) {
            propertySet = true;
            // The type's flags say which accessors exist: "obj.P(1) = 5" needs PROPIDXSET or gives
            // 197, "obj.P = 5" needs PROPSET or gives 195. Without a type the flags are 0, so the
            // error is given as well.
            int64_t error = indexed ? ((flags & SYM_UDTFLAGS_PROPIDXSET) ? 0 : 197)
                                    : ((flags & SYM_UDTFLAGS_PROPSET) ? 0 : 195);
            if (error) {
                err_Report(error, indexed);
                // The expressions are deleted while the list can still be walked;
                // parser_FreeCallArgs comes after.
                for (CALL_ARG* a = args.head; a; a = a->next) ast_DeleteTree(a->expr);
                parser_FreeCallArgs(&args);
                return nullptr;
            }
            // With the assignment operator gone, the value to set is next in line for
            // parser_CallArgs.
            lex_SkipToken(0);
        } else {
            callOpts |= PARSER_CALLOPT_PROPGET;
            // A missing getter is only reported and the call is still built, whereas a missing
            // setter gives up above.
            if (indexed ? !(flags & SYM_UDTFLAGS_PROPIDXGET) : !(flags & SYM_UDTFLAGS_PROPGET))
                err_Report(indexed ? 196 : 194, indexed);
        }
        // From here on -1 means that parentheses are required and 0 that they are optional. A
        // property has already read its index, so it takes 0; a call through a pointer is raised
        // to -1, and a procedure without parameters is lowered from -1 to 0.
        parensMode = 0;
    } else if (parensMode == 0 && ptrExpr) {
        parensMode = -1;
    } else if (parensMode == -1 && proc->proc.paramcount == 0) {
        parensMode = 0;
    }
    if (parensMode == -1 && !lex_Match('(', 0)) err_Report(6);
    int64_t savedDepth = parserCtx.parenDepth;
    // Counting starts afresh so that parentheses of an enclosing expression are not closed by this
    // call; the old depth is put back afterwards.
    parserCtx.parenDepth = 0;
    if (parensMode == -1) parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_OPTIONAL);
    else parserCtx.exprFlags |= PARSER_EXPR_OPTIONAL;
    AST_NODE* call = parser_CallArgs(parent, proc, ptrExpr, &args, callOpts);
    if (parensMode == -1 || parserCtx.parenDepth > 0) {
        // One open parenthesis is accounted for by the match that follows, the rest by the loop.
        // With a depth of 2 the count drops to 1, the match takes the first closing parenthesis,
        // and the loop skips to the second.
        if (parensMode != -1) --parserCtx.parenDepth;
        if (lex_Match(')', 0)) {
            for (; parserCtx.parenDepth > 0; --parserCtx.parenDepth) parser_SkipUntil(')', true, 0, false);
        } else {
            err_Report(7);
            parser_SkipUntil(')', true, 0, false);
        }
    }
    parserCtx.parenDepth = savedDepth;
    parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_OPTIONAL);
    // A property set is complete with its value. Other results may go on with a member access or
    // index, which can turn the call into something assignable.
    if (!propertySet) {
        call = parser_PostfixChain(ast_DerefByrefResult(call));
        if (!call) return nullptr;
    }
    // Null tells the caller that nothing is left to assign, because the call now belongs to the
    // procedure's tree.
    if (parser_CallAsStatement(call)) return nullptr;
    return call;
}

bool parser_CallAsStatement(AST_NODE* expr) {
    if (!expr) return false;
    AST_NODE* under = ast_SkipConvs(expr);
    if (ast_NodeClass(under) == AST_CLASS_CALL) {
        ast_AddStatement(ast_CallAsStatement(ast_RemoveConvs(expr)));
        return true;
    }
    // A result returned by reference can also be assigned to, as in "f(1) = 5". It becomes a plain
    // call only where the statement ends; otherwise false leaves the expression with the caller.
    if (ast_IsByrefResultDeref(expr) && parser_IsStatementEnd()) {
        ast_AddStatement(ast_CallAsStatement(ast_RemoveTopNode(expr)));
        return true;
    }
    return false;
}

// ---- function results ----------------------------------------------------------------------------------

int64_t parser_CtorArgMode(AST_NODE* value) { return parser_ArrayArgMode(value); }

bool parser_ResultAssignment(bool isReturn) {
    SYMBOL* proc = coreEnv.currentProc;
    SYMBOL* result = proc ? sym_ProcGetResultVar(proc) : nullptr;
    if (!result) return reportAndSkip(17);
    bool byref = (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    // For a type with a default constructor returned by value, RETURN and assignment to the result
    // must not be mixed in one procedure. After "FUNCTION = v", a later RETURN finds the ASSIGN
    // bit and reports 178; the reverse order reports 179.
    if (dtype_Type(proc->dtype) == DTYPE_BASE_UDT && sym_TypeHasDefCtor(proc->dtype, proc->subtype) && !byref) {
        if (isReturn && (ext->resultStyle & SYM_RESULTSTYLE_ASSIGN)) err_Report(178);
        else if (!isReturn && (ext->resultStyle & SYM_RESULTSTYLE_RETURN)) err_Report(179);
    }
    ext->resultStyle |= isReturn ? SYM_RESULTSTYLE_RETURN : SYM_RESULTSTYLE_ASSIGN;

    DTYPE resultType = dtype_Type(proc->dtype);
    DTYPE savedType = parserCtx.expectedType;
    SYMBOL* savedSubtype = parserCtx.expectedSubtype;
    // The value is parsed with the result type as the expected type. The old pair is restored
    // before any return, since this may be nested in other parsing.
    parserCtx.expectedType = resultType;
    parserCtx.expectedSubtype = proc->subtype;
    AST_NODE* value;
    // A by-reference function normally takes a variable here and stores its address. With BYVAL
    // the expression is used as given, without taking an address.
    if (byref && !lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN)) {
        value = parser_VarOrDeref(PARSER_VAROPT_INEXPR);
        if (value) {
            // A reference to a local would outlive the variable, and a call gives no lasting
            // variable to refer to. Both are reported, but the value is still processed.
            if (ast_TreeRefsLocal(value) || ast_NodeClass(value) == AST_CLASS_CALL) err_Report(272);
            if (ast_ArgMatchesType(proc->dtype, proc->subtype, value)) {
                value = ast_NewAddressOf(value);
            } else {
                err_Report(318);
                ast_DeleteTree(value);
                // A default pointer value replaces the mismatched operand, so that the assignment
                // below still gets a tree of a fitting type.
                value = ast_NewDefaultValue(dtype_AddrOf(proc->dtype), proc->subtype);
            }
        }
    } else {
        value = parser_Expression();
    }
    parserCtx.expectedType = savedType;
    parserCtx.expectedSubtype = savedSubtype;
    if (!value) return reportAndSkip(9);
    result->state |= SYM_STATE_ACCESSED;

    // RETURN of a type with a constructor builds the value directly in the result. If no
    // constructor call comes out of it, isCtor stays false and the value goes on to the assignment
    // below.
    if (isReturn && !byref && sym_TypeHasCtor(proc->dtype, proc->subtype)) {
        bool isCtor = false;
        value = ast_BuildCtorFromValue(result, value, parser_CtorArgMode(value), &isCtor);
        if (!value) return false;
        if (isCtor) {
            ast_AddStatement(ast_CallSetInstance(value, ast_BuildProcResultRef(proc, result)));
            return true;
        }
    }
    // RETURN leaves the result unconstructed: the value initialises it
    int64_t options = isReturn ? int64_t{AST_ASSIGNOPT_INIT} : 0;
    AST_NODE* assign = ast_NewAssign(ast_BuildProcResultRef(proc, result), value, options);
    if (!assign) {
        // A refused assignment has not taken over the value, so it is deleted here.
        ast_DeleteTree(value);
        err_Report(181);
        return true;
    }
    ast_AddStatement(assign);
    return true;
}

// ---- constructors and BASE --------------------------------------------------------------------------

void parser_CtorChainStatement() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)) {
        reportAndSkip(165);
        return;
    }
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    // Chaining must come before any other real statement and excludes an earlier BASE initialiser.
    // The error does not stop it: the call is still parsed and added.
    if (ast_FirstRealStatement(astCtx.proc) || ext->baseInit) err_Report(169);
    proc->state |= SYM_STATE_BASECTORCALLED;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    SYMBOL* self = thisVar();
    SYMBOL* udt = parser_ProcUdt(proc);
    SYMBOL* ctor = udt ? sym_UdtGetCtor(udt) : nullptr;
    if (!self || !ctor) {
        skipStatement();
        return;
    }
    // The chained constructor runs on the current instance, so THIS is passed as its instance
    // argument. The call is normally added as a statement inside parser_PropertyAccess, and only
    // an expression left over comes back to be deleted.
    AST_NODE* target = parser_PropertyAccess(nullptr, ctor, nullptr, ast_BuildFieldAccess(self, nullptr, 0), 0, 0);
    ast_DeleteTree(target);
}

void parser_BaseInitStatement() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)) {
        reportAndSkip(165);
        return;
    }
    SYMBOL* udt = parser_ProcUdt(proc);
    // The base is stored as a field of the type. The field is what gets initialised, and its
    // subtype is the base type itself.
    SYMBOL* baseField = udt ? udt->udt.base : nullptr;
    if (!baseField) {
        reportAndSkip(295);
        return;
    }
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    // Here, unlike in constructor chaining, a late or second initialiser is dropped, so the one
    // already stored is not overwritten.
    if (ast_FirstRealStatement(astCtx.proc) || ext->baseInit) {
        reportAndSkip(170);
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    SYMBOL* baseType = baseField->subtype;
    AST_NODE* init;
    // A base type with a constructor is initialised by a constructor call wrapped in an
    // initialiser tree; one without takes the same initialiser syntax as a variable.
    if (baseType && sym_UdtGetCtor(baseType)) {
        AST_NODE* call = ast_UnwrapCallCtor(parser_UdtCtorCall(baseType));
        init = ast_TypeIniBegin(DTYPE_BASE_UDT, baseType, true, 0);
        ast_TypeIniAddCtorCall(init, baseField, call, DTYPE_BASE_UDT, baseType);
        init = ast_TypeIniEnd(init, true);
    } else {
        init = parser_VarInitializer(baseField, 0, DTYPE_INVALID, nullptr);
    }
    // The tree is kept in the procedure's extension record and not added as a statement here.
    // Being set also marks that a BASE initialiser was given, which both checks for a first
    // statement read.
    ext->baseInit = init;
}

bool parser_BaseMemberStatement() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_METHOD)) return reportAndSkip(294);
    SYMBOL* udt = parser_ProcUdt(proc);
    SYMBOL* baseField = udt ? udt->udt.base : nullptr;
    if (!baseField) return reportAndSkip(295);
    // The two skips pass BASE and its period, so the loop starts at what follows them.
    lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
    lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    // Each further BASE climbs one level. With C extending B and B extending A, "BASE.BASE.x" in a
    // method of C starts at the field for B, moves to the one for A, and leaves x as the current
    // token.
    while (lex_CurrentToken(0) == TOKEN_BASE) {
        // A BASE that ends the name is an object and not a member, so it cannot begin a statement.
        if (lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) != '.') {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
            return reportAndSkip(120);
        }
        SYMBOL* next = baseField->subtype ? baseField->subtype->udt.base : nullptr;
        if (!next) return reportAndSkip(295);
        baseField = next;
        lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    }
    // The base field itself is the only candidate and its type the parent, while the member's name
    // is still unread. NONVIRTUAL is passed along so that a call reaches the base type's own
    // method and not an override.
    bool taken = parser_SymbolStatement(baseField->subtype, sym_NewLookupChain(baseField), false,
                                        PARSER_CALLOPT_NONVIRTUAL);
    // The leading tokens are already consumed, so no other parser could take the statement over;
    // it is dropped and counted as handled.
    if (!taken) skipStatement();
    return true;
}
