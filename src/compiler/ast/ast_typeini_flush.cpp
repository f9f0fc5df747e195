// What a finished type initialiser becomes: assignment statements into a
// target, or static data written through the code generator's
// static-initialiser operations; and the replacement of initialisers that
// still stand inside an expression by temporaries filled first.
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isTypeIni(const AST_NODE* n) { return n && n->cls == AST_CLASS_TYPEINI; }

bool isBitfield(const SYMBOL* s) { return s && s->cls == SYMBOL_CLASS_FIELD && s->var.bitwidth > 0; }

// Null for an element that belongs to no field; accessOf then builds a plain access by offset and
// type.
SYMBOL* fieldOf(const AST_NODE* e) { return e->sym && e->sym->cls == SYMBOL_CLASS_FIELD ? e->sym : nullptr; }

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// The element's storage inside the target (a field access for a field).
AST_NODE* accessOf(AST_NODE* target, const AST_NODE* e, SYMBOL* field) {
    // Works on a clone, so one target serves all the elements of an initialiser; ast_TypeIniFlush
    // deletes the original after the last one.
    return ast_BuildOffsetAccess(ast_CloneTree(target), e->telem.ofs, e->dtype, e->subtype, field);
}

// A limit of 0 or less means no limit. With a limit of 8, an element of 4 bytes at offset 4 fits
// (4 + 4 = 8), while one at offset 8 ends at 12 and is dropped by the caller. Dropped padding
// gives no warning, since no written value is lost with it.
bool elementFits(const AST_NODE* e, int64_t limit) {
    if (limit <= 0) return true;
    if (e->telem.ofs + e->telem.bytes <= limit) return true;
    if (e->cls != AST_CLASS_TYPEINI_PAD && (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_UPCAST))
        err_ReportWarning(49);
    return false;
}

AST_NODE* flushCtorList(AST_NODE* chain, AST_NODE* e, AST_NODE* target) {
    SYMBOL* udt = e->subtype;
    AST_NODE* access = accessOf(target, e, fieldOf(e));
    // For a constructor list telem.bytes holds the number of objects, not a size. Below 2 a single
    // constructor call does; otherwise a loop runs over the objects through a pointer.
    int64_t count = e->telem.bytes;
    if (count < 2) return ast_Link(chain, ast_BuildDefCtorCall(udt, access), 0);
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* iter = sym_AddTempVar(ast_AddrOfType(e->dtype), udt);
    SYMBOL* label = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    // The symbols are checked before any statement is built, so on failure the access is all there
    // is to free and the chain goes back unchanged.
    if (!counter || !iter || !label) {
        ast_DeleteTree(access);
        return chain;
    }
    // The pointer gets the address of the first object ahead of the loop label; the body then
    // constructs the object it points to and moves the pointer on, until the counter reaches
    // count.
    chain = ast_Link(chain, ast_BuildVarAssign(iter, ast_NewAddressOf(access), AST_ASSIGNOPT_INIT), 0);
    chain = ast_BuildCounterInit(chain, counter, label, 0, false);
    chain = ast_Link(chain, ast_BuildDefCtorCall(udt, ast_BuildPtrVarDeref(iter)), 0);
    chain = ast_Link(chain, ast_BuildVarAddConst(iter, 1), 0);
    return ast_BuildCounterLoopEnd(chain, counter, label, intConst(count));
}

AST_NODE* flushAssign(AST_NODE* chain, AST_NODE* e, AST_NODE* target, int64_t options) {
    SYMBOL* field = fieldOf(e);
    AST_NODE* value = e->l;
    // The value moves into the assignment. Without this detachment the caller's ast_DeleteTree(e)
    // would free a tree that is still in use.
    e->l = nullptr;
    if (!value) return chain;
    // the whole storage unit is zeroed before its first bitfield is set
    if (isBitfield(field) && field->var.bitpos == 0) {
        // Passing no field reaches the unit itself instead of the bits of one field. Only the
        // field at bit 0 clears it: a field at bit 3 doing the same would wipe the bits 0 to 2 set
        // just before. This relies on the elements coming in field order.
        AST_NODE* unit = accessOf(target, e, nullptr);
        int64_t bytes = sym_TypeLength(field->dtype, field->subtype);
        chain = ast_Link(chain, ast_NewMemOp(AST_OP_MEMCLEAR, unit, intConst(bytes), 0), 0);
    }
    AST_NODE* dst = accessOf(target, e, field);
    AST_NODE* assign = ast_NewAssign(dst, value, options | AST_ASSIGNOPT_NOCHECK);
    // On failure both operands still belong to this function, so they are freed here and the chain
    // continues without the element.
    if (!assign) {
        err_Report(24);
        ast_DeleteTree(dst);
        ast_DeleteTree(value);
        return chain;
    }
    return ast_Link(chain, assign, 0);
}

