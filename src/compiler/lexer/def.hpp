// The define store's entry points used outside the preprocessor.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

// Adds a text define (name, value of the given length, value callback or
// null, DEF_FLAG bits); null when it could not be added.
SYMBOL* def_AddText(const char* name, const char* value, int64_t length, DEF_VALUE_CB callback, int64_t flags);
