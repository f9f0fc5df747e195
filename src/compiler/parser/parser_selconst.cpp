// SELECT CASE AS CONST: an integer selector dispatched through one jump
// table. The CASE values of the open statements are kept in one sorted,
// module-wide table (nested statements stack their entries above the outer
// ones); END SELECT turns a statement's entries into the jump table. Values
// are biased in unsigned 64-bit arithmetic, so no selector type's range can
// overflow the computation.
#include <vector>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_compound.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kTableSize = 8192;       // entries of all open statements
constexpr uint64_t kMaxBiased = 0x3FFF;    // biased values lie in 0 .. 16383

// The CASE values of the open statements: biased, unique and ascending
// within each statement's run.
struct CONST_CASE_TABLE {
    int64_t count = 0;
    std::vector<uint64_t> values;
    std::vector<SYMBOL*> labels;
};
CONST_CASE_TABLE caseTable;

bool isUnsignedType(DTYPE dtype) { return !dtype_Info(dtype).isSigned || dtype_IsPtr(dtype); }

// The value of the CASE expression at the current token in the case type.
uint64_t caseValue(DTYPE caseType) {
    return static_cast<uint64_t>(parser_RequireConstInt(parser_Expression(), caseType));
}

// Inserts the biased value into the statement's run; false when the table is
// full or the value is there already.
bool insertValue(int64_t base, uint64_t v, SYMBOL* label) {
    if (caseTable.count >= kTableSize) return false;
    int64_t lo = -1, hi = caseTable.count - base;
    while (hi - lo > 1) {
        int64_t mid = (lo + hi) / 2;
        uint64_t at = caseTable.values[base + mid];
        if (at < v) lo = mid;
        else if (at > v) hi = mid;
        else return false;
    }
    for (int64_t i = caseTable.count; i > base + hi; --i) {
        caseTable.values[i] = caseTable.values[i - 1];
        caseTable.labels[i] = caseTable.labels[i - 1];
    }
    caseTable.values[base + hi] = v;
    caseTable.labels[base + hi] = label;
    ++caseTable.count;
    return true;
}

// One item of a CASE line: a value or a range, inserted with the label.
void caseItem(COMPOUND_STMT* stmt, SYMBOL* label) {
    auto& sel = stmt->select;
    uint64_t v = caseValue(sel.caseType);
    if (caseTable.count == sel.tableBase) sel.bias = static_cast<int64_t>(v - 8192);
    uint64_t bias = static_cast<uint64_t>(sel.bias);
    uint64_t lo = v - bias;
    uint64_t hi = lo;
    if (lex_Match(TOKEN_TO, LEX_FLAG_SUFFIXWARN)) {
        uint64_t end = caseValue(sel.caseType);
        bool backwards = isUnsignedType(sel.caseType) ? end < v
                                                      : static_cast<int64_t>(end) < static_cast<int64_t>(v);
        if (backwards) err_Report(323);
        else hi = end - bias;
    }
    if (lo > kMaxBiased || hi > kMaxBiased || hi - lo + 1 > static_cast<uint64_t>(kTableSize - caseTable.count)) {
        err_Report(69);
        return;
    }
    for (uint64_t x = lo; x <= hi; ++x) {
        if (!insertValue(sel.tableBase, x, label)) {
            err_Report(caseTable.count < kTableSize ? 4 : 287);
            return;
        }
    }
}

// A selector the jump table can take: an integer value, or one character
// read through a pointer or an index.
bool selectorAccepted(const AST_NODE* selector) {
    DTYPE dtype = selector->dtype;
    if (dtype_Info(dtype).cls != DTYPE_CLASS_INTEGER) return false;
    int64_t base = dtype_Type(dtype);
    if ((base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING) && ast_NodeClass(selector) != AST_CLASS_DEREF)
        return false;
    return true;
}

}  // namespace

void parser_SelectConstModuleInit() {
    caseTable.count = 0;
    caseTable.values.assign(kTableSize, 0);
    caseTable.labels.assign(kTableSize, nullptr);
}

void parser_SelectConstModuleEnd() {
    caseTable.count = 0;
    caseTable.values.clear();
    caseTable.labels.clear();
}

