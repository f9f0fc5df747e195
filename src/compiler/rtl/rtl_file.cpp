// The file table: OPEN in its long and short forms, CLOSE, SEEK, PUT and GET,
// INPUT$, LINE INPUT and INPUT, LOCK, NAME, and the file functions programs
// call by name.
#include <string_view>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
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
                    : longRow(name, {rtl_ByRef(kcString), rtl_ByVal(kcULong), rtl_ByVal(kcULong), rtl_ByVal(kcULong),
                                     rtl_ByVal(kcLong), rtl_ByVal(kcLong)});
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
    // a wide text counts its length in characters, as GET of one does
    ioRow("zv_FilePutWstr", false, rtl_ByRef(kcWstring), kcInt, false),
    ioRow("zv_FilePutWstrLarge", true, rtl_ByRef(kcWstring), kcInt, false),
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
    longRow("zv_LineInputWstr",
            {rtl_ByVal(kcWstrPtr), rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcLong), rtl_ByVal(kcLong)}),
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
    rtl_Row("zv_rename", nullptr, kLong, kCdecl, 0, {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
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

// ---- builders --------------------------------------------------------------------------------

namespace {

DTYPE plainOf(AST_NODE* tree) { return rtl_PlainType(ast_NodeDataType(tree)); }

// A position (or a LOCK range) of 8 bytes takes the Large row.
bool isLarge(AST_NODE* position) { return dtype_Info(ast_NodeDataType(position)).size == 8; }

// The statement form is checked and appended; the function form is the call.
AST_NODE* statementOrValue(AST_NODE* call, bool isFunc) {
    if (call && !isFunc) rtl_Append(rtl_AddErrorCheck(call));
    return call;
}

int64_t fixedFlag(DTYPE plain) { return rtl_FixedStringFlag(plain); }
int64_t truth(bool flag) { return flag ? -1 : 0; }

// PUT and GET of records with pointer, string or dynamic-array fields, and of
// pointers, only warn (parameter 3 of the runtime procedure).
void warnAboutData(int64_t id, AST_NODE* value) {
    DTYPE dt = ast_NodeDataType(value);
    SYMBOL* sub = ast_NodeSubtype(value);
    if (dtype_Type(dt) == DTYPE_BASE_UDT && sub && (sub->udt.udtflags & SYM_UDTFLAGS_HASPTRS))
        err_ReportParamWarning(rtl_Proc(id), 3, nullptr, 10);
    else if (dtype_IsPtr(dt)) err_ReportParamWarning(rtl_Proc(id), 3, nullptr, 29);
}

// The size argument of PUT and GET: the string length or the type's size,
// times the count when one is given.
AST_NODE* sizeArg(AST_NODE* value, AST_NODE* count) {
    DTYPE plain = plainOf(value);
    int64_t size = sym_IsStringType(plain) ? rtl_StrLenArg(value, plain) : rtl_GetArgSize(value);
    if (!count) return rtl_IntConst(size);
    return ast_NewBinaryOp(AST_OP_MUL, count, rtl_IntConst(size), nullptr, 0);
}

// The empty literal a missing prompt stands for.
AST_NODE* emptyPrompt(bool wide) {
    SYMBOL* lit = wide ? sym_AddWstringLiteral(U"", 0) : sym_AddStringLiteral("", 0);
    return lit ? ast_NewVar(lit, 0, DTYPE_INVALID, nullptr) : nullptr;
}

// The length argument of LINE INPUT: the declared size, or the expression
// the parser read for a destination of unknown size.
AST_NODE* lineLength(AST_NODE* dest, AST_NODE* length) {
    int64_t declared = rtl_StrLenArg(dest, plainOf(dest));
    if (declared != 0 || !length) {
        ast_DeleteTree(length);
        return rtl_IntConst(declared);
    }
    return length;
}

// The id of the keyword WINPUT.
int64_t winputToken() {
    static int64_t id = 0;
    if (!id)
        for (const KEYWORD_ENTRY& row : symKeywordTable)
            if (row.name && std::string_view(row.name) == "WINPUT") id = row.id;
    return id;
}

}  // namespace

AST_NODE* rtl_FileOpen(AST_NODE* filename, AST_NODE* mode, AST_NODE* access, AST_NODE* lock, AST_NODE* filenum,
                       AST_NODE* reclen, const char* encoding, bool isFunc, int64_t kind) {
    static const int64_t kDevices[] = {RTL_PROC_FILEOPENCONS, RTL_PROC_FILEOPENERR, RTL_PROC_FILEOPENPIPE,
                                       RTL_PROC_FILEOPENSCRN, RTL_PROC_FILEOPENLPT, RTL_PROC_FILEOPENCOM};
    int64_t id;
    bool withEncoding = true;
    if (kind == RTL_FILEKIND_FILE) {
        id = encoding ? RTL_PROC_FILEOPENENCOD : RTL_PROC_FILEOPEN;
        withEncoding = encoding != nullptr;
    } else if (kind >= RTL_FILEKIND_CONS && kind <= RTL_FILEKIND_COM) {
        id = kDevices[kind - RTL_FILEKIND_CONS];
    } else {
        id = RTL_PROC_FILEOPENQB;
        withEncoding = false;
        if (rtl_TargetIsWindows()) {
            core_AddLibrary("gdi32");
            core_AddLibrary("winspool");
        }
    }
    AST_NODE* call = rtl_BuildCall(id, {filename, mode, access, lock, filenum, reclen});
    if (call && withEncoding &&
        !rtl_Arg(call, encoding ? ast_NewStringLiteral(encoding) : ast_NewIntConst(0, kZstrPtr, nullptr)))
        call = rtl_Drop(call);
    return statementOrValue(call, isFunc);
}

AST_NODE* rtl_FileOpenShort(AST_NODE* filename, AST_NODE* modeText, AST_NODE* text1, AST_NODE* text2, AST_NODE* filenum,
                            AST_NODE* reclen, bool isFunc) {
    // the row takes the mode text first
    return statementOrValue(rtl_BuildCall(RTL_PROC_FILEOPENSHORT, {modeText, filenum, filename, reclen, text1, text2}),
                            isFunc);
}

AST_NODE* rtl_FileClose(AST_NODE* filenum, bool isFunc) {
    AST_NODE* call = filenum ? rtl_BuildCall(RTL_PROC_FILECLOSE, {filenum}) : rtl_BuildCall(RTL_PROC_FILECLOSEALL, {});
    return statementOrValue(call, isFunc);
}

bool rtl_FileSeek(AST_NODE* filenum, AST_NODE* position) {
    int64_t id = isLarge(position) ? RTL_PROC_FILESEEKLARGE : RTL_PROC_FILESEEK;
    return statementOrValue(rtl_BuildCall(id, {filenum, position}), false) != nullptr;
}

AST_NODE* rtl_FileTell(AST_NODE* filenum) { return rtl_BuildCall(RTL_PROC_FILETELL, {filenum}); }

AST_NODE* rtl_FilePut(AST_NODE* filenum, AST_NODE* position, AST_NODE* value, AST_NODE* count, bool isFunc) {
    bool isStr = sym_IsStringType(plainOf(value));
    bool isWide = plainOf(value) == DTYPE_BASE_WSTRING;
    if (!position) position = rtl_IntConst(0);
    bool large = isLarge(position);
    int64_t id = isWide  ? (large ? RTL_PROC_FILEPUTWSTRLARGE : RTL_PROC_FILEPUTWSTR)
                 : isStr ? (large ? RTL_PROC_FILEPUTSTRLARGE : RTL_PROC_FILEPUTSTR)
                         : (large ? RTL_PROC_FILEPUTLARGE : RTL_PROC_FILEPUT);
    AST_NODE* size = sizeArg(value, count);
    AST_NODE* call = rtl_BuildCall(id, {filenum, position});
    if (!call) return nullptr;
    warnAboutData(id, value);
    if (!rtl_Arg(call, value) || !rtl_Arg(call, size)) return rtl_Drop(call);
    return statementOrValue(call, isFunc);
}

AST_NODE* rtl_FilePutArray(AST_NODE* filenum, AST_NODE* position, AST_NODE* array, bool isFunc) {
    if (!position) position = rtl_IntConst(0);
    int64_t id = isLarge(position) ? RTL_PROC_FILEPUTARRAYLARGE : RTL_PROC_FILEPUTARRAY;
    AST_NODE* call = rtl_BuildCall(id, {filenum, position});
    if (!call) return nullptr;
    warnAboutData(id, array);
    if (!rtl_Arg(call, array)) return rtl_Drop(call);
    return statementOrValue(call, isFunc);
}

AST_NODE* rtl_FileGet(AST_NODE* filenum, AST_NODE* position, AST_NODE* dest, AST_NODE* count, AST_NODE* bytesRead,
                      bool isFunc) {
    bool isStr = sym_IsStringType(plainOf(dest));
    bool isWide = plainOf(dest) == DTYPE_BASE_WSTRING;
    if (!position) position = rtl_IntConst(0);
    bool large = isLarge(position);
    int64_t id;
    if (bytesRead)
        id = isStr ? (isWide ? (large ? RTL_PROC_FILEGETWSTRLARGEIOB : RTL_PROC_FILEGETWSTRIOB)
                             : (large ? RTL_PROC_FILEGETSTRLARGEIOB : RTL_PROC_FILEGETSTRIOB))
                   : (large ? RTL_PROC_FILEGETLARGEIOB : RTL_PROC_FILEGETIOB);
    else
        id = isStr ? (isWide ? (large ? RTL_PROC_FILEGETWSTRLARGE : RTL_PROC_FILEGETWSTR)
                             : (large ? RTL_PROC_FILEGETSTRLARGE : RTL_PROC_FILEGETSTR))
                   : (large ? RTL_PROC_FILEGETLARGE : RTL_PROC_FILEGET);
    AST_NODE* size = sizeArg(dest, count);
    AST_NODE* call = rtl_BuildCall(id, {filenum, position});
    if (!call) return nullptr;
    warnAboutData(id, dest);
    if (!rtl_Arg(call, dest) || !rtl_Arg(call, size)) return rtl_Drop(call);
    if (bytesRead && !rtl_Arg(call, bytesRead)) return rtl_Drop(call);
    return statementOrValue(call, isFunc);
}

AST_NODE* rtl_FileGetArray(AST_NODE* filenum, AST_NODE* position, AST_NODE* array, AST_NODE* bytesRead, bool isFunc) {
    if (!position) position = rtl_IntConst(0);
    bool large = isLarge(position);
    int64_t id = bytesRead ? (large ? RTL_PROC_FILEGETARRAYLARGEIOB : RTL_PROC_FILEGETARRAYIOB)
                           : (large ? RTL_PROC_FILEGETARRAYLARGE : RTL_PROC_FILEGETARRAY);
    AST_NODE* call = rtl_BuildCall(id, {filenum, position});
    if (!call) return nullptr;
    warnAboutData(id, array);
    if (!rtl_Arg(call, array)) return rtl_Drop(call);
    if (bytesRead && !rtl_Arg(call, bytesRead)) return rtl_Drop(call);
    return statementOrValue(call, isFunc);
}

AST_NODE* rtl_FileStrInput(AST_NODE* count, AST_NODE* filenum, int64_t keyword) {
    int64_t id = keyword == winputToken() ? RTL_PROC_FILEWSTRINPUT : RTL_PROC_FILESTRINPUT;
    return rtl_BuildCall(id, {count, filenum});
}

bool rtl_LineInput(bool isFile, AST_NODE* source, AST_NODE* dest, AST_NODE* length, bool question, bool newline) {
    int64_t fixed = fixedFlag(plainOf(dest));
    AST_NODE* len = lineLength(dest, length);
    if (isFile) return rtl_Append(rtl_BuildCall(RTL_PROC_FILELINEINPUT, {source, dest, len, rtl_IntConst(fixed)}));
    return rtl_Append(
        rtl_BuildCall(RTL_PROC_LINEINPUT, {source ? source : emptyPrompt(false), dest, len, rtl_IntConst(fixed),
                                           rtl_IntConst(truth(question)), rtl_IntConst(truth(newline))}));
}

bool rtl_LineInputWstr(bool isFile, AST_NODE* source, AST_NODE* dest, AST_NODE* length, bool question, bool newline) {
    AST_NODE* len = lineLength(dest, length);
    if (isFile) return rtl_Append(rtl_BuildCall(RTL_PROC_FILELINEINPUTWSTR, {source, dest, len}));
    return rtl_Append(rtl_BuildCall(
        RTL_PROC_LINEINPUTWSTR,
        {source ? source : emptyPrompt(true), dest, len, rtl_IntConst(truth(question)), rtl_IntConst(truth(newline))}));
}

bool rtl_InputBegin(bool isFile, AST_NODE* source, bool question, bool newline) {
    if (isFile) return rtl_Append(rtl_BuildCall(RTL_PROC_FILEINPUT, {source}));
    return rtl_Append(rtl_BuildCall(
        RTL_PROC_CONSOLEINPUT,
        {source ? source : emptyPrompt(false), rtl_IntConst(truth(question)), rtl_IntConst(truth(newline))}));
}

bool rtl_InputValue(AST_NODE* dest) {
    static const int64_t kBySize[] = {-1,
                                      RTL_PROC_INPUTBYTE,
                                      RTL_PROC_INPUTUBYTE,
                                      RTL_PROC_INPUTSHORT,
                                      RTL_PROC_INPUTUSHORT,
                                      RTL_PROC_INPUTINT,
                                      RTL_PROC_INPUTUINT,
                                      RTL_PROC_INPUTLONGINT,
                                      RTL_PROC_INPUTULONGINT};
    DTYPE dt = ast_NodeDataType(dest);
    DTYPE plain = rtl_PlainType(dt);
    AST_NODE* call = nullptr;
    switch (dtype_Row(dt)) {
        case DTYPE_BASE_BOOLEAN: call = rtl_BuildCall(RTL_PROC_INPUTBOOL, {dest}); break;
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: {
            int64_t length = rtl_StrLenArg(dest, plain);
            call = rtl_BuildCall(RTL_PROC_INPUTSTRING, {dest, rtl_IntConst(length), rtl_IntConst(fixedFlag(plain))});
            break;
        }
        case DTYPE_BASE_WSTRING: {
            int64_t length = rtl_StrLenArg(dest, DTYPE_BASE_WSTRING);
            call = rtl_BuildCall(RTL_PROC_INPUTWSTR, {dest, rtl_IntConst(length)});
            break;
        }
        case DTYPE_BASE_SINGLE: call = rtl_BuildCall(RTL_PROC_INPUTSINGLE, {dest}); break;
        case DTYPE_BASE_DOUBLE: call = rtl_BuildCall(RTL_PROC_INPUTDOUBLE, {dest}); break;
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
        case DTYPE_BASE_POINTER: {
            int64_t sized = dtype_Info(dt).sized;
            if (sized < 1 || sized > 8) {
                err_Report(24);
                return false;
            }
            ast_SetTreeType(dest, rtl_SizedIntType(sized), nullptr);
            call = rtl_BuildCall(kBySize[sized], {dest});
            break;
        }
        default: err_Report(24); return false;
    }
    return rtl_Append(call);
}

bool rtl_FileLock(bool isLock, AST_NODE* filenum, AST_NODE* from, AST_NODE* to) {
    bool large = isLarge(to) || isLarge(from);
    int64_t id = isLock ? (large ? RTL_PROC_FILELOCKLARGE : RTL_PROC_FILELOCK)
                        : (large ? RTL_PROC_FILEUNLOCKLARGE : RTL_PROC_FILEUNLOCK);
    return rtl_Append(rtl_BuildCall(id, {filenum, from, to}));
}

AST_NODE* rtl_FileRename(AST_NODE* newName, AST_NODE* oldName, bool isFunc) {
    // the C library takes the old name first
    return statementOrValue(rtl_BuildCall(RTL_PROC_RENAME, {oldName, newName}), isFunc);
}

AST_NODE* rtl_WidthFile(AST_NODE* filenum, AST_NODE* width, bool isFunc) {
    return statementOrValue(rtl_BuildCall(RTL_PROC_WIDTHFILE, {filenum, width}), isFunc);
}
