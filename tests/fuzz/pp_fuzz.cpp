// libFuzzer target for the "-pp" path: each input is the source of one main
// module, preprocessed with the text going nowhere. Crashes, sanitizer
// reports, hangs and runaway memory are the findings.
#include "fuzz_module.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_CompileInput(data, size, FUZZ_MODE::PP);
    return 0;
}
