// Stand-in bodies for the parts of ast.hpp not built yet: builders that keep
// their operands in the shapes of the real nodes, a record of every
// statement appended, and error 21 for everything else. The symbol-table
// work of a procedure body is the symbol table's (sym_ProcBodyBegin /
// sym_ProcBodyEnd).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/mem.hpp"
#include "core/tbuf.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"



namespace {

// Sends "not built: " and the function's name to ast_ReportInternal. The functions at the end of
// the file call it first and then give a null, false, zero or empty result.
void notBuilt(const char* name) { ast_ReportInternal(std::string("not built: ") + name); }

// Until the builders exist, a stand-in node keeps its operator in its last
// class word and its value (constant, offset, byte count) in the one before.
int64_t& opOf(AST_NODE* n) { return n->words[8]; }
// Returns a reference, so the same helper reads and writes the word. Callers that hold a const
// node cast the const away and only read.
int64_t& valueOf(AST_NODE* n) { return n->words[7]; }

// The operator starts at -1, so ast_NodeOp gives -1 for a node that has none, the same answer as
// for a null node.
AST_NODE* newNode(int64_t cls, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = ast_NewNode(cls, dtype, subtype);
    opOf(n) = -1;
    return n;
}




// Deletes the tree it is asked about, so with this default in place the node must not be used
// after ast_ConstToText.
std::string noText(AST_NODE* node) {
    ast_DeleteTree(node);
    return {};
}

// Unlike noText, this leaves the tree alone and answers true for whatever it is given.
bool isZero(AST_NODE*) { return true; }

// The constant queries; tests put in their own for the trees their own
// expression stand-in makes.
std::string (*constToText)(AST_NODE*) = noText;
// Holds isZero until ast_SetConstQueriesStandIn puts in another function; it is never null.
bool (*isZeroConst)(AST_NODE*) = isZero;

// The procedures whose bodies are open, innermost last, with their main flags.
std::vector<std::pair<SYMBOL*, bool>> openProcs;
// Null until ast_StubSetFirstDataDesc sets it; ast_GetFirstDataDesc only hands it out.
SYMBOL* firstDataDesc;
// The recorded statements in order. The list owns its trees: ast_StubResetStatements deletes them.
std::vector<AST_NODE*> statements;

// Takes type and subtype from the left operand, or DTYPE_INVALID without one. Builders whose
// result has another type, such as ast_NewAddressOf, overwrite it afterwards.
AST_NODE* opNode(int64_t cls, int64_t op, AST_NODE* left, SYMBOL* sym = nullptr) {
    AST_NODE* n = newNode(cls, left ? left->dtype : DTYPE_INVALID, left ? left->subtype : nullptr);
    opOf(n) = op;
    n->l = left;
    n->sym = sym;
    return n;
}

void append(AST_NODE* n) {
    // Null trees are skipped, so the record never holds null and a builder's empty result can be
    // passed straight in.
    if (n) statements.push_back(n);
}

// The last element of a chain linked through right.
AST_NODE* lastOf(AST_NODE* first) {
    while (first && first->r) first = first->r;
    // Null for an empty chain, which tells the caller to store its element as the head instead of
    // linking it.
    return first;
}

// Copies a single node: class, type, symbol, operator and value. The operands in l and r are not
// followed.
AST_NODE* copyNode(const AST_NODE* e) {
    if (!e) return nullptr;
    AST_NODE* c = newNode(e->cls, e->dtype, e->subtype);
    c->sym = e->sym;
    opOf(c) = opOf(const_cast<AST_NODE*>(e));
    valueOf(c) = valueOf(const_cast<AST_NODE*>(e));
    return c;
}

// The n-th TYPEINI_ASSIGN element of an initialiser (0-based), or null.
AST_NODE* assignElement(AST_NODE* ini, int64_t n) {
    // The count goes down only on TYPEINI_ASSIGN elements, because the class is tested first. With
    // n = 1, the first assignment sees 1 and lowers it to 0, and the second matches. A negative n
    // finds nothing.
    for (AST_NODE* e = ini ? ini->l : nullptr; e; e = e->r)
        if (e->cls == AST_CLASS_TYPEINI_ASSIGN && n-- == 0) return e;
    return nullptr;
}

}  // namespace

int64_t ast_NodeOp(const AST_NODE* node) { return node ? opOf(const_cast<AST_NODE*>(node)) : -1; }
// Reads the byte count that ast_NewMemOp stored. -1 marks a null node or one of another class, so
// it cannot be mistaken for a count of 0.
int64_t ast_NodeMemBytes(const AST_NODE* node) {
    return node && node->cls == AST_CLASS_MEM ? valueOf(const_cast<AST_NODE*>(node)) : -1;
}

// The value goes into the word that ast_ConstGetInt reads back.
AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = newNode(AST_CLASS_CONST, dtype, subtype);
    valueOf(n) = value;
    return n;
}

// A null node or one that is no constant gives 0, which looks the same as a real constant 0; test
// the class first where that matters.
int64_t ast_ConstGetInt(AST_NODE* node) { return node && node->cls == AST_CLASS_CONST ? valueOf(node) : 0; }

// Only the type is kept; the number itself is not stored in the node.
AST_NODE* ast_NewFloatConst(double, DTYPE dtype) { return newNode(AST_CLASS_CONST, dtype, nullptr); }

// Null text is treated as an empty literal. The literal becomes a symbol, and the tree is a plain
// access to that symbol; if no symbol is made, the result is null.
AST_NODE* ast_NewStringLiteral(const char* text) {
    SYMBOL* lit = sym_AddStringLiteral(text ? text : "", -1);
    return lit ? ast_NewVar(lit, 0, DTYPE_INVALID, nullptr) : nullptr;
}

