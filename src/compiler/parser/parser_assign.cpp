// Assignment statements, the statement list's last resort: target = value,
// target op= value, a call whose result is dropped, LET, and the
// destructuring LET(a, b, ...) = record; with the operator-name reader.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Passed to list_Init as the chunk size; destructuringLet never checks its target count against
// it, so it is not a limit on LET().
constexpr size_t kLetTargetsPerChunk = 16;

// Error recovery for the statement parsers below. It moves only the lexer, so trees and LET
// targets already parsed must still be freed by the caller.
void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

// Pairs a lexer token with its AST operator. One-character operators use the character itself as
// the token, as in the row for '+'.
struct NAMED_OP {
    int64_t token;
    int64_t op;
};

// Operators that have an op= form.
const NAMED_OP kBinaryOps[] = {
    {TOKEN_AND, AST_OP_AND}, {TOKEN_OR, AST_OP_OR},       {TOKEN_ANDALSO, AST_OP_ANDALSO}, {TOKEN_ORELSE, AST_OP_ORELSE},
    {TOKEN_XOR, AST_OP_XOR}, {TOKEN_EQV, AST_OP_EQV},     {TOKEN_IMP, AST_OP_IMP},         {TOKEN_SHL, AST_OP_SHL},
    {TOKEN_SHR, AST_OP_SHR}, {TOKEN_MOD, AST_OP_MOD},     {'+', AST_OP_ADD},               {'-', AST_OP_SUB},
    {'*', AST_OP_MUL},       {'/', AST_OP_DIV},           {'\\', AST_OP_INTDIV},           {'^', AST_OP_POW},
    {'&', AST_OP_CONCAT},
};

// Operators named only with the all flag (operator procedures).
const NAMED_OP kOtherOps[] = {
    {TOKEN_EQ, AST_OP_EQ},       {TOKEN_GT, AST_OP_GT},     {TOKEN_LT, AST_OP_LT},       {TOKEN_NE, AST_OP_NE},
    {TOKEN_LE, AST_OP_LE},       {TOKEN_GE, AST_OP_GE},     {TOKEN_LET, AST_OP_ASSIGN},  {TOKEN_CAST, AST_OP_CAST},
    {TOKEN_NOT, AST_OP_NOT},     {'@', AST_OP_ADDROF},      {TOKEN_ARROW, AST_OP_FLDDEREF},
    {TOKEN_FOR, AST_OP_FOR},     {TOKEN_STEP, AST_OP_STEP}, {TOKEN_NEXT, AST_OP_NEXT},   {TOKEN_ABS, AST_OP_ABS},
    {TOKEN_SGN, AST_OP_SGN},     {TOKEN_FIX, AST_OP_FIX},   {TOKEN_FRAC, AST_OP_FRAC},   {TOKEN_INT, AST_OP_FLOOR},
    {TOKEN_EXP, AST_OP_EXP},     {TOKEN_LOG, AST_OP_LOG},   {TOKEN_SIN, AST_OP_SIN},     {TOKEN_ASIN, AST_OP_ASIN},
    {TOKEN_COS, AST_OP_COS},     {TOKEN_ACOS, AST_OP_ACOS}, {TOKEN_TAN, AST_OP_TAN},     {TOKEN_ATN, AST_OP_ATAN},
    {TOKEN_SQR, AST_OP_SQRT},    {TOKEN_LEN, AST_OP_LEN},
};

// The table length N is deduced from the array, so a row can be added without keeping a count. The
// result -1 means no match, which is why callers test for op >= 0.
template <size_t N>
int64_t lookupOp(const NAMED_OP (&table)[N], int64_t token) {
    for (const NAMED_OP& row : table)
        if (row.token == token) return row.op;
    return -1;
}

// "[" "]": the index operator; a missing "]" is error 66 and the result stays.
void closeBracket() {
    if (!lex_Match(']', LEX_FLAG_SUFFIXWARN)) err_Report(66);
}

// The range test keeps -1, the "no operator" value, from indexing astOpInfo. A counterpart of 0
// means the operator has no self form and also comes back as -1.
int64_t selfOpOf(int64_t op) {
    int64_t self = op >= 0 && op < AST_OP_COUNT ? astOpInfo[op].counterpart : 0;
    return self ? self : -1;
}

