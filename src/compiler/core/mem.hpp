// Checked allocation and the chunked containers every subsystem allocates from:
// NODE_LIST, STRING_LIST, ITEM_LIST, NODE_STACK and SIZE_POOL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- checked allocation ---------------------------------------------------
// Allocation failure never returns: the process ends with exit status 4 after
// the exit hook (the driver's temporary-file cleanup) has run.
void* mem_Alloc(size_t size);
void* mem_Calloc(size_t size);
void* mem_Realloc(void* block, size_t size);
void mem_Free(void* block);
[[noreturn]] void mem_OutOfMemory();
// a * b + c in size_t, ending the process through mem_OutOfMemory on overflow
size_t mem_SizeCalc(size_t a, size_t b, size_t c = 0);
// Called once by mem_OutOfMemory before the process ends.
void mem_SetExitHook(void (*hook)());

// ---- runtime string descriptor ---------------------------------------------
// Owned zero-terminated text with its length; data is null for the empty text.
struct ZVSTRING {
    char* data;
    size_t length;
    size_t capacity;
};
void zvstr_Assign(ZVSTRING* s, const char* text);
void zvstr_Free(ZVSTRING* s);
inline const char* zvstr_Text(const ZVSTRING* s) { return s->data ? s->data : ""; }

// ---- NODE_LIST ---------------------------------------------------------------
enum : uint32_t {
    LIST_FLAG_CLEAR = 1,  // zeroed chunks; a deleted node's payload is cleared
    LIST_FLAG_FREE = 2,   // the nodes of a new chunk go into the free chain
    LIST_FLAG_LINK = 4,   // nodes in use are kept in a doubly linked list
    LIST_FLAG_ALL = 7,
};

struct LIST_NODE {
    LIST_NODE* prev;
    LIST_NODE* next;
};

struct LIST_CHUNK {
    LIST_CHUNK* next;
    void* data;
    size_t count;
};

struct NODE_LIST {
    LIST_CHUNK* firstChunk;
    LIST_CHUNK* lastChunk;
    size_t total;      // nodes in all chunks
    size_t nodeSize;   // payload plus the link header
    LIST_NODE* freeChain;
    LIST_NODE* head;   // first node in use (flag 4)
    LIST_NODE* tail;   // last node in use (flag 4)
    uint32_t flags;
};

// The link header in front of each payload, rounded so that payloads stay aligned.
constexpr size_t LIST_HEADER_SIZE =
    (sizeof(LIST_NODE) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

void list_Init(NODE_LIST* list, size_t nodesPerChunk, size_t payloadSize, uint32_t flags);
void list_End(NODE_LIST* list);
// Refills the free chain of a list whose free nodes are used up.
void list_GrowFree(NODE_LIST* list);
inline void* list_NewNode(NODE_LIST* list) {
    if (!list->freeChain) list_GrowFree(list);
    LIST_NODE* node = list->freeChain;
    list->freeChain = node->next;
    if (!(list->flags & LIST_FLAG_LINK)) return node;
    node->prev = list->tail;
    node->next = nullptr;
    if (list->tail) list->tail->next = node;
    else list->head = node;
    list->tail = node;
    return reinterpret_cast<char*>(node) + LIST_HEADER_SIZE;
}
inline void list_DeleteNode(NODE_LIST* list, void* payload) {
    if (!payload) return;
    LIST_NODE* node;
    if (list->flags & LIST_FLAG_LINK) {
        node = reinterpret_cast<LIST_NODE*>(static_cast<char*>(payload) - LIST_HEADER_SIZE);
        if (node->prev) node->prev->next = node->next;
        else list->head = node->next;
        if (node->next) node->next->prev = node->prev;
        else list->tail = node->prev;
        if (list->flags & LIST_FLAG_CLEAR) std::memset(payload, 0, list->nodeSize - LIST_HEADER_SIZE);
    } else {
        node = static_cast<LIST_NODE*>(payload);
        if (list->flags & LIST_FLAG_CLEAR) std::memset(node, 0, list->nodeSize);
    }
    node->next = list->freeChain;
    list->freeChain = node;
}
void* list_Head(const NODE_LIST* list);
void* list_Tail(const NODE_LIST* list);
void* list_Next(const void* payload);
void* list_Prev(const void* payload);
void list_Grow(NODE_LIST* list, size_t count);

// STRING_LIST: a NODE_LIST with all flags whose payload is one ZVSTRING.
using STRING_LIST = NODE_LIST;
void list_InitStringList(STRING_LIST* list, size_t nodesPerChunk);
ZVSTRING* list_AddString(STRING_LIST* list, const char* text);
void list_DeleteString(STRING_LIST* list, ZVSTRING* node);
void list_EndStringList(STRING_LIST* list);  // frees every string, then the list

// ---- ITEM_LIST -----------------------------------------------------------------
struct ITEM_LIST {
    size_t total;        // items of all chunks
    size_t left;         // items left in the current chunk
    char* data;          // data of the current chunk
    size_t taken;        // items taken from the current chunk
    void** last;         // link word of the last item taken
    NODE_LIST list;      // chunks only; list_NewNode is never called on it
    LIST_CHUNK* chunk;   // current chunk
};

void ilist_Init(ITEM_LIST* list, size_t itemsPerChunk, size_t itemSize);
void ilist_End(ITEM_LIST* list);
void* ilist_NewItem(ITEM_LIST* list);  // the item comes zeroed
void ilist_Reset(ITEM_LIST* list);
void* ilist_First(const ITEM_LIST* list);
void* ilist_Next(const void* item);

// ---- NODE_STACK ------------------------------------------------------------------
struct NODE_STACK {
    LIST_CHUNK* firstChunk;
    LIST_CHUNK* lastChunk;
    size_t total;
    size_t slotSize;     // payload plus two links
    LIST_NODE* top;      // null when empty
    LIST_NODE* lastSlot; // last slot of the chain
    bool zeroOnPop;
};

void stack_Init(NODE_STACK* stack, size_t slotsPerChunk, size_t payloadSize, bool zeroOnPop);
void stack_End(NODE_STACK* stack);
void* stack_Push(NODE_STACK* stack);
void stack_Pop(NODE_STACK* stack);
void* stack_Top(const NODE_STACK* stack);
void stack_Grow(NODE_STACK* stack, size_t count);

// ---- SIZE_POOL -------------------------------------------------------------------
struct SIZE_POOL {
    size_t classCount;
    size_t step;
    NODE_LIST* classes;
};

void pool_Init(SIZE_POOL* pool, size_t blocksPerChunk, size_t step, size_t largest);
void pool_End(SIZE_POOL* pool);
void* pool_Alloc(SIZE_POOL* pool, size_t size);
void pool_Free(SIZE_POOL* pool, void* block);
