// Primary expressions: parenthesised expressions, "*" dereference, the
// address-of forms (@, VARPTR, STRPTR, SADD, PROCPTR), CAST and CPTR, NEW,
// the #if-only DEFINED and TYPEOF, and the atoms: literals and names resolved
// through the symbol table.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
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

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

bool needIndex() { return (parserCtx.exprFlags & PARSER_EXPR_NEEDINDEX) != 0; }

// The flag concerns only the start of the expression; once an operand is under way it must be
// gone, or a missing inner operand would pass as optional. Code that needs it later copies it
// first.
void clearOptional() { parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_OPTIONAL); }

// A "." inside WITH that starts a WITH member (not ".." of the global namespace).
bool atWithMember() {
    return parserCtx.withStmt && lex_CurrentToken(0) == '.' && lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) != '.';
}

// ")" closes an operand list: else error 7 and a skip over the next ")".
void expectCloseParen() {
    if (lex_Match(')', 0)) return;
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

// "(" opens the operand of VARPTR, STRPTR, PROCPTR; false after error 6.
bool expectOpenParen() {
    if (lex_Match('(', 0)) return true;
    err_Report(6);
    parser_SkipUntil(')', true, 0, false);
    return false;
}

// For errors inside an operand list whose "(" is already consumed: the skip goes past the closing
// ")". The result is a zero constant, not null, so that callers do not also report a missing
// expression. tree is given up here and may be null.
AST_NODE* failSkip(AST_NODE* tree, int64_t error, const char* detail = nullptr) {
    if (detail) err_ReportEx(error, detail, 0, ERR_FLAG_COMMA);
    else err_Report(error);
    ast_DeleteTree(tree);
    parser_SkipUntil(')', true, 0, false);
    return parser_IntZero();
}

// Exactly one pointer level: a pointer to a procedure pointer does not count.
bool isFunctionPtr(DTYPE dtype) { return dtype_Base(dtype) == DTYPE_BASE_FUNCTION && dtype_Ptrs(dtype) == 1; }

// STRPTR and SADD: the address of a string's characters.
AST_NODE* stringPointer() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (!expectOpenParen()) return parser_IntZero();
    AST_NODE* tree = parser_Primary(nullptr, nullptr);
    if (!tree) return failSkip(nullptr, 24);
    SYMBOL* sub = ast_NodeSubtype(tree);
    // An object of a string kind is converted first, so that the type read again below is the
    // string type and not the record.
    if (dtype_Type(ast_NodeDataType(tree)) == DTYPE_BASE_UDT && sub && sym_IsUdtClass(sub) &&
        (sub->udt.udtflags & (SYM_UDTFLAGS_ZSTRINGKIND | SYM_UDTFLAGS_WSTRINGKIND)))
        ast_UdtToStringCast(&tree);
    DTYPE dtype = dtype_Type(ast_NodeDataType(tree));
    if (!sym_IsStringType(dtype)) return failSkip(tree, 24);
    // The class is taken from beneath plain retyping conversions, since these do not change
    // whether the value has a place in memory.
    switch (ast_NodeClass(ast_SkipPlainRetypeConv(tree))) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_FIELD:
        case AST_CLASS_DEREF:
        case AST_CLASS_TYPEINI:
            break;
        default:
            // Only reports: the pointer is still built from the tree, so the parse continues as
            // usual up to ")".
            err_ReportEx(24, "for STRPTR", 0, ERR_FLAG_COMMA);
            break;
    }
    AST_NODE* result;
    // A variable-length string is a descriptor, so the pointer to its characters has to be read
    // from it. The other kinds hold their characters in place, so their own address will do once
    // it is retyped.
    if (dtype == DTYPE_BASE_STRING) {
        result = ast_BuildStrDataPtr(tree);
    } else {
        // A fixed-length string gives a ZSTRING pointer too; only WSTRING keeps its own character
        // type.
        DTYPE target = dtype_Make(dtype == DTYPE_BASE_WSTRING ? DTYPE_BASE_WSTRING : DTYPE_BASE_ZSTRING, 1);
        AST_NODE* addr = ast_NewAddressOf(tree);
        result = addr ? ast_NewConversion(target, nullptr, addr, AST_CONVOPT_NOCHECK, nullptr) : nullptr;
        if (!result) ast_DeleteTree(addr);
    }
    if (!result) result = parser_IntZero();
    expectCloseParen();
    // Allows indexing directly after the parenthesis, as in STRPTR(s)[0].
    return parser_PostfixChain(result);
}

}  // namespace

