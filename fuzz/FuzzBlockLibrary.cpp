// libFuzzer target for the CAD block library reader (see fuzz/build.sh).
#include <cstdio>
#include <cstdlib>

#include "BlockLibraryInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    if (!CheckBlockLibraryInput(data, size, problem)) {
        std::fprintf(stderr, "block library: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
