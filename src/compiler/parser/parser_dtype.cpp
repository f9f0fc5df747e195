// Data-type specifications: the base-type keywords, INTEGER<bits>, the names
// of types, enums and type aliases, TYPEOF(...), procedure-pointer types,
// fixed sizes ("* n"), CONST, UNSIGNED, PTR / POINTER, the C++ mangling ALIAS,
// and the operand of TYPEOF, SIZEOF and LEN that may be a type or an
// expression.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Reads a type from the token stream and delivers it as a dtype, a subtype symbol, a length and a
// fixed-length mark. parser_DataType is the centre: it takes the prefixes, then a keyword, a
// procedure signature or a name, then a size or pointer levels, and settles the length last
// because those suffixes change it. The operand routine tries this first and falls back to an
// expression, with parserCtx.pendingChain carrying a name already looked up from one attempt to
// the other. After most errors a usable type is substituted, so callers can carry on.
bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// The plain base type of a keyword; -1 for a word that is none.
int64_t keywordBase(int64_t id) {
    // INTEGER and UINTEGER are left out and give -1, since they may be followed by a bit count;
    // parser_DataType handles them separately.
    switch (id) {
        case TOKEN_ANY: return DTYPE_BASE_ANY;
        case TOKEN_BOOLEAN: return DTYPE_BASE_BOOLEAN;
        case TOKEN_BYTE: return DTYPE_BASE_BYTE;
        case TOKEN_UBYTE: return DTYPE_BASE_UBYTE;
        case TOKEN_SHORT: return DTYPE_BASE_SHORT;
        case TOKEN_USHORT: return DTYPE_BASE_USHORT;
        case TOKEN_LONG: return DTYPE_BASE_LONG;
        case TOKEN_ULONG: return DTYPE_BASE_ULONG;
        case TOKEN_LONGINT: return DTYPE_BASE_LONGINT;
        case TOKEN_ULONGINT: return DTYPE_BASE_ULONGINT;
        case TOKEN_SINGLE: return DTYPE_BASE_SINGLE;
        case TOKEN_DOUBLE: return DTYPE_BASE_DOUBLE;
        case TOKEN_STRING: return DTYPE_BASE_STRING;
        case TOKEN_ZSTRING: return DTYPE_BASE_ZSTRING;
        case TOKEN_WSTRING: return DTYPE_BASE_WSTRING;
        default: return -1;
    }
}

// After any other keyword an ALIAS token is left unread for the caller. Names of a TYPE or UNION
// do not pass through here: namedType calls mangleAlias directly.
bool mayTakeMangleAlias(int64_t base) {
    switch (base) {
        case DTYPE_BASE_ANY:
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_UDT: return true;
        default: return false;
    }
}

// ALIAS "long", "char" or "__builtin_va_list" after a type: its C++ mangling.
void mangleAlias(DTYPE& dtype, SYMBOL* subtype) {
    if (lex_CurrentToken(0) != TOKEN_ALIAS) return;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (lex_CurrentClass(0) != TOKEN_CLASS_STRING) {
        err_Report(17);
        return;
    }
    // Copied before the token is skipped, because the text belongs to the current token.
    std::string text = lex_CurrentText();
    lex_SkipToken(0);
    int64_t base = dtype_Base(dtype);
    if (text.empty()) {
        err_Report(304);
    } else if (text == "long") {
        if (base != DTYPE_BASE_LONG && base != DTYPE_BASE_ULONG) {
            err_Report(17);
        } else if (core_IsTarget64Bit() && !(coreEnv.targetFlags & TARGET_FLAG_UNIX)) {
            // Only on a 64-bit target without the Unix flag does "long" change anything; on the
            // others it is accepted and the type stays as it was. The base type is kept and only
            // the mangling differs.
            dtype = dtype_SetMangle(dtype, base == DTYPE_BASE_LONG ? DTYPE_BASE_INTEGER : DTYPE_BASE_UINTEGER);
        }
    } else if (text == "char") {
        if (base == DTYPE_BASE_ANY || base == DTYPE_BASE_BYTE || base == DTYPE_BASE_UBYTE)
            dtype = dtype_SetMangle(dtype, DTYPE_BASE_ZSTRING);
        else
            err_Report(17);
    } else if (text == "__builtin_va_list" || text == "__builtin_va_list[]") {
        if (base == DTYPE_BASE_ANY) {
            dtype = dtype_SetMangle(dtype, DTYPE_BASE_VA_LIST);
        } else if (base == DTYPE_BASE_UDT && sym_IsUdtClass(subtype)) {
            dtype = dtype_SetMangle(dtype, DTYPE_BASE_VA_LIST);
            // The kind is written into the type symbol itself, so it holds for every use of that
            // type and not just for this declaration. The old kind bits are cleared first so that
            // two kinds cannot mix.
            subtype->udt.udtflags = (subtype->udt.udtflags & ~uint32_t(SYM_UDTFLAGS_VALISTMASK)) |
                                    uint32_t((core_GetVaListKind() << SYM_UDTFLAGS_VALISTSHIFT) &
                                             SYM_UDTFLAGS_VALISTMASK);
        } else {
            err_Report(17);
        }
    } else {
        err_Report(17);
    }
}