// ---- primary --------------------------------------------------------------------------------

AST_NODE* parser_Primary(SYMBOL* parent, SYM_CHAIN* chain) {
    // by the current token, also when a name's chain is pending: "@CAST(...)"
    // comes here with the keyword's chain
    int64_t token = lex_CurrentToken(0);
    switch (token) {
        case '@':
        case '*': {
            // Both operators come back to parser_Primary for their operand without any
            // parenthesis, so a long run of them would recurse without limit. The guard lives to
            // the end of this block and so covers the whole operand.
            PARSER_NESTGUARD guard;
            if (guard.tooDeep()) return parser_IntZero();
            clearOptional();
            return token == '@' ? parser_AddrOf() : parser_DerefExpression();
        }
        case '(': {
            // Read before the call because parser_ParenExpression clears the flag. With an
            // optional expression the parenthesis may belong to the caller's syntax, so what
            // follows it is left alone.
            bool optional = (parserCtx.exprFlags & PARSER_EXPR_OPTIONAL) != 0;
            AST_NODE* tree = parser_ParenExpression();
            return optional ? tree : parser_PostfixChain(tree);
        }
        case TOKEN_VARPTR:
        case TOKEN_STRPTR:
        case TOKEN_PROCPTR:
        case TOKEN_SADD:
            return parser_AddrOf();
        case TOKEN_CAST:
        case TOKEN_CPTR:
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            // 4 tells parser_Cast that the keyword was CPTR, 0 that it was CAST.
            return parser_PostfixChain(parser_Cast(token == TOKEN_CPTR ? 4 : 0));
        case TOKEN_NEW:
            return parser_PostfixChain(parser_NewExpression());
        case TOKEN_TYPEOF:
            // Outside a preprocessor condition TYPEOF, like DEFINED below, goes on to parser_Atom
            // as a normal name.
            if (parserCtx.exprFlags & PARSER_EXPR_PPCOND) return ast_NewStringLiteral(pp_TypeOfText().c_str());
            break;
        case TOKEN_DEFINED:
            if (parserCtx.exprFlags & PARSER_EXPR_PPCOND) return parser_DefinedFunction();
            break;
        default:
            break;
    }
    clearOptional();
    // parent qualifies only a chain that was passed in; without one, parser_Atom looks up the name
    // and its parent itself.
    return parser_Atom(chain ? parent : nullptr, chain);
}

