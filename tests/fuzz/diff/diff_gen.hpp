// Differential tester: random well-defined programs, their model and their
// text. A program is a list of checks; each check is written three times:
// with its leaves as literals (folded by the compiler), with its leaves read
// from variables (computed at run time), and with some leaves literals and the
// others variables (the rewrites of an operation with one constant operand);
// all three must print the same.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace diff {

// Value classes the generator builds expressions of.
enum DIFF_CLASS { DIFF_INT, DIFF_FLT, DIFF_STR, DIFF_BOOL, DIFF_WSTR };

// A leaf: a typed value. In constant mode it is the literal text, in variable
// mode a global set to that literal before the check runs. A leaf with a
// fixed name (a parameter, a field) is that name in both modes.
struct DIFF_LEAF {
    DIFF_CLASS cls = DIFF_INT;
    std::string type;     // the language's type name
    std::string lit;      // literal expression of the value
    bool smallFloat = false;  // a float whose value converts to any integer type
    std::string name;     // fixed name, or empty
    bool mixConst = false;  // a literal in the mixed form, else a variable
    bool mixName = false;   // with mixConst: a CONST declared with the literal
};

// An expression node: a template with $0..$9 for its operands, or a leaf.
struct DIFF_EXPR {
    DIFF_CLASS cls = DIFF_INT;
    int leaf = -1;            // index into the check's leaves when a leaf
    std::string tmpl;         // operator template when not a leaf
    std::vector<DIFF_EXPR> kids;
};

enum DIFF_CHECK_KIND {
    DIFF_CHECK_EXPR,    // an expression stored, printed
    DIFF_CHECK_IF,      // IF/ELSEIF/ELSE, single-line IF and IIF
    DIFF_CHECK_SELECT,  // SELECT CASE on numbers or strings
    DIFF_CHECK_FOR,     // FOR with its bounds and step, EXIT and CONTINUE
    DIFF_CHECK_LOOP,    // WHILE and DO loops
    DIFF_CHECK_PROC,    // a function with BYVAL/BYREF numbers and strings
    DIFF_CHECK_ARRAY,   // a fixed array indexed by leaves
    DIFF_CHECK_RECORD,  // a record's fields, also through a BYREF parameter
    DIFF_CHECK_ASSIGN,  // compound assignments (+=, shl=, &= ...) in a row
    DIFF_CHECK_PRESSURE,  // a chain of more terms than registers, with calls, IIF, divisions, shifts
    DIFF_CHECK_POINTER,   // an array through pointers: offsets, indexing, differences, stores
    DIFF_CHECK_PROCPTR,   // functions called through procedure pointers, also passed as arguments
    DIFF_CHECK_REDIM,     // a dynamic array: REDIM, REDIM PRESERVE, ERASE, its bounds
    DIFF_CHECK_JUMP,      // SELECT CASE AS CONST over a dense run of values, ON ... GOTO
    DIFF_CHECK_STRFN,     // string built-ins: INSTRREV, ANY sets, MID and LSET statements, VAL forms
    DIFF_CHECK_WSTR,      // wide strings through the string built-ins
    DIFF_CHECK_METHODS,   // a record with constructors, methods and operators
    DIFF_CHECK_ONERROR,   // run-time errors caught by ON ERROR, RESUME and RESUME NEXT (dialect programs)
    DIFF_CHECK_GOSUB,     // GOSUB and RETURN, ON ... GOSUB (dialect programs)
    DIFF_CHECK_KIND_COUNT
};

struct DIFF_CHECK {
    int id = 0;
    DIFF_CHECK_KIND kind = DIFF_CHECK_EXPR;
    std::vector<DIFF_LEAF> leaves;
    std::vector<DIFF_EXPR> exprs;
    std::vector<std::string> types;   // kind-specific types
    std::vector<int64_t> nums;        // kind-specific numbers
    std::vector<std::string> texts;   // kind-specific literal texts
};

struct DIFF_PROGRAM {
    uint64_t seed = 0;
    std::string dialect;  // "-lang" of the program; empty: the default dialect
    std::vector<DIFF_CHECK> checks;
};

// Areas the generator leaves out (each for a reason given in diff_gen.cpp).
struct DIFF_OPTIONS {
    int checks = 12;   // checks per program
    int depth = 4;     // deepest expression
    int areaChecks = 4;  // checks of the further areas after the others (pointers, REDIM, methods ...)
    std::string dialect;   // "zvlite", "qb": the further checks are GOSUB and ON ERROR ones, compiled with -ex
    // floating-point values only stored, compared with each other, converted
    // and printed, never computed: where the x87 keeps a computed value at
    // extended precision until it is stored, folded and computed forms of an
    // operation, and two generators, may round it differently
    bool exactFloat = false;
    bool pressure = false;  // every check a register-pressure chain
};

// A random program of the seed.
DIFF_PROGRAM diff_Generate(uint64_t seed, const DIFF_OPTIONS& opts);

// The program's source text.
std::string diff_Render(const DIFF_PROGRAM& prog);

// The zvc options the program is compiled with (its dialect, error checks).
std::vector<std::string> diff_CompileOptions(const DIFF_PROGRAM& prog);

// Number of nodes of an expression.
int diff_ExprSize(const DIFF_EXPR& e);

}  // namespace diff
