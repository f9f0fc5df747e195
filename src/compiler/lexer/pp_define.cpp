// The define store: define symbols, parameter and body records, and the
// parameter-name table that catches duplicate parameters.
#include "lexer/pp_define.hpp"

#include "lexer/def.hpp"

#include <cstring>

#include "core/hash.hpp"
#include "core/mem.hpp"
#include "core/util.hpp"

namespace {

constexpr size_t kParamsPerChunk = 500;
constexpr size_t kTokensPerChunk = 1000;
constexpr uint64_t kUniqueIdBuckets = 16;
constexpr uint64_t kParamNameBuckets = 32;

DEF_STORE& store() { return symCtx.defStore; }

// Ready between def_Init and def_End.
bool storeStarted = false;

// The length rules, not a terminator in the source, so text may contain zeros or lack an end mark.
// A length of zero or less gives an empty string that still owns a block; a length of 3 fills
// block[0] to block[2] and puts the terminator in block[3].
char* copyText(const char* text, int64_t length) {
    size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    auto* block = static_cast<char*>(mem_Alloc(mem_SizeCalc(n, 1, 1)));
    if (n) std::memcpy(block, text, n);
    block[n] = 0;
    return block;
}

char32_t* copyWideText(const char32_t* text, int64_t length) {
    size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    auto* block = static_cast<char32_t*>(mem_Alloc(mem_SizeCalc(n + 1, sizeof(char32_t))));
    if (n) std::memcpy(block, text, n * sizeof(char32_t));
    block[n] = 0;
    return block;
}

// Clearing def leaves paramcount at 0 and the parameter list null. The text adders rely on this,
// because def_DeleteDefine takes a zero paramcount to mean that the define owns text and not
// tokens.
SYMBOL* newDefine(const char* name, DTYPE dtype) {
    SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, &symCtx.globalNs.ns.memberhash,
                                SYMBOL_CLASS_DEFINE, name, nullptr, dtype, nullptr, 0, 0);
    if (!sym) return nullptr;
    std::memset(&sym->def, 0, sizeof sym->def);
    return sym;
}

void freeToken(MACRO_TOKEN* token) {
    if (token->kind == MACRO_TOKEN_TEXT) mem_Free(token->text);
    else if (token->kind == MACRO_TOKEN_WTEXT) mem_Free(token->wtext);
    // after def_End the pools are gone and take their nodes with them
    if (storeStarted) list_DeleteNode(&store().tokenPool, token);
}

void freeParam(MACRO_PARAM* param) {
    mem_Free(param->name);
    if (storeStarted) list_DeleteNode(&store().paramPool, param);
}

}  // namespace

// The pools and both counts must be in place before anything adds parameters: def_AddMacroParam
// reads paramNameCount first and then searches paramNames.
void def_Init(bool isMain) {
    DEF_STORE& s = store();
    list_Init(&s.paramPool, kParamsPerChunk, sizeof(MACRO_PARAM), LIST_FLAG_FREE | LIST_FLAG_LINK);
    list_Init(&s.tokenPool, kTokensPerChunk, sizeof(MACRO_TOKEN), LIST_FLAG_FREE | LIST_FLAG_LINK);
    hash_Init(&s.uniqueIds, kUniqueIdBuckets, true);
    storeStarted = true;
    def_AddBuiltinDefines(isMain);
    s.paramNameCount = 0;
    hash_Init(&s.paramNames, kParamNameBuckets, false);
    def_AddIntrinsicMacros();
}

bool def_IsStarted() { return storeStarted; }

// A second call returns at once. The zeroed count also makes def_FindParamName answer null without
// touching the ended table.
void def_End() {
    if (!storeStarted) return;
    DEF_STORE& s = store();
    hash_End(&s.paramNames);
    s.paramNameCount = 0;
    def_EndIntrinsics();
    hash_End(&s.uniqueIds);
    list_End(&s.tokenPool);
    list_End(&s.paramPool);
    storeStarted = false;
}

SYMBOL* def_AddText(const char* name, const char* text, int64_t length, bool emptyParens, DEF_VALUE_CB callback,
                    int64_t flags) {
    SYMBOL* sym = newDefine(name, DTYPE_BASE_ZSTRING);
    if (!sym) return nullptr;
    sym->def.text = copyText(text ? text : "", text ? length : 0);
    sym->def.textlen = text ? length : 0;
    sym->def.emptyParens = emptyParens ? -1 : 0;
    sym->def.valueCb = callback;
    sym->def.flags = flags;
    return sym;
}

SYMBOL* def_AddWideText(const char* name, const char32_t* wtext, int64_t length, bool emptyParens,
                        DEF_VALUE_CB callback, DEF_FLAG flags) {
    SYMBOL* sym = newDefine(name, DTYPE_BASE_WSTRING);
    if (!sym) return nullptr;
    sym->def.wtext = copyWideText(wtext, wtext ? length : 0);
    sym->def.textlen = wtext ? length : 0;
    sym->def.emptyParens = emptyParens ? -1 : 0;
    sym->def.valueCb = callback;
    sym->def.flags = flags;
    return sym;
}

// On success the symbol takes over both lists, which def_DeleteDefine frees later; on null they
// still belong to the caller. A token macro needs a nonzero paramCount, since deletion treats zero
// as a text define.
SYMBOL* def_AddMacro(const char* name, MACRO_TOKEN* firstToken, int64_t paramCount, MACRO_PARAM* firstParam,
                     DEF_FLAG flags) {
    SYMBOL* sym = newDefine(name, DTYPE_INVALID);
    if (!sym) return nullptr;
    sym->def.tokens = firstToken;
    sym->def.paramcount = paramCount;
    sym->def.params = firstParam;
    sym->def.flags = flags;
    return sym;
}

