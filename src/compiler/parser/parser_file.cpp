// The file statements OPEN, CLOSE, SEEK, PUT #, GET #, LOCK, UNLOCK and NAME,
// and their function forms (which return the runtime's error code), with
// SEEK(), INPUT$ and WINPUT$.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// openStatement hands these numbers to rtl_FileOpen as integer constants, so they must match what
// the runtime expects. They must also stay non-negative, because modeWord uses -1 for a word that
// is no mode.
enum OPEN_MODE : int64_t {
    OPEN_MODE_BINARY = 0,
    OPEN_MODE_RANDOM = 1,
    OPEN_MODE_INPUT = 2,
    OPEN_MODE_OUTPUT = 3,
    OPEN_MODE_APPEND = 4,
};

// Serves both the ACCESS and the LOCK clause. READWRITE is READ and WRITE combined (1 + 2 = 3),
// and 0 stands for a clause that is left out or names no access.
enum OPEN_ACCESS : int64_t {
    OPEN_ACCESS_ANY = 0,
    OPEN_ACCESS_READ = 1,
    OPEN_ACCESS_WRITE = 2,
    OPEN_ACCESS_READWRITE = 3,
};

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

AST_NODE* emptyString() { return ast_NewStringLiteral(""); }

// [#] number; none is error 327 and the integer zero.
AST_NODE* fileNumber() {
    // The "#" is optional here, so a caller that must insist on it has to look ahead first, as
    // parser_FileStatement does for PUT and GET.
    lex_Match('#', 0);
    AST_NODE* file = parser_Expression();
    if (file) return file;
    // The caller still gets a node, so it can go on parsing the commas and clauses after the
    // number without testing for null.
    err_Report(327);
    return ast_NewDefaultValue(DTYPE_BASE_INTEGER, nullptr);
}

// After an error: the rest of the function's brackets or of the statement.
void skipOperands(bool isFunc) {
    // The closing bracket is left in place: openStatement matches it after a bad mode word, and
    // parser_FileFunction closes it for PUT and GET.
    if (isFunc) parser_SkipUntil(')', false, 0, false);
    else parser_SkipUntil(-1, false, 0, false);
}

// The device word after OPEN, or the plain file.
int64_t deviceWord() {
    // This dialect has no device words at this point. Nothing is consumed, and the word is parsed
    // as part of the name expression.
    if (isQb()) return RTL_FILEKIND_QB;
    int64_t cls = lex_CurrentClass(0);
    if (cls != TOKEN_CLASS_IDENTIFIER && cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD)
        return RTL_FILEKIND_FILE;
    std::string word = parser_UpperText();
    int64_t kind = RTL_FILEKIND_FILE;
    // ERR is accepted only as the keyword token and is decided before the symbol lookup below,
    // which applies to the other device words alone.
    if (word == "ERR" && lex_CurrentToken(0) == TOKEN_ERR) {
        kind = RTL_FILEKIND_ERR;
    } else {
        // a name the program declared is no device
        LEX_TOKEN* token = lex_CurrentTokenRecord();
        if (token->chain) return RTL_FILEKIND_FILE;
        if (word == "CONS") kind = RTL_FILEKIND_CONS;
        else if (word == "PIPE") kind = RTL_FILEKIND_PIPE;
        else if (word == "SCRN") kind = RTL_FILEKIND_SCRN;
        else if (word == "LPT") kind = RTL_FILEKIND_LPT;
        else if (word == "COM") kind = RTL_FILEKIND_COM;
    }
    // Only a recognised device word is consumed. For a plain file the token is the start of the
    // name expression and must still be there when openStatement parses it.
    if (kind != RTL_FILEKIND_FILE) lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return kind;
}

