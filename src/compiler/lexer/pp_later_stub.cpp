// Conditional compilation and pragmas until they are written: the module
// start and end do nothing, and each directive reports error 17 "Syntax
// error" and leaves its line to the directive tail.
#include "core/error.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser_pp.hpp"

namespace {

void notAvailable() {
    err_Report(17);
    parser_SkipUntil(TOKEN_EOL, false, 0, false);
}

}  // namespace

void pp_CondInit() { ppCtx.condLevel = 0; }
void pp_CondEnd() {}
void pp_IfDirective() { notAvailable(); }
void pp_ElseDirective() { notAvailable(); }
void pp_EndIf() { notAvailable(); }
void pp_Assert() { notAvailable(); }
void pp_PragmaInit() {}
void pp_PragmaEnd() {}
void pp_Pragma() { notAvailable(); }
