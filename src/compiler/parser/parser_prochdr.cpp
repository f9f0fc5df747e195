// Procedure headers: the name after SUB, FUNCTION, CONSTRUCTOR, DESTRUCTOR,
// OPERATOR or PROPERTY with its owner, NAKED, the calling convention,
// OVERLOAD, LIB and ALIAS, the parameter list and the result; and the small
// clause parsers that other declarations share (ALIAS, LIB, the calling
// convention, BYREF results, AS result types, the prefix modifiers).
#include <algorithm>
#include <cctype>
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_procdecl.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

bool hasFeature(int64_t bit) { return (coreEnv.dialectFeatures & bit) != 0; }
bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// Whether the current token may name a procedure.
bool procNameCheck(bool ownerGiven) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    switch (tok->cls) {
        case TOKEN_CLASS_IDENTIFIER:
            // A dotted name inside a namespace is reported but still accepted, so the header goes
            // on parsing with that name.
            if (hasFeature(DIALECT_FEAT_PERIODS) && tok->detail > 0 && symCtx.currNs != sym_GlobalNamespace())
                err_Report(90);
            return true;
        case TOKEN_CLASS_KEYWORD:
        case TOKEN_CLASS_OPERATOR:
            if (isQb()) return true;
            err_Report(4);
            return false;
        case TOKEN_CLASS_QUIRKWORD:
            // Outside QB, a quirk word can name a procedure only when an owner is given and the
            // code is at scope depth 0.
            if (isQb() || (ownerGiven && coreEnv.scopeDepth == 0)) return true;
            err_Report(4);
            return false;
        default: err_Report(14); return false;
    }
}

// The procedure's name; the earlier procedure of that name, or null.
SYMBOL* procName(SYMBOL* owner, std::string& name, DTYPE& suffix, bool noSuffix) {
    // DTYPE_INVALID tells the caller that the name carried no type suffix.
    suffix = DTYPE_INVALID;
    if (!procNameCheck(owner != nullptr)) {
        // A rejected name is replaced by a freshly made label name, and everything up to the '('
        // is skipped. The procedure thus still has a name, and the parameter list can be parsed as
        // usual. The null result means that no earlier procedure is known.
        name = sym_NewLabelName();
        parser_SkipUntil('(', false, 0, false);
        return nullptr;
    }
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    // The text, chain and suffix are read before lex_SkipToken below, because the skip moves on
    // from the token they belong to.
    name = tok->text;
    // With an owner the lookup is made in that owner; without one the chain already attached to
    // the token is used.
    SYM_CHAIN* chain = owner ? sym_LookupInNamespace(owner, name.c_str(), false, false) : tok->chain;
    if (tok->suffix && tok->dtype != DTYPE_INVALID) {
        // SUB and PROPERTY pass noSuffix. Their suffix is reported and wiped from the token, and
        // the caller sees DTYPE_INVALID as if none had been written.
        if (noSuffix) {
            err_Report(25);
            tok->suffix = 0;
            tok->dtype = DTYPE_INVALID;
        } else {
            suffix = tok->dtype;
        }
    }
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    // The chain can hold symbols of other classes under the same name, so only a procedure counts
    // as the earlier one.
    return chain ? sym_ChainFindByClass(chain, SYMBOL_CLASS_PROC) : nullptr;
}

// Reports a modifier that needs a record type as owner and then clears its bit, so the rest of the
// header is handled as if it had not been written. It serves both attrib and pattrib, which is why
// the word is passed by reference.
void clearNonMember(int64_t& word, int64_t bit, int64_t number) {
    if (!(word & bit)) return;
    err_Report(number, true);
    word &= ~bit;
}

// For a method this includes the hidden instance parameter, so a method written with one parameter
// counts 2.
int64_t countParams(const SYMBOL* proc) { return proc->proc.paramcount; }

