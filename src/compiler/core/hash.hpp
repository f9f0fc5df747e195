// HASH_TABLE (text keys, chained buckets, items from one shared pool) and
// STRING_SET (an ordered set of unique owned strings with a data word each).
#pragma once
#include <cstdint>

#include "core/mem.hpp"

struct HASH_ITEM {
    const char* key;   // not copied (freed by the table only when it owns its keys)
    void* data;
    HASH_ITEM* prev;
    HASH_ITEM* next;
    uint64_t hash;     // the hash it was added under
};

struct HASH_BUCKET {
    HASH_ITEM* first;
    HASH_ITEM* last;
};

// A table holding more than two items per bucket grows to four times its
// buckets; items of the same key keep their order.
struct HASH_TABLE {
    HASH_BUCKET* buckets;
    uint64_t bucketCount;
    uint64_t itemCount;
    bool ownsKeys;
};

void hash_Init(HASH_TABLE* table, uint64_t bucketCount, bool ownsKeys);
void hash_End(HASH_TABLE* table);
uint64_t hash_Hash(const char* key);
void* hash_LookupHashed(const HASH_TABLE* table, const char* key, uint64_t hash);
void* hash_Lookup(const HASH_TABLE* table, const char* key);
// hash HASH_NONE makes hash_Add compute it
constexpr uint64_t HASH_NONE = ~uint64_t(0);
HASH_ITEM* hash_Add(HASH_TABLE* table, const char* key, void* data, uint64_t hash);
void hash_Delete(HASH_TABLE* table, HASH_ITEM* item, uint64_t hash);

struct STRING_SET_NODE {
    ZVSTRING s;
    int64_t data;
    HASH_ITEM* item;   // null for an empty string
};

struct STRING_SET {
    NODE_LIST list;    // of STRING_SET_NODE, all flags
    HASH_TABLE table;  // keys are the nodes' own texts (not owned)
};

void hash_StrSetInit(STRING_SET* set, uint64_t count);
void hash_StrSetAdd(STRING_SET* set, const char* text, int64_t data);
void hash_StrSetDelete(STRING_SET* set, const char* text);
void hash_StrSetAddAll(STRING_SET* target, const STRING_SET* source);
void hash_StrSetEnd(STRING_SET* set);
// walking a set in order: first node or null, then the next node or null
inline STRING_SET_NODE* hash_StrSetFirst(const STRING_SET* set) {
    return static_cast<STRING_SET_NODE*>(list_Head(&set->list));
}
inline STRING_SET_NODE* hash_StrSetNext(const STRING_SET_NODE* node) {
    return static_cast<STRING_SET_NODE*>(list_Next(node));
}
