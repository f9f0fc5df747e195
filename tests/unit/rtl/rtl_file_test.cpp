// File and input builders: the OPEN rows by device, positions of 8 bytes
// taking the Large rows, the size arguments of PUT and GET, LINE INPUT and
// INPUT, and the error check of the statement forms.
#include "rtl/rtl_build_fixture.hpp"

namespace {

using namespace rtltest;

// Fixture whose locals differ in the ways that matter to the builders: a descriptor string, a
// fixed-length string, an 8-byte INTEGER, a 4-byte LONG and a wide string. A test passes them
// through var(), lets body() collect the statements a builder adds, and compares these with
// literal text, so the row name, the argument order and every supplied default are checked
// together.
class RtlFiles : public RtlBuild {
protected:
    void SetUp() override {
        RtlBuild::SetUp();
        s = local("S", DTYPE_BASE_STRING);
        f = local("F", DTYPE_BASE_FIXSTRING, 11);
        i = local("I", DTYPE_BASE_INTEGER);
        l = local("L", DTYPE_BASE_LONG);
        // The 40 is a size in bytes. At 4 bytes per wide character the expected rows show a length
        // of 10.
        w = local("W", DTYPE_BASE_WSTRING, 40);
    }
    // Fixes the arguments between mode and encoding at 0, 0, 1, 0, so that rows differ only by
    // what a test varies. With isFunc false the builder adds the statement itself and the result
    // can be dropped; with true the caller has to use the returned call.
    static AST_NODE* open(const char* name, int64_t mode, const char* encoding, int64_t kind, bool isFunc = false) {
        return rtl_FileOpen(str(name), intc(mode), intc(0), intc(0), intc(1), intc(0), encoding, isFunc, kind);
    }
    SYMBOL* s;
    SYMBOL* f;
    SYMBOL* i;
    SYMBOL* l;
    SYMBOL* w;
};

TEST_F(RtlFiles, OpenByDevice) {
    EXPECT_EQ(body([&] {
                  open("f.txt", 2, nullptr, RTL_FILEKIND_FILE);
                  // The kind alone does not pick the row: the same FILE kind with an encoding
                  // moves to the ENCOD row, which takes the encoding as a seventh argument.
                  open("f.txt", 3, "utf-8", RTL_FILEKIND_FILE);
                  open("", 3, nullptr, RTL_FILEKIND_CONS);  // the encoding is the null pointer
                  open("lpt1:", 3, nullptr, RTL_FILEKIND_LPT);
                  open("f.txt", 2, nullptr, RTL_FILEKIND_QB);
                  // An empty text is still passed as a temporary descriptor, of length 0, and not
                  // as a null pointer.
                  rtl_FileOpenShort(str("f.txt"), str("I"), str(""), str(""), intc(1), intc(0), false);
              }),
              (Lines{
                  "ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(@{zvsc}f.txt, 5), 2, 0, 0, 1, 0)",
                  "ZV_FILEOPENENCOD(ZV_STRALLOCTEMPDESCZEX(@{zvsc}f.txt, 5), 3, 0, 0, 1, 0, @{zvsc}utf-8)",
                  "ZV_FILEOPENCONS(ZV_STRALLOCTEMPDESCZEX(@{zvsc}, 0), 3, 0, 0, 1, 0, 0)",
                  "ZV_FILEOPENLPT(ZV_STRALLOCTEMPDESCZEX(@{zvsc}lpt1:, 5), 3, 0, 0, 1, 0, 0)",
                  "ZV_FILEOPENQB(ZV_STRALLOCTEMPDESCZEX(@{zvsc}f.txt, 5), 2, 0, 0, 1, 0)",
                  // the row takes the mode text first
                  "ZV_FILEOPENSHORT(ZV_STRALLOCTEMPDESCZEX(@{zvsc}I, 1), 1, ZV_STRALLOCTEMPDESCZEX(@{zvsc}f.txt, 5), "
                  "0, ZV_STRALLOCTEMPDESCZEX(@{zvsc}, 0), ZV_STRALLOCTEMPDESCZEX(@{zvsc}, 0))",
              }));
}

TEST_F(RtlFiles, StatementsAreCheckedFunctionsAreNot) {
    core_SetOption(CORE_OPT_ERRCHECK, -1);
    coreEnv.fileName = "m.bas";
    // A null file number selects the row that closes all files. The call's result is compared with
    // 0: when equal, control jumps to $L1, otherwise it goes indirectly to the address the throw
    // call returns.
    EXPECT_EQ(body([&] { rtl_FileClose(nullptr, false); }),
              (Lines{"BinaryOp == ZV_FILECLOSEALL() 0 goto $L1", "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}m.bas, 0, 0)",
                     "PlaceBlockEndLabel $L1"}));
    // as a function the value is the error code, unchecked
    EXPECT_EQ(value([&] { return open("f.txt", 2, nullptr, RTL_FILEKIND_FILE, true); }),
              (Lines{"ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(@{zvsc}f.txt, 5), 2, 0, 0, 1, 0)"}));
    // LOCK, LINE INPUT and INPUT are not checked
    EXPECT_EQ(body([&] {
                  // The console prompt flags given to rtl_InputBegin have no place in the file
                  // form, whose row takes the file number only.
                  rtl_FileLock(true, intc(1), lng(1), lng(10));
                  rtl_InputBegin(true, intc(1), true, true);
              }),
              (Lines{"ZV_FILELOCK(1, 1, 10)", "ZV_FILEINPUT(1)"}));
    // coreEnv is global, so the name set above is emptied again and does not stay behind for a
    // later test.
    coreEnv.fileName.clear();
}

// Two choices make up the row name: the position's width (LONG takes the plain row, 8 bytes the
// LARGE one) and the data's type (STR, WSTR or neither). The size follows the data, and a count
// scales it: five LONGs make 5 * 4 = 20.
TEST_F(RtlFiles, PutAndGet) {
    SYMBOL* got = local("GOT", DTYPE_BASE_UINTEGER);
    EXPECT_EQ(body([&] {
                  rtl_FilePut(intc(1), nullptr, var(i), nullptr, false);  // no position: INTEGER 0, 8 bytes
                  rtl_FilePut(intc(1), lng(5), var(l), nullptr, false);
                  rtl_FilePut(intc(1), lng(5), var(f), nullptr, false);  // its declared length
                  rtl_FilePut(intc(1), lng(5), var(s), nullptr, false);  // a descriptor
                  rtl_FilePut(intc(1), lng(5), var(w), nullptr, false);  // wide: its length in characters
                  // The extra destination for the amount read selects the IOB row and is passed by
                  // address as the last argument.
                  rtl_FileGet(intc(1), lng(1), var(w), nullptr, var(got), false);
                  // The width comes from the type, not from a constant's value: an INTEGER
                  // variable is 8 bytes here, so the LARGE row is used.
                  rtl_FileGet(intc(1), var(i), var(l), nullptr, nullptr, false);
                  rtl_FileSeek(intc(1), lng(3));
                  rtl_FileSeek(intc(1), var(i));
                  // rtl_FileTell only returns its call, so the test has to add the statement.
                  ast_AddStatement(rtl_FileTell(intc(1)));
              }),
              (Lines{
                  "ZV_FILEPUTLARGE(1, 0, @I, 8)",
                  "ZV_FILEPUT(1, 5, @L, 4)",
                  "ZV_FILEPUTSTR(1, 5, @F, 11)",
                  "ZV_FILEPUTSTR(1, 5, @S, -1)",
                  "ZV_FILEPUTWSTR(1, 5, @W, 10)",
                  "ZV_FILEGETWSTRIOB(1, 1, @W, 10, @GOT)",
                  "ZV_FILEGETLARGE(1, I, @L, 4)",
                  "ZV_FILESEEK(1, 3)",
                  "ZV_FILESEEKLARGE(1, I)",
                  "ZV_FILETELL(1)",
              }));
    // a count multiplies the size
    EXPECT_EQ(body([&] { rtl_FilePut(intc(1), lng(0), var(l), intc(5), false); }), (Lines{"ZV_FILEPUT(1, 0, @L, 20)"}));
}

TEST_F(RtlFiles, PutOfPointersAndRecordsWithPointersWarns) {
    core_SetOption(CORE_OPT_WARNLEVEL, 0);
    SYMBOL* p = local("PV", rtl_Ptr(DTYPE_BASE_LONG));
    // Built as a function, so the call belongs to no statement and the test must delete it.
    AST_NODE* call = rtl_FilePut(intc(1), lng(0), var(p), nullptr, true);
    ASSERT_NE(call, nullptr);
    ast_DeleteTree(call);
    EXPECT_NE(diagnostics.find("warning 29"), std::string::npos) << diagnostics;
}

TEST_F(RtlFiles, NameLockAndInput) {
    SYMBOL* big = local("BIG", DTYPE_BASE_LONGINT);
    SYMBOL* zp = local("ZP", rtl_Ptr(DTYPE_BASE_ZSTRING));
    EXPECT_EQ(body([&] {
                  rtl_FileRename(str("new"), str("old"), false);  // NAME old AS new
                  // Bounds of 8 bytes take the LARGE row, LONG bounds the plain one. The first
                  // flag chooses between lock and unlock.
                  rtl_FileLock(true, intc(1), var(big), intc(0));
                  rtl_FileLock(false, intc(1), lng(1), lng(2));
                  // The console form puts the prompt first, here an empty one since none is given,
                  // and ends with the two flags as -1 or 0. The file form has the file number
                  // first and drops both flags.
                  rtl_LineInput(false, nullptr, var(s), nullptr, true, true);
                  // Among these destinations only the fixed-length string gets -1 after its
                  // length; the descriptor and the ZSTRING get 0.
                  rtl_LineInput(true, intc(2), var(f), nullptr, false, false);
                  // a destination of unknown size takes the length the parser read
                  rtl_LineInput(true, intc(2), ast_NewDeref(var(zp), DTYPE_BASE_ZSTRING, nullptr, 0), intc(80), false,
                                false);
                  // The missing prompt becomes a wide literal passed directly, without a temporary
                  // descriptor.
                  rtl_LineInputWstr(false, nullptr, var(w), nullptr, false, true);
                  rtl_InputBegin(false, str("x"), false, true);
                  // INTEGER has no row of its own: at 8 bytes it is read as LONGINT.
                  rtl_InputValue(var(i));
                  rtl_InputValue(var(s));
                  ast_AddStatement(rtl_FileStrInput(intc(3), nullptr, 0));
              }),
              (Lines{
                  "ZV_RENAME(@{zvsc}old, @{zvsc}new)",
                  "ZV_FILELOCKLARGE(1, BIG, 0)",
                  "ZV_FILEUNLOCK(1, 1, 2)",
                  "ZV_LINEINPUT(ZV_STRALLOCTEMPDESCZEX(@{zvsc}, 0), @S, -1, 0, -1, -1)",
                  "ZV_FILELINEINPUT(2, @F, 11, -1)",
                  "ZV_FILELINEINPUT(2, ZP, 80, 0)",
                  "ZV_LINEINPUTWSTR(@{zvwc}, @W, 10, 0, -1)",
                  "ZV_CONSOLEINPUT(ZV_STRALLOCTEMPDESCZEX(@{zvsc}x, 1), 0, -1)",
                  "ZV_INPUTLONGINT(@I)",
                  "ZV_INPUTSTRING(@S, -1, 0)",
                  "ZV_FILESTRINPUT(3, 0)",
              }));
    SYMBOL* rec = symtest::makeType("REC", {{"a", DTYPE_BASE_LONG}});
    // No input row fits a record, so the builder returns false and reports the error.
    EXPECT_FALSE(rtl_InputValue(var(local("R", DTYPE_BASE_UDT, 0, rec))));
    EXPECT_NE(diagnostics.find("error 24: Invalid data types"), std::string::npos);
}

}  // namespace
