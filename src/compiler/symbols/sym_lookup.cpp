// The chain of active hash tables, identifier lookup, lookup results,
// result filters, member access and the name-sharing rules.
#include <cstring>

#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/symbols.hpp"

namespace {

// The upper-cased identifier of the current lookup.
std::string lookupKey;

// The result points into the shared lookupKey, and the next call of this function or of
// upcaseKeyHashed overwrites it. Use it up before another text is looked up, or copy it.
const char* upcaseKey(const char* text) {
    size_t n = std::strlen(text);
    lookupKey.resize(n);
    util_UCaseCopy(text, lookupKey.data());
    return lookupKey.c_str();
}

// upcaseKey with the key's hash_Hash, both in one pass over the text.
const char* upcaseKeyHashed(const char* text, uint64_t& hash) {
    const size_t n = std::strlen(text);
    lookupKey.resize(n);
    char* out = lookupKey.data();
    // Must stay the same formula as hash_Hash, or names entered through one would not be found
    // through the other. For "ab" the key is "AB" and the hash 65 * 31 + 66 = 2081. Longer names
    // simply wrap around in 64 bits.
    uint64_t h = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = util_UCaseChar(text[i]);
        out[i] = c;
        // The cast keeps bytes above 127 positive where char is signed; without it they would be
        // subtracted.
        h = h * 31 + static_cast<unsigned char>(c);
    }
    hash = h;
    return lookupKey.c_str();
}

// Gives the head of the name's homonym list, which callers follow through homnext. A null table,
// or one without buckets yet, counts as not holding the name. The hash must belong to the key, as
// it is not computed again.
SYMBOL* findIn(const SYM_HASHTB* tb, const char* key, uint64_t hash) {
    if (!tb || !tb->tb.buckets) return nullptr;
    return static_cast<SYMBOL*>(hash_LookupHashed(&tb->tb, key, hash));
}

SYM_IMPORTITEM* findImported(const char* key, uint64_t hash) {
    return static_cast<SYM_IMPORTITEM*>(hash_LookupHashed(&symCtx.importHash, key, hash));
}

// Builds a result chain record by record.
struct ChainBuilder {
    SYM_CHAIN* head = nullptr;
    SYM_CHAIN* tail = nullptr;
    // Appends at the tail, so the results keep the order in which they were found.
    void add(SYMBOL* sym, int64_t isImport) {
        SYM_CHAIN* rec = sym_NewLookupChain(sym);
        rec->isImport = isImport;
        if (tail)
            tail->next = rec;
        else
            head = rec;
        tail = rec;
    }
};

SYMBOL* ownerOf(const SYMBOL* sym) { return sym->hashtb ? sym->hashtb->owner : nullptr; }

bool isLang(int64_t dialect) { return core_GetOption(CORE_OPT_LANG) == dialect; }

bool sameType(const SYMBOL* a, const SYMBOL* b) { return dtype_Type(a->dtype) == dtype_Type(b->dtype); }
bool isSuffixed(const SYMBOL* s) { return (s->attrib & SYM_ATTR_SUFFIXED) != 0; }
bool isOpenUdt(const SYMBOL* s) {
    return s->cls == SYMBOL_CLASS_STRUCT && (s->state & SYM_STATE_UDTOPEN) != 0;
}

// A suffixed new name clashes with a homonym of the same type; an unsuffixed
// one with anything but a plain string homonym.
bool suffixClash(const SYMBOL* sym, const SYMBOL* hom) {
    if (isSuffixed(sym)) return sameType(sym, hom);
    return dtype_Type(hom->dtype) != DTYPE_BASE_STRING;
}

