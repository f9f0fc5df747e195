// Containers, hash tables and text buffers of the compiler core.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/hash.hpp"
#include "core/mem.hpp"
#include "core/tbuf.hpp"

namespace {

// Growth steps: Containers.GrowthSteps.
TEST(NodeList, EndFreesEveryChunk) {
    NODE_LIST l;
    list_Init(&l, 4, 8, LIST_FLAG_FREE | LIST_FLAG_LINK);
    // With 4 nodes in the first chunk the totals run 4, 5, 6, 7, 8, 10, so ten nodes occupy six
    // chunks and list_End has a real chain to free, not a single block.
    for (int i = 0; i < 10; ++i) list_NewNode(&l);
    list_End(&l);
    EXPECT_EQ(l.total, 0u);
    EXPECT_EQ(l.firstChunk, nullptr);
}

TEST(NodeList, ClearFlagZeroesReusedPayloads) {
    // The two flag sets differ in whether the clear flag is present, so the same steps must give 0
    // in one pass and the stale 1234 in the other.
    for (uint32_t flags : {uint32_t(LIST_FLAG_ALL), uint32_t(LIST_FLAG_FREE | LIST_FLAG_LINK)}) {
        NODE_LIST l;
        list_Init(&l, 4, sizeof(int), flags);
        int* p = static_cast<int*>(list_NewNode(&l));
        *p = 1234;
        list_DeleteNode(&l, p);
        int* q = static_cast<int*>(list_NewNode(&l));
        // A deleted node is handed out again before the three unused slots of the first chunk. The
        // payload check below depends on this: only the same address can still hold the old value.
        EXPECT_EQ(q, p);
        EXPECT_EQ(*q, (flags & LIST_FLAG_CLEAR) ? 0 : 1234) << flags;
        list_End(&l);
    }
}

TEST(NodeList, WalkInOrderSkipsDeletedNodes) {
    NODE_LIST l;
    list_Init(&l, 4, sizeof(int), LIST_FLAG_ALL);
    std::vector<int*> nodes;
    // Nine nodes do not fit the first chunk of four, so the links followed below also cross chunk
    // boundaries.
    for (int i = 0; i < 9; ++i) {
        nodes.push_back(static_cast<int*>(list_NewNode(&l)));
        *nodes.back() = i;
    }
    // Nodes 0, 4 and 8 are the head, one from the middle and the tail, which covers each way of
    // unlinking: moving the head, joining two neighbours and moving the tail.
    list_DeleteNode(&l, nodes[0]);
    list_DeleteNode(&l, nodes[4]);
    list_DeleteNode(&l, nodes[8]);
    // Deleting null must do nothing; the two walks below would show a list damaged by it.
    list_DeleteNode(&l, nullptr);
    std::vector<int> seen;
    // list_Next gets just the payload pointer, not the list, so a walk needs nothing beyond the
    // node it stands on. Walking backwards as well proves that the links agree in both directions.
    for (auto* p = static_cast<int*>(list_Head(&l)); p; p = static_cast<int*>(list_Next(p))) seen.push_back(*p);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    std::vector<int> back;
    for (auto* p = static_cast<int*>(list_Tail(&l)); p; p = static_cast<int*>(list_Prev(p))) back.push_back(*p);
    EXPECT_EQ(back, (std::vector<int>{7, 6, 5, 3, 2, 1}));
    list_End(&l);
}

TEST(StringList, KeepsCopiesInOrder) {
    STRING_LIST l;
    list_InitStringList(&l, 4);
    std::string text = "first";
    list_AddString(&l, text.c_str());
    // Overwriting the caller's string after the add shows that the list holds a copy: the walk
    // below must still read "first".
    text = "changed";
    ZVSTRING* second = list_AddString(&l, "second");
    // An empty string is an entry like the others here, unlike in a string set, which drops it.
    list_AddString(&l, "");
    std::vector<std::string> seen;
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&l)); s; s = static_cast<ZVSTRING*>(list_Next(s)))
        seen.push_back(zvstr_Text(s));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", ""}));
    // Deletion goes by the node that list_AddString returned, not by searching for the text.
    // Taking out the middle entry must leave the empty string as the tail.
    list_DeleteString(&l, second);
    EXPECT_STREQ(zvstr_Text(static_cast<ZVSTRING*>(list_Tail(&l))), "");
    list_EndStringList(&l);
}

