// User-defined types: field layout, bitfields, unions and nested anonymous
// blocks; the return classification of records; special members, virtual
// tables and RTTI; the nesting stack of entered namespaces, types and
// procedure bodies; and the bodies of the implicitly generated members.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

// How a record travels in two registers under the System V x86-64
// convention (0 everywhere else).
enum SYM_REGCLASS : int64_t {
    SYM_REGCLASS_NONE = 0,
    SYM_REGCLASS_INT = 1,   // one eightbyte of 3, 5, 6 or 7 bytes in rax
    SYM_REGCLASS_INT_INT = 2,
    SYM_REGCLASS_INT_SSE = 3,
    SYM_REGCLASS_SSE_INT = 5,
    SYM_REGCLASS_SSE_SSE = 6,
};

// Eightbyte sums of sym_UdtRegisterClass.
enum : int64_t {
    SYM_EIGHTBYTES_INT = 1,
    SYM_EIGHTBYTES_SSE = 2,
    SYM_EIGHTBYTES_INT_INT = 5,
    SYM_EIGHTBYTES_SSE_INT = 6,
    SYM_EIGHTBYTES_INT_SSE = 9,
    SYM_EIGHTBYTES_SSE_SSE = 10,
};

// The members generated for a type at its end, between their declaration
// and the building of their bodies.
struct SYM_IMPLICITMEMBERS {
    SYMBOL* defctor;
    SYMBOL* dtor;
    SYMBOL* deldtor;
    SYMBOL* copyctor;        // BYREF of the type
    SYMBOL* copyctorconst;   // BYREF of the CONST type
    SYMBOL* let;             // LET from the CONST type
};

// Name of the right-hand parameter of generated copy members.
constexpr const char* SYM_RHS_NAME = "__ZV_RHS__";

// ---- layout ---------------------------------------------------------------------------

// Null symtb / hashtb: the current ones. An anonymous block (outer given)
// has no hash table of its own. Null on a name clash.
SYMBOL* sym_AddStruct(SYM_SYMTB* symtb, SYM_HASHTB* hashtb, SYMBOL* outer, const char* name, const char* alias,
                      bool isUnion, int64_t pack, bool open, SYM_ATTR attrib, int64_t options);
void sym_SetBaseType(SYMBOL* udt, SYMBOL* base);
// length <= 0: the type's own length; bits <= 0: no bitfield. Null on a
// name clash.
SYMBOL* sym_AddField(SYMBOL* udt, const char* name, int64_t dims, const SYM_DIMENSION* dimtb, DTYPE dtype,
                     SYMBOL* subtype, int64_t length, int64_t bits, SYM_ATTR attrib);
void sym_InsertAnonUdt(SYMBOL* udt, SYMBOL* anon);
void sym_EndStruct(SYMBOL* udt, bool leave);
void sym_DeleteStruct(SYMBOL* udt);
SYMBOL* sym_CloneStruct(SYMBOL* udt);

int64_t sym_FieldPadding(int64_t ofs, int64_t pack, DTYPE dtype, const SYMBOL* subtype);
// Reports error 51 when ofs + length + pad reaches 2 GB.
bool sym_CheckUdtSize(int64_t ofs, int64_t length, int64_t pad);
bool sym_CheckBitfield(SYMBOL* udt, DTYPE dtype, int64_t length, int64_t bits);
// The nearest enclosing type that is not an anonymous block.
SYMBOL* sym_UdtNamedParent(SYMBOL* udt);

SYMBOL* sym_FirstFieldFrom(SYMBOL* sym);
SYMBOL* sym_UdtFirstField(SYMBOL* udt);
SYMBOL* sym_UdtNextField(SYMBOL* sym);
SYMBOL* sym_UdtNextFieldNoOverlap(SYMBOL* field);
SYMBOL* sym_CommonUdtParent(SYMBOL* a, SYMBOL* b);

// The C variable-argument record of va_list kind 3 (x86-64 System V), 4
// (AArch64) or 5 (ARM) and its type alias; null for other kinds.
SYMBOL* sym_AddVaListRecord(const char* aliasName, int64_t kind);

// The System V x86-64 class of an eightbyte.
enum SYM_SYSVCLASS : int64_t {
    SYM_SYSVCLASS_NONE = 0,
    SYM_SYSVCLASS_INTEGER = 1,
    SYM_SYSVCLASS_SSE = 2,
    SYM_SYSVCLASS_MEMORY = 3,
};
// ---- return classification ---------------------------------------------------------------

