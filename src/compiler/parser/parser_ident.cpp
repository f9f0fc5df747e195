// Identifiers and name resolution: the qualifier walk from the chain the
// lexer found for a name's first component through namespaces, enums and
// types to its last component, for used names and for names being declared.
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

// Resolves possibly dotted names one component at a time, reading tokens from the lexer and
// looking each component up in the scope the one before it gave. parser_Identifier serves used
// names and returns the candidates for the last component; parser_DeclIdentifier serves names
// being declared and returns the scope they belong to. Both rely on qualifierOf to decide whether
// to go on, and finish in parser_CheckQualifiedAccess. A leading period starts the walk at the
// global namespace. Without the namespace dialect feature there is no walk: the first returns the
// token's own chain, the second null.
bool hasNamespaces() { return (coreEnv.dialectFeatures & DIALECT_FEAT_NAMESPACE) != 0; }

bool isIdentWord(int64_t cls) { return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD; }

// The lexer's class of keywords and operator words (AND, MOD, ...).
bool isKeywordWord(int64_t cls) { return cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_OPERATOR; }

// Such an enum has no member table to look in, so both walks report 257 and stop at it before they
// consume the period.
bool scopelessEnum(const SYMBOL* sym) {
    return sym->cls == SYMBOL_CLASS_ENUM && sym->enm.memberhash.tb.buckets == nullptr;
}

// The two options are independent: without REPORT the name is still skipped, and with NOSKIP it
// stays the current token whether or not an error was given.
void reportUndefined(int64_t options) {
    if (options & PARSER_IDOPT_REPORT) err_ReportOnce(8, lex_CurrentText().c_str());
    if (!(options & PARSER_IDOPT_NOSKIP)) parser_SkipFailedName();
}

// The first homonym that is not a local variable, as a chain of its own.
SYM_CHAIN* withoutLocals(SYM_CHAIN* chain) {
    // Only the homonyms of the first chain entry are searched, not the entries after it. The new
    // chain starts at the symbol found, so its later homonyms stay reachable through homnext.
    for (SYMBOL* s = chain ? chain->sym : nullptr; s; s = s->homnext)
        if (!(s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_LOCAL))) return sym_NewLookupChain(s);
    return nullptr;
}

// With a type qualifier: the first field among all candidates is error 209.
void checkStaticOnly(SYM_CHAIN* chain) {
    // It only reports. The walk goes on with the same candidates, and the return keeps one name
    // from giving the error twice.
    for (SYM_CHAIN* c = chain; c; c = c->next)
        for (SYMBOL* s = c->sym; s; s = s->homnext)
            if (s->cls == SYMBOL_CLASS_FIELD) {
                err_Report(209);
                return;
            }
}

// What a name's symbol means to the walk: the namespace, enum or type it may
// be qualified through (a type alias gives its type or enum), or null when the
// walk ends at it.
SYMBOL* qualifierOf(SYMBOL* sym, int64_t options) {
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_CLASS:
            return sym;
        case SYMBOL_CLASS_STRUCT:
            // Unlike a namespace, enum or class, a struct qualifies only if the caller's options
            // allow it, so the same name can end one walk and continue another.
            return parser_TypeMayQualify(sym, options) ? sym : nullptr;
        case SYMBOL_CLASS_TYPEDEF: {
            SYMBOL* sub = sym->subtype;
            // An alias of a pointer names no scope, even when the type it points to has one.
            if (!sub || dtype_IsPtr(sym->dtype)) return nullptr;
            // The aliased type itself is returned, so the next lookup runs in the table of the
            // type and not of its alias.
            if (dtype_Base(sym->dtype) == DTYPE_BASE_UDT && sym_IsUdtClass(sub) && parser_TypeMayQualify(sub, options))
                return sub;
            if (dtype_Base(sym->dtype) == DTYPE_BASE_ENUM && sub->cls == SYMBOL_CLASS_ENUM) return sub;
            return nullptr;
        }
        default:
            return nullptr;
    }
}

bool nextIsPeriod() { return lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) == '.'; }

// The namespace a symbol's table belongs to (its owner), or null.
SYMBOL* tableOwner(const SYMBOL* sym) { return sym && sym->hashtb ? sym->hashtb->owner : nullptr; }

}  // namespace

