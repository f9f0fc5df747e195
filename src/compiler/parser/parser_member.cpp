// What may follow a value: "." and a member of a user-defined type, "->"
// through a pointer, "[" index "]" on pointers and strings, "*" after "->",
// and "(" after a procedure pointer; field accesses of array fields, the
// WITH and THIS accesses, and the member chains of type operands.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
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

bool isStringValue(DTYPE dtype) { return !dtype_IsPtr(dtype) && sym_IsStringType(dtype_Base(dtype)); }

bool isRecordValue(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_UDT; }

bool isFunctionPtr(DTYPE dtype) { return dtype_Base(dtype) == DTYPE_BASE_FUNCTION && dtype_Ptrs(dtype) == 1; }

bool nullChecks() { return core_GetOption(CORE_OPT_NULLPTRCHECK) != 0; }

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

AST_NODE* addBytes(AST_NODE* addr, AST_NODE* bytes) {
    AST_NODE* r = ast_NewBinaryOp(AST_OP_ADD, addr, bytes, nullptr, AST_BOPOPT_ALLOCRES);
    if (r) return r;
    ast_DeleteTree(bytes);
    return addr;
}

AST_NODE* withNullCheck(AST_NODE* ptr) {
    if (!nullChecks()) return ptr;
    AST_NODE* checked = ast_NewNullPtrCheck(ptr);
    return checked ? checked : ptr;
}

bool callFollows(AST_NODE* tree) {
    return tree && isFunctionPtr(ast_NodeDataType(tree)) && lex_CurrentToken(0) == '(';
}

// The descriptor type of a dynamic array field.
SYMBOL* fieldDescType(SYMBOL* field) {
    if (field->var.desctype) return field->var.desctype;
    return sym_ArrayDescType(field->var.dims, field->dtype, field->subtype);
}

// A dynamic array field's element: the field holds the array's descriptor.
AST_NODE* dynamicFieldElement(AST_NODE* addr, AST_NODE* ofs, SYMBOL* field, DTYPE dtype, SYMBOL* subtype) {
    SYMBOL* descType = fieldDescType(field);
    AST_NODE* descAddr = ast_NewConversion(dtype_Make(DTYPE_BASE_UDT, 1), descType, addBytes(addr, ofs),
                                           AST_CONVOPT_NOCHECK | AST_CONVOPT_NOCONSTWARN, nullptr);
    if (!descAddr) return parser_IntZero();
    AST_NODE* spill = ast_TreeHasCall(descAddr) ? ast_SpillToTemp(&descAddr) : nullptr;
    AST_NODE* desc = ast_NewDeref(ast_CloneTree(descAddr), DTYPE_BASE_UDT, descType, 0);
    AST_NODE* index = parser_DynamicIndexList(field, desc);
    DTYPE elemPtr = dtype_AddrOf(dtype);
    AST_NODE* dataAddr = ast_NewConversion(dtype_AddrOf(elemPtr), subtype, descAddr,
                                           AST_CONVOPT_NOCHECK | AST_CONVOPT_NOCONSTWARN, nullptr);
    AST_NODE* data = dataAddr ? ast_NewDeref(dataAddr, elemPtr, subtype, 0) : nullptr;
    AST_NODE* elem = data ? ast_NewDeref(addBytes(data, index), dtype, subtype, 0) : nullptr;
    if (!elem) {
        ast_DeleteTree(index);
        elem = parser_IntZero();
    }
    return spill ? ast_Link(spill, elem, 2) : elem;
}

// The instance type's const marking carried onto a member's type.
DTYPE withInstanceConst(DTYPE member, DTYPE instance) {
    return dtype_IsConstBase(instance) ? dtype_SetConstAt(member, 0) : member;
}

}  // namespace

// ---- postfix suffixes ------------------------------------------------------------------------------