// INTEGER<bits> / UINTEGER<bits>: the current token is "<".
DTYPE sizedInteger(bool isUnsigned) {
    lex_SkipToken(0);
    // The expression must stop at ">", or the closing bracket would be read as a comparison. In
    // INTEGER<32> it ends after 32, which then selects LONG.
    int64_t bits = parser_RequireConstant(parser_ExpressionNoGreater(), DTYPE_BASE_INTEGER);
    if (!lex_Match(TOKEN_GT, 0)) err_Report(309);
    return parser_IntTypeFromBits(bits, isUnsigned);
}

// The first TYPE, UNION, ENUM or type alias of the chain (homonyms included).
SYMBOL* typeInChain(SYM_CHAIN* chain) {
    for (SYM_CHAIN* c = chain; c; c = c->next) {
        sym_ChainCheck(c);
        // Going through the homonyms as well means that a variable listed before a type of the
        // same name does not hide the type.
        for (SYMBOL* s = c->sym; s; s = s->homnext) {
            switch (s->cls) {
                case SYMBOL_CLASS_STRUCT:
                case SYMBOL_CLASS_CLASS:
                case SYMBOL_CLASS_ENUM:
                case SYMBOL_CLASS_TYPEDEF: return s;
                default: break;
            }
        }
    }
    return nullptr;
}

bool isValueClass(const SYMBOL* s) {
    return s && (s->cls == SYMBOL_CLASS_CONST || s->cls == SYMBOL_CLASS_VAR || s->cls == SYMBOL_CLASS_FIELD ||
                 s->cls == SYMBOL_CLASS_PARAM);
}

// A name at the current token that names a type: its type, subtype and
// length; false (and, with operand, a value chain cached for the expression
// parser) when it names none.
bool namedType(DTYPE& dtype, SYMBOL*& subtype, int64_t& length, bool& fixedLen, int64_t options) {
    int64_t id = lex_CurrentToken(0);
    if (id == '.') {
        // inside WITH a single "." starts a member of the WITH record
        if (parserCtx.withStmt && lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) != '.') return false;
    } else if (!parser_IsNameClass(lex_CurrentClass(0))) {
        return false;
    }
    bool operand = (options & TYPE_OPT_OPERAND) != 0;
    // An operand is looked up without reporting, since a name that is no type may still be a valid
    // expression.
    int64_t idopts = PARSER_IDOPT_TYPEQUAL | PARSER_IDOPT_STATICONLY | (operand ? int64_t(0) : int64_t(PARSER_IDOPT_REPORT));
    SYMBOL* base = nullptr;
    SYM_CHAIN* chain = parser_Identifier(&base, idopts);
    if (!chain) return false;
    SYMBOL* type = typeInChain(chain);
    if (!type) {
        // The current token is not skipped on this path, so the expression parser starts at the
        // same name and finds the chain ready.
        if (operand && isValueClass(chain->sym)) parserCtx.pendingChain = chain;
        return false;
    }
    // Drops a chain left from an earlier attempt, which would otherwise be applied to the wrong
    // name.
    if (operand) parserCtx.pendingChain = nullptr;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    switch (type->cls) {
        case SYMBOL_CLASS_ENUM:
            dtype = DTYPE_BASE_ENUM;
            subtype = type;
            length = dtype_Info(DTYPE_BASE_ENUM).size;
            break;
        case SYMBOL_CLASS_TYPEDEF:
            if (!sym_CheckAccess(type)) err_Report(202);
            dtype = type->dtype;
            subtype = type->subtype;
            length = type->length;
            // An alias of a sized string keeps its fixed-length mark, so parser_DataType does not
            // ask for a size again.
            fixedLen = (type->state & SYM_STATE_FIXEDLEN) != 0;
            break;
        // Only STRUCT and CLASS symbols get here, as typeInChain returns no other classes.
        default:
            dtype = DTYPE_BASE_UDT;
            subtype = type;
            length = type->length;
            mangleAlias(dtype, subtype);
            break;
    }
    return true;
}

