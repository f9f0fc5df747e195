// Set-up of the C backend's tests: the shared fixture with the backend
// created and the head, body and one procedure section open, so that
// operations write into a procedure as the tree layer would call them.
#pragma once
#include "backend/backend_fixture.hpp"
#include "backend/c/cgen_private.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"

namespace cgentest {

using betest::lf;

// gcc as found on PATH; empty when there is none.
inline std::string findGcc() { return betest::findTool("gcc"); }

class CgenTest : public betest::BackendTest {
protected:
    void startBackend() override {
        cgen_Init();
        cgen_ResetSections();
        cgenCtx.flags = 0;
        cgen_OpenSection();  // head
        cgen_OpenSection();  // body
        cgen_OpenSection();  // a procedure
    }
    void stopBackend() override {
        cgen_ResetSections();
        cgen_End();
    }

    // What the open section holds, and the head.
    std::string text() const { return lf(cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text); }
    // the text with its marks resolved as at the procedure's end
    std::string finished() const {
        std::string t = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text;
        cgen_FinishMarks(t, false);
        return lf(t);
    }
    std::string head() const { return cgenCtx.sections[0].empty ? std::string() : lf(cgenCtx.sections[0].text); }
    void clear() {
        cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].empty = true;
        cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text.clear();
    }
};

}  // namespace cgentest