AST_NODE* ast_NewVar(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype) {
    // DTYPE_INVALID asks for the symbol's own type. The subtype argument is then replaced too, so
    // the two always belong together.
    if (dtype == DTYPE_INVALID && sym) {
        dtype = sym->dtype;
        subtype = sym->subtype;
    }
    AST_NODE* n = newNode(AST_CLASS_VAR, dtype, subtype);
    n->sym = sym;
    valueOf(n) = ofs;
    return n;
}

// Reads the pointer variable with its own type, then wraps it in a DEREF whose type is one
// dereference further. The subtype carries over unchanged.
AST_NODE* ast_BuildPtrVarDeref(SYMBOL* ptrVar) {
    AST_NODE* var = ast_NewVar(ptrVar, 0, DTYPE_INVALID, nullptr);
    AST_NODE* n = newNode(AST_CLASS_DEREF, dtype_Deref(var->dtype), var->subtype);
    n->l = var;
    return n;
}



// Returns 0 where no warning is due and 1 otherwise. With 8-byte pointers, a 4-byte integer
// variable gives 1, an 8-byte one gives 0, and the constant 0 gives 0 at any integer size. Types
// outside the integer class give 1 at once.
int64_t ast_PtrIntConvWarning(DTYPE, DTYPE argType, AST_NODE* tree, bool) {
    if (dtype_Info(argType).cls != DTYPE_CLASS_INTEGER) return 1;
    if (tree && tree->cls == AST_CLASS_CONST && valueOf(tree) == 0) return 0;
    if (dtype_Info(argType).size == coreEnv.pointerSize) return 0;
    return 1;
}


AST_NODE* ast_NewComment(const char*) { return nullptr; }


// Goes through the replaceable pointer, so whether the tree survives the call depends on the
// function installed. The default deletes it.
std::string ast_ConstToText(AST_NODE* node) { return constToText(node); }

// Uses the same query as the narrow form and widens its text, so the same rule about the tree
// applies.
std::u32string ast_ConstToWText(AST_NODE* node) {
    return tbuf_Widen(constToText(node));
}

// Three tests in turn: a literal constant, a symbol with the const attribute, and a type that is
// const at level 0. A null tree is not constant.
bool ast_IsConstLike(AST_NODE* tree) {
    if (!tree) return false;
    if (tree->cls == AST_CLASS_CONST) return true;
    if (tree->sym && (tree->sym->attrib & SYM_ATTR_CONST)) return true;
    return dtype_IsConstAt(tree->dtype, 0);
}

// The default answers true even for a nonzero constant; tests that depend on the value must
// install their own query.
bool ast_IsZeroConst(AST_NODE* node) { return isZeroConst(node); }

// Null without an error report, unlike the functions at the end of the file, so callers get no
// message.
SYMBOL* ast_GetDataDescType() { return nullptr; }

// ---- procedure bodies and statements ---------------------------------------------------------

void ast_ProcBegin(SYMBOL* proc, bool isMain) {
    // Pushed before the symbol-table calls, so ast_CurrentProc already names this procedure while
    // its body is set up.
    openProcs.emplace_back(proc, isMain);
    sym_ProcBodyBegin(proc);
    sym_ProcBodyAddVars(proc);
    if (isMain && (proc->state & SYM_STATE_MAINPROC)) {
        // the argument count and vector: the first and the last parameter
        auto varOf = [](SYMBOL* p) { return p && p->param.var ? ast_NewVar(p->param.var, 0, DTYPE_INVALID, nullptr) : nullptr; };
        // The parameter variables must exist by now, which is why this follows
        // sym_ProcBodyAddVars. A missing parameter or variable is passed as null; with a single
        // parameter, both arguments refer to it.
        coreEnv.programInitNode = rtl_ProgramInit(varOf(proc->proc.params.head), varOf(proc->proc.params.tail));
    }
}

bool ast_ProcEnd(bool programEnd) {
    // An end without a matching begin changes nothing and returns false.
    if (openProcs.empty()) return false;
    // The pair is copied out, so proc stays valid after the pop below.
    auto [proc, isMain] = openProcs.back();
    // Runs while the procedure is still open, so that ast_CurrentProc still names it during the
    // call.
    if (programEnd && isMain) rtl_ProgramEnd(nullptr);
    // the locals leave the tables they were hashed into and stay listed
    sym_ProcBodyEnd(proc, true);
    openProcs.pop_back();
    return true;
}

// The innermost open procedure; null at a point where none is open.
SYMBOL* ast_CurrentProc() { return openProcs.empty() ? nullptr : openProcs.back().first; }

// Hands back the tree it was given, so ast_NewScopeBreak can make, append and keep a branch in one
// expression. The record takes ownership of it.
AST_NODE* ast_AddStatement(AST_NODE* tree) {
    append(tree);
    return tree;
}

AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after) {
    if (!tree) return nullptr;
    // The position is found by node identity, not by content. If after is null or was never
    // recorded, the search fails and the tree goes to the end.
    for (auto it = statements.begin(); it != statements.end(); ++it)
        if (*it == after) {
            // Returning at once matters: the insertion may move the vector's storage, which would
            // leave the iterator invalid for another step.
            statements.insert(it + 1, tree);
            return tree;
        }
    append(tree);
    return tree;
}

// The variable is kept as the node's symbol. The flag is ignored, and the type stays DTYPE_INVALID
// because there is no operand.
AST_NODE* ast_NewDeclaration(SYMBOL* var, bool) { return opNode(AST_CLASS_DECL, -1, nullptr, var); }

// Builds the node only; declared, stmtnum and block of the label symbol are not set, so this LABEL
// node leaves no position for a branch check.
AST_NODE* ast_NewLabel(SYMBOL* label, bool) { return opNode(AST_CLASS_LABEL, AST_OP_LABEL, nullptr, label); }

