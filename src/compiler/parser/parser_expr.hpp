// Parser internals of the expression parser: the precedence levels, primary
// expressions and atoms, literals, calls inside expressions, variables and
// indexing, member and dereference chains, and name resolution.
#pragma once
#include <cstdint>
#include <string>

#include "parser/parser.hpp"

struct AST_NODE;
struct SYMBOL;
struct SYM_CHAIN;

// Nesting of expressions and statements deeper than this is error 27
// "Recursion level too deep", so that no input overruns the machine stack.
constexpr int64_t PARSER_MAX_NESTING = 512;

// Counts one level of nesting for as long as it lives; a level beyond
// PARSER_MAX_NESTING reports error 27, and tooDeep() tells the parser to stop
// descending there.
struct PARSER_NESTGUARD {
    PARSER_NESTGUARD();
    ~PARSER_NESTGUARD();
    PARSER_NESTGUARD(const PARSER_NESTGUARD&) = delete;
    PARSER_NESTGUARD& operator=(const PARSER_NESTGUARD&) = delete;
    bool tooDeep() const { return deep; }
    bool deep;
};

// Links one expression may chain (operators, joined literals, member and
// index suffixes, "*" dereferences): each deepens the tree, which the tree
// layer and the code generators walk recursively.
constexpr int64_t PARSER_MAX_CHAIN = 2048;
// Counts one link of the current expression; past PARSER_MAX_CHAIN error 27
// is reported, the rest of the statement is skipped and the result is false.
bool parser_ChainStep();
// Starts the count afresh (at each statement and each outermost expression).
void parser_ChainReset();

// ---- precedence levels ----------------------------------------------------------------------
AST_NODE* parser_LogicalShortCircuit();
AST_NODE* parser_LogicalXor();
AST_NODE* parser_LogicalOr();
AST_NODE* parser_LogicalAnd();
AST_NODE* parser_Relational();
AST_NODE* parser_IsExpression();
AST_NODE* parser_Concat();
AST_NODE* parser_Additive();
AST_NODE* parser_Shift();
AST_NODE* parser_Modulo();
AST_NODE* parser_IntDivide();
AST_NODE* parser_Multiplicative();
AST_NODE* parser_Exponent();
AST_NODE* parser_Unary();

// ---- primary expressions and atoms ----------------------------------------------------------
// parent and chain: an identifier already parsed (both null for none).
AST_NODE* parser_Primary(SYMBOL* parent, SYM_CHAIN* chain);
AST_NODE* parser_ParenExpression();
AST_NODE* parser_DerefExpression();
AST_NODE* parser_AddrOf();
AST_NODE* parser_AddrOfOperand(SYMBOL* parent, SYM_CHAIN* chain);
AST_NODE* parser_ProcPtrOperand();
void parser_SkipEmptyParens();
AST_NODE* parser_ProcPtrValue(SYMBOL* parent, SYMBOL* proc, bool explicitType, bool isVirtual);
SYMBOL* parser_MatchOverloadToType(SYMBOL* proc, SYMBOL* expected);
// options: 0 CAST, 4 CPTR.
AST_NODE* parser_Cast(int64_t options);
AST_NODE* parser_DefinedFunction();
AST_NODE* parser_Atom(SYMBOL* parent, SYM_CHAIN* chain);
AST_NODE* parser_IdentifierAtom(SYMBOL* parent, SYM_CHAIN* chain);
AST_NODE* parser_SymbolAtom(SYMBOL* parent, SYM_CHAIN* chain, int64_t callOpts);
AST_NODE* parser_SymbolAtomQb(SYMBOL* parent, SYM_CHAIN* chain);
AST_NODE* parser_BaseAccess();
// The INTEGER constant 0 (the substitute of failed operands).
AST_NODE* parser_IntZero();

// ---- literals and constants ----------------------------------------------------------------
AST_NODE* parser_ConstantAtom(SYMBOL* sym);
// join: adjacent literals joined and skipped; else the one literal, left current.
AST_NODE* parser_StringLiteral(bool join);
AST_NODE* parser_NumberLiteral(bool skip);
// The VAL rules the compiler applies to number literals.
int64_t parser_TextToInt(const char* text, bool isSigned);
double parser_TextToDouble(const char* text);

