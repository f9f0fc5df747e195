// Signature texts and mangled names are not built yet: empty answers until then.
#include "core/error_symq.hpp"

std::string mangle_GetName(SYMBOL*) { return {}; }
