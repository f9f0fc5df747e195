// TYPE and UNION declarations: the header with its name, ALIAS, EXTENDS base
// and FIELD alignment, the body up to END TYPE or END UNION member by member
// (access sections, nested and anonymous types, member declarations), and
// the checks made once the type is complete. Layout, implicit members and
// the type's end are the symbol table's.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "parser/parser_udt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kTypeBlockMask = 0xFFFFFFDE;

bool hasFeature(int64_t bit) { return (coreEnv.dialectFeatures & bit) != 0; }

// A null name is reported as an empty string, so callers may pass a symbol's name without testing
// it.
void reportNamed(int64_t number, const char* name) { err_ReportEx(number, name ? name : "", 0, ERR_FLAG_COMMA); }

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

// Tokens that can close a statement. typeKeywordMember uses this to tell a bare TYPE or UNION,
// which opens a nameless block, from one followed by a name.
bool isLineEnd(int64_t id) {
    return id == TOKEN_EOL || id == TOKEN_EOF || id == TOKEN_COMMENT || id == TOKEN_REM || id == TOKEN_STMTSEP;
}

// Counts the members of class FIELD directly in this type's list. Procedures, static variables,
// constants and nested type symbols do not count, so a body made of those alone gives 0.
int64_t fieldCount(const SYMBOL* udt) {
    int64_t n = 0;
    for (const SYMBOL* s = udt->udt.members.head; s; s = s->next)
        if (s->cls == SYMBOL_CLASS_FIELD) ++n;
    return n;
}

// The member line ends here: a comment, the debug source and the line end.
void memberLineEnd() {
    parser_Comment(0);
    parser_BlockLineSource();
    // False means that something is left on the line after a complete member. The rest is dropped
    // and the line end consumed, so that udtBody's next turn starts on a fresh line.
    if (!parser_SkipBlankLines(0)) {
        err_Report(3);
        skipStatement();
        parser_SkipBlankLines(0);
    }
}

