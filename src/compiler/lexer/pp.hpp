// The preprocessor's entry points called by the lexer: directive detection
// after a token becomes current, and the expansion of a define met by the
// identifier reader.
#pragma once
#include <cstdint>
#include <string>

struct SYMBOL;

void pp_Init();
void pp_End();
// Runs a directive when the current token is a "#" that starts a line.
void pp_Check();
// Puts the expansion of the define in front of the unread input; true when
// the identifier was replaced. beingExpanded: the define whose text was being
// read when the identifier started.
bool pp_ExpandMacro(SYMBOL* define, SYMBOL* beingExpanded);
// The current #if nesting level (0 outside any #if).
int64_t pp_CondLevel();
// "TYPEOF ( operand )" at the current token: the upper-cased text of the
// operand's type.
std::string pp_TypeOfText();
// Forgets which defines have expansion text pending in the current lexer
// context (a context taken up afresh).
void pp_ForgetExpansions();
