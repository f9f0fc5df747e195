// Namespaces and USING imports: the import symbols that record each USING
// in the importing and the imported namespace, transitive imports,
// activation counts, and the shared import hash through which the members
// of active imported namespaces are found by their plain names.
#include <cstring>

#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr uint64_t kNamespaceBuckets = 800;

SYMBOL* ownerOf(const SYMBOL* sym) { return sym && sym->hashtb ? sym->hashtb->owner : nullptr; }

// Returns the address of the extension pointer, not its value, so that callers can fill or clear
// it in place. A null result doubles as the test that a symbol cannot take part in imports.
SYM_NSEXT** nsExtSlot(SYMBOL* sym) {
    switch (sym ? sym->cls : 0) {
        case SYMBOL_CLASS_NAMESPACE: return &sym->ns.nsext;
        case SYMBOL_CLASS_ENUM: return &sym->enm.nsext;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: return &sym->udt.nsext;
        default: return nullptr;
    }
}

// ---- import-hash items ---------------------------------------------------------------------------

bool alreadyEntered(HASH_ITEM* hashItem, const SYMBOL* sym) {
    // Items of one name may come from several namespaces, so the match is on the symbol, not the
    // name. Casting chain.next back relies on chain being the first member of an item.
    for (auto* item = static_cast<SYM_IMPORTITEM*>(hashItem->data); item;
         item = reinterpret_cast<SYM_IMPORTITEM*>(item->chain.next))
        if (item->chain.sym == sym) return true;
    return false;
}

// Puts sym on two lists: the chain of its name, newest first, which starts at the hash item, and
// the tail of ext's own list, which removal walks. With x of A entered and then x of B, the hash
// item's data is B's item and its chain.next leads to A's.
void enterSymbol(SYM_NSEXT* ext, SYMBOL* sym) {
    HASH_ITEM* hashItem = nullptr;
    SYM_IMPORTITEM* newest = static_cast<SYM_IMPORTITEM*>(
        hash_LookupHashed(&symCtx.importHash, sym->name, sym->hashval));
    if (newest) {
        hashItem = newest->hashitem;
        // entering the same namespace again must not list a symbol twice
        if (alreadyEntered(hashItem, sym)) return;
    }
    auto* item = static_cast<SYM_IMPORTITEM*>(list_NewNode(&symCtx.importItemPool));
    // The zeroed links matter: prev must be null because the item becomes the head of its name,
    // nsnext because it becomes the tail of ext's list.
    std::memset(item, 0, sizeof *item);
    item->chain.sym = sym;
    item->chain.isImport = -1;
    item->chain.tag = SYM_CHAIN_LIVE;
    if (newest) {
        // in front of the older items of the name
        item->chain.next = &newest->chain;
        newest->prev = item;
        hashItem->data = item;
        hashItem->key = sym->name;
    } else {
        hashItem = hash_Add(&symCtx.importHash, sym->name, item, sym->hashval);
    }
    item->hashitem = hashItem;
    if (ext->itemTail)
        ext->itemTail->nsnext = item;
    else
        ext->itemHead = item;
    ext->itemTail = item;
}

// Unlinks the item from its name chain only; the caller resets the nsnext list. The item's symbol
// must still exist, as its hashval is read when the last item of a name goes.
void removeItem(SYM_IMPORTITEM* item) {
    auto* next = reinterpret_cast<SYM_IMPORTITEM*>(item->chain.next);
    HASH_ITEM* hashItem = item->hashitem;
    if (item->prev) {
        item->prev->chain.next = item->chain.next;
        if (next) next->prev = item->prev;
    } else if (next) {
        next->prev = nullptr;
        hashItem->data = next;
        // The key points at the text of the head item's symbol, so it has to move on together with
        // the head.
        hashItem->key = next->chain.sym->name;
    } else {
        hash_Delete(&symCtx.importHash, hashItem, item->chain.sym->hashval);
    }
    list_DeleteNode(&symCtx.importItemPool, item);
}

}  // namespace

