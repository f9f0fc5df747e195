// The reserved-word table and its keyword symbols, the built-in constants
// FALSE and TRUE, and the target's C variable-argument type.
#include <string>

#include "core/core.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

// Fills the symbol tables with the names the language brings along, starting from a static table
// of words. The set-up functions read the dialect when they are called, because it decides which
// rows are entered and which names get a "__" prefix, so the language option must be set before
// them. sym_KeywordName goes the opposite way, from token id to text, and reads the table, not the
// symbols.
constexpr int64_t KW = SYM_KWCLASS_KEYWORD;
constexpr int64_t QW = SYM_KWCLASS_QUIRKWORD;
constexpr int64_t OP = SYM_KWCLASS_OPERATOR;
// Flag column of the table. Q puts "__" before the name in the qb dialect, S gives the word a
// string type and marks it suffixed, O keeps the row out of the other dialects. SCREEN shows Q and
// O together: qb gets __SCREEN as 510 and SCREEN as 511, while the other dialects get one SCREEN,
// as 510.
constexpr int64_t Q = SYM_KWFLAG_QBPREFIX;
constexpr int64_t S = SYM_KWFLAG_STRING;
constexpr int64_t O = SYM_KWFLAG_QBONLY;

}  // namespace

// Name, token id, token class, flags; a row without a name ends the table.
const KEYWORD_ENTRY symKeywordTable[SYM_KEYWORD_ROWS] = {
    {"AND", 288, OP, 0}, {"OR", 289, OP, 0}, {"ANDALSO", 290, OP, 0},
    {"ORELSE", 291, OP, 0}, {"XOR", 292, OP, 0}, {"EQV", 293, OP, 0},
    {"IMP", 294, OP, 0}, {"NOT", 295, OP, 0}, {"MOD", 296, OP, 0},
    {"SHL", 297, OP, Q}, {"SHR", 298, OP, Q}, {"NEW", 389, OP, Q},
    {"DELETE", 390, OP, Q}, {"REM", 260, KW, 0}, {"DIM", 308, KW, 0},
    {"ABS", 448, KW, 0}, {"SGN", 449, KW, 0}, {"FIX", 450, KW, 0},
    {"FRAC", 451, KW, Q}, {"INT", 461, KW, 0}, {"STATIC", 307, KW, 0},
    {"SHARED", 312, KW, 0}, {"BOOLEAN", 356, KW, Q}, {"BYTE", 357, KW, Q},
    {"UBYTE", 358, KW, Q}, {"SHORT", 359, KW, Q}, {"USHORT", 360, KW, Q},
    {"INTEGER", 361, KW, 0}, {"UINTEGER", 362, KW, Q}, {"LONG", 363, KW, 0},
    {"ULONG", 364, KW, Q}, {"LONGINT", 365, KW, Q}, {"ULONGINT", 366, KW, Q},
    {"SINGLE", 367, KW, 0}, {"DOUBLE", 368, KW, 0}, {"STRING", 369, KW, S},
    {"ZSTRING", 370, KW, Q}, {"WSTRING", 371, KW, Q}, {"UNSIGNED", 375, KW, Q},
    {"ANY", 372, KW, 0}, {"PTR", 373, KW, Q}, {"POINTER", 374, KW, Q},
    {"TYPEOF", 377, KW, Q}, {"WHILE", 273, KW, 0}, {"UNTIL", 274, KW, 0},
    {"WEND", 275, KW, 0}, {"CONTINUE", 276, KW, Q}, {"CBOOL", 401, KW, Q},
    {"CBYTE", 402, KW, Q}, {"CSHORT", 404, KW, Q}, {"CINT", 406, KW, 0},
    {"CLNG", 408, KW, 0}, {"CLNGINT", 410, KW, Q}, {"CUBYTE", 403, KW, Q},
    {"CUSHORT", 405, KW, Q}, {"CUINT", 407, KW, Q}, {"CULNG", 409, KW, Q},
    {"CULNGINT", 411, KW, Q}, {"CSNG", 412, KW, 0}, {"CDBL", 413, KW, 0},
    {"CSIGN", 414, KW, Q}, {"CUNSG", 415, KW, Q}, {"CPTR", 416, KW, Q},
    {"CAST", 417, KW, Q}, {"CALL", 395, KW, 0}, {"BYVAL", 319, KW, 0},
    {"BYREF", 320, KW, 0}, {"AS", 376, KW, 0}, {"DECLARE", 334, KW, 0},
    {"GOTO", 393, KW, 0}, {"CONST", 335, KW, 0}, {"FOR", 281, KW, 0},
    {"STEP", 282, KW, 0}, {"NEXT", 283, KW, 0}, {"TO", 284, KW, 0},
    {"TYPE", 336, KW, 0}, {"UNION", 337, KW, Q}, {"END", 340, KW, 0},
    {"SUB", 345, KW, 0}, {"FUNCTION", 346, KW, 0}, {"CDECL", 382, KW, 0},
    {"STDCALL", 383, KW, 0}, {"__THISCALL", 384, KW, 0}, {"__FASTCALL", 385, KW, 0},
    {"PASCAL", 381, KW, 0}, {"ALIAS", 386, KW, 0}, {"LIB", 387, KW, 0},
    {"LET", 391, KW, 0}, {"EXIT", 277, KW, 0}, {"DO", 278, KW, 0},
    {"LOOP", 279, KW, 0}, {"RETURN", 392, KW, 0}, {"IF", 266, KW, 0},
    {"THEN", 267, KW, 0}, {"ELSE", 268, KW, 0}, {"ELSEIF", 269, KW, 0},
    {"ENDIF", 314, KW, 0}, {"SELECT", 270, KW, 0}, {"CASE", 271, KW, 0},
    {"IS", 272, KW, 0}, {"USING", 287, KW, 0}, {"LEN", 465, QW, 0},
    {"PEEK", 467, KW, 0}, {"POKE", 468, KW, 0}, {"SWAP", 469, KW, 0},
    {"COMMON", 311, KW, 0}, {"ENUM", 338, KW, 0}, {"ASM", 344, KW, Q},
    {"EXTERN", 306, KW, Q}, {"WITH", 280, KW, Q}, {"SCOPE", 285, KW, Q},
    {"PUBLIC", 378, KW, Q}, {"PRIVATE", 379, KW, Q}, {"PROTECTED", 380, KW, Q},
    {"PROCPTR", 398, KW, Q}, {"NAMESPACE", 286, KW, Q}, {"EXPORT", 341, KW, Q},
    {"IMPORT", 342, KW, Q}, {"OVERLOAD", 388, KW, Q}, {"CONSTRUCTOR", 347, KW, Q},
    {"DESTRUCTOR", 348, KW, Q}, {"OPERATOR", 349, KW, Q}, {"PROPERTY", 350, KW, Q},
    {"CLASS", 339, KW, Q}, {"EXTENDS", 351, KW, Q}, {"IMPLEMENTS", 352, KW, Q},
    {"BASE", 353, KW, Q}, {"VIRTUAL", 354, KW, Q}, {"ABSTRACT", 355, KW, Q},
    {"VAR", 309, KW, Q}, {"IIF", 503, KW, Q}, {"VA_FIRST", 497, KW, Q},
    {"DATA", 447, QW, 0}, {"FIELD", 493, QW, 0}, {"LOCAL", 500, QW, 0},
    {"DEFINED", 315, QW, 0}, {"SIZEOF", 466, QW, Q}, {"STRPTR", 397, QW, 0},
    {"VARPTR", 396, QW, 0}, {"DYNAMIC", 317, QW, 0}, {"INCLUDE", 316, QW, 0},
    {"GOSUB", 394, QW, 0}, {"DEFBYTE", 321, QW, Q}, {"DEFUBYTE", 322, QW, Q},
    {"DEFSHORT", 323, QW, Q}, {"DEFUSHORT", 324, QW, Q}, {"DEFINT", 325, QW, 0},
    {"DEFUINT", 326, QW, Q}, {"DEFLNG", 327, QW, 0}, {"DEFULNG", 328, QW, Q},
    {"DEFLONGINT", 329, QW, Q}, {"DEFULONGINT", 330, QW, Q}, {"DEFSNG", 331, QW, 0},
    {"DEFDBL", 332, QW, 0}, {"DEFSTR", 333, QW, 0}, {"OPTION", 343, QW, 0},
    {"EXPLICIT", 318, QW, Q}, {"SADD", 399, QW, 0}, {"ON", 498, QW, 0},
    {"ERROR", 499, QW, 0}, {"SIN", 452, QW, 0}, {"ASIN", 453, QW, Q},
    {"COS", 454, QW, 0}, {"ACOS", 455, QW, Q}, {"TAN", 456, QW, 0},
    {"ATN", 457, QW, 0}, {"SQR", 458, QW, 0}, {"LOG", 459, QW, 0},
    {"EXP", 460, QW, 0}, {"ATAN2", 462, QW, Q}, {"RESUME", 502, QW, 0},
    {"ERR", 501, QW, 0}, {"REDIM", 310, QW, 0}, {"ERASE", 494, QW, 0},
    {"LBOUND", 495, QW, 0}, {"UBOUND", 496, QW, 0}, {"STR", 423, QW, S},
    {"CVD", 424, QW, 0}, {"CVS", 425, QW, 0}, {"CVI", 426, QW, 0},
    {"CVL", 427, QW, 0}, {"CVSHORT", 428, QW, Q}, {"CVLONGINT", 429, QW, Q},
    {"MKD", 430, QW, S}, {"MKS", 431, QW, S}, {"MKI", 432, QW, S},
    {"MKL", 433, QW, S}, {"MKSHORT", 434, QW, Q}, {"MKLONGINT", 435, QW, Q},
    {"WSTR", 436, QW, Q}, {"MID", 437, QW, S}, {"INSTR", 438, QW, 0},
    {"INSTRREV", 439, QW, Q}, {"TRIM", 440, QW, Q}, {"RTRIM", 441, QW, S},
    {"LTRIM", 442, QW, S}, {"LCASE", 443, QW, S}, {"UCASE", 444, QW, S},
    {"RESTORE", 445, QW, 0}, {"READ", 446, QW, 0}, {"PRINT", 463, QW, 0},
    {"LPRINT", 464, QW, 0}, {"OPEN", 470, QW, 0}, {"CLOSE", 471, QW, 0},
    {"SEEK", 472, QW, 0}, {"PUT", 473, QW, 0}, {"GET", 474, QW, 0},
    {"ACCESS", 475, QW, 0}, {"WRITE", 476, QW, 0}, {"LOCK", 477, QW, 0},
    {"INPUT", 478, QW, 0}, {"WINPUT", 479, QW, Q}, {"OUTPUT", 480, QW, 0},
    {"BINARY", 481, QW, 0}, {"RANDOM", 482, QW, 0}, {"APPEND", 483, QW, 0},
    {"ENCODING", 484, QW, Q}, {"NAME", 485, QW, 0}, {"WIDTH", 491, QW, 0},
    {"COLOR", 492, QW, 0}, {"PRESERVE", 313, QW, 0}, {"SPC", 486, QW, 0},
    {"TAB", 487, QW, 0}, {"LINE", 488, QW, 0}, {"VIEW", 489, QW, 0},
    {"UNLOCK", 490, QW, 0}, {"CHR", 421, QW, S}, {"WCHR", 422, QW, Q},
    {"ASC", 420, QW, 0}, {"LSET", 418, QW, 0}, {"RSET", 419, QW, 0},
    {"PSET", 504, QW, 0}, {"PRESET", 505, QW, 0}, {"POINT", 506, QW, 0},
    {"CIRCLE", 507, QW, 0}, {"WINDOW", 508, QW, 0}, {"PALETTE", 509, QW, 0},
    {"SCREEN", 510, QW, Q}, {"SCREEN", 511, QW, O}, {"PAINT", 512, QW, 0},
    {"DRAW", 513, QW, 0}, {"IMAGECREATE", 514, QW, Q}, {"THREADCALL", 519, QW, Q},
    {"CVA_START", 515, KW, Q}, {"CVA_END", 517, KW, Q}, {"CVA_ARG", 516, KW, Q},
    {"CVA_COPY", 518, KW, Q},  
};

