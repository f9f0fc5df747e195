// The text console: VIEW PRINT, WIDTH, COLOR, the page selection and the
// SCREEN() function; LOCATE, POS, CSRLIN, CLS, INKEY, GETKEY and PCOPY are
// called through their rows by name.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

const RTL_PROC_ENTRY rtlConsoleTable[] = {
    rtl_Row("zv_ConsoleView", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0)}),
    rtl_Row("zv_ReadXY", nullptr, kULong, kDefault, 0, {rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcLong, 0)}),
    rtl_Row("zv_Width", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    rtl_Row("zv_WidthDev", nullptr, kLong, kDefault, 0, {rtl_ByRef(kcString), rtl_ByVal(kcLong, -1)}),
    rtl_Row("zv_WidthFile", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong), rtl_ByVal(kcLong, -1)}),
    rtl_Row("locate", "zv_Locate", kLong, kDefault, 0,
            {rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, 0), rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, 0),
             rtl_ByVal(kcLong, 0)}),
    rtl_Row("pos", "zv_GetX", kLong, kDefault, RTL_OPT_OVERLOADED),
    rtl_Row("pos", "zv_Pos", kLong, kDefault, RTL_OPT_OVERLOADED, {rtl_ByVal(kcLong)}),
    rtl_Row("csrlin", "zv_GetY", kLong, kDefault, 0),
    rtl_Row("cls", "zv_Cls", kAny, kDefault, 0, {rtl_ByVal(kcLong, 0xFFFF0000)}),
    rtl_Row("zv_Color", nullptr, kULong, kDefault, 0, {rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcULong)}),
    rtl_Row("inkey", "zv_Inkey", kString, kDefault, RTL_OPT_STRSUFFIX | RTL_OPT_QBPREFIX),
    rtl_Row("inkey", "zv_InkeyQB", kString, kDefault, RTL_OPT_STRSUFFIX | RTL_OPT_QBONLY),
    rtl_Row("getkey", "zv_Getkey", kLong, kDefault, RTL_OPT_QBPREFIX),
    rtl_Row("pcopy", "zv_PageCopy", kLong, kDefault, 0, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    rtl_Row("zv_PageSet", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong, -1), rtl_ByVal(kcLong, -1)}),
    rtl_EndOfTable(),
};

void rtl_ConsoleModInit() { rtl_AddProcs(rtlConsoleTable); }
void rtl_ConsoleModEnd() {}

// ---- builders --------------------------------------------------------------------------------

AST_NODE* rtl_ConsoleView(AST_NODE* top, AST_NODE* bottom) {
    return rtl_BuildCall(RTL_PROC_CONSOLEVIEW, {top, bottom});
}

AST_NODE* rtl_Width(AST_NODE* columns, AST_NODE* rows, bool asFunction) {
    AST_NODE* call =
        rtl_BuildCall(RTL_PROC_WIDTH, {columns ? columns : rtl_IntConst(-1), rows ? rows : rtl_IntConst(-1)});
    if (call && !asFunction) rtl_Append(rtl_AddErrorCheck(call));
    return call;
}

AST_NODE* rtl_Color(AST_NODE* foreground, AST_NODE* background, bool asFunction) {
    constexpr int64_t kNoForeground = 0x1;
    constexpr int64_t kNoBackground = 0x2;
    int64_t flags = (foreground ? 0 : kNoForeground) | (background ? 0 : kNoBackground);
    AST_NODE* call = rtl_BuildCall(RTL_PROC_COLOR, {foreground ? foreground : rtl_IntConst(0),
                                                    background ? background : rtl_IntConst(0), rtl_IntConst(flags)});
    if (call && !asFunction) rtl_Append(call);
    return call;
}

AST_NODE* rtl_PageSet(AST_NODE* active, AST_NODE* visible, bool asFunction) {
    AST_NODE* call =
        rtl_BuildCall(RTL_PROC_PAGESET, {active ? active : rtl_IntConst(-1), visible ? visible : rtl_IntConst(-1)});
    if (call && !asFunction) rtl_Append(call);
    return call;
}

AST_NODE* rtl_ReadXY(AST_NODE* row, AST_NODE* column, AST_NODE* colourFlag) {
    // the runtime takes the column first
    return rtl_BuildCall(RTL_PROC_READXY, {column, row, colourFlag ? colourFlag : rtl_IntConst(0)});
}
