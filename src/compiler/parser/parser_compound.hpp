// Parser internals of the block statements: the parsers the compound
// dispatcher hands each block keyword and closer to, and the small helpers
// they share (anonymous labels, jumps, block temporaries). The stack itself
// and the dispatcher are declared in parser.hpp and parser_builtin.hpp.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

struct AST_NODE;
struct SYMBOL;

// ---- shared helpers -------------------------------------------------------------------------
// The innermost open block, or null.
COMPOUND_STMT* parser_CompoundTop();
// A new anonymous label; define: defined at the current statement.
SYMBOL* parser_NewBlockLabel(bool define);
// Appends the label as a block-ending label (blockEnd false: a plain one).
void parser_PlaceLabel(SYMBOL* label, bool blockEnd = true);
// Appends a jump to the label.
void parser_JumpTo(SYMBOL* label);
// Appends the branch to label taken when cond is true (whenTrue) or false;
// error 24 and nothing appended (a NOP with nop) when the condition cannot
// be tested.
void parser_CondJump(AST_NODE* cond, SYMBOL* label, bool whenTrue, bool nop = false);
// The condition at the current token (error 9 and the constant 0 when none).
AST_NODE* parser_Condition();
// Skips the keyword, dropping a type suffix with warning 44.
void parser_SkipKeyword();
// A block scope for a block's body; error 27 and null when nesting is too deep.
AST_NODE* parser_BlockScopeBegin();
// Closes the scope when there is one.
void parser_BlockScopeEnd(AST_NODE* scope);
// A temporary that a block statement keeps: with block scopes a local of the
// current scope whose declaration is returned in decl (the caller appends
// it, with its initialisation linked behind); without them a procedure local
// declared and default-initialised at the procedure's declaration point
// (decl null).
SYMBOL* parser_BlockTemp(DTYPE dtype, SYMBOL* subtype, AST_NODE** decl);
// Appends the declaration (when there is one) followed by temp = value;
// false (the declaration alone appended) when the assignment is refused.
bool parser_BlockTempInit(SYMBOL* temp, AST_NODE* decl, AST_NODE* value);
// Closes the scopes of a block that is given up (the innermost one) and pops it.
void parser_CompoundAbandon(COMPOUND_STMT* stmt);
// The end of a RETURN or END statement: end of file or line, ":", a comment,
// REM, ELSE, ENDIF or END.
bool parser_IsEndOfStatementWord();

// ---- END, EXIT, CONTINUE ---------------------------------------------------------------------
void parser_EndStatement();
void parser_ProgramEnd();
void parser_ExitStatement();
void parser_ContinueStatement();
// The error of EXIT FUNCTION (and PROPERTY, OPERATOR) in the current procedure, or 0.
int64_t parser_ExitFunctionCheck();

// ---- jump statements ------------------------------------------------------------------------
// The label named by the name or number at the current token (skipped),
// found or added as referenced; null after error 14.
SYMBOL* parser_LabelReference();

// ---- IF ----------------------------------------------------------------------------------------
void parser_IfStatement();
void parser_ElseStatement();
void parser_EndIfStatement();
void parser_IfSingleLine(COMPOUND_STMT* stmt);

// ---- DO and WHILE ---------------------------------------------------------------------------
void parser_DoStatement();
void parser_LoopStatement();
void parser_WhileStatement();
void parser_WendStatement();

// ---- FOR ... NEXT ---------------------------------------------------------------------------
void parser_ForStatement();
void parser_NextStatement();

// ---- SELECT CASE ------------------------------------------------------------------------------
void parser_SelectStatement();
void parser_CaseStatement();
void parser_EndSelectStatement();
void parser_SelectModuleInit();
void parser_SelectModuleEnd();
// SELECT CASE AS CONST, with SELECT CASE AS CONST already skipped.
void parser_SelectConst();
void parser_CaseConstStatement(COMPOUND_STMT* stmt);
void parser_EndSelectConst(COMPOUND_STMT* stmt);
void parser_SelectConstModuleInit();
void parser_SelectConstModuleEnd();

// ---- SCOPE, NAMESPACE, USING, EXTERN, WITH ------------------------------------------------------
void parser_ScopeStatement();
void parser_EndScopeStatement();
void parser_NamespaceStatement();
void parser_EndNamespaceStatement();
void parser_UsingStatement();
void parser_ExternBlock();
void parser_EndExternStatement();
void parser_WithStatement();
void parser_EndWithStatement();