// UNSIGNED applied to the base type read.
void makeUnsigned(DTYPE& dtype) {
    // PTR suffixes have not been read yet, so UNSIGNED INTEGER PTR passes. Only a name that
    // already stands for a pointer type fails here.
    if (dtype_IsPtr(dtype)) {
        err_Report(17);
        return;
    }
    switch (dtype_Base(dtype)) {
        // Only the base bits are exchanged, which keeps the const and mangling bits.
        case DTYPE_BASE_BYTE: dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_UBYTE; break;
        case DTYPE_BASE_SHORT: dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_USHORT; break;
        case DTYPE_BASE_INTEGER: dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_UINTEGER; break;
        case DTYPE_BASE_LONG:
            dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_ULONG;
            // A LONG mangled as INTEGER must change its mangling too, or the mangled name would
            // still be signed.
            if (dtype_Mangle(dtype) == DTYPE_BASE_INTEGER) dtype = dtype_SetMangle(dtype, DTYPE_BASE_UINTEGER);
            break;
        case DTYPE_BASE_LONGINT: dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_ULONGINT; break;
        default: err_Report(17); break;
    }
}

// "* n" after a string type.
void fixedSize(DTYPE& dtype, int64_t& length, bool& fixedLen, int64_t options) {
    lex_SkipToken(0);
    // The expression stops at "=", which starts the initialiser in a declaration such as DIM s AS
    // STRING * 10 = "abc".
    int64_t n = parser_RequireConstant(parser_ExpressionNoEquals(), DTYPE_BASE_INTEGER);
    fixedLen = true;
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_STRING:
            // A size below 1 is reported and replaced by 1, so the length stays positive.
            if (n < 1) {
                err_Report(17);
                n = 1;
            }
            // STRING becomes a separate base type whose length is one more than the size given:
            // STRING * 10 has length 11, while ZSTRING * 10 has length 10.
            dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_FIXSTRING;
            length = n + 1;
            break;
        case DTYPE_BASE_ZSTRING:
            if (n < 1) {
                err_Report(17);
                n = 1;
            }
            length = n;
            break;
        case DTYPE_BASE_WSTRING:
            if (n < 1) {
                err_Report(17);
                n = 1;
            }
            // The size counts characters but the length counts bytes: with characters of 2 bytes,
            // WSTRING * 10 has length 20.
            length = n * dtype_Info(DTYPE_BASE_WSTRING).size;
            break;
        default: err_Report(17); break;
    }
    if (options & TYPE_OPT_BYREF) err_Report(324);
}


// The ambiguity of a TYPEOF, SIZEOF or LEN operand named by one identifier:
// its first type-like and first value-like symbol.
struct AMBIG {
    SYMBOL* typeSym = nullptr;
    SYMBOL* valueSym = nullptr;
};

AMBIG ambigCollect() {
    AMBIG a;
    // Only a lone identifier directly before ")" can be ambiguous. For other operands both symbols
    // stay null, which silences warnAmbiguous.
    if (lex_CurrentClass(0) != TOKEN_CLASS_IDENTIFIER || lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) != ')') return a;
    for (SYM_CHAIN* c = lex_CurrentTokenRecord()->chain; c; c = c->next) {
        sym_ChainCheck(c);
        for (SYMBOL* s = c->sym; s; s = s->homnext) {
            bool typeLike = sym_IsUdtClass(s) || s->cls == SYMBOL_CLASS_TYPEDEF || s->cls == SYMBOL_CLASS_FWDREF;
            bool valueLike = s->cls == SYMBOL_CLASS_VAR || s->cls == SYMBOL_CLASS_CONST;
            // The first symbol of each kind is kept, in the order of the chain, and later ones do
            // not replace it.
            if (typeLike && !a.typeSym) a.typeSym = s;
            if (valueLike && !a.valueSym) a.valueSym = s;
        }
    }
    return a;
}

const char* operandKeywordText(int64_t keyword) {
    switch (keyword) {
        case TOKEN_TYPEOF: return "typeof";
        case TOKEN_LEN: return "len";
        default: return "sizeof";
    }
}

