// The graphics table (the graphics library's procedures and the port, mouse
// and keyboard helpers) and the builders of the graphics statements and
// functions; every graphics row marks the program as needing the graphics
// library.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/module.hpp"
#include "rtl/rtl_table.hpp"

namespace {

constexpr int64_t E = RTL_OPT_ERRCHECK;
constexpr int64_t QP = RTL_OPT_QBPREFIX;
constexpr int64_t OV = RTL_OPT_OVERLOADED;
constexpr RTL_CALLBACK G = rtl_GfxCbNeedGfxLib;
constexpr RTL_CALLBACK P = rtl_GfxCbPortIO;

constexpr RTL_PROC_ENTRY gfx(const char* name, const char* alias, DTYPE result, int64_t options,
                             std::initializer_list<RTL_PARAM_ENTRY> params, RTL_CALLBACK callback = G,
                             int64_t callconv = kDefault) {
    return rtl_Row(name, alias, result, callconv, options, callback, params);
}
// A blend helper of PUT and DRAW STRING.
constexpr RTL_PROC_ENTRY blender(const char* name) {
    return gfx(name, nullptr, kAny, 0,
               {rtl_ByVal(kcUBytePtr), rtl_ByVal(kUBytePtr), rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcLong),
                rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kAnyPtr), rtl_ByVal(kAnyPtr)},
               G, kCdecl);
}

constexpr RTL_PARAM_ENTRY kTarget = rtl_ByVal(kAnyPtr, 0);
constexpr RTL_PARAM_ENTRY kSng = rtl_ByVal(kcSingle);
constexpr RTL_PARAM_ENTRY kLng = rtl_ByVal(kcLong);
constexpr RTL_PARAM_ENTRY kColour = rtl_ByVal(kcULong);
constexpr int64_t kUnset = 0x80000000;

}  // namespace

