// The file table: OPEN in its long and short forms, CLOSE, SEEK, PUT and GET,
// INPUT$, LINE INPUT and INPUT, LOCK, NAME, and the file functions programs
// call by name.
#include "rtl/rtl_table.hpp"

namespace {

constexpr RTL_PROC_ENTRY longRow(const char* name, std::initializer_list<RTL_PARAM_ENTRY> params,
                                 RTL_CALLBACK callback = nullptr) {
    return rtl_Row(name, nullptr, kLong, kDefault, 0, callback, params);
}
// OPEN of a device: the plain OPEN's six parameters and the encoding.
constexpr RTL_PROC_ENTRY openRow(const char* name, bool encoding, RTL_CALLBACK callback = nullptr) {
    return encoding ? longRow(name,
                              {rtl_ByRef(kcString), rtl_ByVal(kcULong), rtl_ByVal(kcULong), rtl_ByVal(kcULong),
                               rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr)},
                              callback)
                    : longRow(name, {rtl_ByRef(kcString), rtl_ByVal(kcULong), rtl_ByVal(kcULong),
                                     rtl_ByVal(kcULong), rtl_ByVal(kcLong), rtl_ByVal(kcLong)});
}
// PUT and GET: file number, position (LONGINT in the Large rows), the data,
// its size (or none for arrays), and the bytes-read output of the IOB rows.
constexpr RTL_PROC_ENTRY ioRow(const char* name, bool large, RTL_PARAM_ENTRY data, DTYPE sizeType, bool iob) {
    const RTL_PARAM_ENTRY pos = rtl_ByVal(large ? kcLongint : kcLong);
    if (sizeType == kNoType)
        return iob ? longRow(name, {rtl_ByVal(kcLong), pos, data, rtl_ByRef(kUInt)})
                   : longRow(name, {rtl_ByVal(kcLong), pos, data});
    return iob ? longRow(name, {rtl_ByVal(kcLong), pos, data, rtl_ByVal(sizeType), rtl_ByRef(kUInt)})
               : longRow(name, {rtl_ByVal(kcLong), pos, data, rtl_ByVal(sizeType)});
}
constexpr RTL_PROC_ENTRY lockRow(const char* name, bool large) {
    DTYPE range = large ? kcLongint : kcULong;
    return longRow(name, {rtl_ByVal(kcLong), rtl_ByVal(range), rtl_ByVal(range, 0)});
}
constexpr RTL_PROC_ENTRY inputRow(const char* name, DTYPE dtype, int64_t options = 0) {
    return rtl_Row(name, nullptr, kLong, kDefault, options, {rtl_ByRef(dtype)});
}
constexpr RTL_PROC_ENTRY byName(const char* name, const char* alias, DTYPE result,
                                std::initializer_list<RTL_PARAM_ENTRY> params, int64_t options = 0,
                                RTL_CALLBACK callback = nullptr) {
    return rtl_Row(name, alias, result, kDefault, options, callback, params);
}

}  // namespace