// The mode word after FOR; -1 (reported at the word) for any other word.
int64_t modeWord() {
    std::string word = parser_UpperText();
    int64_t mode = -1;
    if (word == "INPUT") mode = OPEN_MODE_INPUT;
    else if (word == "OUTPUT") mode = OPEN_MODE_OUTPUT;
    else if (word == "BINARY") mode = OPEN_MODE_BINARY;
    else if (word == "RANDOM") mode = OPEN_MODE_RANDOM;
    else if (word == "APPEND") mode = OPEN_MODE_APPEND;
    int64_t cls = lex_CurrentClass(0);
    bool isWord = cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD;
    // The class test also refuses a token that is no word but whose text happens to spell a mode.
    // The offending token stays unread, and openStatement skips it with the rest of the operands.
    if (mode < 0 || !isWord) {
        err_Report(17);
        return -1;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return mode;
}

// READ, WRITE or READ WRITE after ACCESS or LOCK; 0 for any other word (not consumed).
int64_t accessWords() {
    // WRITE is tried first and ends the clause, so only the order READ WRITE gives 3. With WRITE
    // READ the result is 2 and READ stays unread for the next clause to meet.
    if (lex_MatchWord("WRITE", LEX_FLAG_SUFFIXWARN)) return OPEN_ACCESS_WRITE;
    if (lex_MatchWord("READ", LEX_FLAG_SUFFIXWARN))
        return lex_MatchWord("WRITE", LEX_FLAG_SUFFIXWARN) ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_READ;
    return OPEN_ACCESS_ANY;
}

// The text of the ENCODING clause; an expression that is no literal is error 11.
std::string encodingText(AST_NODE* tree) {
    std::string text;
    // Only a literal whose type is ZSTRING passes; a wide string literal gets error 11 as well.
    // The text is copied into the local string before the tree is deleted.
    SYMBOL* lit = ast_LiteralSymbolOf(tree);
    if (lit && dtype_Type(ast_NodeDataType(tree)) == DTYPE_BASE_ZSTRING && lit->var.text)
        text = util_UnescapeZ(lit->var.text);
    else err_Report(11, true);
    ast_DeleteTree(tree);
    return text;
}

// A length that was not written reaches the runtime builders as the constant 0.
AST_NODE* intConstOr(AST_NODE* tree) { return tree ? tree : parser_IntConst(0); }

// OPEN mode, [#]number, name [, [length] [, [access] [, lock]]], after the mode.
AST_NODE* openShortForm(AST_NODE* modeText, bool isFunc) {
    // modeText is the first expression of the statement, which openStatement parsed as if it were
    // the file name, and the comma after it is already consumed.
    AST_NODE* file = fileNumber();
    parser_ExpectComma();
    AST_NODE* name = parser_ExpressionOrError(DTYPE_BASE_STRING);
    AST_NODE* length = nullptr;
    AST_NODE* access = nullptr;
    AST_NODE* lock = nullptr;
    // Each operand is reached only through the comma before it, and length and access may be
    // empty. For OPEN "B", #1, "a.dat", , "R" the token after the first comma is another comma, so
    // length stays null and becomes 0, then access takes "R". A third comma does demand a lock
    // operand, else error 9.
    if (lex_Match(',', 0)) {
        if (lex_CurrentToken(0) != ',') length = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        if (lex_Match(',', 0)) {
            if (lex_CurrentToken(0) != ',') access = parser_ExpressionOrError(DTYPE_BASE_STRING);
            if (lex_Match(',', 0)) {
                lock = parser_Expression();
                if (!lock) {
                    err_Report(9);
                    lock = emptyString();
                }
            }
        }
    }
    if (isFunc) parser_CloseParen();
    return rtl_FileOpenShort(name, modeText, access ? access : emptyString(), lock ? lock : emptyString(), file,
                             intConstOr(length), isFunc);
}

// OPEN's clauses after the device word; null when parsing stopped. failed:
// an error ended the statement (its rest is skipped).
AST_NODE* openStatement(bool isFunc, bool& failed) {
    failed = false;
    // The device word is read before the bracket, so the function form is written as in OPEN
    // CONS(FOR INPUT, AS #1).
    int64_t kind = deviceWord();
    if (isFunc) parser_ExpectOpen();
    AST_NODE* name;
    // These three devices are complete without a name. PIPE, LPT and COM go through the other
    // branch and need a name expression.
    if (kind == RTL_FILEKIND_CONS || kind == RTL_FILEKIND_ERR || kind == RTL_FILEKIND_SCRN) {
        name = emptyString();
    } else {
        name = parser_ExpressionOrError(DTYPE_BASE_STRING);
        bool plain = kind == RTL_FILEKIND_FILE || kind == RTL_FILEKIND_QB;
        if (isFunc) {
            // In the function form a comma may separate the name from its clauses or begin the
            // short form, and the next token decides: FOR, ACCESS or AS means clauses. The comma
            // is matched before plain is tested, so it is also consumed for PIPE, LPT and COM.
            if (lex_Match(',', 0) && plain) {
                int64_t next = lex_CurrentToken(0);
                if (next != TOKEN_FOR && next != TOKEN_ACCESS && next != TOKEN_AS) return openShortForm(name, true);
            }
        } else if (plain && lex_Match(',', 0)) {
            return openShortForm(name, false);
        }
    }
    // Commas between clauses are optional in the function form. In the statement form they are not
    // accepted, so a stray one stays unread and is reported by whatever is expected next.
    auto clauseComma = [&] {
        if (isFunc) lex_Match(',', 0);
    };

    // This mode holds when FOR is left out. ENCODING is then not looked for either, since it goes
    // only with INPUT, OUTPUT and APPEND.
    int64_t mode = OPEN_MODE_RANDOM;
    if (lex_Match(TOKEN_FOR, LEX_FLAG_SUFFIXWARN)) {
        mode = modeWord();
        if (mode < 0) {
            // No call has been built yet, so the name still belongs to this method and has to be
            // freed here. Setting failed lets parser_FileFunction tell this case from a refusal by
            // the builder and return an integer zero.
            ast_DeleteTree(name);
            skipOperands(isFunc);
            if (isFunc) lex_Match(')', 0);
            failed = true;
            return nullptr;
        }
        clauseComma();
    }
    std::string encoding;
    bool hasEncoding = false;
    // The token match stands last so that ENCODING is consumed only where it is allowed. Elsewhere
    // it remains unread and ends up as the missing AS, error 5.
    if (!isQb() && (mode == OPEN_MODE_INPUT || mode == OPEN_MODE_OUTPUT || mode == OPEN_MODE_APPEND) &&
        lex_Match(TOKEN_ENCODING, LEX_FLAG_SUFFIXWARN)) {
        encoding = encodingText(parser_ExpressionOrError(DTYPE_BASE_STRING));
        hasEncoding = true;
        clauseComma();
    }
    int64_t access = OPEN_ACCESS_ANY;
    if (lex_MatchWord("ACCESS", LEX_FLAG_SUFFIXWARN)) {
        access = accessWords();
        clauseComma();
    }
    // SHARED consumes its word but leaves the lock at 0, the same value as no lock clause at all.
    int64_t lock = OPEN_ACCESS_ANY;
    if (lex_Match(TOKEN_SHARED, LEX_FLAG_SUFFIXWARN)) {
        clauseComma();
    } else if (lex_MatchWord("LOCK", LEX_FLAG_SUFFIXWARN)) {
        lock = accessWords();
        clauseComma();
    }
    // A missing AS is reported but does not stop the statement; the file number is read from the
    // current token.
    if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) err_Report(5);
    AST_NODE* file = fileNumber();
    clauseComma();
    AST_NODE* length = nullptr;
    if (lex_MatchWord("LEN", LEX_FLAG_SUFFIXWARN)) {
        if (parser_MatchAssignOp()) {
            length = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        } else {
            err_Report(10);
        }
        clauseComma();
    }
    if (isFunc) parser_CloseParen();
    // A null encoding means there was no ENCODING clause. Otherwise the pointer leads into the
    // local string, which lives only until this method returns.
    return rtl_FileOpen(name, parser_IntConst(mode), parser_IntConst(access), parser_IntConst(lock), file,
                        intConstOr(length), hasEncoding ? encoding.c_str() : nullptr, isFunc, kind);
}

