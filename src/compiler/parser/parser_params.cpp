// Parameter lists of procedure definitions, DECLAREs and procedure-pointer
// types: passing modes (BYVAL, BYREF, by descriptor for arrays, "..."),
// names (optional in prototypes), types from AS, a suffix or the DEFxxx
// letter, array dimensions, defaults, and the size the arguments take.
#include <cstring>
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parameter lists nest through procedure-pointer types, at most this deep.
constexpr int64_t kMaxParamDepth = 8;
// The warning bit of the pedantic mode.
constexpr int64_t kWarnPedantic = 0x4;

// The name of the parameter being parsed at each open level, for messages.
std::vector<std::string> paramNames;

bool hasFeature(int64_t bit) { return (coreEnv.dialectFeatures & bit) != 0; }

// The number a message gives the parameter at offset from those added (the
// instance of a method is number 0).
int64_t paramNumber(SYMBOL* proc, int64_t offset) {
    // In a method with the instance and one written parameter added, paramcount is 2; the next
    // one, at offset 1, is number 2 + 1 - 1 = 2.
    int64_t n = proc->proc.paramcount + offset;
    if (proc->pattrib & SYM_PROC_FLAGS_METHOD) --n;
    return n;
}

// offset is 1 while the parameter is not yet added and 0 once sym_AddParam has counted it. An
// empty name is reported as null.
void paramError(SYMBOL* proc, const std::string& name, int64_t number, int64_t offset) {
    err_ReportParamError(proc, paramNumber(proc, offset), name.empty() ? nullptr : name.c_str(), number);
}

void paramWarning(SYMBOL* proc, const std::string& name, int64_t number, int64_t offset) {
    err_ReportParamWarning(proc, paramNumber(proc, offset), name.empty() ? nullptr : name.c_str(), number);
}

// A nameless parameter that keeps the count right after an error.
SYMBOL* placeholder(SYMBOL* proc, int64_t mode) {
    // Mode 0 means that none was written, so the OPTION default applies.
    if (mode <= 0) mode = coreEnv.optParamMode;
    if (mode == SYM_PARAM_MODE_VARARG)
        return sym_AddParam(proc, nullptr, DTYPE_INVALID, nullptr, 0, mode, 0);
    // An array placeholder gets -1 dimensions, the same value that "()" gives in oneParam.
    return sym_AddParam(proc, nullptr, DTYPE_BASE_INTEGER, nullptr, mode == SYM_PARAM_MODE_BYDESC ? -1 : 0, mode, 0);
}

// The comma stays current for the loop in parser_ParamList to match; commas inside nested
// parentheses are passed over.
void skipToComma() { parser_SkipUntil(',', false, 0, true); }

// "...": the last parameter of a CDECL procedure.
SYMBOL* variadicParam(SYMBOL* proc, int64_t callconv) {
    // The ellipsis arrives as three separate "." tokens. If one is missing, the skip stops before
    // ")", which parser_ParamList then matches.
    for (int i = 0; i < 3; ++i) {
        if (lex_CurrentToken(0) != '.') {
            paramError(proc, "...", 59, 1);
            parser_SkipUntil(')', false, 0, false);
            return placeholder(proc, SYM_PARAM_MODE_VARARG);
        }
        lex_SkipToken(0);
    }
    if (proc->proc.paramcount == 0) {
        err_Report(313);
        return placeholder(proc, SYM_PARAM_MODE_VARARG);
    }
    if (callconv != SYM_CALLCONV_CDECL) {
        err_Report(312);
        return placeholder(proc, SYM_PARAM_MODE_VARARG);
    }
    // The VARARG mode of the result, here and in the placeholders above, is what ends the loop in
    // parser_ParamList.
    return sym_AddParam(proc, nullptr, DTYPE_INVALID, nullptr, 0, SYM_PARAM_MODE_VARARG, 0);
}

// The default value after "=" of a BYVAL or BYREF parameter.
AST_NODE* paramDefault(SYMBOL* proc, const std::string& name, SYMBOL* param) {
    // No value can be built for these types. The constant 0 is returned instead of null because
    // null would make oneParam report a second error.
    int64_t base = dtype_Type(param->dtype);
    if (base == DTYPE_BASE_ANY || base == DTYPE_BASE_FWDREF) {
        paramError(proc, name, 71, 0);
        parser_SkipUntil(')', false, 0, false);
        return ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    }
    AST_NODE* tree = parser_VarInitializer(param, 0, param->dtype, param->subtype);
    if (!tree) return nullptr;
    ast_UncountBitfields(tree);
    // the temporaries the value's own construction made are part of it and
    // are made again wherever the default is used
    if (ast_TreeUsesLocal(tree, SYM_ATTR_TEMPVAR | SYM_ATTR_DESCRIPTOR)) {
        err_Report(272);
        // The tree is not handed on, so it is deleted here; the null result makes oneParam report
        // error 59 as well and skip to the comma.
        ast_TypeIniDelete(tree);
        return nullptr;
    }
    return tree;
}

