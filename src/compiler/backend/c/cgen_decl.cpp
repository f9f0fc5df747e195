// Declaration texts: procedure heads, prototypes and procedure-pointer
// declarators, assembler names, variable declarations with their array
// suffixes, the end-of-module variable passes, the float-to-integer routines
// and the export lines of a Windows dynamic library.
#include <algorithm>
#include <vector>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kArgvParamState = 0x80000;

bool isX86() { return core_GetCpuFamily() == CPU_FAMILY_X86; }

std::string callConvAttr(const SYMBOL* proc) {
    if (!isX86()) return {};
    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    const bool msStyle = os == TARGET_OS_WIN32 || os == TARGET_OS_XBOX;
    switch (proc->proc.callconv) {
        case SYM_CALLCONV_STDCALL:
        case SYM_CALLCONV_STDCALLMS:
        case SYM_CALLCONV_PASCAL: return msStyle ? " __stdcall" : " __attribute__((stdcall))";
        case SYM_CALLCONV_THISCALL: return msStyle ? " __thiscall" : " __attribute__((thiscall))";
        case SYM_CALLCONV_FASTCALL: return msStyle ? " __fastcall" : " __attribute__((fastcall))";
        default: return {};
    }
}

std::string paramText(SYMBOL* param, bool definition, bool isVolatile) {
    if (param->param.mode == SYM_PARAM_MODE_VARARG) return "...";
    std::string text;
    if (param->state & kArgvParamState) {
        text = "char**";
    } else {
        DTYPE dtype;
        SYMBOL* subtype;
        sym_ParamRealType(param, dtype, subtype);
        text = cgen_TypeName(dtype, subtype);
    }
    if (definition) {
        // after the type, so that a pointer itself is volatile
        if (isVolatile) text += CGEN_MARK_VOLATILE;
        text += " ";
        text += mangle_GetName(param->param.var);
    }
    return text;
}

bool isStringLike(DTYPE type) {
    const int64_t t = dtype_Type(type);
    return t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_FIXSTRING || t == DTYPE_BASE_WSTRING;
}

}  // namespace

void cgen_CtorDtorAttr(std::string& text, SYMBOL* proc, bool head) {
    const bool ctor = proc->state & SYM_STATE_MODULECTOR;
    if (!ctor && !(proc->state & SYM_STATE_MODULEDTOR)) return;
    std::string attr = "__attribute__(( ";
    attr += ctor ? "constructor" : "destructor";
    const SYM_PROCEXT* ext = proc->proc.ext;
    if (ext && ext->priority != 0) attr += "( " + std::to_string(ext->priority) + " )";
    attr += " ))";
    if (head) text += attr + " ";
    else text += " " + attr;
}

std::string cgen_DeclareSymbol(SYMBOL* proc, int64_t flags) {
    std::string text;
    const bool prototype = flags & CGEN_DECL_PROTOTYPE;
    const bool pointer = flags & CGEN_DECL_POINTER;
    if (flags == CGEN_DECL_DEFINITION) cgen_CtorDtorAttr(text, proc, true);
    if (!pointer && (proc->attrib & SYM_ATTR_PRIVATE)) text += "static ";
    text += cgen_TypeName(proc->proc.realtype, proc->proc.realsubtype);
    text += callConvAttr(proc);
    text += " ";
    const std::string name = mangle_GetName(proc);
    text += pointer ? "(*" + name + ")" : name;
    text += "( ";
    const bool isVolatile = !prototype && !pointer && cgenCtx.currentProc == proc;
    bool any = false;
    if (sym_ProcHasHiddenResult(proc)) {
        if (prototype) {
            text += cgen_TypeName(dtype_AddrOf(dtype_Type(proc->dtype)), proc->subtype);
        } else {
            SYMBOL* res = sym_ProcGetResultVar(proc);
            if (res) {
                text += cgen_TypeName(dtype_AddrOf(res->dtype), res->subtype) + " " + mangle_GetName(res);
            } else {
                text += cgen_TypeName(dtype_AddrOf(dtype_Type(proc->dtype)), proc->subtype);
            }
        }
        any = true;
    }
    std::vector<SYMBOL*> params;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) params.push_back(p);
    if (proc->proc.callconv == SYM_CALLCONV_PASCAL) std::reverse(params.begin(), params.end());
    for (SYMBOL* p : params) {
        if (any) text += ", ";
        text += paramText(p, !prototype && p->param.var, isVolatile);
        any = true;
    }
    if (!any) text += "void";
    text += " )";
    if (prototype && !pointer) {
        if (cgen_NeedsPrototype(proc)) text += " asm(\"" + cgen_AsmName(proc, true) + "\")";
        cgen_CtorDtorAttr(text, proc, false);
    }
    return text;
}

