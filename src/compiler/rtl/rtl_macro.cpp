// The built-in function-like macros (colours, bits and words, variable
// arguments, assertions, OFFSETOF, the version test), defined in the define
// store at the start of every module; the qb dialect has its own table with
// "__"-prefixed names.
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "lexer/pp_define.hpp"
#include "rtl/rtl_table.hpp"

namespace {

// A macro body is a run of pieces. T holds literal text and leaves the index at 0; P and S hold a
// zero-based parameter index and no text. In RGB, P(0) stands for R and P(2) for B.
constexpr RTL_MACRO_TOKEN T(const char* text) { return {MACRO_TOKEN_TEXT, 0, text}; }
constexpr RTL_MACRO_TOKEN P(int64_t index) { return {MACRO_TOKEN_PARAM, index, nullptr}; }
// Inserts the argument's source spelling as a string, which is how ASSERT can pass the failed
// expression itself to the runtime.
constexpr RTL_MACRO_TOKEN S(int64_t index) { return {MACRO_TOKEN_STRINGIZE, index, nullptr}; }
// rtl_AddBuiltinMacro stops at kind -1, so a body shorter than RTL_MACRO_MAXTOKENS has to end with
// this piece, or the loop would run on into the unused slots.
constexpr RTL_MACRO_TOKEN kEnd = {-1, 0, nullptr};

// Ties the row's body to the assert option; the name is defined either way.
constexpr int64_t ASSERTONLY = RTL_MACRO_FLAG_ASSERT;
constexpr int64_t NOGCC = RTL_MACRO_FLAG_NOCBACKEND;
// BITS32 and BITS64 let one name have a row for each pointer width, of which one is added. The
// 64-bit HIWORD masks with &hFFFF0000 before it shifts, so &h123456789 gives &h2345 and the bits
// above the low 32 do not leak into the result.
constexpr int64_t BITS32 = RTL_MACRO_FLAG_32BIT;
constexpr int64_t BITS64 = RTL_MACRO_FLAG_64BIT;

}  // namespace

// clang-format off
const RTL_MACRO_ENTRY rtlMacroTable[] = {
    {"RGB", 0, 3, {"R", "G", "B"},
     {T("culng((culng(cubyte("), P(0), T(")) shl 16) or (culng(cubyte("), P(1), T(")) shl 8) or culng(cubyte("),
      P(2), T(")) or (&hFF000000ul))"), kEnd}},
    {"RGBA", 0, 4, {"R", "G", "B", "A"},
     {T("culng((culng(cubyte("), P(0), T(")) shl 16) or (culng(cubyte("), P(1), T(")) shl 8) or culng(cubyte("),
      P(2), T(")) or (culng(cubyte("), P(3), T(")) shl 24))"), kEnd}},
    {"VA_ARG", NOGCC, 2, {"A", "T"}, {T("peek("), P(1), T(","), P(0), T(")"), kEnd}},
    {"VA_NEXT", NOGCC, 2, {"A", "T"},
     {T("(cptr("), P(1), T(" ptr, cptr(byte ptr, "), P(0), T(") + (sizeof("), P(1),
      T(") + sizeof(any ptr)-1 and -sizeof(any ptr)) ) )"), kEnd}},
    {"ASSERT", ASSERTONLY, 1, {"E"},
     {T("if ("), P(0), T(") = 0 then zv_Assert(__FILE__, __LINE__, __FUNCTION__, "), S(0), T(") end if"), kEnd}},
    {"ASSERTWARN", ASSERTONLY, 1, {"E"},
     {T("if ("), P(0), T(") = 0 then zv_AssertWarn(__FILE__, __LINE__, __FUNCTION__, "), S(0), T(") end if"),
      kEnd}},
    {"OFFSETOF", 0, 2, {"T", "F"}, {T("cint( @cast( "), P(0), T(" ptr, 0 )->"), P(1), T(" )"), kEnd}},
    {"__ZV_MIN_VERSION__", 0, 3, {"MAJOR", "MINOR", "PATCH_LEVEL"},
     {T("((__ZV_VER_MAJOR__ > ("), P(0), T(")) or ((__ZV_VER_MAJOR__ = ("), P(0),
      T(")) and ((__ZV_VER_MINOR__ > ("), P(1), T(")) or (__ZV_VER_MINOR__ = ("), P(1),
      T(") and __ZV_VER_PATCH__ >= ("), P(2), T(")))))"), kEnd}},
    {"LOWORD", 0, 1, {"X"}, {T("(cuint("), P(0), T(") and &h0000FFFF)"), kEnd}},
    {"HIWORD", BITS32, 1, {"X"}, {T("(cuint("), P(0), T(") shr 16)"), kEnd}},
    {"HIWORD", BITS64, 1, {"X"}, {T("((cuint("), P(0), T(") and &hFFFF0000u) shr 16)"), kEnd}},
    {"LOBYTE", 0, 1, {"X"}, {T("(cuint("), P(0), T(") and &h000000FF)"), kEnd}},
    {"HIBYTE", 0, 1, {"X"}, {T("((cuint("), P(0), T(") and &h0000FF00) shr 8)"), kEnd}},
    {"BIT", 0, 2, {"X", "Y"},
     {T("((("), P(0), T(") and (cast(typeof("), P(0), T("), 1) shl ("), P(1), T("))) <> 0)"), kEnd}},
    {"BITSET", 0, 2, {"X", "Y"},
     {T("(("), P(0), T(") or (cast(typeof("), P(0), T("), 1) shl ("), P(1), T(")))"), kEnd}},
    {"BITRESET", 0, 2, {"X", "Y"},
     {T("(("), P(0), T(") and not (cast(typeof("), P(0), T("), 1) shl ("), P(1), T(")))"), kEnd}},
    {},
};

