// Names of variables, procedures and types in generated code, by backend,
// target and EXTERN mode.
#include <cctype>
#include <cstring>
#include <string_view>

#include "ast/ast.hpp"
#include "ast/ir.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Run-wide number of the numbered locals of the LLVM and 64-bit assembler
// generators: never reset, so the names stay unique across modules and
// restarts.
int64_t localCounter = 0;

// The two masks differ in the static flag alone. A static that matches nothing else still gets the
// global prefixes in mangle_VariableName, but unless it has an alias or C++ encoding its
// identifier comes from localVariableId.
constexpr SYM_ATTR kGlobalAttrs = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC;
constexpr SYM_ATTR kVisibleAttrs = SYM_ATTR_SHARED | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC;

int64_t targetOs() { return core_GetOption(CORE_OPT_TARGETOS); }
bool isWin32OrCygwin() { return targetOs() == TARGET_OS_WIN32 || targetOs() == TARGET_OS_CYGWIN; }
bool isWindowsLike() { return isWin32OrCygwin() || targetOs() == TARGET_OS_XBOX; }

bool isGlobal(const SYMBOL* owner) { return owner == sym_GlobalNamespace(); }

const char* textOr(const char* text, const char* fallback) { return text ? text : fallback; }

// The name given in the source, or the alias under an EXTERN mode (the name
// as written there; the name itself when none was kept).
std::string sourceId(const SYMBOL* sym) {
    if (sym->mangling != SYM_MANGLING_NONE && sym->alias) return sym->alias;
    return textOr(sym->name, "");
}

// Type code appended to the name of a variable declared with a suffix.
const char* suffixCode(const SYMBOL* sym) {
    // Only the base type and the mangling modifier count, so a variable of base type long gives
    // "i".
    return mangle_BuiltinTypeCode(sym->dtype & (DTYPE_MASK_BASE | DTYPE_MASK_MANGLE));
}

// Identifier of a local or static variable, by backend.
std::string localVariableId(const SYMBOL* sym) {
    bool named = sym->mangling != SYM_MANGLING_NONE;
    bool isStatic = sym->attrib & SYM_ATTR_STATIC;
    bool suffixed = sym->attrib & SYM_ATTR_SUFFIXED;
    // Every call takes a fresh number, so naming the same symbol twice gives two names; the cache
    // in mangle_GetName is what keeps a name stable. With the counter at 5, a suffixed long x
    // becomes "xi.5" and the next plain y "y.6".
    auto numbered = [&] {
        std::string id = textOr(sym->name, "");
        if (suffixed) id += suffixCode(sym);
        id += '.';
        id += std::to_string(localCounter++);
        return id;
    };
    if (core_BackendIsC()) {
        // This test comes before the EXTERN mode is looked at, so a static with a destructor gets
        // a generated name even inside an EXTERN block.
        if (isStatic && sym_SymbHasDtor(sym)) return sym_NewTempName(false);
        if (named) return sourceId(sym);
        // The scope number keeps equal names of different scopes apart: x in scope 3 becomes
        // "x$3", and with the suffix of a long "x$i$3".
        std::string id = textOr(sym->name, "");
        id += '$';
        if (suffixed) {
            id += suffixCode(sym);
            id += '$';
        }
        id += std::to_string(sym->scope);
        return id;
    }
    if (core_BackendIsLlvm()) return named ? sourceId(sym) : numbered();
    if (core_BackendIsGas64()) {
        if (!named) return numbered();
        return isStatic ? sym_NewTempName(false) : sourceId(sym);
    }
    // For the remaining backends a plain local has no name of its own: all of them give the frame
    // pointer's name.
    if (isStatic) return sym_NewTempName(false);
    return ir_FramePointerName();
}

// A name ending in a decimal number in [0, limit) after the prefix.
bool numberedName(std::string_view name, std::string_view prefix, int limit) {
    // One or two characters must follow the prefix, so the prefix alone fails and n cannot exceed
    // 99.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 || name.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view digits = name.substr(prefix.size());
    // A leading zero is not a register number: with prefix "xmm" and limit 32, "xmm7" and "xmm31"
    // match, while "xmm07" and "xmm32" do not.
    if (digits.size() == 2 && digits[0] == '0') return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n < limit;
}

