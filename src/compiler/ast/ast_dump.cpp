// The tree dump: a tree drawn on the console, one node per line with its
// description, left operands to the left and right ones to the right.
#include <cstdio>
#include <string>

#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

namespace {

// Indexed directly by a node's class number, so the order must follow the AST_CLASS_ enumeration
// and a new class needs its name at the same position. A surplus name fails to compile, but a
// forgotten one leaves a null pointer at the end, which ast_ClassName must not turn into a string.
const char* const kClassNames[AST_CLASS_COUNT] = {
    "NOP",      "LOAD",   "ASSIGN",     "BOP",      "UOP",         "CONV",
    "ADDROF",   "BRANCH", "JMPTB",      "CALL",     "CALLCTOR",    "STACK",
    "MEM",      "LOOP",   "COMP",       "LINK",     "CONST",       "VAR",
    "IDX",      "FIELD",  "DEREF",      "LABEL",    "ARG",         "OFFSET",
    "DECL",     "NIDXARRAY", "IIF",     "LIT",      "ASM",         "DATASTMT",
    "DBG",      "BOUNDCHK", "PTRCHK",   "SCOPEBEGIN", "SCOPEEND",  "SCOPE_BREAK",
    "TYPEINI",  "TYPEINI_PAD", "TYPEINI_ASSIGN", "TYPEINI_CTORCALL", "TYPEINI_CTORLIST",
    "TYPEINI_SCOPEINI", "TYPEINI_SCOPEEND", "PROC", "MACRO",
};

// Same rule as for the class names: the position is the AST_OP_ number. The texts are not unique:
// "+" occurs twice, so a printed name does not identify the operator without the kind of node it
// came from.
const char* const kOpNames[AST_OP_COUNT] = {
    "=", "+=", "-=", "*=", "/=", "\\=", "MOD=", "AND=", "OR=", "ANDALSO=", "ORELSE=", "XOR=", "EQV=", "IMP=",
    "SHL=", "SHR=", "^=", "&=", "new=", "new[]=", "del=", "del[]=", "ADDROF", "PTRINDEX", "FOR", "STEP", "NEXT",
    "CAST", "+", "-", "*", "/", "\\", "MOD", "AND", "OR", "ANDALSO", "ORELSE", "XOR", "EQV", "IMP", "SHL", "SHR",
    "^", "&", "==", ">", "<", "<>", ">=", "<=", "IS", "NOT", "BOOLNOT", "+", "NEG", "HADD", "ABS", "SGN", "SIN",
    "ASIN", "COS", "ACOS", "TAN", "ATAN", "ATAN2", "SQRT", "RSQRT", "RCP", "LOG", "EXP", "FLOOR", "FIX", "FRAC",
    "LEN", "CONVFD2FS", "SWZREP", "DEREF", "FLDDEREF", "NEW", "NEW_VEC", "DEL", "DEL_VEC", "TOINT", "TOFLT",
    "TOBOOL", "LOAD", "LOADRES", "SPILLREGS", "PUSH", "POP", "PUSHUDT", "STACKALIGN", "JEQ", "JGT", "JLT", "JNE",
    "JGE", "JLE", "JMP", "CALL", "LABEL", "RET", "CALLFUNCT", "CALLPTR", "JUMPPTR", "MEMMOVE", "MEMSWAP",
    "MEMCLEAR", "STKCLEAR", "VA_START", "VA_END", "VA_COPY", "VA_ARG", "DBG_LINEINI", "DBG_LINEEND",
    "DBG_SCOPEINI", "BDG_SCOPEEND", "LIT_COMMENT", "LIT_ASM", "TOSIGNED", "TOUNSIGNED",
};

// Starts with its own blank, so callers append it straight after their text.
std::string typeSuffix(const AST_NODE* node) { return " (" + ast_DumpTypeText(node) + ")"; }

// A range test: the initialiser classes must stay next to each other in the enumeration, from
// TYPEINI to TYPEINI_SCOPEEND.
bool isTypeIniClass(int64_t cls) { return cls >= AST_CLASS_TYPEINI && cls <= AST_CLASS_TYPEINI_SCOPEEND; }

}  // namespace