// The condition, if there is one, hangs on l and gives the node its type; the label is the node's
// symbol. An unconditional jump passes null as expr.
AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr) { return opNode(AST_CLASS_BRANCH, op, expr, label); }

// Destination on l, source on r, size in the value word. Type and symbol come from the
// destination.
AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes) {
    AST_NODE* n = opNode(AST_CLASS_MEM, op, dst, dst ? dst->sym : nullptr);
    n->r = src;
    valueOf(n) = bytes;
    return n;
}

AST_NODE* ast_NewAddressOf(AST_NODE* tree) {
    AST_NODE* n = opNode(AST_CLASS_ADDROF, AST_OP_ADDROF, tree, tree ? tree->sym : nullptr);
    // opNode gave the node the operand's own type, so it is raised to a pointer to that type here.
    // The subtype stays as it was.
    if (tree) n->dtype = dtype_AddrOf(tree->dtype);
    return n;
}

// l keeps the procedure pointer of an indirect call. r is left for the argument chain that
// ast_AddArgument builds.
AST_NODE* ast_NewCall(SYMBOL* proc, AST_NODE* ptrTree) { return opNode(AST_CLASS_CALL, AST_OP_CALL, ptrTree, proc); }

AST_NODE* ast_AddArgument(AST_NODE* call, AST_NODE* arg, DTYPE, int64_t) {
    // On a null call or argument nothing is deleted, so the tree passed in stays with the caller.
    if (!call || !arg) return nullptr;
    AST_NODE* node = newNode(AST_CLASS_ARG, arg->dtype, arg->subtype);
    node->l = arg;
    // Arguments hang on call->r in the order they are added, each wrapped in an ARG node and
    // linked through r. The argument's own r stays free for its operand.
    if (AST_NODE* last = lastOf(call->r))
        last->r = node;
    else
        call->r = node;
    return call;
}

// Changes the top node only; operands keep their types, and no conversion is added.
void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) return;
    tree->dtype = dtype;
    tree->subtype = subtype;
}

SYMBOL* ast_GetFirstDataDesc() { return firstDataDesc; }

// The variable is read with its own type, and the options pass unchanged to ast_NewAssign.
AST_NODE* ast_BuildVarAssign(SYMBOL* var, AST_NODE* tree, int64_t options) {
    return ast_NewAssign(ast_NewVar(var, 0, DTYPE_INVALID, nullptr), tree, options);
}

// The operator follows the sign: 1 gives AST_OP_ADD_SELF and -1 gives AST_OP_SUB_SELF. A zero also
// takes the subtraction branch.
AST_NODE* ast_BuildVarAddConst(SYMBOL* var, int64_t n) {
    return opNode(AST_CLASS_ASSIGN, n > 0 ? AST_OP_ADD_SELF : AST_OP_SUB_SELF,
                  ast_NewVar(var, 0, DTYPE_INVALID, nullptr), var);
}

AST_NODE* ast_BuildOffsetAccess(AST_NODE* addr, int64_t ofs, DTYPE dtype, SYMBOL* subtype, SYMBOL* field) {
    AST_NODE* n = opNode(AST_CLASS_DEREF, AST_OP_DEREF, addr, field);
    // Replaces the address's type, taken over by opNode, with the type of the value found at that
    // offset.
    n->dtype = dtype;
    n->subtype = subtype;
    valueOf(n) = ofs;
    return n;
}

AST_NODE* ast_BuildFieldAccess(SYMBOL* recordVar, SYMBOL* field, int64_t) {
    // Starts with the record's type and then takes the field's. Without a field the record's type
    // remains. The access hangs on l, with the field as the node's symbol.
    AST_NODE* n = opNode(AST_CLASS_FIELD, AST_OP_FLDDEREF, ast_NewVar(recordVar, 0, DTYPE_INVALID, nullptr), field);
    if (field) {
        n->dtype = field->dtype;
        n->subtype = field->subtype;
    }
    return n;
}

AST_NODE* ast_BuildVarAddress(SYMBOL* sym) {
    // Taking the address counts as a use, so the symbol is marked accessed even if no other access
    // is built.
    if (sym) sym->state |= SYM_STATE_ACCESSED;
    AST_NODE* n = opNode(AST_CLASS_ADDROF, AST_OP_ADDROF, nullptr, sym);
    // A generic pointer type is used rather than one derived from the symbol, and there is no
    // operand node. ast_NewAddressOf is the form that keeps the tree and derives the type from it.
    n->dtype = DTYPE_ONE_PTR;
    return n;
}

// The stand-in appends the statements itself and gives an empty chain.
AST_NODE* ast_BuildCounterInit(AST_NODE*, SYMBOL* counter, SYMBOL* label, int64_t start, bool) {
    // The assignment must come before the label: the loop jumps back to the label, and an
    // assignment behind it would reset the counter on each round.
    append(ast_BuildVarAssign(counter, ast_NewIntConst(start, DTYPE_BASE_INTEGER, nullptr), 0));
    append(ast_NewLabel(label, false));
    return nullptr;
}

AST_NODE* ast_BuildCounterLoopEnd(AST_NODE*, SYMBOL* counter, SYMBOL* label, AST_NODE* end) {
    // Steps first and tests afterwards, so the body between the two calls runs at least once. With
    // start 0 and end 3 the body sees 0, 1 and 2; after the third step the counter equals end and
    // the branch is not taken.
    append(ast_BuildVarAddConst(counter, 1));
    append(ast_NewBinaryOp(AST_OP_NE, ast_NewVar(counter, 0, DTYPE_INVALID, nullptr), end, label, 0));
    return nullptr;
}

