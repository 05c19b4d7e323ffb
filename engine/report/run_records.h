// The end of a run: console totals, the run information file and the control file.
#pragma once

// Returns 1 when every record was written completely, 0 otherwise.
int finish_run(int argc, char** argv);