// Decides whether a new variable may share its name with h. Against another variable the scope and
// the suffixes count; against most other classes the name is simply taken.
bool clashForVar(const SYMBOL* sym, const SYMBOL* h) {
    bool sameScope = h->scope == sym->scope;
    switch (h->cls) {
        case SYMBOL_CLASS_VAR:
        case SYMBOL_CLASS_RESERVED:
            // A variable in another scope may be shadowed.
            if (!sameScope) return false;
            if (isLang(DIALECT_ZV)) return true;
            // A plain integer a and a suffixed string a can live side by side, since the types
            // differ and one has a suffix. Two plain ones clash whatever their types, and so do
            // two of one type.
            return sameType(sym, h) || (!isSuffixed(sym) && !isSuffixed(h));
        case SYMBOL_CLASS_CONST:
        case SYMBOL_CLASS_PARAM:
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_SCOPE:
        case SYMBOL_CLASS_NSIMPORT: return true;
        case SYMBOL_CLASS_PROC:
            // In qb a runtime procedure blocks only the names that suffixClash refuses; a user's
            // procedure blocks the name altogether.
            if (isLang(DIALECT_QB) && (h->state & SYM_STATE_RTLPROC)) return suffixClash(sym, h);
            return true;
        case SYMBOL_CLASS_KEYWORD: return isLang(DIALECT_QB) ? suffixClash(sym, h) : true;
        case SYMBOL_CLASS_FIELD: return sameScope;
        case SYMBOL_CLASS_STRUCT: return isOpenUdt(h);
        default: return false;   // label, enum, type alias, forward reference
    }
}

// Scope plays no part here, unlike for variables. A procedure also clashes with another procedure,
// so this rule by itself does not admit overloads.
bool clashForConstOrProc(const SYMBOL* sym, const SYMBOL* h) {
    switch (h->cls) {
        case SYMBOL_CLASS_VAR:
        case SYMBOL_CLASS_CONST:
        case SYMBOL_CLASS_PROC:
        case SYMBOL_CLASS_PARAM:
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_FIELD:
        case SYMBOL_CLASS_SCOPE:
        case SYMBOL_CLASS_RESERVED:
        case SYMBOL_CLASS_NSIMPORT: return true;
        case SYMBOL_CLASS_KEYWORD: return isLang(DIALECT_QB) ? suffixClash(sym, h) : true;
        case SYMBOL_CLASS_STRUCT: return isOpenUdt(h);
        default: return false;
    }
}

// A label can share its name with variables, constants, procedures and finished records; a record
// still being defined blocks it.
bool clashForLabel(const SYMBOL* h) {
    switch (h->cls) {
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_KEYWORD:
        case SYMBOL_CLASS_LABEL:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_CLASS: return true;
        case SYMBOL_CLASS_STRUCT: return isOpenUdt(h);
        default: return false;
    }
}

// A forward reference is not in the list: the real type must be able to enter beside it, because
// sym_ResolveFwdRefs runs with the new symbol afterwards.
bool clashForTypeName(const SYMBOL* h) {
    switch (h->cls) {
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_FIELD:
        case SYMBOL_CLASS_TYPEDEF: return true;
        default: return false;
    }
}

// Another forward reference of the same name clashes, which keeps a single one to collect the
// users.
bool clashForFwdRef(const SYMBOL* h) {
    switch (h->cls) {
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_FWDREF: return true;
        case SYMBOL_CLASS_STRUCT: return isOpenUdt(h);
        default: return false;
    }
}

// For the listed classes both the scope and the owner must match to clash; any other class blocks
// the name everywhere.
bool clashForReserved(const SYMBOL* sym, const SYMBOL* h) {
    switch (h->cls) {
        case SYMBOL_CLASS_VAR:
        case SYMBOL_CLASS_CONST:
        case SYMBOL_CLASS_DEFINE:
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_RESERVED: return h->scope == sym->scope && ownerOf(h) == ownerOf(sym);
        default: return true;
    }
}

// Picks the rule by the class of the new symbol, so the answer depends on which of the two came
// first. A new parameter clashes with nothing, but a new variable clashes with a parameter that is
// already there.
bool clashes(const SYMBOL* sym, const SYMBOL* h) {
    switch (sym->cls) {
        case SYMBOL_CLASS_VAR: return clashForVar(sym, h);
        case SYMBOL_CLASS_CONST:
        case SYMBOL_CLASS_PROC: return clashForConstOrProc(sym, h);
        case SYMBOL_CLASS_PARAM:
        case SYMBOL_CLASS_SCOPE:
        case SYMBOL_CLASS_NSIMPORT: return false;
        case SYMBOL_CLASS_LABEL: return clashForLabel(h);
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_TYPEDEF: return clashForTypeName(h);
        case SYMBOL_CLASS_FWDREF: return clashForFwdRef(h);
        case SYMBOL_CLASS_RESERVED: return clashForReserved(sym, h);
        default: return true;   // #define, keyword, namespace, class, field
    }
}

