// Enums and their constants, labels, and forward references with their
// pending users.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr uint64_t kEnumBuckets = 16;
constexpr size_t kFwdUsersPerChunk = 500;

// A member list may hold symbols other than constants; these are skipped. Returns null at the end
// of the list, which ends an iteration.
SYMBOL* firstConstFrom(SYMBOL* s) {
    while (s && s->cls != SYMBOL_CLASS_CONST) s = s->next;
    return s;
}

// The forward reference that a new type, alias or enum of the same name
// resolves: the nearest older homonym, else the nearest newer one.
SYMBOL* pendingFwdRefOf(SYMBOL* sym) {
    for (SYMBOL* h = sym->homnext; h; h = h->homnext)
        if (h->cls == SYMBOL_CLASS_FWDREF) return h;
    for (SYMBOL* h = sym->homprev; h; h = h->homprev)
        if (h->cls == SYMBOL_CLASS_FWDREF) return h;
    return nullptr;
}

}  // namespace

// ---- enums ------------------------------------------------------------------------------------

SYMBOL* sym_AddEnum(const char* name, const char* alias, SYM_ATTR attrib, bool ownTable) {
    // Within an extern block a missing alias is replaced by the name as given.
    if ((!alias || !*alias) && symCtx.externMode != 0) alias = name;
    SYMBOL* enm = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_ENUM, name, alias,
                                DTYPE_BASE_ENUM, nullptr, attrib, 0);
    if (!enm) return nullptr;
    // Naming the enum as the table's owner lets code that climbs from a member's table to its
    // owner reach the enum.
    enm->enm.members = SYM_SYMTB{enm, nullptr, nullptr};
    enm->enm.memberhash = SYM_HASHTB{};
    // Without a table of its own the bucket pointer stays null, and sym_DeleteEnum relies on that
    // to tell the two kinds apart.
    if (ownTable) {
        enm->enm.memberhash.owner = enm;
        hash_Init(&enm->enm.memberhash.tb, kEnumBuckets, false);
    }
    enm->enm.nsext = nullptr;
    enm->enm.elements = 0;
    enm->enm.dbgtypenum = -1;
    // Runs last because the waiting symbols are retyped to this enum, which must be complete by
    // then. The counter avoids searching the homonyms when nothing is pending.
    if (symCtx.fwdRefPending > 0) sym_ResolveFwdRefs(enm);
    return enm;
}

SYMBOL* sym_AddEnumConst(SYMBOL* enm, const char* name, int64_t value, SYM_ATTR attrib) {
    ++enm->enm.elements;
    return sym_AddConst(name, DTYPE_BASE_ENUM, enm, sym_ConstValInt(value), attrib);
}

SYMBOL* sym_EnumFirstConst(SYMBOL* enm) { return enm ? firstConstFrom(enm->enm.members.head) : nullptr; }
SYMBOL* sym_EnumNextConst(SYMBOL* con) { return con ? firstConstFrom(con->next) : nullptr; }

void sym_DeleteEnum(SYMBOL* enm) {
    // The members go first, while the enum that owns their tables still exists.
    sym_DeleteNamespace(enm, enm->enm.memberhash.tb.buckets != nullptr);
    sym_FreeSymbol(enm);
}

// ---- labels -----------------------------------------------------------------------------------

namespace {

// A label of the current procedure's body (its locals' table is the
// innermost active one), or null.
SYMBOL* procLabel(const char* name) {
    // The caller makes sure that there is a current procedure. Comparing the symbol table rejects
    // labels of the same name that the lookup finds outside this procedure.
    SYMBOL* proc = coreEnv.currentProc;
    int64_t id = 0, cls = 0;
    for (SYM_CHAIN* c = sym_LookupId(name, id, cls); c; c = c->next)
        for (SYMBOL* s = c->sym; s; s = s->homnext)
            if (s->cls == SYMBOL_CLASS_LABEL && s->symtb == &proc->proc.locals) return s;
    return nullptr;
}

}  // namespace