// whenTrue selects JNE, a jump on a nonzero expression; otherwise JEQ jumps on zero.
AST_NODE* ast_BuildCondBranch(AST_NODE* expr, SYMBOL* label, bool whenTrue, bool) {
    return opNode(AST_CLASS_BRANCH, whenTrue ? AST_OP_JNE : AST_OP_JEQ, expr, label);
}

AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE* access) {
    // Deleted before the test below, so the access tree is used up on both ways out.
    ast_DeleteTree(access);
    // An array that is extern or common gets no descriptor initialiser, and callers must accept
    // null.
    if (array->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_COMMON)) return nullptr;
    AST_NODE* n = newNode(AST_CLASS_TYPEINI, desc->dtype, desc->subtype);
    // The type is the descriptor's, but the symbol is the array it describes.
    n->sym = array;
    return n;
}

// Elements are chained from left through right; only assignments are kept.
AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool, int64_t) {
    return newNode(AST_CLASS_TYPEINI, dtype, subtype);
}

// Nested scopes leave no trace: elements added inside them join the same flat chain, and
// assignElement counts them together.
AST_NODE* ast_TypeIniScopeBegin(AST_NODE*, SYMBOL*, bool) { return nullptr; }
AST_NODE* ast_TypeIniScopeEnd(AST_NODE*, SYMBOL*) { return nullptr; }

AST_NODE* ast_TypeIniAddAssign(AST_NODE* ini, AST_NODE* expr, SYMBOL* field, DTYPE dtype, SYMBOL*, bool) {
    if (!ini) {
        // expr belongs to this function even when there is no initialiser to add it to.
        ast_DeleteTree(expr);
        return nullptr;
    }
    // DTYPE_INVALID means "as the field". The subtype always comes from the field, so without one
    // it is null.
    if (dtype == DTYPE_INVALID && field) dtype = field->dtype;
    AST_NODE* e = newNode(AST_CLASS_TYPEINI_ASSIGN, dtype, field ? field->subtype : nullptr);
    e->sym = field;
    e->l = expr;
    // Elements go to the end of the chain, which keeps the index used by assignElement equal to
    // the order in which they were added.
    if (AST_NODE* last = lastOf(ini->l))
        last->r = e;
    else
        ini->l = e;
    return e;
}

// Nothing is left to close, since ast_TypeIniAddAssign keeps the chain complete after each
// element.
AST_NODE* ast_TypeIniEnd(AST_NODE* ini, bool) { return ini; }

void ast_TypeIniAppendFrom(AST_NODE* ini, AST_NODE* other, int64_t from) {
    // Collected before anything is added: when ini and other are the same, adding during the walk
    // would lengthen the chain being read and never end. A negative from starts at 0.
    std::vector<AST_NODE*> copies;   // ini may be other
    for (int64_t i = from < 0 ? 0 : from; AST_NODE* e = assignElement(other, i); ++i)
        copies.push_back(e);
    // The expression is copied, so the two initialisers do not share a node that both would
    // delete.
    for (AST_NODE* e : copies) ast_TypeIniAddAssign(ini, copyNode(e->l), e->sym, e->dtype, nullptr, false);
}

void ast_TypeIniReplaceElement(AST_NODE* ini, int64_t n, AST_NODE* expr) {
    AST_NODE* e = assignElement(ini, n);
    if (!e) {
        // An index beyond the last assignment changes nothing, but the expression is still
        // deleted, so the caller must not use it again.
        ast_DeleteTree(expr);
        return;
    }
    // The old expression goes first, so the new one must not be a part of it.
    ast_DeleteTree(e->l);
    e->l = expr;
}

// Compares the top nodes only, by class, type, value and symbol; operators and operands are not
// looked at. Two null trees match, and a null never matches a node.
bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    return a->cls == b->cls && a->dtype == b->dtype && valueOf(a) == valueOf(b) && a->sym == b->sym;
}

// ---- not built yet ---------------------------------------------------------------------

void ast_ProcsInit() {}

// Empty like ast_ProcsInit and without a report, so start-up and shutdown can call the pair
// freely.
void ast_ProcsEnd() {}

// Records nothing: the tree does not reach the statement list and stays with the caller.
void ast_AddDeclStatement(AST_NODE*) {
    notBuilt("ast_AddDeclStatement");
}

AST_NODE* ast_FirstRealStatement(AST_NODE*) {
    notBuilt("ast_FirstRealStatement");
    return nullptr;
}

// Passes the tree through without a report, since an error here would hit each caller that
// prepares an ordinary statement.
AST_NODE* ast_PrepareStatement(AST_NODE* tree) {
    return tree;
}

void ast_FlushProc(AST_NODE*, bool) {
    notBuilt("ast_FlushProc");
}

void ast_FlushDeferredProcs() {
    notBuilt("ast_FlushDeferredProcs");
}

// Because this gives null, open procedures are tracked by symbol in openProcs and not by a PROC
// node.
AST_NODE* ast_NewProcNode() {
    notBuilt("ast_NewProcNode");
    return nullptr;
}

// Frees nothing; the node stays as it was.
void ast_DeleteProcNode(AST_NODE*) {
    notBuilt("ast_DeleteProcNode");
}

// False comes with the report. ast_ProcBegin does not depend on this function, as it gets the
// parameter variables from sym_ProcBodyAddVars.
bool ast_DeclareParamVars(SYMBOL*) {
    notBuilt("ast_DeclareParamVars");
    return false;
}

AST_NODE* ast_AddProfileHook(AST_NODE*) {
    notBuilt("ast_AddProfileHook");
    return nullptr;
}

AST_NODE* ast_AddErrorLocation(AST_NODE*, SYMBOL*) {
    notBuilt("ast_AddErrorLocation");
    return nullptr;
}