// Collects mode, name, dimensions and type in that order, then adds the parameter and reads its
// default. Null ends the whole list; most errors return a placeholder instead, so that later
// parameters keep their numbers.
SYMBOL* oneParam(SYMBOL* proc, int64_t callconv, bool proto) {
    if (lex_CurrentToken(0) == '.') return variadicParam(proc, callconv);

    int64_t mode = 0;
    if (lex_Match(TOKEN_BYVAL, LEX_FLAG_SUFFIXWARN))
        mode = SYM_PARAM_MODE_BYVAL;
    else if (lex_Match(TOKEN_BYREF, LEX_FLAG_SUFFIXWARN))
        mode = SYM_PARAM_MODE_BYREF;
    bool modeWritten = mode != 0;

    std::string name;
    bool named = false;
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_IDENTIFIER) {
        named = true;
    } else if (cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD || cls == TOKEN_CLASS_OPERATOR) {
        // A prototype drops its names, so a reserved word may stand there; a definition needs a
        // real name for the symbol it adds.
        if (!proto) {
            paramError(proc, lex_CurrentText(), 59, 1);
            skipToComma();
            return placeholder(proc, mode);
        }
        // AS directly after the mode means the name was left out, as in "BYVAL AS INTEGER".
        named = lex_CurrentToken(0) != TOKEN_AS;
    } else if (!(proto && lex_CurrentToken(0) == '(')) {
        paramError(proc, "", 59, 1);
        skipToComma();
        return placeholder(proc, mode);
    }

    // paramNames holds one entry for each enclosing AS clause still being parsed, so its size is
    // the nesting depth: eight levels pass and a parameter on the ninth gets error 27.
    if (static_cast<int64_t>(paramNames.size()) >= kMaxParamDepth) {
        err_Report(27);
        skipToComma();
        return placeholder(proc, mode);
    }

    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    bool suffixed = false;
    if (named) {
        LEX_TOKEN* tok = lex_CurrentTokenRecord();
        lex_CheckSuffix(LEX_FLAG_SUFFIXDIALECT);
        // Text and suffix type are taken from the token before the skip moves on to the next one.
        name = tok->text;
        if (tok->suffix && tok->dtype != DTYPE_INVALID) {
            dtype = tok->dtype;
            suffixed = true;
        }
        lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    }

    // array parameter
    int64_t dims = 0;
    if (lex_CurrentToken(0) == '(') {
        lex_SkipToken(0);
        // An array goes by descriptor whatever was written; after the error the parse continues
        // with that mode.
        if (modeWritten) paramError(proc, name, 59, 1);
        mode = SYM_PARAM_MODE_BYDESC;
        modeWritten = true;
        if (lex_CurrentToken(0) == ')') {
            // -1 stands for a number of dimensions left open.
            dims = -1;
        } else {
            // Only the count of dimensions is kept. Explicit bounds are an error, and the
            // expressions are freed at once.
            PARSER_DIMEXPR list[PARSER_MAX_DIMS]{};
            bool hasBounds = false;
            parser_ArrayDims(dims, hasBounds, list);
            if (hasBounds) paramError(proc, name, 59, 1);
            parser_ArrayDimsFree(dims, list);
        }
        if (!lex_Match(')', 0)) err_Report(7);
    }

    if (!modeWritten) {
        mode = coreEnv.optParamMode;
        if (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_PARAM) paramWarning(proc, name, 15, 1);
    }

    int64_t attrib = 0;
    bool typeFailed = false;
    // Without AS the type comes from the suffix or, further down, from the DEFxxx letter.
    // SYM_ATTR_SUFFIXED is set in both cases, even when no suffix was written.
    if (lex_CurrentToken(0) != TOKEN_AS) {
        if (!hasFeature(DIALECT_FEAT_DEFTYPE)) err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 147, nullptr);
        if (!named) paramError(proc, name, 59, 1);
        attrib |= SYM_ATTR_SUFFIXED;
    } else {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        // A suffix together with AS would give the type twice; the null result ends the list.
        if (suffixed) {
            paramError(proc, name, 59, 1);
            return nullptr;
        }
        // The entry must be there while parser_DataType runs, because a procedure-pointer type
        // parses its own parameter list and checks the depth. It is popped on success and failure
        // alike.
        paramNames.push_back(name);
        int64_t length = 0;
        bool fixedLen = false;
        // A BYREF parameter passes only an address, so a prototype may name a type known so far
        // only by forward reference; the other modes ask for a type with a size.
        int64_t options = mode == SYM_PARAM_MODE_BYREF ? (TYPE_OPT_BYREF | (proto ? int64_t(TYPE_OPT_ALLOWFWD) : int64_t(0)))
                                                       : int64_t(TYPE_OPT_NEEDSIZE);
        if (!parser_DataType(dtype, subtype, length, fixedLen, options)) {
            paramError(proc, name, 59, 1);
            // INTEGER replaces the unreadable type so that the parameter can still be added; the
            // skip to the comma follows below.
            dtype = DTYPE_BASE_INTEGER;
            subtype = nullptr;
            typeFailed = true;
        } else if (mode == SYM_PARAM_MODE_BYVAL) {
            parser_CheckAbstractUdt(dtype, subtype);
        }
        paramNames.pop_back();
    }

    // Now that the type is known, an unwritten mode is chosen again from it, replacing the OPTION
    // default. Arrays are exempt because they set modeWritten.
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_ZV && !modeWritten && dtype != DTYPE_INVALID) {
        // ANY has no value to pass: a prototype's AS ANY takes any variable by reference
        mode = dtype_Type(dtype) == DTYPE_BASE_ANY ? int64_t(SYM_PARAM_MODE_BYREF) : sym_DefaultParamMode(dtype, subtype);
    }
    // Still invalid only when there was neither AS nor a suffix.
    if (dtype == DTYPE_INVALID) {
        dtype = sym_DefTypeOfName(name.c_str());
        subtype = nullptr;
    }
    if (typeFailed) skipToComma();

    // rules by base type; a pointer of any kind passes
    if (!dtype_IsPtr(dtype)) {
        int64_t base = dtype_Base(dtype);
        if (base == DTYPE_BASE_ANY && (!proto || mode == SYM_PARAM_MODE_BYVAL)) {
            paramError(proc, name, 59, 1);
            // The added pointer level gives the parameter a usable type after the error: "BYVAL x
            // AS ANY" continues as ANY PTR.
            dtype = parser_AddPointerLevel(dtype, false);
        } else if (((base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING) && mode == SYM_PARAM_MODE_BYVAL) ||
                   base == DTYPE_BASE_FIXSTRING) {
            paramError(proc, name, 59, 1);
            // A fixed-length string becomes ZSTRING first, so "AS STRING * 10" continues as
            // ZSTRING PTR.
            if (base == DTYPE_BASE_FIXSTRING) dtype = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_ZSTRING;
            dtype = parser_AddPointerLevel(dtype, false);
        } else if (base == DTYPE_BASE_UDT && !proto && subtype && subtype->name && std::strchr(subtype->name, '.')) {
            // a record whose own name has a dot in it (a QB-style name)
            paramError(proc, name, 59, 1);
        }
    }

    SYMBOL* param = sym_AddParam(proc, proto || !named ? nullptr : name.c_str(), dtype, subtype, dims, mode, attrib);
    if (!param) return nullptr;
    // With 8-byte pointers the limit is 32 bytes, so a 40-byte record in a definition draws the
    // warning in pedantic mode.
    if ((core_GetOption(CORE_OPT_WARNFLAGS) & kWarnPedantic) && !proto && param->length > 4 * coreEnv.pointerSize)
        paramWarning(proc, name, 17, 0);

    if (parser_IsAssignToken(lex_CurrentToken(0))) {
        lex_SkipToken(0);
        // An array parameter has no default value; the only thing allowed after "=" is ANY, which
        // is recorded as a state bit.
        if (mode == SYM_PARAM_MODE_BYDESC) {
            if (lex_Match(TOKEN_ANY, LEX_FLAG_SUFFIXWARN)) {
                param->state |= SYM_STATE_ANYINIT;
            } else {
                paramError(proc, name, 59, 0);
                skipToComma();
            }
        } else {
            AST_NODE* value = paramDefault(proc, name, param);
            if (value) {
                sym_ParamSetOptional(proc, param, value);
            } else {
                paramError(proc, name, 59, 0);
                skipToComma();
            }
        }
    }
    return param;
}

}  // namespace

// The instance parameter is added before any written one, and also when no list follows, so a
// method has it in either case.
void parser_ParamList(SYMBOL* owner, SYMBOL* proc, int64_t callconv, bool proto) {
    int64_t sum = 0;
    if ((proc->pattrib & SYM_PROC_FLAGS_METHOD) && sym_IsUdtClass(owner)) {
        sym_AddThisParam(owner, proc);
        sum = coreEnv.pointerSize;
    }
    if (lex_CurrentToken(0) != '(') return;
    lex_SkipToken(0);
    if (lex_Match(')', 0)) return;
    for (;;) {
        SYMBOL* param = oneParam(proc, callconv, proto);
        // A null parameter still leads to the check for ")" below, which brings the parse past the
        // list.
        if (!param) break;
        sum += param->length;
        if (param->param.mode == SYM_PARAM_MODE_VARARG) break;
        if (!lex_Match(',', 0)) break;
    }
    if (!lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    // With 8-byte pointers the warning starts above 512 bytes, the hidden instance pointer
    // included.
    if (sum > 64 * coreEnv.pointerSize) {
        const char* name = proc->name ? proc->name : nullptr;
        err_ReportWarning(18, name, ERR_FLAG_COMMA);
    }
}