AST_NODE* parser_PostfixChain(AST_NODE* tree) {
    if (!tree) return nullptr;
    DTYPE dtype = ast_NodeDataType(tree);
    SYMBOL* subtype = ast_NodeSubtype(tree);
    int64_t token = lex_CurrentToken(0);
    if (isStringValue(dtype) && token == '[') return parser_MemberAccess(dtype, subtype, tree, true);
    if (isRecordValue(dtype)) {
        if (token == '.') {
            lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
            tree = parser_ValueMember(dtype, subtype, tree);
            if (!tree) return nullptr;
            dtype = ast_NodeDataType(tree);
            subtype = ast_NodeSubtype(tree);
        } else if (token == TOKEN_ARROW || token == '[') {
            return parser_MemberAccess(dtype, subtype, tree, true);
        }
    }
    if (dtype_IsPtr(dtype)) {
        token = lex_CurrentToken(0);
        if ((token == '(' && isFunctionPtr(dtype)) || token == TOKEN_ARROW || token == '[')
            return parser_DerefChainOrCall(dtype, subtype, tree, token == '(', true);
        if (token == '.') err_Report(265, true);
    }
    return tree;
}

AST_NODE* parser_ValueMember(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree) {
    if (ast_NodeClass(tree) == AST_CLASS_CALL) tree = ast_CallResultToTemp(tree);
    AST_NODE* addr = tree ? ast_NewAddressOf(tree) : nullptr;
    if (!addr) {
        ast_DeleteTree(tree);
        return nullptr;
    }
    return parser_UdtMember(dtype, subtype, addr, true, 0);
}

AST_NODE* parser_MemberAccess(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool needIndex) {
    for (;;) {
        int64_t token = lex_CurrentToken(0);
        if ((token == TOKEN_ARROW || token == '[') && !parser_ChainStep()) return tree;
        if (token == TOKEN_ARROW) {
            AST_NODE* member;
            int64_t stars;
            if (dtype_IsPtr(dtype)) {
                lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
                DTYPE instType = dtype_Deref(dtype);
                SYMBOL* instSub = subtype;
                if (dtype_Ptrs(dtype) != 1 || dtype_Base(dtype) != DTYPE_BASE_UDT) {
                    int64_t base = dtype_Base(dtype);
                    bool incomplete = dtype_Ptrs(dtype) == 1 && (base == DTYPE_BASE_ANY || base == DTYPE_BASE_FWDREF);
                    err_Report(incomplete ? 71 : 24, true);
                    instType = DTYPE_BASE_INTEGER;
                    instSub = nullptr;
                }
                tree = withNullCheck(tree);
                stars = parser_CountDerefStars();
                member = parser_UdtMember(instType, instSub, tree, needIndex, 0);
            } else {
                int64_t err = 0;
                SYMBOL* op = symCtx.globalOps[AST_OP_FLDDEREF] ? sym_FindUopOverload(AST_OP_FLDDEREF, tree, err)
                                                                : nullptr;
                if (!op) {
                    if (!err) err_Report(28, true);
                    return tree;
                }
                AST_NODE* call = ast_BuildCtorCall(op, tree);
                if (!call) return nullptr;
                lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
                stars = parser_CountDerefStars();
                member = parser_ValueMember(dtype_Deref(ast_NodeDataType(call)), ast_NodeSubtype(call), call);
            }
            if (!member) return nullptr;
            if (parser_IsWholeArray(member)) {
                if (stars > 0) err_Report(28);
                return member;
            }
            if (stars > 0) {
                member = ast_BuildDerefs(stars, member, ast_NodeDataType(member), ast_NodeSubtype(member));
                if (!member) return nullptr;
            }
            tree = member;
        } else if (token == '[') {
            lex_SkipToken(0);
            AST_NODE* index = parser_IndexExpression();
            if (!lex_Match(']', 0)) {
                err_Report(17);
                parser_SkipUntil(']', true, 0, false);
            }
            if (isStringValue(dtype)) {
                tree = parser_StringIndex(dtype, tree, parser_IndexToInteger(index));
            } else if (isRecordValue(dtype)) {
                int64_t err = 0;
                SYMBOL* op = sym_FindSelfBopOverload(AST_OP_PTRINDEX, tree, index, err);
                if (!op) {
                    if (!err) err_Report(28, true);
                    ast_DeleteTree(index);
                    return tree;
                }
                tree = ast_BuildCtorCall(op, tree, index);
                if (!tree) return nullptr;
                if (lex_Match('.', LEX_FLAG_NODOTTEDNAME)) {
                    if (!isRecordValue(ast_NodeDataType(tree))) {
                        err_Report(265);
                        ast_DeleteTree(tree);
                        return nullptr;
                    }
                    tree = parser_ValueMember(ast_NodeDataType(tree), ast_NodeSubtype(tree), tree);
                    if (!tree || parser_IsWholeArray(tree)) return tree;
                }
            } else {
                int64_t base = dtype_Base(dtype);
                if (!dtype_IsPtr(dtype)) {
                    if (base == DTYPE_BASE_ANY || base == DTYPE_BASE_FWDREF) {
                        err_Report(71);
                        dtype = dtype_Make(DTYPE_BASE_INTEGER, 1);
                        subtype = nullptr;
                    } else {
                        err_Report(28);
                        ast_DeleteTree(index);
                        return tree;
                    }
                }
                DTYPE elem = dtype_Deref(dtype);
                int64_t length = sym_TypeLength(elem, subtype);
                if (length <= 0) {
                    err_Report(71);
                    elem = DTYPE_BASE_INTEGER;
                    subtype = nullptr;
                    length = sym_TypeLength(DTYPE_BASE_INTEGER, nullptr);
                }
                tree = withNullCheck(tree);
                AST_NODE* scaled = ast_NewBinaryOp(AST_OP_MUL, parser_IndexToInteger(index), intConst(length), nullptr,
                                                   AST_BOPOPT_ALLOCRES);
                AST_NODE* addr = scaled ? addBytes(tree, scaled) : tree;
                if (lex_CurrentToken(0) == '.') {
                    if (!isRecordValue(elem)) {
                        err_Report(24);
                        return ast_NewDeref(addr, elem, subtype, 0);
                    }
                    lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
                    tree = parser_UdtMember(elem, subtype, addr, needIndex, 0);
                    if (!tree || parser_IsWholeArray(tree)) return tree;
                } else {
                    tree = ast_NewDeref(addr, elem, subtype, 0);
                    if (!tree) return nullptr;
                }
            }
        } else if (token == '.' && dtype_IsPtr(dtype)) {
            err_Report(265, true);
            return tree;
        } else {
            return tree;
        }
        dtype = ast_NodeDataType(tree);
        subtype = ast_NodeSubtype(tree);
    }
}

