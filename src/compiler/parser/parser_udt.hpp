// The parsers of a TYPE or UNION body: the type's creation with its body and
// END line, FIELD alignment, and the member parsers, each given the type and
// the access section (VISPRIVATE or VISPROTECTED, or 0 for public).
#pragma once
#include <cstdint>
#include <string>

#include "symbols/symbols.hpp"

// Creates the type (parent: the type an anonymous one is nested in) and
// parses its body and END line; scopeOpened: the type's own scope was open.
SYMBOL* parser_UdtCreate(SYMBOL* parent, const std::string& name, const std::string& alias, bool isUnion,
                         int64_t align, SYMBOL* base, int64_t stringKind, bool* scopeOpened);
// FIELD = n (FIELD current): the packing alignment, 0 for the default.
int64_t parser_UdtFieldAlign();
// name [dims] [: bits] AS type [= initialiser]
void parser_UdtField(SYMBOL* udt, int64_t access);
// AS type name [dims] [: bits], name ...
void parser_UdtFieldListAs(SYMBOL* udt, int64_t access);
// DIM or REDIM (isRedim: the field is a dynamic array) before a field.
void parser_UdtDimField(SYMBOL* udt, int64_t access, bool isRedim);
// After STATIC: a static member variable.
void parser_UdtStaticMember(SYMBOL* udt, int64_t access);
// CONST or ENUM inside the body.
void parser_UdtConstOrEnum(SYMBOL* udt, int64_t access);
