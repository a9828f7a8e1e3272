// libFuzzer target for room schedules: the CSV reader (see fuzz/build.sh).
#include <cstdio>
#include <cstdlib>

#include "ScheduleInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    if (!CheckScheduleInput(data, size, problem)) {
        std::fprintf(stderr, "room schedule: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
