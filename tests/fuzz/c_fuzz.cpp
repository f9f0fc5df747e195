// libFuzzer target for the whole front end ("-r"): each input is the source
// of one main module, preprocessed, parsed, turned into trees and written as
// C by the C backend. Crashes, sanitizer reports, hangs and runaway memory
// are the findings.
#include "fuzz_module.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_CompileInput(data, size, FUZZ_MODE::C);
    return 0;
}