// Only the ASCII letters a to z are changed, and only in the returned copy; the lexer's text stays
// as it is.
std::string parser_UpperText() {
    std::string text = lex_CurrentText();
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void parser_SkipFailedName() { lex_SkipToken(LEX_FLAG_NODOTTEDNAME); }

bool parser_TypeMayQualify(SYMBOL* udt, int64_t options) {
    // TYPEQUAL is the gate for the rest: without it no type qualifies. With it, nested types or
    // ANYMEMBER are enough, and otherwise the type must be open and, under OPENTYPE, have static
    // members too.
    if (!(options & PARSER_IDOPT_TYPEQUAL)) return false;
    if (udt->udt.udtflags & SYM_UDTFLAGS_NESTEDTYPES) return true;
    if (options & PARSER_IDOPT_ANYMEMBER) return true;
    // UDTOPEN stays set after the body on a type with a scope of its own
    if (!(udt->state & SYM_STATE_UDTOPEN)) return false;
    if (options & PARSER_IDOPT_OPENTYPE) return (udt->udt.udtflags & SYM_UDTFLAGS_STATICMEMBERS) != 0;
    return true;
}

SYM_CHAIN* parser_GlobalQualifiedLookup(int64_t options, SYMBOL** base) {
    // The current token must be a period. For "..x" this skips the first period and the skip
    // further down takes the second; for ".x" outside WITH only the second skip runs. Either way x
    // becomes the current token.
    if (lex_LookAhead(1, LEX_FLAG_NODOTTEDNAME) == '.') {
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    } else if (parserCtx.withStmt) {
        // Nothing has been consumed here. parser_Identifier recognises this case by the period
        // that is still current.
        return nullptr;
    }
    if ((options & PARSER_IDOPT_DECL) && symCtx.currNs != sym_GlobalNamespace()) err_Report(131);
    lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
    if (!isIdentWord(lex_CurrentClass(0))) {
        if (options & PARSER_IDOPT_REPORT) err_Report(14);
        return nullptr;
    }
    // Set before the lookup, so a caller learns that the name was qualified even when the lookup
    // finds nothing.
    if (base) *base = sym_GlobalNamespace();
    return sym_LookupInNamespace(sym_GlobalNamespace(), lex_CurrentText().c_str(), false, true);
}

std::string parser_AmbiguityMessage(SYM_CHAIN* chain) {
    std::string text;
    for (SYM_CHAIN* c = chain; c; c = c->next) {
        const SYMBOL* sym = c->sym;
        std::string path;
        // The path grows from the inside out, each owner being put in front, and the global
        // namespace is left out. An X in B inside A and a global X give "A.B.X, X".
        for (const SYMBOL* ns = tableOwner(sym); ns && ns != sym_GlobalNamespace(); ns = tableOwner(ns)) {
            std::string level;
            if (ns->name) level = ns->name;
            else level = ns->cls == SYMBOL_CLASS_ENUM ? "<enum>" : "<unknown>";
            path = level + "." + path;
        }
        path += sym && sym->name ? sym->name : "<unnamed>";
        if (!text.empty()) text += ", ";
        text += path;
    }
    return text;
}

bool parser_CheckQualifiedAccess(SYMBOL* base, SYMBOL* last, SYM_CHAIN* chain, int64_t options) {
    if (!(options & PARSER_IDOPT_REPORT)) return true;
    if (options & PARSER_IDOPT_DECL) {
        // A qualified declaration is accepted only if its first qualifier is global or lives
        // directly in the current namespace.
        if (base && base != sym_GlobalNamespace() && tableOwner(base) != symCtx.currNs) {
            err_Report(131);
            return false;
        }
        return true;
    }
    // Several imported candidates are ambiguous only if the first one's owner differs from the
    // qualifier or, for an unqualified name, from the second one's owner. The error does not fail
    // the check, and the caller goes on with the first candidate.
    if (chain && chain->next && chain->isImport) {
        SYMBOL* owner = tableOwner(chain->sym);
        SYMBOL* other = last ? last : tableOwner(chain->next->sym);
        if (owner != other)
            err_ReportEx(255, (" for " + parser_AmbiguityMessage(chain)).c_str(), 0, 0);
    }
    return true;
}

SYM_CHAIN* parser_Identifier(SYMBOL** base, int64_t options) {
    if (base) *base = nullptr;
    SYMBOL* first = nullptr;
    SYM_CHAIN* chain = parserCtx.pendingChain;
    // A pending chain is good for one name; left in place, it would be taken for the next name as
    // well.
    parserCtx.pendingChain = nullptr;
    if (!chain) chain = lex_CurrentTokenRecord()->chain;
    if (!hasNamespaces()) return chain;
    if (!chain) {
        if (lex_CurrentToken(0) != '.') return nullptr;
        chain = parser_GlobalQualifiedLookup(options, &first);
        if (!chain) {
            // a single "." inside WITH is the caller's member access
            if (lex_CurrentToken(0) == '.') return nullptr;
            if (base) *base = first;
            reportUndefined(options);
            return nullptr;
        }
    }
    SYMBOL* last = nullptr;
    for (;;) {
        sym_ChainCheck(chain);
        // After a qualifier a local variable of the same name cannot be meant. An unqualified
        // first component keeps its locals.
        if (first) {
            chain = withoutLocals(chain);
            if (!chain) {
                reportUndefined(options);
                return nullptr;
            }
        }
        SYMBOL* sym = chain->sym;
        SYMBOL* qual = qualifierOf(sym, options);
        if (!qual) break;
        // Only components reached through a qualifier are checked, hence the test on last.
        if (last && (options & PARSER_IDOPT_REPORT) && !sym_CheckAccess(qual)) err_Report(202);
        // The name ends here. A type or enum may stand alone as a result, while a bare namespace
        // is an error under REPORT, though its chain is still returned.
        if (!nextIsPeriod()) {
            if (qual->cls == SYMBOL_CLASS_NAMESPACE && (options & PARSER_IDOPT_REPORT)) {
                lex_SkipToken(0);
                err_Report(120);
            }
            break;
        }
        if (scopelessEnum(qual)) {
            if (options & PARSER_IDOPT_REPORT) err_Report(257);
            break;
        }
        // The first skip passes the qualifier, the second its period, so the next component is
        // current when it is classified.
        lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
        last = qual;
        if (!first) first = qual;
        // Stored on every step so that a failing return also leaves it set: null with a base means
        // a qualified name failed, null without one an unknown plain name. It holds the first
        // qualifier, not the last.
        if (base) *base = first;
        int64_t cls = lex_CurrentClass(0);
        if (isIdentWord(cls)) {
            SYM_CHAIN* found = sym_LookupInNamespace(last, lex_CurrentText().c_str(), false, true);
            if (!found) {
                reportUndefined(options);
                return nullptr;
            }
            if ((options & PARSER_IDOPT_STATICONLY) && sym_IsUdtClass(last)) checkStaticOnly(found);
            chain = found;
            continue;
        }
        // A keyword or operator as member name is left as the current token, and the chain
        // returned is still that of the qualifier. The caller must find the member from the token.
        if (isKeywordWord(cls) && (options & (PARSER_IDOPT_ANYMEMBER | PARSER_IDOPT_OPMEMBER))) break;
        if (lex_CurrentToken(0) == '[' && (options & PARSER_IDOPT_OPMEMBER)) break;
        if (options & PARSER_IDOPT_REPORT) err_Report(14);
        return nullptr;
    }
    if (base) *base = first;
    if (!parser_CheckQualifiedAccess(first, last, chain, options)) return nullptr;
    return chain;
}

SYMBOL* parser_DeclIdentifier(int64_t options) {
    if (!hasNamespaces()) return nullptr;
    SYM_CHAIN* chain = lex_CurrentTokenRecord()->chain;
    SYMBOL* last = nullptr;
    SYMBOL* base = nullptr;
    if (!chain) {
        if (lex_CurrentToken(0) != '.') return nullptr;
        chain = parser_GlobalQualifiedLookup(PARSER_IDOPT_REPORT, &base);
        last = sym_GlobalNamespace();
        // The name need not exist yet: a new one declared with a leading period belongs to the
        // global namespace.
        if (!chain) return last;
    }
    SYMBOL* result = nullptr;
    for (;;) {
        SYMBOL* sym = chain->sym;
        result = sym;
        SYMBOL* qual = qualifierOf(sym, options);
        if (!qual) {
            // The component is an ordinary symbol, so the scope before it is the answer: NS for
            // "NS.proc", null for plain "proc".
            result = last;
            break;
        }
        result = qual;
        if (last && !(options & PARSER_IDOPT_NOACCESSCHECK) && !sym_CheckAccess(qual)) err_Report(202);
        if (!nextIsPeriod()) {
            lex_SkipToken(0);
            if (!(options & PARSER_IDOPT_ALLOWNS)) err_Report(120);
            break;
        }
        if (scopelessEnum(qual)) {
            err_Report(257);
            break;
        }
        lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NODOTTEDNAME);
        lex_SkipToken(LEX_FLAG_NODOTTEDNAME);
        last = qual;
        if (!base) base = qual;
        int64_t cls = lex_CurrentClass(0);
        if (isIdentWord(cls)) {
            SYM_CHAIN* found = sym_LookupInNamespace(last, lex_CurrentText().c_str(), false, true);
            // Not an error, unlike in parser_Identifier: an unknown last component is the new
            // name, which stays current for the caller.
            if (!found) {
                result = last;
                break;
            }
            chain = found;
            continue;
        }
        if (isKeywordWord(cls) && (options & (PARSER_IDOPT_ANYMEMBER | PARSER_IDOPT_OPMEMBER))) {
            result = last;
            break;
        }
        if (lex_CurrentToken(0) == '[' && (options & PARSER_IDOPT_OPMEMBER)) {
            result = last;
            break;
        }
        err_Report(14);
        return nullptr;
    }
    if (!parser_CheckQualifiedAccess(base, last, chain, options)) return nullptr;
    return result;
}

