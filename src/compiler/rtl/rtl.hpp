// The runtime-library interface: the runtime procedures declared per module
// and the builders of their calls. Until it exists, rtl_stub.cpp gives these
// minimal bodies.
#pragma once

#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;

void rtl_Init();
void rtl_End();

// A call of "zv_ArrayRedimTo" that gives dst the bounds of src (with the
// element type's constructor and destructor) and its error check; null when
// an argument cannot be attached.
AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE dtype, SYMBOL* subtype);

// The program-start calls of the main procedure (the runtime's init call
// with the argument count and vector); returns the init call's node.
AST_NODE* rtl_ProgramInit();
// Appends the runtime's end call with the exit code (0 when null).
void rtl_ProgramEnd(AST_NODE* exitCode);
// A call of the runtime's DATA restore with the label's DATA descriptor (the
// module's first when label is null), inserted after the statement node or
// appended when it is null; false when the argument could not be added.
bool rtl_DataRestore(SYMBOL* label, AST_NODE* after);

// The narrow string assignment dst = src (zv_StrInit with isInit); null when
// an argument does not fit.
AST_NODE* rtl_StrAssign(AST_NODE* dst, AST_NODE* src, bool isInit);
