#pragma once
// One fuzz input for design descriptions, shared by the libFuzzer target and the test that replays
// the seeds and every input that once failed. The builder runs without a catalogue, on the synthetic
// models of generated projects (so recorded descriptions build and designed ones are refused by the
// engine). It must refuse with the JSON path of the fault or build a project that loads once saved
// and whose description builds to the same bytes again.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppContext.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"

// Returns false (with a message) when the builder or the describer broke a promise.
inline bool CheckDesignInput(const uint8_t* data, size_t size, std::string& strProblem) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json description = nlohmann::ordered_json::parse(text, nullptr, false);
    if (description.is_discarded()) return true;
    CSyntheticRecordLoader loader;
    CAppContext context("/nonexistent-velisk-program-folder/");
    context.SetRecordLoader(&loader);
    CVeliskDoc doc(&context);
    std::string strError;
    if (!BuildDesign(doc, description, strError)) {
        if (strError.rfind("$", 0) != 0 || strError.find(": ") == std::string::npos) {
            strProblem = "a refusal without a JSON path and a reason: " + strError;
            return false;
        }
        return true;
    }
    // Recorded values may disagree with each other as a hand-edited file may (remote monitoring
    // confirmed without its rows, say), so loading may tidy the project up; it must load, though.
    const std::vector<uint8_t> saved = SaveProjectContents(doc);
    CVeliskDoc again(&context);
    if (!LoadProjectContents(again, saved.data(), saved.size(), strError)) {
        strProblem = "a built project does not load: " + strError;
        return false;
    }
    nlohmann::ordered_json described;
    if (!DescribeProject(doc, "English", described, strError)) {
        strProblem = "a built project cannot be described: " + strError;
        return false;
    }
    // The describer's shortcut (saved contents judge a check build) answers as comparing descriptions does.
    nlohmann::ordered_json compared;
    CDescribeOptions compare;
    compare.m_bCompareDescriptions = true;
    if (!DescribeProject(doc, "English", compared, strError, compare) || compared != described) {
        strProblem = "judging check builds by their saved contents changes the description";
        return false;
    }
    CVeliskDoc rebuilt(&context);
    if (!BuildDesign(rebuilt, described, strError)) {
        strProblem = "a description written by describe does not build: " + strError;
        return false;
    }
    if (SaveProjectContents(rebuilt) != saved) {
        strProblem = "describe then build changes a built project";
        return false;
    }
    return true;
}
