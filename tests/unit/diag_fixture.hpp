// Diagnostics printed since a fixture last cleared them. One store serves
// every folder's fixtures, so fixtures of several folders can share a
// translation unit.
#pragma once

#include <string>

namespace zvtest {

inline std::string diagnostics;
inline void captureDiagnostics(const std::string& text) { diagnostics += text; }

}  // namespace zvtest