void parser_CheckDeclQualifier() {
    SYMBOL* owner = parser_DeclIdentifier(0);
    // An unqualified name, or one qualified with the scope being compiled, needs no error.
    // Otherwise this only reports, and the caller carries on.
    if (!owner || owner == symCtx.currNs) return;
    if (owner->cls == SYMBOL_CLASS_NAMESPACE) err_Report(131);
    else if (owner->cls == SYMBOL_CLASS_CLASS || sym_IsUdtClass(owner)) err_Report(158);
}

SYMBOL* parser_LookupSymbolName(SYMBOL** parent, SYM_CHAIN* chain) {
    SYMBOL* given = parent ? *parent : nullptr;
    if (!chain) {
        if (!given) {
            chain = parser_Identifier(parent, 0x298);
        } else {
            // A given parent is searched first. If that finds nothing, the ordinary walk runs and
            // its base replaces the caller's parent, even with null.
            if (parser_IsNameClass(lex_CurrentClass(0)))
                chain = sym_LookupInNamespace(given, lex_CurrentText().c_str(), false, true);
            if (!chain) {
                SYMBOL* fresh = nullptr;
                chain = parser_Identifier(&fresh, 0x298);
                if (parent) *parent = fresh;
                given = fresh;
            }
        }
    }
    SYMBOL* owner = parent ? *parent : given;
    if (!chain) {
        // One token is passed on failure, but the end of the line or file is left for the code
        // that ends the statement.
        if (lex_CurrentToken(0) != TOKEN_EOL && lex_CurrentToken(0) != TOKEN_EOF) lex_SkipToken(0);
        return nullptr;
    }
    if (!owner || !sym_IsUdtClass(owner)) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        return chain->sym;
    }
    int64_t cls = lex_CurrentClass(0);
    if (isIdentWord(cls)) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        return chain->sym;
    }
    if (cls == TOKEN_CLASS_KEYWORD) {
        SYMBOL* found = nullptr;
        SYM_UDTEXT* ext = owner->udt.ext;
        // For an open type the special members come from its extension record, which may be
        // absent, and CAST from the operator lookup. For other types the keyword's text is looked
        // up like a plain name.
        if (owner->state & SYM_STATE_UDTOPEN) {
            switch (lex_CurrentToken(0)) {
                case TOKEN_CONSTRUCTOR: found = ext ? ext->ctor : nullptr; break;
                case TOKEN_DESTRUCTOR: found = ext ? ext->dtor : nullptr; break;
                case TOKEN_LET: found = ext ? ext->let : nullptr; break;
                case TOKEN_CAST: found = sym_UdtGetOperator(owner, AST_OP_CAST); break;
                default: break;
            }
        } else {
            SYM_CHAIN* c = sym_LookupInNamespace(owner, lex_CurrentText().c_str(), false, true);
            found = c ? c->sym : nullptr;
        }
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        return found;
    }
    if (cls == TOKEN_CLASS_OPERATOR || lex_CurrentToken(0) == '[') {
        int64_t op = parser_OperatorName(true);
        // A negative value means that no operator was recognised, so there is nothing to look up.
        if (op < 0) return nullptr;
        return sym_UdtGetOperator(owner, op);
    }
    lex_SkipToken(0);
    return nullptr;
}