std::string ordinalText(int64_t n) {
    switch (n) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(n) + "th";
    }
}

// For ordinal 2 the error text ends in "at the 2nd element of LET()".
void reportLetElementError(int64_t error, int64_t ordinal) {
    std::string text = "at the " + ordinalText(ordinal) + " element of LET()";
    err_ReportEx(error, text.c_str(), 0, ERR_FLAG_COMMA);
}

// One element of LET(...) = record: target = the field read through the
// record pointer temporary.
AST_NODE* letElementAssign(SYMBOL* field, AST_NODE* target, SYMBOL* recPtr, int64_t ordinal) {
    // Takes over target on every path: it ends up inside the returned assignment or is deleted
    // here. After an error the result is a NOP rather than null, so the caller can link it like
    // any other element.
    int64_t error = 0;
    // The class test comes first because the access and array tests are meant for a field. Only
    // the first failing test is reported.
    if (field->cls != SYMBOL_CLASS_FIELD) error = 267;
    else if (!sym_CheckAccess(field)) error = 202;
    else if (sym_IsArray(field)) error = 269;
    if (error) {
        reportLetElementError(error, ordinal);
        ast_DeleteTree(target);
        return ast_NewNop();
    }
    // The address is the pointer plus field->ofs, so a field at offset 8 is read from recPtr + 8.
    // The options leave out the pointer-arithmetic flags that parser_AssignToLValue sets for p +=
    // n.
    AST_NODE* addr = ast_NewBinaryOp(AST_OP_ADD, ast_NewVar(recPtr, 0, DTYPE_INVALID, nullptr),
                                     ast_NewIntConst(field->ofs, DTYPE_BASE_INTEGER, nullptr), nullptr,
                                     AST_BOPOPT_ALLOCRES);
    // Each step runs only if the one before gave a tree, so a failure at any point ends in the
    // single check of assign below.
    AST_NODE* deref = addr ? ast_NewDeref(addr, field->dtype, field->subtype, 0) : nullptr;
    AST_NODE* source = deref ? ast_NewField(deref, field) : nullptr;
    AST_NODE* assign = source ? ast_NewAssign(target, source, 0) : nullptr;
    if (!assign) {
        reportLetElementError(181, ordinal);
        ast_DeleteTree(target);
        // Only the outermost tree that was built is deleted, since source contains deref and deref
        // contains addr. Deleting an inner one as well would free it twice.
        ast_DeleteTree(source ? source : deref ? deref : addr);
        return ast_NewNop();
    }
    return assign;
}

// Empties the list after a failed LET(). The list outlives the statement, so a target left behind
// would be taken as the first element of the next LET().
void dropLetTargets() {
    while (void* node = list_Head(&parserCtx.letTargets)) {
        ast_DeleteTree(*static_cast<AST_NODE**>(node));
        list_DeleteNode(&parserCtx.letTargets, node);
    }
}

