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
        {rtl_ByVal(kcLong, kUnset), rtl_ByVal(kcLong, kUnset), rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}, nullptr),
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
        {rtl_ByVal(kcAnyPtr), rtl_ByRef(kLongint), rtl_ByRef(kLongint), rtl_ByRef(kLongint, 0), rtl_ByRef(kLongint, 0),
         rtl_ByRef(kAnyPtr, 0), rtl_ByRef(kLongint, 0)}),
    gfx("imageconvertrow", "zv_GfxImageConvertRow", kAny, QP,
        {rtl_ByVal(kcAnyPtr), kLng, rtl_ByVal(kAnyPtr), kLng, kLng, rtl_ByVal(kcLong, 1)}),
    gfx("screenevent", "zv_GfxEvent", kLong, QP, {rtl_ByVal(kAnyPtr, 0)}),
    gfx("screencontrol", "zv_GfxControl_s", kAny, OV | QP, {kLng, rtl_ByRef(kString)}),
    gfx("screencontrol", "zv_GfxControl_i32", kAny, OV | QP,
        {kLng, rtl_ByRef(kLong, kUnset), rtl_ByRef(kLong, kUnset), rtl_ByRef(kLong, kUnset), rtl_ByRef(kLong, kUnset)}),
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

// ---- builders --------------------------------------------------------------------------------

namespace {

AST_NODE* uintConst(int64_t value) { return ast_NewIntConst(value, kUInt, nullptr); }
AST_NODE* singleConst(double value) { return ast_NewFloatConst(value, kSingle); }
// A colour that was not given: the coordinate type says so, the value is 0.
AST_NODE* colourOrZero(AST_NODE* colour) { return colour ? colour : ast_NewIntConst(0, kUInt, nullptr); }

constexpr double kFullCircle = 6.283186;
constexpr double kPointQuery = -8388607;  // y of the one-argument POINT
constexpr int64_t kPaintWithString = 0xFFFF0000;
constexpr int64_t kModeAdd = 7;
constexpr int64_t kAddAlpha = 255;

bool checked(AST_NODE* call) { return call && rtl_Append(rtl_AddErrorCheck(call)); }

// Attaches a constant by value (a BYREF parameter then receives a null pointer).
bool argByVal(AST_NODE* call, int64_t value) {
    return ast_AddArgument(call, rtl_IntConst(value), DTYPE_INVALID, SYM_PARAM_MODE_BYVAL) != nullptr;
}

}  // namespace

bool rtl_GfxPset(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* colour, int64_t coordType, int64_t preset) {
    return rtl_Append(rtl_BuildCall(
        RTL_PROC_GFXPSET, {target, x, y, colourOrZero(colour), rtl_IntConst(coordType), rtl_IntConst(preset)}));
}

bool rtl_GfxLine(AST_NODE* target, AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* colour,
                 int64_t box, AST_NODE* style, int64_t coordType) {
    return rtl_Append(rtl_BuildCall(RTL_PROC_GFXLINE, {target, x1, y1, x2, y2, colourOrZero(colour), rtl_IntConst(box),
                                                       style, rtl_IntConst(coordType)}));
}

bool rtl_GfxCircle(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* radius, AST_NODE* colour, AST_NODE* aspect,
                   AST_NODE* start, AST_NODE* end, int64_t fill, int64_t coordType) {
    return rtl_Append(rtl_BuildCall(
        RTL_PROC_GFXELLIPSE,
        {target, x, y, radius, colourOrZero(colour), aspect ? aspect : singleConst(0), start ? start : singleConst(0),
         end ? end : singleConst(kFullCircle), rtl_IntConst(fill), rtl_IntConst(coordType)}));
}

bool rtl_GfxPaint(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* fill, AST_NODE* border, int64_t coordType) {
    // a string fills with its pattern
    bool pattern = fill && sym_IsStringType(rtl_PlainType(ast_NodeDataType(fill)));
    AST_NODE* fillColour = pattern ? rtl_IntConst(kPaintWithString) : colourOrZero(fill);
    AST_NODE* fillString = pattern ? fill : ast_NewStringLiteral("");
    return rtl_Append(rtl_BuildCall(RTL_PROC_GFXPAINT, {target, x, y, fillColour, colourOrZero(border), fillString,
                                                        rtl_IntConst(pattern ? 1 : 0), rtl_IntConst(coordType)}));
}

bool rtl_GfxDraw(AST_NODE* target, AST_NODE* commands) {
    return rtl_Append(rtl_BuildCall(RTL_PROC_GFXDRAW, {target, commands}));
}

bool rtl_GfxDrawString(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* text, AST_NODE* colour, AST_NODE* font,
                       int64_t coordType, int64_t mode, AST_NODE* alpha, AST_NODE* customFn, AST_NODE* customParam) {
    // the alpha value travels in the colour argument only when a font blends
    // the text; without a font the text is drawn in its colour
    AST_NODE* colourArg = colour;
    if (alpha && font) {
        ast_DeleteTree(colour);
        colourArg = alpha;
    } else {
        ast_DeleteTree(alpha);
    }
    AST_NODE* blender = font ? rtl_GfxPutModeProc(mode) : rtl_IntConst(0);
    return checked(rtl_BuildCall(RTL_PROC_GFXDRAWSTRING,
                                 {target, x, y, rtl_IntConst(coordType), text, colourOrZero(colourArg), font,
                                  rtl_IntConst(mode), blender, customFn, customParam ? customParam : rtl_IntConst(0)}));
}

