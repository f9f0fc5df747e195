// The step of drv_Main still to be written: the program icon module.
#include "driver/drv.hpp"

bool drv_CompileIcon() { return true; }
