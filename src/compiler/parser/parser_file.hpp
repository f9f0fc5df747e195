// The parser's per-module state and its file loop, as the compiler core
// calls them.
#pragma once

void parser_ModuleInit();
void parser_ModuleEnd();
// Parses the current lexer context's input to its end.
void parser_ParseFile();

// Until the parser exists: a loop that stands in for the file loop (set by
// tests; null runs none).
using PARSER_FILELOOP = void (*)();
void parser_SetFileLoop(PARSER_FILELOOP loop);