void warnAmbiguous(const AMBIG& a, int64_t keyword, bool preferType) {
    if (!a.typeSym || !a.valueSym) return;
    // For a variable declared with the type of the same name, as in DIM foo AS foo, both readings
    // give the same type, so no warning is needed.
    if (a.valueSym->cls == SYMBOL_CLASS_VAR && dtype_Type(a.valueSym->dtype) == DTYPE_BASE_UDT &&
        a.valueSym->subtype == a.typeSym)
        return;
    SYMBOL* chosen = preferType ? a.typeSym : a.valueSym;
    SYMBOL* other = preferType ? a.valueSym : a.typeSym;
    std::string text = std::string("Ambigious ") + operandKeywordText(keyword) + "(), referring to " +
                       sym_ClassText(chosen) + ", instead of " + sym_ClassText(other);
    err_ReportWarning(37, text.c_str(), 0);
}

// Whether the operand at the current token may be tried as a type.
bool mayBeType(int64_t keyword) {
    // In the QB dialect the operand of LEN is always read as an expression.
    if (keyword == TOKEN_LEN && isQb()) return false;
    int64_t first = lex_CurrentToken(0);
    int64_t next = lex_LookAhead(1, 0);
    // An operator after the first token marks an expression, as in a + b. "*" and "<" are let
    // through because they also occur in types: STRING * 10 and INTEGER<32>.
    if (lex_LookAheadClass(1, 0) == TOKEN_CLASS_OPERATOR && next != '*' && next != TOKEN_LT) return false;
    if (next == '[') return false;
    // A parenthesis after a name means a call or an array element; only these three keywords can
    // begin a type that continues with one.
    if (next == '(' && first != TOKEN_SUB && first != TOKEN_FUNCTION && first != TOKEN_TYPEOF) return false;
    return true;
}

}  // namespace

// PTR, POINTER and CONST PTR after the base.
void parser_PointerSuffixes(DTYPE& dtype) {
    for (;;) {
        int64_t id = lex_CurrentToken(0);
        bool isConst = false;
        if (id == TOKEN_CONST) {
            // The next token is checked before CONST is consumed, so on an error CONST is still
            // the current token and the levels read so far are kept.
            int64_t next = lex_LookAhead(1, 0);
            if (next != TOKEN_PTR && next != TOKEN_POINTER) {
                err_Report(273);
                return;
            }
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            isConst = true;
        } else if (id != TOKEN_PTR && id != TOKEN_POINTER) {
            return;
        }
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        // Each pass adds one level, so CONST PTR PTR gives two. At the limit the type stops
        // growing but the remaining keywords are still consumed.
        dtype = parser_AddPointerLevel(dtype, isConst);
    }
}

DTYPE parser_AddPointerLevel(DTYPE dtype, bool isConst) {
    if (dtype_Ptrs(dtype) >= DTYPE_MAX_PTRS) {
        err_Report(274);
        return dtype;
    }
    dtype = dtype_AddrOf(dtype);
    // Set after the level is added, so the const belongs to the new pointer and not to what it
    // points to.
    if (isConst) dtype = dtype_SetConstAt(dtype, 0);
    return dtype;
}

DTYPE parser_IntTypeFromBits(int64_t bits, bool isUnsigned) {
    DTYPE dtype;
    switch (bits) {
        case 8: dtype = DTYPE_BASE_BYTE; break;
        case 16: dtype = DTYPE_BASE_SHORT; break;
        case 32: dtype = DTYPE_BASE_LONG; break;
        case 64: dtype = DTYPE_BASE_LONGINT; break;
        default:
            err_Report(310);
            dtype = DTYPE_BASE_INTEGER;
            break;
    }
    // The signed type is chosen first and converted afterwards, so UINTEGER<16> goes through
    // SHORT. A bit count that is not listed is reported and gives INTEGER, which is converted in
    // the same way.
    return isUnsigned ? sym_ToUnsigned(dtype) : dtype;
}

