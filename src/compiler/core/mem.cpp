// Checked allocation and the chunked containers.
#include "core/mem.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Provides allocation that either succeeds or ends the process, and builds the chunked lists, the
// stack and the size pool on it, which is why the containers use new memory without null checks.
// Chunks are linked in order and freed together by the container's end call, so a deleted node or
// popped slot is only kept for reuse. ITEM_LIST takes its chunks from a NODE_LIST, SIZE_POOL keeps
// one NODE_LIST per block size, and NODE_STACK shares just the chunk helpers. Each container has
// to be initialized before its first use.
void (*exitHook)() = nullptr;

constexpr size_t kAlign = alignof(std::max_align_t);

// Rounds up to a multiple of to: 40 with 16 gives 55 / 16 = 3, so 48.
size_t roundUp(size_t n, size_t to) { return mem_SizeCalc((n + to - 1) / to, to); }

LIST_NODE* nodeAt(void* data, size_t index, size_t size) {
    return reinterpret_cast<LIST_NODE*>(static_cast<char*>(data) + index * size);
}

// Link header size, rounded so that payloads stay aligned.
constexpr size_t kHeader = LIST_HEADER_SIZE;

void* payloadOf(LIST_NODE* node) { return reinterpret_cast<char*>(node) + kHeader; }
// Holds only for payloads with a link header in front, from a list with LIST_FLAG_LINK or from a
// stack. Without that flag list_NewNode returns the node itself.
LIST_NODE* nodeOf(const void* payload) {
    return reinterpret_cast<LIST_NODE*>(const_cast<char*>(static_cast<const char*>(payload)) - kHeader);
}

LIST_CHUNK* newChunk(size_t count, size_t size, bool zeroed) {
    auto* chunk = static_cast<LIST_CHUNK*>(mem_Alloc(sizeof(LIST_CHUNK)));
    size_t bytes = mem_SizeCalc(count, size);
    chunk->data = zeroed ? mem_Calloc(bytes) : mem_Alloc(bytes);
    chunk->count = count;
    chunk->next = nullptr;
    return chunk;
}

void freeChunks(LIST_CHUNK* chunk) {
    while (chunk) {
        LIST_CHUNK* next = chunk->next;
        std::free(chunk->data);
        std::free(chunk);
        chunk = next;
    }
}

}  // namespace

// ---- checked allocation ---------------------------------------------------

void mem_SetExitHook(void (*hook)()) { exitHook = hook; }

void mem_OutOfMemory() {
    std::fputs("zvc: runtime error 4 (\"out of memory\") at line 10 of the list module\n", stderr);
    if (auto hook = exitHook) {
        // Cleared before the call, so an allocation that fails inside the hook does not run it
        // again but goes straight to the exit.
        exitHook = nullptr;
        hook();
    }
    // Ends without running atexit handlers or static destructors, so cleanup that must happen
    // belongs in the hook.
    std::_Exit(4);
}

size_t mem_SizeCalc(size_t a, size_t b, size_t c) {
    size_t product = 0;
    size_t sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) mem_OutOfMemory();
    return sum;
}

void* mem_Alloc(size_t size) {
    // malloc(0) may return null, which would be taken for a failure, so at least one byte is
    // requested.
    void* p = std::malloc(size ? size : 1);
    if (!p) mem_OutOfMemory();
    return p;
}

void* mem_Calloc(size_t size) {
    void* p = std::calloc(size ? size : 1, 1);
    if (!p) mem_OutOfMemory();
    return p;
}

void* mem_Realloc(void* block, size_t size) {
    // A size of zero could free the block and return null; one byte keeps the result a live block.
    void* p = std::realloc(block, size ? size : 1);
    if (!p) mem_OutOfMemory();
    return p;
}

void mem_Free(void* block) { std::free(block); }

// ---- ZVSTRING ----------------------------------------------------------------

void zvstr_Assign(ZVSTRING* s, const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0) {
        zvstr_Free(s);
        return;
    }
    // The buffer is reused while the text fits. capacity leaves out the terminator: "abc"
    // allocates 4 bytes with capacity 3, and "ab" then fits without allocating. text must not
    // point into this string's own buffer, which may be freed before the copy.
    if (!s->data || s->capacity < n) {
        std::free(s->data);
        s->data = static_cast<char*>(mem_Alloc(mem_SizeCalc(n, 1, 1)));
        s->capacity = n;
    }
    std::memcpy(s->data, text, n + 1);
    s->length = n;
}