// Removes a variadic last parameter (error 143).
void dropVarargTail(SYMBOL* proc) {
    SYMBOL* last = proc->proc.params.tail;
    if (!last || last->param.mode != SYM_PARAM_MODE_VARARG) return;
    // The position is given as the user counts it, without the hidden instance parameter: a method
    // with paramcount 3 reports its variadic tail as parameter 2.
    int64_t number = proc->proc.paramcount - ((proc->pattrib & SYM_PROC_FLAGS_METHOD) ? 1 : 0);
    err_ReportParamError(proc, number, nullptr, 143);
    sym_DeleteSymbol(last, false);
    // The count is lowered together with the deletion, so that it matches the parameters that
    // remain.
    --proc->proc.paramcount;
}

}  // namespace

// ---- clause parsers ------------------------------------------------------------------------------

std::string parser_AliasClause() {
    // The result is empty both when there is no ALIAS and when the clause was wrong; in the second
    // case an error has been reported already. A token that is not a string is left unread for the
    // next clause.
    if (lex_CurrentToken(0) != TOKEN_ALIAS) return {};
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (lex_CurrentClass(0) != TOKEN_CLASS_STRING) {
        err_Report(17);
        return {};
    }
    // The text is copied before the skip, which replaces the current token.
    std::string text = lex_CurrentText();
    lex_SkipToken(0);
    if (text.empty()) {
        err_Report(304);
        return {};
    }
    return text;
}

void parser_LibClause() {
    if (lex_CurrentToken(0) != TOKEN_LIB) return;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (lex_CurrentClass(0) != TOKEN_CLASS_STRING) {
        err_Report(17);
        return;
    }
    std::string text = lex_CurrentText();
    if (text.empty())
        err_Report(305);
    else
        core_AddLibrary(text.c_str());
    // The string is consumed even when it was empty and reported, so the parser does not trip over
    // it again.
    lex_SkipToken(0);
}

// Picks the convention in rising order of weight: the environment's default, the caller's def when
// it is not negative, the surrounding extern mode, and last a keyword written in the header.
// explicitOut, which may be null, tells whether such a keyword took effect.
int64_t parser_CallingConvention(int64_t def, bool* explicitOut) {
    bool given = false;
    int64_t conv = def < 0 ? coreEnv.defaultCallConv : def;
    switch (lex_CurrentToken(0)) {
        case TOKEN_PASCAL:
            conv = SYM_CALLCONV_PASCAL;
            given = true;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        case TOKEN_CDECL:
            conv = SYM_CALLCONV_CDECL;
            given = true;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        case TOKEN_STDCALL:
            // STDCALL takes its value from coreEnv rather than from a constant, and the Windows
            // extern mode below uses the same field, so both agree.
            conv = coreEnv.stdcallConv;
            given = true;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        case TOKEN_THISCALL:
            if (!core_GetOption(CORE_OPT_NOTHISCALL)) {
                conv = SYM_CALLCONV_THISCALL;
                given = true;
            }
            // The keyword is consumed even when the option turns THISCALL off. given then stays
            // false, and the convention is chosen as if nothing had been written. FASTCALL below
            // works the same way.
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        case TOKEN_FASTCALL:
            if (!core_GetOption(CORE_OPT_NOFASTCALL)) {
                conv = SYM_CALLCONV_FASTCALL;
                given = true;
            }
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        default: break;
    }
    if (!given) {
        switch (symCtx.externMode) {
            case SYM_MANGLING_C:
            case SYM_MANGLING_CPP:
                // THISCALL can only be def here, since no keyword was given. It must survive,
                // because parser_ProcHeader passes it for methods in C++ extern mode; any other
                // default becomes CDECL.
                if (conv != SYM_CALLCONV_THISCALL) conv = SYM_CALLCONV_CDECL;
                break;
            // This replaces def as well: a constructor, whose def is CDECL, gets stdcallConv
            // inside such a block.
            case SYM_MANGLING_WINDOWS: conv = coreEnv.stdcallConv; break;
            case SYM_MANGLING_WINDOWS_MS: conv = SYM_CALLCONV_STDCALLMS; break;
            default: break;
        }
    }
    if (explicitOut) *explicitOut = given;
    return conv;
}

void parser_ByrefResult(int64_t& pattrib, bool allowed) {
    if (lex_CurrentToken(0) != TOKEN_BYREF) return;
    // A misplaced BYREF is reported but still consumed, so that the parser can go on with the AS
    // clause.
    if (!allowed) err_Report(17);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    pattrib |= SYM_PROC_FLAGS_RETURNSBYREF;
}

