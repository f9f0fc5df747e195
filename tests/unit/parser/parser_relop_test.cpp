// Relational tokens and their operators.
#include <gtest/gtest.h>

#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/token.hpp"
#include "parser/parser.hpp"

namespace {

TEST(ParserRelTokenToOp, RelationalTokens) {
    const struct {
        int64_t token;
        int64_t op;
    } cases[] = {
        {TOKEN_EQ, AST_OP_EQ}, {TOKEN_GT, AST_OP_GT}, {TOKEN_LT, AST_OP_LT},
        {TOKEN_NE, AST_OP_NE}, {TOKEN_LE, AST_OP_LE}, {TOKEN_GE, AST_OP_GE},
    };
    // The token number is printed on failure, as all six cases share this one check.
    for (const auto& c : cases) EXPECT_EQ(parser_RelTokenToOp(c.token), c.op) << c.token;
}

TEST(ParserRelTokenToOp, OtherTokenIsError285) {
    // This test has no fixture, so it sets up the options and the error state itself and ends the
    // latter below.
    core_SetDefaults();
    err_Init();
    // Errors are limited to one per statement, so the counter moves on to make this a new
    // statement.
    ++coreEnv.stmtCount;
    const int64_t before = err_Count();
    testing::internal::CaptureStderr();
    // EQ is also the answer for a real "=", so only the error count and the message tell the two
    // apart.
    EXPECT_EQ(parser_RelTokenToOp(TOKEN_FATARROW), AST_OP_EQ);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err_Count(), before + 1);
    EXPECT_NE(out.find("Expected relational operator ( =, >, <, <>, <=, >= )"), std::string::npos) << out;
    err_End();
}

}  // namespace
