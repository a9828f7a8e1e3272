#include "KeptFuzzInputs.h"

#include "../../../fuzz/EditScriptInput.h"

// The edit-script fuzzer's (velisk-fuzz-editscript) kept inputs.
TEST(EditScriptFuzzInputs, ParserAndCommandsKeepTheirPromisesOnEveryKeptInput) {
    ReplayKeptFuzzInputs("editscript", CheckEditScriptInput);
}