void ast_InitUdtResult(AST_NODE*, SYMBOL*) {
    notBuilt("ast_InitUdtResult");
}

void ast_AddResultLoad(SYMBOL*) {
    notBuilt("ast_AddResultLoad");
}

void ast_RegisterGlobalInit(SYMBOL*, AST_NODE*, bool) {
    notBuilt("ast_RegisterGlobalInit");
}

SYMBOL* ast_NewStaticDtorProc(SYMBOL*) {
    notBuilt("ast_NewStaticDtorProc");
    return nullptr;
}

SYMBOL* ast_NewGlobalInitProc(bool) {
    notBuilt("ast_NewGlobalInitProc");
    return nullptr;
}

void ast_BuildGlobalInitProcs() {
    notBuilt("ast_BuildGlobalInitProcs");
}

void ast_FlushStaticDtorProcs(SYMBOL*) {
    notBuilt("ast_FlushStaticDtorProcs");
}

void ast_BuildGlobalInit(SYMBOL*, AST_NODE*) {
    notBuilt("ast_BuildGlobalInit");
}

void ast_BuildVarDestroy(SYMBOL*) {
    notBuilt("ast_BuildVarDestroy");
}

// False reads as "has statements", so only the report tells it from a real answer.
bool ast_ProcIsEmpty(AST_NODE*) {
    notBuilt("ast_ProcIsEmpty");
    return false;
}


// Does not read the words behind the pointer. Integer constants are made by ast_NewIntConst, which
// works here.
AST_NODE* ast_NewTypedConst(const int64_t*, DTYPE, SYMBOL*) {
    notBuilt("ast_NewTypedConst");
    return nullptr;
}

AST_NODE* ast_NewConstOfSymbol(SYMBOL*) {
    notBuilt("ast_NewConstOfSymbol");
    return nullptr;
}


AST_NODE* ast_NewWstringLiteral(const char32_t*) {
    notBuilt("ast_NewWstringLiteral");
    return nullptr;
}

AST_NODE* ast_NewDefaultValue(DTYPE, SYMBOL*) {
    notBuilt("ast_NewDefaultValue");
    return nullptr;
}

AST_NODE* ast_ConstFoldConvert(DTYPE, SYMBOL*, AST_NODE*) {
    notBuilt("ast_ConstFoldConvert");
    return nullptr;
}

bool ast_ConstIsNonNegative(AST_NODE*) {
    notBuilt("ast_ConstIsNonNegative");
    return false;
}

// A plain false for any node, even a constant that holds 0 or -1.
bool ast_IsBoolConst(AST_NODE*) {
    notBuilt("ast_IsBoolConst");
    return false;
}


double ast_ConstGetFloat(AST_NODE*) {
    notBuilt("ast_ConstGetFloat");
    return 0;
}

// Reports, while ast_ConstGetInt reads the stored value of a constant without conversion.
int64_t ast_ConstToInt(AST_NODE*, DTYPE) {
    notBuilt("ast_ConstToInt");
    return 0;
}

IR_VREG* ast_LoadConst(AST_NODE*) {
    notBuilt("ast_LoadConst");
    return nullptr;
}

// The first loaders of this group also give null after the report. Null alone is no sign of
// failure, as loaders in ast_small.cpp return it for nodes without a value.
IR_VREG* ast_LoadVar(AST_NODE*) {
    notBuilt("ast_LoadVar");
    return nullptr;
}

AST_NODE* ast_BuildVarInit(SYMBOL*) {
    notBuilt("ast_BuildVarInit");
    return nullptr;
}

AST_NODE* ast_BuildVarArrayCtorLoop(SYMBOL*) {
    notBuilt("ast_BuildVarArrayCtorLoop");
    return nullptr;
}

IR_VREG* ast_LoadDecl(AST_NODE*) {
    notBuilt("ast_LoadDecl");
    return nullptr;
}

// Neither operand is deleted or kept, so both trees still belong to the caller.
AST_NODE* ast_NewCtorCall(AST_NODE*, AST_NODE*) {
    notBuilt("ast_NewCtorCall");
    return nullptr;
}

AST_NODE* ast_NewCallWithDefaults(SYMBOL*) {
    notBuilt("ast_NewCallWithDefaults");
    return nullptr;
}

AST_NODE* ast_CallAsStatement(AST_NODE*) {
    notBuilt("ast_CallAsStatement");
    return nullptr;
}

AST_NODE* ast_DerefByrefResult(AST_NODE*) {
    notBuilt("ast_DerefByrefResult");
    return nullptr;
}

bool ast_IsByrefResultDeref(AST_NODE*) {
    notBuilt("ast_IsByrefResultDeref");
    return false;
}

AST_NODE* ast_CallResultToTemp(AST_NODE*) {
    notBuilt("ast_CallResultToTemp");
    return nullptr;
}

AST_NODE* ast_CallResultViaTemp(AST_NODE*) {
    notBuilt("ast_CallResultViaTemp");
    return nullptr;
}

AST_NODE* ast_RemoveTopNode(AST_NODE*) {
    notBuilt("ast_RemoveTopNode");
    return nullptr;
}

IR_VREG* ast_LoadCall(AST_NODE*) {
    notBuilt("ast_LoadCall");
    return nullptr;
}

IR_VREG* ast_LoadCallCtor(AST_NODE*) {
    notBuilt("ast_LoadCallCtor");
    return nullptr;
}

// The call's argument chain is left as it was, and false tells the caller that nothing was
// replaced.
bool ast_ReplaceInstanceArg(AST_NODE*, AST_NODE*, int64_t) {
    notBuilt("ast_ReplaceInstanceArg");
    return false;
}

