// Unique internal names of temporaries, labels and literal-pool entries,
// symbol renaming, and the per-module operator table and nesting stack.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr size_t kSubstPerChunk = 96;
constexpr size_t kNestSlots = 16;
constexpr size_t kNestSlotSize = 32;

bool cBackend() { return core_BackendIsC(); }

// 4 hex digits up to 0xFFFF, 8 up to 32 bits; beyond that 16, so that the
// counter never wraps into an earlier name.
std::string counterHex(int64_t value) {
    auto v = static_cast<uint64_t>(value);
    if (v <= 0xFFFFFFFFu) return util_HexDigits(v);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIX64, v);
    return buf;
}

}  // namespace

void sym_InitUniqueNames() {
    ilist_Init(&symCtx.substList, kSubstPerChunk, sizeof(SYM_SUBSTITEM));
    symCtx.nextSubstId = 0;
    symCtx.tempCounter = 0;
    symCtx.labelCounter = 0;
    symCtx.literalCounter = 0;
}

void sym_EndUniqueNames() { ilist_End(&symCtx.substList); }

std::string sym_NewTempName(bool forceAsm) {
    int64_t n = symCtx.tempCounter++;
    if (cBackend() && !forceAsm) return "tmp$" + std::to_string(n);
    return "Lt_" + counterHex(n);
}

std::string sym_NewLabelName() {
    if (cBackend()) return "label$" + std::to_string(symCtx.labelCounter++);
    const char* prefix = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_DARWIN ? "L_" : ".L_";
    return prefix + counterHex(symCtx.tempCounter++);
}

std::string sym_NewLiteralPoolName() { return "LP_" + counterHex(symCtx.literalCounter++); }

void sym_SetName(SYMBOL* sym, const char* text) {
    // the old text may be the key of its hash item: the symbol leaves the
    // table before that text goes back to the pool
    sym_Unhash(sym);
    pool_Free(&symCtx.namePool, sym->name);
    sym->name = nullptr;
    if (!text || !*text) return;
    size_t n = std::strlen(text);
    sym->name = static_cast<char*>(pool_Alloc(&symCtx.namePool, n + 1));
    std::memcpy(sym->name, text, n + 1);
    sym->hashval = hash_Hash(sym->name);
}

void sym_InitOop() {
    for (SYMBOL*& op : symCtx.globalOps) op = nullptr;
    stack_Init(&symCtx.nestStack, kNestSlots, kNestSlotSize, false);
}

void sym_EndOop() { stack_End(&symCtx.nestStack); }