void parser_SelectConst() {
    if (caseTable.values.empty()) parser_SelectConstModuleInit();
    AST_NODE* outerScope = parser_BlockScopeBegin();
    AST_NODE* selector = parser_Expression();
    if (!selector) {
        err_Report(9);
        selector = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    } else if (!selectorAccepted(selector)) {
        err_Report(24);
        ast_DeleteTree(selector);
        selector = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    }
    DTYPE caseType = dtype_Type(selector->dtype);
    if (caseType == DTYPE_BASE_ZSTRING) caseType = DTYPE_BASE_UBYTE;
    else if (caseType == DTYPE_BASE_WSTRING) caseType = dtype_Info(DTYPE_BASE_WSTRING).remap;

    DTYPE tempType = DTYPE_BASE_UINTEGER;
    if (dtype_Type(selector->dtype) != DTYPE_BASE_UINTEGER) {
        if (dtype_Info(selector->dtype).size > dtype_Info(DTYPE_BASE_UINTEGER).size) tempType = DTYPE_BASE_ULONGINT;
        int64_t err = 0;
        AST_NODE* conv = ast_NewConversion(tempType, nullptr, selector, 0, &err);
        if (!conv) {
            err_Report(24);
            conv = ast_NewIntConst(0, tempType, nullptr);
        }
        selector = conv;
    }

    SYMBOL* exitLabel = parser_NewBlockLabel(false);
    SYMBOL* dispatch = parser_NewBlockLabel(false);
    AST_NODE* decl = nullptr;
    SYMBOL* temp = parser_BlockTemp(tempType, nullptr, &decl);
    if (!temp) temp = sym_AddTempVar(tempType, nullptr);
    temp->state |= SYM_STATE_ANYINIT;
    if (!parser_BlockTempInit(temp, decl, selector)) err_Report(24);
    parser_JumpTo(dispatch);

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_SELECT, 0);
    auto& sel = stmt->select;
    sel.isConst = -1;
    sel.valueSym = temp;
    sel.caseCount = 0;
    sel.tableBase = caseTable.count;
    sel.elseLabel = nullptr;
    sel.caseType = caseType;
    sel.bias = 0;
    sel.nextLabel = dispatch;
    sel.exitLabel = exitLabel;
    sel.outerScope = outerScope;
}

void parser_CaseConstStatement(COMPOUND_STMT* stmt) {
    auto& sel = stmt->select;
    parser_SkipKeyword();
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    if (sel.caseCount > 0) parser_JumpTo(sel.exitLabel);
    if (lex_Match(TOKEN_ELSE, LEX_FLAG_SUFFIXWARN)) {
        sel.elseLabel = parser_NewBlockLabel(true);
        parser_PlaceLabel(sel.elseLabel);
        stmt->scope = parser_BlockScopeBegin();
        sel.caseCount = -1;
        return;
    }
    SYMBOL* label = parser_NewBlockLabel(false);
    do {
        caseItem(stmt, label);
    } while (lex_Match(',', 0));
    parser_PlaceLabel(label);
    stmt->scope = parser_BlockScopeBegin();
    ++sel.caseCount;
}

void parser_EndSelectConst(COMPOUND_STMT* stmt) {
    auto& sel = stmt->select;
    parser_SkipKeyword();
    parser_SkipKeyword();
    SYMBOL* defLabel = sel.elseLabel ? sel.elseLabel : sel.exitLabel;
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_JumpTo(sel.exitLabel);
    parser_PlaceLabel(sel.nextLabel);

    int64_t base = sel.tableBase;
    int64_t n = caseTable.count - base;
    std::vector<int64_t> values(static_cast<size_t>(n));
    uint64_t span = 0;
    if (n > 0) {
        uint64_t smallest = caseTable.values[base];
        for (int64_t i = 0; i < n; ++i) {
            uint64_t rel = caseTable.values[base + i] - smallest;
            values[i] = static_cast<int64_t>(rel);
            if (rel > span) span = rel;
        }
        sel.bias = static_cast<int64_t>(static_cast<uint64_t>(sel.bias) + smallest);
        if (span > static_cast<uint64_t>(kTableSize - 1)) err_Report(287);
    }
    AST_NODE* table = ast_NewJumpTable(sel.valueSym, values.data(), caseTable.labels.data() + base, n, defLabel,
                                       sel.bias, static_cast<int64_t>(span));
    if (table) ast_AddStatement(table);
    caseTable.count = base;
    parser_PlaceLabel(sel.exitLabel);
    parser_BlockScopeEnd(sel.outerScope);
    parser_CompoundPop(stmt);
}