// Returns null without an error if there is no "(", or if the expression is missing and was
// optional. Otherwise a missing expression gives error 9 and a zero constant.
AST_NODE* parser_ParenExpression() {
    if (lex_CurrentToken(0) != '(') return nullptr;
    lex_SkipToken(0);
    ++parserCtx.parenDepth;
    bool optional = (parserCtx.exprFlags & PARSER_EXPR_OPTIONAL) != 0;
    clearOptional();
    // These flags describe how the surrounding expression ends. Inside parentheses they must not
    // apply: where "=" would end the outer expression, "(a = b)" is still a comparison. The bits
    // that were set are put back afterwards.
    constexpr int64_t kCleared = PARSER_EXPR_EQENDS | PARSER_EXPR_GTENDS | PARSER_EXPR_NOINDEXPAREN;
    int64_t saved = parserCtx.exprFlags & kCleared;
    parserCtx.exprFlags &= ~kCleared;
    AST_NODE* tree = parser_Expression();
    parserCtx.exprFlags |= saved;
    if (!tree) {
        // The "(" has been consumed by now and parenDepth stays raised.
        if (optional) return nullptr;
        err_Report(9);
        parser_SkipUntil(')', true, 0, false);
        --parserCtx.parenDepth;
        return parser_IntZero();
    }
    if (lex_Match(')', 0)) {
        --parserCtx.parenDepth;
    } else if (!(optional && parserCtx.parenDepth > 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
        --parserCtx.parenDepth;
    }
    return tree;
}

// Counts the stars in a loop instead of recursing, then applies them all at once: "**p" reads p
// with a count of 2.
AST_NODE* parser_DerefExpression() {
    int64_t count = 0;
    while (lex_CurrentToken(0) == '*') {
        // Each star counts as a chain step, which bounds a run that the nesting guard sees only
        // once.
        if (!parser_ChainStep()) return parser_IntZero();
        lex_SkipToken(0);
        ++count;
    }
    // The operand is a whole primary, so anything attached to the name is resolved before the
    // dereferences are applied.
    AST_NODE* tree = parser_Primary(nullptr, nullptr);
    if (!tree) {
        err_Report(9);
        return parser_IntZero();
    }
    AST_NODE* result = ast_BuildDerefs(count, tree, ast_NodeDataType(tree), ast_NodeSubtype(tree));
    return result ? result : parser_IntZero();
}

// ---- address-of -------------------------------------------------------------------------------

AST_NODE* parser_AddrOf() {
    switch (lex_CurrentToken(0)) {
        case '@': {
            lex_SkipToken(0);
            SYMBOL* parent = nullptr;
            SYM_CHAIN* chain = nullptr;
            // A WITH member begins with "." and has no name to look up here, so it goes to
            // parser_AddrOfOperand without a chain.
            if (!atWithMember()) {
                chain = parser_Identifier(&parent, 50);
                // A procedure has to be caught before parser_Primary sees it, since there its name
                // would be parsed as a call and the address would be that of the result. "@f" and
                // "@f()" both mean the procedure.
                SYMBOL* proc = sym_ChainFindByClass(chain, SYMBOL_CLASS_PROC);
                if (proc) {
                    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
                    parser_SkipEmptyParens();
                    return parser_ProcPtrValue(parent, proc, false, false);
                }
            }
            return parser_AddrOfOperand(parent, chain);
        }
        case TOKEN_VARPTR: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (!expectOpenParen()) return parser_IntZero();
            AST_NODE* tree = parser_AddrOfOperand(nullptr, nullptr);
            expectCloseParen();
            // The parenthesis has closed the operand, so "VARPTR(x)[1]" indexes the address. After
            // "@" such a postfix is already part of the operand.
            return parser_PostfixChain(tree);
        }
        case TOKEN_PROCPTR: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (!expectOpenParen()) return parser_IntZero();
            AST_NODE* tree = parser_ProcPtrOperand();
            expectCloseParen();
            return parser_PostfixChain(tree);
        }
        case TOKEN_STRPTR:
        case TOKEN_SADD:
            return stringPointer();
        default:
            return nullptr;
    }
}

AST_NODE* parser_AddrOfOperand(SYMBOL* parent, SYM_CHAIN* chain) {
    AST_NODE* tree = parser_Primary(parent, chain);
    if (!tree) {
        err_Report(14);
        return parser_IntZero();
    }
    // The check looks beneath retyping conversions, but the address is taken of the full tree, so
    // the converted type is kept.
    AST_NODE* under = ast_SkipRetypeConv(tree);
    bool ok = false;
    switch (ast_NodeClass(under)) {
        case AST_CLASS_CALLCTOR:
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_DEREF:
        case AST_CLASS_TYPEINI:
            ok = true;
            break;
        case AST_CLASS_FIELD: {
            SYMBOL* field = ast_NodeSymbol(under);
            // A bit field shares its storage unit with others and has no address of its own.
            if (field && field->var.bitwidth >= 1) {
                err_Report(24);
                ast_DeleteTree(tree);
                return parser_IntZero();
            }
            ok = true;
            break;
        }
        default:
            break;
    }
    // Whatever is left, such as a constant or a computed value, has no place in memory to point
    // at.
    if (!ok) {
        err_ReportEx(24, "for @ or VARPTR", 0, ERR_FLAG_COMMA);
        ast_DeleteTree(tree);
        return parser_IntZero();
    }
    int64_t err = 0;
    // An operator @ overloaded for the operand's type comes before the plain address. No operator
    // with err 0 means that none exists; with err set the lookup failed and the operand is
    // dropped.
    SYMBOL* op = sym_FindSelfUopOverload(AST_OP_ADDROF, tree, err);
    if (op) {
        AST_NODE* call = ast_BuildCtorCall(op, tree);
        return call ? call : parser_IntZero();
    }
    if (err) {
        ast_DeleteTree(tree);
        return parser_IntZero();
    }
    AST_NODE* addr = ast_NewAddressOf(tree);
    if (!addr) {
        ast_DeleteTree(tree);
        return parser_IntZero();
    }
    return addr;
}