// __VA_NEXT advances by the type's size rounded up to a multiple of the pointer size: with 8-byte
// pointers a 12-byte type gives 12 + 7 = 19, and masking with -8 leaves 16. The bit macros cast 1
// to the type of X before shifting, so that the shift happens in X's own width. __ZV_MIN_VERSION__
// compares the patch level only when major and minor are equal: version 1.6.0 satisfies a request
// for 1.5.2 because 6 > 5. __OFFSETOF needs a row per pointer width, as clng and clngint differ in
// size.
const RTL_MACRO_ENTRY rtlMacroQbTable[] = {
    {"__RGB", 0, 3, {"R", "G", "B"},
     {T("__culng((__culng(__cubyte("), P(0), T(")) __shl 16) or (__culng(__cubyte("), P(1),
      T(")) __shl 8) or __culng(__cubyte("), P(2), T(")) or &hFF000000ul)"), kEnd}},
    {"__RGBA", 0, 4, {"R", "G", "B", "A"},
     {T("__culng((__culng(__cubyte("), P(0), T(")) __shl 16) or (__culng(__cubyte("), P(1),
      T(")) __shl 8) or __culng(__cubyte("), P(2), T(")) or (__culng(__cubyte("), P(3), T(")) __shl 24))"), kEnd}},
    {"__VA_ARG", NOGCC, 2, {"A", "T"}, {T("peek("), P(1), T(","), P(0), T(")"), kEnd}},
    {"__VA_NEXT", NOGCC, 2, {"A", "T"},
     {T("(__cptr("), P(1), T(" __ptr, __cptr(__byte __ptr, "), P(0), T(") + (__sizeof("), P(1),
      T(") + __sizeof(any __ptr)-1 and -__sizeof(any __ptr)) ) )"), kEnd}},
    {"__ASSERT", ASSERTONLY, 1, {"E"},
     {T("if ("), P(0), T(") = 0 then zv_Assert(__FILE__, __LINE__, __FUNCTION__, "), S(0), T(") end if"), kEnd}},
    {"__ASSERTWARN", ASSERTONLY, 1, {"E"},
     {T("if ("), P(0), T(") = 0 then zv_AssertWarn(__FILE__, __LINE__, __FUNCTION__, "), S(0), T(") end if"),
      kEnd}},
    {"__OFFSETOF", BITS32, 2, {"T", "F"}, {T("clng( @__cast( "), P(0), T(" __ptr, 0 )->"), P(1), T(" )"), kEnd}},
    {"__OFFSETOF", BITS64, 2, {"T", "F"},
     {T("__clngint( @__cast( "), P(0), T(" __ptr, 0 )->"), P(1), T(" )"), kEnd}},
    {"__ZV_MIN_VERSION__", 0, 3, {"MAJOR", "MINOR", "PATCH_LEVEL"},
     {T("((__ZV_VER_MAJOR__ > ("), P(0), T(")) or ((__ZV_VER_MAJOR__ = ("), P(0),
      T(")) and ((__ZV_VER_MINOR__ > ("), P(1), T(")) or (__ZV_VER_MINOR__ = ("), P(1),
      T(") and __ZV_VER_PATCH__ >= ("), P(2), T(")))))"), kEnd}},
    {"__LOWORD", 0, 1, {"X"}, {T("(__cuint("), P(0), T(") and &h0000FFFF)"), kEnd}},
    {"__HIWORD", 0, 1, {"X"}, {T("(__cuint("), P(0), T(") __shr 16)"), kEnd}},
    {"__LOBYTE", 0, 1, {"X"}, {T("(__cuint("), P(0), T(") and &h000000FF)"), kEnd}},
    {"__HIBYTE", 0, 1, {"X"}, {T("((__cuint("), P(0), T(") and &h0000FF00) __shr 8)"), kEnd}},
    {"__BIT", 0, 2, {"X", "Y"},
     {T("((("), P(0), T(") and (__cast(__typeof("), P(0), T("), 1) __shl ("), P(1), T("))) <> 0)"), kEnd}},
    {"__BITSET", 0, 2, {"X", "Y"},
     {T("(("), P(0), T(") or (__cast(__typeof("), P(0), T("), 1) __shl ("), P(1), T(")))"), kEnd}},
    {"__BITRESET", 0, 2, {"X", "Y"},
     {T("(("), P(0), T(") and not (__cast(__typeof("), P(0), T("), 1) __shl ("), P(1), T(")))"), kEnd}},
    {},
};
// clang-format on

