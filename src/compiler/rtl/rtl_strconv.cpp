// Number and text conversions: STR and WSTR of any value (constants and
// literals folded now), the VAL family behind conversions of text to
// numbers, and CHR and WCHR of a list of character codes.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_proc.hpp"

namespace {

DTYPE plainOf(AST_NODE* tree) { return rtl_PlainType(ast_NodeDataType(tree)); }

// Target wide characters are 16 bits wide.
bool wideIs16() { return coreEnv.wcharClass == 2; }

// The number-to-text row of a value of an integer or float type: rows[0..4]
// are the Bool, Int, UInt, Longint, ULongint rows, rows[5] and rows[6] the
// Float and Double rows.
int64_t textRow(DTYPE dt, const int64_t (&rows)[7]) {
    // Floats are settled first, because the sized classes below tell only integers apart.
    if (dtype_Info(dt).cls == DTYPE_CLASS_FLOAT) return dtype_Type(dt) == DTYPE_BASE_SINGLE ? rows[5] : rows[6];
    // BOOLEAN is taken out before the switch, which would otherwise treat it as a number by its
    // size class.
    if (dtype_Type(dt) == DTYPE_BASE_BOOLEAN) return rows[0];
    // Even classes are unsigned and odd ones signed; only 7 and 8 have 64-bit rows. A USHORT of
    // class 4 therefore uses the UInt row, and a BYTE of class 1 falls to the default, the Int
    // row.
    switch (dtype_Info(dt).sized) {
        case 7: return rows[3];
        case 8: return rows[4];
        case 2:
        case 4:
        case 6: return rows[2];
        default: return rows[1];
    }
}

constexpr int64_t kTextRows[7] = {RTL_PROC_BOOLTOSTR,    RTL_PROC_INTTOSTR,      RTL_PROC_UINTTOSTR,
                                  RTL_PROC_LONGINTTOSTR, RTL_PROC_ULONGINTTOSTR, RTL_PROC_FLOATTOSTR,
                                  RTL_PROC_DOUBLETOSTR};
// BOOLEAN uses the same row as outside QB, which matches rtl_ToStr: its constants get no leading
// blank either.
constexpr int64_t kQbTextRows[7] = {RTL_PROC_BOOLTOSTR,      RTL_PROC_INTTOSTRQB,      RTL_PROC_UINTTOSTRQB,
                                    RTL_PROC_LONGINTTOSTRQB, RTL_PROC_ULONGINTTOSTRQB, RTL_PROC_FLOATTOSTRQB,
                                    RTL_PROC_DOUBLETOSTRQB};
constexpr int64_t kWideRows[7] = {RTL_PROC_BOOLTOWSTR,    RTL_PROC_INTTOWSTR,      RTL_PROC_UINTTOWSTR,
                                  RTL_PROC_LONGINTTOWSTR, RTL_PROC_ULONGINTTOWSTR, RTL_PROC_FLOATTOWSTR,
                                  RTL_PROC_DOUBLETOWSTR};

// A pointer becomes UINTEGER before its digits are written.
AST_NODE* pointerAsUInt(AST_NODE* expr) {
    // The conversion below may fail and give null, so callers check the result before they use it.
    if (!dtype_IsPtr(ast_NodeDataType(expr))) return expr;
    return ast_NewConversion(kUInt, nullptr, expr, 0, nullptr);
}

void castRecordToString(AST_NODE*& expr) {
    if (dtype_Type(ast_NodeDataType(expr)) == DTYPE_BASE_UDT) ast_UdtToStringCast(&expr);
}

// The literal text of a wide literal symbol in 8-bit characters (one byte per
// character, "?" for those above 255), and the reverse.
std::string narrowed(const SYMBOL* lit, int64_t length) {
    std::u32string_view stored = lit->var.wtext ? lit->var.wtext : U"";
    std::string text;
    // Stops at the shorter of the stated length and the stored text, so a missing text yields an
    // empty string instead of a read past its end.
    for (int64_t i = 0; i < length && i < static_cast<int64_t>(stored.size()); ++i)
        text += stored[i] > 255 ? '?' : static_cast<char>(stored[i]);
    return text;
}

std::u32string widened(const SYMBOL* lit, int64_t length) {
    std::string_view stored = lit->var.text ? lit->var.text : "";
    std::u32string text;
    // The step through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233, where a
    // signed char would be extended to a huge code.
    for (int64_t i = 0; i < length && i < static_cast<int64_t>(stored.size()); ++i)
        text += static_cast<char32_t>(static_cast<unsigned char>(stored[i]));
    return text;
}

}  // namespace

