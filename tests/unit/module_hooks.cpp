// The unit tests start modules as the driver does, with the code generator
// of CORE_OPT_BACKEND from the registry; one that is not built gives the
// inert table without a report, so that the front end's tests do not depend
// on which generators are built.
#include "backend/backends.hpp"
#include "core/module.hpp"

namespace {

[[maybe_unused]] const bool installed = [] {
    core_SetModuleHooks({.backendTable = [] { return backend_Current().table; }});
    return true;
}();

}  // namespace
