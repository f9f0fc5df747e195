// Hash tables over text keys with a shared item pool, and string sets.
#include "core/hash.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// One pool of HASH_ITEMs shared by every live table.
NODE_LIST itemPool;
// Number of tables between hash_Init and hash_End. The first one creates the pool and the last one
// ends it, so each hash_Init needs its hash_End.
size_t liveTables = 0;

constexpr size_t kItemsPerChunk = 8096;

void hash_ItemPoolAcquire() {
    if (liveTables++ == 0) list_Init(&itemPool, kItemsPerChunk, sizeof(HASH_ITEM), LIST_FLAG_FREE | LIST_FLAG_LINK);
}

void hash_ItemPoolRelease() {
    if (liveTables > 0 && --liveTables == 0) list_End(&itemPool);
}

constexpr uint64_t kHashMaxLoad = 2;
constexpr uint64_t kHashGrowth = 4;

HASH_BUCKET& bucketOf(const HASH_TABLE* table, uint64_t hash) { return table->buckets[hash % table->bucketCount]; }

// Every item moves to its bucket in a table of kHashGrowth times the
// buckets: the items of a new bucket all come from one old bucket, in their
// order there.
void hash_Grow(HASH_TABLE* table) {
    const uint64_t oldCount = table->bucketCount;
    HASH_BUCKET* old = table->buckets;
    // An item with hash 13 moves from bucket 1 of 4 (13 % 4) to bucket 13 of 16.
    table->bucketCount = oldCount * kHashGrowth;
    table->buckets = static_cast<HASH_BUCKET*>(mem_Calloc(mem_SizeCalc(table->bucketCount, sizeof(HASH_BUCKET))));
    for (uint64_t i = 0; i < oldCount; ++i) {
        for (HASH_ITEM* item = old[i].first; item;) {
            // Saved first, because relinking the item overwrites its next pointer.
            HASH_ITEM* next = item->next;
            HASH_BUCKET& bucket = bucketOf(table, item->hash);
            item->prev = bucket.last;
            item->next = nullptr;
            if (bucket.last) bucket.last->next = item;
            else bucket.first = item;
            bucket.last = item;
            item = next;
        }
    }
    // Only the old bucket array is freed. The items were relinked in place, so pointers to them,
    // such as the one a STRING_SET_NODE keeps, survive the growth.
    std::free(old);
}

// New items go to the tail, so among equal keys a lookup finds the one added first.
HASH_ITEM* hash_BucketAppend(HASH_BUCKET& bucket) {
    auto* item = static_cast<HASH_ITEM*>(list_NewNode(&itemPool));
    item->prev = bucket.last;
    item->next = nullptr;
    if (bucket.last) bucket.last->next = item;
    else bucket.first = item;
    bucket.last = item;
    return item;
}

// The bucket must be the one that holds the item: when the item is first or last, it is this
// bucket's end pointer that gets corrected.
void hash_BucketRemove(HASH_BUCKET& bucket, HASH_ITEM* item) {
    if (item->prev) item->prev->next = item->next;
    else bucket.first = item->next;
    if (item->next) item->next->prev = item->prev;
    else bucket.last = item->prev;
    list_DeleteNode(&itemPool, item);
}

}  // namespace

void hash_Init(HASH_TABLE* table, uint64_t bucketCount, bool ownsKeys) {
    hash_ItemPoolAcquire();
    // At least one bucket is needed, since bucketOf takes the hash modulo this count.
    table->bucketCount = bucketCount ? bucketCount : 1;
    table->itemCount = 0;
    table->buckets = static_cast<HASH_BUCKET*>(mem_Calloc(mem_SizeCalc(table->bucketCount, sizeof(HASH_BUCKET))));
    table->ownsKeys = ownsKeys;
}

void hash_End(HASH_TABLE* table) {
    // Null buckets mark a table that has already ended, so a second call neither frees again nor
    // releases the pool twice.
    if (!table->buckets) return;
    for (uint64_t i = 0; i < table->bucketCount; ++i) {
        HASH_BUCKET& b = table->buckets[i];
        while (b.first) {
            HASH_ITEM* item = b.first;
            if (table->ownsKeys) std::free(const_cast<char*>(item->key));
            hash_BucketRemove(b, item);
        }
    }
    std::free(table->buckets);
    table->buckets = nullptr;
    table->bucketCount = 0;
    table->itemCount = 0;
    hash_ItemPoolRelease();
}

