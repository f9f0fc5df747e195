// What the graphics statements share (the target image, image arguments,
// points, the blend-mode clause) and the drawing statements PSET, PRESET,
// LINE, CIRCLE, PAINT, DRAW, DRAW STRING, VIEW and WINDOW. The graphics
// dispatcher has skipped the keyword. Once a statement has stopped at an
// error its rest is skipped and it counts as taken.
#include <string>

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
#include "symbols/sym_var.hpp"

namespace {

// Turns the operands of each drawing statement into syntax trees and passes them to one runtime
// call builder per statement. The statement parsers read from left to right: optional target
// image, optional STEP, the point, then the optional items after their commas. An item left out
// stays null, and for colours a flag in the coordinate word records that as well. When a required
// item is missing, the trees gathered so far go to parser_GfxStop, so ownership passes either to
// the runtime call or to that cleanup. The image, point and blend-mode helpers are shared with the
// PUT and GET parsers.
bool isWordToken() {
    int64_t cls = lex_CurrentClass(0);
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD;
}

AST_NODE* nullPointer() { return ast_NewIntConst(0, DTYPE_ONE_PTR, nullptr); }

// The descriptor of a dynamic array or a by-descriptor parameter.
AST_NODE* arrayDescriptor(SYMBOL* var) {
    // A by-descriptor parameter holds a pointer to the descriptor, so the variable is read as a
    // pointer to the descriptor type and then dereferenced.
    if (var->attrib & SYM_ATTR_PARAMBYDESC) {
        SYMBOL* desctype = var->var.desctype;
        AST_NODE* ptr = ast_NewVar(var, 0, dtype_Make(DTYPE_BASE_UDT, 1), desctype);
        return ast_NewDeref(ptr, DTYPE_BASE_UDT, desctype, 0);
    }
    // Other arrays keep their descriptor in a separate variable. A null result makes
    // arrayFirstElement fall back to the plain address of the array.
    SYMBOL* desc = var->var.descvar;
    return desc ? ast_NewVar(desc, 0, DTYPE_INVALID, nullptr) : nullptr;
}

// The first element of an array named without index: the address of its
// storage (a descriptor's allocation pointer for a dynamic array), and the
// whole-array reference when asked.
AST_NODE* arrayFirstElement(AST_NODE* nidx, AST_NODE** wholeArray) {
    AST_NODE* array = ast_NodeLeft(nidx);
    SYMBOL* sym = ast_NodeSymbol(array);
    AST_NODE* address = nullptr;
    if (sym && ast_NodeClass(array) == AST_CLASS_VAR && (sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC))) {
        if (AST_NODE* desc = arrayDescriptor(sym)) {
            // the second word of a descriptor addresses the first element
            address = ast_BuildOffsetAccess(desc, coreEnv.pointerSize, dtype_AddrOf(ast_NodeDataType(array)),
                                            ast_NodeSubtype(array), nullptr);
        }
    }
    // The address is built from a clone because nidx still owns the array node and is handed on or
    // deleted next.
    if (!address) address = ast_NewAddressOf(ast_CloneTree(array));
    // The function uses up nidx: it either moves to the caller through wholeArray or is deleted
    // here. The caller must go on with the returned address only.
    if (wholeArray) *wholeArray = nidx;
    else ast_DeleteTree(nidx);
    return address;
}

// The array an element or a field array belongs to, as a whole-array reference.
AST_NODE* wholeArrayOf(AST_NODE* element) {
    SYMBOL* sym = ast_NodeSymbol(element);
    if (!sym || !sym_IsArray(sym)) return nullptr;
    // An indexed element is rebuilt from its symbol so that the index drops out: a(3) yields a
    // reference to a. A field array is cloned instead, because the path to its object has to stay.
    if (ast_NodeClass(element) == AST_CLASS_IDX) return ast_NewNidxArray(ast_NewVar(sym, 0, DTYPE_INVALID, nullptr));
    return ast_NewNidxArray(ast_CloneTree(element));
}