TEST(ItemList, ReusesChunksAfterReset) {
    ITEM_LIST l;
    ilist_Init(&l, 6144, 16);
    // Item 6145 is one more than the first chunk holds, so it forces a second chunk of 3072, half
    // the total at that time.
    for (int i = 0; i < 6145; ++i) ilist_NewItem(&l);
    LIST_CHUNK* second = l.list.lastChunk;
    ilist_Reset(&l);
    // After the reset the same 6144 takes must fill the first chunk again and stop exactly at its
    // end, with the current chunk not yet moved on.
    for (int i = 0; i < 6144; ++i) ilist_NewItem(&l);
    EXPECT_EQ(l.chunk, l.list.firstChunk);
    // This take crosses the boundary. It must step into the chunk remembered before the reset; a
    // list that had dropped it or allocated another would show a different chunk or a total above
    // 9216.
    ilist_NewItem(&l);
    EXPECT_EQ(l.chunk, second);
    EXPECT_EQ(l.total, 6144u + 3072u);  // nothing allocated
    ilist_End(&l);
}

TEST(ItemList, WalkVisitsItemsInTheOrderTaken) {
    ITEM_LIST l;
    ilist_Init(&l, 4, sizeof(int));
    // Eleven items with four in the first chunk give totals of 4, 6, 9 and 13, so the walk below
    // has to pass from chunk to chunk three times.
    for (int i = 0; i < 11; ++i) *static_cast<int*>(ilist_NewItem(&l)) = i;
    std::vector<int> seen;
    for (void* p = ilist_First(&l); p; p = ilist_Next(p)) seen.push_back(*static_cast<int*>(p));
    EXPECT_EQ(seen.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(seen[i], i);
    ilist_Reset(&l);
    EXPECT_EQ(*static_cast<int*>(ilist_NewItem(&l)), 0);  // reused items come zeroed
    ilist_Reset(&l);
    *static_cast<int*>(ilist_NewItem(&l)) = 42;
    seen.clear();
    // One item has been taken since the last reset, though the chunks still have the slots of the
    // eleven earlier ones. The walk must end at the items in use, not at the end of the chunk.
    for (void* p = ilist_First(&l); p; p = ilist_Next(p)) seen.push_back(*static_cast<int*>(p));
    EXPECT_EQ(seen, std::vector<int>{42});
    ilist_End(&l);
}

TEST(NodeStack, PopsBackThroughChunks) {
    NODE_STACK s;
    stack_Init(&s, 128, sizeof(int), true);
    EXPECT_EQ(stack_Top(&s), nullptr);
    for (int i = 0; i <= 128; ++i) *static_cast<int*>(stack_Push(&s)) = i;   // into a second chunk
    for (int i = 128; i >= 0; --i) {
        // A fatal assertion is needed because the next line reads through the pointer; an ordinary
        // expectation would report null and then crash on it.
        ASSERT_NE(stack_Top(&s), nullptr);
        EXPECT_EQ(*static_cast<int*>(stack_Top(&s)), i);
        // Popping value 128 empties the second chunk, so the next top, 127, must be found as the
        // last slot of the first one.
        stack_Pop(&s);
    }
    EXPECT_EQ(stack_Top(&s), nullptr);
    // zero-on-pop: a slot pushed again starts cleared
    EXPECT_EQ(*static_cast<int*>(stack_Push(&s)), 0);
    stack_End(&s);
}

// Totals after each growth step: a node list and a stack grow by a quarter of
// their total, an item list by half of it.
TEST(Containers, GrowthSteps) {
    // The first total in each row is the one right after initialisation, and each later one
    // follows from the one before with the fraction rounded down. For "items" 4 that is 4 + 2 = 6,
    // 6 + 3 = 9, 9 + 4 = 13, 13 + 6 = 19; for "list" 4 the step stays at 1 until the total reaches
    // 8.
    struct {
        const char* kind;
        size_t perChunk;
        std::vector<size_t> totals;  // after each new chunk
    } cases[] = {
        {"list", 4, {4, 5, 6, 7, 8, 10, 12, 15}},
        {"list", 8, {8, 10, 12, 15, 18}},
        {"items", 4, {4, 6, 9, 13, 19}},
        {"items", 6144, {6144, 9216, 13824}},
        {"stack", 8, {8, 10, 12, 15, 18}},
        {"stack", 128, {128, 160, 200}},
    };
    for (auto& c : cases) {
        const std::string kind = c.kind;
        SCOPED_TRACE(kind + " " + std::to_string(c.perChunk));
        NODE_LIST l;
        ITEM_LIST il;
        NODE_STACK st;
        // The total and the take function hide which of the three containers is under test, so one
        // loop serves them all. Just the container chosen below is initialised; the other two must
        // not be touched in that pass.
        size_t* total = nullptr;
        std::function<void()> take;
        if (kind == "list") {
            list_Init(&l, c.perChunk, 8, LIST_FLAG_FREE);
            total = &l.total;
            take = [&] { list_NewNode(&l); };
        } else if (kind == "items") {
            ilist_Init(&il, c.perChunk, 8);
            total = &il.total;
            take = [&] { ilist_NewItem(&il); };
        } else {
            stack_Init(&st, c.perChunk, 8, false);
            total = &st.total;
            take = [&] { stack_Push(&st); };
        }
        std::vector<size_t> seen{*total};
        // The loop ends when as many totals were seen as the row lists, so it counts growth steps
        // and not items. A container that stopped growing would keep it running.
        for (size_t taken = 0; seen.size() < c.totals.size(); ++taken) {
            size_t before = *total;
            take();
            if (*total != before) {
                // The counter holds the takes before this one. If growth from 4 to 5 happens while
                // it is 4, the four slots were all in use; a smaller number would mean a chunk
                // allocated too early.
                EXPECT_EQ(taken, before);  // a chunk is added only when every slot is in use
                seen.push_back(*total);
            }
        }
        EXPECT_EQ(seen, c.totals);
        // The kind picks the matching end function, since the other two containers were never
        // initialised.
        if (kind == "list") list_End(&l);
        else if (kind == "items") ilist_End(&il);
        else stack_End(&st);
    }
}

TEST(SizePool, ClassesAndLargeBlocks) {
    SIZE_POOL p;
    pool_Init(&p, 16, 17, 129);
    // Seven classes in steps of 20 reach 7 * 20 = 140 bytes, enough for the largest size asked
    // for, 129.
    EXPECT_EQ(p.step, 20u);
    EXPECT_EQ(p.classCount, 7u);
    // A request for zero bytes yields null, so callers cannot take null from the pool as a sign of
    // failure alone.
    EXPECT_EQ(pool_Alloc(&p, 0), nullptr);
    // 140 and 141 lie on either side of the largest class: the first still comes from class 6, the
    // second has to be a large block.
    char* small = static_cast<char*>(pool_Alloc(&p, 140));
    char* big = static_cast<char*>(pool_Alloc(&p, 141));
    // Writing every byte requested makes a block that is too short damage its surroundings, which
    // the frees below or a memory checker can then expose.
    std::memset(small, 'a', 140);
    std::memset(big, 'b', 141);
    size_t before = p.classes[6].total;
    // pool_Free is given no size, so the pool itself must tell a class block from a large one and
    // find the right class.
    pool_Free(&p, small);
    pool_Free(&p, big);
    pool_Free(&p, nullptr);
    // 130 lies between 121 and 140 and so belongs to the class of the 140-byte block. Getting the
    // same address with an unchanged total shows that the freed block was reused without growth.
    EXPECT_EQ(pool_Alloc(&p, 130), small);  // reused from class 6
    EXPECT_EQ(p.classes[6].total, before);
    pool_End(&p);
}

TEST(Mem, SizeArithmeticIsChecked) {
    // The third argument is a fixed extra added to the product: 3 * 4 + 5 = 17.
    EXPECT_EQ(mem_SizeCalc(3, 4, 5), 17u);
    // Here the multiplication overflows; in the next line the product still fits and adding the
    // extra 1 would wrap to 0. Both must end the process, because a wrapped size would lead to a
    // block far smaller than the caller expects. The exits happen in a child process, so the test
    // run goes on.
    EXPECT_EXIT(mem_SizeCalc(SIZE_MAX / 2, 3), ::testing::ExitedWithCode(4), "out of memory");
    EXPECT_EXIT(mem_SizeCalc(SIZE_MAX, 1, 1), ::testing::ExitedWithCode(4), "out of memory");
}

TEST(Mem, OutOfMemoryRunsTheExitHookOnce) {
    // The hook is installed inside the statement that runs in the child process, so the parent
    // keeps its own. The pattern demands the message first and the hook's output on a later line,
    // which fixes the order of the two.
    EXPECT_EXIT(
        {
            mem_SetExitHook([] { std::fputs("cleanup ran\n", stderr); });
            mem_Alloc(SIZE_MAX / 2 + 1);
        },
        ::testing::ExitedWithCode(4), "out of memory.*\n.*cleanup ran");
}

// ---- hash tables --------------------------------------------------------------

TEST(Hash, HashValues) {
    EXPECT_EQ(hash_Hash(""), 0u);
    EXPECT_EQ(hash_Hash("A"), 65u);
    // Each step multiplies the hash so far by 31 and adds the next byte: "AB" gives 65 * 31 + 66 =
    // 2081. The empty string leaves the starting value 0.
    EXPECT_EQ(hash_Hash("AB"), 65u * 31 + 66);
    // With plain char taken as signed, this byte would enter as -1 and the hash would differ
    // between platforms.
    EXPECT_EQ(hash_Hash("\xff"), 255u);  // bytes are unsigned
}

TEST(Hash, DuplicateKeysOldestWins) {
    HASH_TABLE t;
    // The keys are string literals, so the table must not own them; the last argument of hash_Init
    // decides that.
    hash_Init(&t, 5, false);
    int a = 1, b = 2;
    // One add passes HASH_NONE and the other a hash computed beforehand. Both must lead to the
    // same bucket, or the two items would not be found under one key.
    HASH_ITEM* first = hash_Add(&t, "KEY", &a, HASH_NONE);
    hash_Add(&t, "KEY", &b, hash_Hash("KEY"));
    EXPECT_EQ(hash_Lookup(&t, "KEY"), &a);
    EXPECT_EQ(hash_Lookup(&t, "key"), nullptr);  // case-sensitive
    // The item returned by hash_Add names exactly one entry, so the younger duplicate survives and
    // becomes the one found.
    hash_Delete(&t, first, HASH_NONE);
    EXPECT_EQ(hash_Lookup(&t, "KEY"), &b);
    hash_Delete(&t, nullptr, 0);
    hash_End(&t);
}

TEST(Hash, GrowsPastTwoItemsPerBucketKeepingEveryKey) {
    HASH_TABLE t;
    // Starting with two buckets, 202 items cannot stay within two per bucket without growth; the
    // bound checked below needs at least 101 buckets.
    hash_Init(&t, 2, false);
    std::vector<std::string> keys;
    // All keys are built before the first add and the vector is left alone afterwards, so the
    // c_str pointers given to the table stay valid until hash_End.
    for (int i = 0; i < 200; ++i) keys.push_back("k" + std::to_string(i));
    int first = 1, second = 2;
    // One DUP goes in before the other keys and the second after them, so the older entry has been
    // carried through the growth in between and must still win.
    HASH_ITEM* dup = hash_Add(&t, "DUP", &first, HASH_NONE);
    // Values start at 1 because a null value could not be told from the result for a missing key.
    for (size_t i = 0; i < keys.size(); ++i)
        hash_Add(&t, keys[i].c_str(), reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)), HASH_NONE);
    hash_Add(&t, "DUP", &second, HASH_NONE);
    EXPECT_GT(t.bucketCount, 2u);
    EXPECT_LE(t.itemCount, t.bucketCount * 2);
    // The 2 stands for the two DUP items: a duplicate key counts as an item of its own.
    EXPECT_EQ(t.itemCount, keys.size() + 2);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(hash_Lookup(&t, keys[i].c_str()), reinterpret_cast<void*>(static_cast<intptr_t>(i + 1))) << keys[i];
    // the key added first is still found first, and the other after it is deleted
    EXPECT_EQ(hash_Lookup(&t, "DUP"), &first);
    hash_Delete(&t, dup, HASH_NONE);
    EXPECT_EQ(hash_Lookup(&t, "DUP"), &second);
    EXPECT_EQ(t.itemCount, keys.size() + 1);
    hash_End(&t);
}