// Multiplies by 31 and adds each byte: "ab" gives 97 * 31 + 98 = 3105. Long keys wrap around in 64
// bits. Bytes are read as unsigned, so the result does not depend on the signedness of char.
uint64_t hash_Hash(const char* key) {
    uint64_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) h = h * 31 + *p;
    return h;
}

// The hash must be the one the key was added with. Comparing it first avoids most string
// comparisons. Null means not found, so an item stored with null data cannot be told from a
// missing one.
void* hash_LookupHashed(const HASH_TABLE* table, const char* key, uint64_t hash) {
    for (HASH_ITEM* item = bucketOf(table, hash).first; item; item = item->next)
        if (item->hash == hash && std::strcmp(item->key, key) == 0) return item->data;
    return nullptr;
}

void* hash_Lookup(const HASH_TABLE* table, const char* key) {
    return hash_LookupHashed(table, key, hash_Hash(key));
}

// Stores the key pointer without copying it and does not look for duplicates. The text must stay
// unchanged while the item is in the table, and a table with ownsKeys frees it later.
HASH_ITEM* hash_Add(HASH_TABLE* table, const char* key, void* data, uint64_t hash) {
    if (hash == HASH_NONE) hash = hash_Hash(key);
    HASH_ITEM* item = hash_BucketAppend(bucketOf(table, hash));
    item->key = key;
    item->data = data;
    item->hash = hash;
    // With 64 buckets the limit is 128 items, so adding the 129th grows the table to 256 buckets.
    if (++table->itemCount > table->bucketCount * kHashMaxLoad) hash_Grow(table);
    return item;
}

void hash_Delete(HASH_TABLE* table, HASH_ITEM* item, uint64_t hash) {
    if (!item) return;
    // Worked out before the key is freed, because the hash is computed from the key's text.
    if (hash == HASH_NONE) hash = hash_Hash(item->key);
    if (table->ownsKeys) std::free(const_cast<char*>(item->key));
    hash_BucketRemove(bucketOf(table, hash), item);
    --table->itemCount;
}

// ---- STRING_SET --------------------------------------------------------------

void hash_StrSetInit(STRING_SET* set, uint64_t count) {
    list_Init(&set->list, count < 4 ? 4 : count, sizeof(STRING_SET_NODE), LIST_FLAG_ALL);
    // The table does not own its keys: they point into the strings of the list nodes, which the
    // set frees itself.
    hash_Init(&set->table, count, false);
}

void hash_StrSetAdd(STRING_SET* set, const char* text, int64_t data) {
    if (!text || !*text) return;
    // A text already present keeps its first data value; the new one is ignored.
    if (hash_Lookup(&set->table, text)) return;
    auto* node = static_cast<STRING_SET_NODE*>(list_NewNode(&set->list));
    *node = STRING_SET_NODE{};
    zvstr_Assign(&node->s, text);
    node->data = data;
    // The key is the node's own string, so that string must not be reassigned while the node is in
    // the set. The item is kept so that a deletion needs no second search.
    node->item = hash_Add(&set->table, node->s.data, node, HASH_NONE);
}

void hash_StrSetDelete(STRING_SET* set, const char* text) {
    if (!text || !*text) return;
    uint64_t h = hash_Hash(text);
    auto* node = static_cast<STRING_SET_NODE*>(hash_LookupHashed(&set->table, text, h));
    if (!node) return;
    // The table entry goes first, since its key lies in the string freed next. The hash from the
    // lookup is passed on to save computing it again.
    hash_Delete(&set->table, node->item, h);
    zvstr_Free(&node->s);
    list_DeleteNode(&set->list, node);
}

void hash_StrSetAddAll(STRING_SET* target, const STRING_SET* source) {
    for (STRING_SET_NODE* n = hash_StrSetFirst(source); n; n = hash_StrSetNext(n))
        hash_StrSetAdd(target, zvstr_Text(&n->s), n->data);
}

void hash_StrSetEnd(STRING_SET* set) {
    hash_End(&set->table);
    // The strings are freed while the nodes can still be walked; list_End then gives up the nodes
    // themselves.
    for (STRING_SET_NODE* n = hash_StrSetFirst(set); n; n = hash_StrSetNext(n)) zvstr_Free(&n->s);
    list_End(&set->list);
}
