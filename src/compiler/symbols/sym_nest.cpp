// The nesting stack of entered namespaces, types and procedure bodies, and
// the two import lists (USINGs made inside a namespace, imports of it made
// elsewhere) that the import code walks.
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

// One slot of the nesting stack; the namespace is saved only for namespaces
// and types.
struct NEST_FRAME {
    SYMBOL* sym;
    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    SYMBOL* ns;
};
static_assert(sizeof(NEST_FRAME) == 32, "the nesting stack is created with 32-byte slots");

SYMBOL* tableOwner(const SYMBOL* sym) { return sym && sym->hashtb ? sym->hashtb->owner : nullptr; }

// The chain of namespaces that enclose sym, from its owner outwards, up to
// (not including) stop; never the global namespace, whose table is always
// the outermost of the active chain. The walk ends at an owner that is no
// namespace, type or enum (the locals of a procedure a type is declared in).
template <typename Fn>
void forEachEnclosing(SYMBOL* sym, SYMBOL* stop, Fn fn) {
    for (SYMBOL* ns = tableOwner(sym); ns && ns != stop && ns != sym_GlobalNamespace() && sym_OwnHashTb(ns);
         ns = tableOwner(ns))
        fn(ns);
}

// One more open scope needs ns: while it is open its symbols are found
// through its own table, not through the import hash.
void countUp(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_GetNsExt(ns);
    if (++ext->activeCount > 1) sym_RemoveFromImportHash(ns);
}

void countDown(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_GetNsExt(ns);
    if (ext->activeCount > 0) --ext->activeCount;
    sym_UnlinkHashTable(sym_OwnHashTb(ns));
    if (ext->activeCount > 0) sym_AddToImportHash(ns, sym_OwnSymTb(ns)->head);
}

void activateImportsOf(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    for (SYMBOL* imp = ext ? ext->importHead : nullptr; imp; imp = imp->imp.nextImport)
        if (imp->imp.imported) sym_ActivateImport(imp->imp.imported);
}

void deactivateImportsOf(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    for (SYMBOL* imp = ext ? ext->importHead : nullptr; imp; imp = imp->imp.nextImport)
        if (imp->imp.imported) sym_DeactivateImport(imp->imp.imported);
}

}  // namespace

void sym_NestEnter(SYMBOL* sym, bool outer) {
    auto* frame = static_cast<NEST_FRAME*>(stack_Push(&symCtx.nestStack));
    frame->sym = sym;
    frame->symtb = symCtx.currSymTb;
    frame->hashtb = symCtx.currHashTb;
    frame->ns = nullptr;
    if (sym->cls == SYMBOL_CLASS_PROC) {
        symCtx.currSymTb = &sym->proc.locals;
        return;
    }
    symCtx.currSymTb = sym_OwnSymTb(sym);
    frame->ns = symCtx.currNs;
    symCtx.currNs = sym;
    symCtx.currHashTb = sym_OwnHashTb(sym);
    countUp(sym);
    sym_PushHashTable(sym_OwnHashTb(sym));
    if (outer) {
        SYM_HASHTB* behind = sym_OwnHashTb(sym);
        forEachEnclosing(sym, frame->ns, [&](SYMBOL* ns) {
            countUp(ns);
            sym_InsertHashTable(behind, sym_OwnHashTb(ns));
            behind = sym_OwnHashTb(ns);
        });
    }
    activateImportsOf(sym);
}

void sym_NestLeave(bool outer) {
    auto* frame = static_cast<NEST_FRAME*>(stack_Top(&symCtx.nestStack));
    if (!frame) return;
    SYMBOL* sym = frame->sym;
    symCtx.currSymTb = frame->symtb;
    if (sym->cls != SYMBOL_CLASS_PROC) {
        deactivateImportsOf(sym);
        if (outer) forEachEnclosing(sym, frame->ns, countDown);
        countDown(sym);
        symCtx.currHashTb = frame->hashtb;
        symCtx.currNs = frame->ns;
    }
    stack_Pop(&symCtx.nestStack);
}

SYMBOL* sym_NestTop() {
    auto* frame = static_cast<NEST_FRAME*>(stack_Top(&symCtx.nestStack));
    return frame ? frame->sym : nullptr;
}

// ---- import lists ----------------------------------------------------------------------------

void sym_LinkImportIntoImporter(SYMBOL* imp) {
    SYM_NSEXT* ext = sym_GetNsExt(imp->imp.importer);
    imp->imp.prevImport = ext->importTail;
    imp->imp.nextImport = nullptr;
    if (ext->importTail)
        ext->importTail->imp.nextImport = imp;
    else
        ext->importHead = imp;
    ext->importTail = imp;
}

void sym_UnlinkImportFromImporter(SYMBOL* imp) {
    SYM_NSEXT* ext = imp->imp.importer ? sym_OwnNsExt(imp->imp.importer) : nullptr;
    if (!ext) return;
    if (imp->imp.prevImport)
        imp->imp.prevImport->imp.nextImport = imp->imp.nextImport;
    else if (ext->importHead == imp)
        ext->importHead = imp->imp.nextImport;
    if (imp->imp.nextImport)
        imp->imp.nextImport->imp.prevImport = imp->imp.prevImport;
    else if (ext->importTail == imp)
        ext->importTail = imp->imp.prevImport;
    imp->imp.prevImport = imp->imp.nextImport = nullptr;
}

void sym_LinkImportIntoImported(SYMBOL* imp) {
    SYM_NSEXT* ext = sym_GetNsExt(imp->imp.imported);
    imp->imp.prevImporter = ext->importerTail;
    imp->imp.nextImporter = nullptr;
    if (ext->importerTail)
        ext->importerTail->imp.nextImporter = imp;
    else
        ext->importerHead = imp;
    ext->importerTail = imp;
}

void sym_UnlinkImportFromImported(SYMBOL* imp) {
    SYM_NSEXT* ext = imp->imp.imported ? sym_OwnNsExt(imp->imp.imported) : nullptr;
    if (!ext) return;
    if (imp->imp.prevImporter)
        imp->imp.prevImporter->imp.nextImporter = imp->imp.nextImporter;
    else if (ext->importerHead == imp)
        ext->importerHead = imp->imp.nextImporter;
    if (imp->imp.nextImporter)
        imp->imp.nextImporter->imp.prevImporter = imp->imp.prevImporter;
    else if (ext->importerTail == imp)
        ext->importerTail = imp->imp.prevImporter;
    imp->imp.prevImporter = imp->imp.nextImporter = nullptr;
}

void sym_DetachImporters(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    while (ext && ext->importerHead) {
        SYMBOL* imp = ext->importerHead;
        sym_UnlinkImportFromImporter(imp);
        sym_UnlinkImportFromImported(imp);
        imp->imp.imported = nullptr;
    }
}
