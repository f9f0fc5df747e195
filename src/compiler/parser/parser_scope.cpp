// The blocks that change what names mean or how long things live: SCOPE
// ... END SCOPE, NAMESPACE ... END NAMESPACE (with dotted names and anonymous
// namespaces), USING, EXTERN "mode" ... END EXTERN and WITH ... END WITH.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Opens and closes the blocks that change name lookup or lifetimes. An opener pushes a compound
// entry that keeps what its closer must undo: the saved in-scope flag, the namespace entered, the
// previous EXTERN mode or the scope node. The closer gets the entry through closerTop, restores
// the state and then pops it. A wrong namespace name, EXTERN mode or WITH operand is reported and
// replaced by a usable one, so that the entry is still pushed and the matching END finds it. USING
// opens no block and only imports.
constexpr int64_t kNamedNsMask = 0xFFFFFFDE;     // every kind but code and DATA
constexpr int64_t kAnonNsMask = 0xFFFFFFCE;      // ... and no EXTERN blocks
constexpr int64_t kExternMask = 0xFFFFFFDE;
constexpr int64_t kMaxNamespaceDepth = 63;
constexpr size_t kMaxNameLength = 128;

bool hasFeature(int64_t feature) { return (coreEnv.dialectFeatures & feature) != 0; }

// A closer's top check; on failure the statement is skipped.
COMPOUND_STMT* closerTop(int64_t kind) {
    // The entry stays on the stack; the caller pops it after restoring state. The two skips below
    // take END and the block's own word, and happen only when the check passed.
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(kind, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return nullptr;
    }
    parser_SkipKeyword();
    parser_SkipKeyword();
    return stmt;
}

// Keeps a following dot as a token of its own, which the loop in parser_NamespaceStatement tests
// for.
void skipNamespaceWord() { lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME); }

void namespaceEnter(COMPOUND_STMT* stmt, SYMBOL* ns) {
    if (!ns) ns = sym_AddNamespace(sym_NewLabelName().c_str(), nullptr);
    stmt->ns.namespaceSym = ns;
    stmt->ns.levels = 1;
    // With no symbol nothing is entered, and parser_EndNamespaceStatement skips its sym_NestLeave
    // on the same condition, which keeps the two paired.
    if (ns) sym_NestEnter(ns, false);
}

// The namespace one component of a NAMESPACE statement names: reopened when
// the current namespace declares it, else made (under a unique internal name
// when the name is missing or taken); first: the ALIAS clause may follow.
SYMBOL* namespaceComponent(bool first, bool& aliasGiven) {
    std::string name;
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_IDENTIFIER) {
        name = lex_CurrentText();
    } else if (cls == TOKEN_CLASS_QUIRKWORD && symCtx.currNs != sym_GlobalNamespace()) {
        name = lex_CurrentText();
    } else if (cls == TOKEN_CLASS_QUIRKWORD) {
        err_Report(4);
    } else {
        err_Report(14);
    }
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    // An empty name here follows an error reported above; the token is left unread, and a uniquely
    // named namespace lets the block open and close as usual.
    if (name.empty()) return sym_AddNamespace(sym_NewLabelName().c_str(), nullptr);
    skipNamespaceWord();

    SYMBOL* ns = sym_LookupByClass(symCtx.currNs, name.c_str(), SYMBOL_CLASS_NAMESPACE, false, false);
    // A reopened namespace returns before the ALIAS test, so an alias is read only when the
    // namespace is first made.
    if (ns) return ns;
    std::string alias;
    if (first && lex_CurrentToken(0) == TOKEN_ALIAS) {
        alias = parser_AliasClause();
        aliasGiven = true;
    }
    ns = sym_AddNamespace(name.c_str(), alias.empty() ? nullptr : alias.c_str());
    if (!ns) {
        err_ReportEx(4, name.c_str(), 0, ERR_FLAG_COMMA);
        ns = sym_AddNamespace(sym_NewLabelName().c_str(), nullptr);
    }
    return ns;
}