namespace {

// Reads the option on each call and keeps no copy, so the callers see the dialect that is set at
// that moment.
bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// In the qb dialect some built-in names carry the "__" prefix.
std::string qbName(const char* name, bool prefixed) { return prefixed ? std::string("__") + name : name; }

}  // namespace

// Enters one keyword among the members of the global namespace. The name should be in upper case
// already, because identifier lookup searches with an upper-cased key. Null means the symbol could
// not be made; the id and token class are filled in only on success.
SYMBOL* sym_AddKeyword(const char* name, int64_t id, int64_t tkclass, SYM_HASHTB* hashtb, DTYPE dtype,
                       SYM_ATTR attrib) {
    SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_KEEPCASE | SYM_NEWOPT_HASH, nullptr, &symCtx.globalNs.ns.members, hashtb,
                                SYMBOL_CLASS_KEYWORD, name, nullptr, dtype, nullptr, attrib, 0);
    if (!sym) return nullptr;
    sym->key.id = id;
    sym->key.tkclass = tkclass;
    return sym;
}

// Enters each row that applies to the current dialect. The result of sym_AddKeyword is not looked
// at, so a word that cannot be added is left out without a message.
void sym_InitKeywords() {
    bool qb = isQb();
    for (const KEYWORD_ENTRY& row : symKeywordTable) {
        // The array has a fixed number of slots; those without an initializer are zeroed, so their
        // null name marks the end of the used rows.
        if (!row.name) break;
        // Skipped before the name is built, so outside qb the second SCREEN row does not try to
        // enter a name that the first one has taken.
        if ((row.flags & SYM_KWFLAG_QBONLY) && !qb) continue;
        bool stringWord = (row.flags & SYM_KWFLAG_STRING) != 0;
        // In qb DELETE becomes __DELETE, while AND, which has no flag, stays as it is. __THISCALL
        // carries its underscores in the table itself and is the same in each dialect.
        std::string name = qbName(row.name, qb && (row.flags & SYM_KWFLAG_QBPREFIX));
        // The type and the suffix mark feed suffixClash in qb. MID is a string word, so a plain
        // variable of that name may stand beside it, while a suffixed string variable clashes. For
        // LEN, which has no type, it is the reverse: a plain variable clashes and a suffixed
        // integer one does not.
        sym_AddKeyword(name.c_str(), row.id, row.tkclass, nullptr, stringWord ? DTYPE(DTYPE_BASE_STRING) : DTYPE_INVALID,
                       stringWord ? SYM_ATTR(SYM_ATTR_SUFFIXED) : SYM_ATTR(0));
    }
}

