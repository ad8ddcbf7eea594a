#include "tool/ToolApp.h"

// Std
#include <malloc.h>

int main(int argc, char** argv) {
    // The scan's workers allocate and free many small buffers; glibc gives each thread an arena
    // of its own, which keeps what was freed, so the peak grew with the file's length (22 MiB
    // at 64 MiB, 25 MiB at 256). Two arenas cost the scan no measurable time.
    mallopt(M_ARENA_MAX, 2);
    return zemlo::tool::RunTool(argc, argv);
}
