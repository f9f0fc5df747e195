// Variables and array indexing: a name that denotes a variable (with the
// suffix rules of the suffix dialects and implicit variables where allowed),
// index lists of fixed and dynamic arrays, variables held by reference, the
// l-value operand of statements, and the WITH and THIS member accesses.
#include <string>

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

bool hasSuffixes() { return (coreEnv.dialectFeatures & DIALECT_FEAT_SUFFIX) != 0; }

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// a op b on INTEGER trees; a failed build keeps the left tree.
AST_NODE* intOp(int64_t op, AST_NODE* a, AST_NODE* b) {
    // Both operands are given up by the caller. When no node can be built b is deleted and a
    // returned, so an expression under construction stays usable and nothing leaks.
    AST_NODE* r = ast_NewBinaryOp(op, a, b, nullptr, AST_BOPOPT_ALLOCRES);
    if (r) return r;
    ast_DeleteTree(b);
    return a;
}

// True for exactly one pointer level on a function type; a pointer to a procedure pointer cannot
// be called directly.
bool isFunctionPtr(DTYPE dtype) { return dtype_Base(dtype) == DTYPE_BASE_FUNCTION && dtype_Ptrs(dtype) == 1; }

// A variable that holds the address of its data.
bool holdsPointer(const SYMBOL* var) {
    return (var->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_REF | SYM_ATTR_IMPORT)) != 0;
}

// The descriptor tree of a dynamic array or a by-descriptor parameter.
AST_NODE* descriptorOf(SYMBOL* var) {
    // A by-descriptor parameter holds the address of the caller's descriptor, so it is read
    // through a pointer. Another dynamic array has its descriptor in a separate variable, and null
    // comes back when there is none, which callers have to handle.
    if (var->attrib & SYM_ATTR_PARAMBYDESC) {
        SYMBOL* desctype = var->var.desctype;
        AST_NODE* ptr = ast_NewVar(var, 0, dtype_Make(DTYPE_BASE_UDT, 1), desctype);
        return ast_NewDeref(ptr, DTYPE_BASE_UDT, desctype, 0);
    }
    SYMBOL* desc = var->var.descvar;
    return desc ? ast_NewVar(desc, 0, DTYPE_INVALID, nullptr) : nullptr;
}

bool isDynamic(const SYMBOL* var) { return (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) != 0; }

void closeIndexList() {
    // When ")" is missing, everything up to it is skipped, so leftover indices are not taken for
    // the next part of the expression.
    if (lex_Match(')', 0)) return;
    err_Report(7);
    parser_SkipUntil(')', true, 0, false);
}

// After a member or variable: "(" after a procedure pointer makes a call.
bool callFollows(AST_NODE* tree) {
    return tree && isFunctionPtr(ast_NodeDataType(tree)) && lex_CurrentToken(0) == '(';
}

}  // namespace

// Tells whether the tree stands for an array named without an index, which parser_VariableAccess
// wraps in a node of this class. Conversions around it are looked through.
bool parser_IsWholeArray(AST_NODE* tree) { return ast_NodeClass(ast_SkipConvs(tree)) == AST_CLASS_NIDXARRAY; }