TEST(Hash, OwnedKeysAreFreedAndPoolComesBack) {
    for (int round = 0; round < 2; ++round) {
        HASH_TABLE t;
        // With owned keys the table takes over each block from mem_Alloc, so the loop below does
        // not free them and hash_End has to.
        hash_Init(&t, 3, true);
        for (int i = 0; i < 100; ++i) {
            std::string k = "name" + std::to_string(i);
            char* key = static_cast<char*>(mem_Alloc(k.size() + 1));
            std::memcpy(key, k.c_str(), k.size() + 1);
            hash_Add(&t, key, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)), HASH_NONE);
        }
        EXPECT_EQ(hash_Lookup(&t, "name57"), reinterpret_cast<void*>(intptr_t{58}));
        hash_End(&t);  // the last table frees the shared pool; the next round makes it again
    }
}

TEST(StringSet, KeepsFirstDataAndOrder) {
    STRING_SET a, b;
    hash_StrSetInit(&a, 5);
    hash_StrSetInit(&b, 5);
    hash_StrSetAdd(&a, "m", 1);
    hash_StrSetAdd(&a, "pthread", 2);
    // Adding a name again changes neither its data nor its place, so "m" keeps 1. The empty name
    // on the next line is dropped and never shows up in the walk.
    hash_StrSetAdd(&a, "m", 3);
    hash_StrSetAdd(&a, "", 4);
    hash_StrSetAdd(&b, "z", 10);
    hash_StrSetAdd(&b, "pthread", 11);
    // The target comes first and the source second. "pthread" is in both sets and keeps the
    // target's 11, so just "m" is appended.
    hash_StrSetAddAll(&b, &a);
    std::vector<std::pair<std::string, int64_t>> seen;
    for (auto* n = hash_StrSetFirst(&b); n; n = hash_StrSetNext(n)) seen.emplace_back(zvstr_Text(&n->s), n->data);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{{"z", 10}, {"pthread", 11}, {"m", 1}}));
    // Deleting and adding again is the way to change data, but it costs the place in the order:
    // "pthread" moves from second to last with the new value 5. Deleting a name that is not there
    // does nothing.
    hash_StrSetDelete(&b, "pthread");
    hash_StrSetDelete(&b, "absent");
    hash_StrSetAdd(&b, "pthread", 5);
    seen.clear();
    for (auto* n = hash_StrSetFirst(&b); n; n = hash_StrSetNext(n)) seen.emplace_back(zvstr_Text(&n->s), n->data);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int64_t>>{{"z", 10}, {"m", 1}, {"pthread", 5}}));
    hash_StrSetEnd(&a);
    hash_StrSetEnd(&b);
}