bool isStringWord(DTYPE dt) {
    return dt == DTYPE_BASE_ZSTRING || dt == DTYPE_BASE_STRING || dt == DTYPE_BASE_FIXSTRING;
}

// Visibility concerns variables alone; symbols of other classes pass.
SYMBOL* visibleOrNull(SYMBOL* s) {
    if (s->cls == SYMBOL_CLASS_VAR && !sym_IsVisibleVar(s)) return nullptr;
    return s;
}

// Searches the homonyms of each record in turn and stops at the first match. If that match is a
// variable that is not visible here, the answer is null: the search does not go on to a later,
// visible one.
template <typename Pred>
SYMBOL* findInChain(SYM_CHAIN* chain, Pred pred) {
    for (SYM_CHAIN* rec = chain; rec; rec = rec->next) {
        sym_ChainCheck(rec);
        for (SYMBOL* s = rec->sym; s; s = s->homnext)
            if (pred(s)) return visibleOrNull(s);
    }
    return nullptr;
}

// Starts at the owner, so a record passed in is not its own answer. Namespaces on the way are
// stepped over.
SYMBOL* firstEnclosingUdt(const SYMBOL* sym) {
    for (SYMBOL* o = ownerOf(sym); o && o != &symCtx.globalNs; o = ownerOf(o))
        if (o->cls == SYMBOL_CLASS_STRUCT) return o;
    return nullptr;
}

}  // namespace

// ---- the chain of active tables ----------------------------------------------------------

void sym_PushHashTable(SYM_HASHTB* tb) {
    // The head is searched first, so the table pushed last hides the names in the earlier ones.
    tb->prev = nullptr;
    tb->next = symCtx.hashHead;
    if (symCtx.hashHead)
        symCtx.hashHead->prev = tb;
    else
        symCtx.hashTail = tb;
    symCtx.hashHead = tb;
}

// The table lands right behind after, which must be in the chain itself; names in after and in the
// tables before it take precedence.
void sym_InsertHashTable(SYM_HASHTB* after, SYM_HASHTB* tb) {
    tb->prev = after;
    tb->next = after->next;
    if (after->next)
        after->next->prev = tb;
    else
        symCtx.hashTail = tb;
    after->next = tb;
}

void sym_UnlinkHashTable(SYM_HASHTB* tb) {
    // A linked table without a predecessor must be the head. This works because unlinking clears
    // both links below, so a second call for the same table does nothing.
    if (!tb->prev && symCtx.hashHead != tb) return;   // not in the chain
    if (tb->prev)
        tb->prev->next = tb->next;
    else
        symCtx.hashHead = tb->next;
    if (tb->next)
        tb->next->prev = tb->prev;
    else
        symCtx.hashTail = tb->prev;
    tb->next = tb->prev = nullptr;
}

// ---- lookup results ------------------------------------------------------------------------

SYM_CHAIN* sym_NewChainRecord() {
    // Records come from a list of chunks that stay allocated, and a chunk left over from before a
    // release is used again before a new one is requested. Chunks do not move, so pointers to
    // records stay valid while the list grows.
    if (!symCtx.chainCurr || symCtx.chainUsed == SYM_CHAIN_CHUNK) {
        SYM_CHAINCHUNK* next = symCtx.chainCurr ? symCtx.chainCurr->next : symCtx.chainFirst;
        if (!next) {
            next = static_cast<SYM_CHAINCHUNK*>(mem_Alloc(sizeof(SYM_CHAINCHUNK)));
            next->next = nullptr;
            if (symCtx.chainCurr)
                symCtx.chainCurr->next = next;
            else
                symCtx.chainFirst = next;
        }
        symCtx.chainCurr = next;
        symCtx.chainUsed = 0;
    }
    SYM_CHAIN* rec = &symCtx.chainCurr->recs[symCtx.chainUsed++];
    // The count equals the records in the full chunks plus chainUsed. sym_ChainRelease depends on
    // this to find a record's place from its number alone.
    ++symCtx.chainCount;
    // A record may be reused, so each field is set again.
    rec->sym = nullptr;
    rec->next = nullptr;
    rec->isImport = 0;
    rec->tag = SYM_CHAIN_LIVE;
    return rec;
}