// Each entry is removed through the item and hash recorded when it was added, so the parameter
// records are not consulted here. Run it while the name strings still exist.
void def_ClearParamNames() {
    DEF_STORE& s = store();
    for (int64_t i = 0; i < s.paramNameCount; ++i)
        hash_Delete(&s.paramNames, s.paramNameItems[i].item, s.paramNameItems[i].hash);
    s.paramNameCount = 0;
}

// The caller upcases the name first, because def_AddMacroParam stores its keys in upper case.
MACRO_PARAM* def_FindParamName(const char* upcasedName) {
    if (store().paramNameCount == 0) return nullptr;
    return static_cast<MACRO_PARAM*>(hash_Lookup(&store().paramNames, upcasedName));
}

// A null previous starts a new list and drops the names of the last one. Null comes back for a
// full table or a duplicate, and the list built so far stays intact and with the caller. For
// parameters a, B, b the first two get indexes 0 and 1; the third upcases to "B", is found and is
// refused.
MACRO_PARAM* def_AddMacroParam(MACRO_PARAM* previous, const char* name) {
    DEF_STORE& s = store();
    if (!previous && s.paramNameCount > 0) def_ClearParamNames();
    // The table records at most DEF_MAXPARAMS names; the #define reader stops
    // at that many, other callers never come near it.
    if (s.paramNameCount >= DEF_MAXPARAMS) return nullptr;

    // The one upcased copy serves as both the record's name and the table key, so it must outlive
    // the table entry.
    char* copy = util_ZStrDup(name ? name : "");
    util_UCaseCopy(copy, copy);
    uint64_t hash = hash_Hash(copy);
    if (hash_LookupHashed(&s.paramNames, copy, hash)) {
        mem_Free(copy);
        return nullptr;
    }
    auto* param = static_cast<MACRO_PARAM*>(list_NewNode(&s.paramPool));
    param->name = copy;
    param->index = s.paramNameCount;
    param->next = nullptr;
    if (previous) previous->next = param;
    s.paramNameItems[s.paramNameCount] = DEF_PARAMNAMEITEM{hash_Add(&s.paramNames, copy, param, hash), hash};
    ++s.paramNameCount;
    return param;
}

MACRO_TOKEN* def_AddMacroToken(MACRO_TOKEN* previous, int64_t kind) {
    auto* token = static_cast<MACRO_TOKEN*>(list_NewNode(&store().tokenPool));
    token->kind = kind;
    token->index = 0;
    // Until the caller stores its text, freeing the token must not meet a leftover pointer from a
    // reused pool node.
    if (kind == MACRO_TOKEN_TEXT || kind == MACRO_TOKEN_WTEXT) token->text = nullptr;
    token->prev = previous;
    token->next = nullptr;
    if (previous) previous->next = token;
    return token;
}

// Meant for the last token of a list: what follows it is not relinked. A null result means no
// token is left, so the caller's pointer to the first one is stale too.
MACRO_TOKEN* def_DeleteMacroToken(MACRO_TOKEN* token) {
    if (!token) return nullptr;
    MACRO_TOKEN* prev = token->prev;
    if (prev) prev->next = nullptr;
    freeToken(token);
    return prev;
}

void def_FreeParamList(MACRO_PARAM* first) {
    // Parameter names in the table point into these records.
    if (storeStarted) def_ClearParamNames();
    for (MACRO_PARAM* p = first; p;) {
        // The link is read before the record goes back to the pool.
        MACRO_PARAM* next = p->next;
        freeParam(p);
        p = next;
    }
}

void def_FreeTokenList(MACRO_TOKEN* first) {
    for (MACRO_TOKEN* t = first; t;) {
        MACRO_TOKEN* next = t->next;
        freeToken(t);
        t = next;
    }
}

void def_FreeMacroParams(SYMBOL* symbol) {
    if (!symbol) return;
    MACRO_PARAM* first = symbol->def.params;
    symbol->def.params = nullptr;
    if (!first) return;
    // The table may still hold the names of this list (the list built last).
    bool inTable = false;
    // Unlike def_FreeParamList, the table is emptied only if one of its items leads to this list.
    // Deleting an older define while another parameter list is being built thus keeps the new
    // names and their index count.
    for (int64_t i = 0; storeStarted && i < store().paramNameCount; ++i)
        for (MACRO_PARAM* p = first; p; p = p->next)
            if (store().paramNameItems[i].item->data == p) inTable = true;
    if (inTable) def_ClearParamNames();
    for (MACRO_PARAM* p = first; p;) {
        MACRO_PARAM* next = p->next;
        freeParam(p);
        p = next;
    }
}

void def_FreeMacroTokens(SYMBOL* symbol) {
    if (!symbol) return;
    MACRO_TOKEN* first = symbol->def.tokens;
    symbol->def.tokens = nullptr;
    def_FreeTokenList(first);
}

bool def_DeleteDefine(SYMBOL* symbol) {
    if (!symbol) return false;
    // paramcount picks the owner: zero frees the text buffer by dtype, anything else frees the
    // token list.
    if (symbol->def.paramcount == 0) {
        if (symbol->dtype == DTYPE_BASE_WSTRING) mem_Free(symbol->def.wtext);
        else mem_Free(symbol->def.text);
        symbol->def.text = nullptr;
    } else {
        def_FreeMacroTokens(symbol);
    }
    def_FreeMacroParams(symbol);
    // Comes last, since the lists and text are reached through the symbol.
    sym_FreeSymbol(symbol);
    return true;
}
