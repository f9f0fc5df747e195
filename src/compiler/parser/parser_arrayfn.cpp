// The array built-ins ERASE, LBOUND and UBOUND, and SWAP: a runtime swap of
// strings or records, or an inline exchange of scalars.
#include "ast/ast.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"
#include "symbols/sym_var.hpp"

namespace {

// The symbol an array operand names (a whole-array reference included).
SYMBOL* arraySymbol(AST_NODE* tree) {
    // Looks through retyping conversions first; a whole-array reference has no symbol of its own,
    // so the symbol comes from its left child.
    AST_NODE* under = ast_SkipPlainRetypeConv(tree);
    SYMBOL* sym = ast_NodeSymbol(under);
    if (!sym && ast_NodeClass(under) == AST_CLASS_NIDXARRAY) sym = ast_NodeSymbol(ast_NodeLeft(under));
    return sym;
}

// These three types may be swapped with each other in any pairing, because rtl_StrSwap takes them
// all; WSTRING only pairs with itself.
bool isNarrowString(DTYPE type) {
    return type == DTYPE_BASE_STRING || type == DTYPE_BASE_FIXSTRING || type == DTYPE_BASE_ZSTRING;
}

bool isBitfield(AST_NODE* tree) {
    if (ast_NodeClass(tree) != AST_CLASS_FIELD) return false;
    SYMBOL* field = ast_NodeSymbol(tree);
    return field && field->var.bitwidth > 0;
}

// A SWAP operand; null after the error (14 when there is none).
AST_NODE* swapOperand() {
    AST_NODE* tree = parser_VarOrDeref(PARSER_VAROPT_NOCALL);
    if (!tree) {
        err_Report(14);
        return nullptr;
    }
    // A constant operand is reported but still returned, so the rest of the statement is parsed
    // and checked as usual.
    if (ast_IsConstLike(tree)) err_Report(119, true);
    return tree;
}

// A record that extends a string type meets that string type.
void swapStringCast(AST_NODE*& a, AST_NODE*& b) {
    DTYPE ta = dtype_Type(ast_NodeDataType(a));
    DTYPE tb = dtype_Type(ast_NodeDataType(b));
    // Two records stay records and reach rtl_MemSwap; only a record facing a ZSTRING or WSTRING is
    // cast, whichever side it is on.
    if (ta == tb) return;
    if (ta == DTYPE_BASE_UDT && (tb == DTYPE_BASE_ZSTRING || tb == DTYPE_BASE_WSTRING)) ast_UdtToStringCast(&a);
    else if (tb == DTYPE_BASE_UDT && (ta == DTYPE_BASE_ZSTRING || ta == DTYPE_BASE_WSTRING)) ast_UdtToStringCast(&b);
}

AST_NODE* linked(AST_NODE* chain, AST_NODE* stmt) { return chain ? ast_Link(chain, stmt, 0) : stmt; }

// The inline exchange of two scalars, each side's address evaluated once
// when it holds a call.
bool swapScalars(AST_NODE* a, AST_NODE* b) {
    DTYPE ta = ast_NodeDataType(a);
    DTYPE tb = ast_NodeDataType(b);
    const DTYPE_INFO& ia = dtype_Info(ta);
    const DTYPE_INFO& ib = dtype_Info(tb);
    // Push and pop move the raw value without converting it, so size and class must match: a
    // four-byte integer and a four-byte float go through the temporary instead. Bitfields do too,
    // as they do not fill a whole storage location.
    bool pushPop = core_BackendIsGas() && ia.size == ib.size && ia.cls == ib.cls &&
                   !isBitfield(a) && !isBitfield(b);
    AST_NODE* chain = nullptr;
    // Each operand is both read and written below, so a call inside it would run twice. The spill
    // replaces the operand by an access through the saved address, and its statement has to come
    // first in the chain.
    if (ast_TreeHasCall(a)) chain = linked(chain, ast_SpillAddressToTemp(&a));
    if (ast_TreeHasCall(b)) chain = linked(chain, ast_SpillAddressToTemp(&b));
    if (pushPop) {
        // With a = 3 and b = 7: 3 is pushed, a becomes 7, and the pop stores 3 in b. Reads use
        // clones, so that each original tree is used once, as a target.
        chain = linked(chain, ast_NewStackOp(AST_OP_PUSH, ast_CloneTree(a)));
        chain = linked(chain, ast_NewAssign(a, ast_CloneTree(b), 0));
        chain = linked(chain, ast_NewStackOp(AST_OP_POP, b));
    } else {
        // The temporary has the type of a, and the assignments convert where b differs. The old
        // value of a must be saved before a is overwritten.
        SYMBOL* temp = sym_AddTempVar(ta, ast_NodeSubtype(a));
        chain = linked(chain, ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), ast_CloneTree(a), 0));
        chain = linked(chain, ast_NewAssign(a, ast_CloneTree(b), 0));
        chain = linked(chain, ast_NewAssign(b, ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), 0));
    }
    ast_AddStatement(chain);
    return true;
}

}  // namespace

