// libFuzzer target for design descriptions: the builder and the describer (see fuzz/build.sh).
#include <cstdio>
#include <cstdlib>

#include "DesignInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    if (!CheckDesignInput(data, size, problem)) {
        std::fprintf(stderr, "design: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
