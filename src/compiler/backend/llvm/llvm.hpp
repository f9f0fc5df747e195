// The LLVM code generator: the IR_BACKEND table that writes one LLVM IR file
// per module for llc ("-gen llvm").
#pragma once
#include "ast/ir.hpp"

extern const IR_BACKEND llvm_Backend;