AST_NODE* parser_Variable(SYM_CHAIN* chain, bool needIndex) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    std::string name = tok->text;
    DTYPE suffixType = tok->suffix ? tok->dtype : DTYPE_INVALID;
    bool qb = core_GetOption(CORE_OPT_LANG) == DIALECT_QB;
    // In this dialect a keyword can name a variable only when it carries a type suffix. Null tells
    // the caller that the name is no variable; nothing has been consumed yet.
    if (qb && tok->cls == TOKEN_CLASS_KEYWORD && suffixType == DTYPE_INVALID) return nullptr;
    SYMBOL* var;
    if (hasSuffixes()) {
        // In the suffix dialects variables of one name but different types exist side by side. A
        // name without a suffix therefore means the one of its default type, so "a" and "a$" can
        // be two variables.
        var = suffixType == DTYPE_INVALID ? sym_ChainFindVarBySuffix(chain, sym_DefTypeOfName(name.c_str()))
                                          : sym_ChainFindVarByType(chain, suffixType);
    } else {
        if (suffixType != DTYPE_INVALID) {
            // Elsewhere the suffix has no say in the choice: it is checked, then forgotten, and
            // the first variable in the chain is taken.
            lex_CheckSuffix(LEX_FLAG_SUFFIXDIALECT);
            suffixType = DTYPE_INVALID;
        }
        var = sym_ChainFindByClass(chain, SYMBOL_CLASS_VAR);
    }
    if (!var) {
        if (coreEnv.optExplicit) {
            err_ReportOnce(42, name.c_str());
            // a stand-in under a name of its own keeps the statement whole,
            // so later uses of the name raise nothing more
            std::string unique = sym_NewLabelName();
            DTYPE dtype = suffixType != DTYPE_INVALID ? suffixType : sym_DefTypeOfName(name.c_str());
            var = sym_AddVariable(unique.c_str(), nullptr, dtype, nullptr, 0, 0, nullptr, 0, SYM_NEWOPT_PROCSCOPE);
            if (!var) return nullptr;
            return parser_VariableAccess(var, needIndex);
        }
        if (hasSuffixes()) {
            // a procedure's locals belong to the current namespace
            SYMBOL* other = sym_ChainFindByClass(chain, SYMBOL_CLASS_VAR);
            SYMBOL* owner = other && other->hashtb ? other->hashtb->owner : nullptr;
            // The name belongs to a variable of another namespace, just not with the wanted type.
            // That is reported, though an implicit variable is still made so that parsing can go
            // on.
            if (owner && owner->cls == SYMBOL_CLASS_NAMESPACE && owner != symCtx.currNs) err_Report(131);
        }
        var = parser_ImplicitVariable(name.c_str(), suffixType);
        if (!var) return nullptr;
        // A name first met inside an expression is being read although nothing has been assigned
        // to it, hence the warning in dialects that have SCOPE.
        if ((parserCtx.exprFlags & PARSER_EXPR_INEXPR) && (coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE))
            err_ReportWarning(11, name.c_str(), ERR_FLAG_COMMA);
    }
    return parser_VariableAccess(var, needIndex);
}

SYMBOL* parser_ImplicitVariable(const char* name, DTYPE suffixType) {
    SYMBOL* proc = coreEnv.currentProc;
    SYM_ATTR attrib = 0;
    bool moduleLevel = proc == coreEnv.mainProc;
    // The variable is static in a procedure whose locals are all static, and also at module level
    // inside a namespace, where it must last beyond the statement's own block.
    if ((proc && (proc->pattrib & SYM_PROC_FLAGS_STATICLOCALS)) ||
        (moduleLevel && symCtx.currNs != sym_GlobalNamespace()))
        attrib |= SYM_ATTR_STATIC;
    DTYPE dtype = suffixType;
    if (suffixType != DTYPE_INVALID) attrib |= SYM_ATTR_SUFFIXED;
    else dtype = sym_DefTypeOfName(name);
    // Within a SCOPE block the variable belongs to that block; otherwise SYM_NEWOPT_PROCSCOPE
    // gives it to the whole procedure. The same choice decides below whether its declaration goes
    // in at the current statement or among the procedure's declarations.
    bool inBlock = (coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE) && (parserCtx.exprFlags & PARSER_EXPR_INSCOPE);
    int64_t options = inBlock ? 0 : int64_t{SYM_NEWOPT_PROCSCOPE};
    SYMBOL* var = sym_AddVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, attrib, options);
    // If the name is refused, the error is reported and a variable with a generated name stands
    // in, so the caller still gets something to build on. It returns without adding a declaration
    // node.
    if (!var) {
        err_ReportEx(4, name, 0, ERR_FLAG_COMMA);
        std::string unique = sym_NewLabelName();
        return sym_AddVariable(unique.c_str(), nullptr, dtype, nullptr, 0, 0, nullptr, attrib, options);
    }
    AST_NODE* decl = ast_NewDeclaration(var, true);
    if (inBlock) ast_AddStatement(decl);
    else ast_AddDeclStatement(decl);
    return var;
}