const RTL_PROC_ENTRY rtlGfxTable[] = {
    gfx("zv_GfxPset", nullptr, kAny, 0, {kTarget, kSng, kSng, kColour, kLng, kLng}),
    gfx("zv_GfxPoint", nullptr, kULong, 0, {kTarget, kSng, kSng}),
    gfx("zv_GfxLine", nullptr, kAny, 0,
        {kTarget, kSng, kSng, kSng, kSng, kColour, kLng, rtl_ByVal(kcULong, 65535), kLng}),
    gfx("zv_GfxEllipse", nullptr, kAny, 0, {kTarget, kSng, kSng, kSng, kColour, kSng, kSng, kSng, kLng, kLng}),
    gfx("zv_GfxPaint", nullptr, kAny, 0, {kTarget, kSng, kSng, kColour, kColour, rtl_ByRef(kcString), kLng, kLng}),
    gfx("zv_GfxDraw", nullptr, kAny, 0, {kTarget, rtl_ByRef(kcString)}),
    gfx("zv_GfxDrawString", nullptr, kInt, E,
        {kTarget, kSng, kSng, kLng, rtl_ByRef(kcString), kColour, rtl_ByVal(kcAnyPtr, 0), kLng, rtl_ByVal(kAnyPtr),
         rtl_ByVal(kAnyPtr, 0), rtl_ByVal(kAnyPtr)}),
    gfx("zv_GfxView", nullptr, kAny, 0,
        {rtl_ByVal(kcLong, -32768), rtl_ByVal(kcLong, -32768), rtl_ByVal(kcLong, -32768), rtl_ByVal(kcLong, -32768),
         rtl_ByVal(kcULong, 0), rtl_ByVal(kcULong, 0), kLng}),
    gfx("zv_GfxWindow", nullptr, kAny, 0,
        {rtl_ByVal(kcSingle, 0), rtl_ByVal(kcSingle, 0), rtl_ByVal(kcSingle, 0), rtl_ByVal(kcSingle, 0),
         rtl_ByVal(kcLong, 0)}),
    gfx("zv_GfxPalette", nullptr, kAny, 0,
        {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    gfx("zv_GfxPaletteUsing", nullptr, kAny, 0, {rtl_ByVal(kcLongPtr)}),
    gfx("zv_GfxPaletteUsing64", nullptr, kAny, 0, {rtl_ByVal(kcLongintPtr)}),
    gfx("zv_GfxPaletteGet", nullptr, kAny, 0,
        {rtl_ByVal(kcLong, -1), rtl_ByRef(kLong), rtl_ByRef(kLong), rtl_ByRef(kLong)}),
    gfx("zv_GfxPaletteGet64", nullptr, kAny, 0,
        {rtl_ByVal(kcLong, -1), rtl_ByRef(kLongint), rtl_ByRef(kLongint), rtl_ByRef(kLongint)}),
    gfx("zv_GfxPaletteGetUsing", nullptr, kAny, 0, {rtl_ByVal(kLongPtr)}),
    gfx("zv_GfxPaletteGetUsing64", nullptr, kAny, 0, {rtl_ByVal(kLongintPtr)}),
    gfx("zv_GfxPut", nullptr, kLong, E,
        {kTarget, kSng, kSng, rtl_ByVal(kcAnyPtr), rtl_ByVal(kcLong, 0xFFFF0000), rtl_ByVal(kcLong, 0xFFFF0000),
         rtl_ByVal(kcLong, 0xFFFF0000), rtl_ByVal(kcLong, 0xFFFF0000), kLng, kLng, rtl_ByVal(kAnyPtr),
         rtl_ByVal(kcLong, -1), rtl_ByVal(kAnyPtr, 0), rtl_ByVal(kAnyPtr, 0)}),
    gfx("zv_GfxGet", nullptr, kLong, E | RTL_OPT_DEFLANGONLY,
        {rtl_ByVal(kcAnyPtr, 0), kSng, kSng, kSng, kSng, rtl_ByVal(kAnyPtr), kLng, rtl_ByDesc(kcAny)}),
    gfx("zv_GfxGetQB", nullptr, kLong, E | RTL_OPT_NOTDEFLANG,
        {rtl_ByVal(kcAnyPtr, 0), kSng, kSng, kSng, kSng, rtl_ByVal(kAnyPtr), kLng, rtl_ByDesc(kAny)}),
    gfx("zv_GfxScreen", nullptr, kLong, 0,
        {kLng, rtl_ByVal(kcLong, 8), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0)}),
    gfx("zv_GfxScreenQB", nullptr, kLong, 0, {kLng, rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),

    gfx("screenres", "zv_GfxScreenRes", kLong, E | QP,
        {kLng, kLng, rtl_ByVal(kcLong, 8), rtl_ByVal(kcLong, 1), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0)}),
    gfx("bload", "zv_GfxBload", kLong, E | RTL_OPT_DEFLANGONLY,
        {rtl_ByRef(kcString), rtl_ByVal(kAnyPtr, 0), rtl_ByVal(kAnyPtr, 0)}),
    gfx("bload", "zv_GfxBloadQB", kLong, E | RTL_OPT_NOTDEFLANG,
        {rtl_ByRef(kcString), rtl_ByVal(kAnyPtr, 0), rtl_ByVal(kAnyPtr, 0)}),
    gfx("bsave", "zv_GfxBsave", kLong, OV | E,
        {rtl_ByRef(kcString), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcULong, 0), rtl_ByVal(kcAnyPtr, 0)}),
    gfx("bsave", "zv_GfxBsaveEx", kLong, OV | E,
        {rtl_ByRef(kcString), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcULong, 0), rtl_ByVal(kcAnyPtr), kLng}),
    gfx("flip", "zv_GfxFlip", kLong, QP, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    gfx("screencopy", "zv_GfxFlip", kLong, QP, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    gfx("pointcoord", "zv_GfxCursor", kSingle, QP, {kLng}),
    gfx("pmap", "zv_GfxPMap", kSingle, 0, {kSng, kLng}),
    gfx("out", "zv_Out", kLong, E, {rtl_ByVal(kcUShort), rtl_ByVal(kcUByte)}, P),
    gfx("inp", "zv_In", kLong, 0, {rtl_ByVal(kcUShort)}, P),
    gfx("wait", "zv_Wait", kLong, E, {rtl_ByVal(kcUShort), kLng, rtl_ByVal(kcLong, 0)}, P),
    gfx("screensync", "zv_GfxWaitVSync", kLong, QP, {}),
    gfx("screenset", "zv_GfxPageSet", kLong, QP, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}, G, kCdecl),
    gfx("screenlock", "zv_GfxLock", kAny, QP, {}),
    gfx("screenunlock", "zv_GfxUnlock", kAny, QP, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    gfx("screenptr", "zv_GfxScreenPtr", kAnyPtr, QP, {}),
    gfx("windowtitle", "zv_GfxSetWindowTitle", kAny, QP, {rtl_ByRef(kcString)}),
    gfx("multikey", "zv_Multikey", kLong, QP, {kLng}, nullptr),
    gfx("getmouse", "zv_GetMouse", kLong, OV | QP,
        {rtl_ByRef(kLong), rtl_ByRef(kLong), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0)}, nullptr),
    gfx("getmouse", "zv_GetMouse64", kLong, OV | QP,
        {rtl_ByRef(kLongint), rtl_ByRef(kLongint), rtl_ByRef(kLongint, 0), rtl_ByRef(kLongint, 0),
         rtl_ByRef(kLongint, 0)},
        nullptr),
    gfx("setmouse", "zv_SetMouse", kLong, QP,
        {rtl_ByVal(kcLong, kUnset), rtl_ByVal(kcLong, kUnset), rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)},
        nullptr),
    gfx("getjoystick", "zv_GfxGetJoystick", kLong, QP,
        {kLng, rtl_ByRef(kInt, 0), rtl_ByRef(kSingle, 0), rtl_ByRef(kSingle, 0), rtl_ByRef(kSingle, 0),
         rtl_ByRef(kSingle, 0), rtl_ByRef(kSingle, 0), rtl_ByRef(kSingle, 0), rtl_ByRef(kSingle, 0),
         rtl_ByRef(kSingle, 0)}),
    gfx("stick", "zv_GfxStickQB", kLong, RTL_OPT_QBONLY, {kLng}),
    gfx("strig", "zv_GfxStrigQB", kLong, RTL_OPT_QBONLY, {kLng}),
    gfx("screeninfo", "zv_GfxScreenInfo32", kAny, OV | QP,
        {rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0),
         rtl_ByRef(kLong, 0), rtl_ByRef(kString, 0)}),
    gfx("screeninfo", "zv_GfxScreenInfo64", kAny, OV | QP,
        {rtl_ByRef(kLongint), rtl_ByRef(kLongint), rtl_ByRef(kLongint, 0), rtl_ByRef(kLongint, 0),
         rtl_ByRef(kLongint, 0), rtl_ByRef(kLongint, 0), rtl_ByRef(kString, 0)}),
    gfx("screenlist", "zv_GfxScreenList", kLong, QP, {rtl_ByVal(kcLong, 0)}),
    gfx("zv_GfxImageCreate", nullptr, kAnyPtr, RTL_OPT_DEFLANGONLY,
        {kLng, kLng, rtl_ByVal(kcULong, 0), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0)}),
    gfx("zv_GfxImageCreateQB", nullptr, kAnyPtr, QP,
        {kLng, kLng, rtl_ByVal(kcULong, 0), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0)}),
    gfx("imagedestroy", "zv_GfxImageDestroy", kAny, QP, {rtl_ByVal(kcAnyPtr)}),
    gfx("imageinfo", "zv_GfxImageInfo32", kLong, OV | QP,
        {rtl_ByVal(kcAnyPtr), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0), rtl_ByRef(kLong, 0),
         rtl_ByRef(kAnyPtr, 0), rtl_ByRef(kLong, 0)}),
    gfx("imageinfo", "zv_GfxImageInfo64", kLong, OV | QP,
        {rtl_ByVal(kcAnyPtr), rtl_ByRef(kLongint), rtl_ByRef(kLongint), rtl_ByRef(kLongint, 0),
         rtl_ByRef(kLongint, 0), rtl_ByRef(kAnyPtr, 0), rtl_ByRef(kLongint, 0)}),
    gfx("imageconvertrow", "zv_GfxImageConvertRow", kAny, QP,
        {rtl_ByVal(kcAnyPtr), kLng, rtl_ByVal(kAnyPtr), kLng, kLng, rtl_ByVal(kcLong, 1)}),
    gfx("screenevent", "zv_GfxEvent", kLong, QP, {rtl_ByVal(kAnyPtr, 0)}),
    gfx("screencontrol", "zv_GfxControl_s", kAny, OV | QP, {kLng, rtl_ByRef(kString)}),
    gfx("screencontrol", "zv_GfxControl_i32", kAny, OV | QP,
        {kLng, rtl_ByRef(kLong, kUnset), rtl_ByRef(kLong, kUnset), rtl_ByRef(kLong, kUnset),
         rtl_ByRef(kLong, kUnset)}),
    gfx("screencontrol", "zv_GfxControl_i64", kAny, OV | QP,
        {kLng, rtl_ByRef(kLongint), rtl_ByRef(kLongint, kUnset), rtl_ByRef(kLongint, kUnset),
         rtl_ByRef(kLongint, kUnset)}),
    gfx("screenglproc", "zv_GfxGetGLProcAddress", kAnyPtr, OV | QP, {rtl_ByVal(kcZstrPtr)}),

    blender("zv_hPutTrans"),
    blender("zv_hPutPSet"),
    blender("zv_hPutPReset"),
    blender("zv_hPutAnd"),
    blender("zv_hPutOr"),
    blender("zv_hPutXor"),
    blender("zv_hPutAlpha"),
    blender("zv_hPutBlend"),
    blender("zv_hPutAdd"),
    blender("zv_hPutCustom"),
    rtl_EndOfTable(),
};

void rtl_GfxModInit() { rtl_AddProcs(rtlGfxTable); }
void rtl_GfxModEnd() {}

bool rtl_GfxCbNeedGfxLib(SYMBOL*) {
    coreEnv.opt[CORE_OPT_GFXLIB] = -1;
    return true;
}

bool rtl_GfxCbPortIO(SYMBOL*) {
    static RTL_ONCE once;
    if (rtl_OncePerPass(once) && rtl_TargetIsWindows()) core_AddLibrary("advapi32");
    return true;
}
