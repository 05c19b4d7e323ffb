// The string allocator: code texts are copied into shared blocks of alloc_step bytes that
// live until the process ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/refdata/entry_list.h"
#include "engine/run/fatal.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace {

constexpr const char* MSG_BLOCK_FAILED = "stralloc Failed allocating %u bytes.\n";

// Every block starts with a link to the block allocated before it, so that blocks whose
// rest was abandoned stay reachable; texts are stored after the link.
struct BlockLink {
    BlockLink* previous;
};

BlockLink* newest_block = nullptr;
char* current_block = nullptr;  // where short texts go
std::size_t current_size = 0;
std::size_t current_used = 0;

char trace[LINE_BUFFER_SIZE + 16];

char* new_block(std::size_t size) {
    void* memory = stralloc_malloc(sizeof(BlockLink) + size);
    if (memory == nullptr) {
        if (!run_settings.batch_mode) std::fprintf(stderr, MSG_BLOCK_FAILED, static_cast<unsigned>(size));
        internal_error(IERR_MEMORY);
    }
    auto* link = static_cast<BlockLink*>(memory);
    link->previous = newest_block;
    newest_block = link;
    return reinterpret_cast<char*>(link + 1);
}

}  // namespace

void* (*stralloc_malloc)(std::size_t) = std::malloc;

uint32_t allocation_step() {
    const uint32_t step = run_settings.alloc_step;
    return step != 0 ? step : DEFAULT_ALLOC_STEP;
}

const char* stralloc(const char* text) {
    const std::size_t n = std::strlen(text) + 1;
    const std::size_t step = allocation_step();
    char* copy;
    if (n >= step) {
        // Too long for any block: it gets a block of its own, and the current block stays
        // current for the texts that follow.
        copy = new_block(n);
    } else {
        // Strict test: the last byte of a block is never used.
        if (current_block == nullptr || current_used + n >= current_size) {
            current_block = new_block(step);
            current_size = step;
            current_used = 0;
        }
        copy = current_block + current_used;
        current_used += n;
    }
    std::memcpy(copy, text, n);
    if (run_settings.debug_level >= 9) {  // the trace is written only at level 9, so only then made
        std::snprintf(trace, sizeof trace, "stralloc: %s", copy);
        debug_print(trace, 9);
    }
    return copy;
}

void stralloc_release() {
    while (newest_block != nullptr) {
        BlockLink* previous = newest_block->previous;
        std::free(newest_block);
        newest_block = previous;
    }
    current_block = nullptr;
    current_size = 0;
    current_used = 0;
}
