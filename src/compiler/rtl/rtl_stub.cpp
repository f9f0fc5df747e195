// Stand-ins for the builders of rtl.hpp not built yet: each reports error 21
// "Internal!" naming itself and answers null or false. The program start and
// end and the DATA restore record which service built their call (tests).
#include <map>
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"

namespace {

// The service that built each runtime call still recorded.
std::map<const AST_NODE*, const char*> calls;

AST_NODE* runtimeCall(const char* service) {
    AST_NODE* call = ast_NewCall(nullptr, nullptr);
    calls[call] = service;
    return call;
}

AST_NODE* notBuilt(const char* name) {
    err_ReportEx(21, (std::string("not built: ") + name).c_str(), 0, ERR_FLAG_COMMA);
    return nullptr;
}

}  // namespace

AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE, SYMBOL*) {
    ast_DeleteTree(src);
    ast_DeleteTree(dst);
    return ast_NewCall(nullptr, nullptr);
}

AST_NODE* rtl_ProgramInit(AST_NODE* argc, AST_NODE* argv) {
    ast_DeleteTree(argc);
    ast_DeleteTree(argv);
    return ast_AddStatement(runtimeCall("ProgramInit"));
}

bool rtl_ProgramEnd(AST_NODE* exitCode) {
    ast_DeleteTree(exitCode);
    return ast_AddStatement(runtimeCall("ProgramEnd")) != nullptr;
}

bool rtl_DataRestore(SYMBOL*, AST_NODE* after) {
    AST_NODE* call = runtimeCall("DataRestore");
    if (after)
        ast_AddStatementAfter(call, after);
    else
        ast_AddStatement(call);
    return true;
}