// Narrow and wide copies of a literal's processed text: each character one
// unit, a wide character above 255 becoming "?".
std::string narrowed(const char32_t* text) {
    std::string out;
    for (const char32_t* p = text; p && *p; ++p) out += *p > 255 ? '?' : static_cast<char>(*p);
    return out;
}

std::u32string widened(const char* text) {
    std::u32string out;
    // The step through unsigned char matters where char is signed: the byte 0xE9 must become 233,
    // not a negative number turned into a huge character.
    for (const char* p = text; p && *p; ++p) out += static_cast<char32_t>(static_cast<unsigned char>(*p));
    return out;
}

int64_t wcharSize() {
    int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
    // Never 0, because emitElement divides by it.
    return w > 0 ? w : 1;
}

// The OFFSET at the end of a chain of left operands, or null.
const AST_NODE* offsetAtEnd(const AST_NODE* value) {
    // Follows left operands only, so an address under one or more conversions is found, but one in
    // a right operand is not.
    for (const AST_NODE* n = value; n; n = n->l)
        if (n->cls == AST_CLASS_OFFSET) return n;
    return nullptr;
}

bool isTextStorage(DTYPE dtype) {
    DTYPE t = dtype_Type(dtype);
    return t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING;
}

void emitElement(AST_NODE* e, SYMBOL* var) {
    // An element without a symbol of its own initialises the variable itself.
    SYMBOL* storage = e->sym ? e->sym : var;
    DTYPE stype = storage->dtype;
    // A reference is stored as an address, so the value is compared with, and converted to, the
    // pointer type rather than the type referred to.
    if (storage->attrib & SYM_ATTR_REF) stype = ast_AddrOfType(stype);
    AST_NODE* value = e->l;
    e->l = nullptr;
    if (!value) {
        irCtx.be.StaticInitInteger(storage, 0);
        return;
    }
    if (isTextStorage(value->dtype) || dtype_Type(stype) == DTYPE_BASE_FIXSTRING) {
        if (SYMBOL* lit = ast_LiteralSymbolOf(value)) {
            bool wideLit = dtype_Type(lit->dtype) == DTYPE_BASE_WSTRING;
            int64_t w = wcharSize();
            // The stored length counts the terminator, and for wide text it is in bytes. A narrow
            // "abc" has length 4 and gives 3; with wide characters of 2 bytes its length is 8 and
            // gives 8 / 2 - 1 = 3.
            int64_t litLen = wideLit ? lit->length / w - 1 : lit->length - 1;
            if (dtype_Type(stype) == DTYPE_BASE_WSTRING) {
                // The storage decides the form of the text, not the literal: wide storage gets a
                // narrow literal widened, and other storage gets a wide literal narrowed.
                std::u32string text = wideLit ? std::u32string(lit->var.wtext ? lit->var.wtext : U"")
                                              : widened(lit->var.text);
                irCtx.be.StaticInitWText(storage->length / w - 1, text.c_str(), litLen);
            } else {
                std::string text = wideLit ? narrowed(lit->var.wtext) : std::string(lit->var.text ? lit->var.text : "");
                irCtx.be.StaticInitZText(storage->length - 1, text.c_str(), litLen);
            }
            ast_DeleteTree(value);
            return;
        }
    }
    if (const AST_NODE* ofs = offsetAtEnd(value)) {
        // The address goes out as symbol plus offset. Conversions above the OFFSET node are
        // dropped with the tree, as they do not alter what is emitted.
        irCtx.be.StaticInitAddress(storage, ofs->sym, ofs->var.ofs);
        ast_DeleteTree(value);
        return;
    }
    if (dtype_Type(value->dtype) != dtype_Type(stype) || value->subtype != storage->subtype) {
        ++astCtx.optDepth;
        // The raised depth covers just this conversion and is lowered again at once. If no
        // conversion can be made, the value stays as it was and meets the constant test below.
        AST_NODE* conv = ast_NewConversion(stype, storage->subtype, value, AST_CONVOPT_NOCHECK, nullptr);
        --astCtx.optDepth;
        if (conv) value = conv;
    }
    if (value->cls != AST_CLASS_CONST) {
        ast_ReportInternal("a static initialiser value is not constant");
        // A zero is still written after the report, so the element keeps its place in the static
        // data.
        irCtx.be.StaticInitInteger(storage, 0);
    } else if (dtype_Info(stype).cls == DTYPE_CLASS_FLOAT) {
        irCtx.be.StaticInitFloat(storage, ast_ConstGetFloat(value));
    } else {
        irCtx.be.StaticInitInteger(storage, ast_ConstGetInt(value));
    }
    ast_DeleteTree(value);
}

