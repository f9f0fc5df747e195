// Parser internals of the graphics statements and functions: the
// coordinate-type word and its flags, and the pieces the statements share.
#pragma once
#include <cstdint>
#include <initializer_list>

struct AST_NODE;

// The coordinate-type word passed last to most graphics calls.
enum GFX_COORD : int64_t {
    GFX_COORD_ABSOLUTE = 4,
    GFX_COORD_STEP = 5,              // STEP before the point
    GFX_FLAG_DEFCOLOR = 0x80000000,  // no colour was given
    GFX_FLAG_DEFBORDER = 0x40000000, // no border colour was given
};

// A required item (error 9 and null when missing).
AST_NODE* parser_GfxRequired();
// "(" x "," y ")"; false after error 9.
bool parser_GfxPointArgs(AST_NODE*& x, AST_NODE*& y);
// A statement stopped at an error: frees the trees, skips its rest; true.
bool parser_GfxStop(std::initializer_list<AST_NODE*> trees);
// The target image before the coordinates and its ","; null for the screen.
AST_NODE* parser_GfxTarget(bool constAllowed);
// An image argument (bare array names allowed) as a pointer; wholeArray
// receives the whole-array reference of an array or array element.
AST_NODE* parser_GfxImageExpression(bool constAllowed, AST_NODE** wholeArray);
AST_NODE* parser_GfxImageArg(AST_NODE* tree, bool constAllowed, AST_NODE** wholeArray);
// The blend-mode clause at the current token; false after its error.
bool parser_GfxPutMode(int64_t& mode, AST_NODE*& alpha, AST_NODE*& fn, AST_NODE*& param);
bool parser_GfxDrawStringStatement();