// No parenthesis at all is fine, and so is "()". Anything between them gives error 7 and is
// skipped through the next ")".
void parser_SkipEmptyParens() {
    if (!lex_Match('(', 0)) return;
    if (lex_Match(')', 0)) return;
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

// Reads the name and, after an optional comma, VIRTUAL, a procedure-pointer type, or both, the
// type choosing among overloads. Without the comma the expected type of the surrounding expression
// does that.
AST_NODE* parser_ProcPtrOperand() {
    SYMBOL* parent = nullptr;
    SYM_CHAIN* chain = parser_Identifier(&parent, 56);
    SYMBOL* sym = parser_LookupSymbolName(&parent, chain);
    if (!sym) return failSkip(nullptr, 8);
    if (sym->cls != SYMBOL_CLASS_PROC) return failSkip(nullptr, 24);
    parser_SkipEmptyParens();
    if (!lex_Match(',', 0)) return parser_ProcPtrValue(parent, sym, false, false);
    bool isVirtual = lex_Match(TOKEN_VIRTUAL, LEX_FLAG_SUFFIXWARN);
    bool explicitType = false;
    DTYPE dtype = DTYPE_BASE_ANY;
    SYMBOL* subtype = nullptr;
    if (lex_CurrentToken(0) != ')') {
        int64_t length = 0;
        bool fixedLen = false;
        if (!parser_DataType(dtype, subtype, length, fixedLen, 0)) return failSkip(nullptr, 24);
        // A plain ANY or ANY PTR is told apart by dtype_Type; only a single-level procedure
        // pointer makes the type explicit, and thereby a missing match an error.
        if (isFunctionPtr(dtype)) explicitType = true;
        else if (dtype_Type(dtype) != DTYPE_BASE_ANY) return failSkip(nullptr, 24);
    }
    // parser_ProcPtrValue reads the wanted signature from parserCtx, so the written type stands in
    // there for the one call. The error returns above come before this, so they leave the context
    // unchanged.
    DTYPE savedType = parserCtx.expectedType;
    SYMBOL* savedSubtype = parserCtx.expectedSubtype;
    parserCtx.expectedType = dtype;
    parserCtx.expectedSubtype = subtype;
    AST_NODE* result = parser_ProcPtrValue(parent, sym, explicitType, isVirtual);
    parserCtx.expectedType = savedType;
    parserCtx.expectedSubtype = savedSubtype;
    return result;
}

AST_NODE* parser_ProcPtrValue(SYMBOL* parent, SYMBOL* proc, bool explicitType, bool isVirtual) {
    (void)parent;
    // Without an explicit type only overloaded procedures are matched. If nothing fits, the
    // procedure as named is kept without an error; with an explicit type that is error 99.
    if (parserCtx.expectedSubtype && (explicitType || (proc->pattrib & SYM_PROC_FLAGS_OVERLOADED))) {
        SYMBOL* match = parser_MatchOverloadToType(proc, parserCtx.expectedSubtype);
        if (match) {
            proc = match;
        } else if (explicitType) {
            err_Report(99, true);
            return parser_IntZero();
        }
    }
    if (!sym_CheckAccess(proc)) err_ReportEx(202, sym_ProcDisplayName(proc), 0, ERR_FLAG_COMMA);
    // Runs after the overload has been chosen, so the callback gets the procedure whose address is
    // really taken.
    if (proc->proc.rtlcallback) proc->proc.rtlcallback(proc);
    if (isVirtual) {
        // The result is a slot number, not an address: vtable index 2 gives 0 and index 5 gives 3,
        // as the first two entries are not counted. A procedure that is not virtual gives -1.
        int64_t slot = (proc->pattrib & (SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT))
                           ? sym_ProcGetVtableIndex(proc) - 2
                           : -1;
        return ast_NewIntConst(slot, DTYPE_BASE_INTEGER, nullptr);
    }
    // An abstract procedure has no body to point at, so the value is a null pointer that still
    // carries the procedure's type.
    if (proc->pattrib & SYM_PROC_FLAGS_ABSTRACT) {
        AST_NODE* conv = ast_NewConversion(dtype_Make(DTYPE_BASE_FUNCTION, 1), sym_ProcPtrTypeOf(proc), parser_IntZero(),
                                           AST_CONVOPT_NOCHECK, nullptr);
        return conv ? conv : parser_IntZero();
    }
    AST_NODE* addr = ast_BuildVarAddress(proc);
    return addr ? addr : parser_IntZero();
}

SYMBOL* parser_MatchOverloadToType(SYMBOL* proc, SYMBOL* expected) {
    // Operators are looked up by operator id together with the signature; 0 is passed when the
    // procedure has no extension record.
    if (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) {
        SYM_PROCEXT* ext = sym_ProcGetExt(proc);
        return sym_FindOverloadBySignature(ext ? ext->opid : 0, proc, expected);
    }
    // An expected type that is not a procedure cannot choose, so proc comes back unchanged and the
    // caller sees a match.
    if (!expected || expected->cls != SYMBOL_CLASS_PROC) return proc;
    int64_t options = 0;
    // The getter and setter of a property share a name; an expected type with a result asks for
    // the getter.
    if ((proc->pattrib & SYM_PROC_FLAGS_PROPERTY) && sym_ProcHasResult(expected)) options = SYM_FINDOPT_GETTER;
    return sym_FindOverloadByParams(proc, expected, options);
}

// ---- CAST and CPTR ------------------------------------------------------------------------------

AST_NODE* parser_Cast(int64_t options) {
    // Entered with the keyword consumed and "(" current. The result is never null: each failure
    // ends in a default value or zero.
    bool isPtr = options == 4;
    if (!lex_Match('(', 0)) {
        err_Report(6);
        parser_SkipUntil(')', true, 0, false);
        return parser_IntZero();
    }
    // The type to go on with after an unusable one: ANY PTR for CPTR, INTEGER for CAST.
    DTYPE fallback = isPtr ? dtype_Make(DTYPE_BASE_ANY, 1) : DTYPE(DTYPE_BASE_INTEGER);
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
    if (!parser_DataType(dtype, subtype, length, fixedLen, 0)) {
        err_Report(17);
        // Stops before the comma, so the operand after a bad type is still parsed and checked.
        parser_SkipUntil(',', false, 0, false);
        dtype = fallback;
        subtype = nullptr;
    }
    // Decides whether the conversion gets the pointer error option: set for CPTR and also for CAST
    // when the written type is a pointer.
    bool ptrConv = isPtr;
    int64_t base = dtype_Base(dtype);
    if (dtype_IsPtr(dtype)) {
        // Only types without pointer levels reach the tests below, so ANY PTR is accepted where
        // ANY is not.
        ptrConv = true;
    } else if (base == DTYPE_BASE_ANY || base == DTYPE_BASE_FIXSTRING) {
        err_Report(24, true);
        dtype = fallback;
        subtype = nullptr;
        ptrConv = isPtr;
    } else if (isPtr) {
        // CPTR to a type that is no pointer is only a warning. For these integer types it depends
        // on the signedness option; for others, such as CPTR(DOUBLE, p), it is given regardless.
        switch (base) {
            case DTYPE_BASE_INTEGER:
            case DTYPE_BASE_UINTEGER:
            case DTYPE_BASE_ENUM:
            case DTYPE_BASE_LONG:
            case DTYPE_BASE_ULONG:
            case DTYPE_BASE_LONGINT:
            case DTYPE_BASE_ULONGINT:
                if (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_SIGNEDNESS) err_ReportWarning(27);
                break;
            default:
                err_ReportWarning(27);
                break;
        }
    }
    if (!lex_Match(',', 0)) err_Report(16);
    AST_NODE* expr = parser_Expression();
    if (!expr) {
        err_Report(9);
        // A default value of the target type stands in for the missing operand, so the conversion
        // below can run as usual.
        expr = ast_NewDefaultValue(dtype, subtype);
    }
    int64_t convOpts = AST_CONVOPT_EXPLICIT | AST_CONVOPT_CASTOPT | (ptrConv ? int64_t{AST_CONVOPT_PTRERROR} : 0);
    if (!(core_GetOption(CORE_OPT_WARNFLAGS) & (CORE_WARN_FUNCPTR | CORE_WARN_CONSTNESS)))
        convOpts |= AST_CONVOPT_NOFUNCPTRWARN;
    int64_t err = 0;
    AST_NODE* result = expr ? ast_NewConversion(dtype, subtype, expr, convOpts, &err) : nullptr;
    if (!result) {
        // A specific code from the conversion is preferred; 28 for CPTR and 20 for CAST are the
        // general ones. The operand was not taken over, so it is deleted here.
        err_Report(err ? err : (isPtr ? 28 : 20), true);
        ast_DeleteTree(expr);
        result = ast_NewDefaultValue(dtype, subtype);
        if (!result) result = parser_IntZero();
    }
    expectCloseParen();
    return result;
}

// ---- #if forms -----------------------------------------------------------------------------------

AST_NODE* parser_DefinedFunction() {
    // The name must stay unexpanded: after "#define X 1", DEFINED(X) has to look up X and not 1.
    lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NOMACRO);
    if (lex_CurrentToken(LEX_FLAG_NOMACRO) == '(') lex_SkipToken(LEX_FLAG_NOMACRO);
    else err_Report(6);
    SYMBOL* parent = nullptr;
    SYMBOL* sym = parser_LookupSymbolName(&parent, nullptr);
    expectCloseParen();
    // True is -1, all bits set, so that the bitwise NOT turns it into 0.
    return ast_NewIntConst(sym ? -1 : 0, DTYPE_BASE_INTEGER, nullptr);
}