std::string cgen_AsmName(SYMBOL* sym, bool withUnderscore) {
    std::string name = mangle_GetName(sym);
    if (withUnderscore && coreEnv.symbolUnderscore) name = "_" + name;
    if (isX86() && sym->cls == SYMBOL_CLASS_PROC && sym->proc.callconv == SYM_CALLCONV_STDCALL)
        name += "@" + std::to_string(sym_ProcParamsLength(sym));
    return name;
}

bool cgen_NeedsPrototype(SYMBOL* proc) {
    if (!isX86()) return false;
    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    if (os != TARGET_OS_WIN32 && os != TARGET_OS_CYGWIN && os != TARGET_OS_XBOX) return false;
    const int64_t cc = proc->proc.callconv;
    return cc == SYM_CALLCONV_STDCALL || cc == SYM_CALLCONV_STDCALLMS || cc == SYM_CALLCONV_PASCAL;
}

std::string cgen_ArraySuffix(SYMBOL* sym) {
    if (sym->attrib & SYM_ATTR_IMPORT) return {};
    std::string text;
    if (!(sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) && sym->var.dims > 0 && sym->var.dimtb)
        for (int64_t i = 0; i < sym->var.dims; ++i)
            text += "[" + std::to_string(sym->var.dimtb[i].upper - sym->var.dimtb[i].lower + 1) + "]";
    if (!(sym->attrib & SYM_ATTR_REF) && isStringLike(sym->dtype) && !dtype_IsPtr(sym->dtype)) {
        int64_t n = sym->length;
        if (dtype_Type(sym->dtype) == DTYPE_BASE_WSTRING) {
            const int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
            n = w > 0 ? n / w : n;
        }
        if (n > 0) text += "[" + std::to_string(n) + "]";
    }
    return text;
}

void cgen_DeclareVariable(bool isExtern, SYMBOL* var, const std::string* init) {
    std::string text;
    const SYM_ATTR a = var->attrib;
    if (isExtern) text = "extern ";
    else if ((a & SYM_ATTR_STATIC) && !(a & (SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC))) text = "static ";
    DTYPE dtype;
    SYMBOL* subtype;
    sym_VarRealType(var, dtype, subtype);
    text += cgen_TypeName(dtype, var->subtype);
    // after the type, so that a pointer itself is volatile
    if (!isExtern && cgen_VarMayBeVolatile(var)) text += CGEN_MARK_VOLATILE;
    text += " " + mangle_GetName(var) + cgen_ArraySuffix(var);
    if ((a & SYM_ATTR_COMMON) && !isExtern) text += " __attribute__((common))";
    if (init) text += " = " + *init;
    cgen_NoteDeclaration();
    cgen_WriteLine(text + ";", false);
}

void cgen_EmitVarDecl(SYMBOL* var) {
    if (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) return;
    if ((var->attrib & SYM_ATTR_STATIC) && var->var.init) {
        ir_EmitVarInitialiser(var);
        return;
    }
    cgen_DeclareVariable(false, var, nullptr);
}

void cgen_EmitModuleVarDef(SYMBOL* var) {
    if (!var->var.init) {
        cgen_DeclareVariable(false, var, nullptr);
        return;
    }
    if ((var->attrib & SYM_ATTR_PUBLIC) || (var->state & SYM_STATE_ACCESSED)) ir_EmitVarInitialiser(var);
}

