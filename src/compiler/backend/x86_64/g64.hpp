// The 64-bit x86 code generator: the IR_BACKEND table that writes one GNU
// assembler file in Intel syntax per module ("-gen gas64").
#pragma once
#include "ast/ir.hpp"

extern const IR_BACKEND g64_Backend;
