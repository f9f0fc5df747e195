// The registry of code generators: one row per "-gen" value with what the
// driver and the module sequence need to know of it, and its IR_BACKEND
// table when the generator is part of this build.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/core.hpp"

struct IR_BACKEND;

// The step from a generator's output file to assembler text.
enum BACKEND_TOOL : int64_t {
    BACKEND_TOOL_NONE = 0,  // the output is assembler text already
    BACKEND_TOOL_CC = 1,    // the C compiler (gcc; emcc for js)
    BACKEND_TOOL_LLC = 2,   // llc
};

struct BACKEND_ROW {
    CORE_BACKEND id;
    const char* name;          // the "-gen" value
    const char* ext;           // extension of the generated file
    BACKEND_TOOL tool;
    const IR_BACKEND* table;   // null when the generator is not built
};

// Every row, in CORE_BACKEND order.
std::span<const BACKEND_ROW> backend_Rows();
// The row of a CORE_BACKEND value; every value that is not one of the
// generators' ids stands for the 32-bit assembler generator.
const BACKEND_ROW& backend_Row(int64_t id);
// The row of CORE_OPT_BACKEND.
const BACKEND_ROW& backend_Current();
// The "-gen" name of a CORE_BACKEND value, "" when no row has it (the
// module sequence's backendName hook).
const char* backend_Name(int64_t id);
// The CORE_BACKEND of a "-gen" value (lower case), -1 when none has it.
int64_t backend_FindName(std::string_view name);
// The generators that are built, as the messages list them: "-gen gcc, -gen llvm".
std::string backend_BuiltList();
// The table for the module about to start (CORE_OPT_BACKEND): a generator
// that is not built is reported (error 21) and gives null. This is the
// module sequence's backendTable hook.
const IR_BACKEND* backend_ModuleTable();