// Gives the spelling in the table, so in qb the "__" prefix is missing from the result. An unknown
// id gives an empty string, not null. The search is linear.
const char* sym_KeywordName(int64_t tokenId) {
    // This loop does not stop at the end mark but tests the name in each row, so an unused slot,
    // whose id is zero, cannot match.
    for (const KEYWORD_ENTRY& row : symKeywordTable)
        if (row.name && row.id == tokenId) return row.name;
    return "";
}

// Adds the two truth values as boolean literals; in qb they are named __FALSE and __TRUE, which
// leaves the plain names free.
void sym_AddBoolConsts() {
    bool qb = isQb();
    constexpr SYM_ATTR attrib = SYM_ATTR_LITERAL | SYM_ATTR_CONST;
    const std::string names[2] = {qbName("FALSE", qb), qbName("TRUE", qb)};
    // TRUE is -1, all bits set, so that a bitwise NOT turns each value into the other: NOT 0 is -1
    // and NOT -1 is 0.
    const int64_t values[2] = {0, -1};
    for (int i = 0; i < 2; ++i) {
        SYMBOL* sym = sym_AddConst(names[i].c_str(), DTYPE_BASE_BOOLEAN, nullptr, sym_ConstValInt(values[i]), attrib);
        // The mark is set after creation, and a constant that could not be added is passed over.
        if (sym) sym->state |= SYM_STATE_OVERRIDABLE;
    }
}