AST_NODE* parser_DerefChainOrCall(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool isCall, bool needIndex) {
    if (!isCall) {
        tree = parser_MemberAccess(dtype, subtype, tree, needIndex);
        if (!tree || !callFollows(tree)) return tree;
    }
    tree = withNullCheck(tree);
    SYMBOL* sig = ast_NodeSubtype(tree);
    if (!sig || sig->cls != SYMBOL_CLASS_PROC) return tree;
    if (sym_ProcHasResult(sig)) return parser_ProcCallExpr(nullptr, sig, tree, nullptr, 0);
    if (parserCtx.exprFlags & PARSER_EXPR_INEXPR) {
        err_Report(17);
        ast_DeleteTree(tree);
        return parser_IntZero();
    }
    return parser_PropertyAccess(nullptr, sig, tree, nullptr, 0, 0);
}

// ---- members --------------------------------------------------------------------------------------

SYMBOL* parser_MemberId(SYMBOL* udt, bool typesAllowed) {
    if (!udt || !sym_IsUdtClass(udt)) {
        err_Report(265, true);
        return nullptr;
    }
    if (!parser_IsNameClass(lex_CurrentClass(0))) {
        err_Report(14);
        return nullptr;
    }
    int64_t token = lex_CurrentToken(0);
    if (token == TOKEN_CONSTRUCTOR) {
        if (SYMBOL* ctor = sym_UdtGetCtor(udt)) return ctor;
    } else if (token == TOKEN_DESTRUCTOR) {
        if (SYMBOL* dtor = sym_UdtGetDtor(udt)) return dtor;
    }
    std::string name = lex_CurrentText();
    SYM_CHAIN* chain = sym_LookupInNamespace(udt, name.c_str(), false, true);
    if (!chain) {
        err_ReportOnce(18, name.c_str());
        lex_SkipToken(0);
        return nullptr;
    }
    SYMBOL* sym = chain->sym;
    switch (sym->cls) {
        case SYMBOL_CLASS_VAR:
        case SYMBOL_CLASS_CONST:
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_FIELD:
            if (!sym_CheckAccess(sym)) err_Report(202);
            return sym;
        case SYMBOL_CLASS_PROC:
            return sym;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_TYPEDEF:
        case SYMBOL_CLASS_FWDREF:
            if (typesAllowed) return sym;
            err_ReportOnce(18, name.c_str());
            lex_SkipToken(0);
            return nullptr;
        default:
            err_ReportEx(21, "HMEMBERID", 0, ERR_FLAG_COMMA);
            return nullptr;
    }
}