// The clauses are consumed in source order: calling convention, parameters, result passing, then
// AS. The result is one pointer level over a function type, with the signature held by the
// subtype. If that type cannot be added, false is returned and dtype and subtype are left
// untouched.
bool parser_ProcPtrType(bool isFunction, DTYPE& dtype, SYMBOL*& subtype) {
    int64_t callconv = parser_CallingConvention(-1, nullptr);
    SYMBOL* proc = sym_PreAddProc(nullptr);
    parser_ParamList(nullptr, proc, callconv, true);
    int64_t pattrib = 0;
    parser_ByrefResult(pattrib, isFunction);
    DTYPE result = DTYPE_BASE_ANY;   // a SUB: no result
    SYMBOL* resultSub = nullptr;
    if (isFunction) {
        if (lex_CurrentToken(0) == TOKEN_AS) {
            proc->proc.fpretmode = parser_ProcResultType(0, pattrib, proc, true, result, resultSub);
        } else {
            err_Report(68);
            result = DTYPE_BASE_INTEGER;
        }
    } else if (lex_CurrentToken(0) == TOKEN_AS) {
        err_Report(17);
        // A SUB has no result, but the type after AS is still parsed to get past it and then
        // thrown away.
        parser_ProcResultType(0, pattrib, proc, true, result, resultSub);
        result = DTYPE_BASE_ANY;
        resultSub = nullptr;
    }
    SYMBOL* ptrType = sym_AddProcPtrType(proc, result, resultSub, 0, pattrib, callconv);
    if (!ptrType) return false;
    dtype = dtype_Make(DTYPE_BASE_FUNCTION, 1);
    subtype = ptrType;
    return true;
}

// False means that no type was found and the caller decides whether that is an error. The outputs
// are reset first, so nothing from an earlier call remains. Most mistakes inside a type are
// reported here and still return true with a substitute.
bool parser_DataType(DTYPE& dtype, SYMBOL*& subtype, int64_t& length, bool& fixedLen, int64_t options) {
    dtype = DTYPE_INVALID;
    subtype = nullptr;
    length = 0;
    fixedLen = false;
    bool isConst = false;

    if (lex_CurrentToken(0) == TOKEN_TYPEOF) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        PARSER_TYPEDESC desc;
        if (!lex_Match('(', 0)) {
            err_Report(6);
            parser_SkipUntil(')', true, 0, false);
        } else {
            parser_TypeOfOperand(desc);
            if (!lex_Match(')', 0)) {
                err_Report(7);
                parser_SkipUntil(')', true, 0, false);
            }
        }
        // A failed TYPEOF counts as INTEGER. The suffix code below runs for this path as well, so
        // TYPEOF(x) PTR works.
        dtype = desc.dtype == DTYPE_INVALID ? DTYPE_BASE_INTEGER : desc.dtype;
        subtype = desc.dtype == DTYPE_INVALID ? nullptr : desc.subtype;
        length = desc.dtype == DTYPE_INVALID ? sym_TypeLength(dtype, nullptr) : desc.length;
        fixedLen = desc.fixedLen;
    } else {
        if (lex_CurrentToken(0) == TOKEN_CONST) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            isConst = true;
        }
        bool isUnsigned = false;
        if (lex_CurrentToken(0) == TOKEN_UNSIGNED) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            isUnsigned = true;
        }
        int64_t id = lex_CurrentToken(0);
        int64_t base = keywordBase(id);
        bool found = true;
        if (base >= 0) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            dtype = base;
            length = sym_TypeLength(dtype, nullptr);
            // Zero stands for a size not yet known; a "*" size, a pointer level or the check at
            // the end replaces it.
            if (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING) length = 0;
            if (mayTakeMangleAlias(base)) mangleAlias(dtype, nullptr);
        } else if (id == TOKEN_INTEGER || id == TOKEN_UINTEGER) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            // Without a bit count, INTEGER takes its type from coreEnv.literalTypes[0], so it can
            // depend on the settings, while UINTEGER is fixed.
            if (lex_CurrentToken(0) == TOKEN_LT)
                dtype = sizedInteger(id == TOKEN_UINTEGER);
            else
                dtype = id == TOKEN_INTEGER ? coreEnv.literalTypes[0] : DTYPE_BASE_UINTEGER;
            length = sym_TypeLength(dtype, nullptr);
        } else if (id == TOKEN_SUB || id == TOKEN_FUNCTION) {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (!parser_ProcPtrType(id == TOKEN_FUNCTION, dtype, subtype)) {
                dtype = DTYPE_INVALID;
                subtype = nullptr;
                return false;
            }
            length = coreEnv.pointerSize;
        } else {
            found = namedType(dtype, subtype, length, fixedLen, options);
        }
        if (!found) {
            if (isUnsigned) err_Report(17);
            // CONST may already have been consumed, and the const bit is all that is left to tell
            // the caller so.
            dtype = isConst ? dtype_SetConstAt(0, 0) : DTYPE_INVALID;
            subtype = nullptr;
            length = 0;
            return false;
        }
        // Must come before the suffixes, because makeUnsigned refuses pointers.
        if (isUnsigned) makeUnsigned(dtype);
    }

    if (lex_CurrentToken(0) == '*') {
        fixedSize(dtype, length, fixedLen, options);
        if (isConst) dtype = dtype_SetConstAt(dtype, 0);
    } else {
        // Set before the pointer levels are added, so in CONST INTEGER PTR the integer is const
        // and not the pointer.
        if (isConst) dtype = dtype_SetConstAt(dtype, 0);
        parser_PointerSuffixes(dtype);
    }

    // The pointer size replaces the length of the base. Returning here also lets pointers to
    // forward references and to unsized strings through, as neither needs a known size.
    if (dtype_IsPtr(dtype)) {
        length = coreEnv.pointerSize;
        return true;
    }
    int64_t base = dtype_Base(dtype);
    if (base == DTYPE_BASE_FWDREF && !(options & TYPE_OPT_ALLOWFWD)) {
        err_Report(71);
        dtype = DTYPE_ONE_PTR;
        subtype = nullptr;
        length = coreEnv.pointerSize;
    } else if ((base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING) && !fixedLen) {
        // A ZSTRING or WSTRING variable without a size is reported and turned into a pointer.
        // Where no size is demanded, the length becomes that of the type table instead.
        if (options & TYPE_OPT_NEEDSIZE) {
            err_Report(28);
            dtype = parser_AddPointerLevel(dtype, false);
            length = coreEnv.pointerSize;
        } else {
            length = dtype_Info(dtype).size;
        }
    }
    return true;
}

