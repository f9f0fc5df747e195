// Variables, arrays and their descriptors, the array-descriptor record
// types, scope blocks; the variables of a procedure body (parameters and
// result) and the procedure-pointer types shared by equal signatures.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/symbols.hpp"

// Upper bound of a dimension written "..." (fixed later from the initialiser).
constexpr int64_t SYM_DIM_ELLIPSIS = INT64_MIN;

// Descriptor flags written by the descriptor initialiser.
enum : int64_t {
    SYM_DESCFLAG_DIMCOUNTMASK = 0xF,
    SYM_DESCFLAG_FIXEDDIMS = 0x10,   // the dimension count is known
    SYM_DESCFLAG_STATIC = 0x20,      // a static (fixed-size) array
};

// Prefix of the keys of procedure-pointer types.
constexpr const char* SYM_PROCPTR_KEYPREFIX = "{zvfp}";

// ---- variables ------------------------------------------------------------------------------

// options: SYM_NEWOPT bits (SYM_NEWOPT_GLOBALNS, SYM_NEWOPT_PROCSCOPE, ...).
// length <= 0: the type's length. Null on a name clash.
SYMBOL* sym_AddVariable(const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype, int64_t length,
                        int64_t dims, const SYM_DIMENSION* dimtb, SYM_ATTR attrib, int64_t options);
SYMBOL* sym_AddTempVar(DTYPE dtype, SYMBOL* subtype);
SYMBOL* sym_AddTempVarEx(DTYPE dtype, SYMBOL* subtype, int64_t options);
SYMBOL* sym_AddTempVarNotify(DTYPE dtype);
SYMBOL* sym_CloneVar(SYMBOL* var);

void sym_InitVarFields(SYMBOL* var);
void sym_SetVarDims(SYMBOL* var, int64_t dims, const SYM_DIMENSION* dimtb);
void sym_SetArrayDims(SYMBOL* var, int64_t dims, const SYM_DIMENSION* dimtb);
// Dimension i (0-based) gets count elements from its lower bound on.
void sym_SetArrayUbound(SYMBOL* var, int64_t dim, int64_t count);
void sym_UpdateArrayInfo(SYMBOL* var);

bool sym_ArrayHasEllipsis(const SYMBOL* var);
// Error 36 (false) when a known count differs from the variable's.
bool sym_CheckArrayDimCount(SYMBOL* var, int64_t dims);
// False when an extent, a partial product or the total size reaches 2 GB;
// with warn, a total above the stack size gives warning 23.
bool sym_CheckArraySize(int64_t dims, const SYM_DIMENSION* dimtb, int64_t elemlen, bool warn);

int64_t sym_ElementsLength(const SYMBOL* var);
int64_t sym_ElementsFromDim(const SYMBOL* var, int64_t dim);
void sym_VarRealType(const SYMBOL* var, DTYPE& dtype, SYMBOL*& subtype);
bool sym_VarNeedsInit(const SYMBOL* var);
bool sym_VarNeedsDtor(const SYMBOL* var);

// ---- array descriptors ---------------------------------------------------------------------

void sym_InitArrayDescTypes();
void sym_EndArrayDescTypes();
// The descriptor type for dims dimensions (dims <= 0: unknown) of the element type.
SYMBOL* sym_ArrayDescType(int64_t dims, DTYPE dtype, SYMBOL* subtype);
void sym_ArrayDescElemType(SYMBOL* desctype, DTYPE& dtype, SYMBOL*& subtype);
int64_t sym_ArrayDescDimCount(SYMBOL* desctype);
SYMBOL* sym_AddArrayDesc(SYMBOL* array);
void sym_MakeArrayDesc(SYMBOL* var);

// ---- scope blocks -----------------------------------------------------------------------------

SYMBOL* sym_AddScope(AST_NODE* node);
void sym_DeleteScope(SYMBOL* scope);
void sym_UnhashScope(SYMBOL* scope);

// ---- procedure body variables ---------------------------------------------------------------

SYMBOL* sym_AddHiddenResultParam(SYMBOL* proc);
SYMBOL* sym_AddResultVar(SYMBOL* proc);
SYMBOL* sym_AddParamVar(SYMBOL* param);
void sym_ParamMapType(int64_t mode, SYMBOL* desctype, DTYPE& dtype, SYMBOL*& subtype);
void sym_ParamRealType(const SYMBOL* param, DTYPE& dtype, SYMBOL*& subtype);

// ---- procedure-pointer types ------------------------------------------------------------------

// The C++-style encoding of a type, with the substitutions of this one
// encoding only (the keys of descriptor and procedure-pointer types).
std::string sym_TypeKeyText(DTYPE dtype, SYMBOL* subtype, int64_t flags);
// Finds a type of that key in the namespace chosen for new ones (returned
// through ns, symtb and hashtb; attrib gets LOCAL or SHARED). Without a
// prototype the first symbol of the key; with one, the homonym whose
// parameters have equivalent defaults.
SYMBOL* sym_FindProcPtrType(const std::string& key, SYMBOL* proto, SYM_ATTR& attrib, SYM_PROC_FLAGS pattrib,
                            SYMBOL*& ns, SYM_SYMTB*& symtb, SYM_HASHTB*& hashtb);
SYMBOL* sym_AddProcPtrType(SYMBOL* proto, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                           int64_t callconv);
SYMBOL* sym_ProcPtrTypeOf(SYMBOL* proc);
