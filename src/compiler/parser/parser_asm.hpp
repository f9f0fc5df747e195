// Parser internals of inline assembly: the static word lists and the line parser.
#pragma once
#include <cstddef>

// The operator words and x86 mnemonics that stay text in an ASM line.
extern const char* const parserAsmKeywordWords[];
extern const size_t parserAsmKeywordCount;
// The x86 and x86-64 register and operand-size names.
extern const char* const parserAsmRegisterNames[];
extern const size_t parserAsmRegisterCount;

// One line of assembly text up to its end, a comment or END: one ASM
// statement when the line gave any item.
void parser_AsmLine();
