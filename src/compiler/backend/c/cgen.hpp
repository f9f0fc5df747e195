// The C code generator: the IR_BACKEND table that writes one C file per
// module for gcc ("-gen gcc").
#pragma once
#include "ast/ir.hpp"

extern const IR_BACKEND cgen_Backend;
