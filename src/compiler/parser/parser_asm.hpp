// Parser internals of inline assembly: the static word lists and the line parser.
#pragma once
#include <cstddef>

// The operator words and x86 mnemonics that stay text in an ASM line.
extern const char* const parserAsmKeywordWords[];
extern const size_t parserAsmKeywordCount;
// The x86 and x86-64 register and operand-size names.
extern const char* const parserAsmRegisterNames[];
extern const size_t parserAsmRegisterCount;

struct AST_ASMITEM;

// Frees the tables built from the word lists above; the next ASM line builds
// them again.
void parser_ResetReservedWords();

// Appends the items of one line of assembly text, up to its end, a comment or
// END, to the chain first..last; a line break item goes before them when the
// chain already holds items of earlier lines.
void parser_AsmLine(AST_ASMITEM*& first, AST_ASMITEM*& last);