// ---- namespaces -------------------------------------------------------------------------------

SYM_NSEXT* sym_GetNsExt(SYMBOL* ns) {
    SYM_NSEXT** slot = nsExtSlot(ns);
    if (!slot) return nullptr;
    if (!*slot) {
        *slot = static_cast<SYM_NSEXT*>(list_NewNode(&symCtx.nsextPool));
        std::memset(*slot, 0, sizeof(SYM_NSEXT));
    }
    return *slot;
}

SYMBOL* sym_AddNamespace(const char* name, const char* alias) {
    if ((!alias || !*alias) && symCtx.externMode != 0) alias = name;
    SYMBOL* ns = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_NAMESPACE, name, alias,
                               DTYPE_BASE_NAMESPACE, nullptr, 0, 0);
    if (!ns) return nullptr;
    ns->ns.members = SYM_SYMTB{ns, nullptr, nullptr};
    ns->ns.memberhash = SYM_HASHTB{};
    ns->ns.memberhash.owner = ns;
    hash_Init(&ns->ns.memberhash.tb, kNamespaceBuckets, false);
    ns->ns.nsext = nullptr;
    ns->ns.cnt = 0;
    ns->ns.lastsym = nullptr;
    return ns;
}

void sym_DeleteNamespace(SYMBOL* ns, bool freeTable) {
    SYM_NSEXT** slot = nsExtSlot(ns);
    if (!slot) return;
    if (*slot) {
        // members about to go must not stay reachable through the import hash
        sym_RemoveFromImportHash(ns);
        sym_DetachImporters(ns);
    }
    // The extension is released only after the members, because sym_UnlinkImportFromImporter needs
    // it to take an import symbol off the namespace's list.
    sym_DeleteSymbolList(sym_OwnSymTb(ns), false);
    if (*slot) {
        list_DeleteNode(&symCtx.nsextPool, *slot);
        *slot = nullptr;
    }
    SYM_HASHTB* table = sym_OwnHashTb(ns);
    if (freeTable && table && table->tb.buckets) {
        sym_DetachHashTable(table);
        hash_End(&table->tb);
    }
}

void sym_DeleteNamespaceSymbol(SYMBOL* ns) {
    sym_DeleteNamespace(ns, true);
    sym_FreeSymbol(ns);
}

// The walk starts at b itself, so a namespace counts as its own parent. The global namespace is
// compared before the walk stops there, so it is a parent of whatever it encloses.
bool sym_IsParentNamespace(SYMBOL* a, SYMBOL* b) {
    for (SYMBOL* s = b; s; s = ownerOf(s)) {
        if (s == a) return true;
        if (s == sym_GlobalNamespace()) break;
    }
    return false;
}

bool sym_IsImported(SYMBOL* src, SYMBOL* dest) {
    SYM_NSEXT* ext = sym_OwnNsExt(dest);
    for (SYMBOL* imp = ext ? ext->importHead : nullptr; imp; imp = imp->imp.nextImport)
        if (imp->imp.imported == src) return true;
    return false;
}

// ---- imports ---------------------------------------------------------------------------------------

SYMBOL* sym_AddImportSymbol(SYMBOL* dest) {
    if (dest == symCtx.currNs)
        return sym_NewSymbol(0, nullptr, nullptr, nullptr, SYMBOL_CLASS_NSIMPORT, nullptr, nullptr, DTYPE_INVALID,
                             nullptr, 0, 0);
    return sym_NewSymbol(0, nullptr, sym_OwnSymTb(dest), sym_OwnHashTb(dest), SYMBOL_CLASS_NSIMPORT, nullptr, nullptr,
                         DTYPE_INVALID, nullptr, dest->attrib & SYM_ATTR_LOCAL, 0);
}

