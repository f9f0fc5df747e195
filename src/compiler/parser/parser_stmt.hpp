// Parser internals at statement level: the statement list and its helpers,
// comments and meta-commands, line labels, the declaration dispatcher, the
// identifier-led statements, assignments and the call-argument pools.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

struct AST_NODE;
struct SYMBOL;
struct SYM_CHAIN;

// ---- line loop ------------------------------------------------------------------------------
// The statements of one line separated by ":" (also the single-line IF's parts).
void parser_StatementList();
// Under debug information: the line's collected source as a comment after its
// line-begin mark; the collected text is emptied either way.
void parser_AttachLineSource();
// The current token ends a statement: end of file or line, ":", "'" or REM.
bool parser_IsStatementEnd();
// The current token is a name: identifier, keyword or QB-style word.
bool parser_IsNameClass(int64_t cls);

// ---- comments and labels ----------------------------------------------------------------------
// With the current token after the "$" of a comment: the meta-command.
void parser_MetaCommand();
// A comment at the current token skipped up to (not including) the end of
// the line as raw text, so that nothing in it is lexed (no line
// continuation, no macro, no literal); a "$" runs no meta-command. False,
// with nothing consumed, when no comment starts here.
bool parser_SkipCommentText(int64_t flags);
// Defines the label or line number at the start of a line; true when one was.
bool parser_LineLabel();

// ---- declarations ------------------------------------------------------------------------------
// True when the statement is a declaration and was taken.
bool parser_DeclarationStatement();

// ---- identifier-led statements ----------------------------------------------------------------
bool parser_IdentStatement();
// The first symbol of a class this level handles decides (procedure,
// variable, field, constant, keyword); false when none does.
bool parser_SymbolStatement(SYMBOL* parent, SYM_CHAIN* chain, bool isCall, int64_t callOpts);
// A statement that begins with a procedure name: a call, a property
// assignment or an assignment of the function's result; always true.
bool parser_ProcNameStatement(SYMBOL* parent, SYMBOL* proc, bool isCall, int64_t callOpts);
// A call (or property access) of proc; parensMode -1 requires "(". The
// l-value or result expression still to be used, or null when the call was
// appended as a statement or an error was reported.
AST_NODE* parser_PropertyAccess(SYMBOL* parent, SYMBOL* proc, AST_NODE* ptrExpr, AST_NODE* instance,
                                int64_t parensMode, int64_t callOpts);
// Appends a call (looking through conversions) or a by-reference result read
// that ends the statement as a call statement; true when it did.
bool parser_CallAsStatement(AST_NODE* expr);
// The assignment of the current function's result (RETURN form or "FUNCTION =");
// false only when the construction of a record result fails.
bool parser_ResultAssignment(bool isReturn);
// 3 (by descriptor, "()" skipped) for an array name followed by "()", else -1.
int64_t parser_CtorArgMode(AST_NODE* value);
// Puts the instance first in a new argument list (converted to the method's
// type when needed); callOpts gets PARSER_CALLOPT_HASINSTANCE.
void parser_AddInstanceArg(SYMBOL* proc, AST_NODE* instance, CALL_ARGLIST* args, int64_t& callOpts);
// An assignment to the operand or a call whose result is dropped; false for null.
bool parser_OperandStatement(AST_NODE* operand, bool isCall);
void parser_CtorChainStatement();
void parser_BaseInitStatement();
bool parser_BaseMemberStatement();
bool parser_QbIdentStatement();
bool parser_QbSymbolStatement(SYM_CHAIN* chain, bool isCall);
bool parser_QbTypeMatches(const SYMBOL* sym, DTYPE dtype);
bool parser_QbVarStatement(SYMBOL* var, bool isCall);
bool parser_QbImplicitCall();
// For an argument about to be passed to a BYREF ANY parameter of a SUB that a
// CALL declared implicitly: a copy of a value that is not a variable (null
// otherwise), kept so that the call can pass it again once the definition
// gives the parameter a type.
AST_NODE* parser_QbBeginImplicitArg(SYMBOL* param, AST_NODE* arg);
// Notes an argument passed to such a parameter (other parameters are ignored
// and the copy freed): the call, its ARG node and the argument's type.
void parser_QbNoteImplicitArg(SYMBOL* param, AST_NODE* call, AST_NODE* argNode, AST_NODE* value, DTYPE dtype,
                              SYMBOL* subtype);
// After the definition typed the parameter: the arguments noted for it that
// have another type are passed again converted to it, when their call still
// waits in the module-level body and they are not variables. False when one
// cannot be; forgets the parameter's notes.
bool parser_QbImplicitParamRetype(SYMBOL* param);
// Forgets every note (end of module).
void parser_QbImplicitArgsEnd();

// ---- assignments --------------------------------------------------------------------------------
// The statement-list fallback: assignment, LET, or a call used as a statement.
bool parser_Assignment();
// For an operand another parser read: a call statement or an assignment to it.
bool parser_AssignOrCallStatement(AST_NODE* operand);
// "=", "=>" or op= and the value; the assignment is appended.
void parser_AssignToLValue(AST_NODE* target);
bool parser_IsAssignToken(int64_t token);
// Skips "=" or "=>"; true when one was there.
bool parser_MatchAssignOp();
// The AST_OP of the operator at the current token, consumed; -1 (nothing
// consumed) for no operator. all: every operator name, op= as its self-operator.
int64_t parser_OperatorName(bool all);
void parser_LetTargetsInit();
void parser_LetTargetsEnd();

// ---- call arguments ---------------------------------------------------------------------------
void parser_CallArgsInit();
void parser_CallArgsEnd();
// A new argument record appended (or put first) to the list.
CALL_ARG* parser_NewCallArg(CALL_ARGLIST* list, bool prepend);
// Gives the list's records back (their trees are not freed).
void parser_FreeCallArgs(CALL_ARGLIST* list);
// 3 after consuming "()" when they follow an array value; else -1.
int64_t parser_ArrayArgMode(AST_NODE* value);
