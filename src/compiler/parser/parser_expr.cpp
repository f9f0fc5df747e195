// The expression parser's entries and its chain of binary-operator levels,
// one procedure per precedence level from ANDALSO/ORELSE down to the unary
// operators; each operator goes at once to the tree builders.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"

namespace {

// Both counters are shared by all expression parsing. nestDepth rises and falls with the guards,
// while chainLinks only grows until parser_ChainReset.
int64_t nestDepth = 0;
int64_t chainLinks = 0;

// Sets bits in exprFlags for its lifetime (or clears them), restoring their
// state at entry.
class FlagScope {
public:
    // saved_ takes the old state of the bits before the body changes them.
    FlagScope(int64_t bits, bool set) : bits_(bits), saved_(parserCtx.exprFlags & bits) {
        if (set) parserCtx.exprFlags |= bits;
        else parserCtx.exprFlags &= ~bits;
    }
    // Only the bits of this scope are put back, so changes made to other flags in the meantime
    // survive.
    ~FlagScope() { parserCtx.exprFlags = (parserCtx.exprFlags & ~bits_) | saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    int64_t bits_;
    int64_t saved_;
};

struct LEVEL_OP {
    int64_t token;
    int64_t op;
};

using LEVEL_FN = AST_NODE* (*)();

// The kind of constant that replaces an operation the tree builder refused. It follows the usual
// result of the level, a string for "&" and a double for "^", so that one error does not set off
// type errors further out.
enum class SUBST { INTEGER, STRING, DOUBLE };

AST_NODE* substitute(SUBST kind) {
    switch (kind) {
        case SUBST::STRING: return ast_NewStringLiteral("");
        case SUBST::DOUBLE: return ast_NewFloatConst(0.0, DTYPE_BASE_DOUBLE);
        default: return parser_IntZero();
    }
}

int64_t findOp(const LEVEL_OP* ops, int64_t count, int64_t token) {
    for (int64_t i = 0; i < count; ++i)
        if (ops[i].token == token) return ops[i].op;
    // The loops take a negative result as "no operator of this level", so operation codes must not
    // be negative.
    return -1;
}

// The operations of a binary level from its first operator on: op, the
// operation of the current token, joins tree to the next operand.
AST_NODE* binaryOperations(AST_NODE* tree, int64_t op, LEVEL_FN next, const LEVEL_OP* ops, int64_t count,
                           int64_t skipFlags, int64_t options, SUBST subst, bool shortCircuit) {
    for (; op >= 0; op = findOp(ops, count, lex_CurrentToken(0))) {
        // an operator followed by "=" is an op= assignment the statement reads
        int64_t ahead = lex_LookAhead(1, 0);
        if (ahead == TOKEN_EQ || ahead == TOKEN_FATARROW) return tree;
        // Past the limit the rest of the statement is already skipped, so the tree built so far is
        // the result.
        if (!parser_ChainStep()) return tree;
        lex_SkipToken(skipFlags);
        AST_TEMPOWNER owner = nullptr;
        // The right side of ANDALSO or ORELSE may not run at all, so its temporaries get an owner
        // of their own, which goes into the node. The pop stands before the null test to keep the
        // owner stack balanced when the operand is missing.
        if (shortCircuit) ast_TempOwnerPush(nullptr);
        AST_NODE* right = next();
        if (shortCircuit) owner = ast_TempOwnerPop();
        if (!right) {
            err_Report(9);
            return tree;
        }
        AST_NODE* node = ast_NewBinaryOp(op, tree, right, owner, options);
        // A null node leaves both operands with this function, which has to delete them before it
        // puts in the constant.
        if (!node) {
            err_Report(20);
            ast_DeleteTree(tree);
            ast_DeleteTree(right);
            node = substitute(subst);
        }
        // The result becomes the left operand of the next turn, so a - b - c is built as (a - b) -
        // c.
        tree = node;
    }
    return tree;
}

// One left-associative binary level (every level but IS and the relational
// one); inline, so an operand without an operator of the level costs little.
inline AST_NODE* binaryLevel(LEVEL_FN next, const LEVEL_OP* ops, int64_t count, int64_t skipFlags, int64_t options,
                             SUBST subst, bool shortCircuit) {
    AST_NODE* tree = next();
    // Null means that no operand was found. It goes up through the levels unreported, and whoever
    // needed the operand raises the error.
    if (!tree) return nullptr;
    int64_t op = findOp(ops, count, lex_CurrentToken(0));
    if (op < 0) return tree;
    return binaryOperations(tree, op, next, ops, count, skipFlags, options, subst, shortCircuit);
}

// Operators in one table have equal precedence and group from the left: a ORELSE b ANDALSO c is (a
// ORELSE b) ANDALSO c.
const LEVEL_OP kShortCircuitOps[] = {{TOKEN_ANDALSO, AST_OP_ANDALSO}, {TOKEN_ORELSE, AST_OP_ORELSE}};
const LEVEL_OP kXorOps[] = {{TOKEN_XOR, AST_OP_XOR}, {TOKEN_EQV, AST_OP_EQV}, {TOKEN_IMP, AST_OP_IMP}};
const LEVEL_OP kOrOps[] = {{TOKEN_OR, AST_OP_OR}};
const LEVEL_OP kAndOps[] = {{TOKEN_AND, AST_OP_AND}};
const LEVEL_OP kRelOps[] = {{TOKEN_EQ, AST_OP_EQ}, {TOKEN_GT, AST_OP_GT}, {TOKEN_LT, AST_OP_LT},
                            {TOKEN_NE, AST_OP_NE}, {TOKEN_LE, AST_OP_LE}, {TOKEN_GE, AST_OP_GE}};
const LEVEL_OP kConcatOps[] = {{'&', AST_OP_CONCAT}};
const LEVEL_OP kAddOps[] = {{'+', AST_OP_ADD}, {'-', AST_OP_SUB}};
const LEVEL_OP kShiftOps[] = {{TOKEN_SHL, AST_OP_SHL}, {TOKEN_SHR, AST_OP_SHR}};
const LEVEL_OP kModOps[] = {{TOKEN_MOD, AST_OP_MOD}};
const LEVEL_OP kIntDivOps[] = {{'\\', AST_OP_INTDIV}};
const LEVEL_OP kMulOps[] = {{'*', AST_OP_MUL}, {'/', AST_OP_DIV}};
const LEVEL_OP kPowOps[] = {{'^', AST_OP_POW}};

template <size_t N>
constexpr int64_t countOf(const LEVEL_OP (&)[N]) {
    return static_cast<int64_t>(N);
}

constexpr int64_t kBop = AST_BOPOPT_ALLOCRES;
// Pointer arithmetic on either side is allowed only through these options, which parser_Additive
// alone passes.
constexpr int64_t kBopPtr = AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH;

// A record type that can take part in a run-time type test, or the error.
int64_t rttiError(DTYPE dtype, const SYMBOL* subtype) {
    // The null test comes first because the next line reads subtype. Error 299 means not a class
    // type, 297 a class without a virtual table pointer.
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype || !sym_IsUdtClass(subtype)) return 299;
    if (!(subtype->state & SYM_STATE_HASVPTR)) return 297;
    return 0;
}

}  // namespace

