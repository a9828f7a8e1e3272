#include "KeptFuzzInputs.h"

#include "../../../fuzz/ProjectInput.h"

// The project-file reader's fuzzer's (velisk-fuzz-project) kept inputs.
TEST(FuzzRegressions, ReaderKeepsItsPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("project", CheckProjectInput);
}
