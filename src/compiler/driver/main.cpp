// Process entry of zvc.
#include "core/core.hpp"

int main() {
    core_SetDefaults();
    return 0;
}