AST_NODE* rtl_AtExit(AST_NODE*) { return notBuilt("rtl_AtExit"); }
bool rtl_CpuCheck() { return notBuilt("rtl_CpuCheck") != nullptr; }
AST_NODE* rtl_AddErrorCheck(AST_NODE*) { return notBuilt("rtl_AddErrorCheck"); }
AST_NODE* rtl_ErrorThrowAt(SYMBOL*, SYMBOL*) { return notBuilt("rtl_ErrorThrowAt"); }
void rtl_ErrorThrow(AST_NODE*, int64_t, const char*) { notBuilt("rtl_ErrorThrow"); }
void rtl_ErrorSetHandler(AST_NODE*, bool) { notBuilt("rtl_ErrorSetHandler"); }
AST_NODE* rtl_ErrorGetNum() { return notBuilt("rtl_ErrorGetNum"); }
void rtl_ErrorSetNum(AST_NODE*) { notBuilt("rtl_ErrorSetNum"); }
void rtl_ErrorResume(bool) { notBuilt("rtl_ErrorResume"); }
AST_NODE* rtl_ErrorSetModName(SYMBOL*, AST_NODE*) { return notBuilt("rtl_ErrorSetModName"); }
AST_NODE* rtl_ErrorSetFuncName(SYMBOL*, AST_NODE*) { return notBuilt("rtl_ErrorSetFuncName"); }
bool rtl_PrintValue(AST_NODE*, bool, bool, AST_NODE*, bool) { return notBuilt("rtl_PrintValue") != nullptr; }
bool rtl_WriteValue(AST_NODE*, bool, AST_NODE*) { return notBuilt("rtl_WriteValue") != nullptr; }
bool rtl_PrintSpcTab(AST_NODE*, AST_NODE*, bool, bool) { return notBuilt("rtl_PrintSpcTab") != nullptr; }
bool rtl_PrintUsingInit(AST_NODE*, bool) { return notBuilt("rtl_PrintUsingInit") != nullptr; }
bool rtl_PrintUsingValue(AST_NODE*, AST_NODE*, bool, bool, bool) { return notBuilt("rtl_PrintUsingValue") != nullptr; }
bool rtl_PrintUsingEnd(AST_NODE*, bool) { return notBuilt("rtl_PrintUsingEnd") != nullptr; }
AST_NODE* rtl_WidthDev(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_WidthDev"); }
AST_NODE* rtl_ArrayRedim(AST_NODE*, int64_t, const RTL_BOUNDEXPR*, bool, int64_t) { return notBuilt("rtl_ArrayRedim"); }
AST_NODE* rtl_ArrayClear(AST_NODE*) { return notBuilt("rtl_ArrayClear"); }
AST_NODE* rtl_ArrayErase(AST_NODE*, bool, bool) { return notBuilt("rtl_ArrayErase"); }
AST_NODE* rtl_ArrayBound(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_ArrayBound"); }
AST_NODE* rtl_ArrayBoundCheck(AST_NODE*, AST_NODE*, AST_NODE*, int64_t, const char*) { return notBuilt("rtl_ArrayBoundCheck"); }
AST_NODE* rtl_ProcAddrOrZero(SYMBOL*) { return notBuilt("rtl_ProcAddrOrZero"); }
void rtl_GetElemCtorDtor(DTYPE, SYMBOL*, SYMBOL*&, SYMBOL*&) { notBuilt("rtl_GetElemCtorDtor"); }
void rtl_CheckElemCtor(SYMBOL*, bool, bool) { notBuilt("rtl_CheckElemCtor"); }
void rtl_CheckElemDtor(SYMBOL*, bool, bool) { notBuilt("rtl_CheckElemDtor"); }
AST_NODE* rtl_ConsoleView(AST_NODE*, AST_NODE*) { return notBuilt("rtl_ConsoleView"); }
AST_NODE* rtl_Width(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_Width"); }
AST_NODE* rtl_Color(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_Color"); }
AST_NODE* rtl_PageSet(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_PageSet"); }
AST_NODE* rtl_ReadXY(AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_ReadXY"); }
bool rtl_DataRead(AST_NODE*) { return notBuilt("rtl_DataRead") != nullptr; }
AST_NODE* rtl_GosubPush(AST_NODE*) { return notBuilt("rtl_GosubPush"); }
AST_NODE* rtl_GosubPop(AST_NODE*) { return notBuilt("rtl_GosubPop"); }
bool rtl_GosubReturn(AST_NODE*) { return notBuilt("rtl_GosubReturn") != nullptr; }
AST_NODE* rtl_GosubExit(AST_NODE*) { return notBuilt("rtl_GosubExit"); }
AST_NODE* rtl_SetJmp(AST_NODE*) { return notBuilt("rtl_SetJmp"); }
AST_NODE* rtl_MathPow(AST_NODE*, AST_NODE*) { return notBuilt("rtl_MathPow"); }
AST_NODE* rtl_MathLongintDiv(DTYPE, AST_NODE*, DTYPE, AST_NODE*, DTYPE) { return notBuilt("rtl_MathLongintDiv"); }
AST_NODE* rtl_MathLongintMod(DTYPE, AST_NODE*, DTYPE, AST_NODE*, DTYPE) { return notBuilt("rtl_MathLongintMod"); }
AST_NODE* rtl_MathUnaryOp(int64_t, AST_NODE*) { return notBuilt("rtl_MathUnaryOp"); }
AST_NODE* rtl_MathBinaryOp(int64_t, AST_NODE*, AST_NODE*) { return notBuilt("rtl_MathBinaryOp"); }
AST_NODE* rtl_MemAllocate(int64_t, AST_NODE*, DTYPE, SYMBOL*) { return notBuilt("rtl_MemAllocate"); }
AST_NODE* rtl_MemDeallocate(int64_t, AST_NODE*, DTYPE, SYMBOL*) { return notBuilt("rtl_MemDeallocate"); }
AST_NODE* rtl_NullPtrCheck(AST_NODE*, int64_t, const char*) { return notBuilt("rtl_NullPtrCheck"); }
bool rtl_MemSwap(AST_NODE*, AST_NODE*) { return notBuilt("rtl_MemSwap") != nullptr; }
bool rtl_MemCopyClear(AST_NODE*, int64_t, AST_NODE*, int64_t) { return notBuilt("rtl_MemCopyClear") != nullptr; }
AST_NODE* rtl_ProfileMcount() { return notBuilt("rtl_ProfileMcount"); }
bool rtl_ProfileMonStartup() { return notBuilt("rtl_ProfileMonStartup") != nullptr; }
AST_NODE* rtl_StrAssign(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrAssign"); }
AST_NODE* rtl_WstrAssign(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_WstrAssign"); }
AST_NODE* rtl_WstrAssignFromA(AST_NODE*, AST_NODE*, DTYPE) { return notBuilt("rtl_WstrAssignFromA"); }
AST_NODE* rtl_WstrAssignToA(AST_NODE*, DTYPE, AST_NODE*, bool) { return notBuilt("rtl_WstrAssignToA"); }
AST_NODE* rtl_StrDelete(AST_NODE*) { return notBuilt("rtl_StrDelete"); }
AST_NODE* rtl_StrAllocTempResult(AST_NODE*) { return notBuilt("rtl_StrAllocTempResult"); }
AST_NODE* rtl_StrAllocTempDesc(AST_NODE*) { return notBuilt("rtl_StrAllocTempDesc"); }
AST_NODE* rtl_WstrAlloc(AST_NODE*) { return notBuilt("rtl_WstrAlloc"); }
AST_NODE* rtl_WstrToStr(AST_NODE*) { return notBuilt("rtl_WstrToStr"); }
AST_NODE* rtl_StrToWstr(AST_NODE*) { return notBuilt("rtl_StrToWstr"); }
AST_NODE* rtl_StrConcat(AST_NODE*, DTYPE, AST_NODE*, DTYPE) { return notBuilt("rtl_StrConcat"); }
AST_NODE* rtl_WstrConcat(AST_NODE*, DTYPE, AST_NODE*, DTYPE) { return notBuilt("rtl_WstrConcat"); }
AST_NODE* rtl_WstrConcatWA(AST_NODE*, AST_NODE*, DTYPE) { return notBuilt("rtl_WstrConcatWA"); }
AST_NODE* rtl_WstrConcatAW(AST_NODE*, DTYPE, AST_NODE*) { return notBuilt("rtl_WstrConcatAW"); }
AST_NODE* rtl_StrCompare(AST_NODE*, DTYPE, AST_NODE*, DTYPE) { return notBuilt("rtl_StrCompare"); }
AST_NODE* rtl_WstrCompare(AST_NODE*, AST_NODE*) { return notBuilt("rtl_WstrCompare"); }
AST_NODE* rtl_StrConcatAssign(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrConcatAssign"); }
AST_NODE* rtl_WstrConcatAssign(AST_NODE*, AST_NODE*) { return notBuilt("rtl_WstrConcatAssign"); }
AST_NODE* rtl_StrMid(AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_StrMid"); }
AST_NODE* rtl_StrAssignMid(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_StrAssignMid"); }
bool rtl_StrLRset(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrLRset") != nullptr; }
AST_NODE* rtl_StrFill(AST_NODE*, AST_NODE*) { return notBuilt("rtl_StrFill"); }
AST_NODE* rtl_WstrFill(AST_NODE*, AST_NODE*) { return notBuilt("rtl_WstrFill"); }
AST_NODE* rtl_StrLen(AST_NODE*) { return notBuilt("rtl_StrLen"); }
AST_NODE* rtl_WstrLen(AST_NODE*) { return notBuilt("rtl_WstrLen"); }
AST_NODE* rtl_StrAsc(AST_NODE*, AST_NODE*) { return notBuilt("rtl_StrAsc"); }
AST_NODE* rtl_StrInstr(AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrInstr"); }
AST_NODE* rtl_StrInstrRev(AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrInstrRev"); }
AST_NODE* rtl_StrTrim(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrTrim"); }
AST_NODE* rtl_StrRTrim(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrRTrim"); }
AST_NODE* rtl_StrLTrim(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrLTrim"); }
AST_NODE* rtl_StrCase(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_StrCase"); }
SYMBOL* rtl_StrCaseConst(SYMBOL*, bool) { notBuilt("rtl_StrCaseConst"); return nullptr; }
bool rtl_StrSwap(AST_NODE*, AST_NODE*) { return notBuilt("rtl_StrSwap") != nullptr; }
bool rtl_WstrSwap(AST_NODE*, AST_NODE*) { return notBuilt("rtl_WstrSwap") != nullptr; }
AST_NODE* rtl_ToStr(AST_NODE*, bool) { return notBuilt("rtl_ToStr"); }
AST_NODE* rtl_ToWstr(AST_NODE*) { return notBuilt("rtl_ToWstr"); }
AST_NODE* rtl_StrToVal(AST_NODE*, DTYPE) { return notBuilt("rtl_StrToVal"); }
AST_NODE* rtl_StrChr(int64_t, AST_NODE* const*, bool) { return notBuilt("rtl_StrChr"); }
AST_NODE* rtl_FileOpen(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, const char*, bool, int64_t) { return notBuilt("rtl_FileOpen"); }
AST_NODE* rtl_FileOpenShort(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FileOpenShort"); }
AST_NODE* rtl_FileClose(AST_NODE*, bool) { return notBuilt("rtl_FileClose"); }
bool rtl_FileSeek(AST_NODE*, AST_NODE*) { return notBuilt("rtl_FileSeek") != nullptr; }
AST_NODE* rtl_FileTell(AST_NODE*) { return notBuilt("rtl_FileTell"); }
AST_NODE* rtl_FilePut(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FilePut"); }
AST_NODE* rtl_FilePutArray(AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FilePutArray"); }
AST_NODE* rtl_FileGet(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FileGet"); }
AST_NODE* rtl_FileGetArray(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FileGetArray"); }
AST_NODE* rtl_FileStrInput(AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_FileStrInput"); }
bool rtl_LineInput(bool, AST_NODE*, AST_NODE*, AST_NODE*, bool, bool) { return notBuilt("rtl_LineInput") != nullptr; }
bool rtl_LineInputWstr(bool, AST_NODE*, AST_NODE*, AST_NODE*, bool, bool) { return notBuilt("rtl_LineInputWstr") != nullptr; }
bool rtl_InputBegin(bool, AST_NODE*, bool, bool) { return notBuilt("rtl_InputBegin") != nullptr; }
bool rtl_InputValue(AST_NODE*) { return notBuilt("rtl_InputValue") != nullptr; }
bool rtl_FileLock(bool, AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_FileLock") != nullptr; }
AST_NODE* rtl_FileRename(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_FileRename"); }
AST_NODE* rtl_WidthFile(AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_WidthFile"); }
bool rtl_GfxPset(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, int64_t) { return notBuilt("rtl_GfxPset") != nullptr; }
bool rtl_GfxLine(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, AST_NODE*, int64_t) { return notBuilt("rtl_GfxLine") != nullptr; }
bool rtl_GfxCircle(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, int64_t) { return notBuilt("rtl_GfxCircle") != nullptr; }
bool rtl_GfxPaint(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_GfxPaint") != nullptr; }
bool rtl_GfxDraw(AST_NODE*, AST_NODE*) { return notBuilt("rtl_GfxDraw") != nullptr; }
bool rtl_GfxDrawString(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, int64_t, AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_GfxDrawString") != nullptr; }
bool rtl_GfxView(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_GfxView") != nullptr; }
bool rtl_GfxWindow(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_GfxWindow") != nullptr; }
bool rtl_GfxPalette(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, bool) { return notBuilt("rtl_GfxPalette") != nullptr; }
bool rtl_GfxPaletteUsing(AST_NODE*, bool, bool) { return notBuilt("rtl_GfxPaletteUsing") != nullptr; }
bool rtl_GfxPut(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, AST_NODE*, AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_GfxPut") != nullptr; }
bool rtl_GfxGet(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t, AST_NODE*) { return notBuilt("rtl_GfxGet") != nullptr; }
bool rtl_GfxScreen(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_GfxScreen") != nullptr; }
bool rtl_GfxScreenQB(AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_GfxScreenQB") != nullptr; }
AST_NODE* rtl_GfxPoint(AST_NODE*, AST_NODE*, AST_NODE*) { return notBuilt("rtl_GfxPoint"); }
AST_NODE* rtl_GfxImageCreate(AST_NODE*, AST_NODE*, AST_NODE*, AST_NODE*, int64_t) { return notBuilt("rtl_GfxImageCreate"); }
AST_NODE* rtl_GfxPutModeProc(int64_t) { return notBuilt("rtl_GfxPutModeProc"); }
AST_NODE* rtl_IsTypeOf(AST_NODE*, AST_NODE*) { return notBuilt("rtl_IsTypeOf"); }
AST_NODE* rtl_ParseThreadCall() { return notBuilt("rtl_ParseThreadCall"); }
AST_NODE* rtl_ThreadCall(AST_NODE*) { return notBuilt("rtl_ThreadCall"); }
int64_t rtl_ThreadCallTypeCode(SYMBOL*, bool) { notBuilt("rtl_ThreadCallTypeCode"); return 0; }
bool rtl_ThreadCallAddTypeCode(AST_NODE*, int64_t, SYMBOL*) { return notBuilt("rtl_ThreadCallAddTypeCode") != nullptr; }
bool rtl_ThreadCallAddUdtCodes(AST_NODE*, SYMBOL*) { return notBuilt("rtl_ThreadCallAddUdtCodes") != nullptr; }
AST_NODE* rtl_ThreadCallArgAddr(AST_NODE*&) { return notBuilt("rtl_ThreadCallArgAddr"); }

// ---- test hooks (declared in tests/unit/stubs/rtl_stub_hooks.hpp) ------------------------------

const char* rtl_StubCallName(const AST_NODE* call) {
    auto it = calls.find(call);
    return it == calls.end() ? "" : it->second;
}

void rtl_StubReset() { calls.clear(); }
