#include "KeptFuzzInputs.h"

#include "../../../fuzz/DesignInput.h"

// The design-description fuzzer's (velisk-fuzz-design) kept inputs.
TEST(FuzzRegressions, DesignBuilderKeepsItsPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("design", CheckDesignInput);
}