bool rtl_GfxView(AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* fill, AST_NODE* border,
                 int64_t flags) {
    return rtl_Append(rtl_BuildCall(RTL_PROC_GFXVIEW, {x1, y1, x2, y2, fill, border, rtl_IntConst(flags)}));
}

bool rtl_GfxWindow(AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, int64_t flags) {
    auto orZero = [](AST_NODE* v) { return v ? v : singleConst(0); };
    return rtl_Append(
        rtl_BuildCall(RTL_PROC_GFXWINDOW, {orZero(x1), orZero(y1), orZero(x2), orZero(y2), rtl_IntConst(flags)}));
}

bool rtl_GfxPalette(AST_NODE* index, AST_NODE* colour, AST_NODE* green, AST_NODE* blue, bool isGet) {
    int64_t id = RTL_PROC_GFXPALETTE;
    if (isGet)
        id = colour && dtype_Info(ast_NodeDataType(colour)).size == 8 ? RTL_PROC_GFXPALETTEGET64
                                                                      : RTL_PROC_GFXPALETTEGET;
    AST_NODE* call = rtl_BuildCall(id, {index, colour ? colour : rtl_IntConst(-1)});
    if (!call) return false;
    if (!green) {
        ast_DeleteTree(blue);
        int64_t none = isGet ? 0 : -1;
        if (argByVal(call, none) && argByVal(call, none)) return rtl_Append(call);
    } else if (rtl_Arg(call, green) && rtl_Arg(call, blue)) {
        return rtl_Append(call);
    }
    rtl_Drop(call);
    return false;
}

bool rtl_GfxPaletteUsing(AST_NODE* array, bool isGet, bool is64) {
    int64_t id = isGet ? (is64 ? RTL_PROC_GFXPALETTEGETUSING64 : RTL_PROC_GFXPALETTEGETUSING)
                       : (is64 ? RTL_PROC_GFXPALETTEUSING64 : RTL_PROC_GFXPALETTEUSING);
    return rtl_Append(rtl_BuildCall(id, {array}));
}

bool rtl_GfxPut(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* source, AST_NODE* sx1, AST_NODE* sy1,
                AST_NODE* sx2, AST_NODE* sy2, int64_t mode, AST_NODE* alpha, AST_NODE* customFn, AST_NODE* customParam,
                int64_t coordType) {
    if (!alpha && mode == kModeAdd) alpha = uintConst(kAddAlpha);
    return checked(
        rtl_BuildCall(RTL_PROC_GFXPUT, {target, x, y, source, sx1, sy1, sx2, sy2, rtl_IntConst(coordType),
                                        rtl_IntConst(mode), rtl_GfxPutModeProc(mode), alpha, customFn, customParam}));
}

bool rtl_GfxGet(AST_NODE* target, AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* dest,
                int64_t coordType, AST_NODE* array) {
    int64_t id = core_GetOption(CORE_OPT_LANG) == DIALECT_ZV ? RTL_PROC_GFXGET : RTL_PROC_GFXGETQB;
    AST_NODE* call = rtl_BuildCall(id, {target, x1, y1, x2, y2, dest, rtl_IntConst(coordType)});
    if (!call) return false;
    // without an array the descriptor is a null pointer
    if (array ? rtl_Arg(call, array) : argByVal(call, 0)) return checked(call);
    rtl_Drop(call);
    return false;
}

bool rtl_GfxScreen(AST_NODE* mode, AST_NODE* depth, AST_NODE* pages, AST_NODE* flags, AST_NODE* refresh) {
    return checked(rtl_BuildCall(RTL_PROC_GFXSCREEN, {mode, depth, pages, flags, refresh}));
}

bool rtl_GfxScreenQB(AST_NODE* mode, AST_NODE* active, AST_NODE* visible) {
    return checked(rtl_BuildCall(RTL_PROC_GFXSCREENQB, {mode, active, visible}));
}

AST_NODE* rtl_GfxPoint(AST_NODE* target, AST_NODE* x, AST_NODE* y) {
    return rtl_BuildCall(RTL_PROC_GFXPOINT, {target, x, y ? y : singleConst(kPointQuery)});
}

AST_NODE* rtl_GfxImageCreate(AST_NODE* width, AST_NODE* height, AST_NODE* colour, AST_NODE* depth, int64_t flags) {
    int64_t id = core_GetOption(CORE_OPT_LANG) == DIALECT_ZV ? RTL_PROC_GFXIMAGECREATE : RTL_PROC_GFXIMAGECREATEQB;
    return rtl_BuildCall(id, {width, height, colour, depth, rtl_IntConst(flags)});
}

AST_NODE* rtl_GfxPutModeProc(int64_t mode) {
    static const int64_t kHelpers[] = {RTL_PROC_HPUTTRANS,  RTL_PROC_HPUTPSET, RTL_PROC_HPUTPRESET, RTL_PROC_HPUTAND,
                                       RTL_PROC_HPUTOR,     RTL_PROC_HPUTXOR,  RTL_PROC_HPUTALPHA,  RTL_PROC_HPUTADD,
                                       RTL_PROC_HPUTCUSTOM, RTL_PROC_HPUTBLEND};
    int64_t id = mode >= 0 && mode <= 9 ? kHelpers[mode] : RTL_PROC_HPUTCUSTOM;
    SYMBOL* helper = rtl_Proc(id);
    return helper ? ast_BuildVarAddress(helper) : nullptr;
}
