// Replays fuzz inputs through the targets' compile path without libFuzzer:
// the findings kept under tests/fuzz/regress run in the normal suite (and in
// the sanitizer build, with its checks).
//
// usage: fuzz_replay pp|c FILE|DIR...   (the *.bas files of a DIR)
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_module.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3 || (std::string(argv[1]) != "pp" && std::string(argv[1]) != "c")) {
        std::cerr << "usage: fuzz_replay pp|c FILE|DIR...\n";
        return 2;
    }
    const FUZZ_MODE mode = std::string(argv[1]) == "pp" ? FUZZ_MODE::PP : FUZZ_MODE::C;
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file() && e.path().extension() == ".bas") inputs.push_back(e.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& p : inputs) {
        std::ifstream f(p, std::ios::binary);
        if (!f) {
            std::cerr << "cannot read " << p << "\n";
            return 2;
        }
        const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::cout << p.filename().string() << std::endl;
        fuzz_CompileInput(reinterpret_cast<const uint8_t*>(data.data()), data.size(), mode);
    }
    std::cout << inputs.size() << " input(s) replayed\n";
    return 0;
}
