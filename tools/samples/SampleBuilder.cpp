// Turns the sample descriptions under data/samples/ into project files in the program folder:
//   velisk-sample-builder --program-dir DIR --out DIR DESCRIPTION.json …
// Each DESCRIPTION.json becomes <out>/DESCRIPTION.qvp, built as `velisk-cli build` builds it. Exit 0
// when every sample was written, 1 when a description is faulty (the reason on standard error), 2
// for a usage error.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "design/DesignBuilder.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"

namespace {

int BuildOne(const std::string& programDir, const std::filesystem::path& source, const std::filesystem::path& outDir) {
    std::ifstream in(source);
    if (!in) {
        std::cerr << "velisk-sample-builder: cannot read " << source << "\n";
        return 1;
    }
    nlohmann::ordered_json description;
    try {
        description = nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "velisk-sample-builder: " << source << ": " << e.what() << "\n";
        return 1;
    }
    CAppContext context(programDir);
    context.UseCatalogueRecords();
    PrepareDesignContext(context, DesignLanguage(description));
    CVeliskDoc doc(&context);
    std::string error;
    if (!BuildDesign(doc, description, error)) {
        std::cerr << "velisk-sample-builder: " << source.filename().string() << ": " << error << "\n";
        return 1;
    }
    const std::filesystem::path target = outDir / (source.stem().string() + ".qvp");
    if (!SaveProjectFile(doc, target.string(), error)) {
        std::cerr << "velisk-sample-builder: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programDir, outDir;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--program-dir" || arg == "--out") && i + 1 < argc) {
            (arg == "--out" ? outDir : programDir) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            sources.push_back(arg);
        } else {
            sources.clear();
            break;
        }
    }
    if (programDir.empty() || outDir.empty() || sources.empty()) {
        std::cerr << "usage: velisk-sample-builder --program-dir DIR --out DIR DESCRIPTION.json ...\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    int rc = 0;
    for (const std::string& source : sources)
        if (BuildOne(programDir, source, outDir) != 0) rc = 1;
    return rc;
}
