// libFuzzer target for the project-file reader (see fuzz/build.sh).
#include <cstdio>
#include <cstdlib>

#include "ProjectInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    if (!CheckProjectInput(data, size, problem)) {
        std::fprintf(stderr, "project reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