// ---- calls in expressions ------------------------------------------------------------------
// The record type a method belongs to, or null.
SYMBOL* parser_ProcUdt(const SYMBOL* proc);
// The lexer flags a procedure's name is skipped with (its suffix rule).
int64_t parser_ProcSkipFlags(const SYMBOL* proc);
AST_NODE* parser_ProcAtom(SYMBOL* parent, SYMBOL* proc, int64_t callOpts);
AST_NODE* parser_ProcCallExpr(SYMBOL* parent, SYMBOL* proc, AST_NODE* ptrExpr, AST_NODE* instance, int64_t callOpts);
AST_NODE* parser_MethodMember(SYMBOL* proc, AST_NODE* instance, int64_t callOpts);
AST_NODE* parser_UdtCtorCall(SYMBOL* udt);

// ---- variables and indexing ----------------------------------------------------------------
// Options of parser_VarOrDeref.
enum PARSER_VAROPT : int64_t {
    PARSER_VAROPT_BAREARRAY = 0x1,   // arrays may be named without index
    PARSER_VAROPT_ANYCONV = 0x2,     // look through every conversion when checking
    PARSER_VAROPT_INEXPR = 0x4,      // parse as inside an expression
    PARSER_VAROPT_NOCALL = 0x10,     // a call or whole-array reference is refused
};
AST_NODE* parser_Variable(SYM_CHAIN* chain, bool needIndex);
AST_NODE* parser_VariableAccess(SYMBOL* var, bool needIndex);
SYMBOL* parser_ImplicitVariable(const char* name, DTYPE suffixType);
AST_NODE* parser_SimpleVariable(SYM_CHAIN* chain, bool needIndex);
AST_NODE* parser_WithMember(bool needIndex);
AST_NODE* parser_ThisField(SYMBOL* parent, bool needIndex, int64_t callOpts);
// An l-value operand at statement start; null when none (error 24 when not an l-value).
AST_NODE* parser_VarOrDeref(int64_t options);
AST_NODE* parser_IndexExpression();
AST_NODE* parser_IndexToInteger(AST_NODE* index);
AST_NODE* parser_FixedIndexList(SYMBOL* array);
AST_NODE* parser_DynamicIndexList(SYMBOL* array, AST_NODE* desc);
AST_NODE* parser_SubstituteIndex(SYMBOL* array);

// ---- member and dereference chains ---------------------------------------------------------
AST_NODE* parser_PostfixChain(AST_NODE* tree);
AST_NODE* parser_ValueMember(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree);
AST_NODE* parser_MemberAccess(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool needIndex);
AST_NODE* parser_DerefChainOrCall(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool isCall, bool needIndex);
// The member named at the current token of the instance whose address is
// tree (error detail "CUDTMEMBER").
AST_NODE* parser_UdtMember(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree, bool needIndex, int64_t callOpts);
// The member of udt named at the current token (error detail "HMEMBERID").
SYMBOL* parser_MemberId(SYMBOL* udt, bool typesAllowed);
AST_NODE* parser_ArrayIndex(AST_NODE* addr, SYMBOL* field, DTYPE dtype, SYMBOL* subtype, bool needIndex);
AST_NODE* parser_FieldNode(AST_NODE* addr, AST_NODE* ofs, SYMBOL* field, DTYPE dtype, SYMBOL* subtype);
AST_NODE* parser_StringIndex(DTYPE dtype, AST_NODE* str, AST_NODE* index);
int64_t parser_CountDerefStars();
AST_NODE* parser_InstanceMember(SYMBOL* var, bool isPointer, DTYPE dtype, SYMBOL* subtype, bool needIndex,
                                int64_t callOpts);
// A whole-array reference (NIDXARRAY node, or one under conversions).
bool parser_IsWholeArray(AST_NODE* tree);

// ---- names ----------------------------------------------------------------------------------------
// For a name about to be declared: the namespace or type that will own it (null
// = the current namespace); the current token is left on the declared name.
SYMBOL* parser_DeclIdentifier(int64_t options);
void parser_CheckDeclQualifier();
SYM_CHAIN* parser_GlobalQualifiedLookup(int64_t options, SYMBOL** base);
void parser_SkipFailedName();
bool parser_CheckQualifiedAccess(SYMBOL* base, SYMBOL* last, SYM_CHAIN* chain, int64_t options);
bool parser_TypeMayQualify(SYMBOL* udt, int64_t options);
std::string parser_AmbiguityMessage(SYM_CHAIN* chain);
// The name of the current token, upper-cased.
std::string parser_UpperText();
