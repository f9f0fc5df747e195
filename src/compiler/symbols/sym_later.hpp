// Operations the symbol-table core calls that belong to the records of
// later work (enums, labels and forward references; namespaces and imports;
// procedures; UDT layout; variables and array descriptors; procedure-pointer
// types) and to the tree layer. sym_later_stub.cpp gives them minimal
// stand-in bodies; each goes away when its real definition is written.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

// forward references
void sym_AddFwdRefUser(SYMBOL* fwdref, SYMBOL* sym);
void sym_RemoveFwdRefUser(SYMBOL* fwdref, SYMBOL* sym);
void sym_ResolveFwdRefs(SYMBOL* sym);

// class deletions (each ends with sym_FreeSymbol)
void sym_DeleteLabel(SYMBOL* label);
void sym_DeleteEnum(SYMBOL* enm);
void sym_DeleteNamespaceSymbol(SYMBOL* ns);
void sym_DeleteImport(SYMBOL* imp, bool keep);
void sym_DeleteProc(SYMBOL* proc);
void sym_DeleteStruct(SYMBOL* udt);
void sym_DeleteScope(SYMBOL* scope);

// copies for the tree copier
SYMBOL* sym_CloneVar(SYMBOL* var);
SYMBOL* sym_CloneLabel();
SYMBOL* sym_CloneStruct(SYMBOL* udt);
SYMBOL* sym_ProcPtrTypeOf(SYMBOL* proc);
SYMBOL* sym_ArrayDescType(int64_t dims, DTYPE dtype, SYMBOL* subtype);
void sym_ArrayDescElemType(SYMBOL* desctype, DTYPE& dtype, SYMBOL*& subtype);
int64_t sym_ArrayDescDimCount(SYMBOL* desctype);

// procedures
void sym_ProcSetRealType(SYMBOL* proc);
int64_t sym_ParamLength(DTYPE dtype, SYMBOL* subtype, int64_t mode);
bool sym_ProcHasFwdRefs(SYMBOL* proc);

// tree layer: the runtime's DATA-descriptor record type (null until known)
SYMBOL* ast_GetDataDescType();