// ---- text buffers -----------------------------------------------------------------

TEST(TextBuf, CapacityRules) {
    TEXTBUF_Z b;
    tbuf_ZInit(&b);
    tbuf_ZAppendChar(&b, 'x');
    EXPECT_EQ(b.capacity, 16u);
    EXPECT_EQ(b.length, 1u);
    // These 15 bring the text to 16 characters with the capacity still 16, so capacity counts
    // characters without the terminator. The next character makes 17 and moves it to 32.
    for (int i = 0; i < 15; ++i) tbuf_ZAppendChar(&b, 'x');
    EXPECT_EQ(b.capacity, 16u);
    tbuf_ZAppendChar(&b, 'y');
    EXPECT_EQ(b.capacity, 32u);
    EXPECT_EQ(std::string(b.data), std::string(16, 'x') + "y");

    std::string t100(100, 'a'), t10(10, 'b');
    // 100 rounded up to a multiple of 16 is 112.
    tbuf_ZAssign(&b, t100.c_str());
    EXPECT_EQ(b.capacity, 112u);
    tbuf_ZAssign(&b, std::string(99, 'c').c_str());
    EXPECT_EQ(b.capacity, 112u);  // within an eighth: memory kept
    // 10 rounds to 16, far below 112 - 14 = 98, so this assignment gives memory back instead of
    // keeping it.
    tbuf_ZAssign(&b, t10.c_str());
    EXPECT_EQ(b.capacity, 16u);
    EXPECT_STREQ(b.data, t10.c_str());

    char* before = b.data;
    // Empty and null text both count as nothing to append and must not move the buffer.
    tbuf_ZAppend(&b, "");
    tbuf_ZAppend(&b, nullptr);
    EXPECT_EQ(b.data, before);
    EXPECT_EQ(b.length, 10u);

    // Clearing and assigning an empty text differ: after the first, data still points to a
    // terminated empty string, while the second releases the memory and leaves data null.
    tbuf_ZClear(&b);
    EXPECT_EQ(b.length, 0u);
    EXPECT_STREQ(b.data, "");
    tbuf_ZAssign(&b, "");
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.capacity, 0u);
}