// ---- atoms ----------------------------------------------------------------------------------------

AST_NODE* parser_Atom(SYMBOL* parent, SYM_CHAIN* chain) {
    // A pending chain means that the name is already resolved, so it is treated as an identifier
    // whatever the current token's class. Null means that no atom starts here; reporting that is
    // left to the caller.
    int64_t cls = chain ? int64_t{TOKEN_CLASS_IDENTIFIER} : lex_CurrentClass(0);
    switch (cls) {
        case TOKEN_CLASS_IDENTIFIER:
        case TOKEN_CLASS_KEYWORD:
        case TOKEN_CLASS_QUIRKWORD:
            if (!chain) chain = parser_Identifier(&parent, 50);
            return parser_IdentifierAtom(parent, chain);
        case TOKEN_CLASS_NUMBER:
            return parser_NumberLiteral(true);
        case TOKEN_CLASS_STRING:
            return parser_StringLiteral(true);
        case TOKEN_CLASS_OPERATOR:
            // In the qb dialect a word operator may also be a name, so it is tried through its own
            // chain.
            if (!isQb()) return nullptr;
            return parser_IdentifierAtom(parent, lex_CurrentTokenRecord()->chain);
        case TOKEN_CLASS_DELIMITER:
            if (lex_CurrentToken(0) != '.') return nullptr;
            // Inside WITH a single "." starts a member. Otherwise the dot can only introduce a
            // qualified name, which parser_Identifier resolves.
            if (atWithMember()) return parser_WithMember(needIndex());
            chain = parser_Identifier(&parent, 50);
            if (!chain) return nullptr;
            return parser_SymbolAtom(parent, chain, 0);
        default:
            return nullptr;
    }
}

