// The byte-image conversions: CVD, CVS, CVI, CVL, CVSHORT and CVLONGINT read
// the bytes of a string (or the bits of a number) as a number; MKD, MKS, MKI,
// MKL, MKSHORT and MKLONGINT make the bytes of a number into a string. The
// integer CV forms of a literal are folded, in the target's byte order.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

namespace {

// CVI < bits > and MKI < bits >: the sized type, or the dialect's INTEGER.
DTYPE integerSizeClause() {
    // Without "<" nothing is consumed. CVI<32> gives LONG, while a width of 8 is turned into 0 so
    // that parser_IntTypeFromBits rejects it with its own error and answers INTEGER.
    if (!lex_Match(TOKEN_LT, 0)) return coreEnv.literalTypes[0];
    int64_t bits = parser_RequireConstant(parser_ExpressionNoGreater(), DTYPE_BASE_INTEGER);
    // 8 bits is no size these take
    DTYPE dtype = parser_IntTypeFromBits(bits == 8 ? 0 : bits, false);
    if (!lex_Match(TOKEN_GT, 0)) err_Report(309);
    return dtype;
}

AST_NODE* callOf(int64_t id) {
    SYMBOL* proc = rtl_LookupProc(rtl_ProcIdName(id), id);
    // Null means the runtime procedure was not found; the operand then still belongs to the
    // caller, which must free it.
    return proc ? ast_NewCall(proc, nullptr) : nullptr;
}

bool isStringOperand(AST_NODE* tree) {
    switch (dtype_Type(ast_NodeDataType(tree))) {
        case DTYPE_BASE_ZSTRING: case DTYPE_BASE_STRING: case DTYPE_BASE_FIXSTRING: case DTYPE_BASE_WSTRING:
            return true;
        default:
            return false;
    }
}

// The integer the first size bytes of a zstring literal make in the target's
// byte order; false when the literal is shorter than that.
bool foldLiteralBytes(AST_NODE* operand, int64_t size, int64_t& value) {
    SYMBOL* lit = ast_LiteralSymbolOf(operand);
    // A wide literal is not folded, since its characters are not single bytes.
    if (!lit || dtype_Type(ast_NodeDataType(operand)) != DTYPE_BASE_ZSTRING) return false;
    std::string bytes = util_UnescapeZ(lit->var.text ? lit->var.text : "");
    // A zstring ends at its first zero byte, so what follows does not count: one letter followed
    // by a zero is one byte and too short for a SHORT.
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    if (static_cast<int64_t>(bytes.size()) < size) return false;
    bool bigEndian = core_IsTargetBigEndian();
    uint64_t u = 0;
    for (int64_t i = 0; i < size; ++i) {
        // The most significant byte is taken first. For "AB" and size 2, a little-endian target
        // reads 0x42 and then 0x41, giving 0x4241 = 16961; a big-endian one gives 0x4142 = 16706.
        uint64_t byte = static_cast<unsigned char>(bytes[static_cast<size_t>(bigEndian ? i : size - 1 - i)]);
        u = (u << 8) | byte;
    }
    // sign-extend from the width read
    if (size < 8) {
        // With size 2 and u = 0xFFFE the sign bit is 0x8000; the XOR gives 0x7FFE and the
        // subtraction wraps to -2. Eight bytes already fill the value, and they must not reach
        // this step.
        uint64_t sign = uint64_t{1} << (size * 8 - 1);
        u = (u ^ sign) - sign;
    }
    value = static_cast<int64_t>(u);
    return true;
}

}  // namespace

