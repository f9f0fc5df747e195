// The 32-bit x86 code generator: the IR_BACKEND table that writes one GNU as
// Intel-syntax assembler file per module ("-gen gas").
#pragma once
#include "ast/ir.hpp"

extern const IR_BACKEND x86_Backend;