// The EXTERN modes: their SYM_MANGLING values.
int64_t externMode(const std::string& text) {
    // Case does not matter: "Windows-MS" gives 3. Zero means unknown, which parser_ExternBlock
    // reports and replaces by 1.
    std::string lower = util_LCase(text);
    if (lower == "c") return 1;
    if (lower == "windows") return 2;
    if (lower == "windows-ms") return 3;
    if (lower == "c++") return 4;
    if (lower == "rtlib") return 6;
    return 0;
}

// The temporaries the WITH expression made live to END WITH: they leave the
// registry of statement temporaries and get declarations of their own.
AST_NODE* withKeepTemps(SYMBOL* scope) {
    AST_NODE* chain = nullptr;
    if (!scope) return nullptr;
    // Relies on the scope holding only what the WITH expression made, so it must run before
    // parser_WithStatement creates its pointer temporary; otherwise that one could be declared
    // twice.
    for (SYMBOL* v = scope->scp.locals.head; v; v = v->next) {
        if (v->cls != SYMBOL_CLASS_VAR) continue;
        ast_TempForget(v);
        v->attrib &= ~SYM_ATTR_TEMPVAR;
        chain = ast_Link(chain, ast_NewDeclaration(v, false), 0);
    }
    return chain;
}

bool isRecordValue(const AST_NODE* tree) {
    return tree && dtype_Type(tree->dtype) == DTYPE_BASE_UDT;
}

}  // namespace

// ---- SCOPE ---------------------------------------------------------------------------------

void parser_ScopeStatement() {
    if (!hasFeature(DIALECT_FEAT_SCOPE)) {
        err_ReportNotInDialect(DIALECT_FEAT_SCOPE, 146, nullptr);
        parser_SkipBlock(TOKEN_SCOPE, TOKEN_SCOPE, 0);
        return;
    }
    parser_SkipKeyword();
    AST_NODE* scope = parser_BlockScopeBegin();
    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_SCOPE, PARSER_STMT_CODE);
    stmt->scope = scope;
    // With nested SCOPE blocks the outer one can save 0 while the inner one saves -1, so the inner
    // END SCOPE leaves the flag set and the outer one clears it.
    stmt->scopeBlock.savedInScope = (parserCtx.exprFlags & PARSER_EXPR_INSCOPE) ? -1 : 0;
    parserCtx.exprFlags |= PARSER_EXPR_INSCOPE;
}

void parser_EndScopeStatement() {
    COMPOUND_STMT* stmt = closerTop(TOKEN_SCOPE);
    if (!stmt) return;
    if (stmt->scopeBlock.savedInScope) parserCtx.exprFlags |= PARSER_EXPR_INSCOPE;
    else parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_INSCOPE);
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_CompoundPop(stmt);
}

// ---- NAMESPACE and USING --------------------------------------------------------------------------

void parser_NamespaceStatement() {
    if (!hasFeature(DIALECT_FEAT_NAMESPACE)) {
        err_ReportNotInDialect(DIALECT_FEAT_NAMESPACE, 146, nullptr);
        parser_SkipBlock(TOKEN_NAMESPACE, TOKEN_NAMESPACE, 0);
        return;
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_NAMESPACE)) {
        parser_SkipBlock(TOKEN_NAMESPACE, TOKEN_NAMESPACE, 0);
        return;
    }
    skipNamespaceWord();
    if (parser_IsStatementEnd()) {
        COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_NAMESPACE, kAnonNsMask);
        namespaceEnter(stmt, nullptr);
        ++parserCtx.namespaceDepth;
        return;
    }
    int64_t n = 0;
    COMPOUND_STMT* last = nullptr;
    bool aliasGiven = false;
    for (;;) {
        // The n levels opened by this statement are not in namespaceDepth yet. At depth 62,
        // NAMESPACE A.B opens A (62 + 0 + 1 = 63) and stops at B (62 + 1 + 1 = 64).
        if (parserCtx.namespaceDepth + n + 1 > kMaxNamespaceDepth) {
            // the levels opened so far stay, each closed by an END of its own
            err_Report(27);
            parser_SkipUntil(-1, false, 0, false);
            last = nullptr;
            break;
        }
        SYMBOL* ns = namespaceComponent(n == 0, aliasGiven);
        ++n;
        last = parser_CompoundPush(TOKEN_NAMESPACE, kNamedNsMask);
        namespaceEnter(last, ns);
        if (aliasGiven || lex_CurrentToken(LEX_FLAG_NODOTTEDNAME) != '.') break;
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    }
    // one END NAMESPACE closes every level of a dotted name
    if (last) last->ns.levels = n;
    parserCtx.namespaceDepth += n;
}

