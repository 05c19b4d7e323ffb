// The one start-up step that loads all reference data, in its fixed order.
#include <cstdio>

#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "engine/run/files.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

void load_reference_data() {
    const KitDescriptor& kit = kit_descriptor();
    if (run_settings.explain) {
        error_text_store = open_input_file(kit.error_text_file);  // a folder is no store
        if (error_text_store == nullptr) {
            std::fprintf(stderr, "Can't open: %s\n", kit.error_text_file);  // in batch mode too
            internal_error(IERR_FINPUT);
        }
        load_error_texts();
    }
    if (kit.uses_postcodes) load_postcodes();
    if (kit.uses_subject_codes) load_subject_codes();
    load_valid_entries();
}
