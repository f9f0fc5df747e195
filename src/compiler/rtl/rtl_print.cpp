// PRINT, LPRINT, WRITE and PRINT USING: the print table and one runtime call
// per printed item, chosen by the value's type, with the separator encoded in
// the mask argument.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "rtl/rtl_table.hpp"

namespace {

// A value printer: (BYVAL const LONG file = 0, value, BYVAL const LONG mask).
constexpr RTL_PROC_ENTRY printer(const char* name, DTYPE value, int64_t options = 0, RTL_CALLBACK callback = nullptr) {
    // The mask has no default, unlike the file number, so each builder must pass one explicitly
    // even when it is 0.
    return rtl_Row(name, nullptr, kAny, kDefault, options, callback,
                   {rtl_ByVal(kcLong, 0), rtl_ByVal(value), rtl_ByVal(kcLong)});
}
// The row for an item without a value: only file and mask remain, which is why printItem builds a
// two-argument call for it.
constexpr RTL_PROC_ENTRY voidPrinter(const char* name, RTL_CALLBACK callback = nullptr) {
    return rtl_Row(name, nullptr, kAny, kDefault, 0, callback, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong)});
}
// The file number has no default here, and the value's passing mode is left to the row because
// STRING goes by reference while the others go by value.
constexpr RTL_PROC_ENTRY usingPrinter(const char* name, RTL_PARAM_ENTRY value) {
    return rtl_Row(name, nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong), value, rtl_ByVal(kcLong)});
}

constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr RTL_CALLBACK kPrinter = rtl_PrintCbPrinter;

}  // namespace

// The Print, LPrint and Write families list their types in one order: Void, Bool, the eight
// integer types from Byte to ULongint, Single, Double, String, Wstr. printItem reaches a row by
// adding an offset to the family's Void id, so a type added or moved in one family must be added
// or moved in all three, together with the RTL_PROC ids and the offsets below.
const RTL_PROC_ENTRY rtlPrintTable[] = {
    voidPrinter("zv_PrintVoid"),
    printer("zv_PrintBool", kcBool, QP),
    printer("zv_PrintByte", kcByte),
    printer("zv_PrintUByte", kcUByte),
    printer("zv_PrintShort", kcShort),
    printer("zv_PrintUShort", kcUShort),
    printer("zv_PrintInt", kcLong),
    printer("zv_PrintUInt", kcULong),
    printer("zv_PrintLongint", kcLongint),
    printer("zv_PrintULongint", kcULongint),
    printer("zv_PrintSingle", kcSingle),
    printer("zv_PrintDouble", kcDouble),
    rtl_Row("zv_PrintString", nullptr, kAny, kDefault, 0,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_PrintWstr", kcWstrPtr),

    voidPrinter("zv_LPrintVoid", kPrinter),
    printer("zv_LPrintBool", kcBool, QP, kPrinter),
    printer("zv_LPrintByte", kcByte, 0, kPrinter),
    printer("zv_LPrintUByte", kcUByte, 0, kPrinter),
    printer("zv_LPrintShort", kcShort, 0, kPrinter),
    printer("zv_LPrintUShort", kcUShort, 0, kPrinter),
    printer("zv_LPrintInt", kcLong, 0, kPrinter),
    printer("zv_LPrintUInt", kcULong, 0, kPrinter),
    printer("zv_LPrintLongint", kcLongint, 0, kPrinter),
    printer("zv_LPrintULongint", kcULongint, 0, kPrinter),
    printer("zv_LPrintSingle", kcSingle, 0, kPrinter),
    printer("zv_LPrintDouble", kcDouble, 0, kPrinter),
    rtl_Row("zv_LPrintString", nullptr, kAny, kDefault, 0, kPrinter,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_LPrintWstr", kcWstrPtr, 0, kPrinter),

    rtl_Row("zv_PrintSPC", nullptr, kAny, kDefault, 0, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcInt)}),
    rtl_Row("zv_PrintTab", nullptr, kAny, kDefault, 0, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong)}),

    voidPrinter("zv_WriteVoid"),
    printer("zv_WriteBool", kcBool, QP),
    printer("zv_WriteByte", kcByte),
    printer("zv_WriteUByte", kcUByte),
    printer("zv_WriteShort", kcShort),
    printer("zv_WriteUShort", kcUShort),
    printer("zv_WriteInt", kcLong),
    printer("zv_WriteUInt", kcULong),
    printer("zv_WriteLongint", kcLongint),
    printer("zv_WriteULongint", kcULongint),
    printer("zv_WriteSingle", kcSingle),
    printer("zv_WriteDouble", kcDouble),
    rtl_Row("zv_WriteString", nullptr, kAny, kDefault, 0,
            {rtl_ByVal(kcLong, 0), rtl_ByRef(kcString), rtl_ByVal(kcLong)}),
    printer("zv_WriteWstr", kcWstrPtr),

    rtl_Row("zv_PrintUsingInit", nullptr, kLong, kDefault, 0, {rtl_ByRef(kcString)}),
    usingPrinter("zv_PrintUsingStr", rtl_ByRef(kcString)),
    usingPrinter("zv_PrintUsingWstr", rtl_ByVal(kcWstrPtr)),
    usingPrinter("zv_PrintUsingSingle", rtl_ByVal(kcSingle)),
    usingPrinter("zv_PrintUsingDouble", rtl_ByVal(kcDouble)),
    usingPrinter("zv_PrintUsingLongint", rtl_ByVal(kcLongint)),
    usingPrinter("zv_PrintUsingULongint", rtl_ByVal(kcULongint)),
    usingPrinter("zv_PrintUsingBoolean", rtl_ByVal(kcBool)),
    rtl_Row("zv_PrintUsingEnd", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong)}),
    rtl_Row("zv_LPrintUsingInit", nullptr, kLong, kDefault, 0, kPrinter, {rtl_ByRef(kcString)}),
    rtl_EndOfTable(),
};

