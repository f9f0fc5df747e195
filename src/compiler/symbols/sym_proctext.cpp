// Procedures written back in source syntax: the qualified display name, the
// prototype with calling convention, parameters and result, and the text
// of procedure types.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Outlives the call because sym_ProcDisplayName returns a pointer into it; sym_ProcPrototypeText
// copies the text into a string at once.
std::string displayName;

bool isSpecialMember(const SYMBOL* proc) {
    return (proc->pattrib &
            (SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR)) != 0;
}

// Both variants are written with the same word, so they also count as the same default.
bool isStdcall(int64_t cc) { return cc == SYM_CALLCONV_STDCALL || cc == SYM_CALLCONV_STDCALLMS; }

std::string typeText(const SYMBOL* sym) { return sym_TypeToText(sym->dtype, sym->subtype, 0, false); }

// Puts the pieces in source order: head, calling convention, parameters, result. A parameterless
// STDCALL sub under a CDECL default, with the head "sub", gives "sub stdcall()".
std::string procText(SYMBOL* proc, const std::string& head) {
    std::string text = head;
    sym_ProcSignatureText(text, proc);
    sym_ParamListText(text, proc);
    sym_ProcResultText(text, proc);
    return text;
}

}  // namespace

// Gives an empty string, not a null pointer, when proc is null.
const char* sym_ProcDisplayName(SYMBOL* proc) {
    displayName.clear();
    if (!proc) return displayName.c_str();
    // Walks outward through the owners of the hash tables and puts each name in front. For p in
    // type T of namespace N the text grows from "T." to "N.T.", and p is appended last. The global
    // namespace ends the walk and is not written.
    for (SYMBOL* o = proc->hashtb ? proc->hashtb->owner : nullptr; o && o != sym_GlobalNamespace();
         o = o->hashtb ? o->hashtb->owner : nullptr) {
        std::string part = o->name ? o->name : "";
        part += '.';
        displayName.insert(0, part);
    }
    // The kind is tested before the name, since constructors, destructors and operators are shown
    // by fixed words and not by their symbol names.
    if (proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) {
        displayName += "constructor";
    } else if (proc->pattrib & (SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR)) {
        displayName += "destructor";
    } else if (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) {
        // The operator is known only from the extension record; without one, just the qualifier is
        // shown.
        if (proc->proc.ext) {
            displayName += "operator.";
            displayName += ast_OpText(proc->proc.ext->opid);
        }
    } else if (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) {
        if (proc->name) displayName += proc->name;
        displayName += ".property.";
        // A property procedure with a result is the getter, one without is the setter, as in
        // "T.size.property.get".
        displayName += sym_ProcHasResult(proc) ? "get" : "set";
    } else if (proc->name) {
        displayName += proc->name;
    }
    return displayName.c_str();
}

void sym_ProcKindText(std::string& text, SYMBOL* proc) { text += sym_ProcHasResult(proc) ? "function" : "sub"; }

void sym_ProcSignatureText(std::string& text, SYMBOL* proc) {
    int64_t cc = proc->proc.callconv;
    // For constructors and destructors the convention is written whatever the default is, and
    // CDECL is left out.
    if (isSpecialMember(proc)) {
        switch (cc) {
            case SYM_CALLCONV_STDCALL:
            case SYM_CALLCONV_STDCALLMS: text += " stdcall"; break;
            case SYM_CALLCONV_PASCAL: text += " pascal"; break;
            case SYM_CALLCONV_THISCALL: text += " thiscall"; break;
            case SYM_CALLCONV_FASTCALL: text += " fastcall"; break;
            default: break;
        }
        return;
    }
    // Other procedures name their convention only where it differs from the current default, so
    // the same procedure can read differently under another default. THISCALL and FASTCALL are
    // written in every case.
    int64_t def = coreEnv.defaultCallConv;
    switch (cc) {
        case SYM_CALLCONV_STDCALL:
        case SYM_CALLCONV_STDCALLMS:
            if (!isStdcall(def)) text += " stdcall";
            break;
        case SYM_CALLCONV_CDECL:
            if (def != SYM_CALLCONV_CDECL) text += " cdecl";
            break;
        case SYM_CALLCONV_PASCAL:
            if (def != SYM_CALLCONV_PASCAL) text += " pascal";
            break;
        case SYM_CALLCONV_THISCALL: text += " thiscall"; break;
        case SYM_CALLCONV_FASTCALL: text += " fastcall"; break;
        default: break;
    }
}

// The trailing space lets the caller append "as" directly: 2 gives "(any, any) " and 0 gives "()
// ".
std::string sym_AnyParamListText(int64_t n) {
    std::string text = "(";
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += "any";
    }
    text += ") ";
    return text;
}

void sym_ParamListText(std::string& text, SYMBOL* proc) {
    text += '(';
    bool firstParam = true;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
        // The instance parameter of a method is not written in source. It is skipped before
        // firstParam changes, so no stray comma appears.
        if ((proc->pattrib & SYM_PROC_FLAGS_METHOD) && (p->attrib & SYM_ATTR_INSTANCEPARAM)) continue;
        if (!firstParam) text += ", ";
        firstParam = false;
        switch (p->param.mode) {
            case SYM_PARAM_MODE_BYVAL:
            case SYM_PARAM_MODE_BYREF:
                // The mode is written only when it is not the default for the type, and only in
                // the ZV dialect.
                if (p->param.mode != sym_DefaultParamMode(p->dtype, p->subtype) &&
                    core_GetOption(CORE_OPT_LANG) == DIALECT_ZV)
                    text += p->param.mode == SYM_PARAM_MODE_BYVAL ? "byval " : "byref ";
                text += "as " + typeText(p);
                break;
            case SYM_PARAM_MODE_BYDESC:
                // A dimension count of zero or below is shown as empty parentheses; two dimensions
                // give "(any, any) as" and the element type.
                text += sym_AnyParamListText(p->param.dims > 0 ? p->param.dims : 0);
                text += "as " + typeText(p);
                break;
            case SYM_PARAM_MODE_VARARG: text += "..."; break;
            default: break;
        }
    }
    text += ')';
}

// Adds nothing for a sub. A by-reference function ends in " byref as" and its type.
void sym_ProcResultText(std::string& text, SYMBOL* proc) {
    if (!sym_ProcHasResult(proc)) return;
    if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) text += " byref";
    text += " as " + typeText(proc);
}

std::string sym_ProcPrototypeText(SYMBOL* proc) {
    if (!proc) return {};
    return procText(proc, sym_ProcDisplayName(proc));
}

std::string sym_ProcTypeText(SYMBOL* proc) {
    if (!proc) return {};
    std::string kind;
    sym_ProcKindText(kind, proc);
    // The head is just "function" or "sub", so a procedure type has no name in its text.
    return procText(proc, kind);
}