void zvstr_Free(ZVSTRING* s) {
    std::free(s->data);
    s->data = nullptr;
    s->length = 0;
    s->capacity = 0;
}

// ---- NODE_LIST -----------------------------------------------------------------

void list_Init(NODE_LIST* list, size_t nodesPerChunk, size_t payloadSize, uint32_t flags) {
    *list = NODE_LIST{};
    // The header is counted for every list, linked or not. With a 16-byte header and alignment, a
    // 24-byte payload gives 40, rounded to 48.
    list->nodeSize = roundUp(mem_SizeCalc(1, payloadSize, kHeader), kAlign);
    list->flags = flags;
    list_Grow(list, nodesPerChunk < 1 ? 1 : nodesPerChunk);
}

// nodeSize and flags are kept, so the list can grow again without list_Init. Payloads are not
// visited: whatever they own must be freed before.
void list_End(NODE_LIST* list) {
    freeChunks(list->firstChunk);
    list->firstChunk = list->lastChunk = nullptr;
    list->total = 0;
    list->freeChain = list->head = list->tail = nullptr;
}

void list_Grow(NODE_LIST* list, size_t count) {
    if (count == 0) return;
    LIST_CHUNK* chunk = newChunk(count, list->nodeSize, (list->flags & LIST_FLAG_CLEAR) != 0);
    if (list->lastChunk) list->lastChunk->next = chunk;
    else list->firstChunk = chunk;
    list->lastChunk = chunk;
    // Replaces the free chain instead of extending it, so a list that hands out nodes may grow
    // only when its chain is empty; nodes still on it would be lost until list_End.
    list->freeChain = nodeAt(chunk->data, 0, list->nodeSize);
    list->total += count;
    if (list->flags & LIST_FLAG_FREE) {
        for (size_t i = 0; i < count; ++i) {
            LIST_NODE* n = nodeAt(chunk->data, i, list->nodeSize);
            n->prev = i ? nodeAt(chunk->data, i - 1, list->nodeSize) : nullptr;
            n->next = i + 1 < count ? nodeAt(chunk->data, i + 1, list->nodeSize) : nullptr;
        }
    }
}

void list_GrowFree(NODE_LIST* list) {
    // Adds a quarter of the present size, 100 nodes growing by 25. At least one node is needed,
    // because list_NewNode takes from the chain right after this call.
    size_t grow = list->total / 4;
    list_Grow(list, grow ? grow : 1);
}

// Stays null without LIST_FLAG_LINK, since only linked lists maintain head and tail.
void* list_Head(const NODE_LIST* list) { return list->head ? payloadOf(list->head) : nullptr; }
void* list_Tail(const NODE_LIST* list) { return list->tail ? payloadOf(list->tail) : nullptr; }

void* list_Next(const void* payload) {
    LIST_NODE* n = nodeOf(payload)->next;
    return n ? payloadOf(n) : nullptr;
}

void* list_Prev(const void* payload) {
    LIST_NODE* n = nodeOf(payload)->prev;
    return n ? payloadOf(n) : nullptr;
}

void list_InitStringList(STRING_LIST* list, size_t nodesPerChunk) {
    list_Init(list, nodesPerChunk, sizeof(ZVSTRING), LIST_FLAG_ALL);
}

ZVSTRING* list_AddString(STRING_LIST* list, const char* text) {
    auto* s = static_cast<ZVSTRING*>(list_NewNode(list));
    *s = ZVSTRING{};
    zvstr_Assign(s, text);
    return s;
}

void list_DeleteString(STRING_LIST* list, ZVSTRING* node) {
    if (!node) return;
    // Must precede list_DeleteNode, which clears the payload and with it the only pointer to the
    // text.
    zvstr_Free(node);
    list_DeleteNode(list, node);
}

void list_EndStringList(STRING_LIST* list) {
    for (auto* s = static_cast<ZVSTRING*>(list_Head(list)); s; s = static_cast<ZVSTRING*>(list_Next(s)))
        zvstr_Free(s);
    list_End(list);
}

