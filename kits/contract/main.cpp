// The 71062 program: validates staff contract records.
#include "kits/contract/contract_kit.h"

int main(int argc, char** argv) { run_kit(contract::kit, argc, argv); }