// LET(t1, t2, ...) = value, with the current token after "(".
bool destructuringLet() {
    // Counts only the elements that produced a tree, not the list nodes.
    int64_t targets = 0;
    for (;;) {
        // A node is added even when no target is read. In LET(a, , c) a null middle slot keeps its
        // place: targets is 2, the list has three nodes, and c still receives the third field.
        auto* slot = static_cast<AST_NODE**>(list_NewNode(&parserCtx.letTargets));
        *slot = parser_VarOrDeref(0);
        if (*slot) {
            if (ast_IsConstLike(*slot)) err_Report(119);
            ++targets;
        }
        if (!lex_Match(',', 0)) break;
    }
    // Parsing goes on after this error so that the rest of the statement is consumed; the value is
    // then freed without an assignment.
    if (targets == 0) err_Report(14);
    if (!lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    if (!parser_MatchAssignOp()) {
        err_Report(10);
        skipStatement();
        dropLetTargets();
        return true;
    }
    AST_NODE* value = parser_Expression();
    if (!value) {
        err_Report(9);
        skipStatement();
        dropLetTargets();
        return true;
    }
    SYMBOL* udt = ast_NodeSubtype(value);
    int64_t error = 0;
    // The type, the null subtype and the class are tested in this order before udt->udt is read.
    // Unions are refused because their members share storage, so the fields are not independent
    // values to hand out one by one.
    if (dtype_Type(ast_NodeDataType(value)) != DTYPE_BASE_UDT || !udt || !sym_IsUdtClass(udt)) error = 24;
    else if (udt->udt.udtflags & (SYM_UDTFLAGS_UNION | SYM_UDTFLAGS_HASANONUNION)) error = 268;
    if (error) {
        err_Report(error);
        ast_DeleteTree(value);
        dropLetTargets();
        return false;
    }
    // The fields are read through a pointer to the record, so a call result first needs a
    // temporary whose address can be taken.
    if (ast_NodeClass(value) == AST_CLASS_CALL) value = ast_CallResultToTemp(value);
    AST_NODE* stmt = nullptr;
    SYMBOL* recPtr = nullptr;
    if (targets > 0) {
        // The record's address is stored once and every field is read through it, so the value
        // expression is not repeated for each target. This assignment starts the chain, ahead of
        // the element assignments that use recPtr.
        recPtr = sym_AddTempVar(dtype_AddrOf(ast_NodeDataType(value)), udt);
        stmt = recPtr ? ast_BuildVarAssign(recPtr, ast_NewAddressOf(value), 0) : nullptr;
    } else {
        ast_DeleteTree(value);
    }
    SYMBOL* field = sym_UdtFirstField(udt);
    int64_t ordinal = 0;
    // Walks targets and fields in step and removes each node as it goes, so the list is empty at
    // the end. Fields beyond the last target are ignored.
    while (void* node = list_Head(&parserCtx.letTargets)) {
        AST_NODE* target = *static_cast<AST_NODE**>(node);
        list_DeleteNode(&parserCtx.letTargets, node);
        // Targets left over when the fields run out each get error 266, and the loop continues so
        // that their trees are freed too.
        if (!field) {
            err_Report(266);
            ast_DeleteTree(target);
            continue;
        }
        ++ordinal;
        if (target && recPtr) stmt = ast_Link(stmt, letElementAssign(field, target, recPtr, ordinal), 0);
        else ast_DeleteTree(target);
        // The field advances even for a null target; this is what lets an empty element skip a
        // field.
        field = sym_UdtNextField(field);
    }
    ast_AddStatement(stmt);
    return true;
}

}  // namespace

bool parser_IsAssignToken(int64_t token) { return token == TOKEN_EQ || token == TOKEN_FATARROW; }

// Consumes nothing on false, so the caller can still report or recover at the current token.
bool parser_MatchAssignOp() {
    if (!parser_IsAssignToken(lex_CurrentToken(0))) return false;
    lex_SkipToken(0);
    return true;
}

// With all unset, only operators that have an op= form are accepted and the "=" stays current for
// parser_AssignToLValue to check. With all set, "+" followed by "=" is read as one self operator.
// A token that matches no operator is not consumed.
int64_t parser_OperatorName(bool all) {
    int64_t token = lex_CurrentToken(0);
    int64_t op = lookupOp(kBinaryOps, token);
    if (op >= 0) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        if (all && parser_MatchAssignOp()) return selfOpOf(op);
        return op;
    }
    if (!all) return -1;
    if (token == '[') {
        lex_SkipToken(0);
        closeBracket();
        return AST_OP_PTRINDEX;
    }
    if (token == TOKEN_NEW || token == TOKEN_DELETE) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        bool vec = false;
        if (lex_CurrentToken(0) == '[') {
            lex_SkipToken(0);
            closeBracket();
            vec = true;
        }
        if (token == TOKEN_NEW) return vec ? AST_OP_NEW_VEC_SELF : AST_OP_NEW_SELF;
        return vec ? AST_OP_DEL_VEC_SELF : AST_OP_DEL_SELF;
    }
    op = lookupOp(kOtherOps, token);
    if (op >= 0) lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return op;
}

// Must run before the first LET(...) is parsed. Each LET empties the list but does not end it;
// that is left to parser_LetTargetsEnd.
void parser_LetTargetsInit() {
    list_Init(&parserCtx.letTargets, kLetTargetsPerChunk, sizeof(AST_NODE*), LIST_FLAG_ALL);
}

void parser_LetTargetsEnd() { list_End(&parserCtx.letTargets); }