// An anonymous nested TYPE or UNION inside the body of parent.
void anonymousType(SYMBOL* parent, int64_t access, bool isUnion) {
    // A nameless block must be of the other kind than its parent: a UNION inside a TYPE or a TYPE
    // inside a UNION. The same kind is reported and the block is then built as the other one.
    bool parentIsUnion = (parent->udt.udtflags & SYM_UDTFLAGS_UNION) != 0;
    if (isUnion == parentIsUnion) {
        err_Report(17);
        isUnion = !isUnion;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // Without a FIELD clause of its own the block takes over its parent's packing, since its
    // fields lie inside the parent's layout.
    int64_t align = parent->udt.pack;
    if (lex_CurrentToken(0) == TOKEN_FIELD) align = parser_UdtFieldAlign();
    // nameless: the block is only a part of its parent's layout and is
    // entered in no table
    SYMBOL* anon = parser_UdtCreate(parent, std::string(), std::string(), isUnion, align, nullptr, 0, nullptr);
    if (!anon) return;
    if (isUnion) parent->udt.udtflags |= SYM_UDTFLAGS_HASANONUNION;
    // The block's own udtBody starts at access 0, so the section in force in the parent has to be
    // put on the members here. It is added to whatever the block set itself, and before the block
    // is entered into the parent.
    for (SYMBOL* s = anon->udt.members.head; s; s = s->next) s->attrib |= access;
    sym_InsertAnonUdt(parent, anon);
}

// TYPE or UNION at the start of a member line: a field so named, an
// anonymous nested type, or a named nested type.
void typeKeywordMember(SYMBOL* udt, int64_t access) {
    bool isUnion = lex_CurrentToken(0) == TOKEN_UNION;
    // The keyword is only looked past here, not consumed, because each of the parsers called below
    // expects to find it as the current token.
    int64_t next = lex_LookAhead(1, 0);
    bool isAnon = (udt->udt.udtflags & SYM_UDTFLAGS_ANON) != 0;
    // "TYPE AS INTEGER" declares a field called TYPE, and "TYPE : 3 AS INTEGER" a bitfield of that
    // name. The number after the separator is what tells the bitfield from a bare TYPE followed by
    // another statement, which opens a nameless block.
    if (next == TOKEN_AS || (next == TOKEN_STMTSEP && lex_LookAheadClass(2, 0) == TOKEN_CLASS_NUMBER)) {
        parser_UdtField(udt, access);
        return;
    }
    if (isLineEnd(next) || next == TOKEN_FIELD) {
        anonymousType(udt, access, isUnion);
        return;
    }
    // An anonymous type has no scope to hold a named nested type (parser_UdtOpenScope refuses it),
    // so the keyword can only be a field name here.
    if (isAnon) {
        parser_UdtField(udt, access);
        return;
    }
    // The scope must be open before parser_TypeDecl runs: that passes no parent to
    // parser_UdtCreate, so the nested type lands in the namespace current at that moment.
    // SYM_UDTFLAGS_NESTEDTYPES later lets fixByvalParams and fixSelfRefs descend into it.
    parser_UdtOpenScope(udt);
    udt->udt.udtflags |= SYM_UDTFLAGS_NESTEDTYPES | SYM_UDTFLAGS_BODYOPEN;
    parser_TypeDecl(access);
}

// Parses members until the END line or the end of the source and consumes neither;
// parser_UdtCreate matches the END and reports when it is absent. Each turn handles one member and
// closes its line with memberLineEnd, except for blank lines, which go straight back to the loop.
// The access section holds until the next label changes it.
void udtBody(SYMBOL* udt) {
    int64_t access = 0;
    bool isUnion = (udt->udt.udtflags & SYM_UDTFLAGS_UNION) != 0;
    for (;;) {
        int64_t id = lex_CurrentToken(0);
        switch (id) {
            case TOKEN_EOF: return;
            case TOKEN_EOL:
            case TOKEN_STMTSEP: parser_SkipBlankLines(0); continue;
            case TOKEN_PUBLIC:
            case TOKEN_PRIVATE:
            case TOKEN_PROTECTED:
                // A section label in a UNION is reported but still takes effect, so parsing goes
                // on as in a TYPE.
                if (isUnion) err_Report(17);
                access = id == TOKEN_PUBLIC ? int64_t(0) : int64_t(id == TOKEN_PRIVATE ? SYM_ATTR_VISPRIVATE : SYM_ATTR_VISPROTECTED);
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                // Only the presence of the separator is checked; memberLineEnd consumes it, which
                // lets a member follow on the same line.
                if (lex_CurrentToken(0) != TOKEN_STMTSEP) err_Report(203);
                break;
            case TOKEN_COMMENT:
            case TOKEN_REM: parser_Comment(0); break;
            case TOKEN_END: {
                int64_t next = lex_LookAhead(1, 0);
                // END is also a legal field name: "END AS INTEGER", "END(3) AS INTEGER" or "END :
                // 3 AS INTEGER" go to the field parser. Whatever else follows ends the body, and
                // the token stays current for parser_UdtCreate.
                if (next != TOKEN_AS && next != '(' && next != TOKEN_STMTSEP) return;
                parser_UdtField(udt, access);
                break;
            }
            case TOKEN_TYPE:
            case TOKEN_UNION: typeKeywordMember(udt, access); break;
            case TOKEN_STATIC:
                // STATIC is skipped here because parser_UdtStaticMember starts after it, unlike
                // the DIM and AS parsers, which skip their own keyword.
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                parser_UdtStaticMember(udt, access);
                break;
            case TOKEN_DIM: parser_UdtDimField(udt, access, false); break;
            case TOKEN_REDIM: parser_UdtDimField(udt, access, true); break;
            case TOKEN_DECLARE: parser_UdtDeclare(udt, access); break;
            case TOKEN_CONST:
            case TOKEN_ENUM: parser_UdtConstOrEnum(udt, access); break;
            case TOKEN_AS: parser_UdtFieldListAs(udt, access); break;
            default: parser_UdtField(udt, access); break;
        }
        memberLineEnd();
    }
}

// Inside a procedure or a SCOPE block a type may have no members of its own code.
void checkLocal(SYMBOL* udt) {
    // The depth has to be that of the place where the type stands, which is why parser_TypeDecl
    // restores scopeDepth before it calls this. At depth 0 nothing is restricted.
    if (coreEnv.scopeDepth == 0) return;
    for (SYMBOL* s = udt->udt.members.head; s; s = s->next) {
        if (s->cls == SYMBOL_CLASS_PROC)
            reportNamed(263, sym_ProcDisplayName(s));
        else if (s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_STATIC))
            reportNamed(264, s->name);
    }
}

