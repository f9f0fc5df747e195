// The variable arguments of a cdecl procedure ending in "...": VA_FIRST,
// CVA_ARG, CVA_START, CVA_END and CVA_COPY. A va_list that is a plain pointer
// is walked with pointer arithmetic here; the ABI's va_list records go to
// macro nodes that the code generators expand.
#include "ast/ast.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parses the variable-argument built-ins and turns them into syntax trees. After reading and
// checking the operands, the code splits on the va_list kind: kinds 0 and 1 become ordinary
// assignments and pointer arithmetic, while other kinds are retagged and wrapped in a macro node.
// Statement forms append their result to the current procedure and return true; function forms
// return an expression. VA_FIRST and CVA_START first ask variadicContext for the last named
// parameter, before any token is consumed.
struct VARIADIC {
    SYMBOL* proc;
    SYMBOL* param;   // the last named parameter
    SYMBOL* var;     // its variable in the body
};

// The current procedure when it is variadic: cdecl, "..." last, a named
// parameter before it.
bool variadicContext(VARIADIC& out) {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc || proc == coreEnv.mainProc || proc->cls != SYMBOL_CLASS_PROC) return false;
    // A stored convention of -1 stands for the default, so such a procedure qualifies only while
    // the default is cdecl.
    int64_t callconv = proc->proc.callconv == -1 ? coreEnv.defaultCallConv : proc->proc.callconv;
    if (callconv != SYM_CALLCONV_CDECL) return false;
    SYMBOL* last = proc->proc.params.tail;
    if (!last || last->param.mode != SYM_PARAM_MODE_VARARG) return false;
    SYMBOL* named = last->prev;
    // The body variable is required because firstVarArg takes its address.
    if (!named || !named->param.var) return false;
    out = VARIADIC{proc, named, named->param.var};
    return true;
}

// A va_list operand; false (reported) when there is none or it cannot be one.
bool checkVaList(AST_NODE* tree, bool allowConst) {
    if (!tree) {
        err_Report(14);
        return false;
    }
    // A constant cannot be written to, so only the source of CVA_COPY is parsed with allowConst
    // set.
    if (!allowConst && ast_IsConstLike(tree)) {
        err_Report(119);
        return false;
    }
    int64_t base = dtype_Base(ast_NodeDataType(tree));
    if (base != DTYPE_BASE_ANY && base != DTYPE_BASE_UDT) {
        err_Report(24);
        return false;
    }
    return true;
}

int64_t kindOf(AST_NODE* tree) { return sym_GetValistKind(ast_NodeDataType(tree), ast_NodeSubtype(tree)); }

bool isPointerKind(int64_t kind) { return kind == 0 || kind == 1; }