void parser_EndNamespaceStatement() {
    COMPOUND_STMT* stmt = closerTop(TOKEN_NAMESPACE);
    if (!stmt) return;
    int64_t n = stmt->ns.levels;
    parserCtx.namespaceDepth -= n;
    while (n > 0 && stmt) {
        SYMBOL* ns = stmt->ns.namespaceSym;
        if (ns) {
            sym_NestLeave(false);
            // cnt counts the closings of this namespace; from the second on it has been reopened,
            // and its imports are reactivated. lastsym moves to the current last member only after
            // that call.
            ++ns->ns.cnt;
            if (ns->ns.cnt >= 2) sym_ReactivateImports(ns);
            ns->ns.lastsym = ns->ns.members.tail;
        }
        parser_CompoundPop(stmt);
        stmt = parser_CompoundCheckTop(TOKEN_NAMESPACE, false);
        --n;
    }
}

void parser_UsingStatement() {
    if (!hasFeature(DIALECT_FEAT_NAMESPACE)) {
        err_ReportNotInDialect(DIALECT_FEAT_NAMESPACE, 146, nullptr);
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    skipNamespaceWord();
    do {
        int64_t cls = lex_CurrentClass(0);
        if (!parser_IsNameClass(cls) && lex_CurrentToken(0) != '.') {
            err_Report(14);
            parser_SkipUntil(',', false, 0, false);
            // In a do-while, continue goes to the condition, so the comma is still matched and one
            // wrong name does not stop the rest of the list.
            continue;
        }
        SYMBOL* sym = parser_DeclIdentifier(PARSER_IDOPT_ALLOWNS);
        if (sym && !parser_IsStatementEnd() && lex_CurrentToken(0) != ',') {
            // a qualified name whose last part names nothing
            err_Report(8);
            parser_SkipUntil(',', false, 0, false);
        } else if (sym) {
            if (sym->cls == SYMBOL_CLASS_NAMESPACE) sym_ImportIntoCurrent(sym);
            else err_Report(20);
        } else if (parser_IsNameClass(lex_CurrentClass(0)) && lex_CurrentTokenRecord()->chain) {
            err_Report(20);
            lex_SkipToken(0);
        } else {
            err_Report(parser_IsNameClass(lex_CurrentClass(0)) ? 8 : 14);
            parser_SkipUntil(',', false, 0, false);
        }
    } while (lex_Match(',', 0));
}

// ---- EXTERN ------------------------------------------------------------------------------------

void parser_ExternBlock() {
    if (!hasFeature(DIALECT_FEAT_EXTERN)) {
        err_ReportNotInDialect(DIALECT_FEAT_EXTERN, 146, nullptr);
        parser_SkipBlock(TOKEN_EXTERN, TOKEN_EXTERN, 0);
        return;
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_EXTERN)) {
        parser_SkipBlock(TOKEN_EXTERN, TOKEN_EXTERN, 0);
        return;
    }
    parser_SkipKeyword();
    int64_t mode = 1;
    if (lex_CurrentClass(0) == TOKEN_CLASS_STRING) {
        mode = externMode(lex_CurrentText());
        if (!mode) {
            err_Report(17);
            mode = 1;
        }
    } else {
        err_Report(17);
    }
    lex_SkipToken(0);
    if (lex_CurrentToken(0) == TOKEN_LIB) parser_LibClause();

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_EXTERN, kExternMask);
    // Saved per block so that EXTERN blocks can nest: "windows-ms" inside "c" sets 3, and its END
    // EXTERN brings back 1.
    stmt->externBlock.savedExternMode = symCtx.externMode;
    symCtx.externMode = mode;
}