bool isSelfTyped(const SYMBOL* s, const SYMBOL* udt) {
    return dtype_Type(s->dtype) == DTYPE_BASE_UDT && s->subtype == udt;
}

// Member procedures' BYVAL parameters of the type itself get their length
// once the type is complete; nested types likewise.
void fixByvalParams(SYMBOL* udt, SYMBOL* self) {
    // In the recursion udt moves down to the nested type while self stays the type just completed,
    // so a nested type's procedure that takes the outer type BYVAL is corrected too.
    for (SYMBOL* s = udt->udt.members.head; s; s = s->next) {
        if (s->cls == SYMBOL_CLASS_PROC) {
            for (SYMBOL* p = s->proc.params.head; p; p = p->next)
                if (p->param.mode == SYM_PARAM_MODE_BYVAL && isSelfTyped(p, self)) sym_RecalcLength(p);
        } else if (sym_IsUdtClass(s) && (udt->udt.udtflags & SYM_UDTFLAGS_NESTEDTYPES)) {
            fixByvalParams(s, self);
        }
    }
}

// The same walk as fixByvalParams, for two other uses of the unfinished type: procedures that
// return it get their real result type worked out again, and variables of it get their length.
// Members held by reference are left out, since they store an address whose size does not depend
// on the type.
void fixSelfRefs(SYMBOL* udt, SYMBOL* self) {
    for (SYMBOL* s = udt->udt.members.head; s; s = s->next) {
        if (s->attrib & SYM_ATTR_REF) continue;
        if (s->cls == SYMBOL_CLASS_PROC && isSelfTyped(s, self))
            sym_ProcSetRealType(s);
        else if (s->cls == SYMBOL_CLASS_VAR && isSelfTyped(s, self))
            sym_RecalcLength(s);
        else if (sym_IsUdtClass(s) && (udt->udt.udtflags & SYM_UDTFLAGS_NESTEDTYPES))
            fixSelfRefs(s, self);
    }
}

}  // namespace

void parser_UdtOpenScope(SYMBOL* udt) {
    // Opening is done on demand, by the first member that needs a scope, such as a constant, a
    // static member or a nested type. SYM_STATE_UDTOPEN keeps a second such member from entering
    // it again, and parser_UdtCreate reads the same bit to know whether there is a scope to close.
    if (!udt || (udt->state & SYM_STATE_UDTOPEN) || (udt->udt.udtflags & SYM_UDTFLAGS_ANON)) return;
    udt->state |= SYM_STATE_UDTOPEN;
    sym_NestEnter(udt, false);
}

int64_t parser_UdtFieldAlign() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // A missing assignment sign is reported, but the expression is still parsed so that the rest
    // of the header stays in step.
    if (!parser_MatchAssignOp()) err_Report(17);
    AST_NODE* tree = parser_Expression();
    int64_t n = 0;
    if (!tree)
        err_Report(9);
    else
        n = parser_RequireConstant(tree, DTYPE_BASE_INTEGER);
    // only alignments that a C and ABI layout can reproduce
    if (n == 3) return 2;
    if (n == 0 || n == 1 || n == 2 || n == 4) return n;
    if (n == 8 && coreEnv.pointerSize >= 8) return 8;
    if (n > 4 && n < 8 && coreEnv.pointerSize >= 8) err_Report(310);
    return 0;
}