DTYPE withVaListBase(DTYPE dtype) { return (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_VA_LIST; }

// The nodes of a va_list tree that carry the marker take the va_list type the
// code generators expect.
void retagVaList(AST_NODE* tree) {
    if (!tree) return;
    // The children come before the returns below; otherwise an unmarked node would cut off marked
    // nodes beneath it. The kind is worked out afresh for each node, since it can differ from that
    // of the root.
    retagVaList(tree->l);
    retagVaList(tree->r);
    if (dtype_Mangle(tree->dtype) != DTYPE_BASE_VA_LIST) return;
    int64_t kind = sym_GetValistKind(tree->dtype, tree->subtype);
    if (kind == 1 || kind == 2) {
        // Kinds 1 and 2 give up one pointer level before the base is replaced; kinds from 3 up
        // keep their levels.
        tree->dtype = withVaListBase(dtype_Deref(tree->dtype));
    } else if (kind >= 3) {
        SYMBOL* sym = tree->cls == AST_CLASS_VAR ? tree->sym : nullptr;
        // A by-value parameter of kind 3 keeps its own type.
        if (kind == 3 && sym && (sym->attrib & SYM_ATTR_PARAMBYVAL)) return;
        tree->dtype = withVaListBase(tree->dtype);
    }
}

AST_NODE* varNode(SYMBOL* var) { return ast_NewVar(var, 0, DTYPE_INVALID, nullptr); }

// The address just behind the last named parameter: the first variable argument.
AST_NODE* firstVarArg(const VARIADIC& v) {
    AST_NODE* address = ast_NewConversion(DTYPE_ONE_PTR, nullptr, ast_BuildVarAddress(v.var), 0, nullptr);
    // The offset is the parameter's recorded length: with a length of 8, the result is the
    // parameter's address plus 8.
    AST_NODE* sum = ast_NewBinaryOp(AST_OP_ADD, address, parser_UIntConst(v.param->length), nullptr,
                                    AST_BOPOPT_NOUDTRETRY);
    return sum ? sum : address;
}

// After an operand error: the rest of the bracket.
void skipBracket() { parser_SkipUntil(')', true, 0, false); }

bool cvaStart() {
    VARIADIC v{};
    if (!variadicContext(v)) return false;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* list = parser_VarOrDeref(0);
    if (!checkVaList(list, false)) {
        skipBracket();
        ast_DeleteTree(list);
        return false;
    }
    parser_ExpectComma();
    AST_NODE* last = parser_VarOrDeref(PARSER_VAROPT_BAREARRAY);
    if (!last) {
        err_Report(9);
        last = varNode(v.var);
    } else {
        AST_NODE* under = last;
        int64_t cls = ast_NodeClass(under);
        // The parameter may be reached through one dereference or array node, so the comparison is
        // made on the variable underneath.
        if (cls == AST_CLASS_DEREF || cls == AST_CLASS_NIDXARRAY) under = ast_NodeLeft(under);
        if (ast_NodeClass(under) != AST_CLASS_VAR || ast_NodeSymbol(under) != v.var) {
            err_ReportEx(14, v.param->name, 0, ERR_FLAG_COMMA);
            ast_DeleteTree(last);
            // A missing or wrong parameter is reported and then replaced by the right variable, so
            // that parsing goes on with a usable tree.
            last = varNode(v.var);
        }
    }
    parser_CloseParen();
    if (isPointerKind(kindOf(list))) {
        // The pointer form computes its start from the context, so the parsed operand served only
        // for checking.
        ast_DeleteTree(last);
        ast_AddStatement(ast_NewAssign(list, firstVarArg(v), AST_ASSIGNOPT_NOCHECK));
    } else {
        retagVaList(list);
        ast_AddStatement(ast_NewVaMacro(AST_OP_VA_START, list, last, DTYPE_INVALID, nullptr));
    }
    return true;
}

bool cvaEnd() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* list = parser_VarOrDeref(0);
    if (!checkVaList(list, false)) {
        skipBracket();
        ast_DeleteTree(list);
        return false;
    }
    parser_CloseParen();
    if (isPointerKind(kindOf(list))) {
        // A plain pointer needs no clean-up: the operand is dropped and no statement is appended.
        ast_DeleteTree(list);
    } else {
        retagVaList(list);
        ast_AddStatement(ast_NewVaMacro(AST_OP_VA_END, list, nullptr, DTYPE_INVALID, nullptr));
    }
    return true;
}

bool cvaCopy() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* dest = parser_VarOrDeref(0);
    // Stays null when the destination is refused, because the source is then not parsed.
    AST_NODE* source = nullptr;
    bool ok = checkVaList(dest, false);
    if (ok) {
        parser_ExpectComma();
        source = parser_VarOrDeref(0);
        ok = checkVaList(source, true);
    }
    if (!ok) {
        skipBracket();
        ast_DeleteTree(dest);
        ast_DeleteTree(source);
        return false;
    }
    parser_CloseParen();
    // The destination's kind alone selects the form of the copy.
    if (isPointerKind(kindOf(dest))) {
        ast_AddStatement(ast_NewAssign(dest, source, AST_ASSIGNOPT_NOCHECK));
    } else {
        retagVaList(dest);
        retagVaList(source);
        ast_AddStatement(ast_NewVaMacro(AST_OP_VA_COPY, dest, source, DTYPE_INVALID, nullptr));
    }
    return true;
}

}  // namespace

AST_NODE* parser_VaFirstFunction() {
    VARIADIC v{};
    if (!variadicContext(v)) return nullptr;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // The empty brackets are optional.
    if (lex_Match('(', 0)) parser_CloseParen();
    if (core_BackendIsC()) {
        err_Report(286, true);
        // Zero keeps the expression usable after the error, whereas null above means that the
        // procedure is not variadic.
        return parser_IntZero();
    }
    return firstVarArg(v);
}

