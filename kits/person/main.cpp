// The 71052 program: validates staff person records.
#include "kits/person/person_kit.h"

int main(int argc, char** argv) { run_kit(person::kit, argc, argv); }
