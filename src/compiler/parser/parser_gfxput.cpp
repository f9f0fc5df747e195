// The graphics statements that move image blocks (PUT, GET), set the
// palette and the screen mode, and the functions POINT and IMAGECREATE.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_gfx.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parses the block-transfer, palette and screen-mode statements and two graphics functions, and
// passes their operands to runtime call builders. Image operands go through the shared
// image-argument helpers, which yield a pointer and check constness against whether the statement
// writes to the data. Statements leave through parser_GfxStop after a missing item, whereas the
// functions free their own trees and return a zero, because an enclosing expression still needs an
// operand. PUT and GET use a small coordinate word of their own: 2 for STEP before the first
// point, 1 for STEP before the second corner.
constexpr int64_t kPutXor = 5;

// Tests level 0, the variable itself, because PALETTE GET stores into it; image pointers are
// tested one level further down. A null tree counts as not const, so omitted components pass.
bool constTarget(AST_NODE* tree) { return tree && dtype_IsConstAt(ast_NodeDataType(tree), 0); }

// A PALETTE GET target; null after error 14.
AST_NODE* paletteTarget() {
    AST_NODE* target = parser_VarOrDeref(0);
    if (!target) err_Report(14);
    return target;
}

}  // namespace

bool parser_GfxPutStatement() {
    AST_NODE* target = parser_GfxTarget(false);
    int64_t word = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN) ? 2 : 0;
    AST_NODE *x, *y;
    if (!parser_GfxPointArgs(x, y)) return parser_GfxStop({target, x, y});
    parser_ExpectComma();
    AST_NODE* source = parser_GfxImageExpression(true, nullptr);
    // parser_GfxImageExpression returns null without an error when there is no expression, so the
    // error is raised here.
    if (!source) {
        err_Report(14);
        return parser_GfxStop({target, x, y});
    }
    AST_NODE *x1 = nullptr, *y1 = nullptr, *x2 = nullptr, *y2 = nullptr;
    AST_NODE *alpha = nullptr, *fn = nullptr, *param = nullptr;
    // A PUT without a mode uses the same number that parser_GfxPutMode gives for XOR.
    int64_t mode = kPutXor;
    if (lex_Match(',', 0)) {
        // A comma after the source starts either a source rectangle or the mode, and one of them
        // must follow. After a rectangle the mode is optional and needs its own comma. PUT (0, 0),
        // img, (0, 0)-STEP (7, 7) passes word 1 and mode 5.
        bool clause = true;
        if (lex_CurrentToken(0) == '(') {
            if (!parser_GfxPointArgs(x1, y1)) return parser_GfxStop({target, x, y, source, x1, y1});
            if (!lex_Match('-', 0)) {
                err_Report(15);
                return parser_GfxStop({target, x, y, source, x1, y1});
            }
            if (lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN)) word |= 1;
            if (!parser_GfxPointArgs(x2, y2)) return parser_GfxStop({target, x, y, source, x1, y1, x2, y2});
            clause = lex_Match(',', 0);
        }
        if (clause && !parser_GfxPutMode(mode, alpha, fn, param))
            return parser_GfxStop({target, x, y, source, x1, y1, x2, y2, alpha, fn, param});
    }
    rtl_GfxPut(target, x, y, source, x1, y1, x2, y2, mode, alpha, fn, param, word);
    return true;
}

bool parser_GfxGetStatement() {
    // The image read from may be const; the destination below may not, since it is written.
    AST_NODE* source = parser_GfxTarget(true);
    int64_t word = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN) ? 2 : 0;
    AST_NODE *x1, *y1;
    if (!parser_GfxPointArgs(x1, y1)) return parser_GfxStop({source, x1, y1});
    if (!lex_Match('-', 0)) {
        err_Report(15);
        return parser_GfxStop({source, x1, y1});
    }
    if (lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN)) word |= 1;
    AST_NODE *x2, *y2;
    if (!parser_GfxPointArgs(x2, y2)) return parser_GfxStop({source, x1, y1, x2, y2});
    parser_ExpectComma();
    AST_NODE* array = nullptr;
    // array receives the whole-array reference when the destination is an array or an element, and
    // is null for a plain pointer. It is null too whenever dest is null, so the stop list leaves
    // it out.
    AST_NODE* dest = parser_GfxImageExpression(false, &array);
    if (!dest) {
        err_Report(14);
        return parser_GfxStop({source, x1, y1, x2, y2});
    }
    rtl_GfxGet(source, x1, y1, x2, y2, dest, word, array);
    return true;
}