// ---- nesting guard ------------------------------------------------------------------------

PARSER_NESTGUARD::PARSER_NESTGUARD() : deep(false) {
    // The depth is raised even when it is too deep, so the destructor can lower it without a test.
    // With a limit of 512, level 513 reports and level 514 is refused silently.
    if (++nestDepth > PARSER_MAX_NESTING) {
        deep = true;
        // once per nest that grows too deep
        if (nestDepth == PARSER_MAX_NESTING + 1) err_Report(27);
    }
}

PARSER_NESTGUARD::~PARSER_NESTGUARD() { --nestDepth; }

bool parser_ChainStep() {
    if (++chainLinks <= PARSER_MAX_CHAIN) return true;
    // Only link 2049 reports and skips. Later links of the same expression just get false, as the
    // count is not taken back.
    if (chainLinks == PARSER_MAX_CHAIN + 1) {
        err_Report(27);
        parser_SkipUntil(-1, false, 0, false);
    }
    return false;
}

void parser_ChainReset() { chainLinks = 0; }

// ---- entries ----------------------------------------------------------------------------------

AST_NODE* parser_IntZero() { return ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr); }

AST_NODE* parser_Expression() {
    // Only an outermost expression restarts the link count, so those nested in parentheses or
    // arguments add to the same total. The test must precede the guard, which raises nestDepth.
    if (nestDepth == 0) parser_ChainReset();
    PARSER_NESTGUARD guard;
    if (guard.tooDeep()) return parser_IntZero();
    FlagScope inExpr(PARSER_EXPR_INEXPR, true);
    return parser_LogicalShortCircuit();
}

