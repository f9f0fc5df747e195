// The unit tests connect the layers as the driver does at start-up, except
// that a code generator that is not built gives the inert table without a
// report, so that the front end's tests do not depend on which generators
// are built.
#include "backend/backends.hpp"
#include "core/module.hpp"
#include "driver/drv.hpp"

namespace {

[[maybe_unused]] const bool connected = [] {
    drv_ConnectLayers();
    CORE_MODULE_HOOKS hooks = core_GetModuleHooks();
    hooks.backendTable = [] { return backend_Current().table; };
    core_SetModuleHooks(hooks);
    return true;
}();

}  // namespace