// Whether a symbol of this name would make the C backend's output fail to
// assemble: in Intel syntax the GNU assembler reads it as a register or an
// operator word wherever it stands, whatever its case.
bool intelAsmReadsAsWord(std::string_view name) {
    // Entries must be in lower case, because the name is lowered before it is compared. A longer
    // entry also needs kLongestWord raised, or it can never match.
    static constexpr std::string_view words[] = {
        "al", "ah", "ax", "eax", "rax", "bl", "bh", "bx", "ebx", "rbx", "cl", "ch", "cx", "ecx", "rcx", "dl", "dh",
        "dx", "edx", "rdx", "si", "sil", "esi", "rsi", "di", "dil", "edi", "rdi", "bp", "bpl", "ebp", "rbp", "sp",
        "spl", "esp", "rsp", "ip", "eip", "rip", "axl", "bxl", "cxl", "dxl", "cs", "ds", "es", "fs", "gs", "ss", "st",
        "and", "or", "xor", "not", "mod", "shl", "shr", "eq", "ne", "lt", "le", "gt", "ge", "byte", "word", "dword",
        "fword", "qword", "mmword", "tbyte", "oword", "xmmword", "ymmword", "zmmword", "offset", "flat", "near",
        "far", "short",
    };
    // every word is of at most seven letters and digits
    constexpr size_t kLongestWord = 7;
    // This bound also keeps the loop below inside buf.
    if (name.size() > kLongestWord) return false;
    char buf[kLongestWord];
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast is needed because isalnum and tolower are undefined for negative char values.
        const auto c = static_cast<unsigned char>(name[i]);
        // One "_", "$" or "." is enough to rule a name out, which is why appending "$" resolves a
        // clash.
        if (!std::isalnum(c)) return false;
        buf[i] = static_cast<char>(std::tolower(c));
    }
    const std::string_view lower(buf, name.size());
    for (std::string_view w : words)
        if (lower == w) return true;
    if (lower.size() >= 2 && lower[0] == 'r') {
        // r8 ... r15 with the b, w and d forms
        std::string_view base = lower;
        // One size letter is dropped before the number is read: "r10d" becomes "r10", whose 0
        // after "r1" is below 6. "r16" fails, since 6 is not.
        if (char last = base.back(); last == 'b' || last == 'w' || last == 'd') base.remove_suffix(1);
        if (base == "r8" || base == "r9" || numberedName(base, "r1", 6)) return true;
    }
    // Each limit is one past the highest number, so "k7" matches and "k8" does not.
    return numberedName(lower, "xmm", 32) || numberedName(lower, "ymm", 32) || numberedName(lower, "zmm", 32) ||
           numberedName(lower, "mm", 8) || numberedName(lower, "cr", 16) || numberedName(lower, "dr", 16) ||
           numberedName(lower, "db", 16) || numberedName(lower, "k", 8) || numberedName(lower, "bnd", 4) ||
           numberedName(lower, "tmm", 8);
}

// Whether the name ends in "@" and the parameter length. Fastcall counts only on Windows-like
// targets, stdcall on every x86 target, and the C backend never gets it.
bool isDecorated(const SYMBOL* proc) {
    int64_t conv = proc->proc.callconv;
    bool stdcallLike = conv == SYM_CALLCONV_STDCALL || (conv == SYM_CALLCONV_FASTCALL && isWindowsLike());
    return stdcallLike && core_GetCpuFamily() == CPU_FAMILY_X86 && !core_BackendIsC();
}

// Identifier of a procedure (operators and special members by their codes).
void appendProcId(std::string& text, SYMBOL* proc, bool cpp) {
    // The order of these tests decides the name: an alias wins even for operators, constructors
    // and destructors.
    if (proc->state & SYM_STATE_HASALIAS) {
        std::string id = textOr(proc->alias, "");
        if (cpp) text += std::to_string(id.size());
        text += id;
        return;
    }
    if (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) {
        SYM_PROCEXT* ext = proc->proc.ext;
        // A cast is told apart by its result type, so the type is written after "cv";
        // mangle_OperatorIdCode has no code for it. Without a procedure extension nothing is
        // appended.
        if (ext && ext->opid == AST_OP_CAST) {
            text += "cv";
            mangle_AppendType(text, proc->dtype, proc->subtype, 0);
        } else {
            text += mangle_OperatorCode(proc);
        }
        return;
    }
    if (proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) {
        text += "C1";
        return;
    }
    // Tested before the plain destructor flag, so a procedure carrying both flags is named "D0".
    if (proc->pattrib & SYM_PROC_FLAGS_DELETINGDTOR) {
        text += "D0";
        return;
    }
    if (proc->pattrib & SYM_PROC_FLAGS_DESTRUCTOR) {
        text += "D1";
        return;
    }
    std::string id = sourceId(proc);
    bool property = proc->pattrib & SYM_PROC_FLAGS_PROPERTY;
    // The length must cover the accessor ending added below, and "__get__" and "__set__" are both
    // 7 long: a getter named size is written "11size__get__".
    if (cpp) text += std::to_string(id.size() + (property ? 7 : 0));
    text += id;
    if (property) text += sym_ProcHasResult(proc) ? "__get__" : "__set__";
}