AST_NODE* parser_IdentifierAtom(SYMBOL* parent, SYM_CHAIN* chain) {
    if (chain) {
        AST_NODE* tree = parser_SymbolAtom(parent, chain, 0);
        if (tree) return tree;
    }
    // In a preprocessor condition a name that gives no value stands for its own upper-case text:
    // abc becomes "ABC", so names can be compared with strings. The text must be read before the
    // token is skipped.
    if (parserCtx.exprFlags & PARSER_EXPR_PPCOND) {
        if (!parser_IsNameClass(lex_CurrentClass(0))) return nullptr;
        AST_NODE* lit = ast_NewStringLiteral(parser_UpperText().c_str());
        lex_SkipToken(0);
        return lit;
    }
    int64_t cls = lex_CurrentClass(0);
    if (!isQb() && cls != TOKEN_CLASS_IDENTIFIER) return nullptr;
    if (isQb() && !parser_IsNameClass(cls) && cls != TOKEN_CLASS_OPERATOR) return nullptr;
    // No symbol gave a value, so parser_Variable gets no chain and deals with the name as an
    // undeclared variable.
    return parser_Variable(nullptr, needIndex());
}

// The first symbol in chain order that can start an expression decides. Inside the switch a break
// only passes over the current symbol and the walk continues with its next homonym; null means
// that none fitted.
AST_NODE* parser_SymbolAtom(SYMBOL* parent, SYM_CHAIN* chain, int64_t callOpts) {
    if (isQb()) return parser_SymbolAtomQb(parent, chain);
    for (SYM_CHAIN* entry = chain; entry; entry = entry->next) {
        for (SYMBOL* sym = entry->sym; sym; sym = sym->homnext) {
            switch (sym->cls) {
                case SYMBOL_CLASS_VAR:
                    return parser_Variable(entry, needIndex());
                case SYMBOL_CLASS_CONST:
                    return parser_ConstantAtom(sym);
                case SYMBOL_CLASS_PROC:
                    return parser_ProcAtom(parent, sym, callOpts);
                case SYMBOL_CLASS_FIELD:
                    return parser_ThisField(parent, needIndex(), callOpts);
                case SYMBOL_CLASS_KEYWORD:
                    // BASE is a keyword too, but it starts a member access and must be caught
                    // before the built-in functions.
                    if (lex_CurrentToken(0) == TOKEN_BASE) return parser_BaseAccess();
                    return parser_BuiltinFunction(sym);
                case SYMBOL_CLASS_STRUCT:
                case SYMBOL_CLASS_CLASS:
                    // A type name is an expression only if it can be constructed, as in T(1).
                    // Without a constructor the search goes on, so another symbol of the same name
                    // can still be found.
                    if (!sym_UdtGetCtor(sym)) break;
                    parser_CheckAbstractUdt(DTYPE_BASE_UDT, sym);
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    return parser_PostfixChain(parser_UdtCtorCall(sym));
                case SYMBOL_CLASS_TYPEDEF:
                    // An alias is resolved to the type behind it, and the constructor called is
                    // that of the subtype.
                    if (!sym_SymbHasCtor(sym) || !sym->subtype) break;
                    parser_CheckAbstractUdt(DTYPE_BASE_UDT, sym->subtype);
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    return parser_PostfixChain(parser_UdtCtorCall(sym->subtype));
                case SYMBOL_CLASS_RESERVED:
                    err_Report(325);
                    break;
                default:
                    break;
            }
        }
    }
    return nullptr;
}

