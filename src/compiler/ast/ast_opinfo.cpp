// The operator info table: per operator the class that carries it, its
// flags, its text and its counterpart.
#include "ast/ast.hpp"

namespace {

constexpr int64_t M = AST_OPFLAG_MEMBER;
constexpr int64_t C = AST_OPFLAG_COMMUTATIVE;
constexpr int64_t N = AST_OPFLAG_NORESULT;
constexpr int64_t R = AST_OPFLAG_RELATIONAL;

// A self-operator and its plain operator are 27 apart.
constexpr int64_t kSelfToPlain = AST_OP_ADD - AST_OP_ADD_SELF;

constexpr AST_OPINFO self(const char* text, int64_t op) { return {AST_CLASS_BOP, M | N, text, op + kSelfToPlain}; }
constexpr AST_OPINFO plain(const char* text, int64_t op, int64_t flags = 0) {
    return {AST_CLASS_BOP, flags, text, op - kSelfToPlain};
}
constexpr AST_OPINFO row(int64_t cls, int64_t flags, const char* text, int64_t counterpart = 0) {
    return {cls, flags, text, counterpart};
}
constexpr AST_OPINFO uop(const char* text) { return {AST_CLASS_UOP, 0, text, 0}; }

}  // namespace

const AST_OPINFO astOpInfo[AST_OP_COUNT] = {
    row(AST_CLASS_ASSIGN, M | N, "let"),
    self("+=", AST_OP_ADD_SELF),
    self("-=", AST_OP_SUB_SELF),
    self("*=", AST_OP_MUL_SELF),
    self("/=", AST_OP_DIV_SELF),
    self("/=", AST_OP_INTDIV_SELF),
    self("mod=", AST_OP_MOD_SELF),
    self("and=", AST_OP_AND_SELF),
    self("or=", AST_OP_OR_SELF),
    self("andalso=", AST_OP_ANDALSO_SELF),
    self("orelse=", AST_OP_ORELSE_SELF),
    self("xor=", AST_OP_XOR_SELF),
    self("eqv=", AST_OP_EQV_SELF),
    self("imp=", AST_OP_IMP_SELF),
    self("shl=", AST_OP_SHL_SELF),
    self("shr=", AST_OP_SHR_SELF),
    self("pow=", AST_OP_POW_SELF),
    self("&=", AST_OP_CONCAT_SELF),
    row(AST_CLASS_MEM, M, "new"),
    row(AST_CLASS_MEM, M, "new[]"),
    row(AST_CLASS_MEM, M | N, "delete"),
    row(AST_CLASS_MEM, M | N, "delete[]"),
    row(AST_CLASS_ADDROF, M, "@"),
    row(AST_CLASS_BOP, M, "[]"),
    row(AST_CLASS_COMP, M | N, "for"),
    row(AST_CLASS_COMP, M | N, "step"),
    row(AST_CLASS_COMP, M, "next"),
    row(AST_CLASS_CONV, M, "cast"),
    plain("+", AST_OP_ADD, C),
    plain("-", AST_OP_SUB),
    plain("*", AST_OP_MUL, C),
    plain("/", AST_OP_DIV),
    plain("/", AST_OP_INTDIV),
    plain("mod", AST_OP_MOD),
    plain("and", AST_OP_AND, C),
    plain("or", AST_OP_OR, C),
    plain("andalso", AST_OP_ANDALSO, C),
    plain("orelse", AST_OP_ORELSE, C),
    plain("xor", AST_OP_XOR, C),
    plain("eqv", AST_OP_EQV),
    plain("imp", AST_OP_IMP),
    plain("shl", AST_OP_SHL),
    plain("shr", AST_OP_SHR),
    plain("pow", AST_OP_POW),
    plain("&", AST_OP_CONCAT),
    row(AST_CLASS_COMP, C | R, "="),
    row(AST_CLASS_COMP, R, ">"),
    row(AST_CLASS_COMP, R, "<"),
    row(AST_CLASS_COMP, C | R, "<>"),
    row(AST_CLASS_COMP, R, ">="),
    row(AST_CLASS_COMP, R, "<="),
    row(AST_CLASS_COMP, 0, "is"),
    uop("not"),
    uop("boolnot"),
    uop("+"),
    uop("-"),
    uop("HADD"),
    uop("abs"),
    uop("sgn"),
    uop("sin"),
    uop("asin"),
    uop("cos"),
    uop("acos"),
    uop("tan"),
    uop("atan"),
    row(AST_CLASS_BOP, 0, "atn2"),
    uop("sqr"),
    uop("rsqrt"),
    uop("rcp"),
    uop("log"),
    uop("exp"),
    uop("int"),
    uop("fix"),
    uop("frac"),
    uop("len"),
    uop("convd2s"),
    uop("swzrep"),
    row(AST_CLASS_ADDROF, 0, "*"),
    row(AST_CLASS_ADDROF, 0, "->"),
    row(AST_CLASS_MEM, 0, "new", AST_OP_NEW_SELF),
    row(AST_CLASS_MEM, 0, "new[]", AST_OP_NEW_VEC_SELF),
    row(AST_CLASS_MEM, 0, "delete", AST_OP_DEL_SELF),
    row(AST_CLASS_MEM, 0, "delete[]", AST_OP_DEL_VEC_SELF),
    row(AST_CLASS_CONV, 0, "cint"),
    row(AST_CLASS_CONV, 0, "cflt"),
    row(AST_CLASS_CONV, 0, "cbool"),
    row(AST_CLASS_LOAD, 0, "load"),
    row(AST_CLASS_LOAD, 0, "lres"),
    row(AST_CLASS_ASSIGN, 0, "spill"),
    row(AST_CLASS_STACK, 0, "push"),
    row(AST_CLASS_STACK, 0, "pop"),
    row(AST_CLASS_STACK, 0, "pudt"),
    row(AST_CLASS_STACK, 0, "stka"),
    row(AST_CLASS_BRANCH, 0, "jeq"),
    row(AST_CLASS_BRANCH, 0, "jgt"),
    row(AST_CLASS_BRANCH, 0, "jlt"),
    row(AST_CLASS_BRANCH, 0, "jne"),
    row(AST_CLASS_BRANCH, 0, "jge"),
    row(AST_CLASS_BRANCH, 0, "jle"),
    row(AST_CLASS_BRANCH, 0, "jmp"),
    row(AST_CLASS_BRANCH, 0, "call"),
    row(AST_CLASS_BRANCH, 0, "lbl"),
    row(AST_CLASS_BRANCH, 0, "ret"),
    row(AST_CLASS_CALL, 0, "calf"),
    row(AST_CLASS_CALL, 0, "calp"),
    row(AST_CLASS_CALL, 0, "jmpp"),
    row(AST_CLASS_MEM, 0, "mmov"),
    row(AST_CLASS_MEM, 0, "mswp"),
    row(AST_CLASS_MEM, 0, "mclr"),
    row(AST_CLASS_MEM, 0, "stkc"),
    row(AST_CLASS_MACRO, 0, "va_start"),
    row(AST_CLASS_MACRO, 0, "va_end"),
    row(AST_CLASS_MACRO, 0, "va_copy"),
    row(AST_CLASS_MACRO, 0, "va_arg"),
    row(AST_CLASS_DBG, 0, "lini"),
    row(AST_CLASS_DBG, 0, "lend"),
    row(AST_CLASS_DBG, 0, "sini"),
    row(AST_CLASS_DBG, 0, "send"),
    row(AST_CLASS_LIT, 0, "rem"),
    row(AST_CLASS_LIT, 0, "asm"),
    row(AST_CLASS_NOP, 0, nullptr),
    row(AST_CLASS_NOP, 0, nullptr),
};

const char* ast_OpText(int64_t op) {
    if (op < 0 || op >= AST_OP_COUNT) return "";
    const char* text = astOpInfo[op].text;
    return text ? text : "";
}