void cgen_EmitModuleVar(SYMBOL* var) {
    const SYM_ATTR a = var->attrib;
    if (a & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC | SYM_ATTR_LITERAL)) return;
    if ((a & SYM_ATTR_EXTERN) && !(var->state & SYM_STATE_ACCESSED)) return;
    // a block's own variable of the module-level code is declared in its block
    if ((a & SYM_ATTR_LOCAL) && !(a & SYM_ATTR_STATIC)) return;
    const bool shared = a & (SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC);
    if (cgenCtx.declPass == 1) {
        if (shared) cgen_DeclareVariable(true, var, nullptr);
        else cgen_EmitModuleVarDef(var);
    } else if (cgenCtx.declPass == 2 && (a & (SYM_ATTR_COMMON | SYM_ATTR_PUBLIC))) {
        cgen_EmitModuleVarDef(var);
    }
}

void cgen_ModuleVarCallback(SYMBOL* var) {
    if (!sym_IsDataDescVar(var)) cgen_EmitModuleVar(var);
}

void cgen_NoteProcName(const SYMBOL* proc) {
    if (!cgen_InProc() || !cgenCtx.procsDefined.count(proc)) cgenCtx.procsNamedEarly.insert(proc);
}

void cgen_EmitPrototype(SYMBOL* proc) {
    if (!(proc->state & SYM_STATE_ACCESSED) || (proc->state & SYM_STATE_PROCPTRTYPE)) return;
    if (mangle_GetName(proc).empty()) return;
    // a procedure defined in the module before anything names it needs none
    // (unless its name for the linker is set by the prototype)
    if (cgenCtx.procsDefined.count(proc) && !cgenCtx.procsNamedEarly.count(proc) && !cgen_NeedsPrototype(proc) &&
        !(proc->state & (SYM_STATE_MODULECTOR | SYM_STATE_MODULEDTOR)))
        return;
    const int64_t was = cgen_SwitchSection(0);
    cgen_WriteLine(cgen_DeclareSymbol(proc, CGEN_DECL_PROTOTYPE) + ";", false);
    cgen_RestoreSection(was);
}

void cgen_EmitFloatToIntHelper(const char* name, DTYPE result, DTYPE source) {
    const std::string r = cgen_TypeName(result, nullptr);
    const std::string s = cgen_TypeName(source, nullptr);
    const bool fromSingle = dtype_Type(source) == DTYPE_BASE_SINGLE;
    const int64_t rt = dtype_Type(result);
    if (isX86() && (rt == DTYPE_BASE_LONG || rt == DTYPE_BASE_LONGINT)) {
        const bool att = core_GetOption(CORE_OPT_ASMSYNTAX) == 1;
        const std::string f = att ? (fromSingle ? "s" : "l") : "";
        const std::string i = att ? (dtype_Info(result).size == 4 ? "l" : "q") : "";
        cgen_WriteLine("", true);
        cgen_WriteLine("static inline " + r + " zv_" + name + "( " + s + " value )", true);
        cgen_WriteLine("{", true);
        cgen_Indent();
        cgen_WriteLine("volatile " + r + " result;", true);
        cgen_WriteLine("__asm__(", true);
        cgen_Indent();
        cgen_WriteLine("\"fld" + f + " %1;\"", true);
        cgen_WriteLine("\"fistp" + i + " %0;\"", true);
        cgen_WriteLine(":\"=m\" (result)", true);
        cgen_WriteLine(":\"m\" (value)", true);
        cgen_WriteLine(":\"st\"", true);
        cgen_Outdent();
        cgen_WriteLine(");", true);
        cgen_WriteLine("return result;", true);
        cgen_Outdent();
        cgen_WriteLine("}", true);
        return;
    }
    // Rounded by the current rounding mode, then converted without C's undefined
    // out-of-range cast, to what constant folding gives: a value outside the
    // result's range, an infinity or a NaN becomes the most negative value (the
    // hardware's "indefinite" integer); the unsigned routine takes negative
    // values through int64 (wrapping), values up to 2^64 as they are, and gives
    // 2^63 for anything else.
    std::string body = "static inline " + r + " zv_" + name + "( " + s + " value ) { " + s + " r = __builtin_" +
                       (fromSingle ? "nearbyintf" : "nearbyint") + "( value ); return ";
    static const char* const kInt64Range = "r >= -9223372036854775808.0 && r < 9223372036854775808.0";
    if (rt == DTYPE_BASE_LONG)
        body += "r >= -2147483648.0 && r < 2147483648.0 ? (int32)r : (-2147483647-1); }";
    else if (rt == DTYPE_BASE_LONGINT)
        (body += kInt64Range) += " ? (int64)r : (-9223372036854775807ll-1); }";
    else
        (body += kInt64Range) +=
            " ? (uint64)(int64)r : r >= 9223372036854775808.0 && r < 18446744073709551616.0 ? (uint64)r : "
            "9223372036854775808ull; }";
    cgen_WriteLine(body, true);
}