bool elementIsConstant(const AST_NODE* e) {
    // Static data is written in whole items, so a bitfield is refused with an error here. The test
    // therefore has a side effect: asking twice reports twice.
    if (isBitfield(e->sym)) {
        err_Report(24);
        return false;
    }
    const AST_NODE* v = e->l;
    if (!v) return true;
    if (v->cls == AST_CLASS_CONST || v->cls == AST_CLASS_OFFSET) return true;
    if (v->cls == AST_CLASS_CONV) {
        while (v && v->cls == AST_CLASS_CONV) v = v->l;
        // Conversions are accepted only above an address, the case emitElement handles through
        // offsetAtEnd. A conversion that ends in anything else makes the element not constant.
        return v && v->cls == AST_CLASS_OFFSET;
    }
    if (isTextStorage(v->dtype)) return ast_LiteralSymbolOf(const_cast<AST_NODE*>(v)) != nullptr;
    return false;
}

// The statements from first to last joined in order, as a balanced tree.
AST_NODE* linkBalanced(const std::vector<AST_NODE*>& pieces, size_t from, size_t to) {
    if (from >= to) return nullptr;
    if (to - from == 1) return pieces[from];
    // Five pieces split into 0-1 and 2-4, and so on down. A thousand pieces give a tree about 10
    // links deep, where linking them one by one would give nearly a thousand.
    size_t mid = from + (to - from) / 2;
    return ast_Link(linkBalanced(pieces, from, mid), linkBalanced(pieces, mid, to), 0);
}

// Replaces each initialiser in the tree below *place by a temporary filled
// first; the fills of the left operand come before those of the right.
AST_NODE* expandWalk(AST_NODE** place) {
    AST_NODE* n = *place;
    if (!n) return nullptr;
    if (isTypeIni(n)) {
        SYMBOL* temp = sym_AddTempVar(n->dtype, n->subtype);
        if (!temp) return nullptr;
        // registered before any node names it, so that its uses are counted
        ast_TempRegister(temp);
        *place = ast_NewVar(temp, 0, DTYPE_INVALID, nullptr);
        // The filling statements can hold initialisers of their own, so they are expanded in turn.
        // The flush has already lowered typeIniCount by then, which lets that second pass return
        // at once when none is left.
        return ast_ExpandTypeInis(ast_TypeIniFlushToSymbol(temp, n, true, AST_ASSIGNOPT_INIT));
    }
    AST_NODE* right = expandWalk(&n->r);
    AST_NODE* left = expandWalk(&n->l);
    return ast_Link(left, right, 0);
}

}  // namespace

AST_NODE* ast_TypeIniFlush(AST_NODE* target, AST_NODE* ini, bool counted, int64_t options) {
    // Done ahead of the checks, so the count that ast_ExpandTypeInis reads is settled on the early
    // return too. Both trees are consumed in every case.
    if (counted) --astCtx.typeIniCount;
    if (!isTypeIni(ini) || !target) {
        ast_DeleteTree(target);
        ast_DeleteTree(ini);
        return nullptr;
    }
    // temporaries made while the elements were built belong to the code here
    if (ini->tini.scope && ini->tini.scope->scp.locals.head) {
        ast_CloneScopeVars(ini->tini.scope, ini);
        ini->tini.scope->scp.locals.head = ini->tini.scope->scp.locals.tail = nullptr;
    }
    // Stays 0, meaning no limit, for a target that is not a plain variable or field, such as a
    // dereferenced pointer, whose extent is not known from a symbol.
    int64_t limit = 0;
    if ((target->cls == AST_CLASS_VAR || target->cls == AST_CLASS_FIELD) && target->sym)
        limit = sym_ElementsLength(target->sym);
    AST_NODE* spill = nullptr;
    // The target is cloned for each element, so a call inside it would run once per element. With
    // two or more elements it is evaluated once into a temporary, and that statement leads the
    // result.
    if (ini->l && ini->l->r && ast_TreeHasCall(target)) spill = ast_SpillToTemp(&target);

    std::vector<AST_NODE*> pieces;
    for (AST_NODE* e = ini->l; e;) {
        // The successor is saved and the link cut first, because deleting the element would
        // otherwise take the rest of the list with it.
        AST_NODE* next = e->r;
        e->r = nullptr;
        switch (e->cls) {
            case AST_CLASS_TYPEINI_PAD:
                if (elementFits(e, limit)) {
                    // Padding is addressed as raw bytes, whatever type the element carried.
                    e->dtype = DTYPE_BASE_UBYTE;
                    e->subtype = nullptr;
                    pieces.push_back(
                        ast_NewMemOp(AST_OP_MEMCLEAR, accessOf(target, e, nullptr), intConst(e->telem.bytes), 0));
                }
                break;
            case AST_CLASS_TYPEINI_ASSIGN:
                if (elementFits(e, limit)) pieces.push_back(flushAssign(nullptr, e, target, options));
                break;
            case AST_CLASS_TYPEINI_CTORCALL:
                if (elementFits(e, limit)) {
                    AST_NODE* call = e->l;
                    e->l = nullptr;
                    pieces.push_back(ast_CallSetInstance(call, accessOf(target, e, fieldOf(e))));
                }
                break;
            case AST_CLASS_TYPEINI_CTORLIST: pieces.push_back(flushCtorList(nullptr, e, target)); break;
            // Scope markers need no statement here: every access is built from the element's own
            // offset into the target.
            default: break;
        }
        ast_DeleteTree(e);
        e = next;
    }
    // The elements are already freed one by one, so the links are cleared and only the head node
    // is deleted.
    ini->l = ini->r = nullptr;
    ast_DelNode(ini);
    ast_DeleteTree(target);
    // a balanced chain: the trees of a large initialiser stay shallow
    return ast_Link(spill, linkBalanced(pieces, 0, pieces.size()), 0);
}