bool ast_ArgConvertForParam(AST_NODE*, SYMBOL*, AST_NODE*) {
    notBuilt("ast_ArgConvertForParam");
    return false;
}

AST_NODE* ast_ArgDefault(SYMBOL*) {
    notBuilt("ast_ArgDefault");
    return nullptr;
}

// Opens no scope, so there is no node to hand to ast_ScopeEnd.
AST_NODE* ast_ScopeBegin() {
    notBuilt("ast_ScopeBegin");
    return nullptr;
}

void ast_ScopeEnd(AST_NODE*) {
    notBuilt("ast_ScopeEnd");
}

// Unlike the function of the same name in ast_scopebreak.cpp, this adds no branch to the record
// and no entry to the break list.
AST_NODE* ast_NewScopeBreak(SYMBOL*) {
    notBuilt("ast_NewScopeBreak");
    return nullptr;
}

void ast_AddScopeDestructors(SYMBOL*) {
    notBuilt("ast_AddScopeDestructors");
}

void ast_DeclareScopeVars(SYMBOL*) {
    notBuilt("ast_DeclareScopeVars");
}

IR_VREG* ast_LoadScopeBegin(AST_NODE*) {
    notBuilt("ast_LoadScopeBegin");
    return nullptr;
}

IR_VREG* ast_LoadScopeEnd(AST_NODE*) {
    notBuilt("ast_LoadScopeEnd");
    return nullptr;
}

// False is also what the checking function in ast_scopebreak.cpp returns for an unreachable label,
// so a caller takes the procedure as refused.
bool ast_CheckScopeBranches(AST_NODE*) {
    notBuilt("ast_CheckScopeBranches");
    return false;
}

// The second argument is not written, so a caller must set its variable beforehand if it reads it
// afterwards.
SYMBOL* ast_OpenImplicitScope(AST_NODE*, SYMBOL**) {
    notBuilt("ast_OpenImplicitScope");
    return nullptr;
}

void ast_CloseImplicitScope(SYMBOL*, SYMBOL*) {
    notBuilt("ast_CloseImplicitScope");
}

void ast_CloneScopeVars(SYMBOL*, AST_NODE*) {
    notBuilt("ast_CloneScopeVars");
}

void ast_FreeScopeSymbols(SYMBOL*) {
    notBuilt("ast_FreeScopeSymbols");
}

// Head and tail are left unchanged, and the node is not linked.
void ast_NodeListAppend(AST_NODE**, AST_NODE**, AST_NODE*) {
    notBuilt("ast_NodeListAppend");
}

AST_NODE* ast_NewOffset(AST_NODE*) {
    notBuilt("ast_NewOffset");
    return nullptr;
}

// 0 is also a valid offset; the report is what sets this answer apart.
int64_t ast_AccessOffset(AST_NODE*) {
    notBuilt("ast_AccessOffset");
    return 0;
}

void ast_StripPtrCheck(AST_NODE*) {
    notBuilt("ast_StripPtrCheck");
}

// Reports, while ast_BuildPtrVarDeref and ast_BuildOffsetAccess make their DEREF nodes directly
// and work without it.
AST_NODE* ast_NewDeref(AST_NODE*, DTYPE, SYMBOL*, int64_t) {
    notBuilt("ast_NewDeref");
    return nullptr;
}

AST_NODE* ast_NewIndex(AST_NODE*, AST_NODE*) {
    notBuilt("ast_NewIndex");
    return nullptr;
}

IR_VREG* ast_LoadAddressOf(AST_NODE*) {
    notBuilt("ast_LoadAddressOf");
    return nullptr;
}

IR_VREG* ast_LoadOffset(AST_NODE*) {
    notBuilt("ast_LoadOffset");
    return nullptr;
}

IR_VREG* ast_LoadDeref(AST_NODE*) {
    notBuilt("ast_LoadDeref");
    return nullptr;
}

IR_VREG* ast_LoadIndex(AST_NODE*) {
    notBuilt("ast_LoadIndex");
    return nullptr;
}

// The text is not copied and the chain does not grow; prev keeps its present end.
AST_ASMITEM* ast_AsmAddText(AST_ASMITEM*, const char*) {
    notBuilt("ast_AsmAddText");
    return nullptr;
}

AST_ASMITEM* ast_AsmAddSymbol(AST_ASMITEM*, SYMBOL*) {
    notBuilt("ast_AsmAddSymbol");
    return nullptr;
}

AST_ASMITEM* ast_NewChainCell(AST_ASMITEM*, int64_t) {
    notBuilt("ast_NewChainCell");
    return nullptr;
}

AST_NODE* ast_NewAsm(AST_ASMITEM*) {
    notBuilt("ast_NewAsm");
    return nullptr;
}

// Reports whatever the debug option says; the builder in ast_small.cpp tests that option first and
// returns null quietly when it is off.
AST_NODE* ast_NewDebugMark(int64_t, int64_t, const char*) {
    notBuilt("ast_NewDebugMark");
    return nullptr;
}

AST_NODE* ast_NewNop() {
    notBuilt("ast_NewNop");
    return nullptr;
}

AST_NODE* ast_NewNidxArray(AST_NODE*) {
    notBuilt("ast_NewNidxArray");
    return nullptr;
}

AST_NODE* ast_NewLoad(AST_NODE*, DTYPE, bool) {
    notBuilt("ast_NewLoad");
    return nullptr;
}

AST_NODE* ast_NewField(AST_NODE*, SYMBOL*) {
    notBuilt("ast_NewField");
    return nullptr;
}

void ast_UncountBitfields(AST_NODE*) {
    notBuilt("ast_UncountBitfields");
}

