// The string table: assignment, concatenation, comparison, release and
// temporaries, narrow/wide conversion, the string built-ins, and the number
// and text conversions that programs call by name or the builders by id.
#include "rtl/rtl_table.hpp"

namespace {

constexpr int64_t OV = RTL_OPT_OVERLOADED;
constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr int64_t SS = RTL_OPT_STRSUFFIX;

constexpr RTL_PROC_ENTRY row(const char* name, DTYPE result, std::initializer_list<RTL_PARAM_ENTRY> params,
                             int64_t options = 0, const char* alias = nullptr) {
    return rtl_Row(name, alias, result, kDefault, options, params);
}

// The (s, chars) and (s) forms of the TRIM family, narrow and wide.
constexpr RTL_PROC_ENTRY trim1(const char* name) { return row(name, kString, {rtl_ByRef(kcString)}); }
constexpr RTL_PROC_ENTRY trim2(const char* name) {
    return row(name, kString, {rtl_ByRef(kcString), rtl_ByRef(kcString)});
}
constexpr RTL_PROC_ENTRY wtrim1(const char* name) { return row(name, kWstring, {rtl_ByVal(kcWstrPtr)}); }
constexpr RTL_PROC_ENTRY wtrim2(const char* name) {
    return row(name, kWstring, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcWstrPtr)});
}
constexpr RTL_PROC_ENTRY instr(const char* name) {
    return row(name, kInt, {rtl_ByVal(kcInt), rtl_ByRef(kcString), rtl_ByRef(kcString)});
}
constexpr RTL_PROC_ENTRY winstr(const char* name) {
    return row(name, kInt, {rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr), rtl_ByVal(kcWstrPtr)});
}
constexpr RTL_PROC_ENTRY instrRev(const char* name) {
    return row(name, kInt, {rtl_ByRef(kcString), rtl_ByRef(kcString), rtl_ByVal(kcInt)});
}
constexpr RTL_PROC_ENTRY winstrRev(const char* name) {
    return row(name, kInt, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcWstrPtr), rtl_ByVal(kcInt)});
}
// One number-to-text row.
constexpr RTL_PROC_ENTRY toText(const char* name, DTYPE result, DTYPE value, int64_t options = 0) {
    return row(name, result, {rtl_ByVal(value)}, options);
}
// A text-to-number row of a name: narrow BYREF STRING, wide BYREF WSTRING.
constexpr RTL_PROC_ENTRY val(const char* name, const char* alias, DTYPE result, bool wide, int64_t options) {
    return row(name, result, {rtl_ByRef(wide ? kcWstring : kcString)}, OV | options, alias);
}
// A digits row: one BYVAL const value, the Ex form a width as well.
constexpr RTL_PROC_ENTRY digits(const char* name, const char* alias, DTYPE result, int64_t options, DTYPE value,
                                bool ex) {
    return ex ? row(name, result, {rtl_ByVal(value), rtl_ByVal(kcLong)}, options, alias)
              : row(name, result, {rtl_ByVal(value)}, options, alias);
}

#define RTL_DIGITS_ROWS(NAME, PREFIX, EXPREFIX, RESULT, OPTIONS)        \
    digits(NAME, PREFIX "_b", RESULT, OPTIONS, kcUByte, false),         \
        digits(NAME, PREFIX "_s", RESULT, OPTIONS, kcUShort, false),    \
        digits(NAME, PREFIX "_i", RESULT, OPTIONS, kcULong, false),     \
        digits(NAME, PREFIX "_l", RESULT, OPTIONS, kcULongint, false),  \
        digits(NAME, PREFIX "_p", RESULT, OPTIONS, kcAnyPtr, false),    \
        digits(NAME, EXPREFIX "_b", RESULT, OPTIONS, kcUByte, true),    \
        digits(NAME, EXPREFIX "_s", RESULT, OPTIONS, kcUShort, true),   \
        digits(NAME, EXPREFIX "_i", RESULT, OPTIONS, kcULong, true),    \
        digits(NAME, EXPREFIX "_l", RESULT, OPTIONS, kcULongint, true), \
        digits(NAME, EXPREFIX "_p", RESULT, OPTIONS, kcAnyPtr, true)

}  // namespace