namespace {

// Base type and pointer levels of a symbol match a suffix type; the string
// suffix matches every string type.
bool qbSuffixMatches(const SYMBOL* sym, DTYPE dtype) {
    DTYPE t = dtype_Type(sym->dtype);
    // So a name written with "$" finds a STRING * 10 as well as a STRING.
    if (dtype == DTYPE_BASE_STRING)
        return t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_STRING || t == DTYPE_BASE_FIXSTRING;
    return t == dtype_Type(dtype);
}

}  // namespace

// In qb the type is part of the name: a% and a$ are two variables. Symbols that do not fit the
// written suffix or the default type are passed over before their class is considered.
AST_NODE* parser_SymbolAtomQb(SYMBOL* parent, SYM_CHAIN* chain) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    DTYPE suffixType = tok->suffix ? tok->dtype : DTYPE_INVALID;
    DTYPE defType = sym_DefTypeOfName(tok->text);
    for (SYM_CHAIN* entry = chain; entry; entry = entry->next) {
        SYMBOL* candidate = nullptr;
        for (SYMBOL* sym = entry->sym; sym; sym = sym->homnext) {
            bool matches;
            if (suffixType != DTYPE_INVALID) {
                // INPUT$ is the built-in whatever INPUT's own type
                matches = qbSuffixMatches(sym, suffixType) ||
                          (sym->cls == SYMBOL_CLASS_KEYWORD && sym->key.id == TOKEN_INPUT &&
                           suffixType == DTYPE_BASE_STRING);
            } else {
                // Without a suffix only variables typed by suffix or letter can be ruled out. If
                // the default type is SINGLE, "a" does not find a$, but it does find a variable
                // declared as "a AS STRING".
                matches = !(sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_SUFFIXED) &&
                            !qbSuffixMatches(sym, defType));
            }
            if (!matches) continue;
            switch (sym->cls) {
                case SYMBOL_CLASS_CONST:
                    return parser_ConstantAtom(sym);
                case SYMBOL_CLASS_PROC:
                    // A library function whose name carries a suffix answers only when the suffix
                    // is written; the bare name stays free for a variable.
                    if (suffixType == DTYPE_INVALID && (sym->state & SYM_STATE_RTLPROC) &&
                        (sym->attrib & SYM_ATTR_SUFFIXED))
                        break;
                    return parser_ProcAtom(parent, sym, 0);
                case SYMBOL_CLASS_KEYWORD:
                    if (suffixType == DTYPE_INVALID && (sym->attrib & SYM_ATTR_SUFFIXED)) break;
                    return parser_BuiltinFunction(sym);
                case SYMBOL_CLASS_VAR:
                    // The first visible variable is only remembered, because a constant, procedure
                    // or keyword later in the same homonym list takes precedence over it.
                    if (!candidate && sym_IsVisibleVar(sym)) candidate = sym;
                    break;
                default:
                    break;
            }
        }
        // Checked once per chain entry, so a variable found here wins over anything in later
        // entries.
        if (candidate) return parser_VariableAccess(candidate, needIndex());
    }
    return nullptr;
}