// Builds the detail text of error 99. A type named IMG gives "IMG.cast() as any ptr" in quotes
// after a space; a missing type or name leaves the part before the dot blank.
std::string castDetail(SYMBOL* udt) {
    return std::string(" \"") + (udt && udt->name ? udt->name : "") + ".cast() as any ptr\"";
}

// "(" x "," y ")", both required; false after error 9.
bool gfxPoint(AST_NODE*& x, AST_NODE*& y) {
    // Both outputs are cleared before anything can fail. Callers declare x and y without a value
    // and put them in the parser_GfxStop list after a failure, so they must hold null or a tree by
    // then.
    x = y = nullptr;
    parser_ExpectOpen();
    x = parser_ExpressionOrError(DTYPE_INVALID);
    if (!x) return false;
    parser_ExpectComma();
    y = parser_ExpressionOrError(DTYPE_INVALID);
    if (!y) return false;
    parser_CloseParen();
    return true;
}

}  // namespace

// ---- shared pieces -------------------------------------------------------------------------------

AST_NODE* parser_GfxRequired() { return parser_ExpressionOrError(DTYPE_INVALID); }

bool parser_GfxPointArgs(AST_NODE*& x, AST_NODE*& y) { return gfxPoint(x, y); }

// The constant true result lets a statement clean up and leave in one return. The list has to name
// each tree the statement still owns, once, since the trees are gone afterwards.
bool parser_GfxStop(std::initializer_list<AST_NODE*> trees) {
    for (AST_NODE* t : trees) ast_DeleteTree(t);
    parser_SkipUntil(-1, false, 0, false);
    return true;
}

// Takes over the tree and reduces the accepted forms to a pointer: a bare array, a type with a
// cast to a pointer, an array element, or a pointer value. After an error it still returns a
// substitute tree, so the caller can go on reading the statement; null comes back only for a null
// tree.
AST_NODE* parser_GfxImageArg(AST_NODE* tree, bool constAllowed, AST_NODE** wholeArray) {
    if (wholeArray) *wholeArray = nullptr;
    if (!tree) return nullptr;
    // Plain retype conversions come off first, since the tests below look at the class of the
    // outermost node.
    tree = ast_RemovePlainRetypeConv(tree);
    bool isElement = false;
    if (ast_NodeClass(tree) == AST_CLASS_NIDXARRAY) {
        tree = arrayFirstElement(tree, wholeArray);
    } else if (dtype_Type(ast_NodeDataType(tree)) == DTYPE_BASE_UDT) {
        // The cast operator gets its chance before the element test. A failed cast is replaced by
        // a null pointer, which has pointer type and therefore passes the checks below.
        AST_NODE* cast = ast_TryOverloadedCast(DTYPE_ONE_PTR, nullptr, tree);
        if (!cast) {
            ast_DeleteTree(tree);
            tree = nullPointer();
        } else {
            tree = cast;
        }
    }
    // The type decides how an element is read. If img(0) is itself a pointer, its value is the
    // image; if it is a number, its address is taken as the start of the image data.
    if (!dtype_IsPtr(ast_NodeDataType(tree))) {
        int64_t cls = ast_NodeClass(tree);
        SYMBOL* sym = ast_NodeSymbol(tree);
        bool fieldArray = cls == AST_CLASS_FIELD && sym && sym_IsArray(sym);
        if (cls == AST_CLASS_IDX || fieldArray) {
            isElement = true;
            // wholeArrayOf clones the path of a field array, which would duplicate a call inside
            // it. Such a path gets error 28 and a null pointer instead.
            if (fieldArray && ast_TreeHasCall(tree)) {
                err_Report(28, true);
                ast_DeleteTree(tree);
                tree = nullPointer();
            } else {
                // The whole-array reference has to be made first, while tree is still the element;
                // the next step wraps it in an address node.
                if (wholeArray) *wholeArray = wholeArrayOf(tree);
                tree = ast_NewAddressOf(tree);
            }
        }
    }
    // Elements are settled by now. What is left without pointer type is an error, with the cast
    // hint when the value has a user-defined type.
    if (!isElement && !dtype_IsPtr(ast_NodeDataType(tree))) {
        if (dtype_Type(ast_NodeDataType(tree)) == DTYPE_BASE_UDT)
            err_Report(99, true, castDetail(ast_NodeSubtype(tree)).c_str());
        else
            err_Report(28, true);
        // Parsing goes on after the error, so the tree is still made into a pointer: its address
        // where it has one, otherwise null.
        if (ast_IsAddressable(tree)) tree = ast_NewAddressOf(tree);
        else {
            ast_DeleteTree(tree);
            tree = nullPointer();
        }
    }
    DTYPE dtype = ast_NodeDataType(tree);
    // Level 1 is the data pointed to, not the pointer itself: a const pointer to writable data
    // passes, a pointer to const data gets error 119. Callers pass constAllowed for images that
    // are only read, such as fonts and PUT sources.
    if (!constAllowed && dtype_IsPtr(dtype) && dtype_IsConstAt(dtype, 1)) err_Report(119, true);
    return tree;
}