const RTL_PROC_ENTRY rtlFileTable[] = {
    openRow("zv_FileOpen", false),
    openRow("zv_FileOpenEncod", true),
    longRow("zv_FileOpenShort", {rtl_ByRef(kcString), rtl_ByVal(kcLong), rtl_ByRef(kcString), rtl_ByVal(kcLong),
                                 rtl_ByRef(kcString), rtl_ByRef(kcString)}),
    openRow("zv_FileOpenCons", true),
    openRow("zv_FileOpenErr", true),
    openRow("zv_FileOpenPipe", true),
    openRow("zv_FileOpenScrn", true),
    openRow("zv_FileOpenLpt", true, rtl_PrintCbPrinter),
    openRow("zv_FileOpenCom", true),
    openRow("zv_FileOpenQB", false),
    longRow("zv_FileClose", {rtl_ByVal(kcLong)}),
    longRow("zv_FileCloseAll", {}),

    ioRow("zv_FilePut", false, rtl_ByRef(kcAny), kcUInt, false),
    ioRow("zv_FilePutLarge", true, rtl_ByRef(kcAny), kcUInt, false),
    ioRow("zv_FilePutStr", false, rtl_ByRef(kcAny), kcInt, false),
    ioRow("zv_FilePutStrLarge", true, rtl_ByRef(kcAny), kcInt, false),
    ioRow("zv_FilePutArray", false, rtl_ByDesc(kcAny), kNoType, false),
    ioRow("zv_FilePutArrayLarge", true, rtl_ByDesc(kcAny), kNoType, false),

    ioRow("zv_FileGet", false, rtl_ByRef(kAny), kcUInt, false),
    ioRow("zv_FileGetLarge", true, rtl_ByRef(kAny), kcUInt, false),
    ioRow("zv_FileGetStr", false, rtl_ByRef(kAny), kcInt, false),
    ioRow("zv_FileGetStrLarge", true, rtl_ByRef(kAny), kcInt, false),
    ioRow("zv_FileGetWstr", false, rtl_ByRef(kWstring), kcInt, false),
    ioRow("zv_FileGetWstrLarge", true, rtl_ByRef(kWstring), kcInt, false),
    ioRow("zv_FileGetArray", false, rtl_ByDesc(kAny), kNoType, false),
    ioRow("zv_FileGetArrayLarge", true, rtl_ByDesc(kAny), kNoType, false),
    ioRow("zv_FileGetIOB", false, rtl_ByRef(kAny), kcUInt, true),
    ioRow("zv_FileGetLargeIOB", true, rtl_ByRef(kAny), kcUInt, true),
    ioRow("zv_FileGetStrIOB", false, rtl_ByRef(kAny), kcInt, true),
    ioRow("zv_FileGetStrLargeIOB", true, rtl_ByRef(kAny), kcInt, true),
    ioRow("zv_FileGetWstrIOB", false, rtl_ByRef(kWstring), kcInt, true),
    ioRow("zv_FileGetWstrLargeIOB", true, rtl_ByRef(kWstring), kcInt, true),
    ioRow("zv_FileGetArrayIOB", false, rtl_ByDesc(kAny), kNoType, true),
    ioRow("zv_FileGetArrayLargeIOB", true, rtl_ByDesc(kAny), kNoType, true),

    rtl_Row("zv_FileTell", nullptr, kLongint, kDefault, 0, {rtl_ByVal(kcLong)}),
    longRow("zv_FileSeek", {rtl_ByVal(kcLong), rtl_ByVal(kcLong)}),
    longRow("zv_FileSeekLarge", {rtl_ByVal(kcLong), rtl_ByVal(kcLongint)}),
    rtl_Row("zv_FileStrInput", nullptr, kString, kDefault, 0, {rtl_ByVal(kcInt), rtl_ByVal(kcLong, 0)}),

    longRow("zv_FileLineInput", {rtl_ByVal(kcLong), rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    longRow("zv_FileLineInputWstr", {rtl_ByVal(kcLong), rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt)}),
    longRow("zv_LineInput", {rtl_ByRef(kcString), rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong),
                             rtl_ByVal(kcLong), rtl_ByVal(kcLong, 1)}),
    longRow("zv_LineInputWstr", {rtl_ByVal(kcWstrPtr), rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcLong),
                                 rtl_ByVal(kcLong)}),
    longRow("zv_FileInput", {rtl_ByVal(kcLong)}),
    longRow("zv_ConsoleInput", {rtl_ByRef(kcString), rtl_ByVal(kcLong), rtl_ByVal(kcLong)}),
    inputRow("zv_InputBool", kBool, RTL_OPT_QBPREFIX),
    inputRow("zv_InputByte", kByte),
    inputRow("zv_InputUbyte", kUByte),
    inputRow("zv_InputShort", kShort),
    inputRow("zv_InputUshort", kUShort),
    inputRow("zv_InputInt", kLong),
    inputRow("zv_InputUint", kULong),
    inputRow("zv_InputLongint", kLongint),
    inputRow("zv_InputUlongint", kULongint),
    inputRow("zv_InputSingle", kSingle),
    inputRow("zv_InputDouble", kDouble),
    longRow("zv_InputString", {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    longRow("zv_InputWstr", {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt)}),

    lockRow("zv_FileLock", false),
    lockRow("zv_FileLockLarge", true),
    lockRow("zv_FileUnlock", false),
    lockRow("zv_FileUnlockLarge", true),
    rtl_Row("zv_rename", "rename", kLong, kCdecl, 0, {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_FileWstrInput", nullptr, kWstring, kDefault, 0, {rtl_ByVal(kcInt), rtl_ByVal(kcLong, 0)}),

    byName("freefile", "zv_FileFree", kLong, {}),
    byName("eof", "zv_FileEof", kLong, {rtl_ByVal(kcLong)}),
    byName("kill", "zv_FileKill", kLong, {rtl_ByRef(kcString)}),
    byName("reset", "zv_FileReset", kAny, {}, RTL_OPT_OVERLOADED),
    byName("reset", "zv_FileResetEx", kAny, {rtl_ByVal(kcLong)}, RTL_OPT_OVERLOADED),
    byName("lof", "zv_FileSize", kLongint, {rtl_ByVal(kcLong)}),
    byName("loc", "zv_FileLocation", kLongint, {rtl_ByVal(kcLong)}),
    byName("lpos", "zv_LPos", kLong, {rtl_ByVal(kcLong)}, 0, rtl_PrintCbPrinter),
    rtl_EndOfTable(),
};

void rtl_FileModInit() { rtl_AddProcs(rtlFileTable); }
void rtl_FileModEnd() {}
