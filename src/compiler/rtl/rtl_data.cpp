// READ and RESTORE: one reader call per READ variable, chosen by its type,
// and the restore of the DATA reader to a DATA statement's descriptor array.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl_table.hpp"

// Declares the DATA readers of the runtime and builds the statements that call them. A READ
// variable is sorted by type: strings are passed with their length, floating-point and boolean
// variables go to their own readers, and integers, enums and pointers share the readers chosen by
// size and sign. RESTORE passes the address of a DATA descriptor, creating an empty block when the
// program has no DATA so far. Both builders append to the current code and report success as a
// bool, and both need the table registered by rtl_DataModInit first.
const RTL_PROC_ENTRY rtlDataTable[] = {
    rtl_Row("zv_DataRestore", nullptr, kAny, kDefault, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_DataReadStr", nullptr, kAny, kDefault, 0, {rtl_ByRef(kAny), rtl_ByVal(kcInt), rtl_ByVal(kcLong, 1)}),
    rtl_Row("zv_DataReadWstr", nullptr, kAny, kDefault, 0, {rtl_ByVal(kWstrPtr), rtl_ByVal(kcInt)}),
    rtl_Row("zv_DataReadBool", nullptr, kAny, kDefault, RTL_OPT_QBPREFIX, {rtl_ByRef(kBool)}),
    rtl_Row("zv_DataReadByte", nullptr, kAny, kDefault, 0, {rtl_ByRef(kByte)}),
    rtl_Row("zv_DataReadShort", nullptr, kAny, kDefault, 0, {rtl_ByRef(kShort)}),
    rtl_Row("zv_DataReadInt", nullptr, kAny, kDefault, 0, {rtl_ByRef(kLong)}),
    rtl_Row("zv_DataReadLongint", nullptr, kAny, kDefault, 0, {rtl_ByRef(kLongint)}),
    rtl_Row("zv_DataReadUByte", nullptr, kAny, kDefault, 0, {rtl_ByRef(kUByte)}),
    rtl_Row("zv_DataReadUShort", nullptr, kAny, kDefault, 0, {rtl_ByRef(kUShort)}),
    rtl_Row("zv_DataReadUInt", nullptr, kAny, kDefault, 0, {rtl_ByRef(kULong)}),
    rtl_Row("zv_DataReadULongint", nullptr, kAny, kDefault, 0, {rtl_ByRef(kULongint)}),
    rtl_Row("zv_DataReadSingle", nullptr, kAny, kDefault, 0, {rtl_ByRef(kSingle)}),
    rtl_Row("zv_DataReadDouble", nullptr, kAny, kDefault, 0, {rtl_ByRef(kDouble)}),
    rtl_EndOfTable(),
};

void rtl_DataModInit() { rtl_AddProcs(rtlDataTable); }
void rtl_DataModEnd() {}

// ---- builders --------------------------------------------------------------------------------

namespace {

// The reader of an integer or pointer type by its sized-type index.
int64_t integerReader(DTYPE dt) {
    // Indexed by the type's sized index, signed before unsigned in each width; slot 0 is a filler.
    // Index 5, for example, selects the 32-bit signed reader, so the order of the entries must not
    // change.
    static const int64_t kBySize[] = {-1,
                                      RTL_PROC_DATAREADBYTE,
                                      RTL_PROC_DATAREADUBYTE,
                                      RTL_PROC_DATAREADSHORT,
                                      RTL_PROC_DATAREADUSHORT,
                                      RTL_PROC_DATAREADINT,
                                      RTL_PROC_DATAREADUINT,
                                      RTL_PROC_DATAREADLONGINT,
                                      RTL_PROC_DATAREADULONGINT};
    int64_t sized = dtype_Info(dt).sized;
    // The range test guards the array access. Types without a sized index give -1, which
    // rtl_DataRead turns into a refusal.
    return sized >= 1 && sized <= 8 ? kBySize[sized] : -1;
}

}  // namespace

bool rtl_DataRead(AST_NODE* variable) {
    DTYPE dt = ast_NodeDataType(variable);
    AST_NODE* call = nullptr;
    // Only the type of the variable decides here; the text of the DATA items is not looked at. A
    // type without a case, or a call that cannot be built, makes the function return false.
    switch (dtype_Row(dt)) {
        case DTYPE_BASE_BOOLEAN: call = rtl_BuildCall(RTL_PROC_DATAREADBOOL, {variable}); break;
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: {
            // The length tells the reader how much room the target has. A variable-length STRING
            // has no fixed room, so rtl_StrLenArg answers -1 for it, while a named ZSTRING gives
            // the length of its symbol.
            int64_t length = rtl_StrLenArg(variable, rtl_PlainType(dt));
            // Passed explicitly for all three string kinds, so the default 1 in the table row is
            // not used by this call.
            int64_t fixed = rtl_FixedStringFlag(dt);
            call = rtl_BuildCall(RTL_PROC_DATAREADSTR, {variable, rtl_IntConst(length), rtl_IntConst(fixed)});
            break;
        }
        case DTYPE_BASE_WSTRING: {
            // Counted in characters, not bytes, and without a fixed-string flag, which the wide
            // reader does not take.
            int64_t length = rtl_StrLenArg(variable, rtl_PlainType(dt));
            call = rtl_BuildCall(RTL_PROC_DATAREADWSTR, {variable, rtl_IntConst(length)});
            break;
        }
        case DTYPE_BASE_SINGLE: call = rtl_BuildCall(RTL_PROC_DATAREADSINGLE, {variable}); break;
        case DTYPE_BASE_DOUBLE: call = rtl_BuildCall(RTL_PROC_DATAREADDOUBLE, {variable}); break;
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
            // INTEGER, UINTEGER, ENUM and pointers have no readers of their own. They use the one
            // for their width, so a pointer-sized type can need a different reader on 32-bit and
            // 64-bit targets.
            int64_t id = integerReader(dt);
            if (id < 0) return false;
            // The reader takes its target by reference to a plain sized integer. Retyping the tree
            // first makes an enum or pointer variable fit that parameter; the subtype is cleared
            // with it. This has to come before the call is built.
            ast_SetTreeType(variable, rtl_SizedIntType(dtype_Info(dt).sized), nullptr);
            call = rtl_BuildCall(id, {variable});
            break;
        }
        default: return false;
    }
    return rtl_Append(call);
}

bool rtl_DataRestore(SYMBOL* label, AST_NODE* after) {
    // Without a label the reader goes back to the first DATA of the program. With one, the
    // descriptor belonging to that label is used.
    SYMBOL* desc = label ? ast_GetDataDescSymbol(label, 0) : ast_GetFirstDataDesc();
    if (!desc && !label) {
        // no DATA yet: restore to an empty DATA block (only its end mark)
        AST_NODE* stmt = ast_NewDataStmt();
        // The statement node is needed only while the block is created, so it is deleted at once,
        // and the descriptor is then fetched again. A label without a descriptor does not come
        // this way and ends in the false below.
        ast_NewDataStatement(stmt);
        ast_DeleteTree(stmt);
        desc = ast_GetFirstDataDesc();
    }
    if (!desc) return false;
    AST_NODE* call =
        rtl_BuildCall(RTL_PROC_DATARESTORE, {ast_NewAddressOf(ast_NewVar(desc, 0, DTYPE_INVALID, nullptr))});
    if (!call) return false;
    // A given node fixes the place of the call directly behind it; otherwise the call goes to the
    // current end of the code.
    return (after ? ast_AddStatementAfter(call, after) : ast_AddStatement(call)) != nullptr;
}