bool sym_ImportNamespace(SYMBOL* src, SYMBOL* dest) {
    if (!src || !dest || !nsExtSlot(src) || !nsExtSlot(dest)) return false;
    if (sym_IsParentNamespace(src, dest)) return false;
    // Makes the extension up front, since the loop over src's own imports dereferences it without
    // a test.
    sym_GetNsExt(src);
    if (sym_IsImported(src, dest)) return true;
    SYMBOL* imp = sym_AddImportSymbol(dest);
    if (!imp) return false;
    imp->imp.imported = src;
    imp->imp.importer = dest;
    // Both links are made before the recursion below, which is what ends cycles. If A and B import
    // each other and B goes into C, then A follows, and A's import of B finds B already in C and
    // stops.
    sym_LinkImportIntoImporter(imp);
    sym_LinkImportIntoImported(imp);
    // what src imports becomes visible in dest too
    for (SYMBOL* inner = sym_OwnNsExt(src)->importHead; inner; inner = inner->imp.nextImport)
        if (inner->imp.imported) sym_ImportNamespace(inner->imp.imported, dest);
    sym_ActivateImport(src);
    return true;
}

bool sym_ImportIntoCurrent(SYMBOL* src) { return sym_ImportNamespace(src, symCtx.currNs); }

void sym_DeleteImport(SYMBOL* imp, bool keep) {
    if (SYMBOL* src = imp->imp.imported) {
        // The unlink calls find their lists through imported and importer, so imported is cleared
        // last. An import that sym_DetachImporters has already cut off has it null and skips all
        // this.
        sym_DeactivateImport(src);
        sym_UnlinkImportFromImported(imp);
        sym_UnlinkImportFromImporter(imp);
        imp->imp.imported = nullptr;
    }
    if (!keep) sym_FreeSymbol(imp);
}

// ---- activation and the import hash ------------------------------------------------------------------

void sym_ActivateImport(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_GetNsExt(ns);
    if (!ext) return;
    // Only the step from 0 to 1 enters the symbols. A second USING raises the count to 2 and adds
    // nothing; an open namespace already holds a count from sym_NestEnter, so importing it enters
    // nothing either.
    if (++ext->activeCount == 1) sym_AddToImportHash(ns, sym_OwnSymTb(ns)->head);
}

void sym_DeactivateImport(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    // An unmatched call must not drive the count below zero, or the next activation would miss the
    // step to 1.
    if (!ext || ext->activeCount <= 0) return;
    if (--ext->activeCount == 0) sym_RemoveFromImportHash(ns);
}

void sym_AddToImportHash(SYMBOL* ns, SYMBOL* first) {
    SYM_NSEXT* ext = sym_GetNsExt(ns);
    if (!ext) return;
    for (SYMBOL* s = first; s; s = s->next) {
        if (!s->hashitem || s->homprev) continue;   // unhashed, or not the head of its homonyms
        enterSymbol(ext, s);
    }
}

void sym_RemoveFromImportHash(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    if (!ext) return;
    for (SYM_IMPORTITEM* item = ext->itemHead; item;) {
        // The link is read first because removeItem gives the item back to its pool.
        SYM_IMPORTITEM* next = item->nsnext;
        removeItem(item);
        item = next;
    }
    ext->itemHead = ext->itemTail = nullptr;
}

void sym_ReactivateImports(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    if (!ext) return;
    // A non-empty item list means the symbols are in the import hash now, so ones added since must
    // join them. With members a, b, c, d and lastsym at b, only c and d are offered; without a
    // lastsym the whole list is, and enterSymbol skips those already there.
    if (ext->itemHead) {
        SYMBOL* from = ns->ns.lastsym ? ns->ns.lastsym->next : sym_OwnSymTb(ns)->head;
        sym_AddToImportHash(ns, from);
    }
    // USINGs of the reopened block reach the namespaces that import ns
    for (SYMBOL* importer = ext->importerHead; importer; importer = importer->imp.nextImporter)
        for (SYMBOL* inner = ext->importHead; inner; inner = inner->imp.nextImport)
            if (inner->imp.imported) sym_ImportNamespace(inner->imp.imported, importer->imp.importer);
}