void rtl_PrintModInit() { rtl_AddProcs(rtlPrintTable); }
void rtl_PrintModEnd() {}

// Serves two uses: as the callback of the LPRINT rows, and as a direct call from builders whose
// rows carry no callback. The symbol is ignored, so those builders can pass nullptr.
bool rtl_PrintCbPrinter(SYMBOL*) {
    static RTL_ONCE once;
    // The once marker is tested before the target, so it is consulted on every platform, while the
    // two libraries are added on Windows alone.
    if (rtl_OncePerPass(once) && rtl_TargetIsWindows()) {
        core_AddLibrary("winspool");
        core_AddLibrary("gdi32");
    }
    return true;
}

// ---- builders --------------------------------------------------------------------------------

namespace {

// Offsets of the value printers from their family's Void row.
enum : int64_t {
    // The integer rows 2 to 9 have no names here because printerOffset computes them.
    kVoid = 0,
    kBool = 1,
    kSingleRow = 10,
    kDoubleRow = 11,
    kStringRow = 12,
    kWstrRow = 13,
    // Real offsets start at 0, so -1 can't be mistaken for a row.
    kNoRow = -1,
};

// A record that extends a string type becomes its cast to that string.
void castRecordToString(AST_NODE*& value) {
    // The node is replaced through the reference. Callers read the data type again afterwards,
    // since a record may still be a record at that point.
    if (dtype_Type(ast_NodeDataType(value)) == DTYPE_BASE_UDT) ast_UdtToStringCast(&value);
}

bool isRecordOrEnum(DTYPE dt) {
    DTYPE t = dtype_Type(dt);
    return t == DTYPE_BASE_UDT || t == DTYPE_BASE_ENUM;
}

// The value printer of a type, as an offset from the Void row.
int64_t printerOffset(DTYPE dt) {
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_BOOLEAN: return kBool;
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return kStringRow;
        case DTYPE_BASE_WSTRING: return kWstrRow;
        case DTYPE_BASE_SINGLE: return kSingleRow;
        case DTYPE_BASE_DOUBLE: return kDoubleRow;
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
        case DTYPE_BASE_ULONGINT: {
            // The integer types are chosen by their sized class instead of their name, so INTEGER
            // and ENUM land on the row of their actual width. Classes 1 to 8 map to rows 2 to 9: a
            // SHORT has class 3 and gets offset 4, the Short row.
            int64_t sized = dtype_Info(dt).sized;
            return sized >= 1 && sized <= 8 ? sized + 1 : kNoRow;
        }
        default: return kNoRow;
    }
}

// One item of PRINT, LPRINT or WRITE through the family starting at voidId.
bool printItem(int64_t voidId, AST_NODE* file, AST_NODE* value, int64_t mask) {
    // An item without a value still needs its separator, so a bare PRINT becomes a call of the
    // Void row with the new-line mask.
    if (!value) return rtl_Append(rtl_BuildCall(voidId, {file, rtl_IntConst(mask)}));
    castRecordToString(value);
    if (isRecordOrEnum(ast_NodeDataType(value))) {
        // A record that did not turn into a string, or an enum, must offer a cast of its own.
        // Without one, nothing is appended and the caller gets false.
        value = ast_TryOverloadedCast(kString, nullptr, value);
        if (!value) return false;
    } else if (dtype_IsPtr(ast_NodeDataType(value))) {
        // Pointers have no printer row; they are printed as the unsigned integer of their address.
        value = ast_NewConversion(kUInt, nullptr, value, 0, nullptr);
        if (!value) return false;
    }
    // The type is read only now because each step above may have replaced the value by a node of
    // another type.
    int64_t offset = printerOffset(ast_NodeDataType(value));
    if (offset == kNoRow) return false;
    // For example, a SINGLE in LPRINT gives RTL_PROC_LPRINTVOID + 10, the zv_LPrintSingle row.
    return rtl_Append(rtl_BuildCall(voidId + offset, {file, value, rtl_IntConst(mask)}));
}

