// The runtime-library services that the symbol table uses. rtl_stub.cpp
// holds stand-in bodies until the runtime-library interface exists.
#pragma once

#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;

// A call of "zv_ArrayRedimTo" that gives dst the bounds of src (with the
// element type's constructor and destructor) and its error check; null when
// an argument cannot be attached.
AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE dtype, SYMBOL* subtype);
