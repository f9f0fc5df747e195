// The IR interface: the code generator chosen for the module, its output file
// and the operations the other subsystems call on it. Until the IR interface
// exists, ir_stub.cpp gives these minimal bodies.
#pragma once
#include <string>

struct SYMBOL;

// Copies the selected backend's table and runs its Create operation.
void ir_Init();
void ir_End();
// The backend's BeginOutput (creates coreEnv.outFileName; false on failure)
// and FinishOutput (writes and closes it).
bool ir_BeginOutput();
void ir_FinishOutput();
// The active code generator's FramePointerName: the text that stands for a
// stack-frame variable of the 32-bit assembler generator.
std::string ir_FramePointerName();
// The code generator's PlaceLocal for a temporary made while proc is generated.
void ir_PlaceLocal(SYMBOL* proc, SYMBOL* var);