bool parser_GfxPaletteStatement() {
    bool isGet = lex_MatchWord("GET", LEX_FLAG_SUFFIXWARN);
    if (lex_Match(TOKEN_USING, LEX_FLAG_SUFFIXWARN)) {
        // The direction decides on constness: PALETTE USING reads the array and accepts const
        // data, PALETTE GET USING fills it and does not.
        AST_NODE* array = parser_GfxImageExpression(!isGet, nullptr);
        if (!array) {
            err_Report(14);
            return parser_GfxStop({});
        }
        int64_t size = sym_TypeLength(dtype_Deref(ast_NodeDataType(array)), ast_NodeSubtype(array));
        // The element size picks the entry width: 8 bytes means 64-bit and 4 means 32-bit. Any
        // other size follows the pointer size, so a 1-byte element counts as 64-bit where pointers
        // take 8 bytes.
        bool is64 = size == 8 || (size != 4 && coreEnv.pointerSize == 8);
        rtl_GfxPaletteUsing(array, isGet, is64);
        return true;
    }
    AST_NODE* index = parser_Expression();
    AST_NODE *colour = nullptr, *green = nullptr, *blue = nullptr;
    // PALETTE without operands is valid and passes four nulls; PALETTE GET needs an index.
    if (index) {
        parser_ExpectComma();
        colour = isGet ? paletteTarget() : parser_GfxRequired();
        if (!colour) return parser_GfxStop({index});
        // There are two forms: index and one colour, or index and three components, the first of
        // them held in colour. Once the second component is given, the third is required.
        if (lex_Match(',', 0)) {
            green = isGet ? paletteTarget() : parser_GfxRequired();
            if (!green) return parser_GfxStop({index, colour});
            parser_ExpectComma();
            blue = isGet ? paletteTarget() : parser_GfxRequired();
            if (!blue) return parser_GfxStop({index, colour, green});
        }
        // Error 119 does not stop the statement; the call is still built.
        if (isGet && (constTarget(colour) || constTarget(green) || constTarget(blue))) err_Report(119, true);
    } else if (isGet) {
        err_Report(9);
        return parser_GfxStop({});
    }
    rtl_GfxPalette(index, colour, green, blue, isGet);
    return true;
}

bool parser_GfxScreenStatement(bool qbForm) {
    // mode, then the optional items each after its ","
    constexpr int kItems = 5;
    // The slots start as null, so items after the last comma need no separate treatment.
    AST_NODE* items[kItems] = {};
    items[0] = parser_Expression();
    int count = 1;
    while (count < kItems && lex_Match(',', 0)) items[count++] = parser_Expression();
    if (qbForm) {
        // mode, colour switch (not used), active page, visible page
        ast_DeleteTree(items[1]);
        ast_DeleteTree(items[4]);
        // Without a mode the statement only switches pages: SCREEN , , 1, 0 in this form passes 1
        // and 0 to rtl_PageSet. Without pages either, nothing is emitted.
        if (items[0]) rtl_GfxScreenQB(items[0], items[2], items[3]);
        else if (items[2] || items[3]) rtl_PageSet(items[2], items[3], false);
        return true;
    }
    if (items[0]) {
        rtl_GfxScreen(items[0], items[1], items[2], items[3], items[4]);
    } else {
        // These two items have no use without a mode and are freed. The page numbers sit one slot
        // earlier than in the QB form, so SCREEN , 1, 0 passes 1 and 0.
        ast_DeleteTree(items[3]);
        ast_DeleteTree(items[4]);
        if (items[1] || items[2]) rtl_PageSet(items[1], items[2], false);
    }
    return true;
}

AST_NODE* parser_GfxPointFunction() {
    parser_ExpectOpen();
    AST_NODE* x = parser_GfxRequired();
    // With one argument both y and source stay null, and the runtime call receives them that way.
    AST_NODE *y = nullptr, *source = nullptr;
    bool ok = x != nullptr;
    if (ok && lex_Match(',', 0)) {
        y = parser_GfxRequired();
        ok = y != nullptr;
        if (ok && lex_Match(',', 0)) {
            source = parser_GfxImageExpression(true, nullptr);
            if (!source) err_Report(9);
            ok = source != nullptr;
        }
    }
    if (!ok) {
        // source is not freed here, since it is null on each path that fails.
        ast_DeleteTree(x);
        ast_DeleteTree(y);
        parser_SkipUntil(')', true, 0, false);
        return parser_IntZero();
    }
    parser_CloseParen();
    return rtl_GfxPoint(source, x, y);
}

AST_NODE* parser_GfxImageCreateFunction() {
    parser_ExpectOpen();
    AST_NODE* width = parser_GfxRequired();
    AST_NODE* height = nullptr;
    AST_NODE *colour = nullptr, *depth = nullptr;
    bool ok = width != nullptr;
    if (ok) {
        parser_ExpectComma();
        height = parser_GfxRequired();
        ok = height != nullptr;
    }
    if (ok && lex_Match(',', 0)) {
        colour = parser_Expression();
        // The colour may be empty, but a depth must follow its comma: IMAGECREATE(8, 8, , 32)
        // passes depth 32 with the default-colour flag.
        if (lex_Match(',', 0)) {
            depth = parser_GfxRequired();
            ok = depth != nullptr;
        }
    }
    if (!ok) {
        // depth is missing from this list because a failure means it was not read or came back
        // null.
        ast_DeleteTree(width);
        ast_DeleteTree(height);
        ast_DeleteTree(colour);
        parser_SkipUntil(')', true, 0, false);
        return parser_IntZero();
    }
    parser_CloseParen();
    return rtl_GfxImageCreate(width, height, colour, depth, colour ? int64_t{0} : int64_t{GFX_FLAG_DEFCOLOR});
}
