// Enums, labels, type aliases and forward references.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

// Options of sym_AddLabel.
enum : int64_t {
    SYM_LABEL_DECLARE = 0x4,   // define the label at the current statement
    SYM_LABEL_GLOBAL = 0x8,    // always in the global namespace
    SYM_LABEL_UNIQUE = 0x40,   // emit a named label under a unique generated name
};

// A pending user of a forward reference.
struct SYM_FWDUSER {
    SYMBOL* sym;
    SYM_FWDUSER* next;
};

// ---- enums ---------------------------------------------------------------------------
// Null on a name clash. Without its own table the constants go into the
// enclosing namespace.
SYMBOL* sym_AddEnum(const char* name, const char* alias, SYM_ATTR attrib, bool ownTable);
// The enum's count grows also when the constant clashes (null).
SYMBOL* sym_AddEnumConst(SYMBOL* enm, const char* name, int64_t value, SYM_ATTR attrib);
SYMBOL* sym_EnumFirstConst(SYMBOL* enm);
SYMBOL* sym_EnumNextConst(SYMBOL* con);
void sym_DeleteEnum(SYMBOL* enm);

// ---- labels --------------------------------------------------------------------------
// Finds or creates a label; with SYM_LABEL_DECLARE a label defined before gives null.
SYMBOL* sym_AddLabel(const char* name, int64_t options);
SYMBOL* sym_CloneLabel();
void sym_DeleteLabel(SYMBOL* label);
// Reports error 48 for every named label from first to the end of its list
// that was used but not defined; returns their number.
int64_t sym_CheckUndefinedLabels(SYMBOL* first);
// The same over a procedure's labels, which returns their number at once:
// a label the module level defines is error 104 (a branch out of the
// procedure) with its name, at its first use; the others are reported by
// sym_ReportPendingLabels when the module ends, error 104 when a
// module-level label of the name has come since, else error 48.
int64_t sym_CheckUndefinedProcLabels(SYMBOL* first);
void sym_ReportPendingLabels();

// ---- forward references ---------------------------------------------------------------
SYMBOL* sym_AddForwardRef(const char* name);
void sym_AddFwdRefUser(SYMBOL* fwdref, SYMBOL* sym);
void sym_RemoveFwdRefUser(SYMBOL* fwdref, SYMBOL* sym);
// Called with a new type, alias or enum: retypes the users of the forward
// reference of the same name and frees it.
void sym_ResolveFwdRefs(SYMBOL* sym);
// Deletion of a forward-reference symbol: its remaining users lose the link
// to it (they keep the forward-reference type with no subtype).
void sym_DeleteForwardRef(SYMBOL* fwdref);
void sym_InitFwdRefs();
void sym_EndFwdRefs();