// Entered with the variable's name as the current token. It reads an index list, builds the tree
// for direct or by-address storage, then follows members, dereferences and calls. A whole array
// returns early, since none of these can be applied to it.
AST_NODE* parser_VariableAccess(SYMBOL* var, bool needIndex) {
    if (!sym_CheckAccess(var)) err_Report(202);
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    bool array = sym_IsArray(var);
    bool whole = false;
    AST_NODE* index = nullptr;
    bool parenIndex = lex_CurrentToken(0) == '(' && !(parserCtx.exprFlags & PARSER_EXPR_NOINDEXPAREN);
    if (parenIndex && array) {
        if (lex_LookAhead(1, 0) == ')') {
            whole = true;   // "()" is left for the caller
        } else {
            lex_SkipToken(0);
            // The descriptor is needed twice: parser_DynamicIndexList consumes the clone for
            // bounds and element counts, and the original is read for the data address. The sum of
            // that address and the byte offset becomes the index.
            if (isDynamic(var)) {
                AST_NODE* desc = descriptorOf(var);
                if (desc) {
                    AST_NODE* offset = parser_DynamicIndexList(var, ast_CloneTree(desc));
                    AST_NODE* data = ast_BuildOffsetAccess(desc, symCtx.arrayDesc.dataOfs, DTYPE_BASE_INTEGER,
                                                           nullptr, nullptr);
                    index = intOp(AST_OP_ADD, data, offset);
                } else {
                    // With no descriptor there is nothing to index through, and a zero stands in.
                    // The index list has not been read, so closeIndexList skips it.
                    index = intConst(0);
                }
            } else {
                index = parser_FixedIndexList(var);
            }
            closeIndexList();
        }
    } else if (parenIndex && !isFunctionPtr(var->dtype)) {
        err_Report(72, true);
        lex_SkipToken(0);
        parser_SkipUntil(')', true, 0, false);
    } else if (array) {
        // An array without an index is an error only where the caller needs a single element. A
        // substitute index then keeps the tree well formed; otherwise the name stands for the
        // whole array.
        if (needIndex) {
            err_Report(73, true);
            index = parser_SubstituteIndex(var);
        } else {
            whole = true;
        }
    }

    AST_NODE* tree;
    // Such a variable contains an address, so the offset is added to that address before the
    // dereference. Indexing the variable itself would step through the storage of the pointer and
    // not through the data.
    if (holdsPointer(var)) {
        DTYPE realType = DTYPE_INVALID;
        SYMBOL* realSubtype = nullptr;
        sym_VarRealType(var, realType, realSubtype);
        AST_NODE* ptr = ast_NewVar(var, 0, realType, realSubtype);
        if (index) ptr = intOp(AST_OP_ADD, ptr, index);
        tree = ast_NewDeref(ptr, var->dtype, var->subtype, 0);
    } else {
        tree = ast_NewVar(var, 0, DTYPE_INVALID, nullptr);
        if (index) tree = ast_NewIndex(tree, index);
    }
    if (!tree) return nullptr;
    if (whole) return ast_NewNidxArray(tree);

    // Member access needs a UDT value. On another type the rest of the statement is dropped and
    // the variable alone returned. When a call follows, the "." belongs to the call's result and
    // is not looked at here.
    if (!callFollows(tree) && lex_CurrentToken(0) == '.') {
        DTYPE dtype = ast_NodeDataType(tree);
        if (dtype_Type(dtype) != DTYPE_BASE_UDT) {
            err_Report(265, true);
            parser_SkipUntil(-1, false, 0, false);
            return tree;
        }
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
        SYMBOL* subtype = ast_NodeSubtype(tree);
        // parser_UdtMember works on the address of the object, so the tree built so far is wrapped
        // before it is passed on.
        AST_NODE* addr = ast_NewAddressOf(tree);
        tree = parser_UdtMember(dtype_Type(dtype), subtype, addr, needIndex, 0);
        if (!tree || parser_IsWholeArray(tree)) return tree;
    }
    return parser_DerefChainOrCall(ast_NodeDataType(tree), ast_NodeSubtype(tree), tree, callFollows(tree), needIndex);
}

AST_NODE* parser_SimpleVariable(SYM_CHAIN* chain, bool needIndex) {
    int64_t cls = lex_CurrentClass(0);
    // A null chain means that the symbols found for the current token are to be used.
    if (cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD)
        return parser_Variable(chain ? chain : lex_CurrentTokenRecord()->chain, needIndex);
    // A leading "." has a meaning only inside a WITH block. Null without an error lets the caller
    // try other kinds of expression.
    if (lex_CurrentToken(0) == '.' && parserCtx.withStmt) return parser_WithMember(needIndex);
    return nullptr;
}

AST_NODE* parser_WithMember(bool needIndex) {
    lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    COMPOUND_STMT* with = parserCtx.withStmt;
    if (!with || !with->with.withSym) return nullptr;
    SYMBOL* var = with->with.withSym;
    bool isPointer = with->with.isPointer != 0;
    // The WITH variable holds either the object or a pointer to it. In the pointer case one level
    // is taken off its type, so that members are looked up in the object's type.
    DTYPE dtype = isPointer ? dtype_Deref(var->dtype) : var->dtype;
    return parser_InstanceMember(var, isPointer, dtype, var->subtype, needIndex, 0);
}