AST_NODE* parser_GfxImageExpression(bool constAllowed, AST_NODE** wholeArray) {
    // Cleared here as well, because an absent expression returns without reaching
    // parser_GfxImageArg.
    if (wholeArray) *wholeArray = nullptr;
    AST_NODE* tree = parser_ExpressionBareArrays(-1);
    return tree ? parser_GfxImageArg(tree, constAllowed, wholeArray) : nullptr;
}

AST_NODE* parser_GfxTarget(bool constAllowed) {
    // An opening parenthesis or STEP belongs to the coordinates, so a target expression cannot
    // begin with "(": in PSET (a), (1, 2) the first parenthesis is read as the point.
    if (lex_CurrentToken(0) == '(' || lex_CurrentToken(0) == TOKEN_STEP) return nullptr;
    AST_NODE* target = parser_GfxImageExpression(constAllowed, nullptr);
    if (target) parser_ExpectComma();
    return target;
}

namespace {

// CUSTOM's function: a pointer to FUNCTION (BYVAL ULONG, BYVAL ULONG, BYVAL
// ANY PTR) AS ULONG (the parameters reversed for PASCAL).
bool isCustomBlender(AST_NODE* fn) {
    DTYPE dtype = ast_NodeDataType(fn);
    SYMBOL* proc = ast_NodeSubtype(fn);
    // Exactly one pointer level on a procedure type is accepted; a pointer to such a pointer
    // fails.
    if (dtype_Base(dtype) != DTYPE_BASE_FUNCTION || dtype_Ptrs(dtype) != 1 || !proc) return false;
    if (dtype_Type(proc->dtype) != DTYPE_BASE_ULONG || proc->proc.paramcount != 3) return false;
    SYMBOL* p[3];
    SYMBOL* param = proc->proc.params.head;
    for (int i = 0; i < 3; ++i, param = param ? param->next : nullptr) p[i] = param;
    if (!p[0] || !p[1] || !p[2]) return false;
    // Swapping the outer two parameters is enough to undo the reversal, as the middle one of three
    // keeps its place.
    if (proc->proc.callconv == SYM_CALLCONV_PASCAL) std::swap(p[0], p[2]);
    for (SYMBOL* s : p)
        if (s->param.mode != SYM_PARAM_MODE_BYVAL) return false;
    return dtype_Type(p[0]->dtype) == DTYPE_BASE_ULONG && dtype_Type(p[1]->dtype) == DTYPE_BASE_ULONG &&
           dtype_IsPtr(p[2]->dtype);
}

}  // namespace