SYMBOL* rtl_AddBuiltinMacro(const RTL_MACRO_ENTRY* row) {
    // def_AddMacroParam gets the previous parameter and returns the new one, so the head has to be
    // kept apart: def_AddMacro and the cleanup below both need the start of the list.
    MACRO_PARAM* firstParam = nullptr;
    MACRO_PARAM* lastParam = nullptr;
    for (int64_t i = 0; i < row->paramCount && i < RTL_MACRO_MAXPARAMS; ++i) {
        lastParam = def_AddMacroParam(lastParam, row->params[i]);
        if (!firstParam) firstParam = lastParam;
    }
    DEF_FLAG flags = 0;
    if (row->paramCount > 0) flags |= DEF_FLAG_PARENS;

    // With assertions off, ASSERT is still defined but has an empty body, so a use of it expands
    // to nothing and its argument is not evaluated.
    bool withBody = !(row->flags & RTL_MACRO_FLAG_ASSERT) || core_GetOption(CORE_OPT_ASSERT);
    // On the C backend the name stays defined, but without a body and with a flag that marks it as
    // unavailable there.
    if ((row->flags & RTL_MACRO_FLAG_NOCBACKEND) && core_BackendIsC()) {
        withBody = false;
        flags |= DEF_FLAG_NOCBACKEND;
    }

    MACRO_TOKEN* firstToken = nullptr;
    MACRO_TOKEN* lastToken = nullptr;
    // When withBody is false the loop does not run and firstToken stays null, which defines the
    // macro with an empty body.
    for (int64_t i = 0; withBody && i < RTL_MACRO_MAXTOKENS && row->body[i].kind != -1; ++i) {
        const RTL_MACRO_TOKEN& t = row->body[i];
        lastToken = def_AddMacroToken(lastToken, t.kind);
        if (!firstToken) firstToken = lastToken;
        // The table's text is a string literal, so the token gets a heap copy of its own. Text and
        // index are alternatives, chosen by the token kind.
        if (t.kind == MACRO_TOKEN_TEXT) lastToken->text = util_ZStrDup(t.text);
        else lastToken->index = t.index;
    }

    SYMBOL* sym = def_AddMacro(row->name, firstToken, row->paramCount, firstParam, flags);
    // If the define store returns no symbol, both lists still belong to this function and have to
    // be released here; after a success they belong to the macro and must not be freed.
    if (!sym) {
        def_FreeTokenList(firstToken);
        def_FreeParamList(firstParam);
    }
    return sym;
}

void rtl_AddBuiltinMacros(const RTL_MACRO_ENTRY* table) {
    bool is64 = core_IsTarget64Bit();
    // The empty row that closes each table has a null name and ends the loop. The result of
    // rtl_AddBuiltinMacro is not looked at, so one macro that cannot be added does not keep the
    // later ones out.
    for (const RTL_MACRO_ENTRY* row = table; row->name; ++row) {
        // Rows for the other pointer width are skipped here, before they reach the define store;
        // otherwise HIWORD would be defined twice.
        if ((row->flags & RTL_MACRO_FLAG_32BIT) && is64) continue;
        if ((row->flags & RTL_MACRO_FLAG_64BIT) && !is64) continue;
        rtl_AddBuiltinMacro(row);
    }
}

void rtl_MacroModInit() {
    rtl_AddBuiltinMacros(core_GetOption(CORE_OPT_LANG) == DIALECT_QB ? rtlMacroQbTable : rtlMacroTable);
}

void rtl_MacroModEnd() {}