// Tries the cheap ways first: constants are folded, then wide literals are narrowed, and only what
// remains becomes a runtime call or a conversion. Text that is already narrow comes back as the
// same node.
AST_NODE* rtl_ToStr(AST_NODE* expr, bool isQb) {
    if (!expr) return nullptr;
    DTYPE dt = ast_NodeDataType(expr);

    if (ast_NodeClass(expr) == AST_CLASS_CONST) {
        bool isUnsigned = dtype_IsPtr(dt) || !dtype_Info(dt).isSigned;
        // QB keeps a blank in the place of the minus sign: 5 becomes " 5" and -5 becomes "-5".
        // Unsigned types and pointers always get the blank, BOOLEAN never does.
        bool blank = isQb && dtype_Type(dt) != DTYPE_BASE_BOOLEAN && (isUnsigned || ast_ConstIsNonNegative(expr));
        std::string text = ast_ConstToText(expr);
        return ast_NewStringLiteral(((blank ? " " : "") + text).c_str());
    }

    if (dtype_Type(dt) == DTYPE_BASE_WSTRING && wideIs16()) {
        if (SYMBOL* lit = ast_LiteralSymbolOf(expr)) {
            int64_t wsize = dtypeInfo[DTYPE_BASE_WSTRING].size;
            // The symbol's length counts bytes and includes the terminator: five characters of two
            // bytes take 12 bytes, and 12 / 2 - 1 gives 5.
            int64_t length = lit->length / wsize - 1;
            SYMBOL* narrow = sym_AddStringLiteral(narrowed(lit, length).c_str(), length);
            // The old tree is deleted only once the new literal exists; otherwise expr is still
            // whole and goes on to the runtime path.
            if (narrow) {
                ast_DeleteTree(expr);
                return ast_NewVar(narrow, 0, DTYPE_INVALID, nullptr);
            }
        }
    }

    castRecordToString(expr);
    // The cast may have changed the type, so the class must be taken from the new node.
    dt = ast_NodeDataType(expr);
    switch (dtype_Info(dt).cls) {
        case DTYPE_CLASS_INTEGER: {
            expr = pointerAsUInt(expr);
            if (!expr) return nullptr;
            DTYPE plain = plainOf(expr);
            // ZSTRING and WSTRING can reach this integer case, so they are sorted out before
            // textRow, which would pick a number row for them.
            if (plain == DTYPE_BASE_ZSTRING) return expr;
            if (plain == DTYPE_BASE_WSTRING) return rtl_WstrToStr(expr);
            int64_t id = textRow(ast_NodeDataType(expr), isQb ? kQbTextRows : kTextRows);
            return rtl_BuildCall(id, {expr});
        }
        case DTYPE_CLASS_FLOAT: return rtl_BuildCall(textRow(dt, isQb ? kQbTextRows : kTextRows), {expr});
        case DTYPE_CLASS_STRING: return expr;
        // A record that is still a record after the string cast is left to the general conversion
        // to STRING.
        case DTYPE_CLASS_UDT: return ast_NewConversion(kString, nullptr, expr, 0, nullptr);
        // The expression is consumed even on failure, so the caller must not use or free it after
        // a null result.
        default: ast_DeleteTree(expr); return nullptr;
    }
}

// Follows the same steps as rtl_ToStr with the kinds of text swapped. There is no QB form, so
// constants and numbers never get a leading blank.
AST_NODE* rtl_ToWstr(AST_NODE* expr) {
    if (!expr) return nullptr;
    DTYPE dt = ast_NodeDataType(expr);

    if (ast_NodeClass(expr) == AST_CLASS_CONST) {
        std::u32string text = ast_ConstToWText(expr);
        return ast_NewWstringLiteral(text.c_str());
    }

    if (dtype_Type(dt) == DTYPE_BASE_ZSTRING && wideIs16()) {
        if (SYMBOL* lit = ast_LiteralSymbolOf(expr)) {
            // Narrow literals take one byte per character, so only the terminator is subtracted.
            int64_t length = lit->length - 1;
            SYMBOL* wide = sym_AddWstringLiteral(widened(lit, length).c_str(), length);
            if (wide) {
                ast_DeleteTree(expr);
                return ast_NewVar(wide, 0, DTYPE_INVALID, nullptr);
            }
        }
    }

    castRecordToString(expr);
    dt = ast_NodeDataType(expr);
    switch (dtype_Info(dt).cls) {
        case DTYPE_CLASS_INTEGER: {
            expr = pointerAsUInt(expr);
            if (!expr) return nullptr;
            DTYPE plain = plainOf(expr);
            if (plain == DTYPE_BASE_WSTRING) return expr;
            if (plain == DTYPE_BASE_ZSTRING) return rtl_StrToWstr(expr);
            return rtl_BuildCall(textRow(ast_NodeDataType(expr), kWideRows), {expr});
        }
        case DTYPE_CLASS_FLOAT: return rtl_BuildCall(textRow(dt, kWideRows), {expr});
        // Unlike in rtl_ToStr, a STRING can't be returned as it is; it needs a runtime conversion
        // to wide text.
        case DTYPE_CLASS_STRING: return rtl_StrToWstr(expr);
        case DTYPE_CLASS_UDT: return ast_NewConversion(kWstrPtr, nullptr, expr, 0, nullptr);
        default: ast_DeleteTree(expr); return nullptr;
    }
}