void cgen_EmitDivisionHelpers(int64_t flags) {
    // x86's division traps on the most negative value divided by -1; the
    // language wraps it (to itself, MOD to 0), as constant folding does
    struct ROUTINE {
        int64_t flag;
        const char* text;
    };
    static const ROUTINE kRoutines[] = {
        {CGEN_FLAG_SDIV32,
         "static inline int32 zv_SDIV32( int32 a, int32 b ) { return b == -1 ? (int32)(0u - (uint32)a) : a / b; }"},
        {CGEN_FLAG_SDIV64,
         "static inline int64 zv_SDIV64( int64 a, int64 b ) { return b == -1 ? (int64)(0ull - (uint64)a) : a / b; }"},
        {CGEN_FLAG_SMOD32, "static inline int32 zv_SMOD32( int32 a, int32 b ) { return b == -1 ? 0 : a % b; }"},
        {CGEN_FLAG_SMOD64, "static inline int64 zv_SMOD64( int64 a, int64 b ) { return b == -1 ? 0 : a % b; }"},
    };
    for (const ROUTINE& r : kRoutines)
        if (flags & r.flag) cgen_WriteLine(r.text, true);
}

namespace {

// The runtime string procedures with an inline short path: a variable's
// text of up to 16 bytes copied into a variable's own buffer, ASC and
// one-byte INSTR on a variable. Anything else goes to the runtime, which
// gives the same results.
struct STRING_HELPER {
    const char* name;
    int64_t flag;
};
constexpr STRING_HELPER kStringHelpers[] = {
    {"zv_ASC", CGEN_FLAG_STRASC},
    {"zv_StrInstrLit", CGEN_FLAG_STRINSTRLIT},
    {"zv_StrMidTo", CGEN_FLAG_STRMIDTO},
    {"zv_LeftTo", CGEN_FLAG_STRLEFTTO},
    {"zv_RightTo", CGEN_FLAG_STRRIGHTTO},
};
constexpr int64_t kStringCopyFlags = CGEN_FLAG_STRMIDTO | CGEN_FLAG_STRLEFTTO | CGEN_FLAG_STRRIGHTTO;

// Replaces every "$I" of text by the runtime's integer type, "$U" by its
// unsigned twin, "$T" and "$F" by the shifts that leave a descriptor's
// temporary bits and all its flag bits, "$C" by the shift of the largest
// buffer the short paths write into (a value the C compiler compares
// without loading a constant first).
std::string helperText(const char* text) {
    const bool is64 = core_IsTarget64Bit();
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (c[0] != '$' || !c[1]) {
            out += *c;
            continue;
        }
        switch (c[1]) {
            case 'I': out += is64 ? "int64" : "int32"; break;
            case 'U': out += is64 ? "uint64" : "uint32"; break;
            case 'T': out += is64 ? "62" : "30"; break;
            case 'F': out += is64 ? "60" : "28"; break;
            case 'C': out += is64 ? "31" : "28"; break;
            default: out += c[0]; out += c[1]; break;
        }
        ++c;
    }
    return out;
}

}  // namespace