DTYPE sym_ClassifyStructReturn(SYMBOL* udt);
// The classes of a record's eightbytes as gcc gives them (classes[0] and
// classes[1]); the number of eightbytes, 0 when the record goes in memory.
int64_t sym_UdtSysVClasses(SYMBOL* udt, int64_t classes[2]);
// The eightbyte sum (SYM_EIGHTBYTES_*) of those classes; 0 for memory.
int64_t sym_UdtRegisterClass(SYMBOL* udt);
DTYPE sym_ClassifySysV(SYMBOL* udt);

// ---- special members, virtual tables, RTTI ------------------------------------------------

SYM_UDTEXT* sym_UdtGetExt(SYMBOL* udt);
SYMBOL* sym_UdtGetCtor(const SYMBOL* udt);
SYMBOL* sym_UdtGetDefCtor(const SYMBOL* udt);
SYMBOL* sym_UdtGetDtor(const SYMBOL* udt);
SYMBOL* sym_UdtGetDeletingDtor(const SYMBOL* udt);
SYMBOL* sym_UdtGetCopyCtor(const SYMBOL* udt);
bool sym_UdtHasLet(const SYMBOL* udt);
int64_t sym_UdtGetAbstractCount(const SYMBOL* udt);
// Recording as members are added (nothing unless udt is a STRUCT).
void sym_UdtSetCtor(SYMBOL* udt, SYMBOL* ctor);
void sym_UdtSetDtor(SYMBOL* udt, SYMBOL* dtor);
void sym_UdtSetDeletingDtor(SYMBOL* udt, SYMBOL* dtor);
void sym_UdtClassifyCtor(SYMBOL* udt, SYMBOL* ctor);
void sym_UdtClassifyLet(SYMBOL* udt, SYMBOL* let);
int64_t sym_UdtNewVtableSlot(SYMBOL* udt);
void sym_UdtReserveVtable(SYMBOL* udt);
bool sym_UdtIsTrivial(const SYMBOL* udt);
bool sym_ParamIsUdtRef(SYMBOL* proc, DTYPE dtype, SYMBOL* udt);

void sym_DeclareImplicitMembers(SYM_IMPLICITMEMBERS& record, SYMBOL* udt, int64_t callconv);
void sym_DefineImplicitMembers(SYM_IMPLICITMEMBERS& record, SYMBOL* udt);
// opid -1: a constructor or destructor (by pattrib). rhsType DTYPE_INVALID:
// no right-hand parameter.
SYMBOL* sym_AddImplicitMember(SYMBOL* udt, int64_t opid, DTYPE rhsType, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                              int64_t callconv);
void sym_InitRtti();
void sym_EndRtti();
void sym_BuildRtti(SYMBOL* udt);
void sym_BuildVtable(SYMBOL* udt);

// ---- nesting and import lists ---------------------------------------------------------------

// Enter a namespace, type or procedure body; with outer also the enclosing
// namespaces between it and the current namespace.
void sym_NestEnter(SYMBOL* sym, bool outer);
void sym_NestLeave(bool outer);
// The innermost entered symbol, or null.
SYMBOL* sym_NestTop();

void sym_LinkImportIntoImporter(SYMBOL* imp);
void sym_UnlinkImportFromImporter(SYMBOL* imp);
void sym_LinkImportIntoImported(SYMBOL* imp);
void sym_UnlinkImportFromImported(SYMBOL* imp);
void sym_DetachImporters(SYMBOL* ns);

// ---- implicit member bodies ------------------------------------------------------------------

void sym_BeginImplicitBody(SYMBOL* udt, SYMBOL* proc);
void sym_EndImplicitBody();
void sym_BuildCtorDtorBody(SYMBOL* udt, SYMBOL* proc, bool copy);
void sym_BuildImplicitLet(SYMBOL* udt, SYMBOL* let);
// Copies the run of union fields that starts at first; gives the symbol
// after the run.
SYMBOL* sym_CopyUnionBlock(SYMBOL* thisVar, SYMBOL* rhsVar, SYMBOL* first);
void sym_CopyArrayField(SYMBOL* field, SYMBOL* thisVar, SYMBOL* rhsVar);
void sym_CopyDynArrayField(SYMBOL* field, SYMBOL* thisVar, SYMBOL* rhsVar);