// The PRINT USING procedure of a type.
int64_t usingProc(DTYPE dt) {
    // PRINT USING has no row per integer width: signed integers share the Longint procedure and
    // unsigned ones the ULongint procedure, so only signedness matters here.
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_BOOLEAN: return RTL_PROC_PRINTUSINGBOOLEAN;
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_LONGINT: return RTL_PROC_PRINTUSINGLONGINT;
        case DTYPE_BASE_UBYTE:
        case DTYPE_BASE_USHORT:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_ULONGINT: return RTL_PROC_PRINTUSINGULONGINT;
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return RTL_PROC_PRINTUSINGSTR;
        case DTYPE_BASE_WSTRING: return RTL_PROC_PRINTUSINGWSTR;
        case DTYPE_BASE_SINGLE: return RTL_PROC_PRINTUSINGSINGLE;
        // DOUBLE ends here, and so does every type not listed above.
        default: return RTL_PROC_PRINTUSINGDOUBLE;
    }
}

// These are separate bits, so the QB flag can be combined with either separator; a mask with
// neither low bit means that the next item follows directly.
constexpr int64_t kMaskNewLine = 0x1;
constexpr int64_t kMaskNextZone = 0x2;
constexpr int64_t kMaskQb = 0x10;
// Bit 31 together with bit 0, kept in 64 bits as a positive number. It goes with a PRINT USING
// item that no separator follows.
constexpr int64_t kUsingLastValue = 0x80000001;

}  // namespace

bool rtl_PrintValue(AST_NODE* file, bool comma, bool semicolon, AST_NODE* value, bool lprint) {
    // A comma wins if both flags are set. An item followed by a comma gives 2, by a semicolon 0,
    // and by nothing 1.
    int64_t mask = comma ? kMaskNextZone : (semicolon ? 0 : kMaskNewLine);
    // In the QB dialect the flag is added to the separator, so a last item is sent with 0x11.
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB) mask |= kMaskQb;
    return printItem(lprint ? RTL_PROC_LPRINTVOID : RTL_PROC_PRINTVOID, file, value, mask);
}

// WRITE knows only the comma as separator and gets no QB flag, so its mask is either 2 or 1.
bool rtl_WriteValue(AST_NODE* file, bool comma, AST_NODE* value) {
    return printItem(RTL_PROC_WRITEVOID, file, value, comma ? kMaskNextZone : kMaskNewLine);
}

bool rtl_PrintSpcTab(AST_NODE* file, AST_NODE* count, bool tab, bool lprint) {
    // SPC and TAB have one row each, shared by PRINT and LPRINT and without a callback, so the
    // printer libraries must be requested by hand for LPRINT.
    if (lprint) rtl_PrintCbPrinter(nullptr);
    return rtl_Append(rtl_BuildCall(tab ? RTL_PROC_PRINTTAB : RTL_PROC_PRINTSPC, {file, count}));
}

// Only this step has a row of its own for LPRINT, and that row carries the printer callback. The
// value and end steps share their rows with PRINT, so they call it themselves.
bool rtl_PrintUsingInit(AST_NODE* format, bool lprint) {
    return rtl_Append(rtl_BuildCall(lprint ? RTL_PROC_LPRINTUSINGINIT : RTL_PROC_PRINTUSINGINIT, {format}));
}

bool rtl_PrintUsingValue(AST_NODE* file, AST_NODE* value, bool comma, bool semicolon, bool lprint) {
    if (!value) return false;
    if (lprint) rtl_PrintCbPrinter(nullptr);
    castRecordToString(value);
    if (isRecordOrEnum(ast_NodeDataType(value))) {
        // Records and enums are cast to DOUBLE here, where PRINT casts them to STRING; usingProc
        // then picks the Double row for them.
        value = ast_TryOverloadedCast(kDouble, nullptr, value);
        if (!value) return false;
    }
    // Comma and semicolon have the same effect in PRINT USING: both send 0, and only an item with
    // neither gets the last-value mask.
    int64_t mask = comma || semicolon ? 0 : kUsingLastValue;
    return rtl_Append(rtl_BuildCall(usingProc(ast_NodeDataType(value)), {file, value, rtl_IntConst(mask)}));
}

// Closes the sequence begun by rtl_PrintUsingInit, after the values have been appended; it takes
// the file but no mask.
bool rtl_PrintUsingEnd(AST_NODE* file, bool lprint) {
    if (lprint) rtl_PrintCbPrinter(nullptr);
    return rtl_Append(rtl_BuildCall(RTL_PROC_PRINTUSINGEND, {file}));
}

AST_NODE* rtl_WidthDev(AST_NODE* device, AST_NODE* width, bool asFunction) {
    // Requested whatever the device is, since the device is an expression that is not examined
    // here.
    rtl_PrintCbPrinter(nullptr);
    AST_NODE* call = rtl_BuildCall(RTL_PROC_WIDTHDEV, {device, width});
    // As a statement, the call is appended here with an error check and then returned as well, so
    // the caller must not place it again. As a function, it is returned unplaced for use in an
    // expression. A failed build yields null in both cases.
    if (call && !asFunction) rtl_Append(rtl_AddErrorCheck(call));
    return call;
}
