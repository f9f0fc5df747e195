// What a procedure header hands to the declaration rules: the header's
// values, and the checks of operators, properties and copy constructors.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

struct PROC_HEADER {
    int64_t keyword = 0;           // SUB, FUNCTION, CONSTRUCTOR, DESTRUCTOR, OPERATOR, PROPERTY
    SYMBOL* owner = nullptr;       // namespace or record type, null for the global namespace
    bool qualified = false;        // a definition named with a prefix (Ns.name, Type.name)
    bool isDeclare = false;        // a prototype
    bool inType = false;           // declared inside a TYPE body
    std::string name;
    std::string alias;
    SYMBOL* earlier = nullptr;     // an earlier procedure of the name
    int64_t op = -1;               // AST_OP of an OPERATOR
    int64_t callconv = 0;
    bool convGiven = false;
    DTYPE dtype = DTYPE_BASE_ANY;  // result (ANY: none)
    SYMBOL* subtype = nullptr;
    int64_t fpmode = SYM_FPRETMODE_DEFAULT;
    bool isGet = false;            // a PROPERTY with a result
    bool indexed = false;
};

// Adds the prototype, or joins the definition to its declaration (or adds it);
// the procedure, or null when it is rejected.
SYMBOL* parser_ProcDeclareOrDefine(SYMBOL* proc, PROC_HEADER& h, int64_t options);
// The copy rule of constructors and LET: a BYVAL parameter of the owner's own type.
bool parser_IsCloningByval(SYMBOL* owner, SYMBOL* proc, int64_t options);
// The parameter and result rules of an operator overload.
bool parser_OperatorDeclCheck(SYMBOL* owner, int64_t op, SYMBOL* proc, DTYPE dtype, SYMBOL* subtype);
void parser_PropertyParamCheck(SYMBOL* proc, bool isGet);