AST_NODE* parser_ExpressionBareArrays(int64_t bare) {
    // Only -1 clears the flag and lets arrays stand without an index; any other value sets it.
    FlagScope needIndex(PARSER_EXPR_NEEDINDEX, bare != -1);
    return parser_Expression();
}

AST_NODE* parser_ExpressionNoEquals() {
    // parser_Relational then stops at "=" and leaves it as the current token for the caller.
    FlagScope eqEnds(PARSER_EXPR_EQENDS, true);
    return parser_Expression();
}

AST_NODE* parser_ExpressionNoGreater() {
    FlagScope gtEnds(PARSER_EXPR_GTENDS, true);
    return parser_Expression();
}

// ---- levels --------------------------------------------------------------------------------------

AST_NODE* parser_LogicalShortCircuit() {
    return binaryLevel(parser_LogicalXor, kShortCircuitOps, countOf(kShortCircuitOps), LEX_FLAG_SUFFIXWARN, kBop,
                       SUBST::INTEGER, true);
}

AST_NODE* parser_LogicalXor() {
    return binaryLevel(parser_LogicalOr, kXorOps, countOf(kXorOps), LEX_FLAG_SUFFIXWARN, kBop, SUBST::INTEGER, false);
}

AST_NODE* parser_LogicalOr() {
    return binaryLevel(parser_LogicalAnd, kOrOps, countOf(kOrOps), LEX_FLAG_SUFFIXWARN, kBop, SUBST::INTEGER, false);
}

AST_NODE* parser_LogicalAnd() {
    return binaryLevel(parser_Relational, kAndOps, countOf(kAndOps), LEX_FLAG_SUFFIXWARN, kBop, SUBST::INTEGER,
                       false);
}

AST_NODE* parser_Relational() {
    AST_NODE* tree = parser_IsExpression();
    if (!tree) return nullptr;
    for (;;) {
        int64_t token = lex_CurrentToken(0);
        int64_t op = findOp(kRelOps, countOf(kRelOps), token);
        if (op < 0) return tree;
        if (token == TOKEN_EQ) {
            // This is noted before the test below, so the caller learns of an "=" outside
            // parentheses even when that "=" ends the expression.
            parserCtx.eqAtTopLevel = parserCtx.parenDepth == 0 ? -1 : 0;
            // Only the exact tokens end the expression: with the ">" flag set, a > b stops after
            // a, but ">=" is a token of its own and still compares.
            if (parserCtx.exprFlags & PARSER_EXPR_EQENDS) return tree;
        } else if (token == TOKEN_GT && (parserCtx.exprFlags & PARSER_EXPR_GTENDS)) {
            return tree;
        }
        if (!parser_ChainStep()) return tree;
        lex_SkipToken(0);
        AST_NODE* right = parser_IsExpression();
        if (!right) {
            err_Report(9);
            return tree;
        }
        AST_NODE* node = ast_NewBinaryOp(op, tree, right, nullptr, kBop);
        if (!node) {
            err_Report(20);
            ast_DeleteTree(tree);
            ast_DeleteTree(right);
            node = parser_IntZero();
        }
        tree = node;
    }
}