// Namespaces, enums, types and forward references: the nested name.
void typeName(SYMBOL* sym) {
    mangle_ResetSubstitutions();
    SYMBOL* owner = mangle_OwnerOf(sym);
    std::string text;
    // This opens the nested name with "N" but leaves the closing "E" to the caller, and writes
    // nothing for the global namespace. A type BAR in namespace FOO becomes "N3FOO3BARE".
    mangle_AppendNamespace(text, owner, true, false);
    mangle_AppendSourceName(text, sym);
    if (!isGlobal(owner)) text += 'E';
    mangle_SetName(sym, text);
}

}  // namespace

bool mangle_UnderscorePrefix() { return !core_BackendIsC() && coreEnv.symbolUnderscore; }

bool mangle_UsesCppMangling(const SYMBOL* sym) {
    // An explicit C++ mode wins over the exclusions that follow, so this test has to stay first.
    if (sym->mangling == SYM_MANGLING_CPP) return true;
    if (sym->state & (SYM_STATE_RTLPROC | SYM_STATE_INEXTERNBLOCK)) return false;
    if (sym->mangling == SYM_MANGLING_RTLIB && !(sym->attrib & SYM_ATTR_RTLIBMANGLE)) return false;
    if (!isGlobal(mangle_OwnerOf(sym))) return true;
    // At module level only overloaded procedures need the encoding: their parameter types are what
    // tells them apart.
    return sym->cls == SYMBOL_CLASS_PROC && (sym->pattrib & SYM_PROC_FLAGS_OVERLOADED);
}

