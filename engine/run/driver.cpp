// The run driver: start-up, the line loop and the end of the run.
#include <cstdio>
#include <cstdlib>

#include "engine/run/run.h"

char program_name[PROGRAM_NAME_SIZE];
uint32_t line_number = 0;
uint32_t line_length = 0;
int32_t fields_found = 0;
char institution_id[5];
int8_t data_checksum = 0;
uint32_t start_time = 0;
uint32_t end_time = 0;
char message_buffer[MESSAGE_SIZE];

void debug_print(const char*, uint32_t) {}

void run_kit(const Kit& kit, int, char**) {
    active_kit = kit;
    std::exit(1);
}
