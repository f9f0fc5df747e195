// Array dimensions: the list between the brackets of a declaration, with
// "lower TO upper", a single upper bound (the lower one from OPTION BASE),
// ANY for dimensions without bounds and the "..." upper bound that an
// initialiser resolves; and the step that makes an array dynamic or turns
// its bounds into the table the symbol table takes.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Makes a new node at each call, because parser_ArrayDimsFree deletes the lower and upper tree of
// every entry separately, so no two bounds may share one.
AST_NODE* baseConst() { return ast_NewIntConst(coreEnv.optBase, DTYPE_BASE_INTEGER, nullptr); }

// The pointer test is separate because a pointer constant can also be of integer class, and a
// pointer is no usable bound.
bool isIntConst(const AST_NODE* tree) {
    return ast_NodeClass(tree) == AST_CLASS_CONST && dtype_Info(ast_NodeDataType(tree)).cls == DTYPE_CLASS_INTEGER &&
           !dtype_IsPtr(ast_NodeDataType(tree));
}

// "..." followed by ")", "," or TO: consumed.
bool isEllipsis() {
    // All four tokens are checked by look-ahead before the first is skipped, so a false result
    // leaves the input untouched for boundExpr.
    if (lex_CurrentToken(0) != '.' || lex_LookAhead(1, 0) != '.' || lex_LookAhead(2, 0) != '.') return false;
    int64_t after = lex_LookAhead(3, 0);
    if (after != ')' && after != ',' && after != TOKEN_TO) return false;
    for (int i = 0; i < 3; ++i) lex_SkipToken(0);
    return true;
}

// One bound as an INTEGER expression; a failed one is a copy of fallback or
// the OPTION BASE constant.
AST_NODE* boundExpr(AST_NODE* fallback) {
    AST_NODE* tree = parser_Expression();
    if (tree) {
        int64_t err = 0;
        AST_NODE* conv = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, tree, 0, &err);
        if (conv) return conv;
        // The tree is still owned here when the conversion fails, so it is deleted before the
        // substitute is returned.
        err_Report(24);
        ast_DeleteTree(tree);
    } else {
        err_Report(9);
        int64_t id = lex_CurrentToken(0);
        // A token that can continue the dimension list stays current; anything else is skipped up
        // to the next comma, so that the later dimensions are still parsed.
        if (id != TOKEN_TO && id != ',' && id != ')') parser_SkipUntil(',', false, 0, true);
    }
    // With the lower bound as fallback, "5 TO" and a bad upper bound become 5 TO 5, a valid single
    // element. The clone keeps both bounds separately owned.
    return fallback ? ast_CloneTree(fallback) : baseConst();
}

// Under OPTION BASE 1, "10" gives 1 and 10, "2 TO 5" gives 2 and 5, and "..." gives 1 and a null
// upper. A lower bound with a null upper is thus the mark of an ellipsis, while an ANY dimension
// has both null.
void arrayDim(PARSER_DIMEXPR& dim) {
    bool firstEllipsis = isEllipsis();
    AST_NODE* first = firstEllipsis ? nullptr : boundExpr(nullptr);
    if (lex_CurrentToken(0) != TOKEN_TO) {
        dim.lower = baseConst();
        dim.upper = first;
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (firstEllipsis) {
        err_Report(282);
        first = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    }
    dim.lower = first;
    dim.upper = isEllipsis() ? nullptr : boundExpr(first);
}

}  // namespace

void parser_ArrayDims(int64_t& count, bool& hasBounds, PARSER_DIMEXPR* list) {
    count = 0;
    hasBounds = true;
    bool anyDims = false;
    for (;;) {
        // Checked before the entry is written, so list needs room for PARSER_MAX_DIMS entries and
        // count never exceeds that. The closing bracket is left to the caller on every path.
        if (count >= PARSER_MAX_DIMS) {
            err_Report(49);
            parser_SkipUntil(')', false, 0, false);
            return;
        }
        PARSER_DIMEXPR& dim = list[count];
        dim = PARSER_DIMEXPR{nullptr, nullptr};
        // ANY is taken only when every dimension before it was ANY too; after a real bound it goes
        // to arrayDim like any other token.
        if (lex_CurrentToken(0) == TOKEN_ANY && (count == 0 || anyDims)) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            anyDims = true;
            hasBounds = false;
        } else if (anyDims) {
            // The bounds are parsed only to consume their tokens. The entry keeps its two nulls
            // and still counts, so "ANY, 5" yields two dimensions without bounds.
            err_Report(94);
            PARSER_DIMEXPR dropped{nullptr, nullptr};
            arrayDim(dropped);
            parser_ArrayDimsFree(1, &dropped);
        } else {
            arrayDim(dim);
        }
        ++count;
        if (!lex_Match(',', 0)) return;
    }
}

bool parser_ArrayDimsConst(int64_t count, const PARSER_DIMEXPR* list) {
    for (int64_t i = 0; i < count; ++i) {
        if (!isIntConst(list[i].lower)) return false;
        // A null upper bound passes, since an ellipsis does not make an array dynamic.
        if (list[i].upper && !isIntConst(list[i].upper)) return false;
    }
    return true;
}

// Requires that parser_ArrayDimsConst accepted the list. Each entry is cleared once its value is
// taken, so a later parser_ArrayDimsFree does not touch those nodes again.
void parser_ArrayBoundsEval(int64_t count, PARSER_DIMEXPR* list, SYM_DIMENSION* bounds) {
    for (int64_t i = 0; i < count; ++i) {
        int64_t lower = ast_ConstToInt(list[i].lower, DTYPE_BASE_INTEGER);
        list[i].lower = nullptr;
        int64_t upper = SYM_DIM_ELLIPSIS;
        if (list[i].upper) {
            upper = ast_ConstToInt(list[i].upper, DTYPE_BASE_INTEGER);
            list[i].upper = nullptr;
            // SYM_DIM_ELLIPSIS is reserved as a mark in the table, so a written bound of that
            // value is refused as well. "5 TO 2" is reported and stored as 0 TO 0.
            if (upper < lower || upper == SYM_DIM_ELLIPSIS) {
                err_Report(182);
                lower = 0;
                upper = 0;
            }
        }
        bounds[i] = SYM_DIMENSION{lower, upper};
    }
}

void parser_ArrayDimsResolve(int64_t& attrib, int64_t count, PARSER_DIMEXPR* list, SYM_DIMENSION* bounds) {
    if (!parser_ArrayDimsConst(count, list)) {
        attrib |= SYM_ATTR_DYNAMIC;
        return;
    }
    // For an array that is already dynamic, constant bounds remain as trees in list and bounds is
    // not filled; callers must look at attrib to know which of the two holds the result.
    if (!(attrib & SYM_ATTR_DYNAMIC)) parser_ArrayBoundsEval(count, list, bounds);
}

void parser_ArrayNoEllipsis(int64_t count, PARSER_DIMEXPR* list, int64_t errNum) {
    for (int64_t i = 0; i < count; ++i) {
        // The test for a lower bound leaves ANY dimensions alone, as they have neither bound.
        if (list[i].lower && !list[i].upper) {
            err_Report(errNum);
            list[i].upper = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
        }
    }
}

void parser_ArrayDimsFree(int64_t count, PARSER_DIMEXPR* list) {
    for (int64_t i = 0; i < count; ++i) {
        ast_DeleteTree(list[i].lower);
        ast_DeleteTree(list[i].upper);
        // Clearing the entry makes a second call on the same list harmless.
        list[i] = PARSER_DIMEXPR{nullptr, nullptr};
    }
}