// Skips its own keyword, so callers must not do so. The statement form builds one call per number:
// CLOSE 1, 2 runs the loop twice. The function form leaves after the first number, and its result
// is that single call.
AST_NODE* closeStatement(bool isFunc) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (isFunc) parser_ExpectOpen();
    AST_NODE* call = nullptr;
    for (int64_t n = 0;; ++n) {
        bool hash = lex_Match('#', 0);
        AST_NODE* file = parser_Expression();
        // CLOSE alone closes every file; "#" or a later "," wants a number
        if (!file && (hash || n > 0)) {
            err_Report(327);
            file = parser_IntConst(0);
        }
        call = rtl_FileClose(file, isFunc);
        // A null file at this point means CLOSE stood alone, so no list can follow.
        if (!call || isFunc || !file || !lex_Match(',', 0)) break;
    }
    if (isFunc) parser_CloseParen();
    return call;
}

// Compares whole types, so a pointer to a string does not count as a string. Callers pass the
// result of dtype_Type.
bool isStringType(DTYPE type) {
    return type == DTYPE_BASE_STRING || type == DTYPE_BASE_FIXSTRING || type == DTYPE_BASE_ZSTRING ||
           type == DTYPE_BASE_WSTRING;
}

// Whole-array data of PUT and GET: a NIDXARRAY, or an array name with "()"
// right after it (both skipped). A string array is error 24 (refused).
enum class ARRAYFORM { NONE, ARRAY, REFUSED };

