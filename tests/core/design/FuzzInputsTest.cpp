#include "KeptFuzzInputs.h"

#include "../../../fuzz/DesignInput.h"
#include "../../../fuzz/ScheduleInput.h"

// The design-description fuzzer's (velisk-fuzz-design) kept inputs.
TEST(FuzzRegressions, DesignBuilderKeepsItsPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("design", CheckDesignInput);
}

// The room-schedule fuzzer's (velisk-fuzz-schedule) kept inputs.
TEST(FuzzRegressions, ScheduleReaderKeepsItsPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("schedule", CheckScheduleInput);
}
