// libFuzzer target for edit scripts: the parser and the editing commands it drives (see fuzz/build.sh).
#include <cstdio>
#include <cstdlib>

#include "EditScriptInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    if (!CheckEditScriptInput(data, size, problem)) {
        std::fprintf(stderr, "edit script: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