// A number outside the table still gives readable text, e.g. -1 becomes "CLASS:-1", so a damaged
// node can be dumped without reading past the array.
std::string ast_ClassName(int64_t cls) {
    if (cls >= 0 && cls < AST_CLASS_COUNT) return kClassNames[cls];
    return "CLASS:" + std::to_string(cls);
}

std::string ast_OpName(int64_t op) {
    if (op >= 0 && op < AST_OP_COUNT) return kOpNames[op];
    return "OP:" + std::to_string(op);
}

// The alias stands in for a symbol without a name. A null symbol gives an empty text, so callers
// can join the result without testing first.
std::string ast_DumpSymbolName(const SYMBOL* sym) {
    if (!sym) return "";
    if (sym->name) return sym->name;
    if (sym->alias) return sym->alias;
    return "";
}

std::string ast_DumpTypeText(const AST_NODE* node) {
    if (!node) return "";
    return sym_TypeToText(node->dtype, node->subtype, 0, false);
}

// Describes this node alone; the operands in l and r are left to ast_DumpTreeRec, which prints
// them on lines of their own.
std::string ast_DumpNodeText(const AST_NODE* node) {
    if (!node) return "<NULL>";
    std::string cls = ast_ClassName(node->cls);
    switch (node->cls) {
        case AST_CLASS_BOP: {
            std::string text;
            // Relies on the comparison operators being numbered without a gap from EQ to LE. A "<"
            // with the negate option shows as "!< =-= " and then the name of its branch label,
            // which is empty if there is none.
            bool relational = node->bop.op >= AST_OP_EQ && node->bop.op <= AST_OP_LE;
            if (relational && (node->bop.options & AST_BOPOPT_NEGATE)) text = "!";
            return text + ast_OpName(node->bop.op) + " =-= " + ast_DumpSymbolName(node->bop.label);
        }
        case AST_CLASS_UOP: return ast_OpName(node->uop.op);
        case AST_CLASS_CONST: {
            std::string value;
            // The type decides which member of con.val holds the constant, so the float test has
            // to come before the one for the sign.
            if (dtype_Info(node->dtype).cls == DTYPE_CLASS_FLOAT) {
                char buf[64];
                // %g keeps six significant digits: 0.1234567 is shown as 0.123457, so two
                // constants that differ may look equal in a dump.
                std::snprintf(buf, sizeof buf, "%g", node->con.val.f);
                value = buf;
            } else if (dtype_Info(node->dtype).isSigned) {
                value = std::to_string(node->con.val.i);
            } else {
                // Read as unsigned, so a value with its top bit set shows as a large positive
                // number and not as a negative one.
                value = std::to_string(node->con.val.u);
            }
            return value + typeSuffix(node);
        }
        case AST_CLASS_VAR:
            return "VAR( " + (node->sym ? ast_DumpSymbolName(node->sym) : std::string("<NULL>")) + " )" +
                   typeSuffix(node);
        case AST_CLASS_FIELD: return "FIELD( " + ast_DumpSymbolName(node->sym) + " )" + typeSuffix(node);
        case AST_CLASS_DECL:
            if (node->sym) return "DECL( " + ast_DumpSymbolName(node->sym) + " )";
            return "DECL" + typeSuffix(node);
        case AST_CLASS_CALL: return "CALL( " + ast_DumpSymbolName(node->sym) + " )";
        case AST_CLASS_LABEL: return "LABEL: " + ast_DumpSymbolName(node->sym);
        case AST_CLASS_BRANCH: return "BRANCH: " + ast_OpName(node->br.op) + " " + ast_DumpSymbolName(node->br.label);
        case AST_CLASS_SCOPEBEGIN: return "SCOPEBEGIN: " + ast_DumpSymbolName(node->sym);
        case AST_CLASS_MACRO: return "MACRO: " + ast_OpName(node->uop.op) + " " + typeSuffix(node);
        case AST_CLASS_LINK: {
            std::string side = node->link.side == 1 ? "-L" : node->link.side == 2 ? "-R" : "";
            return "*" + cls + typeSuffix(node) + side;
        }
        default:
            if (isTypeIniClass(node->cls)) {
                // The root of an initialiser keeps its offset and size in tini, its elements keep
                // theirs in telem; the class has to be checked before either is read.
                int64_t ofs = node->cls == AST_CLASS_TYPEINI ? node->tini.ofs : node->telem.ofs;
                int64_t bytes = node->cls == AST_CLASS_TYPEINI ? node->tini.bytes : node->telem.bytes;
                return cls + "( offset=" + std::to_string(ofs) + ", bytes=" + std::to_string(bytes) + " ) " +
                       typeSuffix(node);
            }
            return cls + typeSuffix(node);
    }
}

