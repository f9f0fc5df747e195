// The register names and operand sizes of the module being written: the
// float row names x87 or xmm registers by the unit in use, and the WSTRING
// row is the target's wide character. Both are set again for every module.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "symbols/dtype.hpp"

struct X86_SIZE_ROW {
    int64_t cls;            // register-name row: 0 byte, 1 word, 2 dword, 3 float
    const char* kw;         // size keyword before a memory operand
};

struct X86_TABLES {
    std::array<std::array<std::string, 8>, 4> regNames;
    std::array<X86_SIZE_ROW, DTYPE_BASE_COUNT> sizes;
};

extern X86_TABLES x86Tables;

void x86_ResetTextTables(bool sse);