// Gives the tree back unchanged and without a report, so trees with no bitfields come through as
// they should.
AST_NODE* ast_LowerBitfields(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_BitMaskConst(int64_t, DTYPE) {
    notBuilt("ast_BitMaskConst");
    return nullptr;
}

AST_NODE* ast_ShiftedBitMask(int64_t, int64_t) {
    notBuilt("ast_ShiftedBitMask");
    return nullptr;
}

AST_NODE* ast_LowerBitfieldStore(SYMBOL*, AST_NODE*, AST_NODE*) {
    notBuilt("ast_LowerBitfieldStore");
    return nullptr;
}

AST_NODE* ast_LowerBitfieldLoad(SYMBOL*, AST_NODE*) {
    notBuilt("ast_LowerBitfieldLoad");
    return nullptr;
}

// The operand is not deleted on the way out and remains the caller's.
AST_NODE* ast_NewStackOp(int64_t, AST_NODE*) {
    notBuilt("ast_NewStackOp");
    return nullptr;
}

IR_VREG* ast_LoadLabel(AST_NODE*) {
    notBuilt("ast_LoadLabel");
    return nullptr;
}

IR_VREG* ast_LoadLit(AST_NODE*) {
    notBuilt("ast_LoadLit");
    return nullptr;
}

IR_VREG* ast_LoadAsm(AST_NODE*) {
    notBuilt("ast_LoadAsm");
    return nullptr;
}

IR_VREG* ast_LoadDebug(AST_NODE*) {
    notBuilt("ast_LoadDebug");
    return nullptr;
}

IR_VREG* ast_LoadNop(AST_NODE*) {
    notBuilt("ast_LoadNop");
    return nullptr;
}

IR_VREG* ast_LoadNidxArray(AST_NODE*) {
    notBuilt("ast_LoadNidxArray");
    return nullptr;
}

IR_VREG* ast_LoadLink(AST_NODE*) {
    notBuilt("ast_LoadLink");
    return nullptr;
}

IR_VREG* ast_LoadLoad(AST_NODE*) {
    notBuilt("ast_LoadLoad");
    return nullptr;
}

IR_VREG* ast_LoadField(AST_NODE*) {
    notBuilt("ast_LoadField");
    return nullptr;
}

IR_VREG* ast_LoadStack(AST_NODE*) {
    notBuilt("ast_LoadStack");
    return nullptr;
}

// Gives an empty string after the report, as do the other text functions of the dump group, so
// output built from them stays well formed.
std::string ast_ClassName(int64_t) {
    notBuilt("ast_ClassName");
    return {};
}

std::string ast_OpName(int64_t) {
    notBuilt("ast_OpName");
    return {};
}

std::string ast_DumpSymbolName(const SYMBOL*) {
    notBuilt("ast_DumpSymbolName");
    return {};
}

std::string ast_DumpTypeText(const AST_NODE*) {
    notBuilt("ast_DumpTypeText");
    return {};
}

std::string ast_DumpNodeText(const AST_NODE*) {
    notBuilt("ast_DumpNodeText");
    return {};
}

void ast_DumpPrintAligned(const std::string&, int64_t, int64_t, int64_t) {
    notBuilt("ast_DumpPrintAligned");
}

void ast_DumpTreeRec(const AST_NODE*, int64_t, int64_t, int64_t) {
    notBuilt("ast_DumpTreeRec");
}

void ast_DumpTree(const AST_NODE*, int64_t) {
    notBuilt("ast_DumpTree");
}

void ast_DumpStatementList(const AST_NODE*, int64_t) {
    notBuilt("ast_DumpStatementList");
}

// ast_BuildVarAssign together with ast_NewIntConst gives the same kind of assignment here, as
// ast_BuildCounterInit shows.
AST_NODE* ast_BuildVarAssignConst(SYMBOL*, int64_t, int64_t) {
    notBuilt("ast_BuildVarAssignConst");
    return nullptr;
}

AST_NODE* ast_BuildVarClear(SYMBOL*) {
    notBuilt("ast_BuildVarClear");
    return nullptr;
}

AST_NODE* ast_BuildDerefOfVar(SYMBOL*) {
    notBuilt("ast_BuildDerefOfVar");
    return nullptr;
}

AST_NODE* ast_BuildOffsetAccessEx(AST_NODE*, AST_NODE*, DTYPE, SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildOffsetAccessEx");
    return nullptr;
}

AST_NODE* ast_BuildStrDataPtr(AST_NODE*) {
    notBuilt("ast_BuildStrDataPtr");
    return nullptr;
}

AST_NODE* ast_BuildProcResultRef(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildProcResultRef");
    return nullptr;
}

AST_NODE* ast_BuildDerefs(int64_t, AST_NODE*, DTYPE, SYMBOL*) {
    notBuilt("ast_BuildDerefs");
    return nullptr;
}

AST_NODE* ast_BuildWstrTempCopy(SYMBOL*, AST_NODE*, int64_t) {
    notBuilt("ast_BuildWstrTempCopy");
    return nullptr;
}

AST_NODE* ast_NullInstanceOf(SYMBOL*) {
    notBuilt("ast_NullInstanceOf");
    return nullptr;
}

// The simpler pair, ast_BuildCounterInit and ast_BuildCounterLoopEnd, does record a loop; this one
// records nothing.
AST_NODE* ast_BuildCountedLoopBegin(AST_NODE*, SYMBOL*, SYMBOL*, SYMBOL*, AST_NODE*, bool) {
    notBuilt("ast_BuildCountedLoopBegin");
    return nullptr;
}

AST_NODE* ast_BuildCountedLoopEnd(AST_NODE*, SYMBOL*, SYMBOL*, SYMBOL*, bool) {
    notBuilt("ast_BuildCountedLoopEnd");
    return nullptr;
}

AST_NODE* ast_BuildVirtualProcPtr(SYMBOL*, AST_NODE*) {
    notBuilt("ast_BuildVirtualProcPtr");
    return nullptr;
}

AST_NODE* ast_BuildCtorCall(SYMBOL*, AST_NODE*, AST_NODE*, AST_NODE*) {
    notBuilt("ast_BuildCtorCall");
    return nullptr;
}

AST_NODE* ast_BuildDefCtorCall(SYMBOL*, AST_NODE*) {
    notBuilt("ast_BuildDefCtorCall");
    return nullptr;
}

AST_NODE* ast_BuildDtorCall(SYMBOL*, AST_NODE*, bool) {
    notBuilt("ast_BuildDtorCall");
    return nullptr;
}

AST_NODE* ast_CallSetInstance(AST_NODE*, AST_NODE*) {
    notBuilt("ast_CallSetInstance");
    return nullptr;
}

// The bool behind the last argument is not written, and the value tree is not deleted.
AST_NODE* ast_BuildCtorCallFromValue(SYMBOL*, AST_NODE*, int64_t, bool*) {
    notBuilt("ast_BuildCtorCallFromValue");
    return nullptr;
}

AST_NODE* ast_BuildCtorFromValue(SYMBOL*, AST_NODE*, int64_t, bool*) {
    notBuilt("ast_BuildCtorFromValue");
    return nullptr;
}

AST_NODE* ast_UnwrapCallCtor(AST_NODE*) {
    notBuilt("ast_UnwrapCallCtor");
    return nullptr;
}

AST_NODE* ast_BuildValueDtor(AST_NODE*) {
    notBuilt("ast_BuildValueDtor");
    return nullptr;
}

// A null call is harmless to ast_AddStatementAfter, which returns null for it and leaves the
// record unchanged.
AST_NODE* ast_BuildVarDtorCall(SYMBOL*, bool) {
    notBuilt("ast_BuildVarDtorCall");
    return nullptr;
}

AST_NODE* ast_BuildTypeIniOfSymbol(SYMBOL*) {
    notBuilt("ast_BuildTypeIniOfSymbol");
    return nullptr;
}

AST_NODE* ast_BuildArrayBoundQuery(AST_NODE*, AST_NODE*, int64_t) {
    notBuilt("ast_BuildArrayBoundQuery");
    return nullptr;
}

AST_NODE* ast_ConstArrayBound(AST_NODE*, AST_NODE*, bool) {
    notBuilt("ast_ConstArrayBound");
    return nullptr;
}

// Reports, while ast_TreesEquivalent above answers for the top nodes.
bool ast_TreesEqual(AST_NODE*, AST_NODE*) {
    notBuilt("ast_TreesEqual");
    return false;
}

bool ast_TreeHasCall(AST_NODE*) {
    notBuilt("ast_TreeHasCall");
    return false;
}

// False would tell a caller that the tree may be dropped or repeated, so the answer must not be
// relied on once the report has appeared.
bool ast_TreeHasSideEffects(AST_NODE*) {
    notBuilt("ast_TreeHasSideEffects");
    return false;
}

bool ast_TreeUsesSymbol(SYMBOL*, AST_NODE*) {
    notBuilt("ast_TreeUsesSymbol");
    return false;
}

bool ast_TreeRefsLocal(AST_NODE*) {
    notBuilt("ast_TreeRefsLocal");
    return false;
}

SYMBOL* ast_LiteralSymbolOf(AST_NODE*) {
    notBuilt("ast_LiteralSymbolOf");
    return nullptr;
}

bool ast_IsRelationalBop(AST_NODE*) {
    notBuilt("ast_IsRelationalBop");
    return false;
}

bool ast_IsPtrCompatible(DTYPE, SYMBOL*, int64_t, AST_NODE*) {
    notBuilt("ast_IsPtrCompatible");
    return false;
}

// The length is 0 and the flag behind the pointer is not written, so it keeps whatever the caller
// put there.
int64_t ast_GetStrLength(AST_NODE*, bool*) {
    notBuilt("ast_GetStrLength");
    return 0;
}

// Returns the tree unchanged and silently, in the same way as ast_LowerBitfields.
AST_NODE* ast_LowerStringConcat(AST_NODE* tree) {
    return tree;
}

void ast_ConstFitsType(DTYPE, AST_NODE*) {
    notBuilt("ast_ConstFitsType");
}


// ---- test hooks (declared in tests/unit/stubs/ast_stub_hooks.hpp) -------------------------------

void ast_SetConstQueriesStandIn(AST_NODE* (*)(AST_NODE*), std::string (*text)(AST_NODE*),
                                bool (*zero)(AST_NODE*)) {
    // Null puts the default back, so a test can undo its own setting by passing null for both. The
    // first argument is not used.
    constToText = text ? text : noText;
    isZeroConst = zero ? zero : isZero;
}

// Signed, so that ast_StubStatement can compare it with an index that may be negative.
int64_t ast_StubStatementCount() { return static_cast<int64_t>(statements.size()); }

AST_NODE* ast_StubStatement(int64_t index) {
    // The bounds are tested before the cast, since a negative index would turn into a huge
    // unsigned one. An index out of range gives null.
    return index >= 0 && index < ast_StubStatementCount() ? statements[static_cast<size_t>(index)] : nullptr;
}

void ast_StubResetStatements() {
    // Deletes the trees as well as the list, so node pointers that a test took from the record are
    // invalid afterwards. A tree recorded twice would be deleted twice.
    for (AST_NODE* n : statements) ast_DeleteTree(n);
    statements.clear();
}

// Stores the pointer only; passing null clears it again for the next test.
void ast_StubSetFirstDataDesc(SYMBOL* desc) { firstDataDesc = desc; }