AST_NODE* rtl_StrToVal(AST_NODE* expr, DTYPE toType) {
    int64_t id = -1;
    switch (dtype_Type(toType)) {
        case DTYPE_BASE_BOOLEAN: id = RTL_PROC_VALBOOL; break;
        case DTYPE_BASE_SINGLE:
        // SINGLE has no procedure of its own: it shares VAL with DOUBLE, and the conversion at the
        // end brings the result to the wanted type.
        case DTYPE_BASE_DOUBLE: id = RTL_PROC_VAL; break;
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT:
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ENUM:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_LONGINT:
        case DTYPE_BASE_ULONGINT:
            // Small types borrow the procedure of their signedness: for a BYTE, class 1, VALINT
            // parses the text and the final conversion narrows the result. INTEGER follows its
            // actual width, so it may use VALINT or VALLNG.
            switch (dtype_Info(toType).sized) {
                case 1:
                case 3:
                case 5: id = RTL_PROC_VALINT; break;
                case 2:
                case 4:
                case 6: id = RTL_PROC_VALUINT; break;
                case 7: id = RTL_PROC_VALLNG; break;
                case 8: id = RTL_PROC_VALULNG; break;
                default: return nullptr;
            }
            break;
        case DTYPE_BASE_UDT: return ast_NewConversion(toType, nullptr, expr, 0, nullptr);
        default: return nullptr;
    }

    // the narrow or the wide overload, by the text's kind
    SYMBOL* proc = rtl_Proc(id);
    if (!proc) return nullptr;
    // A one-entry argument list is built just for the overload search. Its entries come from the
    // pool in rtlCtx and go back right after the search, on every path, while expr itself lives on
    // to become the call's argument.
    SYM_OVLARGLIST args{};
    SYM_OVLARG* a = sym_NewOvlArg(&rtlCtx.ovlArgs, &args, false);
    a->expr = expr;
    int64_t err = 0;
    SYMBOL* ovl = sym_FindOverload(proc, 1, args.head, err, 0);
    sym_FreeOvlArgs(&rtlCtx.ovlArgs, &args);
    // The call starts without arguments because the text is added below, where a failure can still
    // drop the whole call.
    AST_NODE* call = rtl_BuildProcCall(ovl, {});
    if (!call) return nullptr;
    if (!rtl_Arg(call, expr)) return rtl_Drop(call);
    // The procedure's result type may differ from the requested one, so the call is wrapped in a
    // conversion to toType.
    return ast_NewConversion(toType, nullptr, call, 0, nullptr);
}

AST_NODE* rtl_StrChr(int64_t count, AST_NODE* const* codes, bool isWide) {
    AST_NODE* call = rtl_NewCall(isWide ? RTL_PROC_WSTRCHR : RTL_PROC_CHR);
    // The number of codes goes first, ahead of the codes themselves; with a count of 0 it is the
    // only argument.
    if (!call || !rtl_ArgInt(call, count)) return rtl_Drop(call);
    for (int64_t i = 0; i < count; ++i) {
        AST_NODE* code = codes[i];
        DTYPE dt = ast_NodeDataType(code);
        DTYPE plain = rtl_PlainType(dt);
        // Strings and the classes ordered after them are rejected. ZSTRING and WSTRING need their
        // own tests because their class can be the integer one.
        if (dtype_Info(dt).cls >= DTYPE_CLASS_STRING || plain == DTYPE_BASE_ZSTRING || plain == DTYPE_BASE_WSTRING) {
            // Positions are reported from 1, so a bad codes[0] is named as parameter 1.
            err_ReportEx(58, ("at parameter: " + std::to_string(i + 1)).c_str(), 0, ERR_FLAG_COMMA);
            return rtl_Drop(call);
        }
        // Each code is passed as an INTEGER whatever its own type, so a UBYTE or a DOUBLE is
        // converted first.
        if (plain != DTYPE_BASE_INTEGER) code = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, code, 0, nullptr);
        if (!code || !rtl_ArgTyped(call, code, DTYPE_BASE_INTEGER)) return rtl_Drop(call);
    }
    return call;
}