// Capacity after a sequence of assignments: a multiple of 16 that fits the
// text, kept until the text needs more or the buffer is more than an eighth
// too large. Both widths follow the same rules.
TEST(TextBuf, CapacityTable) {
    // The text's length is rounded up to 16, and the block is replaced if that exceeds the
    // capacity or is below the capacity less an eighth. For {100, 97}, 97 rounds to 112, which is
    // not below 112 - 14, so the block stays; for {100, 113}, 128 does not fit in 112, so it
    // grows.
    struct {
        std::vector<size_t> lengths;  // texts assigned in turn
        size_t capacity;              // after the last one
        bool sameBlock;               // the last assignment kept the memory
    } cases[] = {
        {{1}, 16, false},
        {{16}, 16, false},
        {{17}, 32, false},
        {{100}, 112, false},
        {{100, 99}, 112, true},
        {{100, 97}, 112, true},
        {{100, 113}, 128, false},
        {{100, 10}, 16, false},
        {{128, 100}, 128, true},   // rounded 112 is not below 128 - 16
        {{128, 96}, 96, false},
        {{112, 96}, 96, false},    // rounded 96 is below 112 - 14
        {{120, 82}, 96, false},    // 120 rounds to 128; rounded 96 is below 112
        {{16, 8}, 16, true},
        {{16, 1}, 16, true},       // rounded 16 is not below 16 - 2
    };
    for (auto& c : cases) {
        TEXTBUF_Z z;
        TEXTBUF_W w;
        tbuf_ZInit(&z);
        tbuf_WInit(&w);
        const void* zBefore = nullptr;
        const void* wBefore = nullptr;
        for (size_t n : c.lengths) {
            // Saved ahead of each assignment, the pointers hold the block from before the last one
            // when the loop ends.
            zBefore = z.data;
            wBefore = w.data;
            tbuf_ZAssign(&z, std::string(n, 'a').c_str());
            tbuf_WAssign(&w, std::u32string(n, U'a').c_str());
        }
        const size_t n = c.lengths.back();
        SCOPED_TRACE(std::to_string(c.lengths.front()) + " then " + std::to_string(n));
        EXPECT_EQ(z.capacity, c.capacity);
        EXPECT_EQ(w.capacity, c.capacity);
        EXPECT_EQ(z.length, n);
        // In rows such as {16} the length equals the capacity, so the terminator sits one past it:
        // the block must have room for one more unit than the capacity says.
        EXPECT_EQ(z.data[n], 0);
        EXPECT_EQ(w.data[n], 0u);
        // A row marked false makes no claim about the address, since a resized block may come back
        // at the same place.
        if (c.sameBlock) {
            EXPECT_EQ(z.data, zBefore);
            EXPECT_EQ(w.data, wBefore);
        }
        // Setting the length to 0 frees the memory, which is how the tests release a buffer; there
        // is no separate end call.
        tbuf_ZSetLen(&z, 0);
        tbuf_WSetLen(&w, 0);
        EXPECT_EQ(z.data, nullptr);
        EXPECT_EQ(z.capacity, 0u);
        EXPECT_EQ(w.length, 0u);
    }
}