// data is passed by reference because a plain array name is wrapped in a new node, which the
// caller must use from then on. After REFUSED the caller still owns data and has to delete it.
ARRAYFORM wholeArray(AST_NODE*& data) {
    bool whole = ast_NodeClass(data) == AST_CLASS_NIDXARRAY;
    SYMBOL* sym = ast_NodeSymbol(data);
    bool arrayName = whole || (sym && sym_IsArray(sym) && ast_NodeClass(data) == AST_CLASS_VAR);
    // Two tokens are checked before either is consumed, so only an empty pair of brackets is
    // taken. For a() both are skipped and the VAR node becomes a NIDXARRAY.
    if (arrayName && lex_CurrentToken(0) == '(' && lex_LookAhead(1, 0) == ')') {
        lex_SkipToken(0);
        lex_SkipToken(0);
        if (!whole) data = ast_NewNidxArray(data);
        whole = true;
    }
    if (!whole) return ARRAYFORM::NONE;
    // Only STRING elements are refused. Arrays of the other string types pass and are transferred
    // whole.
    if (dtype_Type(ast_NodeDataType(data)) == DTYPE_BASE_STRING) {
        err_Report(24, true);
        return ARRAYFORM::REFUSED;
    }
    return ARRAYFORM::ARRAY;
}

// The count of PUT and GET, converted to integer; null after an error.
AST_NODE* ioCount(AST_NODE* count) {
    // Takes over count: the tree is returned as it is, wrapped in a conversion, or deleted on
    // failure. A pointer only draws a warning and is then converted like other types.
    DTYPE dtype = ast_NodeDataType(count);
    if (dtype_IsPtr(dtype)) err_ReportWarning(2);
    if (dtype_Type(dtype) == DTYPE_BASE_INTEGER) return count;
    if (AST_NODE* conv = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, count, 0, nullptr)) return conv;
    err_Report(17, true);
    ast_DeleteTree(count);
    return nullptr;
}

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// Consumes both operands and does not return null when the operator is refused: b is freed and a
// stands for the result, so the address sums can be nested without tests.
AST_NODE* intOp(int64_t op, AST_NODE* a, AST_NODE* b) {
    AST_NODE* r = ast_NewBinaryOp(op, a, b, nullptr, AST_BOPOPT_ALLOCRES);
    if (r) return r;
    ast_DeleteTree(b);
    return a;
}

// Turning the address into an integer first makes the additions and subtractions on it count bytes
// and not elements.
AST_NODE* asInteger(AST_NODE* ptr) {
    AST_NODE* conv = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, ptr, AST_CONVOPT_NOCHECK, nullptr);
    if (conv) return conv;
    ast_DeleteTree(ptr);
    return intConst(0);
}