// The length is stored before forward references are resolved, so that the users retyped to this
// alias meet a finished symbol. The pending count spares the search when nothing waits. Null means
// the symbol could not be made, and then no reference is resolved.
SYMBOL* sym_AddTypeAlias(const char* name, DTYPE dtype, SYMBOL* subtype, int64_t length) {
    SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_TYPEDEF, name, nullptr, dtype,
                                subtype, 0, 0);
    if (!sym) return nullptr;
    sym->length = length;
    if (symCtx.fwdRefPending > 0) sym_ResolveFwdRefs(sym);
    return sym;
}

// Defines cva_list, or __cva_list in qb, in the form the target needs. The two pointer forms have
// the same type and size and differ in the type recorded for name mangling; the record forms are
// built by sym_AddVaListRecord.
void sym_InitVaListTypes() {
    std::string name = qbName("cva_list", isQb());
    switch (core_GetVaListKind()) {
        case 2:
            // any ptr marked as the code generator's own va_list
            sym_AddTypeAlias(name.c_str(), dtype_SetMangle(DTYPE_ONE_PTR, DTYPE_BASE_VA_LIST), nullptr,
                             coreEnv.pointerSize);
            break;
        case 3:
        case 4:
        // These three kinds share one call, and the kind is passed on so that the record's layout
        // can depend on it.
        case 5: sym_AddVaListRecord(name.c_str(), core_GetVaListKind()); break;
        // Takes in every kind not listed above, so an unexpected value still yields a usable
        // pointer type.
        default:
            // a plain pointer, mangled as a zstring pointer
            sym_AddTypeAlias(name.c_str(), dtype_SetMangle(DTYPE_ONE_PTR, DTYPE_BASE_ZSTRING), nullptr,
                             coreEnv.pointerSize);
            break;
    }
}