// The symbol owns the copy. Replacing it frees the old text, so pointers taken from the mangled
// field earlier become invalid.
void mangle_SetName(SYMBOL* sym, const std::string& text) {
    auto* copy = static_cast<char*>(mem_Alloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    mem_Free(sym->mangled);
    sym->mangled = copy;
}

void mangle_VariableName(SYMBOL* sym) {
    mangle_ResetSubstitutions();
    // Only scope 0 is encoded; a local in scope 3 keeps its plain form even under the C++ mode.
    bool cpp = sym->scope == 0 && mangle_UsesCppMangling(sym);
    bool rttiOrVtable = sym->state & (SYM_STATE_RTTISYM | SYM_STATE_VTABLESYM);
    SYMBOL* owner = mangle_OwnerOf(sym);
    std::string text;

    if (sym->attrib & kGlobalAttrs) {
        if (core_BackendIsLlvm()) text += '@';
        if (mangle_UnderscorePrefix()) text += '_';
        // This follows the underscore, so an imported x in a C block can become "__imp__x".
        if (isWin32OrCygwin() && (sym->attrib & SYM_ATTR_IMPORT)) text += "_imp__";
        if (cpp) {
            text += "_Z";
            if (sym->state & SYM_STATE_RTTISYM)
                text += "TS";
            else if (sym->state & SYM_STATE_VTABLESYM)
                text += "TV";
        }
    } else if (core_BackendIsLlvm()) {
        text += '%';
    }

    // No parameter types follow a variable's name, so the owner is not registered as a
    // substitution candidate.
    if (cpp) mangle_AppendNamespace(text, owner, false, false);

    std::string id;
    if (rttiOrVtable) {
        // the owner's nested name is the whole name
    } else if (sym->state & SYM_STATE_HASALIAS) {
        id = textOr(sym->alias, "");
    } else if ((sym->attrib & kVisibleAttrs) || cpp) {
        if (sym->mangling != SYM_MANGLING_NONE) {
            id = sourceId(sym);
        } else {
            id = textOr(sym->name, "");
            if (core_BackendIsC() || core_BackendIsGas64()) id += '$';
        }
        // The suffix code follows any "$" added above: for a long x outside EXTERN blocks the C
        // backend gives "x$i$", the 64-bit assembler "x$i" and LLVM "xi".
        if (sym->attrib & SYM_ATTR_SUFFIXED) {
            id += suffixCode(sym);
            if (core_BackendIsC()) id += '$';
        }
    } else {
        id = localVariableId(sym);
    }

    if (!id.empty()) {
        // The length is taken once the identifier is complete, so it includes the "$" and the
        // suffix: "x$" is written "2x$".
        if (cpp) text += std::to_string(id.size());
        text += id;
    }
    if (cpp && !isGlobal(owner)) text += 'E';
    mangle_SetName(sym, text);
}

void mangle_ProcName(SYMBOL* sym) {
    mangle_ResetSubstitutions();
    bool cpp = mangle_UsesCppMangling(sym);
    bool decorated = isDecorated(sym);
    bool fastcallAt = sym->proc.callconv == SYM_CALLCONV_FASTCALL && isWindowsLike();
    SYMBOL* owner = mangle_OwnerOf(sym);
    std::string text;

    bool quoted = false;
    if (core_BackendIsLlvm()) {
        text += '@';
        // LLVM does not accept "@" inside an unquoted identifier, so a decorated name must be
        // quoted.
        if (decorated) {
            text += '"';
            quoted = true;
        }
        if (isWindowsLike()) {
            // \1 keeps llc from decorating the name once more
            if (!quoted) text += '"';
            quoted = true;
            text += '\x01';
        }
    }
    // Fastcall on Windows-like targets takes "@" in place of the underscore: "@foo@8" against
    // "_foo@8" for stdcall.
    if (mangle_UnderscorePrefix()) text += fastcallAt ? '@' : '_';
    if (cpp || (sym->pattrib & SYM_PROC_FLAGS_OPERATOR)) text += "_Z";
    // Registering the owner lets the parameters refer back to it: a method FOO of type TYP taking
    // a TYP by reference ends up as "_ZN3TYP3FOOERS_".
    if (cpp) mangle_AppendNamespace(text, owner, true, (sym->attrib & SYM_ATTR_CONST) != 0);

    appendProcId(text, sym, cpp);

    if (cpp) {
        if (!isGlobal(owner)) text += 'E';
        // The instance parameter is left out, and an empty list is written as "v".
        mangle_AppendParams(text, sym, true);
    }
    if (decorated) {
        text += '@';
        text += std::to_string(sym_ProcParamsLength(sym));
    }
    if (quoted) text += '"';
    mangle_SetName(sym, text);
}

const char* mangle_OperatorCode(SYMBOL* proc) {
    const SYM_PROCEXT* ext = proc ? proc->proc.ext : nullptr;
    if (!ext) return "";
    return mangle_OperatorIdCode(ext->opid, proc->proc.paramcount);
}

std::string mangle_GetName(SYMBOL* sym) {
    if (!sym || sym == sym_GlobalNamespace()) return {};
    // Besides saving work, this keeps numbered and temporary names the same at every use.
    if (sym->mangled) return sym->mangled;
    switch (sym->cls) {
        case SYMBOL_CLASS_VAR: mangle_VariableName(sym); break;
        case SYMBOL_CLASS_PROC: mangle_ProcName(sym); break;
        case SYMBOL_CLASS_NAMESPACE:
        case SYMBOL_CLASS_ENUM:
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS:
        case SYMBOL_CLASS_FWDREF: typeName(sym); break;
        // Other classes are not cached; their alias is read again on each call.
        default: return textOr(sym->alias, "");
    }
    // Candidates live in the shared symbol context, so encoding one name in the middle of another
    // would wipe the outer one's list.
    mangle_ResetSubstitutions();
    // The replacement is done in place in the cached text, which keeps its length.
    if (core_BackendIsC() && (coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS))
        for (char* c = sym->mangled; *c; ++c)
            if (*c == '.') *c = '$';
    // gcc writes C names into its assembler output as they stand
    if (core_BackendIsC() && mangle_IntelAsmReservesName(sym->mangled))
        mangle_SetName(sym, std::string(sym->mangled) + '$');
    return sym->mangled;
}

bool mangle_IntelAsmReservesName(const char* name) {
    const int64_t family = core_GetCpuFamily();
    if (family != CPU_FAMILY_X86 && family != CPU_FAMILY_X86_64) return false;
    return core_GetOption(CORE_OPT_ASMSYNTAX) == 0 && name && intelAsmReadsAsWord(name);
}

std::string mangle_GetDebugName(SYMBOL* sym) {
    if (!sym) return {};
    bool container = sym->cls == SYMBOL_CLASS_NAMESPACE || sym->cls == SYMBOL_CLASS_ENUM ||
                     sym->cls == SYMBOL_CLASS_STRUCT || sym->cls == SYMBOL_CLASS_CLASS;
    if (mangle_UsesCppMangling(sym)) {
        // Containers appear under their readable name, while other C++-encoded symbols get the
        // full mangled name, which this call computes and caches if needed.
        if (container) return textOr(sym->alias, textOr(sym->name, ""));
        return mangle_GetName(sym);
    }
    if (sym->cls == SYMBOL_CLASS_STRUCT && (sym->attrib & SYM_ATTR_DESCRIPTOR) && sym->alias) return sym->alias;
    return textOr(sym->name, "");
}