// On failure the trees read so far stay in alpha, fn and param, and the caller must free them. The
// outputs are therefore cleared before the first test. A word that is no mode gives error 17 and
// leaves mode as the caller set it.
bool parser_GfxPutMode(int64_t& mode, AST_NODE*& alpha, AST_NODE*& fn, AST_NODE*& param) {
    alpha = fn = param = nullptr;
    int64_t id = lex_CurrentToken(0);
    // AND, OR and XOR are told by token id, the other modes by spelling. Text is fetched only for
    // name-like tokens, so a string or number cannot match a mode.
    std::string word = isWordToken() ? parser_UpperText() : std::string();
    if (id == TOKEN_AND) mode = 3;
    else if (id == TOKEN_OR) mode = 4;
    else if (id == TOKEN_XOR) mode = 5;
    else if (word == "PSET") mode = 1;
    else if (word == "PRESET") mode = 2;
    else if (word == "TRANS") mode = 0;
    else if (word == "ADD") mode = 7;
    else if (word == "ALPHA") mode = 6;
    else if (word == "CUSTOM") mode = 8;
    else {
        err_Report(17);
        return false;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // ADD and ALPHA take an optional value. ADD alone is mode 7 with 255, and ADD, 128 is mode 7
    // with 128. ALPHA alone stays mode 6 with no value, while ALPHA, 128 becomes mode 9.
    if (mode == 7 || mode == 6) {
        if (lex_Match(',', 0)) {
            alpha = parser_GfxRequired();
            if (!alpha) return false;
            if (mode == 6) mode = 9;
        } else if (mode == 7) {
            alpha = ast_NewIntConst(255, DTYPE_BASE_UINTEGER, nullptr);
        }
    } else if (mode == 8) {
        parser_ExpectComma();
        fn = parser_GfxRequired();
        if (!fn) return false;
        if (lex_Match(',', 0)) {
            param = parser_GfxRequired();
            if (!param) return false;
        }
        // The signature is checked after the optional parameter has been read, so error 20 leaves
        // both fn and param for the caller to free.
        if (!isCustomBlender(fn)) {
            err_Report(20);
            return false;
        }
    }
    return true;
}

// ---- drawing statements ------------------------------------------------------------------------------

bool parser_GfxPsetStatement(bool isPreset) {
    AST_NODE* target = parser_GfxTarget(false);
    bool step = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
    AST_NODE *x, *y;
    if (!gfxPoint(x, y)) return parser_GfxStop({target, x, y});
    int64_t word = step ? GFX_COORD_STEP : GFX_COORD_ABSOLUTE;
    AST_NODE* colour = nullptr;
    // A comma makes the colour mandatory. PSET STEP (1, 2) passes the word 0x80000005, and PSET
    // (1, 2), 7 passes 4.
    if (lex_Match(',', 0)) {
        colour = parser_GfxRequired();
        if (!colour) return parser_GfxStop({target, x, y});
    } else {
        word |= GFX_FLAG_DEFCOLOR;
    }
    // PSET and PRESET differ only in this last argument, 0 or -1.
    rtl_GfxPset(target, x, y, colour, word, isPreset ? -1 : 0);
    return true;
}

bool parser_GfxLineStatement() {
    AST_NODE* target = nullptr;
    AST_NODE *x1 = nullptr, *y1 = nullptr;
    bool firstRelative = false;
    // A leading "-" means that both target and first point are left out. It is tested first
    // because the expression parser would otherwise take the minus as the start of a target.
    if (lex_CurrentToken(0) != '-') {
        target = parser_GfxTarget(false);
        firstRelative = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
        if (lex_CurrentToken(0) == '(') {
            if (!gfxPoint(x1, y1)) return parser_GfxStop({target, x1, y1});
        } else {
            firstRelative = true;
        }
    } else {
        firstRelative = true;
    }
    if (!x1) {
        // the first point left out: from the last point drawn
        x1 = ast_NewFloatConst(0.0, DTYPE_BASE_SINGLE);
        y1 = ast_NewFloatConst(0.0, DTYPE_BASE_SINGLE);
        firstRelative = true;
    }
    if (!lex_Match('-', 0)) {
        err_Report(15);
        return parser_GfxStop({target, x1, y1});
    }
    bool secondRelative = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
    AST_NODE *x2, *y2;
    if (!gfxPoint(x2, y2)) return parser_GfxStop({target, x1, y1, x2, y2});
    // LINE has its own coordinate bits instead of GFX_COORD: 2 for a relative first point, 1 for a
    // relative second one. LINE -STEP (5, 5) gives 3, LINE (0, 0)-(5, 5) gives 0, before the
    // colour flag is added.
    int64_t word = (firstRelative ? 2 : 0) | (secondRelative ? 1 : 0);
    AST_NODE* colour = nullptr;
    AST_NODE* style = nullptr;
    int64_t box = 0;
    if (lex_Match(',', 0)) {
        // The colour may be empty even when more follows: LINE (0, 0)-(9, 9), , BF leaves it null,
        // sets box to 2 and gets the default-colour flag below. The box word may be empty too, but
        // a style is required after its comma.
        colour = parser_Expression();
        if (lex_Match(',', 0)) {
            if (isWordToken()) {
                std::string w = parser_UpperText();
                if (w == "B") box = 1;
                else if (w == "BF") box = 2;
                // Only B and BF are used up. Another word stays the current token, so the style
                // comma does not match and the word is left for whoever reads on.
                if (box) lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            }
            if (lex_Match(',', 0)) {
                style = parser_GfxRequired();
                if (!style) return parser_GfxStop({target, x1, y1, x2, y2, colour});
            }
        }
    }
    if (!colour) word |= GFX_FLAG_DEFCOLOR;
    rtl_GfxLine(target, x1, y1, x2, y2, colour, box, style, word);
    return true;
}

bool parser_GfxCircleStatement() {
    AST_NODE* target = parser_GfxTarget(false);
    bool step = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
    AST_NODE *x, *y;
    if (!gfxPoint(x, y)) return parser_GfxStop({target, x, y});
    parser_ExpectComma();
    AST_NODE* radius = parser_GfxRequired();
    if (!radius) return parser_GfxStop({target, x, y});
    // The default-colour flag starts out set and is cleared once a colour has been read, so the
    // early ends of the nested list need no handling of their own.
    int64_t word = (step ? GFX_COORD_STEP : GFX_COORD_ABSOLUTE) | GFX_FLAG_DEFCOLOR;
    AST_NODE *colour = nullptr, *start = nullptr, *end = nullptr, *aspect = nullptr;
    int64_t fill = 0;
    if (lex_Match(',', 0)) {
        colour = parser_Expression();
        if (colour) word &= ~GFX_FLAG_DEFCOLOR;
        if (lex_Match(',', 0)) {
            start = parser_Expression();
            if (lex_Match(',', 0)) {
                end = parser_Expression();
                if (lex_Match(',', 0)) {
                    aspect = parser_Expression();
                    if (lex_Match(',', 0)) {
                        // Once the fifth comma after the radius has been read, F is mandatory.
                        // CIRCLE (50, 50), 10, , , , , F leaves colour, angles and aspect null and
                        // sets fill to -1.
                        if (isWordToken() && parser_UpperText() == "F") {
                            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                            fill = -1;
                        } else {
                            err_Report(9);
                            return parser_GfxStop({target, x, y, radius, colour, start, end, aspect});
                        }
                    }
                }
            }
        }
    }
    // The aspect is read after both angles but passed before them.
    rtl_GfxCircle(target, x, y, radius, colour, aspect, start, end, fill, word);
    return true;
}

bool parser_GfxPaintStatement() {
    AST_NODE* target = parser_GfxTarget(false);
    bool step = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
    AST_NODE *x, *y;
    if (!gfxPoint(x, y)) return parser_GfxStop({target, x, y});
    int64_t word = step ? GFX_COORD_STEP : GFX_COORD_ABSOLUTE;
    AST_NODE *paint = nullptr, *border = nullptr;
    if (lex_Match(',', 0)) {
        // The paint item may be empty, yet a border must follow its comma. PAINT (5, 5), , 15 sets
        // only the default-colour flag; PAINT (5, 5) sets both flags and passes 0xC0000004.
        paint = parser_Expression();
        if (lex_Match(',', 0)) {
            border = parser_GfxRequired();
            if (!border) return parser_GfxStop({target, x, y, paint});
        }
    }
    if (!paint) word |= GFX_FLAG_DEFCOLOR;
    if (!border) word |= GFX_FLAG_DEFBORDER;
    rtl_GfxPaint(target, x, y, paint, border, word);
    return true;
}

bool parser_GfxDrawStatement() {
    if (lex_Match(TOKEN_STRING, LEX_FLAG_SUFFIXWARN)) return parser_GfxDrawStringStatement();
    // The first expression may be a target or the command string, and only the comma after it
    // tells which. Bare array names are therefore allowed here, and the conversion to an image
    // waits until the comma is seen.
    AST_NODE* first = parser_ExpressionBareArrays(-1);
    if (!first) {
        err_Report(9);
        return parser_GfxStop({});
    }
    if (lex_Match(',', 0)) {
        AST_NODE* target = parser_GfxImageArg(first, false, nullptr);
        AST_NODE* commands = parser_GfxRequired();
        if (!commands) return parser_GfxStop({target});
        rtl_GfxDraw(target, commands);
        return true;
    }
    // Without a comma the expression must be the command string, which a bare array cannot be.
    if (ast_NodeClass(first) == AST_CLASS_NIDXARRAY) {
        err_Report(73, true);
        return parser_GfxStop({first});
    }
    rtl_GfxDraw(nullptr, first);
    return true;
}

bool parser_GfxDrawStringStatement() {
    AST_NODE* target = parser_GfxTarget(false);
    bool step = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN);
    AST_NODE *x, *y;
    if (!gfxPoint(x, y)) return parser_GfxStop({target, x, y});
    parser_ExpectComma();
    AST_NODE* text = parser_GfxRequired();
    if (!text) return parser_GfxStop({target, x, y});
    AST_NODE *colour = nullptr, *font = nullptr, *alpha = nullptr, *fn = nullptr, *param = nullptr;
    // Mode 0, the number of TRANS, applies when there is no blend clause.
    int64_t mode = 0;
    if (lex_Match(',', 0)) {
        colour = parser_Expression();
        if (lex_Match(',', 0)) {
            // The font is only read, so const data is accepted. It may be left out while a mode
            // follows: two empty items and then XOR give a null font and mode 5.
            font = parser_GfxImageExpression(true, nullptr);
            if (lex_Match(',', 0) && !parser_GfxPutMode(mode, alpha, fn, param))
                return parser_GfxStop({target, x, y, text, colour, font, alpha, fn, param});
        }
    }
    int64_t word = step ? GFX_COORD_STEP : GFX_COORD_ABSOLUTE;
    if (!colour) word |= GFX_FLAG_DEFCOLOR;
    rtl_GfxDrawString(target, x, y, text, colour, font, word, mode, alpha, fn, param);
    return true;
}