SYM_CHAIN* sym_NewLookupChain(SYMBOL* sym) {
    SYM_CHAIN* rec = sym_NewChainRecord();
    rec->sym = sym;
    return rec;
}

// Take a mark before a group of lookups and give it to sym_ChainRelease afterwards: every record
// handed out in between is then dead. Chains stored in import items do not come from this arena
// and are not affected.
uint64_t sym_ChainMark() { return symCtx.chainCount; }

void sym_ChainRelease(uint64_t mark) {
    if (mark >= symCtx.chainCount) return;
    SYM_CHAINCHUNK* chunk = symCtx.chainFirst;
    // The mark is a record number: the quotient is the chunk and the remainder the place in it.
    // With 64 records to a chunk, mark 130 would be chunk 2, record 2.
    for (uint64_t i = mark / SYM_CHAIN_CHUNK; i > 0; --i) chunk = chunk->next;
    size_t index = mark % SYM_CHAIN_CHUNK;
    // mark every released record, so that a holder is caught
    for (SYM_CHAINCHUNK* c = chunk; c; c = c->next) {
        size_t end = c == symCtx.chainCurr ? symCtx.chainUsed : SYM_CHAIN_CHUNK;
        for (size_t i = c == chunk ? index : 0; i < end; ++i) c->recs[i].tag = SYM_CHAIN_DEAD;
        // Later chunks hold no record in use, so marking ends with the current one.
        if (c == symCtx.chainCurr) break;
    }
#ifdef NDEBUG
    symCtx.chainCurr = chunk;
    symCtx.chainUsed = index;
    symCtx.chainCount = mark;
#endif
    // debug builds never hand a released record out again
}

// ---- identifier lookup --------------------------------------------------------------------

namespace {

// sym_LookupActive with hitOf(table, index) the first symbol of the name in
// each active table.
template <typename HitOf>
SYM_CHAIN* lookupActive(const char* key, uint64_t hash, HitOf hitOf) {
    // The first table with the name wins, with one exception: a hit in the global table, found
    // while another namespace is current, is held back so that imported symbols of the name can be
    // joined to it.
    SYM_HASHTB* global = &symCtx.globalNs.ns.memberhash;
    SYMBOL* globalHit = nullptr;
    size_t index = 0;
    for (SYM_HASHTB* tb = symCtx.hashHead; tb; tb = tb->next, ++index) {
        SYMBOL* s = hitOf(tb, index);
        if (!s) continue;
        if (tb != global || symCtx.currNs == &symCtx.globalNs) return sym_NewLookupChain(s);
        globalHit = s;
    }
    SYM_IMPORTITEM* imp = findImported(key, hash);
    if (globalHit) {
        SYM_CHAIN* rec = sym_NewLookupChain(globalHit);
        // The import item's own chain is linked in, not copied. The result therefore shares
        // storage with the import table and must not be changed by the caller.
        rec->next = imp ? &imp->chain : nullptr;
        return rec;
    }
    return imp ? &imp->chain : nullptr;
}

}  // namespace

