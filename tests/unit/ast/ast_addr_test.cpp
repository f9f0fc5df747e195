// Addresses, dereferences and indexing: the folds of the builders and the
// operands the loaders make.
#include "ast_fixture.hpp"

using namespace asttest;

namespace {

// Builds address, dereference and index nodes and checks them in two ways: by the class and fields
// of the node the builder gives back, and by the lines recorded when the tree is loaded as a call
// argument.
class AstAddr : public AstTest {
protected:
    SYMBOL* local(const char* name, DTYPE dtype) {
        return sym_AddVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, 0, 0);
    }
    // Loads the tree as the value of a statement of its own and gives the
    // lines of the body.
    Lines loadAsArgument(SYMBOL* p, AST_NODE* tree) {
        // The parameter takes the tree's own type and subtype by value, so the queued operand
        // shows the tree as it is, without a conversion for the parameter. A body must have been
        // opened with begin() before.
        SYMBOL* sink = proc({{tree->dtype, BYVAL, tree->subtype}}, DTYPE_BASE_ANY, "SINK");
        AST_NODE* call = ast_NewCall(sink, nullptr);
        EXPECT_NE(ast_AddArgument(call, tree, DTYPE_INVALID, -1), nullptr);
        ast_AddStatement(call);
        (void)p;
        return end();
    }
};

TEST_F(AstAddr, TheAddressOfAGlobalIsAConstantAddress) {
    SYMBOL* x = global("X", INT);
    AST_NODE* a = ast_NewAddressOf(var(x));
    EXPECT_EQ(a->cls, AST_CLASS_OFFSET);
    EXPECT_EQ(a->dtype, dtype_Make(DTYPE_BASE_INTEGER, 1));
    // Building the address is enough to mark X as accessed; nothing has been loaded yet.
    EXPECT_TRUE(x->state & SYM_STATE_ACCESSED);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    EXPECT_EQ(loadAsArgument(p, a).front(), "QueueArgument @X level 1");
}

// A local has no address known at compile time, so the node stays an ADDROF and costs one
// AddressOp into a register before the queueing, where a global is queued directly as @X.
TEST_F(AstAddr, TheAddressOfALocalIsTakenAtRunTime) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* l = local("L", INT);
    AST_NODE* a = ast_NewAddressOf(var(l));
    EXPECT_EQ(a->cls, AST_CLASS_ADDROF);
    Lines body = loadAsArgument(p, a);
    EXPECT_EQ(body.front(), "AddressOp ADDROF L -> r0");
    EXPECT_EQ(body[1], "QueueArgument r0 level 1");
}

TEST_F(AstAddr, AddressAndDereferenceCancel) {
    SYMBOL* ptr = global("P", dtype_Make(DTYPE_BASE_INTEGER, 1));
    ASSERT_NE(ptr, nullptr) << "PTR would be the keyword";
    // the address of a dereference at offset 0 is the pointer itself
    AST_NODE* a = ast_NewAddressOf(ast_NewDeref(var(ptr), DTYPE_INVALID, nullptr, 0));
    EXPECT_EQ(a->cls, AST_CLASS_VAR);
    EXPECT_EQ(a->sym, ptr);
    // This tree never becomes part of a statement, so the test deletes it itself.
    ast_DeleteTree(a);
    // at offset 8 it stays an address
    AST_NODE* b = ast_NewAddressOf(ast_NewDeref(var(ptr), DTYPE_INVALID, nullptr, 8));
    EXPECT_EQ(b->cls, AST_CLASS_ADDROF);
    ast_DeleteTree(b);
    // a dereference of an address gives the variable back, retyped
    SYMBOL* x = global("X", INT);
    AST_NODE* c = ast_NewDeref(ast_NewAddressOf(var(x)), DTYPE_BASE_UINTEGER, nullptr, 0);
    EXPECT_EQ(c->cls, AST_CLASS_VAR);
    EXPECT_EQ(c->sym, x);
    EXPECT_EQ(c->dtype, DTYPE_BASE_UINTEGER);
    ast_DeleteTree(c);
}

TEST_F(AstAddr, AbsoluteAddresses) {
    // The constant 4096 is typed as a pointer to INTEGER. The fold moves its value into the offset
    // of the dereference and leaves no child node.
    AST_NODE* d = ast_NewDeref(intc(4096, dtype_Make(DTYPE_BASE_INTEGER, 1)), DTYPE_INVALID, nullptr, 0);
    ASSERT_EQ(d->cls, AST_CLASS_DEREF);
    EXPECT_EQ(d->l, nullptr);
    EXPECT_EQ(d->var.ofs, 4096);
    // the address of a field of an absolutely addressed record is a constant
    AST_NODE* field = ast_NewNode(AST_CLASS_FIELD, INT, nullptr);
    field->l = ast_NewDeref(nullptr, DTYPE_BASE_UDT, nullptr, 64);
    AST_NODE* a = ast_NewAddressOf(field);
    ASSERT_EQ(a->cls, AST_CLASS_CONST);
    EXPECT_EQ(ast_ConstGetInt(a), 64);
    ast_DeleteTree(a);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    EXPECT_EQ(loadAsArgument(p, d).front(), "QueueArgument [4096] level 1") << "a pointer operand without base";
}

TEST_F(AstAddr, ElementsOfFixedAndDynamicArrays) {
    // The lower bound 2 makes the origin of the array differ from its first element, which
    // var.diff accounts for.
    SYM_DIMENSION dims{2, 9};
    SYMBOL* fixed = sym_AddVariable("FA", nullptr, INT, nullptr, 0, 1, &dims, SYM_ATTR_SHARED, 0);
    SYMBOL* dyn = sym_AddVariable("DA", nullptr, INT, nullptr, 0, -1, nullptr, SYM_ATTR_SHARED | SYM_ATTR_DYNAMIC, 0);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(dyn, nullptr);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* constant = ast_NewIndex(var(fixed), nullptr);
    // The offset is set by hand: 16 bytes, with no index expression.
    constant->idx.ofs = 16;
    SYMBOL* i = local("I", INT);
    AST_NODE* computed = ast_NewIndex(var(dyn), var(i));
    SYMBOL* sink = proc({{INT, BYVAL}, {INT, BYVAL}}, DTYPE_BASE_ANY, "SINK");
    AST_NODE* call = ast_NewCall(sink, nullptr);
    ast_AddArgument(call, constant, DTYPE_INVALID, -1);
    ast_AddArgument(call, computed, DTYPE_INVALID, -1);
    ast_AddStatement(call);
    Lines body = end();
    // The expected text follows the sum of both offsets. If diff is -16, the sum is 0 and the
    // operand is plain FA; a positive sum needs a written plus sign, while a negative one brings
    // its own minus.
    std::string origin = std::to_string(16 + fixed->var.diff);
    const Lines expected = {
        "ForceIntoRegister I", "QueueArgument [I] level 1",
        "QueueArgument FA" + (origin == "0" ? std::string() : (fixed->var.diff + 16 > 0 ? "+" : "") + origin) + " level 1",
        "Call SINK level 1 args 2 pop 16",
    };
    EXPECT_EQ(body, expected) << "the dynamic element's index holds the whole address; the fixed one is a variable";
}

}  // namespace