// ---- ITEM_LIST -----------------------------------------------------------------

void ilist_Init(ITEM_LIST* list, size_t itemsPerChunk, size_t itemSize) {
    *list = ITEM_LIST{};
    if (itemsPerChunk < 1) itemsPerChunk = 1;
    // Each slot starts with a link word followed by the item. No flags are set, because
    // ilist_NewItem steps through the chunk itself and zeroes each item as it is taken.
    list_Init(&list->list, itemsPerChunk, mem_SizeCalc(1, itemSize, sizeof(void*)), 0);
    list->total = itemsPerChunk;
    list->chunk = list->list.firstChunk;
    list->data = static_cast<char*>(list->chunk->data);
    list->left = list->chunk->count;
}

void ilist_End(ITEM_LIST* list) {
    list_End(&list->list);
    *list = ITEM_LIST{};
}

void* ilist_NewItem(ITEM_LIST* list) {
    if (list->left == 0) {
        // After ilist_Reset the later chunks still exist and are used up before a new one is
        // allocated.
        if (list->chunk->next) {
            list->chunk = list->chunk->next;
        } else {
            // Grows by half: 8 items are followed by chunks of 4 and then 6.
            size_t half = list->total / 2;
            if (half == 0) half = 1;
            list_Grow(&list->list, half);
            list->total += half;
            list->chunk = list->list.lastChunk;
        }
        list->left = list->chunk->count;
        list->data = static_cast<char*>(list->chunk->data);
        list->taken = 0;
    }
    char* slot = list->data + list->taken * list->list.nodeSize;
    ++list->taken;
    --list->left;
    auto** link = reinterpret_cast<void**>(slot);
    *link = nullptr;
    // The link holds the address of the next slot, not of its item, and runs across chunks;
    // ilist_Next adds the link word's size to reach the item.
    if (list->last) *list->last = slot;
    list->last = link;
    // items start zeroed, so records taken after a reset hold no stale data
    std::memset(slot + sizeof(void*), 0, list->list.nodeSize - sizeof(void*));
    return slot + sizeof(void*);
}

// Frees nothing: the chunks are filled again from the first, so items taken earlier must no longer
// be used.
void ilist_Reset(ITEM_LIST* list) {
    list->chunk = list->list.firstChunk;
    list->data = static_cast<char*>(list->chunk->data);
    list->left = list->chunk->count;
    list->taken = 0;
    list->last = nullptr;
}

// Gives the first slot whether or not it was taken, so at least one item must have been taken
// since the init or the last reset.
void* ilist_First(const ITEM_LIST* list) {
    return static_cast<char*>(list->list.firstChunk->data) + sizeof(void*);
}

void* ilist_Next(const void* item) {
    void* link = *(reinterpret_cast<void* const*>(item) - 1);
    return link ? static_cast<char*>(link) + sizeof(void*) : nullptr;
}

// ---- NODE_STACK ------------------------------------------------------------------

void stack_Init(NODE_STACK* stack, size_t slotsPerChunk, size_t payloadSize, bool zeroOnPop) {
    *stack = NODE_STACK{};
    stack->slotSize = roundUp(mem_SizeCalc(1, payloadSize, kHeader), kAlign);
    stack->zeroOnPop = zeroOnPop;
    stack_Grow(stack, slotsPerChunk < 2 ? 2 : slotsPerChunk);
}

void stack_End(NODE_STACK* stack) {
    freeChunks(stack->firstChunk);
    stack->firstChunk = stack->lastChunk = nullptr;
    stack->total = 0;
    stack->top = stack->lastSlot = nullptr;
}

