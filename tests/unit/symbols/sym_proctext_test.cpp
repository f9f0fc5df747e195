// Procedure signature texts: display names, calling conventions per target,
// parameter lists in each dialect, results and procedure-type texts.
#include <string>

#include "sym_proc_fixture.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {


// Declares small procedures and compares the text built from their symbols with the exact string
// expected. Where the text depends on the target or dialect, the tables are restarted for each
// row, so nothing made for one row may be used in the next. Members are declared while their
// namespace or record is entered, because that scope supplies the dotted prefix. Names are given
// in lower case and expected in upper case, while keywords stay in lower case.
class SymProcText : public SymTableTest {};

TEST_F(SymProcText, DisplayNamesOfMembers) {
    SYMBOL* ns = sym_AddNamespace("ns", nullptr);
    // Scopes nest: the record is entered inside the namespace and has to be left first, each with
    // the value its own enter returned.
    Entered outer = enter(ns);
    SYMBOL* t = makeUdt("t");
    Entered inner = enter(t);
    SYMBOL* proto = makeProto({}, t);
    SYMBOL* ctor = sym_AddCtorDtorProc(proto, nullptr, 0, SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_METHOD,
                                       SYM_CALLCONV_CDECL, 0);
    proto = makeProto({}, t);
    SYMBOL* dtor = sym_AddCtorDtorProc(proto, nullptr, 0, SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_METHOD,
                                       SYM_CALLCONV_CDECL, 0);
    // Getter and setter share the name size and these flags. Their signatures set them apart: the
    // getter returns an integer, the setter takes one and returns nothing.
    const SYM_PROC_FLAGS prop = SYM_PROC_FLAGS_PROPERTY | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED;
    SYMBOL* get = addProc({"size", DTYPE_BASE_INTEGER, nullptr, prop}, {}, t);
    SYMBOL* set = addProc({"size", DTYPE_BASE_ANY, nullptr, prop}, {{DTYPE_BASE_INTEGER}}, t);
    // The assignment operator is written as the word let, whereas the self-add operator below
    // keeps its sign, +=.
    SYMBOL* let = addOperator(AST_OP_ASSIGN, DTYPE_BASE_ANY, nullptr, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, t}}, t);
    SYMBOL* addSelf = addOperator(AST_OP_ADD_SELF, DTYPE_BASE_ANY, nullptr, {{DTYPE_BASE_INTEGER}}, t);
    SYMBOL* method = addProc({"run", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_METHOD}, {}, t);
    // The record is left before helper is declared, so helper belongs to the namespace only and
    // reads NS.HELPER.
    leave(t, inner);
    SYMBOL* free = addProc({"helper"}, {});
    // With the namespace left as well, main_helper gets no prefix at all.
    leave(ns, outer);
    SYMBOL* global = addProc({"main_helper"}, {});
    struct Case {
        SYMBOL* proc;
        const char* name;
    } cases[] = {
        {ctor, "NS.T.constructor"},     {dtor, "NS.T.destructor"},   {get, "NS.T.SIZE.property.get"},
        {set, "NS.T.SIZE.property.set"}, {let, "NS.T.operator.let"}, {addSelf, "NS.T.operator.+="},
        {method, "NS.T.RUN"},           {free, "NS.HELPER"},         {global, "MAIN_HELPER"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.proc, nullptr) << c.name;
        EXPECT_STREQ(sym_ProcDisplayName(c.proc), c.name);
    }
    // Null gives an empty string and not a null pointer.
    EXPECT_STREQ(sym_ProcDisplayName(nullptr), "");
}

TEST_F(SymProcText, CallingConventionsAgainstTheTargetDefault) {
    // A plain procedure names its convention only if it differs from the target's default. For
    // example, cdecl gives F() on kLinux64 but F cdecl() on kWin32, and stdcall the other way
    // round. Both stdcall variants are written with the same word.
    struct Case {
        Target target;
        int64_t callconv;
        SYM_PROC_FLAGS pattrib;
        const char* text;
    } cases[] = {
        {kLinux64, SYM_CALLCONV_CDECL, 0, "F()"},
        {kLinux64, SYM_CALLCONV_STDCALL, 0, "F stdcall()"},
        {kLinux64, SYM_CALLCONV_STDCALLMS, 0, "F stdcall()"},
        {kLinux64, SYM_CALLCONV_PASCAL, 0, "F pascal()"},
        {kLinux64, SYM_CALLCONV_THISCALL, 0, "F thiscall()"},
        {kLinux64, SYM_CALLCONV_FASTCALL, 0, "F fastcall()"},
        {kWin32, SYM_CALLCONV_STDCALL, 0, "F()"},
        {kWin32, SYM_CALLCONV_STDCALLMS, 0, "F()"},
        {kWin32, SYM_CALLCONV_CDECL, 0, "F cdecl()"},
        {kWin32, SYM_CALLCONV_THISCALL, 0, "F thiscall()"},
        // destructors always say it, except for cdecl
        {kWin32, SYM_CALLCONV_STDCALL, SYM_PROC_FLAGS_DESTRUCTOR, "destructor stdcall()"},
        {kWin32, SYM_CALLCONV_CDECL, SYM_PROC_FLAGS_DESTRUCTOR, "destructor()"},
        {kLinux64, SYM_CALLCONV_PASCAL, SYM_PROC_FLAGS_CONSTRUCTOR, "constructor pascal()"},
    };
    for (const Case& c : cases) {
        // Comes before the prototype is made, since the prototype must belong to the tables of
        // this row's target.
        restart(c.target);
        SYMBOL* proto = makeProto({});
        SYMBOL* p;
        // Rows with flags are constructors or destructors. They are declared inside a record and
        // through a call of their own.
        if (c.pattrib) {
            SYMBOL* rec = makeUdt("rec");
            Entered e = enter(rec);
            p = sym_AddCtorDtorProc(proto, nullptr, 0, c.pattrib, c.callconv, 0);
            leave(rec, e);
            // the record's own name comes first
            ASSERT_EQ(sym_ProcPrototypeText(p).rfind("REC.", 0), 0u);
            // Skips the four characters of REC. so that REC.destructor() is compared as
            // destructor(), the form the table uses.
            EXPECT_EQ(sym_ProcPrototypeText(p).substr(4), c.text) << c.callconv;
        } else {
            p = sym_AddProc(proto, "f", nullptr, DTYPE_BASE_ANY, nullptr, 0, 0, c.callconv, 0);
            EXPECT_EQ(sym_ProcPrototypeText(p), c.text) << c.target.os << " cc " << c.callconv;
        }
    }
}

