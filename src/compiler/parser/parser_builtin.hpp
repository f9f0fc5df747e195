// Parser internals of the statements and built-ins: the compound-statement
// state, the built-in statement and function dispatch with their handlers,
// NEW and DELETE, and inline assembly. Statement handlers answer true when
// they took the statement (also after errors they reported and parsed past);
// function handlers return the expression tree or null.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

struct AST_NODE;
struct SYMBOL;

// ---- compound statements ----------------------------------------------------------------------
// Clears the innermost-of-kind pointers (from parser_Init).
void parser_CompoundInit();
void parser_CompoundModuleInit();
void parser_CompoundModuleEnd();
// The block statements, their closers, END, EXIT and CONTINUE.
bool parser_CompoundStatement();
// Reports the closer the innermost open block expects; true when none is open.
bool parser_CompoundReportUnclosed();

// ---- dispatch ----------------------------------------------------------------------------------
// The built-in statement of the keyword id (-1: the current token).
bool parser_BuiltinStatement(int64_t id);
bool parser_GfxStatement(int64_t id);
// The built-in function of the keyword symbol, or null.
AST_NODE* parser_BuiltinFunction(SYMBOL* keyword);
AST_NODE* parser_GfxFunction(int64_t id);

// ---- statement handlers ------------------------------------------------------------------------
bool parser_PrintStatement(int64_t id);
bool parser_WriteStatement();
bool parser_InputStatement();
bool parser_LineInputStatement();
bool parser_FileStatement(int64_t id);
bool parser_GotoStatement(int64_t id);
bool parser_OnStatement();
bool parser_DataStatement(int64_t id);
bool parser_EraseStatement();
bool parser_SwapStatement();
bool parser_PokeStatement();
// form: false statement, true function; the call tree or null.
AST_NODE* parser_ViewPrintStatement(bool isFunction);
AST_NODE* parser_WidthStatement(bool isFunction);
AST_NODE* parser_ColorStatement(bool isFunction);
bool parser_ErrorStatement();
bool parser_ErrAssignStatement();
bool parser_MidStatement();
bool parser_LsetStatement(int64_t id);
bool parser_CvaStatement(int64_t id);
bool parser_DeleteStatement();
bool parser_AsmStatement();

// ---- graphics statements (the keyword already skipped) --------------------------------------------
bool parser_GfxPsetStatement(bool isPreset);
bool parser_GfxLineStatement();
bool parser_GfxCircleStatement();
bool parser_GfxPaintStatement();
bool parser_GfxDrawStatement();
bool parser_GfxViewStatement(bool isView);
bool parser_GfxPaletteStatement();
bool parser_GfxPutStatement();
bool parser_GfxGetStatement();
bool parser_GfxScreenStatement(bool qbForm);

// ---- function handlers ---------------------------------------------------------------------------
AST_NODE* parser_MkFunction(int64_t id);
AST_NODE* parser_CvFunction(int64_t id);
AST_NODE* parser_StringFunction(int64_t id);
AST_NODE* parser_MathFunction(int64_t id, int64_t flags);
AST_NODE* parser_IifFunction();
AST_NODE* parser_PeekFunction();
AST_NODE* parser_BoundFunction(int64_t id);
AST_NODE* parser_FileFunction(int64_t id);
AST_NODE* parser_ErrFunction();
AST_NODE* parser_VaFirstFunction();
AST_NODE* parser_CvaArgFunction();
AST_NODE* parser_ConvFunction(int64_t id, int64_t flags);
AST_NODE* parser_TypeExpression();
AST_NODE* parser_ScreenFunction();
AST_NODE* parser_GfxPointFunction();
AST_NODE* parser_GfxImageCreateFunction();
AST_NODE* parser_NewExpression();