// The array whose element (or a field of it) the data operand is; null for
// any other operand.
SYMBOL* arrayOfElement(const AST_NODE* n) {
    while (n && n->cls == AST_CLASS_FIELD) n = n->l;
    // Fields are peeled off first, so a(3).x.y leads back to the index node of a. A scalar or a
    // dereferenced pointer ends at another node class and is not checked.
    if (!n || n->cls != AST_CLASS_IDX || !n->sym || !sym_IsArray(n->sym)) return nullptr;
    return n->sym;
}

// The address just past an array's storage, as an integer; null when it is
// not known.
AST_NODE* arrayEnd(SYMBOL* array) {
    const SYM_ARRAYDESCINFO& info = symCtx.arrayDesc;
    // The bounds of these arrays are known only at run time, so the end is computed from the
    // descriptor as data pointer plus size. A by-descriptor parameter holds the descriptor's
    // address and is dereferenced, while a dynamic array has its own descriptor variable.
    if (array->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) {
        AST_NODE* desc;
        if (array->attrib & SYM_ATTR_PARAMBYDESC) {
            SYMBOL* desctype = array->var.desctype;
            desc = ast_NewDeref(ast_NewVar(array, 0, dtype_Make(DTYPE_BASE_UDT, 1), desctype), DTYPE_BASE_UDT,
                                desctype, 0);
        } else {
            if (!array->var.descvar) return nullptr;
            desc = ast_NewVar(array->var.descvar, 0, DTYPE_INVALID, nullptr);
        }
        // The descriptor is read twice and each access takes over its tree, so the first one gets
        // a clone and the second the original.
        AST_NODE* size = ast_BuildOffsetAccess(ast_CloneTree(desc), info.sizeOfs, DTYPE_BASE_INTEGER, nullptr, nullptr);
        AST_NODE* start = ast_BuildOffsetAccess(desc, info.ptrOfs, DTYPE_BASE_INTEGER, nullptr, nullptr);
        return intOp(AST_OP_ADD, start, size);
    }
    // The symbol gives no usable storage size here, so null is returned and guardElementCount
    // leaves the transfer unchecked.
    if (array->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_REF | SYM_ATTR_IMPORT) || !array->var.dimtb) return nullptr;
    // the last element, as the index list addresses it, and its length
    int64_t last = 0;
    // Lower bounds are not subtracted, so the result counts from where index 0 in every dimension
    // would lie. For (0 TO 2, 1 TO 4) the steps are 0 * 3 + 2 = 2, then 2 * 4 + 4 = 12. With
    // 4-byte elements the last one is at offset 48 and the end at 52. The first element has number
    // 1, so elements 1 to 12 make up the storage.
    for (int64_t d = 0; d < array->var.dims; ++d) {
        const SYM_DIMENSION& dim = array->var.dimtb[d];
        last = last * (dim.upper - dim.lower + 1) + dim.upper;
    }
    AST_NODE* element = ast_NewIndex(ast_NewVar(array, 0, DTYPE_INVALID, nullptr), intConst(last * array->length));
    return intOp(AST_OP_ADD, asInteger(ast_NewAddressOf(element)), intConst(array->length));
}