AST_NODE* ast_TypeIniFlushToSymbol(SYMBOL* sym, AST_NODE* ini, bool counted, int64_t options) {
    if (!sym) {
        // Without a symbol the initialiser is still consumed and counted off, just as in a normal
        // flush.
        if (counted) --astCtx.typeIniCount;
        ast_DeleteTree(ini);
        return nullptr;
    }
    return ast_TypeIniFlush(ast_NewVar(sym, 0, DTYPE_INVALID, nullptr), ini, counted, options);
}

// Tells whether ast_TypeIniEmitStatic can write the initialiser. Constructors need running code
// and rule it out; padding and scope markers pass. The tree is left untouched.
bool ast_TypeIniIsConstant(AST_NODE* ini) {
    if (!isTypeIni(ini)) return false;
    for (const AST_NODE* e = ini->l; e; e = e->r) {
        switch (e->cls) {
            case AST_CLASS_TYPEINI_CTORCALL:
            case AST_CLASS_TYPEINI_CTORLIST: return false;
            case AST_CLASS_TYPEINI_ASSIGN:
                if (!elementIsConstant(e)) return false;
                break;
            default: break;
        }
    }
    return true;
}

// Consumes the initialiser and sends its elements in list order between StaticInitBegin and
// StaticInitEnd. Order matters here: padding carries a size but no offset, so it counts from what
// was written before it.
void ast_TypeIniEmitStatic(AST_NODE* ini, SYMBOL* var) {
    if (!isTypeIni(ini) || !var) {
        ast_DeleteTree(ini);
        return;
    }
    // a derived-type initialiser of a base-type variable keeps the base part
    int64_t limit = sym_ElementsLength(var);
    irCtx.be.StaticInitBegin(var);
    for (AST_NODE* e = ini->l; e;) {
        AST_NODE* next = e->r;
        e->r = nullptr;
        switch (e->cls) {
            case AST_CLASS_TYPEINI_PAD:
                if (elementFits(e, limit)) irCtx.be.StaticInitPadding(e->telem.bytes);
                break;
            // Opening and closing markers come as elements of the list and are passed on
            // unconditionally, so the nesting stays balanced even when elements between them are
            // dropped.
            case AST_CLASS_TYPEINI_SCOPEINI: irCtx.be.StaticInitNestOpen(e->sym, e->telem.isArray); break;
            case AST_CLASS_TYPEINI_SCOPEEND: irCtx.be.StaticInitNestClose(); break;
            default:
                if (elementFits(e, limit)) emitElement(e, var);
                break;
        }
        ast_DeleteTree(e);
        e = next;
    }
    irCtx.be.StaticInitEnd(var);
    ini->l = ini->r = nullptr;
    ast_DelNode(ini);
}

AST_NODE* ast_ExpandTypeInis(AST_NODE* tree) {
    if (astCtx.typeIniCount <= 0 || !tree) return tree;
    // The tree itself may be an initialiser; the walk then replaces root by the temporary's VAR
    // node, which is why its address is passed.
    AST_NODE* root = tree;
    AST_NODE* fills = expandWalk(&root);
    return fills ? ast_Link(fills, root, 2) : root;
}
