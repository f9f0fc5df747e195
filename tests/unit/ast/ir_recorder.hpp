// The recording code generator of the tree-layer tests: an IR_BACKEND whose
// every slot logs its call and operands as one short line of text, so that
// a test loads trees and compares the call sequence with the expected one.
//
// Line forms: the slot name, then its operands. Operands are written
//   5  2.5          IMM (integer, float)
//   X  X+8          VAR (symbol name plus offset)
//   @X  @X+8        OFS (the address of a symbol)
//   r0              REG (its number)
//   [r0+8]  [8]     PTR (base and offset; no base for an absolute address)
//   X+4[r1]  [r1]   IDX (symbol, offset and index operand; no symbol when
//                   the index holds the whole address)
// Temporaries and anonymous labels print as $t0, $t1 ... and $L0, $L1 ... in
// the order they first appear, so expected lines do not depend on the
// generated names. With types on, each operand is followed by ":" and the
// type's text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ast/ir.hpp"

namespace irrec {

// Installs the recording table for the module (ir_Init) and clears the
// log; caps are the capability bits its Create sets.
void install(int64_t caps = IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
void uninstall();
// Also records the operand constructors (MakeRegisterOperand ...).
void recordConstructors(bool on);
// Operands carry their type text.
void showTypes(bool on);
// Leaves this slot empty (null) in the installed table; install again to
// restore it.
void clearSlot(const char* name);

const std::vector<std::string>& lines();
void clear();
// The lines joined with "\n", for a readable failure.
std::string text();
// The lines that start with the prefix.
std::vector<std::string> linesStartingWith(const std::string& prefix);

}  // namespace irrec