AST_NODE* parser_CvFunction(int64_t id) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    DTYPE target;
    switch (id) {
        case TOKEN_CVD: target = DTYPE_BASE_DOUBLE; break;
        case TOKEN_CVS: target = DTYPE_BASE_SINGLE; break;
        case TOKEN_CVI: target = integerSizeClause(); break;
        case TOKEN_CVL: target = DTYPE_BASE_LONG; break;
        case TOKEN_CVSHORT: target = DTYPE_BASE_SHORT; break;
        case TOKEN_CVLONGINT: target = DTYPE_BASE_LONGINT; break;
        default: return nullptr;
    }
    parser_ExpectOpen();
    AST_NODE* operand = parser_ExpressionOrError(DTYPE_BASE_STRING);
    parser_CloseParen();

    int64_t size = sym_TypeLength(target, nullptr);
    bool isFloat = target == DTYPE_BASE_DOUBLE || target == DTYPE_BASE_SINGLE;
    AST_NODE* result = nullptr;
    bool refused = false;
    // A two-byte target takes this way even for a number, because the bit-copying procedures below
    // cover only four and eight bytes. The argument check then decides whether the operand fits.
    if (isStringOperand(operand) || target == DTYPE_BASE_SHORT) {
        int64_t value = 0;
        if (!isFloat && foldLiteralBytes(operand, size, value)) {
            // The folded constant no longer needs the operand; on the other way the call takes it
            // as its argument.
            ast_DeleteTree(operand);
            result = ast_NewIntConst(value, target, nullptr);
        } else {
            int64_t proc = target == DTYPE_BASE_DOUBLE ? RTL_PROC_CVD
                           : target == DTYPE_BASE_SINGLE ? RTL_PROC_CVS
                           : size == 2                  ? RTL_PROC_CVSHORT
                           : size == 4                  ? RTL_PROC_CVL
                                                        : RTL_PROC_CVLONGINT;
            result = callOf(proc);
            if (result && !ast_AddArgument(result, operand, DTYPE_INVALID, -1)) refused = true;
            if (!result) ast_DeleteTree(operand);
        }
    } else {
        // A number is read by its bits, so each procedure pairs types of one width: DOUBLE with
        // LONGINT, SINGLE with LONG.
        int64_t proc = target == DTYPE_BASE_DOUBLE ? RTL_PROC_CVDFROMLONGINT
                       : target == DTYPE_BASE_SINGLE ? RTL_PROC_CVSFROML
                       : size == 4                  ? RTL_PROC_CVLFROMS
                                                    : RTL_PROC_CVLONGINTFROMD;
        result = callOf(proc);
        if (result && !ast_AddArgument(result, operand, DTYPE_INVALID, -1)) refused = true;
        if (!result) ast_DeleteTree(operand);
    }
    if (refused) {
        // result is cleared after the delete so that the conversion below does not touch a freed
        // call.
        ast_DeleteTree(result);
        result = nullptr;
    }
    if (result) {
        int64_t err = 0;
        // The procedure was picked by size, so its result type can differ from the target although
        // the width is the same, as with CVI giving INTEGER. The conversion makes the type exact.
        AST_NODE* converted = ast_NewConversion(target, nullptr, result, 0, &err);
        if (!converted) ast_DeleteTree(result);
        result = converted;
    }
    if (!result) err_Report(24);
    return result;
}

AST_NODE* parser_MkFunction(int64_t id) {
    // The suffix flag differs from the CV functions because the result here is a string.
    lex_SkipToken(LEX_FLAG_SUFFIXSTRING);
    int64_t proc;
    switch (id) {
        case TOKEN_MKD: proc = RTL_PROC_MKD; break;
        case TOKEN_MKS: proc = RTL_PROC_MKS; break;
        case TOKEN_MKL: proc = RTL_PROC_MKL; break;
        case TOKEN_MKSHORT: proc = RTL_PROC_MKSHORT; break;
        case TOKEN_MKLONGINT: proc = RTL_PROC_MKLONGINT; break;
        case TOKEN_MKI: {
            DTYPE dtype = integerSizeClause();
            int64_t size = sym_TypeLength(dtype, nullptr);
            // INTEGER has a procedure of its own and is tested before the size; sized types share
            // those of the fixed forms, so MKI<16> ends up at MKSHORT.
            proc = dtype == DTYPE_BASE_INTEGER ? RTL_PROC_MKI
                   : size == 2                 ? RTL_PROC_MKSHORT
                   : size == 4                 ? RTL_PROC_MKL
                                               : RTL_PROC_MKLONGINT;
            break;
        }
        default:
            return nullptr;
    }
    parser_ExpectOpen();
    AST_NODE* value = parser_ExpressionOrError(DTYPE_BASE_STRING);
    parser_CloseParen();
    AST_NODE* call = callOf(proc);
    if (call && ast_AddArgument(call, value, DTYPE_INVALID, -1)) return call;
    // Without a call nothing has taken the value over, so it is freed here.
    if (!call) ast_DeleteTree(value);
    ast_DeleteTree(call);
    err_Report(24);
    return nullptr;
}