// Writes one line with text placed relative to a column counted from 1. A depth of 0 or more is
// printed at the line's start; a negative one leaves it out, as the connector lines need.
void ast_DumpPrintAligned(const std::string& text, int64_t column, int64_t alignment, int64_t depth) {
    int64_t len = static_cast<int64_t>(text.size());
    // With column 40 and a text of 5 characters, -1 gives 35, so the text fills 35 to 39 and ends
    // just left of the column; 1 gives 39 and 0 gives 40 as the starting position.
    int64_t c = alignment == -1 ? column - len : alignment == 1 ? column - 1 : column;
    std::string line;
    if (depth < 0) {
        line.append(static_cast<size_t>(c - 1 > 0 ? c - 1 : 0), ' ');
    } else {
        std::string d = std::to_string(depth);
        line = d;
        // The digits of the depth take up part of the indentation: for c = 35 and depth 12 there
        // are 32 blanks, and the text still starts at 35. A text too long for its place gets no
        // blanks and follows the number directly.
        int64_t blanks = c - static_cast<int64_t>(d.size()) - 1;
        line.append(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ');
    }
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

// Draws the node first, then its whole left side, then its right side, so the depth numbers are
// what ties a line to its parent in a large tree.
void ast_DumpTreeRec(const AST_NODE* node, int64_t column, int64_t alignment, int64_t depth) {
    // Every level moves two columns sideways, so a deep tree would leave the screen. Going left
    // from 40, level 18 would reach column 4 and starts again at 40. An unusable column from the
    // caller is replaced in the same way.
    if (column < 5 || column > 75) column = 40;
    if (!node) {
        std::fputs("<NULL>\n", stdout);
        return;
    }
    ast_DumpPrintAligned(ast_DumpNodeText(node), column, alignment, depth);
    // The slashes stand at column - 2 and column; a lone right one keeps its place through the two
    // blanks before it. A leaf gets an empty line.
    if (node->l && node->r) ast_DumpPrintAligned("/ \\", column - 2, 0, -1);
    else if (node->l) ast_DumpPrintAligned("/", column - 2, 0, -1);
    else if (node->r) ast_DumpPrintAligned("  \\", column - 2, 0, -1);
    else ast_DumpPrintAligned("", 0, 0, -1);
    // both sides are drawn: a missing operand shows as <NULL>
    ast_DumpTreeRec(node->l, column - 2, -1, depth + 1);
    // From column 40 the right operand starts at 41, while the left one ends at 37.
    ast_DumpTreeRec(node->r, column + 2, 1, depth + 1);
}

void ast_DumpTree(const AST_NODE* tree, int64_t column) { ast_DumpTreeRec(tree, column, -1, 0); }

// Follows only the next links of the statements; an empty list prints nothing, unlike a null tree,
// which prints <NULL>.
void ast_DumpStatementList(const AST_NODE* first, int64_t column) {
    for (const AST_NODE* s = first; s; s = s->next) ast_DumpTree(s, column);
}