SYMBOL* parser_UdtCreate(SYMBOL* parent, const std::string& name, const std::string& alias, bool isUnion,
                         int64_t align, SYMBOL* base, int64_t stringKind, bool* scopeOpened) {
    const char* aliasText = alias.empty() ? nullptr : alias.c_str();
    bool open = base != nullptr;
    SYM_SYMTB* symtb = parent ? &parent->udt.members : nullptr;
    SYMBOL* udt = sym_AddStruct(symtb, nullptr, parent, name.empty() ? nullptr : name.c_str(), aliasText, isUnion,
                                align, open, 0, 0);
    // A refused name is reported, and the type is made under a generated one without the alias.
    // The body and its END line are then still parsed as a type instead of being read as ordinary
    // statements. Only if this fails too is null returned, with the body unread.
    if (!udt) {
        reportNamed(4, name.c_str());
        udt = sym_AddStruct(symtb, nullptr, parent, sym_NewLabelName().c_str(), nullptr, isUnion, align, open, 0, 0);
        if (!udt) return nullptr;
    }
    if (stringKind == DTYPE_BASE_ZSTRING) udt->udt.udtflags |= SYM_UDTFLAGS_ZSTRINGKIND;
    if (stringKind == DTYPE_BASE_WSTRING) udt->udt.udtflags |= SYM_UDTFLAGS_WSTRINGKIND;
    // The base is attached before any member is parsed, so the body is built on a type that
    // already has it.
    if (base) sym_SetBaseType(udt, base);

    parser_Comment(0);
    parser_BlockLineSource();
    if (!parser_SkipBlankLines(0)) {
        err_Report(17);
        skipStatement();
        parser_SkipBlankLines(0);
    }
    udt->udt.udtflags |= SYM_UDTFLAGS_BODYOPEN;
    udtBody(udt);
    udt->udt.udtflags &= ~uint32_t(SYM_UDTFLAGS_BODYOPEN);
    // A type without a field is reported even if it has procedures or static members, as
    // fieldCount looks at fields only. Parsing carries on to the END line all the same.
    if (fieldCount(udt) == 0) err_Report(256);
    // Read before sym_EndStruct, which needs to know whether the type's scope is open.
    bool opened = (udt->state & SYM_STATE_UDTOPEN) != 0;
    if (scopeOpened) *scopeOpened = opened;
    sym_EndStruct(udt, opened);
    // the bit stays the mark of a type with a scope of its own, through
    // which its members are named (Type.member) after the body
    if (opened) udt->state |= SYM_STATE_UDTOPEN;

    // TYPE or UNION is tried only once END has matched, and it must be the keyword the block was
    // opened with. A wrong or absent END line is reported and skipped, but the finished type is
    // still returned so that the caller can complete it.
    if (lex_Match(TOKEN_END, LEX_FLAG_SUFFIXWARN) && lex_Match(isUnion ? TOKEN_UNION : TOKEN_TYPE, LEX_FLAG_SUFFIXWARN))
        return udt;
    err_Report(19);
    skipStatement();
    return udt;
}