AST_NODE* parser_ThisField(SYMBOL* parent, bool needIndex, int64_t callOpts) {
    SYMBOL* proc = coreEnv.currentProc;
    // A method's first parameter is its instance, and param.var is the variable through which the
    // body sees it. Outside a method there is none, which is reported.
    SYMBOL* first = proc && (proc->pattrib & SYM_PROC_FLAGS_METHOD) ? proc->proc.params.head : nullptr;
    SYMBOL* self = first ? first->param.var : nullptr;
    if (!self) {
        err_Report(215);
        return nullptr;
    }
    // A given parent type decides where the member is looked up, while the instance stays the
    // same; without one the instance's own type is used.
    SYMBOL* udt = parent && sym_IsUdtClass(parent) ? parent : self->subtype;
    return parser_InstanceMember(self, holdsPointer(self), DTYPE_BASE_UDT, udt, needIndex, callOpts);
}

AST_NODE* parser_VarOrDeref(int64_t options) {
    // Only these two flags are saved and put back. Other flags that parser_Primary changes stay
    // changed, so the whole word must not be restored here.
    int64_t saved = parserCtx.exprFlags & (PARSER_EXPR_NEEDINDEX | PARSER_EXPR_INEXPR);
    if (options & PARSER_VAROPT_BAREARRAY) parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_NEEDINDEX);
    else parserCtx.exprFlags |= PARSER_EXPR_NEEDINDEX;
    if (options & PARSER_VAROPT_INEXPR) parserCtx.exprFlags |= PARSER_EXPR_INEXPR;
    AST_NODE* tree = parser_Primary(nullptr, nullptr);
    parserCtx.exprFlags = (parserCtx.exprFlags & ~int64_t(PARSER_EXPR_NEEDINDEX | PARSER_EXPR_INEXPR)) | saved;
    if (!tree) return nullptr;
    // Conversions are looked through only to judge what the operand is; the tree returned still
    // has them. With PARSER_VAROPT_NOCALL both calls and whole arrays are refused, and a refused
    // tree is deleted.
    AST_NODE* under = (options & PARSER_VAROPT_ANYCONV) ? ast_SkipConvs(tree) : ast_SkipPlainRetypeConv(tree);
    switch (ast_NodeClass(under)) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_FIELD:
        case AST_CLASS_DEREF:
            return tree;
        case AST_CLASS_CALL:
        case AST_CLASS_NIDXARRAY:
            if (!(options & PARSER_VAROPT_NOCALL)) return tree;
            break;
        default:
            break;
    }
    err_Report(24);
    ast_DeleteTree(tree);
    return nullptr;
}

// Never returns null: a missing index is reported and replaced by 0, so the index lists can use
// the result without a test.
AST_NODE* parser_IndexExpression() {
    AST_NODE* tree = parser_ExpressionBareArrays(0);
    if (tree) return tree;
    err_Report(9);
    return intConst(0);
}

AST_NODE* parser_IndexToInteger(AST_NODE* index) {
    DTYPE dtype = ast_NodeDataType(index);
    if (dtype_Type(dtype) == DTYPE_BASE_INTEGER) return index;
    // A pointer is not accepted as an index. It is reported like a failed conversion, and in both
    // cases the tree is deleted and 0 takes its place.
    if (dtype_IsPtr(dtype)) {
        err_Report(151, true);
        ast_DeleteTree(index);
        return intConst(0);
    }
    AST_NODE* conv = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, index, 0, nullptr);
    if (conv) return conv;
    err_Report(151, true);
    ast_DeleteTree(index);
    return intConst(0);
}