// Needs no variadic context, so a procedure that was merely handed a va_list can use it. A refused
// operand or type yields the constant zero.
AST_NODE* parser_CvaArgFunction() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    parser_ExpectOpen();
    AST_NODE* list = parser_VarOrDeref(0);
    if (!checkVaList(list, false)) {
        skipBracket();
        ast_DeleteTree(list);
        return parser_IntZero();
    }
    parser_ExpectComma();
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
    if (!parser_DataType(dtype, subtype, length, fixedLen, 0)) {
        err_Report(9);
        skipBracket();
        ast_DeleteTree(list);
        return parser_IntZero();
    }
    if (!lex_Match(')', 0)) err_Report(7);

    if (!isPointerKind(kindOf(list))) {
        retagVaList(list);
        // The requested type is passed on unchanged; the promotion below applies to pointer lists
        // only.
        AST_NODE* value = ast_NewVaMacro(AST_OP_VA_ARG, list, nullptr, dtype, subtype);
        return value ? value : parser_IntZero();
    }
    AST_NODE* spill = nullptr;
    // The list tree is used three times below, so a call inside it would run three times. Spilling
    // runs it once; for an addressable list the address is saved, so that the advance still
    // updates the original variable.
    if (ast_TreeHasCall(list)) spill = ast_IsAddressable(list) ? ast_SpillAddressToTemp(&list) : ast_SpillToTemp(&list);
    // small integers arrive as INTEGER and SINGLE as DOUBLE (the default
    // promotion of variable arguments): read so, converted to the type asked for
    DTYPE read = dtype;
    SYMBOL* readSub = subtype;
    const DTYPE_INFO& info = dtype_Info(dtype);
    if (info.cls == DTYPE_CLASS_INTEGER && info.size < dtype_Info(DTYPE_BASE_INTEGER).size)
        read = (dtype & ~DTYPE_MASK_TYPE) | DTYPE_BASE_INTEGER;
    else if (info.cls == DTYPE_CLASS_FLOAT && info.size < dtype_Info(DTYPE_BASE_DOUBLE).size)
        read = (dtype & ~DTYPE_MASK_TYPE) | DTYPE_BASE_DOUBLE;
    // The subtype belongs to the requested type, not to the promoted one; the final conversion
    // brings it back.
    if (read != dtype) readSub = nullptr;
    int64_t size = sym_TypeLength(read, readSub);
    int64_t ptr = coreEnv.pointerSize;
    // Rounds up to whole pointer-sized slots: with 8-byte pointers, size 4 gives (4 + 7) / 8 * 8 =
    // 8 and size 12 gives 16.
    int64_t step = (size + ptr - 1) / ptr * ptr;
    AST_NODE* advanced = ast_NewBinaryOp(AST_OP_ADD, ast_CloneTree(list), parser_UIntConst(step), nullptr, 0);
    AST_NODE* advance = ast_NewAssign(ast_CloneTree(list), advanced, AST_ASSIGNOPT_NOCHECK);
    // The value is read after the advance, so the step is taken off again: a list at 1000 with
    // step 8 moves to 1008, and the read goes to 1000.
    AST_NODE* behind = ast_NewBinaryOp(AST_OP_SUB, list, parser_UIntConst(step), nullptr, 0);
    AST_NODE* value = ast_NewDeref(behind, read, readSub, 0);
    if (read != dtype)
        if (AST_NODE* c = ast_NewConversion(dtype, subtype, value, 0, nullptr)) value = c;
    AST_NODE* chain = spill ? ast_Link(spill, advance, 0) : advance;
    // The order matters: the spill fills the temporary that the advance uses, and the value relies
    // on the advance having run.
    return ast_Link(chain, value, 2);
}

bool parser_CvaStatement(int64_t id) {
    switch (id) {
        case TOKEN_CVA_START: return cvaStart();
        case TOKEN_CVA_END: return cvaEnd();
        case TOKEN_CVA_COPY: return cvaCopy();
        default: return false;
    }
}