// Entered with TYPE or UNION as the current token, from a statement or from typeKeywordMember for
// a nested type. One keyword opens both aliases and blocks, and the choice falls after the name:
// AS leads to the alias parsers, anything else to a block. The result is true on every path, also
// after errors, since the statement has been dealt with.
bool parser_TypeDecl(int64_t attrib) {
    bool isUnion = lex_CurrentToken(0) == TOKEN_UNION;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);

    std::string name;
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD) {
        parser_CheckDeclQualifier();
        LEX_TOKEN* tok = lex_CurrentTokenRecord();
        if (hasFeature(DIALECT_FEAT_PERIODS) && tok->detail > 0 && symCtx.currNs != sym_GlobalNamespace())
            err_Report(90);
        name = tok->text;
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    } else if (!isUnion && lex_CurrentToken(0) == TOKEN_AS) {
        parser_TypeAlias(attrib);
        return true;
    } else {
        // With no usable name a temporary one is taken and the token is left in place, so the
        // header and body are still read.
        err_Report(14);
        name = sym_NewTempName();
    }

    if (lex_CurrentToken(0) == TOKEN_AS) {
        if (isUnion) err_Report(17);
        parser_TypeAliasList(attrib, name);
        return true;
    }

    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
        // Where a declaration is not allowed, the whole block has to be skipped and not just its
        // header, or its member lines would be parsed as statements. The alias forms above return
        // earlier because they make this check themselves.
        parser_SkipBlock(isUnion ? TOKEN_UNION : TOKEN_TYPE, -1, 0);
        return true;
    }

    std::string alias = parser_AliasClause();

    SYMBOL* base = nullptr;
    int64_t stringKind = 0;
    if (lex_Match(TOKEN_EXTENDS, LEX_FLAG_SUFFIXWARN)) {
        DTYPE dtype;
        SYMBOL* subtype;
        int64_t length;
        parser_SymbolType(dtype, subtype, length, false, true);
        int64_t baseType = dtype_Type(dtype);
        // EXTENDS accepts a string kind alone, "EXTENDS ZSTRING", a type alone, or both, "EXTENDS
        // ZSTRING, Base". After the comma dtype and subtype are overwritten with the second type,
        // which is why the kind is put aside in stringKind first.
        if (baseType == DTYPE_BASE_ZSTRING || baseType == DTYPE_BASE_WSTRING) {
            stringKind = baseType;
            if (lex_Match(',', 0)) parser_SymbolType(dtype, subtype, length, false, true);
        }
        if (dtype_Type(dtype) == DTYPE_BASE_UDT && sym_IsUdtClass(subtype)) {
            // A type whose body is still being parsed, such as the one enclosing this declaration,
            // has no final layout to build on. It is reported and the new type is left without a
            // base.
            if (sym_IsUdtBeingDefined(dtype, subtype)) {
                err_Report(24);
            } else {
                base = subtype;
                int64_t baseKind = (base->udt.udtflags & SYM_UDTFLAGS_ZSTRINGKIND)   ? int64_t(DTYPE_BASE_ZSTRING)
                                   : (base->udt.udtflags & SYM_UDTFLAGS_WSTRINGKIND) ? int64_t(DTYPE_BASE_WSTRING)
                                                                                     : int64_t(0);
                // The string kind is inherited from the base. If the header names a different one,
                // that is reported and the base's kind wins.
                if (baseKind && stringKind && baseKind != stringKind) err_Report(24);
                if (baseKind) stringKind = baseKind;
            }
        } else if (!stringKind || dtype_Type(dtype) != stringKind) {
            err_Report(293);
        }
    }

    int64_t align = 0;
    if (lex_CurrentToken(0) == TOKEN_FIELD) align = parser_UdtFieldAlign();

    COMPOUND_STMT* block = parser_CompoundPush(TOKEN_TYPE, kTypeBlockMask);
    // Parsing the body may open the type's scope and so move the current procedure, scope and AST
    // position. All five values are put back afterwards, so that the statements after END TYPE go
    // on where the declaration stood.
    SYMBOL* savedProc = coreEnv.currentProc;
    SYMBOL* savedScope = symCtx.currentScope;
    int64_t savedDepth = coreEnv.scopeDepth;
    AST_NODE* savedAstProc = astCtx.proc;
    AST_NODE* savedBlock = astCtx.block;

    bool scopeOpened = false;
    SYMBOL* udt = parser_UdtCreate(nullptr, name, alias, isUnion, align, base, stringKind, &scopeOpened);

    coreEnv.currentProc = savedProc;
    symCtx.currentScope = savedScope;
    coreEnv.scopeDepth = savedDepth;
    astCtx.proc = savedAstProc;
    astCtx.block = savedBlock;

    // The block is popped only if it is still the top of the compound stack, so an entry that
    // belongs to another statement is never removed here.
    if (block && parser_CompoundCheckTop(TOKEN_TYPE, false) == block) parser_CompoundPop(block);
    if (!udt) return true;
    // Of the attributes passed in, only the visibility bits apply to a type.
    udt->attrib |= attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED);
    checkLocal(udt);

    if (scopeOpened) {
        SYM_CHAIN* chain = sym_LookupInNamespace(symCtx.currNs, udt->name, true, false);
        // the type's name must name nothing else here: its members are
        // reached through it (Type.member)
        bool shared = false;
        for (SYM_CHAIN* c = chain; c && !shared; c = c->next) {
            // Imported chains do not count, nor do forward references, labels or keywords of the
            // same name. A variable or procedure so named does, because "Name.member" could then
            // mean two things.
            if (c->isImport) continue;
            for (SYMBOL* s = c->sym; s && !shared; s = s->homnext)
                shared = s != udt && s->cls != SYMBOL_CLASS_FWDREF && s->cls != SYMBOL_CLASS_LABEL &&
                         s->cls != SYMBOL_CLASS_KEYWORD;
        }
        if (shared) reportNamed(167, udt->name);
        // Completes the check begun in fieldName. A keyword-named field that comes before the
        // scope is opened can only be marked there; if a later member, say a CONST, did open the
        // scope, it is reported here.
        if (udt->udt.udtflags & SYM_UDTFLAGS_KWFIELD) err_Report(238);
    }
    // These corrections need the finished type, so they come last. A trivial type's BYVAL
    // parameters are left as they were.
    if ((udt->udt.udtflags & SYM_UDTFLAGS_BYVALOPEN) && !sym_UdtIsTrivial(udt)) fixByvalParams(udt, udt);
    if (udt->udt.udtflags & SYM_UDTFLAGS_VALUSEOPEN) fixSelfRefs(udt, udt);
    return true;
}