std::string cgen_CalleeName(const std::string& name) {
    if (core_GetOption(CORE_OPT_OPTLEVEL) < 1 || name.size() < 4 || name.compare(0, 3, "zv_") != 0) return name;
    for (const STRING_HELPER& h : kStringHelpers) {
        if (name != h.name) continue;
        cgenCtx.flags |= h.flag;
        return "zv$" + name.substr(3);
    }
    return name;
}

void cgen_EmitStringHelpers(int64_t flags) {
    // A source on a short path is a variable: no flag bits in its size, its
    // buffer its own and size bytes long; one-byte INSTR reads 16 of them at
    // once where the buffer holds them. The checks of a source are written
    // alike in every routine, so that the C compiler knows them from the
    // last use; the fast branches are marked likely so that they run
    // straight through, the calls out of line.
    if (flags & kStringCopyFlags) {
        static const char* const kCopy[] = {
            // 1 to 16 bytes, loaded before they are stored: p may overlap d
            "static inline void zv$StrCopy( char* d, const char* p, $I n ) { if( n >= 8 ) { uint64 a, b; "
            "__builtin_memcpy( &a, p, 8 ); __builtin_memcpy( &b, p + n - 8, 8 ); __builtin_memcpy( d, &a, 8 ); "
            "__builtin_memcpy( d + n - 8, &b, 8 ); } else if( n >= 4 ) { uint32 a, b; __builtin_memcpy( &a, p, 4 ); "
            "__builtin_memcpy( &b, p + n - 4, 4 ); __builtin_memcpy( d, &a, 4 ); __builtin_memcpy( d + n - 4, &b, 4 ); "
            "} else { char a = p[0], b = p[n >> 1], c = p[n - 1]; d[0] = a; d[n >> 1] = b; d[n - 1] = c; } }",
            // 1 to 16 bytes into a variable whose own buffer (no flag bits in
            // its size) holds at least 17; 0 when it cannot. Storing data
            // again tells the C compiler the bytes written left it as it was.
            // (The source is often text just stored: loads as wide as its
            // stores keep the processor forwarding them.)
            "static inline int32 zv$StrPut( ZVSTRING* d, const char* p, $I n ) { "
            "if( __builtin_expect( ($U)(n - 1) < 16u && d, 1 ) ) { char* b = d->data; "
            "if( __builtin_expect( b && ($U)d->size - 17u < ((($U)1 << $C) - 17u), 1 ) ) { "
            "zv$StrCopy( b, p, n ); b[n] = 0; d->data = b; d->len = n; return 1; } } return 0; }",
        };
        for (const char* text : kCopy) cgen_WriteLine(helperText(text), true);
    }
    if (flags & CGEN_FLAG_STRINSTRLIT) {
        // the places of one byte among 16, as the bits of a mask
        static const char* const kFind[] = {
            "#if defined( __SSE2__ )",
            "typedef char zv$V16 __attribute__(( vector_size( 16 ) ));",
            "static inline uint32 zv$ByteMask16( const char* p, char c ) { zv$V16 x, v = { 0 }; v += c; "
            "__builtin_memcpy( &x, p, 16 ); return (uint32)__builtin_ia32_pmovmskb128( x == v ); }",
            "#define zv$BYTEMASK16 1",
            "#else",
            "static inline uint32 zv$ByteMask16( const char* p, char c ) { return 0; }",
            "#define zv$BYTEMASK16 0",
            "#endif",
        };
        for (const char* text : kFind) cgen_WriteLine(text, true);
    }
    struct ROUTINE {
        int64_t flag;
        const char* text;
    };
    static const ROUTINE kRoutines[] = {
        {CGEN_FLAG_STRASC,
         "static inline uint32 zv$ASC( ZVSTRING* s, $I pos ) { if( __builtin_expect( s && !(($U)s->size >> $T), 1 ) ) "
         "return s->data && pos >= 1 && pos <= s->len ? (uint32)(uint8)s->data[pos - 1] : 0u; return zv_ASC( s, pos ); }"},
        // a position outside a variable's text finds nothing; the 16 bytes
        // from the start are searched at once where the buffer holds them
        {CGEN_FLAG_STRINSTRLIT,
         "static inline $I zv$StrInstrLit( $I start, ZVSTRING* s, char* pattern, $I n ) { "
         "if( __builtin_expect( n == 1 && pattern && s, 1 ) ) { $I size = s->size, len = s->len, off = start - 1; "
         "const char* data = s->data; if( __builtin_expect( !(($U)size >> $F) && data, 1 ) ) { "
         "if( start < 1 || start > len ) return 0; if( zv$BYTEMASK16 && __builtin_expect( off + 16 <= size, 1 ) ) { "
         "uint32 m = zv$ByteMask16( data + off, pattern[0] ); if( __builtin_expect( m != 0, 1 ) ) { "
         "$I k = ($I)(uint32)__builtin_ctz( m ); return off + k < len ? start + k : 0; } "
         "if( len - off <= 16 ) return 0; off += 16; } "
         "const char* hit = (const char*)__builtin_memchr( data + off, pattern[0], ($U)(len - off) ); "
         "return hit ? ($I)(hit - data) + 1 : 0; } } return zv_StrInstrLit( start, s, pattern, n ); }"},
        {CGEN_FLAG_STRMIDTO,
         "static inline void zv$StrMidTo( ZVSTRING* s, $I start, $I len, ZVSTRING* d ) { "
         "if( __builtin_expect( s != 0, 1 ) ) { $I size = s->size, slen = s->len, off = start - 1; "
         "const char* data = s->data; "
         "if( __builtin_expect( !(($U)size >> $F) && data && start >= 1 && start <= slen, 1 ) ) { "
         "$I rest = slen - off; if( zv$StrPut( d, data + off, ($U)len > ($U)rest ? rest : len ) ) return; } } "
         "zv_StrMidTo( s, start, len, d ); }"},
        {CGEN_FLAG_STRLEFTTO,
         "static inline void zv$LeftTo( ZVSTRING* s, $I n, ZVSTRING* d ) { if( __builtin_expect( s != 0, 1 ) ) { "
         "$I size = s->size, slen = s->len; const char* data = s->data; "
         "if( __builtin_expect( !(($U)size >> $F) && data, 1 ) && "
         "zv$StrPut( d, data, n > slen ? slen : n ) ) return; } zv_LeftTo( s, n, d ); }"},
        {CGEN_FLAG_STRRIGHTTO,
         "static inline void zv$RightTo( ZVSTRING* s, $I n, ZVSTRING* d ) { if( __builtin_expect( s != 0, 1 ) ) { "
         "$I size = s->size, slen = s->len; const char* data = s->data; "
         "if( __builtin_expect( !(($U)size >> $F) && data, 1 ) ) { $I k = n > slen ? slen : n, "
         "off = slen - k; if( k > 0 && zv$StrPut( d, data + off, k ) ) return; } } "
         "zv_RightTo( s, n, d ); }"},
    };
    for (const ROUTINE& r : kRoutines)
        if (flags & r.flag) cgen_WriteLine(helperText(r.text), true);
}

void cgen_ExportDirective(SYMBOL* proc) {
    if (!(proc->attrib & SYM_ATTR_EXPORT)) return;
    cgenCtx.exports += "\t\"";
    cgenCtx.exports += "\\t.ascii ";
    cgenCtx.exports += "\\\" -export:\\\\\\\"";
    cgenCtx.exports += cgen_AsmName(proc, false);
    cgenCtx.exports += "\\\\\\\"\\\"";
    cgenCtx.exports += "\\n";
    cgenCtx.exports += "\"\n";
}