AST_NODE* parser_UdtMember(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool needIndex, int64_t callOpts) {
    DTYPE instType = dtype;
    bool isAddress = true;
    for (;;) {
        if (!parser_ChainStep()) {
            ast_DeleteTree(tree);
            return nullptr;
        }
        SYMBOL* member = parser_MemberId(subtype, false);
        if (!member) {
            ast_DeleteTree(tree);
            return nullptr;
        }
        switch (member->cls) {
            case SYMBOL_CLASS_CONST:
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                ast_DeleteTree(tree);
                return ast_NewConstOfSymbol(member);
            case SYMBOL_CLASS_ENUM: {
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                ast_DeleteTree(tree);
                // an enum is no value: only its members are
                if (!lex_Match('.', LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME)) {
                    err_Report(120);
                    return nullptr;
                }
                SYMBOL* next = parser_MemberId(subtype, false);
                if (!next) return nullptr;
                if (next->cls == SYMBOL_CLASS_CONST) {
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                    return ast_NewConstOfSymbol(next);
                }
                if (next->cls == SYMBOL_CLASS_VAR) return parser_VariableAccess(next, needIndex);
                // a field or method needs an instance, and none is left
                err_Report(209);
                return nullptr;
            }
            case SYMBOL_CLASS_FIELD: {
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                DTYPE ftype = withInstanceConst(member->dtype, instType);
                if (!isAddress) tree = ast_NewAddressOf(tree);
                AST_NODE* access = parser_ArrayIndex(tree, member, ftype, member->subtype, needIndex);
                if (isRecordValue(ftype) && lex_CurrentToken(0) == '.' && !parser_IsWholeArray(access)) {
                    lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
                    tree = access;
                    isAddress = false;
                    instType = ftype;
                    subtype = member->subtype;
                    continue;
                }
                return access;
            }
            case SYMBOL_CLASS_VAR:
                ast_DeleteTree(tree);
                return parser_VariableAccess(member, needIndex);
            case SYMBOL_CLASS_PROC: {
                AST_NODE* instance = isAddress ? ast_NewDeref(tree, instType, subtype, 0) : tree;
                return parser_MethodMember(member, instance, callOpts);
            }
            default:
                ast_DeleteTree(tree);
                err_ReportEx(21, "CUDTMEMBER", 0, ERR_FLAG_COMMA);
                return nullptr;
        }
    }
}

void parser_TypeMemberChain(PARSER_TYPEDESC& desc) {
    while (lex_CurrentToken(0) == '.' && dtype_Base(desc.dtype) == DTYPE_BASE_UDT) {
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
        SYMBOL* member = parser_MemberId(desc.subtype, true);
        if (!member) break;
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        desc.sym = member;
        if (sym_IsUdtClass(member)) {
            desc.dtype = DTYPE_BASE_UDT;
            desc.subtype = member;
        } else {
            desc.dtype = member->dtype;
            desc.subtype = member->subtype;
        }
        desc.length = member->length;
        desc.fixedLen = (member->state & SYM_STATE_FIXEDLEN) != 0;
        if (member->cls == SYMBOL_CLASS_CONST && sym_IsStringType(dtype_Base(member->dtype))) {
            desc.fixedLen = true;
            SYMBOL* lit = member->con.val.str;
            desc.length = lit ? lit->length : 0;
            break;
        }
    }
}