const RTL_PROC_ENTRY rtlStringTable[] = {
    // assignment, concatenation, comparison, release and temporaries
    row("zv_StrInit", kString,
        {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    row("zv_WstrAssignToA_Init", kString, {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr), rtl_ByVal(kcInt)}),
    row("zv_StrAssign", kString,
        {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    row("zv_WstrAssign", kWstrPtr, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr)}),
    row("zv_WstrAssignFromA", kWstrPtr, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_WstrAssignToA", kString, {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr), rtl_ByVal(kcLong)}),
    row("zv_StrDelete", kAny, {rtl_ByRef(kcString)}),
    row("zv_hStrDelTemp", kLong, {rtl_ByRef(kcString)}),
    row("zv_WstrDelete", kAny, {rtl_ByVal(kcWstrPtr)}),
    row("zv_StrConcat", kString,
        {rtl_ByRef(kString), rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_StrConcatByref", kString,
        {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    row("zv_WstrConcat", kWstring, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcWstrPtr)}),
    row("zv_WstrConcatWA", kWstring, {rtl_ByVal(kcWstrPtr), rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_WstrConcatAW", kWstring, {rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrCompare", kLong, {rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_WstrCompare", kLong, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrConcatAssign", kString,
        {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByRef(kcAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    row("zv_WstrConcatAssign", kWstrPtr, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrAllocTempResult", kString, {rtl_ByRef(kcString)}),
    row("zv_StrAllocTempDescF", kString, {rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_StrAllocTempDescZ", kString, {rtl_ByVal(kcZstrPtr)}),
    row("zv_StrAllocTempDescZEx", kString, {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcInt)}),
    row("zv_WstrAlloc", kWstrPtr, {rtl_ByVal(kcInt)}),

    // number to text
    toText("zv_BoolToStr", kString, kcBool, QP),
    toText("zv_IntToStr", kString, kcLong),
    toText("zv_IntToStrQB", kString, kcLong, RTL_OPT_QBONLY),
    toText("zv_BoolToWstr", kWstring, kcBool),
    toText("zv_IntToWstr", kWstring, kcLong),
    toText("zv_UIntToStr", kString, kcULong),
    toText("zv_UIntToStrQB", kString, kcULong, RTL_OPT_QBONLY),
    toText("zv_UIntToWstr", kWstring, kcULong),
    toText("zv_LongintToStr", kString, kcLongint),
    toText("zv_LongintToStrQB", kString, kcLongint, RTL_OPT_QBONLY),
    toText("zv_LongintToWstr", kWstring, kcLongint),
    toText("zv_ULongintToStr", kString, kcULongint),
    toText("zv_ULongintToStrQB", kString, kcULongint, RTL_OPT_QBONLY),
    toText("zv_ULongintToWstr", kWstring, kcULongint),
    toText("zv_FloatToStr", kString, kcSingle),
    toText("zv_FloatToStrQB", kString, kcSingle, RTL_OPT_QBONLY),
    toText("zv_FloatToWstr", kWstring, kcSingle),
    toText("zv_DoubleToStr", kString, kcDouble),
    toText("zv_DoubleToStrQB", kString, kcDouble, RTL_OPT_QBONLY),
    toText("zv_DoubleToWstr", kWstring, kcDouble),
    row("zv_WstrToStr", kString, {rtl_ByVal(kcWstrPtr)}),
    row("zv_StrToWstr", kWstring, {rtl_ByVal(kcZstrPtr)}),

    // string built-ins, each narrow row followed by its wide twin
    row("zv_StrMid", kString, {rtl_ByRef(kcString), rtl_ByVal(kcInt), rtl_ByVal(kcInt)}),
    row("zv_WstrMid", kWstring, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcInt)}),
    // MID, LEFT and RIGHT stored straight into a STRING variable (the last argument)
    row("zv_StrMidTo", kAny, {rtl_ByRef(kcString), rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByRef(kString)}),
    row("zv_LeftTo", kAny, {rtl_ByRef(kcString), rtl_ByVal(kcInt), rtl_ByRef(kString)}),
    row("zv_RightTo", kAny, {rtl_ByRef(kcString), rtl_ByVal(kcInt), rtl_ByRef(kString)}),
    row("zv_StrAssignMid", kAny, {rtl_ByRef(kString), rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByRef(kcString)}),
    row("zv_WstrAssignMid", kAny,
        {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrFill1", kString, {rtl_ByVal(kcInt), rtl_ByVal(kcLong)}),
    row("zv_WstrFill1", kWstring, {rtl_ByVal(kcInt), rtl_ByVal(kcLong)}),
    row("zv_StrFill2", kString, {rtl_ByVal(kcInt), rtl_ByRef(kcString)}),
    row("zv_WstrFill2", kWstring, {rtl_ByVal(kcInt), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrLen", kInt, {rtl_ByRef(kcAny), rtl_ByVal(kcInt)}),
    row("zv_WstrLen", kInt, {rtl_ByVal(kcWstrPtr)}),
    row("zv_StrLset", kAny, {rtl_ByRef(kString), rtl_ByRef(kcString)}),
    row("zv_WstrLset", kAny, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcWstrPtr)}),
    row("zv_StrRset", kAny, {rtl_ByRef(kString), rtl_ByRef(kcString)}, OV),
    row("zv_WstrRset", kAny, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcWstrPtr)}, OV | QP),
    row("zv_ASC", kULong, {rtl_ByRef(kcString), rtl_ByVal(kcInt, 0)}),
    row("zv_WstrAsc", kULong, {rtl_ByVal(kcWstrPtr), rtl_ByVal(kcInt, 0)}),
    rtl_Row("zv_CHR", nullptr, kString, kCdecl, 0, {rtl_ByVal(kcLong), rtl_VarArg()}),
    rtl_Row("zv_WstrChr", nullptr, kWstring, kCdecl, 0, {rtl_ByVal(kcLong), rtl_VarArg()}),
    instr("zv_StrInstr"),
    // INSTR of a literal pattern: its characters and length, no descriptor
    row("zv_StrInstrLit", kInt, {rtl_ByVal(kcInt), rtl_ByRef(kcString), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcInt)}),
    winstr("zv_WstrInstr"),
    instr("zv_StrInstrAny"),
    winstr("zv_WstrInstrAny"),
    instrRev("zv_StrInstrRev"),
    winstrRev("zv_WstrInstrRev"),
    instrRev("zv_StrInstrRevAny"),
    winstrRev("zv_WstrInstrRevAny"),
    trim1("zv_TRIM"),
    wtrim1("zv_WstrTrim"),
    trim2("zv_TrimAny"),
    wtrim2("zv_WstrTrimAny"),
    trim2("zv_TrimEx"),
    wtrim2("zv_WstrTrimEx"),
    trim1("zv_RTRIM"),
    wtrim1("zv_WstrRTrim"),
    trim2("zv_RTrimAny"),
    wtrim2("zv_WstrRTrimAny"),
    trim2("zv_RTrimEx"),
    wtrim2("zv_WstrRTrimEx"),
    trim1("zv_LTRIM"),
    wtrim1("zv_WstrLTrim"),
    trim2("zv_LTrimAny"),
    wtrim2("zv_WstrLTrimAny"),
    trim2("zv_LTrimEx"),
    wtrim2("zv_WstrLTrimEx"),
    row("zv_StrSwap", kAny,
        {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong), rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong)}),
    row("zv_WstrSwap", kAny, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt)}),

    // text to number
    val("val", "zv_VAL", kDouble, false, 0),
    val("val", "zv_WstrVal", kDouble, true, QP),
    val("zv_VALBOOL", nullptr, kBool, false, QP),
    val("zv_VALBOOL", "zv_WstrValBool", kBool, true, QP),
    val("valint", "zv_VALINT", kLong, false, QP),
    val("valint", "zv_WstrValInt", kLong, true, QP),
    val("valuint", "zv_VALUINT", kULong, false, QP),
    val("valuint", "zv_WstrValUInt", kULong, true, QP),
    val("vallng", "zv_VALLNG", kLongint, false, QP),
    val("vallng", "zv_WstrValLng", kLongint, true, QP),
    val("valulng", "zv_VALULNG", kULongint, false, QP),
    val("valulng", "zv_WstrValULng", kULongint, true, QP),

    // number to digits
    RTL_DIGITS_ROWS("hex", "zv_HEX", "zv_HEXEx", kString, OV | SS),
    RTL_DIGITS_ROWS("whex", "zv_WstrHex", "zv_WstrHexEx", kWstring, OV | QP),
    RTL_DIGITS_ROWS("oct", "zv_OCT", "zv_OCTEx", kString, OV | SS),
    RTL_DIGITS_ROWS("woct", "zv_WstrOct", "zv_WstrOctEx", kWstring, OV | QP),
    RTL_DIGITS_ROWS("bin", "zv_BIN", "zv_BINEx", kString, OV | QP),
    RTL_DIGITS_ROWS("wbin", "zv_WstrBin", "zv_WstrBinEx", kWstring, OV | QP),

    // MK
    toText("zv_MKD", kString, kcDouble),
    toText("zv_MKS", kString, kcSingle),
    toText("zv_MKSHORT", kString, kcShort, QP),
    toText("zv_MKI", kString, kcInt),
    toText("zv_MKL", kString, kcLong),
    toText("zv_MKLONGINT", kString, kcLongint, QP),

    // substrings and blanks
    row("left", kString, {rtl_ByRef(kcString), rtl_ByVal(kcInt)}, OV | SS, "zv_LEFT"),
    row("left", kWstring, {rtl_ByRef(kcWstring), rtl_ByVal(kcInt)}, OV | QP, "zv_WstrLeft"),
    row("zv_LeftSelf", kAny, {rtl_ByRef(kcString), rtl_ByVal(kcInt)}, OV | QP, "zv_LEFTSELF"),
    row("right", kString, {rtl_ByRef(kcString), rtl_ByVal(kcInt)}, OV | SS, "zv_RIGHT"),
    row("right", kWstring, {rtl_ByRef(kcWstring), rtl_ByVal(kcInt)}, OV | QP, "zv_WstrRight"),
    row("space", kString, {rtl_ByVal(kcInt)}, SS, "zv_SPACE"),
    row("wspace", kWstring, {rtl_ByVal(kcInt)}, QP, "zv_WstrSpace"),

    // UCASE and LCASE
    row("zv_StrLcase2", kString, {rtl_ByRef(kcString), rtl_ByVal(kcLong, 0)}),
    row("zv_WstrLcase2", kWstring, {rtl_ByRef(kcWstring), rtl_ByVal(kcLong, 0)}),
    row("zv_StrUcase2", kString, {rtl_ByRef(kcString), rtl_ByVal(kcLong, 0)}),
    row("zv_WstrUcase2", kWstring, {rtl_ByRef(kcWstring), rtl_ByVal(kcLong, 0)}),

    // CV
    row("zv_CVD", kDouble, {rtl_ByRef(kcString)}, 0, "zv_CVD"),
    row("zv_CVS", kSingle, {rtl_ByRef(kcString)}, 0, "zv_CVS"),
    row("zv_CVSHORT", kShort, {rtl_ByRef(kcString)}, QP, "zv_CVSHORT"),
    row("zv_CVL", kLong, {rtl_ByRef(kcString)}),
    row("zv_CVLONGINT", kLongint, {rtl_ByRef(kcString)}, QP, "zv_CVLONGINT"),
    row("zv_CVDFROMLONGINT", kDouble, {rtl_ByVal(kcLongint)}, QP, "zv_CVDFROMLONGINT"),
    row("zv_CVSFROML", kSingle, {rtl_ByVal(kcLong)}, QP, "zv_CVSFROML"),
    row("zv_CVLFROMS", kLong, {rtl_ByVal(kcSingle)}, QP, "zv_CVLFROMS"),
    row("zv_CVLONGINTFROMD", kLongint, {rtl_ByVal(kcDouble)}, QP, "zv_CVLONGINTFROMD"),
    rtl_EndOfTable(),
};

#undef RTL_DIGITS_ROWS

void rtl_StringModInit() { rtl_AddProcs(rtlStringTable); }
void rtl_StringModEnd() {}