// Builds the byte offset row by row: the offset so far times the element count of the next
// dimension, plus its index. For a(1 TO 3, 0 TO 4) with 8-byte elements, a(2, 3) gives (2 * 5 + 3)
// * 8 = 104. Lower bounds are not subtracted here, so the first element, a(1, 0), has offset 40
// and not 0.
AST_NODE* parser_FixedIndexList(SYMBOL* array) {
    int64_t dims = array->var.dims;
    const SYM_DIMENSION* dimtb = array->var.dimtb;
    AST_NODE* offset = nullptr;
    for (int64_t d = 0;; ++d) {
        AST_NODE* index = parser_IndexToInteger(parser_IndexExpression());
        // An index beyond the declared dimensions gets the bounds 0 and 0, which keeps the table
        // from being read past its end.
        int64_t lower = d < dims && dimtb ? dimtb[d].lower : 0;
        int64_t upper = d < dims && dimtb ? dimtb[d].upper : 0;
        if (core_GetOption(CORE_OPT_ARRAYBOUNDCHECK) && d < dims) {
            AST_NODE* checked = ast_NewBoundCheck(index, intConst(lower), intConst(upper));
            if (checked) {
                index = checked;
            } else {
                // No check node means that the index cannot be accepted; it is reported and the
                // lower bound is used as a valid index in its place.
                err_Report(92);
                index = intConst(lower);
            }
        }
        if (!offset) offset = index;
        else offset = intOp(AST_OP_ADD, intOp(AST_OP_MUL, offset, intConst(upper - lower + 1)), index);
        if (lex_CurrentToken(0) != ',') {
            // Too few indices are reported, but the offset built so far is still used. Too many
            // give up the offset and return 0, leaving the comma and what follows to
            // closeIndexList.
            if (d + 1 < dims) err_Report(36);
            break;
        }
        if (d + 1 >= dims) {
            err_Report(36);
            ast_DeleteTree(offset);
            return intConst(0);
        }
        lex_SkipToken(0);
    }
    return intOp(AST_OP_MUL, offset, intConst(array->length));
}

// The same scheme as parser_FixedIndexList, but bounds and element counts are read from the
// descriptor at run time. It owns desc: every read works on a clone, and the original is deleted
// once the list is finished.
AST_NODE* parser_DynamicIndexList(SYMBOL* array, AST_NODE* desc) {
    const SYM_ARRAYDESCINFO& info = symCtx.arrayDesc;
    AST_NODE* offset = nullptr;
    int64_t count = 0;
    for (int64_t k = 0;; ++k) {
        // The byte position of dimension k's entry. With a table at offset 40 and entries of 24
        // bytes, for example, the second dimension (k = 1) starts at 64.
        int64_t entry = info.dimTbOfs + k * info.dimLen;
        AST_NODE* index = parser_IndexToInteger(parser_IndexExpression());
        if (core_GetOption(CORE_OPT_ARRAYBOUNDCHECK)) {
            AST_NODE* lower =
                ast_BuildOffsetAccess(ast_CloneTree(desc), entry + info.lboundOfs, DTYPE_BASE_INTEGER, nullptr, nullptr);
            AST_NODE* upper =
                ast_BuildOffsetAccess(ast_CloneTree(desc), entry + info.uboundOfs, DTYPE_BASE_INTEGER, nullptr, nullptr);
            AST_NODE* checked = ast_NewBoundCheck(index, lower, upper);
            if (checked) index = checked;
        }
        ++count;
        if (!offset) {
            offset = index;
        } else {
            // The element count is the first field of the entry, so the entry's own offset is
            // enough. For the first index no count is needed, as there is nothing yet to multiply.
            AST_NODE* elements = ast_BuildOffsetAccess(ast_CloneTree(desc), entry, DTYPE_BASE_INTEGER, nullptr, nullptr);
            offset = intOp(AST_OP_ADD, intOp(AST_OP_MUL, offset, elements), index);
        }
        if (!lex_Match(',', 0)) break;
    }
    ast_DeleteTree(desc);
    // The number of indices is known only after the list ends, so it is checked against the array
    // here and not per index.
    sym_CheckArrayDimCount(array, count);
    return intOp(AST_OP_MUL, offset, intConst(array->length));
}

// Supplies an index after a missing one has been reported, so that the statement still yields a
// tree. A dynamic array uses the INTEGER at the start of its descriptor with no element offset
// added, a fixed one the lower bound of its first dimension, or 0 if it has no bounds.
AST_NODE* parser_SubstituteIndex(SYMBOL* array) {
    if (isDynamic(array)) {
        AST_NODE* desc = descriptorOf(array);
        if (!desc) return intConst(0);
        return ast_BuildOffsetAccess(desc, 0, DTYPE_BASE_INTEGER, nullptr, nullptr);
    }
    int64_t lower = array->var.dims > 0 && array->var.dimtb ? array->var.dimtb[0].lower : 0;
    return intConst(lower);
}