// Under bound checks, the element count of PUT and GET after an array
// element must keep the transfer inside the array: data and count are
// replaced by temporaries, and the statements that set them and check the
// count (error 6 when it goes past the array's end) are returned; null
// when there is nothing to check.
AST_NODE* guardElementCount(AST_NODE*& data, AST_NODE*& count) {
    if (!count || !core_GetOption(CORE_OPT_ARRAYBOUNDCHECK)) return nullptr;
    // The retyping is looked through only to find the array; data itself keeps its type and its
    // tree.
    SYMBOL* array = arrayOfElement(ast_SkipPlainRetypeConv(data));
    if (!array) return nullptr;
    // The size is that of the operand, not of the array's element. For a(1).x the room is
    // therefore counted in units of field x.
    const int64_t elementLen = rtl_GetArgSize(data);
    // The end is worked out before any temporary is made or operand touched, so every null return
    // up to here leaves data and count as the caller passed them.
    AST_NODE* end = elementLen > 0 ? arrayEnd(array) : nullptr;
    if (!end) return nullptr;
    const DTYPE dtype = ast_NodeDataType(data);
    SYMBOL* subtype = ast_NodeSubtype(data);
    SYMBOL* where = sym_AddTempVar(dtype_AddrOf(dtype), subtype);
    SYMBOL* howMany = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    // data and count have not been used in a tree yet, so only the end needs freeing and the
    // caller can go on without a check.
    if (!where || !howMany) {
        ast_DeleteTree(end);
        return nullptr;
    }
    // the data's address and the count are evaluated once, in this order
    AST_NODE* setup = ast_Link(ast_BuildVarAssign(where, ast_NewAddressOf(data), 0),
                               ast_BuildVarAssign(howMany, count, 0), 0);
    // The room is the distance in bytes from the data to the array's end, divided by the element
    // size and rounded down. With 24 bytes left and 4-byte elements the count may be 0 to 6, and 7
    // fails the check.
    AST_NODE* room = intOp(AST_OP_SUB, end, asInteger(ast_NewVar(where, 0, DTYPE_INVALID, nullptr)));
    room = intOp(AST_OP_INTDIV, room, intConst(elementLen));
    AST_NODE* check = ast_NewBoundCheck(ast_NewVar(howMany, 0, DTYPE_INVALID, nullptr), intConst(0), room);
    // The original trees now belong to the setup statements. Reading the temporaries keeps index
    // expressions and function calls in the operands from running a second time.
    data = ast_NewDeref(ast_NewVar(where, 0, DTYPE_INVALID, nullptr), dtype, subtype, 0);
    count = ast_NewVar(howMany, 0, DTYPE_INVALID, nullptr);
    return ast_Link(setup, check, 0);
}

// The call of PUT or GET with the count check before it: appended as one
// statement, or as one value.
AST_NODE* withGuard(AST_NODE* guard, AST_NODE* call, bool isFunc) {
    // Without a call there is nothing to protect, so the guard is freed and no part of it reaches
    // the program.
    if (!call) {
        ast_DeleteTree(guard);
        return nullptr;
    }
    if (isFunc) return ast_Link(guard, call, 2);
    // The guarded call was built in its function form, so the builder has not appended it; the
    // error check and the statement are added here. The call returned afterwards belongs to that
    // statement, and callers may look at it but not free it.
    ast_AddStatement(ast_Link(guard, rtl_AddErrorCheck(call), 0));
    return call;
}

AST_NODE* putFileStatement(bool isFunc) {
    AST_NODE* file = fileNumber();
    parser_ExpectComma();
    // The position may be left out, as in PUT #1, , x, and is then passed on as null.
    AST_NODE* position = parser_Expression();
    parser_ExpectComma();
    // an array named without index is the whole array
    AST_NODE* data = parser_ExpressionBareArrays(-1);
    if (!data) {
        err_Report(9);
        data = parser_IntConst(0);
    }
    // The class is read before wholeArray can replace data. A missing operand has become a
    // constant by now, so it takes the refusal path too.
    int64_t cls = ast_NodeClass(data);
    ARRAYFORM form = ARRAYFORM::NONE;
    if (cls == AST_CLASS_CONST || cls == AST_CLASS_OFFSET) {
        err_Report(14, true);
    } else {
        form = wholeArray(data);
    }
    // Nothing has taken over the operands yet, so all three are freed. The constant returned marks
    // the refusal, and parser_FileStatement recognises it by its class.
    if (cls == AST_CLASS_CONST || cls == AST_CLASS_OFFSET || form == ARRAYFORM::REFUSED) {
        ast_DeleteTree(file);
        ast_DeleteTree(position);
        ast_DeleteTree(data);
        skipOperands(isFunc);
        return parser_IntConst(0);
    }
    AST_NODE* count = nullptr;
    if (lex_Match(',', 0)) {
        // Strings and whole arrays bring their own length, so a count is error 277. It is still
        // parsed and dropped, so that the closing bracket or statement end follows as expected.
        if (form == ARRAYFORM::ARRAY || isStringType(dtype_Type(ast_NodeDataType(data)))) {
            err_Report(277);
            ast_DeleteTree(parser_Expression());
        } else {
            count = parser_Expression();
            if (!count) err_Report(9);
            else count = ioCount(count);
        }
    }
    if (form == ARRAYFORM::ARRAY) return rtl_FilePutArray(file, position, data, isFunc);
    // The guard has to be made before the call, because it swaps data and count for the
    // temporaries that the call must use. The call is then built as a function and withGuard does
    // the appending.
    if (AST_NODE* guard = guardElementCount(data, count))
        return withGuard(guard, rtl_FilePut(file, position, data, count, true), isFunc);
    return rtl_FilePut(file, position, data, count, isFunc);
}