void parser_EndExternStatement() {
    COMPOUND_STMT* stmt = closerTop(TOKEN_EXTERN);
    if (!stmt) return;
    symCtx.externMode = stmt->externBlock.savedExternMode;
    parser_CompoundPop(stmt);
}

// ---- WITH ----------------------------------------------------------------------------------------

void parser_WithStatement() {
    parser_SkipKeyword();
    // Opened before the expression is parsed, so that the temporaries it makes are locals of this
    // scope, where withKeepTemps looks for them.
    AST_NODE* scope = parser_BlockScopeBegin();
    AST_NODE* expr = parser_Expression();
    if (!expr) {
        err_Report(14);
    } else if (!isRecordValue(expr)) {
        err_Report(24);
        ast_DeleteTree(expr);
        expr = nullptr;
    }
    // After an error an INTEGER temporary serves as the operand, so that the block is still pushed
    // and END WITH has an entry to match.
    if (!expr) expr = ast_NewVar(sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr), 0, DTYPE_INVALID, nullptr);

    // A call's result needs storage before it can serve as the record. This comes before
    // withKeepTemps so that the new temporary is kept as well.
    if (ast_NodeClass(expr) == AST_CLASS_CALL) expr = ast_CallResultToTemp(expr);
    expr = ast_ExpandTypeInis(expr);
    AST_NODE* chain = withKeepTemps(scope ? ast_NodeSymbol(scope) : nullptr);

    SYMBOL* withSym;
    bool isPointer = false;
    AST_NODE* value = ast_LinkValueNode(expr);
    // A variable at offset 0 is used directly. Anything else, such as a variable with a nonzero
    // offset or a pointer access, goes through an address.
    if (ast_NodeClass(value) == AST_CLASS_VAR && ast_NodeSymbol(value) && value->var.ofs == 0) {
        withSym = ast_NodeSymbol(value);
        chain = ast_Link(chain, ast_DropLinkValue(expr), 0);
        if (chain) ast_AddStatement(chain);
    } else {
        // the record's address, taken once
        isPointer = true;
        DTYPE ptrType = dtype_AddrOf(dtype_Type(expr->dtype));
        SYMBOL* subtype = expr->subtype;
        AST_NODE* decl = nullptr;
        withSym = parser_BlockTemp(ptrType, subtype, &decl);
        if (!withSym) withSym = sym_AddTempVar(ptrType, subtype);
        // The order matters: kept temporaries, then the pointer's declaration, then its
        // assignment. The INIT option is used only when there is a declaration; the fallback
        // temporary gets a plain assignment.
        chain = ast_Link(chain, decl, 0);
        AST_NODE* assign = ast_NewAssign(ast_NewVar(withSym, 0, DTYPE_INVALID, nullptr), ast_NewAddressOf(expr),
                                         decl ? int64_t{AST_ASSIGNOPT_INIT} : 0);
        if (!assign) err_Report(24);
        chain = ast_Link(chain, assign, 0);
        if (chain) ast_AddStatement(chain);
    }

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_WITH, PARSER_STMT_CODE);
    stmt->scope = scope;
    stmt->with.withSym = withSym;
    stmt->with.isPointer = isPointer ? -1 : 0;
}

void parser_EndWithStatement() {
    COMPOUND_STMT* stmt = closerTop(TOKEN_WITH);
    if (!stmt) return;
    // Ends the scope opened by parser_WithStatement, and with it the temporaries kept for the
    // block.
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_CompoundPop(stmt);
}