void stack_Grow(NODE_STACK* stack, size_t count) {
    if (count < 2) return;
    LIST_CHUNK* chunk = newChunk(count, stack->slotSize, true);
    if (stack->lastChunk) stack->lastChunk->next = chunk;
    else stack->firstChunk = chunk;
    stack->lastChunk = chunk;
    for (size_t i = 0; i < count; ++i) {
        LIST_NODE* s = nodeAt(chunk->data, i, stack->slotSize);
        // The first slot of a new chunk points back to the last slot of the old one, so popping
        // crosses chunk borders.
        s->prev = i ? nodeAt(chunk->data, i - 1, stack->slotSize) : stack->lastSlot;
        s->next = i + 1 < count ? nodeAt(chunk->data, i + 1, stack->slotSize) : nullptr;
    }
    if (stack->lastSlot) stack->lastSlot->next = nodeAt(chunk->data, 0, stack->slotSize);
    // Moved only after the old last slot was linked forward to the new chunk.
    stack->lastSlot = nodeAt(chunk->data, count - 1, stack->slotSize);
    stack->total += count;
}

void* stack_Push(NODE_STACK* stack) {
    // Slots above the top are reused first; only a top on the last slot makes the chain grow, by a
    // quarter but at least the two slots stack_Grow requires.
    if (stack->top == stack->lastSlot) stack_Grow(stack, stack->total / 4 < 2 ? 2 : stack->total / 4);
    // An empty stack has no top to step from, so it starts again at the first slot.
    stack->top = stack->top ? stack->top->next : nodeAt(stack->firstChunk->data, 0, stack->slotSize);
    return payloadOf(stack->top);
}

void stack_Pop(NODE_STACK* stack) {
    if (!stack->top) return;
    // Leaves the slot zeroed for the next push; without zeroOnPop that push finds the old
    // contents.
    if (stack->zeroOnPop) std::memset(payloadOf(stack->top), 0, stack->slotSize - kHeader);
    stack->top = stack->top->prev;
}

void* stack_Top(const NODE_STACK* stack) { return stack->top ? payloadOf(stack->top) : nullptr; }

// ---- SIZE_POOL -------------------------------------------------------------------

namespace {
// Room in front of each block for its class number, padded to the full alignment so that the block
// behind it stays aligned.
constexpr size_t kClassWord = sizeof(uint64_t) > kAlign ? sizeof(uint64_t) : kAlign;
}

void pool_Init(SIZE_POOL* pool, size_t blocksPerChunk, size_t step, size_t largest) {
    *pool = SIZE_POOL{};
    pool->step = roundUp(step ? step : 4, 4);
    size_t top = roundUp(largest, 4);
    // Rounds up so that the largest size has a class: step 32 and largest 100 give 131 / 32 = 4
    // classes, for 32, 64, 96 and 128 bytes.
    pool->classCount = (pool->step + top - 1) / pool->step;
    pool->classes = static_cast<NODE_LIST*>(mem_Calloc(mem_SizeCalc(pool->classCount ? pool->classCount : 1,
                                                                    sizeof(NODE_LIST))));
    for (size_t i = 0; i < pool->classCount; ++i)
        list_Init(&pool->classes[i], blocksPerChunk,
                  mem_SizeCalc(i + 1, pool->step, kClassWord), LIST_FLAG_FREE);
}

// Blocks too large for any class belong to no list and are not freed here; each needs its own
// pool_Free.
void pool_End(SIZE_POOL* pool) {
    for (size_t i = 0; i < pool->classCount; ++i) list_End(&pool->classes[i]);
    std::free(pool->classes);
    *pool = SIZE_POOL{};
}

void* pool_Alloc(SIZE_POOL* pool, size_t size) {
    if (size == 0) return nullptr;
    // Subtracting 1 keeps exact multiples in the smaller class: with step 32, size 32 gives class
    // 0 and size 33 class 1. An index past the last class means a separate allocation.
    size_t cls = (size - 1) / pool->step;
    char* p = cls < pool->classCount ? static_cast<char*>(list_NewNode(&pool->classes[cls]))
                                     : static_cast<char*>(mem_Alloc(mem_SizeCalc(1, size, kClassWord)));
    *reinterpret_cast<uint64_t*>(p) = cls;
    return p + kClassWord;
}

void pool_Free(SIZE_POOL* pool, void* block) {
    if (!block) return;
    char* p = static_cast<char*>(block) - kClassWord;
    // The number stored by pool_Alloc decides where the block goes back, so a block must be
    // returned to the pool it came from and the word in front of it must be intact.
    uint64_t cls = *reinterpret_cast<uint64_t*>(p);
    if (cls < pool->classCount) list_DeleteNode(&pool->classes[cls], p);
    else std::free(p);
}
