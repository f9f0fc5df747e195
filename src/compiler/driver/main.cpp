// Process entry of zvc.
#include "driver/drv.hpp"

int main(int argc, char** argv) { drv_Main(argc, argv); }