AST_NODE* getFileStatement(bool isFunc) {
    AST_NODE* file = fileNumber();
    parser_ExpectComma();
    AST_NODE* position = parser_Expression();
    parser_ExpectComma();
    // GET writes into its operand, so only something with storage is accepted here, where PUT
    // takes a general expression.
    AST_NODE* target = parser_VarOrDeref(PARSER_VAROPT_BAREARRAY);
    ARRAYFORM form = target ? wholeArray(target) : ARRAYFORM::NONE;
    if (!target || form == ARRAYFORM::REFUSED) {
        if (!target) err_Report(14);
        ast_DeleteTree(file);
        ast_DeleteTree(position);
        ast_DeleteTree(target);
        skipOperands(isFunc);
        return parser_IntConst(0);
    }
    AST_NODE* count = nullptr;
    AST_NODE* bytesRead = nullptr;
    if (lex_Match(',', 0)) {
        AST_NODE* given = parser_Expression();
        // Unlike in PUT, an empty count is no error, because the bytes-read variable may follow
        // it, as in GET #1, , x, , n.
        if (given && (form == ARRAYFORM::ARRAY || isStringType(dtype_Type(ast_NodeDataType(target))))) {
            err_Report(277);
            ast_DeleteTree(given);
        } else if (given) {
            count = ioCount(given);
        }
        if (lex_Match(',', 0)) {
            bytesRead = parser_VarOrDeref(0);
            if (!bytesRead) {
                err_Report(14);
            } else {
                DTYPE dtype = ast_NodeDataType(bytesRead);
                // The variable that receives the byte count must be an integer as wide as a
                // pointer. Where pointers take 8 bytes, a 4-byte integer is error 24.
                const DTYPE_INFO& info = dtype_Info(dtype);
                if (dtype_IsPtr(dtype) || info.cls != DTYPE_CLASS_INTEGER || info.size != coreEnv.pointerSize)
                    err_Report(24);
            }
        }
    }
    // Both operands are written to, so a constant type on either one is refused.
    if (dtype_IsConstAt(ast_NodeDataType(target), 0) || (bytesRead && dtype_IsConstAt(ast_NodeDataType(bytesRead), 0)))
        err_Report(119);
    if (form == ARRAYFORM::ARRAY) return rtl_FileGetArray(file, position, target, bytesRead, isFunc);
    if (AST_NODE* guard = guardElementCount(target, count))
        return withGuard(guard, rtl_FileGet(file, position, target, count, bytesRead, true), isFunc);
    return rtl_FileGet(file, position, target, count, bytesRead, isFunc);
}

AST_NODE* nameStatement(bool isFunc) {
    bool paren = isFunc;
    // The function form requires the bracket. The statement form may have one as well, and paren
    // remembers whether it has to be closed.
    if (isFunc) parser_ExpectOpen();
    else paren = lex_Match('(', 0);
    AST_NODE* oldName = parser_ExpressionOrError(DTYPE_BASE_STRING);
    if (isFunc) parser_ExpectComma();
    else if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN) && !lex_Match(',', 0)) err_Report(5);
    AST_NODE* newName = parser_ExpressionOrError(DTYPE_BASE_STRING);
    if (paren) parser_CloseParen();
    // The builder takes the new name first, the reverse of the order in the source.
    return rtl_FileRename(newName, oldName, isFunc);
}