TEST(TextBuf, WideAndConversions) {
    TEXTBUF_W w;
    tbuf_WInit(&w);
    tbuf_WAssignZ(&w, "hello");
    tbuf_WAppendChar(&w, U'\u20ac');
    // The euro sign is one unit in the wide buffer: 5 + 1 = 6.
    EXPECT_EQ(w.length, 6u);
    EXPECT_EQ(w.data[5], U'\u20ac');
    EXPECT_EQ(w.data[6], 0u);
    tbuf_WAssignChar(&w, U'x');
    EXPECT_EQ(w.length, 1u);

    TEXTBUF_Z z;
    tbuf_ZInit(&z);
    const char32_t wide[] = {U'a', U'\u00e9', U'\u20ac', 0};
    tbuf_ZAssignW(&z, wide);
    // Narrowing keeps characters that fit one byte, so U+00E9 becomes the byte E9, and replaces
    // the euro sign, which does not fit, with a question mark.
    EXPECT_EQ(std::string(z.data), std::string("a\xe9?"));
    tbuf_WAppendZ(&w, "\xe9");
    // The byte must widen as unsigned; sign extension would give a value far above U+00E9. It
    // lands at index 1 behind the "x" assigned earlier.
    EXPECT_EQ(w.data[1], U'\u00e9');
    tbuf_ZSetLen(&z, 0);
    tbuf_WSetLen(&w, 0);
    EXPECT_EQ(w.data, nullptr);
}

}  // namespace
