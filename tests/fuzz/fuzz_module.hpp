// The compiler core run over one fuzz input as the driver runs one main
// module: the preprocessor path ("-pp") or the whole front end down to the
// generated C text ("-r"). Shared by the libFuzzer targets and by the replay
// of their findings in the normal suite.
#pragma once
#include <cstddef>
#include <cstdint>

enum class FUZZ_MODE { PP, C };

// Inputs above this size are skipped: the targets look for faults, not for
// the time a huge module takes.
constexpr size_t FUZZ_MAX_INPUT = 64 * 1024;

// Compiles data as the source of one main module, restarted passes included;
// diagnostics and #print output go nowhere.
void fuzz_CompileInput(const uint8_t* data, size_t size, FUZZ_MODE mode);
