// The error reporter names procedures and parameters through the symbol table.
#include <gtest/gtest.h>

#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/symbols.hpp"

namespace {

TEST(SymErrText, ParameterLocationNamesProcedureAndParameter) {
    core_SetDefaults();
    err_Init();
    SYMBOL proc{}, a{}, n{};
    char procName[] = "FOO", aName[] = "A", nName[] = "N";
    proc.cls = SYMBOL_CLASS_PROC;
    proc.name = procName;
    a.name = aName;
    n.name = nName;
    a.next = &n;
    proc.proc.params.head = &a;
    proc.proc.params.tail = &n;

    err_PushParamLocation(&proc, 0, 2, nullptr);
    EXPECT_EQ(err_ParamLocationText(nullptr), "at parameter 2 (N) of FOO()");
    err_PopParamLocation();

    // a method's hidden instance is not counted
    proc.pattrib = static_cast<SYM_PROC_FLAGS>(proc.pattrib | SYM_PROC_FLAGS_METHOD);
    err_PushParamLocation(&proc, 0, 2, nullptr);
    EXPECT_EQ(err_ParamLocationText(nullptr), "at parameter 1 (N) of FOO()");
    err_PopParamLocation();
    err_End();
}

}  // namespace
