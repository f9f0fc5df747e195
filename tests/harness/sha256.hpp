// SHA-256 of a byte string, for comparing program output files by hash.
#pragma once
#include <string>

namespace harness {

// The digest as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& data);

}  // namespace harness