// Finds keyword and symbol in one go. A keyword or operator ends the search at once and hides all
// other uses of the name; DIM gives 308 with its keyword class. With a quirk word such as LEN the
// token id is set to 465 and the lookup goes on, so the chain can start with a user's symbol. An
// unknown name gives TOKEN_ID and null.
SYM_CHAIN* sym_LookupId(const char* text, int64_t& tokenId, int64_t& tokenClass) {
    tokenId = TOKEN_ID;
    tokenClass = 0;
    uint64_t hash = 0;
    const char* key = upcaseKeyHashed(text, hash);
    // the first symbol of the name in each table, looked up once for both
    // the keyword search and the lookup of the name
    constexpr size_t kKeptHits = 16;
    SYMBOL* hits[kKeptHits];
    size_t tables = 0;
    for (SYM_HASHTB* tb = symCtx.hashHead; tb; tb = tb->next, ++tables) {
        SYMBOL* first = findIn(tb, key, hash);
        // Only the first 16 tables are remembered, but counting goes on, so that a deeper nesting
        // is noticed below and looked up afresh.
        if (tables < kKeptHits) hits[tables] = first;
        for (SYMBOL* s = first; s; s = s->homnext) {
            if (s->cls != SYMBOL_CLASS_KEYWORD) continue;
            tokenId = s->key.id;
            tokenClass = s->key.tkclass;
            if (tokenClass != SYM_KWCLASS_QUIRKWORD) return sym_NewLookupChain(s);
        }
    }
    // The key still lies in lookupKey, so the functions called from here on must not upper-case
    // another text before they are done with it.
    if (sym_IsUdtClass(symCtx.currNs)) return sym_LookupActiveInUdt(key, hash);
    if (tables > kKeptHits) return sym_LookupActive(key, hash);
    return lookupActive(key, hash, [&hits](SYM_HASHTB*, size_t index) { return hits[index]; });
}

SYM_CHAIN* sym_LookupActive(const char* key, uint64_t hash) {
    return lookupActive(key, hash, [key, hash](SYM_HASHTB* tb, size_t) { return findIn(tb, key, hash); });
}

// Order for code inside a record: locals of the body, the record's own members, members of its
// bases, then all active tables and the imports. A member thus hides a global of the same name but
// not a local. Each result starts at the symbol that matched, so homonyms before it are left out.
SYM_CHAIN* sym_LookupActiveInUdt(const char* key, uint64_t hash) {
    SYMBOL* udt = symCtx.currNs;
    // locals of a method body come before the members
    for (SYM_HASHTB* tb = symCtx.hashHead; tb; tb = tb->next)
        for (SYMBOL* s = findIn(tb, key, hash); s; s = s->homnext)
            if ((s->attrib & SYM_ATTR_LOCAL) && s->scope != 0) return sym_NewLookupChain(s);
    // Local symbols in the record's table are passed over here; the loop above has taken those
    // with a non-zero scope.
    for (SYMBOL* s = findIn(sym_OwnHashTb(udt), key, hash); s; s = s->homnext)
        if (!(s->attrib & SYM_ATTR_LOCAL)) return sym_NewLookupChain(s);
    SYM_NSEXT* ext = sym_OwnNsExt(udt);
    if (ext && ext->importHead) {
        // a base's chain is taken whole once any of its homonyms is a member of a base
        for (SYM_CHAIN* rec = sym_LookupInImports(udt, key, hash, false); rec; rec = rec->next)
            for (SYMBOL* s = rec->sym; s; s = s->homnext) {
                SYMBOL* owner = s->symtb ? s->symtb->owner : nullptr;
                // The type is checked on any of the homonyms, but the result starts at the head of
                // the list.
                if (sym_IsUdtClass(owner) && sym_IsDerivedFrom(udt, owner) > 0) return sym_NewLookupChain(rec->sym);
            }
    }
    // Reached when neither the record nor a base has the name; here any first hit is taken,
    // whatever its attributes.
    for (SYM_HASHTB* tb = symCtx.hashHead; tb; tb = tb->next)
        if (SYMBOL* s = findIn(tb, key, hash)) return sym_NewLookupChain(s);
    SYM_IMPORTITEM* imp = findImported(key, hash);
    return imp ? &imp->chain : nullptr;
}

// Looks in one namespace only, without the active chain. A namespace whose table has no buckets
// gives null before its imports are considered. Pass upcased as true only for a text already in
// upper case, since it is then used as the key unchanged.
SYM_CHAIN* sym_LookupInNamespace(SYMBOL* ns, const char* text, bool upcased, bool imports) {
    SYM_HASHTB* tb = sym_OwnHashTb(ns);
    if (!tb || !tb->tb.buckets) return nullptr;
    const char* key = upcased ? text : upcaseKey(text);
    uint64_t hash = hash_Hash(key);
    for (SYMBOL* s = findIn(tb, key, hash); s; s = s->homnext) {
        // A local variable is not reachable through its namespace, but a homonym behind it may be.
        if (s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_LOCAL)) continue;
        return sym_NewLookupChain(s);
    }
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    if (!imports || !ext || !ext->importHead) return nullptr;
    // For the global namespace the shared import table is searched by name, instead of visiting
    // each imported namespace.
    if (ns == &symCtx.globalNs) return sym_LookupGlobalImports(ns, key, hash);
    return sym_LookupInImports(ns, key, hash, sym_IsUdtClass(ns));
}

