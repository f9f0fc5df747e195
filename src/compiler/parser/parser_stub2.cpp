// The parser entry points the compiler core calls, until the parser exists.
#include "parser/parser_file.hpp"

namespace {

PARSER_FILELOOP fileLoop = nullptr;

}  // namespace

void parser_SetFileLoop(PARSER_FILELOOP loop) { fileLoop = loop; }

void parser_ModuleInit() {}
void parser_ModuleEnd() {}

void parser_ParseFile() {
    if (fileLoop) fileLoop();
}
