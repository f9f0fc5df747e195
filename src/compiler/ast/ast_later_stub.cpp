// Stand-ins for the constructor and destructor bodies, memory operations,
// type initialisers, vectoriser, loops and checks, IIF, variable
// arguments until they exist: error 21 naming the
// builder, or the least answer for the steps every procedure goes through.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/symbols.hpp"

namespace {

void notBuilt(const char* name) { ast_ReportInternal(std::string("not built: ") + name); }

}  // namespace

void ast_Vectorize(AST_NODE*) {}


AST_NODE* ast_NewVaMacro(int64_t, AST_NODE*, AST_NODE*, DTYPE, SYMBOL*) {
    notBuilt("ast_NewVaMacro");
    return nullptr;
}

IR_VREG* ast_LoadVaMacro(AST_NODE*) {
    notBuilt("ast_LoadVaMacro");
    return nullptr;
}