SYMBOL* sym_LookupByClass(SYMBOL* ns, const char* text, int64_t cls, bool upcased, bool imports) {
    return sym_ChainFindByClass(sym_LookupInNamespace(ns, text, upcased, imports), cls);
}

// Asks each imported namespace in import order and adds one record for each that has the name.
// With typeFlag, as used for records, only members of a base and enum constants are kept; the test
// looks at the first homonym alone. No hit gives null.
SYM_CHAIN* sym_LookupInImports(SYMBOL* ns, const char* key, uint64_t hash, bool typeFlag) {
    ChainBuilder result;
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    for (SYMBOL* imp = ext ? ext->importHead : nullptr; imp; imp = imp->imp.nextImport) {
        SYMBOL* src = imp->imp.imported;
        if (!src) continue;
        SYMBOL* s = findIn(sym_OwnHashTb(src), key, hash);
        if (!s) continue;
        if (typeFlag) {
            SYMBOL* owner = s->symtb ? s->symtb->owner : nullptr;
            bool keep = owner && ((sym_IsUdtClass(owner) && sym_IsDerivedFrom(ns, owner) > 0) ||
                                  owner->cls == SYMBOL_CLASS_ENUM);
            if (!keep) continue;
        }
        result.add(s, -1);
    }
    return result.head;
}

// Works from the name to the namespaces: for each imported symbol of this name it checks whether
// the symbol's owner has ns among its importers.
SYM_CHAIN* sym_LookupGlobalImports(SYMBOL* ns, const char* key, uint64_t hash) {
    ChainBuilder result;
    for (SYM_IMPORTITEM* item = findImported(key, hash); item;
         item = reinterpret_cast<SYM_IMPORTITEM*>(item->chain.next)) {
        SYMBOL* from = ownerOf(item->chain.sym);
        SYM_NSEXT* ext = sym_OwnNsExt(from);
        for (SYMBOL* imp = ext ? ext->importerHead : nullptr; imp; imp = imp->imp.nextImporter)
            if (imp->imp.importer == ns) result.add(item->chain.sym, -1);
    }
    return result.head;
}

// ---- filters ---------------------------------------------------------------------------------

SYMBOL* sym_ChainFindByClass(SYM_CHAIN* chain, int64_t cls) {
    return findInChain(chain, [cls](const SYMBOL* s) { return s->cls == cls; });
}

// A request for the string type also accepts zstring and fixed-length string variables; any other
// type must match by its dtype_Type.
SYMBOL* sym_ChainFindVarByType(SYM_CHAIN* chain, DTYPE dtype) {
    bool anyString = dtype_Type(dtype) == DTYPE_BASE_STRING;
    return findInChain(chain, [&](const SYMBOL* s) {
        if (s->cls != SYMBOL_CLASS_VAR) return false;
        if (anyString) return isStringWord(dtype_Type(s->dtype));
        return dtype_Type(s->dtype) == dtype_Type(dtype);
    });
}

// For a name written with a suffix. A variable declared without one matches whatever its type is,
// so it can be returned with a type other than the one asked for; a suffixed one must agree with
// dtype.
SYMBOL* sym_ChainFindVarBySuffix(SYM_CHAIN* chain, DTYPE dtype) {
    bool anyString = dtype_Type(dtype) == DTYPE_BASE_STRING;
    return findInChain(chain, [&](const SYMBOL* s) {
        if (s->cls != SYMBOL_CLASS_VAR) return false;
        if (!isSuffixed(s)) return true;
        if (anyString) return isStringWord(s->dtype);
        return dtype_Type(s->dtype) == dtype_Type(dtype);
    });
}