// Resolves BASE, or a run such as BASE.BASE, to the field that holds the base part and then
// continues as with any member. Each failure skips the rest of the statement and gives zero.
AST_NODE* parser_BaseAccess() {
    SYMBOL* proc = coreEnv.currentProc;
    auto fail = [](int64_t error) {
        err_Report(error);
        parser_SkipUntil(-1, false, 0, false);
        return parser_IntZero();
    };
    if (!proc || !(proc->pattrib & SYM_PROC_FLAGS_METHOD)) return fail(294);
    SYMBOL* udt = parser_ProcUdt(proc);
    SYMBOL* baseField = nullptr;
    // Each round climbs one level. In a method of C, derived from B, derived from A, "BASE.BASE.x"
    // takes the base field of C, then that of B, and looks for x in A. Climbing past the topmost
    // type gives error 295.
    for (;;) {
        baseField = udt && sym_IsUdtClass(udt) ? udt->udt.base : nullptr;
        if (!baseField) return fail(295);
        lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
        if (!lex_Match('.', LEX_FLAG_NODOTTEDNAME)) return fail(120);
        if (lex_CurrentToken(0) != TOKEN_BASE) break;
        udt = baseField->subtype;
    }
    // The chain made of the base field alone leads parser_SymbolAtom to its field case. Calls are
    // marked non-virtual so that BASE.f() runs the base type's f; virtual dispatch would reach the
    // override again, often the very method making the call.
    return parser_SymbolAtom(baseField->subtype, sym_NewLookupChain(baseField), PARSER_CALLOPT_NONVIRTUAL);
}