// OPTION("SSE") or OPTION("FPU") after a floating-point result.
static int64_t resultRegisterOption(DTYPE dtype) {
    // Nothing is consumed unless the result is floating-point and OPTION follows, so this can be
    // called after any result type.
    if (dtype_Info(dtype).cls != DTYPE_CLASS_FLOAT || lex_CurrentToken(0) != TOKEN_OPTION) return SYM_FPRETMODE_DEFAULT;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (!lex_Match('(', 0)) err_Report(6);
    int64_t mode = SYM_FPRETMODE_DEFAULT;
    if (lex_CurrentClass(0) == TOKEN_CLASS_STRING) {
        // Blanks and tabs are dropped and case is ignored, so "s s e" selects SSE. Any other text
        // leaves the default mode.
        std::string text = lex_CurrentText();
        std::string up;
        for (char c : text)
            if (c != ' ' && c != '\t') up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (up == "SSE") mode = SYM_FPRETMODE_SSE;
        else if (up == "FPU") mode = SYM_FPRETMODE_FPU;
        lex_SkipToken(0);
    } else {
        err_Report(17);
    }
    if (!lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    return mode;
}

int64_t parser_ProcResultType(int64_t, int64_t pattrib, SYMBOL*, bool proto, DTYPE& dtype, SYMBOL*& subtype) {
    // AS is skipped if present; callers have already checked that it is the current token.
    lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN);
    bool byref = (pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    // The type options depend on how the value travels. A BYREF prototype also allows forward
    // types, while a by-value definition asks for a type of known size. A by-value prototype asks
    // for neither.
    int64_t options = byref ? (proto ? TYPE_OPT_BYREF | TYPE_OPT_ALLOWFWD : int64_t(TYPE_OPT_BYREF))
                            : (proto ? int64_t(0) : int64_t(TYPE_OPT_NEEDSIZE));
    int64_t length = 0;
    bool fixedLen = false;
    if (!parser_DataType(dtype, subtype, length, fixedLen, options)) {
        // INTEGER stands in for an unreadable type, so the callers always continue with a usable
        // one.
        err_Report(14);
        dtype = DTYPE_BASE_INTEGER;
        subtype = nullptr;
    }
    // Pointers skip these checks, since only the pointer itself is returned. Each refused type is
    // reported and replaced by one that can be returned, and parsing continues.
    if (!dtype_IsPtr(dtype)) {
        int64_t base = dtype_Base(dtype);
        // A by-value WSTRING is refused only in a definition; a prototype may declare it.
        if (base == DTYPE_BASE_WSTRING && !byref && !proto) {
            err_Report(55);
            dtype = DTYPE_BASE_STRING;
            subtype = nullptr;
        } else if (base == DTYPE_BASE_FIXSTRING || (base == DTYPE_BASE_ZSTRING && !byref)) {
            // A fixed-length string is refused even with BYREF, a ZSTRING only by value. Both
            // become STRING.
            err_Report(55);
            dtype = DTYPE_BASE_STRING;
            subtype = nullptr;
        } else if (base == DTYPE_BASE_ANY) {
            // ANY has no value to return, with or without BYREF, so one pointer level is added and
            // the result becomes ANY PTR.
            err_Report(24);
            dtype = parser_AddPointerLevel(dtype, false);
        } else if (base == DTYPE_BASE_UDT && !byref) {
            int64_t kind = sym_GetValistKind(dtype, subtype);
            if (kind == 3 || kind == 5) {
                err_Report(24);
                dtype = parser_AddPointerLevel(dtype, false);
            }
        }
    }
    // This runs after the repairs above, so it sees the final type. BYREF is exempt because it
    // returns a reference and not a new object.
    if (!byref) parser_CheckAbstractUdt(dtype, subtype);
    // OPTION comes after the type in the source and is only looked for if the final type is
    // floating-point.
    return resultRegisterOption(dtype);
}

void parser_ProcModifiers(SYMBOL* udt, int64_t& attrib, int64_t& pattrib) {
    if (lex_Match(TOKEN_STATIC, LEX_FLAG_SUFFIXWARN)) {
        attrib |= SYM_ATTR_STATIC;
        // STATIC ends the list: CONST, ABSTRACT or VIRTUAL after it are not read here. Otherwise
        // CONST must come first, followed by either ABSTRACT or VIRTUAL.
        return;
    }
    if (lex_Match(TOKEN_CONST, LEX_FLAG_SUFFIXWARN)) attrib |= SYM_ATTR_CONST;
    // With a null udt the check is skipped and the flags pass through. parser_ProcHeader reports
    // and clears them when the owner turns out not to be a record type.
    bool noVptr = udt && !(udt->state & SYM_STATE_HASVPTR);
    if (lex_Match(TOKEN_ABSTRACT, LEX_FLAG_SUFFIXWARN)) {
        if (noVptr)
            err_Report(222);
        else
            pattrib |= SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT;
    } else if (lex_Match(TOKEN_VIRTUAL, LEX_FLAG_SUFFIXWARN)) {
        if (noVptr)
            err_Report(221);
        else
            pattrib |= SYM_PROC_FLAGS_VIRTUAL;
    }
}

void parser_CheckNotStatic(int64_t& attrib) {
    if (!(attrib & SYM_ATTR_STATIC)) return;
    err_Report(213);
    attrib &= ~SYM_ATTR(SYM_ATTR_STATIC);
}

void parser_CheckCtorNotVirtual(int64_t& pattrib) {
    if (!(pattrib & (SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT))) return;
    // ABSTRACT is tested first because it comes with VIRTUAL set; testing VIRTUAL first would give
    // both cases the same error.
    err_Report((pattrib & SYM_PROC_FLAGS_ABSTRACT) ? 210 : 211);
    pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT);
}