// Serves both uses and definitions: without SYM_LABEL_DECLARE it finds the label or creates an
// undeclared one, with it the label is marked as defined here. Null means a duplicate definition
// or a failed symbol creation.
SYMBOL* sym_AddLabel(const char* name, int64_t options) {
    bool named = name && *name;
    std::string alias;
    if (named) {
        // a procedure's labels are its own; module-level code has those of the namespace
        bool inProc = !(options & SYM_LABEL_GLOBAL) && !sym_AtModuleLevel() && coreEnv.currentProc;
        SYMBOL* label =
            inProc ? procLabel(name) : sym_LookupByClass(symCtx.currNs, name, SYMBOL_CLASS_LABEL, false, true);
        if (label) {
            if (!(options & SYM_LABEL_DECLARE)) return label;
            if (label->lbl.declared) return nullptr;   // defined twice
            // A label used before its definition is completed in place, so branches that already
            // hold the symbol stay valid. Its block and scope become those of the definition, not
            // of the first use.
            label->lbl.declared = -1;
            label->lbl.stmtnum = coreEnv.stmtCount;
            label->lbl.block = symCtx.currentScope;
            label->scope = static_cast<uint16_t>(coreEnv.scopeDepth);
            return label;
        }
        alias = (options & SYM_LABEL_UNIQUE) ? sym_NewLabelName() : std::string(name);
    } else {
        alias = sym_NewLabelName();
    }

    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    SYM_ATTR attrib = 0;
    SYMBOL* global = sym_GlobalNamespace();
    if (options & SYM_LABEL_GLOBAL) {
        symtb = &global->ns.members;
        hashtb = &global->ns.memberhash;
    } else if (sym_AtModuleLevel()) {
        bool inGlobal = symCtx.currNs == global;
        symtb = inGlobal ? &global->ns.members : symCtx.currSymTb;
        hashtb = inGlobal ? &global->ns.memberhash : symCtx.currHashTb;
    } else {
        // The procedure's locals table is used even inside a nested block, because procLabel
        // recognises a procedure's labels by that table.
        symtb = &coreEnv.currentProc->proc.locals;
        hashtb = symCtx.currHashTb;
        attrib = SYM_ATTR_LOCAL;
    }
    // Only named labels are hashed; a nameless one can be reached only through the returned
    // pointer.
    SYMBOL* label = sym_NewSymbol(named ? int64_t{SYM_NEWOPT_HASH} : 0, nullptr, symtb, hashtb, SYMBOL_CLASS_LABEL, name,
                                  alias.c_str(), DTYPE_INVALID, nullptr, attrib, 0);
    if (!label) return nullptr;
    bool declare = (options & SYM_LABEL_DECLARE) != 0;
    label->lbl.declared = declare ? -1 : 0;
    label->lbl.stmtnum = declare ? coreEnv.stmtCount : 0;
    label->lbl.block = declare ? symCtx.currentScope : nullptr;
    label->lbl.gosub = false;
    // Remembers the line of the first use, which sym_CheckUndefinedProcLabels later passes on for
    // its report.
    label->lbl.refline = declare ? 0 : lex_LineNum();
    return label;
}

// Having no name, it cannot match an existing label, so each call makes a fresh one with a
// generated alias.
SYMBOL* sym_CloneLabel() { return sym_AddLabel(nullptr, SYM_LABEL_DECLARE); }

void sym_DeleteLabel(SYMBOL* label) {
    if (label) sym_FreeSymbol(label);
}

int64_t sym_CheckUndefinedLabels(SYMBOL* first) {
    int64_t count = 0;
    for (SYMBOL* s = first; s; s = s->next) {
        // Nameless labels are generated internally and are not reported.
        if (s->cls != SYMBOL_CLASS_LABEL || !s->name || s->lbl.declared) continue;
        // each label gets its own line: the one-error-per-statement rule
        // would keep all but the first of them quiet
        int64_t line = lex_LineNum();
        err_ReportEx(48, s->name, line > 0 ? line : -1, ERR_FLAG_COMMA);
        ++count;
    }
    return count;
}

namespace {

// A label that has only been used at module level does not count; it must have been declared.
bool moduleLevelLabel(const std::string& name) {
    SYMBOL* label = sym_LookupByClass(sym_GlobalNamespace(), name.c_str(), SYMBOL_CLASS_LABEL, false, true);
    return label && label->lbl.declared;
}

// Chooses the error by whether the name is declared at module level by now. If it is, the branch
// leaves the procedure and is reported at the line of use; if not, the label is undefined and is
// reported at the procedure's end.
void reportPending(const SYM_PENDINGLABEL& p) {
    if (!moduleLevelLabel(p.name)) {
        err_ReportEx(48, p.name.c_str(), p.endLine > 0 ? p.endLine : -1, ERR_FLAG_COMMA);
        return;
    }
    // as the other branches out of a procedure: no source line below it
    const std::string detail = "to label: " + p.name;
    const int64_t saved = core_GetOption(CORE_OPT_SHOWERRLINE);
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    err_ReportEx(104, detail.c_str(), p.useLine > 0 ? p.useLine : -1, ERR_FLAG_COMMA);
    core_SetOption(CORE_OPT_SHOWERRLINE, saved);
}

}  // namespace

int64_t sym_CheckUndefinedProcLabels(SYMBOL* first) {
    int64_t count = 0;
    for (SYMBOL* s = first; s; s = s->next) {
        if (s->cls != SYMBOL_CLASS_LABEL || !s->name || s->lbl.declared) continue;
        ++count;
        SYM_PENDINGLABEL pending{s->name, s->lbl.refline, lex_LineNum()};
        if (moduleLevelLabel(pending.name)) reportPending(pending);
        else symCtx.pendingLabels.push_back(std::move(pending));
    }
    return count;
}