void parser_SymbolType(DTYPE& dtype, SYMBOL*& subtype, int64_t& length, bool isRef, bool keepPlain, bool* fixedLen) {
    // isRef wins over keepPlain, and a string size is demanded only when both are false.
    int64_t options = isRef ? int64_t(TYPE_OPT_BYREF) : (keepPlain ? int64_t(0) : int64_t(TYPE_OPT_NEEDSIZE));
    bool fixed = false;
    if (!parser_DataType(dtype, subtype, length, fixed, options)) {
        err_Report(14);
        dtype = DTYPE_BASE_INTEGER;
        subtype = nullptr;
        length = sym_TypeLength(dtype, nullptr);
        fixed = false;
    } else if (dtype_Type(dtype) == DTYPE_BASE_ANY) {
        // No variable can have type ANY itself, so one pointer level is added to keep the
        // declaration usable.
        err_Report(24);
        dtype = parser_AddPointerLevel(dtype, false);
        length = coreEnv.pointerSize;
    }
    if (fixedLen) *fixedLen = fixed;
}

// The fallback to INTEGER replaces only dtype and subtype; a length the caller got earlier is not
// adjusted.
void parser_CheckTypeAccess(DTYPE& dtype, SYMBOL*& subtype) {
    if (dtype_Base(dtype) != DTYPE_BASE_UDT || !sym_IsUdtClass(subtype)) return;
    if (sym_CheckAccessInParents(subtype)) return;
    err_Report(202);
    dtype = DTYPE_BASE_INTEGER;
    subtype = nullptr;
}

// The return value tells the two readings apart: null means a type, described by the output
// arguments, and a tree means an expression, with dtype left as DTYPE_INVALID.
AST_NODE* parser_TypeOrExpression(int64_t keyword, DTYPE& dtype, SYMBOL*& subtype, int64_t& length,
                                  bool& fixedLen) {
    dtype = DTYPE_INVALID;
    subtype = nullptr;
    length = 0;
    fixedLen = false;
    // Collected before anything is parsed, because it inspects the current token, which the type
    // attempt may consume.
    AMBIG ambig = ambigCollect();
    if (mayBeType(keyword) && parser_DataType(dtype, subtype, length, fixedLen, TYPE_OPT_OPERAND)) {
        warnAmbiguous(ambig, keyword, true);
        parserCtx.pendingChain = nullptr;
        return nullptr;
    }
    // The failed attempt can leave a const bit in dtype, so the outputs are cleared again.
    dtype = DTYPE_INVALID;
    subtype = nullptr;
    length = 0;
    fixedLen = false;
    warnAmbiguous(ambig, keyword, false);
    AST_NODE* tree = parser_ExpressionBareArrays(-1);
    if (!tree) {
        parserCtx.pendingChain = nullptr;
        // A zero constant is returned instead of null, which the caller would take for a type.
        err_Report(9);
        return parser_IntZero();
    }
    return tree;
}