// IS takes a type on its right, not an expression, so this level has its own code and accepts a
// single IS without looping.
AST_NODE* parser_IsExpression() {
    AST_NODE* left = parser_Concat();
    if (!left || lex_CurrentToken(0) != TOKEN_IS) return left;
    SYMBOL* leftType = ast_NodeSubtype(left);
    if (int64_t err = rttiError(ast_NodeDataType(left), leftType)) {
        err_Report(err);
        ast_DeleteTree(left);
        left = parser_IntZero();
        // A null leftType marks a left side already reported. The type after IS is still parsed,
        // so that its tokens are consumed, but no derivation is checked and the result is the
        // constant 0.
        leftType = nullptr;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
    if (!parser_DataType(dtype, subtype, length, fixedLen, 0)) {
        ast_DeleteTree(left);
        return nullptr;
    }
    int64_t err = rttiError(dtype, subtype);
    // The type after IS must derive from the type of the left side; otherwise the test is error
    // 298.
    if (!err && leftType && sym_IsDerivedFrom(subtype, leftType) == 0) err = 298;
    if (err || !leftType) {
        if (err) err_Report(err);
        ast_DeleteTree(left);
        return parser_IntZero();
    }
    // At run time the test compares against the type information variable of the named type.
    // Without one no node can be built, and error 20 follows.
    SYMBOL* rtti = subtype->udt.ext ? subtype->udt.ext->rtti : nullptr;
    AST_NODE* right = rtti ? ast_NewVar(rtti, 0, DTYPE_INVALID, nullptr) : nullptr;
    AST_NODE* node = right ? ast_NewBinaryOp(AST_OP_IS, left, right, nullptr, kBop) : nullptr;
    if (!node) {
        err_Report(20);
        ast_DeleteTree(left);
        ast_DeleteTree(right);
        return parser_IntZero();
    }
    return node;
}

// "&" binds more loosely than "+", so "a" & 1 + 2 joins "a" with 3.
AST_NODE* parser_Concat() {
    return binaryLevel(parser_Additive, kConcatOps, countOf(kConcatOps), 0, kBop, SUBST::STRING, false);
}

AST_NODE* parser_Additive() {
    return binaryLevel(parser_Shift, kAddOps, countOf(kAddOps), 0, kBopPtr, SUBST::INTEGER, false);
}

// Shifts bind tighter than "+" but looser than MOD: 1 + 2 SHL 3 is 1 + 16 = 17.
AST_NODE* parser_Shift() {
    return binaryLevel(parser_Modulo, kShiftOps, countOf(kShiftOps), LEX_FLAG_SUFFIXWARN, kBop, SUBST::INTEGER, false);
}

AST_NODE* parser_Modulo() {
    return binaryLevel(parser_IntDivide, kModOps, countOf(kModOps), LEX_FLAG_SUFFIXWARN, kBop, SUBST::INTEGER, false);
}

AST_NODE* parser_IntDivide() {
    return binaryLevel(parser_Multiplicative, kIntDivOps, countOf(kIntDivOps), 0, kBop, SUBST::INTEGER, false);
}

AST_NODE* parser_Multiplicative() {
    return binaryLevel(parser_Exponent, kMulOps, countOf(kMulOps), 0, kBop, SUBST::INTEGER, false);
}

// Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. The operands come from parser_Unary,
// which is why 2 ^ -1 needs no parentheses.
AST_NODE* parser_Exponent() {
    return binaryLevel(parser_Unary, kPowOps, countOf(kPowOps), 0, kBop, SUBST::DOUBLE, false);
}

AST_NODE* parser_Unary() {
    int64_t token = lex_CurrentToken(0);
    int64_t op = -1;
    if (token == '-') op = AST_OP_NEG;
    else if (token == '+') op = AST_OP_PLUS;
    else if (token == TOKEN_NOT) op = AST_OP_NOT;
    if (op < 0) return parser_Primary(nullptr, nullptr);
    // A run of signs such as - - - x comes back here through parser_Exponent without passing
    // parser_Expression, so it needs a guard of its own.
    PARSER_NESTGUARD guard;
    if (guard.tooDeep()) return parser_IntZero();
    lex_SkipToken(op == AST_OP_NOT ? int64_t{LEX_FLAG_SUFFIXWARN} : 0);
    // The operand level sets how far the operator reaches: -2 ^ 2 is -(2 ^ 2) = -4, and NOT a = b
    // is NOT (a = b).
    AST_NODE* operand = op == AST_OP_NOT ? parser_Relational() : parser_Exponent();
    if (!operand) {
        err_Report(9);
        // The constant 0 is returned instead of null, so that the level above does not report the
        // same missing operand again.
        return parser_IntZero();
    }
    AST_NODE* node = ast_NewUnaryOp(op, operand);
    if (!node) {
        err_Report(20);
        ast_DeleteTree(operand);
        return parser_IntZero();
    }
    return node;
}
