// Minimal bodies of the IR interface until it exists: no code generator, no
// output file.
#include "ast/ir.hpp"

void ir_Init() {}
void ir_End() {}
bool ir_BeginOutput() { return true; }
void ir_FinishOutput() {}
// What the 32-bit assembler generator answers; the mangler asks only there.
std::string ir_FramePointerName() { return "ebp"; }
void ir_PlaceLocal(SYMBOL*, SYMBOL*) {}
