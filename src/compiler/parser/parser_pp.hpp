// The parser services the preprocessor calls: reading a name, error recovery
// to a stop token, and comments after a directive.
#pragma once
#include <cstdint>

struct SYMBOL;
struct SYM_CHAIN;

// The chain of symbols named by the current identifier token; the name stays
// current. qualifier receives the namespace or type that qualified it (null).
SYM_CHAIN* parser_Identifier(SYMBOL** qualifier, int64_t options);
// Skips tokens (read with flags) while tracking "(" ")" and "{" "}" nesting:
// stops at stop (-1 none) at nesting 0, at the end of the line and of the
// file, and at ":" or a comment start unless stop is the end of the line;
// with comma also at "," at nesting 0. consume: a reached stop token is
// skipped (the end of the file never is).
void parser_SkipUntil(int64_t stop, bool consume, int64_t flags, bool comma);
// True when the current token starts a comment, which is then consumed up
// to (not including) the end of the line.
bool parser_Comment(int64_t flags);