// Skips LOCK or UNLOCK itself, like closeStatement. Without TO the end of the range is passed as
// 0.
void lockStatement(bool isLock) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* file = fileNumber();
    parser_ExpectComma();
    AST_NODE* from = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    AST_NODE* to = lex_Match(TOKEN_TO, LEX_FLAG_SUFFIXWARN) ? parser_ExpressionOrError(DTYPE_BASE_INTEGER)
                                                            : parser_IntConst(0);
    rtl_FileLock(isLock, file, from, to);
}

}  // namespace

// Once its keyword is consumed a statement is taken, also when a builder
// refused it (it reported why), so the statement never falls through to the
// graphics statements with its keyword gone.
bool parser_FileStatement(int64_t id) {
    switch (id) {
        case TOKEN_OPEN: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            bool failed = false;
            openStatement(false, failed);
            return true;
        }
        case TOKEN_CLOSE:
            closeStatement(false);
            return true;
        case TOKEN_SEEK: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            AST_NODE* file = fileNumber();
            parser_ExpectComma();
            rtl_FileSeek(file, parser_ExpressionOrError(DTYPE_BASE_INTEGER));
            return true;
        }
        case TOKEN_PUT:
        case TOKEN_GET: {
            // Without "#" this is a graphics PUT or GET. The answer must come before the keyword
            // is skipped, so that the other parser finds the statement untouched.
            if (lex_LookAhead(1, 0) != '#') return false;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            AST_NODE* done = id == TOKEN_PUT ? putFileStatement(false) : getFileStatement(false);
            // the stand-in operand of a refused statement is no statement
            if (ast_NodeClass(done) == AST_CLASS_CONST) ast_DeleteTree(done);
            return true;
        }
        case TOKEN_LOCK:
        case TOKEN_UNLOCK:
            lockStatement(id == TOKEN_LOCK);
            return true;
        case TOKEN_NAME:
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            nameStatement(false);
            return true;
        default:
            return false;
    }
}

// Null is returned for an id that is no file function and also when a builder gave no call. The
// keyword is skipped here except for CLOSE, where closeStatement does it.
AST_NODE* parser_FileFunction(int64_t id) {
    switch (id) {
        case TOKEN_SEEK: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            parser_ExpectOpen();
            lex_Match('#', 0);
            // A missing number is error 9 here and not 327, as this form does not go through
            // fileNumber.
            AST_NODE* file = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
            parser_CloseParen();
            return rtl_FileTell(file);
        }
        case TOKEN_INPUT:
        case TOKEN_WINPUT: {
            // INPUT is skipped with the flag for a string suffix, so that the "$" of INPUT$
            // belongs to the name.
            lex_SkipToken(id == TOKEN_INPUT ? LEX_FLAG_SUFFIXSTRING : LEX_FLAG_SUFFIXWARN);
            parser_ExpectOpen();
            AST_NODE* count = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
            // Without a second operand the file number is 0.
            AST_NODE* file = lex_Match(',', 0) ? fileNumber() : parser_IntConst(0);
            parser_CloseParen();
            return rtl_FileStrInput(count, file, id);
        }
        case TOKEN_OPEN: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            bool failed = false;
            AST_NODE* call = openStatement(true, failed);
            // After a bad mode word the operands are already skipped and reported, so a zero
            // stands in as the value and the surrounding expression can continue.
            return call ? call : failed ? parser_IntZero() : nullptr;
        }
        case TOKEN_CLOSE:
            return closeStatement(true);
        case TOKEN_NAME:
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            return nameStatement(true);
        case TOKEN_PUT:
        case TOKEN_GET: {
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            parser_ExpectOpen();
            AST_NODE* call = id == TOKEN_PUT ? putFileStatement(true) : getFileStatement(true);
            parser_CloseParen();
            return call;
        }
        default:
            return nullptr;
    }
}