void parser_CheckDtorNotAbstract(int64_t& pattrib) {
    if (!(pattrib & SYM_PROC_FLAGS_ABSTRACT)) return;
    err_Report(212);
    // VIRTUAL stays set, so a destructor written as ABSTRACT continues as a virtual one.
    pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_ABSTRACT);
}

void parser_CheckCtorDtorNotConst(int64_t keyword, int64_t& attrib) {
    if (!(attrib & SYM_ATTR_CONST)) return;
    err_Report(keyword == TOKEN_CONSTRUCTOR ? 314 : 315);
    attrib &= ~SYM_ATTR(SYM_ATTR_CONST);
}

// ---- the header ------------------------------------------------------------------------------------

SYMBOL* parser_ProcHeader(int64_t attrib, int64_t pattrib, bool& nestEntered, int64_t options, int64_t keyword) {
    // Set first, so that every early return leaves it defined. Some rejections below happen after
    // the owner's scope was entered, and this function does not leave that scope. The caller must
    // therefore look at the flag even when the result is null.
    nestEntered = false;
    bool isDeclare = (options & PARSER_PROCHDR_DECLARE) != 0;
    bool inType = (options & PARSER_PROCHDR_INTYPE) != 0;
    switch (keyword) {
        case TOKEN_CONSTRUCTOR:
            pattrib |= SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_CONSTRUCTOR;
            break;
        case TOKEN_DESTRUCTOR: pattrib |= SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_DESTRUCTOR; break;
        // METHOD is not set here, because for an operator it depends on the owner and on the
        // operator itself, both of which are read further down.
        case TOKEN_OPERATOR: pattrib |= SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_OPERATOR; break;
        case TOKEN_PROPERTY:
            pattrib |= SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_PROPERTY;
            break;
        default: break;
    }

    // the owner
    SYMBOL* owner = nullptr;
    bool qualified = false;
    if (inType) {
        // Inside a TYPE body the owner is the type being parsed, so no prefix is read.
        owner = symCtx.currNs;
    } else {
        int64_t idopts = PARSER_IDOPT_REPORT | PARSER_IDOPT_DECL | PARSER_IDOPT_TYPEQUAL;
        if (keyword == TOKEN_OPERATOR) idopts |= PARSER_IDOPT_OPMEMBER;
        if (keyword == TOKEN_CONSTRUCTOR || keyword == TOKEN_DESTRUCTOR) idopts |= PARSER_IDOPT_ALLOWNS;
        // A definition may name a member that is not accessible from where it stands, so the
        // access check applies to prototypes only.
        if (!isDeclare) idopts |= PARSER_IDOPT_NOACCESSCHECK;
        SYMBOL* prefix = parser_DeclIdentifier(idopts);
        if (prefix && isDeclare) {
            // A prototype cannot carry a prefix. It is reported and dropped, and the owner falls
            // back to the current namespace below.
            err_Report(158);
        } else if (prefix) {
            owner = prefix;
            qualified = true;
        }
        // The global namespace is never stored as owner: null stands for it, as PROC_HEADER
        // expects.
        if (!owner && symCtx.currNs != sym_GlobalNamespace()) owner = symCtx.currNs;
    }
    bool isMember = sym_IsUdtClass(owner);

    // member rules
    if (isMember) {
        // Only a prototype gains METHOD here; a definition keeps what the keyword and the caller's
        // pattrib gave it.
        if (isDeclare && !(attrib & SYM_ATTR_STATIC)) pattrib |= SYM_PROC_FLAGS_METHOD;
    } else if (keyword == TOKEN_CONSTRUCTOR || keyword == TOKEN_DESTRUCTOR || keyword == TOKEN_PROPERTY) {
        // a definition's body is skipped by its caller
        err_Report(owner ? 168 : 160);
        if (isDeclare) parser_SkipUntil(-1, false, 0, false);
        return nullptr;
    } else {
        clearNonMember(attrib, SYM_ATTR_STATIC, 258);
        clearNonMember(attrib, SYM_ATTR_CONST, 259);
        clearNonMember(pattrib, SYM_PROC_FLAGS_ABSTRACT, 260);
        clearNonMember(pattrib, SYM_PROC_FLAGS_VIRTUAL, 261);
    }

    // the name
    PROC_HEADER h;
    h.keyword = keyword;
    h.owner = owner;
    h.qualified = qualified;
    h.isDeclare = isDeclare;
    h.inType = inType;
    SYMBOL* proc = nullptr;
    DTYPE suffix = DTYPE_INVALID;
    if (keyword == TOKEN_CONSTRUCTOR || keyword == TOKEN_DESTRUCTOR) {
        proc = sym_PreAddProc(nullptr);
    } else if (keyword == TOKEN_OPERATOR) {
        int64_t op = parser_OperatorName(true);
        if (op < 0 || op == AST_OP_ANDALSO || op == AST_OP_ANDALSO_SELF || op == AST_OP_ORELSE ||
            op == AST_OP_ORELSE_SELF) {
            err_Report(157);
            // ADD replaces the refused operator so that the rest of the header can be parsed. It
            // also keeps op from being negative, since it indexes astOpInfo right after this.
            op = AST_OP_ADD;
        }
        bool memberOp = (astOpInfo[op].flags & AST_OPFLAG_MEMBER) != 0;
        if (memberOp && !isMember) {
            err_Report(152, true);
            op = AST_OP_ADD;
        } else if (!memberOp && isMember) {
            // Here the error does not change op; a global operator written in a record keeps its
            // own code.
            err_ReportEx(153, nullptr, 0, 0, " (TODO)");
        }
        if (op == AST_OP_NEW_SELF || op == AST_OP_NEW_VEC_SELF || op == AST_OP_DEL_SELF ||
            op == AST_OP_DEL_VEC_SELF) {
            if (pattrib & (SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT)) {
                err_Report(233);
                pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_VIRTUAL | SYM_PROC_FLAGS_ABSTRACT);
            }
            if (attrib & SYM_ATTR_CONST) {
                err_Report(234);
                attrib &= ~SYM_ATTR(SYM_ATTR_CONST);
            }
            // The NEW and DELETE operators run without an instance, so they are static whether or
            // not STATIC was written, and METHOD is cleared. This must be settled before the
            // default convention and the parameter list, which depend on these flags.
            attrib |= SYM_ATTR_STATIC;
            pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_METHOD);
        } else if (isMember) {
            if (attrib & SYM_ATTR_STATIC) {
                err_Report(232);
                attrib &= ~SYM_ATTR(SYM_ATTR_STATIC);
            }
            // Every other operator of a record works on an instance, so STATIC is refused above
            // and METHOD is set.
            pattrib |= SYM_PROC_FLAGS_METHOD;
        }
        h.op = op;
        proc = sym_PreAddProc(nullptr);
    } else {
        h.earlier = procName(owner, h.name, suffix, keyword == TOKEN_SUB || keyword == TOKEN_PROPERTY);
        if (suffix != DTYPE_INVALID && hasFeature(DIALECT_FEAT_SUFFIX)) attrib |= SYM_ATTR_SUFFIXED;
        proc = sym_PreAddProc(h.name.c_str());
    }

    // NAKED, the calling convention, OVERLOAD, LIB and ALIAS
    if (lex_MatchWord("NAKED", LEX_FLAG_SUFFIXWARN)) pattrib |= SYM_PROC_FLAGS_NAKED;
    // A negative value makes parser_CallingConvention start from the environment's default.
    int64_t defConv = -1;
    if (keyword == TOKEN_CONSTRUCTOR || keyword == TOKEN_DESTRUCTOR) defConv = SYM_CALLCONV_CDECL;
    // This test comes after the CDECL default so that it overrides it: a constructor in a C++
    // extern block on 32-bit Windows gets THISCALL unless the option disables it.
    if ((pattrib & SYM_PROC_FLAGS_METHOD) && !(attrib & SYM_ATTR_STATIC) && symCtx.externMode == SYM_MANGLING_CPP &&
        core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32 && !core_IsTarget64Bit() &&
        !core_GetOption(CORE_OPT_NOTHISCALL))
        defConv = SYM_CALLCONV_THISCALL;
    h.callconv = parser_CallingConvention(defConv, &h.convGiven);
    if (lex_CurrentToken(0) == TOKEN_OVERLOAD) {
        if (hasFeature(DIALECT_FEAT_OVERLOAD))
            pattrib |= SYM_PROC_FLAGS_OVERLOADED;
        else
            err_ReportNotInDialect(DIALECT_FEAT_OVERLOAD, 146, nullptr);
        // OVERLOAD is consumed even where the dialect refuses it, so that ALIAS or the parameter
        // list is next.
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    }
    if (isDeclare) parser_LibClause();
    h.alias = parser_AliasClause();

    // The owner's scope is entered before the parameters and the result are parsed, so that their
    // types can be looked up from inside it. Nothing is entered if the owner is already current.
    if (qualified && owner != symCtx.currNs) {
        sym_NestEnter(owner, false);
        nestEntered = true;
    }

    // From here on the flags live in proc, and the steps below change them there. The local attrib
    // and pattrib are no longer kept up to date. They have to be stored before parser_ParamList,
    // which is handed proc.
    proc->attrib = attrib;
    proc->pattrib = pattrib;
    parser_ParamList(owner, proc, h.callconv, isDeclare);

    // the result
    h.dtype = DTYPE_BASE_ANY;
    h.subtype = nullptr;
    h.fpmode = SYM_FPRETMODE_DEFAULT;
    switch (keyword) {
        case TOKEN_DESTRUCTOR:
            // The single parameter allowed is the hidden instance.
            if (countParams(proc) > 1) err_Report(159);
            break;
        case TOKEN_CONSTRUCTOR:
            // Passing the owner's type BYVAL would need a copy, and making that copy would call
            // this same constructor again. The header is therefore rejected and its procedure
            // deleted.
            if (parser_IsCloningByval(owner, proc, options)) {
                err_Report(271, true);
                sym_DeleteProc(proc);
                return nullptr;
            }
            dropVarargTail(proc);
            break;
        case TOKEN_OPERATOR: {
            int64_t op = h.op;
            if (countParams(proc) == 1) {
                // One parameter makes these the unary forms: "-" with one parameter becomes NEG,
                // with two it stays SUB. This must come before the result is parsed, because the
                // flags looked up next are those of the final operator.
                if (op == AST_OP_SUB) op = AST_OP_NEG;
                else if (op == AST_OP_ADD) op = AST_OP_PLUS;
                else if (op == AST_OP_MUL) op = AST_OP_DEREF;
            }
            h.op = op;
            if (!(astOpInfo[op].flags & AST_OPFLAG_NORESULT)) {
                parser_ByrefResult(proc->pattrib, true);
                if (lex_CurrentToken(0) == TOKEN_AS) {
                    h.fpmode = parser_ProcResultType(proc->attrib, proc->pattrib, proc, isDeclare, h.dtype, h.subtype);
                } else {
                    // An operator that yields a value must name its type; INTEGER stands in so
                    // that the checks below have one.
                    err_Report(68);
                    h.dtype = DTYPE_BASE_INTEGER;
                }
            }
            // The operator recorded is the one after the unary mapping, not the one that was read.
            sym_ProcGetExt(proc)->opid = op;
            // LET is held to the same copy rule as a constructor, and is rejected the same way.
            if (op == AST_OP_ASSIGN && parser_IsCloningByval(owner, proc, options)) {
                err_Report(271, true);
                sym_DeleteProc(proc);
                return nullptr;
            }
            if (!parser_OperatorDeclCheck(owner, op, proc, h.dtype, h.subtype)) {
                sym_DeleteProc(proc);   // a header that is refused leaves nothing behind
                return nullptr;
            }
            break;
        }
        case TOKEN_PROPERTY: {
            parser_ByrefResult(proc->pattrib, true);
            if (lex_CurrentToken(0) == TOKEN_AS) {
                // The AS clause alone tells a getter from a setter.
                h.isGet = true;
                h.fpmode = parser_ProcResultType(proc->attrib, proc->pattrib, proc, isDeclare, h.dtype, h.subtype);
                // The count includes the hidden instance: an indexed getter has 2 parameters, the
                // instance and the index.
                h.indexed = countParams(proc) == 2;
            } else {
                // A setter has no result for BYREF to apply to, so the flag that was just set is
                // reported and taken back.
                if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) {
                    err_Report(68);
                    proc->pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_RETURNSBYREF);
                }
                // A setter also receives the new value, so an indexed one has 3 parameters:
                // instance, index and value.
                h.indexed = countParams(proc) == 3;
            }
            parser_PropertyParamCheck(proc, h.isGet);
            break;
        }
        default: {
            bool isFunction = keyword == TOKEN_FUNCTION;
            // Methods can be overloaded without the OVERLOAD keyword, unless they end in a
            // variadic parameter.
            if ((proc->pattrib & SYM_PROC_FLAGS_METHOD) &&
                !(proc->proc.params.tail && proc->proc.params.tail->param.mode == SYM_PARAM_MODE_VARARG))
                proc->pattrib |= SYM_PROC_FLAGS_OVERLOADED;
            parser_ByrefResult(proc->pattrib, isFunction);
            if (lex_CurrentToken(0) == TOKEN_AS) {
                if (!isFunction || suffix != DTYPE_INVALID) err_Report(17);
                // The type goes into locals because it may not be wanted. After a SUB it is parsed
                // only to get past it, and h.dtype stays ANY. For a FUNCTION whose name has a
                // suffix, the suffix wins over the AS type.
                DTYPE dtype = DTYPE_INVALID;
                SYMBOL* subtype = nullptr;
                int64_t fpmode = parser_ProcResultType(proc->attrib, proc->pattrib, proc, isDeclare, dtype, subtype);
                if (isFunction && suffix == DTYPE_INVALID) {
                    h.dtype = dtype;
                    h.subtype = subtype;
                    h.fpmode = fpmode;
                } else if (isFunction) {
                    h.dtype = suffix;
                }
            } else if (isFunction) {
                // Without AS the result type comes from the suffix, then from the DEFtype rule for
                // the name where the dialect has it. Otherwise an error is reported and INTEGER is
                // used.
                if (suffix != DTYPE_INVALID) {
                    h.dtype = suffix;
                } else if (hasFeature(DIALECT_FEAT_DEFTYPE)) {
                    h.dtype = sym_DefTypeOfName(h.name.c_str());
                } else {
                    err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 147, nullptr);
                    h.dtype = DTYPE_BASE_INTEGER;
                }
            }
            break;
        }
    }
    return parser_ProcDeclareOrDefine(proc, h, options);
}
