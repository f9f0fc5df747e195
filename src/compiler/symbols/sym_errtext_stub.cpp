// Signature texts and mangled names are not built yet: empty answers until then.
#include "core/error_symq.hpp"

std::string sym_ProcTypeText(SYMBOL*) { return {}; }
std::string sym_ProcPrototypeText(SYMBOL*) { return {}; }
std::string mangle_GetName(SYMBOL*) { return {}; }
