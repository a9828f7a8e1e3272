#pragma once
// One fuzz input for the project-file reader, shared by the libFuzzer target and the regression
// test that replays every input that once failed. An input is a compound file (it starts with the
// compound-file signature) or a bare archive. The reader must refuse it cleanly or load it; a
// loaded project must save, load again and save to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "base/CompoundFile.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"

// Returns false (with a message) when the reader broke one of its promises.
inline bool CheckProjectInput(const uint8_t* data, size_t size, std::string& strProblem) {
    static const uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::vector<uint8_t> contents;
    std::string error;
    if (size >= 8 && std::memcmp(data, kCompoundSignature, 8) == 0) {
        if (!ReadContentsStreamFromMemory(data, size, contents, error)) return true;
    } else {
        contents.assign(data, data + size);
    }
    CSyntheticRecordLoader loader;
    CAppContext context("/nonexistent-velisk-program-folder/");
    context.SetRecordLoader(&loader);
    CVeliskDoc doc(&context);
    if (!LoadProjectContents(doc, contents.data(), contents.size(), error)) {
        if (error.empty()) {
            strProblem = "refused without a message";
            return false;
        }
        return true;
    }
    std::vector<uint8_t> saved = SaveProjectContents(doc);
    CVeliskDoc again(&context);
    if (!LoadProjectContents(again, saved.data(), saved.size(), error)) {
        strProblem = "a saved project does not load: " + error;
        return false;
    }
    if (SaveProjectContents(again) != saved) {
        strProblem = "saving a loaded project again changes it";
        return false;
    }
    return true;
}
