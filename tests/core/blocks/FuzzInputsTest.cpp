#include "KeptFuzzInputs.h"

#include "../../../fuzz/BlockLibraryInput.h"

// The block library reader's fuzzer's (velisk-fuzz-blocklibrary) kept inputs.
TEST(FuzzRegressions, BlockLibraryReaderKeepsItsPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("blocklibrary", CheckBlockLibraryInput);
}