TEST_F(SymProcText, ParameterListsAndResults) {
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    // The passing mode is written only where it is not the default for the type and dialect. In
    // DIALECT_ZV a string shows byval but not byref, and a double shows byref; DIALECT_QB leaves
    // byval out for a string. By-descriptor parameters show one any per dimension, so 2 gives
    // (any, any), while -1 gives empty brackets.
    struct Case {
        int64_t lang;
        DTYPE result;
        SYM_PROC_FLAGS pattrib;
        std::vector<ParamDecl> params;
        const char* text;
    } cases[] = {
        {DIALECT_ZV, DTYPE_BASE_INTEGER, 0, {{DTYPE_BASE_INTEGER}}, "FN1(as integer) as integer"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_STRING, SYM_PARAM_MODE_BYVAL}}, "FN1(byval as string)"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}}, "FN1(as string)"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}}, "FN1(byref as double)"},
        {DIALECT_QB, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_STRING, SYM_PARAM_MODE_BYVAL}}, "FN1(as string)"},
        {DIALECT_DEPRECATED, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}}, "FN1(as double)"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 2}},
         "FN1((any, any) as integer)"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, -1}},
         "FN1(() as integer)"},
        {DIALECT_ZV, DTYPE_BASE_ANY, 0, {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}},
         "FN1(as integer, ...)"},
        {DIALECT_ZV, intPtr, SYM_PROC_FLAGS_RETURNSBYREF, {{intPtr}, {DTYPE_BASE_SINGLE}},
         "FN1(as integer ptr, as single) byref as integer ptr"},
    };
    for (const Case& c : cases) {
        // A copy of the target with only the dialect replaced. The procedures are cdecl, the
        // default there, so no convention word appears in the texts.
        Target t = kLinux64;
        t.lang = c.lang;
        restart(t);
        SYMBOL* proto = makeProto(c.params);
        SYMBOL* p = sym_AddProc(proto, "fn1", nullptr, c.result, nullptr, 0, c.pattrib, SYM_CALLCONV_CDECL, 0);
        ASSERT_NE(p, nullptr) << c.text;
        EXPECT_EQ(sym_ProcPrototypeText(p), c.text);
    }
}

TEST_F(SymProcText, MethodsLeaveThisOutAndTypesNameTheirKind) {
    SYMBOL* rec = makeUdt("rec");
    Entered e = enter(rec);
    SYMBOL* m = addProc({"m", DTYPE_BASE_DOUBLE, nullptr, SYM_PROC_FLAGS_METHOD}, {{DTYPE_BASE_LONG}}, rec);
    leave(rec, e);
    EXPECT_EQ(sym_ProcPrototypeText(m), "REC.M(as long) as double");
    // The type text puts function or sub where the prototype has the name; the rest of the
    // signature is the same.
    EXPECT_EQ(sym_ProcTypeText(m), "function(as long) as double");
    SYMBOL* s = addProc({"s", DTYPE_BASE_ANY, nullptr, 0, SYM_CALLCONV_STDCALL}, {{DTYPE_BASE_LONG}});
    EXPECT_EQ(sym_ProcTypeText(s), "sub stdcall(as long)");
    std::string kind;
    // The kind is appended to the string and does not replace it, so two calls in a row give sub
    // followed by function.
    sym_ProcKindText(kind, s);
    sym_ProcKindText(kind, m);
    EXPECT_EQ(kind, "subfunction");
    // a procedure type written as a parameter type
    SYMBOL* fnType = makeProto({{DTYPE_BASE_INTEGER}});
    // A bare prototype has no result type yet. Setting it makes the text a function with a result.
    fnType->dtype = DTYPE_BASE_INTEGER;
    // One pointer level over a function type, with the prototype as subtype. The text writes out
    // the whole signature and adds no ptr.
    SYMBOL* takesFn = addProc({"g"}, {{dtype_Make(DTYPE_BASE_FUNCTION, 1), SYM_PARAM_MODE_BYVAL, fnType}});
    EXPECT_EQ(sym_ProcPrototypeText(takesFn), "G(as function(as integer) as integer)");
    // The trailing space is part of the text, also for zero dimensions.
    EXPECT_EQ(sym_AnyParamListText(3), "(any, any, any) ");
    EXPECT_EQ(sym_AnyParamListText(0), "() ");
    EXPECT_EQ(sym_ProcPrototypeText(nullptr), "");
    EXPECT_EQ(sym_ProcTypeText(nullptr), "");
    // The prototype was never declared as a procedure, so the test deletes it itself, after the
    // last text that reads it.
    sym_DeleteProc(fnType);
}

}  // namespace