AST_NODE* parser_ArrayIndex(AST_NODE* addr, SYMBOL* field, DTYPE dtype, SYMBOL* subtype, bool needIndex) {
    AST_NODE* ofs = intConst(field->ofs);
    if (field->var.dims == 0) return parser_FieldNode(addr, ofs, field, dtype, subtype);
    if (lex_CurrentToken(0) == '(' && !(parserCtx.exprFlags & PARSER_EXPR_NOINDEXPAREN)) {
        lex_SkipToken(0);
        if (lex_Match(')', 0)) return ast_NewNidxArray(parser_FieldNode(addr, ofs, field, dtype, subtype));
        AST_NODE* result;
        if (field->attrib & SYM_ATTR_DYNAMIC) {
            result = dynamicFieldElement(addr, ofs, field, dtype, subtype);
        } else {
            AST_NODE* index = parser_FixedIndexList(field);
            AST_NODE* total = ast_NewBinaryOp(AST_OP_ADD, ofs, index, nullptr, AST_BOPOPT_ALLOCRES);
            if (!total) {
                ast_DeleteTree(index);
                total = ofs;
            }
            if (field->var.diff) total = addBytes(total, intConst(field->var.diff));
            result = parser_FieldNode(addr, total, field, dtype, subtype);
        }
        if (!lex_Match(')', 0)) {
            err_Report(7);
            parser_SkipUntil(')', true, 0, false);
        }
        return result;
    }
    if (needIndex) err_Report(73);
    return ast_NewNidxArray(parser_FieldNode(addr, ofs, field, dtype, subtype));
}

AST_NODE* parser_FieldNode(AST_NODE* addr, AST_NODE* ofs, SYMBOL* field, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* deref = ast_NewDeref(addBytes(addr, ofs), dtype, subtype, 0);
    if (!deref) return parser_IntZero();
    AST_NODE* node = ast_NewField(deref, field);
    return node ? node : deref;
}

AST_NODE* parser_StringIndex(DTYPE dtype, AST_NODE* str, AST_NODE* index) {
    str = ast_LowerStringConcat(str);
    if (ast_NodeClass(str) == AST_CLASS_CALL) err_Report(17, true);
    int64_t base = dtype_Base(dtype);
    AST_NODE* addr = base == DTYPE_BASE_STRING ? ast_BuildStrDataPtr(str) : ast_NewAddressOf(str);
    DTYPE charType = DTYPE_BASE_UBYTE;
    if (base == DTYPE_BASE_WSTRING) {
        charType = coreEnv.wcharType;
        int64_t size = sym_TypeLength(DTYPE_BASE_WSTRING, nullptr);
        if (size > 1) {
            AST_NODE* scaled = ast_NewBinaryOp(AST_OP_MUL, index, intConst(size), nullptr, AST_BOPOPT_ALLOCRES);
            if (scaled) index = scaled;
        }
    }
    if (!addr) {
        ast_DeleteTree(index);
        return parser_IntZero();
    }
    if (core_GetOption(CORE_OPT_ARRAYBOUNDCHECK)) {
        AST_NODE* checked = ast_NewNullPtrCheck(addr);
        if (checked) addr = checked;
    }
    DTYPE result = (dtype & ~(DTYPE_MASK_TYPE)) | dtype_Type(charType);
    AST_NODE* node = ast_NewDeref(addBytes(addr, index), result, nullptr, 0);
    return node ? node : parser_IntZero();
}

int64_t parser_CountDerefStars() {
    int64_t count = 0;
    while (lex_CurrentToken(0) == '*' && parser_ChainStep()) {
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
        ++count;
    }
    return count;
}

AST_NODE* parser_InstanceMember(SYMBOL* var, bool isPointer, DTYPE dtype, SYMBOL* subtype, bool needIndex,
                                int64_t callOpts) {
    AST_NODE* addr = isPointer ? ast_NewVar(var, 0, dtype_AddrOf(dtype), subtype)
                               : ast_NewAddressOf(ast_NewVar(var, 0, DTYPE_INVALID, nullptr));
    if (!addr) return nullptr;
    AST_NODE* member = parser_UdtMember(dtype, subtype, addr, needIndex, callOpts);
    if (!member || parser_IsWholeArray(member)) return member;
    return parser_DerefChainOrCall(ast_NodeDataType(member), ast_NodeSubtype(member), member, callFollows(member),
                                   needIndex);
}