bool parser_Assignment() {
    if (lex_CurrentToken(0) != TOKEN_LET) {
        // False here means no target was found, so no assignment was taken. Conversions are let
        // through at this stage and refused below, once a call used as a statement has been ruled
        // out.
        AST_NODE* target = parser_VarOrDeref(PARSER_VAROPT_ANYCONV);
        if (!target) return false;
        if (parser_CallAsStatement(target)) return true;
        if (ast_NodeClass(ast_SkipPlainRetypeConv(target)) == AST_CLASS_CONV) {
            err_Report(24);
            ast_DeleteTree(target);
            return false;
        }
        return parser_AssignOrCallStatement(target);
    }
    bool destructuring = false;
    // Where the dialect has the LET statement, "LET (" begins a plain assignment. Elsewhere "LET
    // (" is the destructuring form, and LET without it is reported but still parsed as an
    // assignment.
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_LET)) {
        if (lex_LookAhead(1, 0) == '(') {
            destructuring = true;
            // Skips LET here so that the common skip further down consumes the "("; in the plain
            // form that same skip consumes LET.
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        } else {
            err_ReportNotInDialect(DIALECT_FEAT_LET, 146, nullptr);
        }
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        skipStatement();
        return false;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (destructuring) return destructuringLet();
    AST_NODE* target = parser_VarOrDeref(0);
    if (!target) {
        err_Report(14);
        skipStatement();
        return true;
    }
    parser_AssignToLValue(target);
    return true;
}

// Takes ownership of operand, also when the statement is refused. A null operand counts as
// handled.
bool parser_AssignOrCallStatement(AST_NODE* operand) {
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        ast_DeleteTree(operand);
        skipStatement();
        return false;
    }
    if (!operand) return true;
    if (parser_CallAsStatement(operand)) return true;
    parser_AssignToLValue(operand);
    return true;
}

void parser_AssignToLValue(AST_NODE* target) {
    // Parsing continues after this error, so the operator and value are still consumed.
    if (ast_IsConstLike(target)) err_Report(119);
    int64_t selfOp = -1;
    if (!parser_IsAssignToken(lex_CurrentToken(0))) {
        // For x += 1, parser_OperatorName takes "+" and leaves "=" current, and selfOp becomes
        // AST_OP_ADD_SELF. For x + 1 an operator is found but no "=" follows, which gives error
        // 10.
        int64_t op = parser_OperatorName(false);
        if (op < 0 || !parser_IsAssignToken(lex_CurrentToken(0))) {
            err_Report(10);
            skipStatement();
            ast_DeleteTree(target);
            return;
        }
        selfOp = selfOpOf(op);
    }
    lex_SkipToken(0);
    // The target's type is the expected type only while the value is parsed. The old pair is
    // restored before the null check, so the error path does not leave it changed for later
    // expressions.
    DTYPE savedType = parserCtx.expectedType;
    SYMBOL* savedSubtype = parserCtx.expectedSubtype;
    parserCtx.expectedType = dtype_Type(ast_NodeDataType(target));
    parserCtx.expectedSubtype = ast_NodeSubtype(target);
    AST_NODE* source = parser_Expression();
    parserCtx.expectedType = savedType;
    parserCtx.expectedSubtype = savedSubtype;
    if (!source) {
        err_Report(9);
        skipStatement();
        ast_DeleteTree(target);
        return;
    }
    AST_NODE* tree;
    if (selfOp < 0) {
        tree = ast_NewAssign(target, source, 0);
        if (!tree) err_Report(181);
    } else {
        // p += n steps a pointer by elements, as p = p + n does
        int64_t opts = selfOp == AST_OP_ADD_SELF || selfOp == AST_OP_SUB_SELF
                           ? AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH
                           : 0;
        tree = ast_NewSelfOp(selfOp, target, source, nullptr, opts);
        if (!tree) err_Report(20);
        source = nullptr;  // the self-operation takes it, refused or not
    }
    // A refused plain assignment leaves both trees to free here. After a refused self-operation
    // only target is left, as source is already null.
    if (!tree) {
        ast_DeleteTree(target);
        ast_DeleteTree(source);
        return;
    }
    ast_AddStatement(tree);
}
