// Records under the System V x86-64 convention, as gcc-compiled C code
// expects them: up to two eightbytes in general or SSE registers, each part
// typed by its class, or in memory.
#include <algorithm>

#include "backend/llvm/llvm_private.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

bool llvm_IsRecordType(DTYPE dtype, SYMBOL* subtype) {
    return !dtype_IsPtr(dtype) && dtype_Base(dtype) == DTYPE_BASE_UDT && sym_IsUdtClass(subtype);
}

LLVM_ABIREC llvm_ClassifyRecord(SYMBOL* udt) {
    LLVM_ABIREC rec;
    int64_t classes[2];
    const int64_t words = sym_UdtSysVClasses(udt, classes);
    if (words <= 0) return rec;
    rec.memory = false;
    for (int64_t i = 0; i < words && i < 2; ++i) {
        const int64_t c = classes[i];
        if (c == SYM_SYSVCLASS_NONE) continue;
        LLVM_ABIPART part;
        part.ofs = 8 * i;
        part.size = std::min<int64_t>(8, udt->length - part.ofs);
        part.sse = c == SYM_SYSVCLASS_SSE;
        if (part.sse) {
            part.type = part.size <= 4 ? "float" : "double";
            ++rec.sses;
        } else {
            part.type = "i" + std::to_string(8 * part.size);
            ++rec.ints;
        }
        rec.parts.push_back(std::move(part));
    }
    if (rec.parts.empty()) rec.memory = true;
    return rec;
}

int64_t llvm_PartAlign(const LLVM_ABIPART& part) {
    int64_t a = 1;
    while (a < 8 && part.size % (a * 2) == 0) a *= 2;
    return a;
}
