// zv_contract_gen FILE [TARGET]: writes the runtime contract header of TARGET
// (linux-x86_64, the default, or linux-x86) to FILE (left untouched when it
// already holds the same text, so nothing rebuilds).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rtl/rtl_table.hpp"

int main(int argc, char** argv) {
    const std::string target = argc == 3 ? argv[2] : "linux-x86_64";
    if ((argc != 2 && argc != 3) || (target != "linux-x86_64" && target != "linux-x86")) {
        std::cerr << "usage: zv_contract_gen <header file> [linux-x86_64|linux-x86]\n";
        return 1;
    }
    std::string text = rtl_ContractHeaderText(target == "linux-x86" ? 4 : 8);
    std::ifstream in(argv[1], std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return 0;
    }
    in.close();
    std::string temp = std::string(argv[1]) + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename(temp.c_str(), argv[1]) != 0) {
        std::cerr << "zv_contract_gen: cannot write " << argv[1] << "\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