// Compares the whole dtype, not only its dtype_Type as the two searches above do, so a match must
// be exact.
SYMBOL* sym_ChainFindByClassAndType(SYM_CHAIN* chain, int64_t cls, DTYPE dtype) {
    return findInChain(chain, [&](const SYMBOL* s) { return s->cls == cls && s->dtype == dtype; });
}

// ---- visibility and access ------------------------------------------------------------------

bool sym_IsVisibleVar(const SYMBOL* sym) {
    // everything is visible at module level
    if (sym_AtModuleLevel()) return true;
    // Inside a procedure a local counts when its scope is not 0; a local of scope 0 belongs to the
    // module level and stays hidden, as does a module variable without the shared attribute.
    if (sym->attrib & SYM_ATTR_LOCAL) return sym->scope != 0;
    return (sym->attrib & SYM_ATTR_SHARED) != 0;
}

// Gives the number of steps up to the base: 1 for the direct base, 2 for the base's base. A type
// is not derived from itself, so equal arguments give 0, the same as unrelated ones.
int64_t sym_IsDerivedFrom(SYMBOL* udt, SYMBOL* base) {
    if (!udt || !base) return 0;
    int64_t distance = 0;
    for (SYMBOL* t = udt; sym_IsUdtClass(t) && t->udt.base;) {
        ++distance;
        t = t->udt.base->subtype;
        if (t == base) return distance;
    }
    return 0;
}

// Walks outward from the current namespace, so code in a record nested inside udt has access as
// well. For a protected symbol a type derived from udt is enough; for a private one it is not.
bool sym_IsInsideUdt(SYMBOL* sym, SYMBOL* udt) {
    bool isProtected = (sym->attrib & SYM_ATTR_VISPROTECTED) != 0;
    for (SYMBOL* ns = symCtx.currNs; ns && ns != &symCtx.globalNs; ns = ownerOf(ns)) {
        if (ns->cls != SYMBOL_CLASS_STRUCT) continue;
        if (ns == udt) return true;
        if (isProtected && sym_IsDerivedFrom(ns, udt) > 0) return true;
    }
    return false;
}

bool sym_CheckAccess(SYMBOL* sym) {
    if (!(sym->attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED))) return true;
    // A restricted symbol with no record around it is open to all, as there is nothing to be
    // inside of.
    SYMBOL* udt = firstEnclosingUdt(sym);
    if (!udt) return true;
    return sym_IsInsideUdt(sym, udt);
}

// Takes the nearest restricted symbol among sym and its owners, so a public member of a private
// nested type is refused too. Access is granted when the current code is inside any of the records
// around sym.
bool sym_CheckAccessInParents(SYMBOL* sym) {
    SYMBOL* restricted = nullptr;
    for (SYMBOL* s = sym; s && s != &symCtx.globalNs; s = ownerOf(s)) {
        if (s->attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED)) {
            restricted = s;
            break;
        }
    }
    if (!restricted) return true;
    for (SYMBOL* t = firstEnclosingUdt(sym); t && t != &symCtx.globalNs; t = ownerOf(t))
        if (sym_IsInsideUdt(restricted, t)) return true;
    return false;
}

// Gives only the path in front of the name, with a trailing dot: for a symbol in B within A it is
// "A.B.", and for a global one it is empty. The walk goes from the inside out, so each part is
// inserted at the front.
std::string sym_QualifiedName(const SYMBOL* sym) {
    if (!sym->hashtb) return "<no hash tb>";
    std::string text;
    for (SYMBOL* o = ownerOf(sym); o && o != &symCtx.globalNs; o = ownerOf(o)) {
        std::string part = o->name ? o->name : "";
        part += '.';
        text.insert(0, part);
    }
    return text;
}

// ---- name sharing --------------------------------------------------------------------------------

bool sym_CanShareName(SYMBOL* head, SYMBOL* sym) {
    // Each homonym must accept the new symbol, and one clash is enough to refuse it. An empty list
    // allows any name.
    for (SYMBOL* h = head; h; h = h->homnext)
        if (clashes(sym, h)) return false;
    return true;
}