// Belongs after the module-level code has been read, since only then is it settled which labels
// exist. Clearing the queue keeps a second call from repeating the errors.
void sym_ReportPendingLabels() {
    for (const SYM_PENDINGLABEL& p : symCtx.pendingLabels) reportPending(p);
    symCtx.pendingLabels.clear();
}

// ---- forward references ------------------------------------------------------------------------

void sym_InitFwdRefs() {
    list_Init(&symCtx.fwdUserPool, kFwdUsersPerChunk, sizeof(SYM_FWDUSER), LIST_FLAG_FREE | LIST_FLAG_LINK);
    symCtx.fwdRefPending = 0;
}

void sym_EndFwdRefs() {
    // Releases the user nodes of all forward references at once, so no user list may be walked
    // afterwards.
    list_End(&symCtx.fwdUserPool);
    symCtx.fwdRefPending = 0;
}

SYMBOL* sym_AddForwardRef(const char* name) {
    SYMBOL* fwd = sym_NewSymbol(SYM_NEWOPT_HASH | SYM_NEWOPT_KEEPCASE, nullptr, nullptr, nullptr, SYMBOL_CLASS_FWDREF,
                                name, nullptr, DTYPE_INVALID, nullptr, 0, 0);
    if (!fwd) return nullptr;
    fwd->fwd.users = nullptr;
    // Counts the forward references still alive; resolving or deleting one takes it off again.
    ++symCtx.fwdRefPending;
    return fwd;
}

void sym_AddFwdRefUser(SYMBOL* fwdref, SYMBOL* sym) {
    // Any other subtype is ignored, so callers need not check the class first. Users are not
    // checked for duplicates.
    if (!fwdref || fwdref->cls != SYMBOL_CLASS_FWDREF) return;
    auto* node = static_cast<SYM_FWDUSER*>(list_NewNode(&symCtx.fwdUserPool));
    node->sym = sym;
    node->next = fwdref->fwd.users;
    fwdref->fwd.users = node;
}

void sym_RemoveFwdRefUser(SYMBOL* fwdref, SYMBOL* sym) {
    if (!fwdref || fwdref->cls != SYMBOL_CLASS_FWDREF) return;
    // Walking the links rather than the nodes lets the head be removed like any other entry. Only
    // the first match goes, which is the latest registration.
    for (SYM_FWDUSER** link = &fwdref->fwd.users; *link; link = &(*link)->next) {
        SYM_FWDUSER* node = *link;
        if (node->sym != sym) continue;
        *link = node->next;
        list_DeleteNode(&symCtx.fwdUserPool, node);
        return;
    }
}

void sym_ResolveFwdRefs(SYMBOL* sym) {
    SYMBOL* fwd = pendingFwdRefOf(sym);
    if (!fwd) return;
    DTYPE dtype;
    SYMBOL* subtype;
    switch (sym->cls) {
        case SYMBOL_CLASS_ENUM:
            dtype = DTYPE_BASE_ENUM;
            subtype = sym;
            break;
        case SYMBOL_CLASS_TYPEDEF:
            // An alias passes on the type it stands for, not itself: if T is "integer ptr", a user
            // declared as "T ptr" becomes "integer ptr ptr".
            dtype = sym->dtype;
            subtype = sym->subtype;
            break;
        default:
            dtype = DTYPE_BASE_UDT;
            subtype = sym;
            break;
    }
    // the list is taken first: retyping a user onto another forward
    // reference registers it there
    SYM_FWDUSER* users = fwd->fwd.users;
    fwd->fwd.users = nullptr;
    while (users) {
        SYM_FWDUSER* node = users;
        // The next pointer is read before the node goes back to the pool.
        users = node->next;
        SYMBOL* user = node->sym;
        list_DeleteNode(&symCtx.fwdUserPool, node);
        // The default value's expression can refer to the forward reference as well and must be
        // retyped before that symbol is freed.
        if (user->cls == SYMBOL_CLASS_PARAM && user->param.defval)
            ast_ReplaceFwdRefType(user->param.defval, fwd, dtype, subtype);
        sym_SetType(user, sym_AddPointerLevels(user->dtype, dtype), subtype);
    }
    sym_FreeSymbol(fwd);
    --symCtx.fwdRefPending;
}

void sym_DeleteForwardRef(SYMBOL* fwdref) {
    for (SYM_FWDUSER* node = fwdref->fwd.users; node;) {
        SYM_FWDUSER* next = node->next;
        // Users lose their subtype so that none points to the freed symbol. One that has since
        // been given another type is left as it is.
        if (node->sym->subtype == fwdref) node->sym->subtype = nullptr;
        list_DeleteNode(&symCtx.fwdUserPool, node);
        node = next;
    }
    fwdref->fwd.users = nullptr;
    --symCtx.fwdRefPending;
    sym_FreeSymbol(fwdref);
}
