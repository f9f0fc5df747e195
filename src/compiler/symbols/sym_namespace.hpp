// Namespaces and USING imports: import symbols, activation counts and the
// shared import hash.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

SYMBOL* sym_AddNamespace(const char* name, const char* alias);
// Removes the contents of a namespace, UDT or enum: its importers are
// detached, its members deleted, its extension returned; with freeTable its
// hash table is freed too.
void sym_DeleteNamespace(SYMBOL* ns, bool freeTable);
void sym_DeleteNamespaceSymbol(SYMBOL* ns);

// The extension of a namespace, UDT or enum, made when it has none (null for
// other classes).
SYM_NSEXT* sym_GetNsExt(SYMBOL* ns);

// True when src is (now or already) imported into dest; false when nothing
// was imported (src is dest or encloses it).
bool sym_ImportNamespace(SYMBOL* src, SYMBOL* dest);
bool sym_ImportIntoCurrent(SYMBOL* src);
SYMBOL* sym_AddImportSymbol(SYMBOL* dest);
// Undoes one import; with keep the import symbol itself stays.
void sym_DeleteImport(SYMBOL* imp, bool keep);

void sym_ActivateImport(SYMBOL* ns);
void sym_DeactivateImport(SYMBOL* ns);
// Enters the symbols of ns's list from first on (each hashed head of a
// homonym chain, once) into the import hash.
void sym_AddToImportHash(SYMBOL* ns, SYMBOL* first);
void sym_RemoveFromImportHash(SYMBOL* ns);
void sym_ReactivateImports(SYMBOL* ns);

bool sym_IsParentNamespace(SYMBOL* a, SYMBOL* b);
bool sym_IsImported(SYMBOL* src, SYMBOL* dest);
