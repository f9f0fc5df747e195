// The registry of code generators. A generator's folder exports its table;
// its CMake option (ZVC_BACKEND_<NAME>) builds the folder and defines the
// macro that fills the row's table.
#include "backend/backends.hpp"

#include "core/error.hpp"

#if ZVC_BACKEND_GCC
#include "backend/c/cgen.hpp"
#endif
#if ZVC_BACKEND_LLVM
#include "backend/llvm/llvm.hpp"
#endif
#if ZVC_BACKEND_GAS64
#include "backend/x86_64/g64.hpp"
#endif
#if ZVC_BACKEND_GAS
#include "backend/x86/x86.hpp"
#endif

namespace {

#if ZVC_BACKEND_GCC
// Each generator's pointer is defined in both branches, null when it is not built, so the rows
// below need no conditionals.
constexpr const IR_BACKEND* kGccTable = &cgen_Backend;
#else
constexpr const IR_BACKEND* kGccTable = nullptr;
#endif
#if ZVC_BACKEND_LLVM
constexpr const IR_BACKEND* kLlvmTable = &llvm_Backend;
#else
constexpr const IR_BACKEND* kLlvmTable = nullptr;
#endif
#if ZVC_BACKEND_GAS64
constexpr const IR_BACKEND* kGas64Table = &g64_Backend;
#else
constexpr const IR_BACKEND* kGas64Table = nullptr;
#endif
#if ZVC_BACKEND_GAS
constexpr const IR_BACKEND* kGasTable = &x86_Backend;
#else
constexpr const IR_BACKEND* kGasTable = nullptr;
#endif

const BACKEND_ROW kRows[] = {
    {CORE_BACKEND_GAS, "gas", ".asm", BACKEND_TOOL_NONE, kGasTable},
    {CORE_BACKEND_GCC, "gcc", ".c", BACKEND_TOOL_CC, kGccTable},
    {CORE_BACKEND_LLVM, "llvm", ".ll", BACKEND_TOOL_LLC, kLlvmTable},
    {CORE_BACKEND_GAS64, "gas64", ".asm", BACKEND_TOOL_NONE, kGas64Table},
};
// Checks the number of rows but not their order, which backend_Row relies on when it indexes by
// CORE_BACKEND_GAS.
static_assert(std::size(kRows) == CORE_BACKEND_GAS64 + 1, "one row per CORE_BACKEND");

}  // namespace

std::span<const BACKEND_ROW> backend_Rows() { return kRows; }

// Finds a row even for a generator that is not built, so callers must test table before using it.
const BACKEND_ROW& backend_Row(int64_t id) {
    for (const BACKEND_ROW& row : kRows)
        if (row.id == id) return row;
    return kRows[CORE_BACKEND_GAS];
}

const BACKEND_ROW& backend_Current() { return backend_Row(core_GetOption(CORE_OPT_BACKEND)); }

const char* backend_Name(int64_t id) {
    for (const BACKEND_ROW& row : kRows)
        if (row.id == id) return row.name;
    // No fallback row here, unlike backend_Row, so an unknown id is not mistaken for gas.
    return "";
}

// The comparison is exact: "gcc" is found, "GCC" gives -1.
int64_t backend_FindName(std::string_view name) {
    for (const BACKEND_ROW& row : kRows)
        if (name == row.name) return row.id;
    return -1;
}

// Follows the order of kRows and skips null tables: with gcc and gas64 built it gives "-gen gcc,
// -gen gas64", with nothing built "none".
std::string backend_BuiltList() {
    std::string list;
    for (const BACKEND_ROW& row : kRows) {
        if (!row.table) continue;
        if (!list.empty()) list += ", ";
        list += "-gen ";
        list += row.name;
    }
    return list.empty() ? std::string("none") : list;
}

// An unknown option value has already become the gas row here, so the message then names gas.
const IR_BACKEND* backend_ModuleTable() {
    const BACKEND_ROW& row = backend_Current();
    if (row.table) return row.table;
    const std::string detail = std::string("the code generator -gen ") + row.name +
                               " is not available in this build (available: " + backend_BuiltList() + ")";
    // The error is reported before null is returned, so a caller has only to stop, not to report
    // it again.
    err_ReportEx(21, detail.c_str(), -1, ERR_FLAG_COMMA);
    return nullptr;
}