bool parser_EraseStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    do {
        AST_NODE* array = parser_VarOrDeref(PARSER_VAROPT_BAREARRAY);
        if (!array) {
            err_Report(14);
            parser_SkipUntil(',', false, 0, false);
            // In a do-while loop this jumps to the lex_Match test, so the comma that recovery
            // stopped at is consumed there and the next array is still handled.
            continue;
        }
        SYMBOL* sym = arraySymbol(array);
        if (!sym || !sym_IsArray(sym)) {
            err_Report(63);
            ast_DeleteTree(array);
            parser_SkipUntil(',', false, 0, false);
            continue;
        }
        if (dtype_IsConstAt(sym->dtype, 0)) err_Report(119);
        // A parameter passed by descriptor is treated like a dynamic array, since its declaration
        // does not settle which kind the caller passes. Arrays with fixed storage only have their
        // contents cleared.
        AST_NODE* call = (sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) ? rtl_ArrayErase(array, true, true)
                                                                                  : rtl_ArrayClear(array);
        ast_AddStatement(call);
    } while (lex_Match(',', 0));
    return true;
}

// SWAP is taken once its keyword is consumed, also after a refusal.
bool parser_SwapStatement() {
    // The scope encloses everything the exchange emits, including the temporary of swapScalars. It
    // may be null, in which case there is nothing to close.
    AST_NODE* scope = ast_ScopeBegin();
    parser_SwapOperands();
    if (scope) ast_ScopeEnd(scope);
    return true;
}

// Expects SWAP as the current token. A missing operand is already reported and the rest of the
// line skipped, so it returns true; incompatible types give error 20, free both trees and return
// false.
bool parser_SwapOperands() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* a = swapOperand();
    if (!a) {
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    parser_ExpectComma();
    AST_NODE* b = swapOperand();
    if (!b) {
        ast_DeleteTree(a);
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    // Must precede the type reads below, because the cast can replace either tree and with it the
    // type that selects the swap routine.
    swapStringCast(a, b);
    DTYPE ta = dtype_Type(ast_NodeDataType(a));
    DTYPE tb = dtype_Type(ast_NodeDataType(b));
    bool ok;
    if (isNarrowString(ta)) {
        ok = isNarrowString(tb);
        if (ok) return rtl_StrSwap(a, b);
    } else if (ta == DTYPE_BASE_WSTRING) {
        ok = tb == DTYPE_BASE_WSTRING;
        if (ok) return rtl_WstrSwap(a, b);
    } else {
        // Both directions are checked because each side receives the other's value; one-way
        // compatibility is not enough.
        ok = ast_CheckAssign(a, b, false) && ast_CheckAssign(b, a, false);
        if (ok && (ta == DTYPE_BASE_UDT || tb == DTYPE_BASE_UDT)) return rtl_MemSwap(a, b);
        if (ok) return swapScalars(a, b);
    }
    err_Report(20);
    ast_DeleteTree(a);
    ast_DeleteTree(b);
    return false;
}

AST_NODE* parser_BoundFunction(int64_t id) {
    // Any other id returns null with nothing consumed, so the caller can go on to try something
    // else.
    if (id != TOKEN_LBOUND && id != TOKEN_UBOUND) return nullptr;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* array = parser_VarOrDeref(PARSER_VAROPT_BAREARRAY);
    SYMBOL* sym = array ? arraySymbol(array) : nullptr;
    if (!array || !sym || !sym_IsArray(sym)) {
        if (!array) err_Report(14);
        else err_Report(63, true);
        ast_DeleteTree(array);
        // Skips past the closing bracket and yields zero, so the surrounding expression continues
        // after the faulty call.
        parser_SkipUntil(')', true, 0, false);
        return parser_IntZero();
    }
    // Without a second argument the first dimension is meant: LBOUND(a) equals LBOUND(a, 1).
    AST_NODE* dimension = lex_Match(',', 0) ? parser_ExpressionOrError(DTYPE_BASE_INTEGER) : parser_IntConst(1);
    parser_CloseParen();
    AST_NODE* bound = ast_BuildArrayBoundQuery(array, dimension, id);
    return bound ? bound : parser_IntZero();
}