bool parser_GfxViewStatement(bool isView) {
    int64_t word = 0;
    // Either form of the SCREEN token sets bit 0 of the word; the second match is tried only when
    // the first fails.
    if (lex_Match(TOKEN_SCREEN, LEX_FLAG_SUFFIXWARN) || lex_Match(TOKEN_SCREENQB, LEX_FLAG_SUFFIXWARN)) word = 1;
    AST_NODE *x1 = nullptr, *y1 = nullptr, *x2 = nullptr, *y2 = nullptr, *fill = nullptr, *border = nullptr;
    // Without a "(" the call gets four null coordinates, and neither default flag is set.
    if (lex_CurrentToken(0) == '(') {
        if (!gfxPoint(x1, y1)) return parser_GfxStop({x1, y1});
        if (!lex_Match('-', 0)) {
            err_Report(15);
            return parser_GfxStop({x1, y1});
        }
        if (!gfxPoint(x2, y2)) return parser_GfxStop({x1, y1, x2, y2});
        // Only VIEW reads fill and border; for WINDOW a following comma stays unread. Both flags
        // start set and are cleared as items turn up, so VIEW (0, 0)-(9, 9), 1 ends with
        // 0x40000000.
        if (isView) {
            word |= GFX_FLAG_DEFCOLOR | GFX_FLAG_DEFBORDER;
            if (lex_Match(',', 0)) {
                fill = parser_Expression();
                if (fill) word &= ~GFX_FLAG_DEFCOLOR;
                if (lex_Match(',', 0)) {
                    border = parser_GfxRequired();
                    if (!border) return parser_GfxStop({x1, y1, x2, y2, fill});
                    word &= ~GFX_FLAG_DEFBORDER;
                }
            }
        }
    }
    if (isView) rtl_GfxView(x1, y1, x2, y2, fill, border, word);
    else rtl_GfxWindow(x1, y1, x2, y2, word);
    return true;
}
