// zv_contract_gen FILE: writes the runtime contract header to FILE (left
// untouched when it already holds the same text, so nothing rebuilds).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rtl/rtl_table.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zv_contract_gen <header file>\n";
        return 1;
    }
    std::string text = rtl_ContractHeaderText();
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
