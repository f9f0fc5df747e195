// What the runtime-library interface's stand-in (src/compiler/rtl/rtl_stub.cpp)
// records, for tests until the runtime-library interface exists.
#pragma once

struct AST_NODE;

// The service that built the call ("ProgramInit", "ProgramEnd",
// "DataRestore"); "" for other nodes. The reset forgets every call.
const char* rtl_StubCallName(const AST_NODE* call);
void rtl_StubReset();
