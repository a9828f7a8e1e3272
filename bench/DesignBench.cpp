// The design description of the 64 × 64 generated project: describing it as velisk-cli describe
// does (from the loaded project to the text, both catalogue languages tried) next to building it
// again from that text as velisk-cli build does. Describing should cost no more than building.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/AppContext.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"

namespace {
class CDescribedProject {
public:
    CDescribedProject() : m_context(VELISK_PROGRAM_DIR) {
        m_context.UseCatalogueRecords();
        CVeliskDoc doc(&m_context);
        GenerateProject(doc, CGeneratorOptions{});
        m_saved = SaveProjectContents(doc);
    }

    std::string Describe() {
        CVeliskDoc doc(&m_context);
        std::string error;
        nlohmann::ordered_json description;
        if (!LoadProjectContents(doc, m_saved.data(), m_saved.size(), error) ||
            !DescribeProjectInLanguages(m_context, doc, {"English", "Chinese"}, description, error))
            return "";
        return DesignText(description);
    }

    bool Build(const std::string& text) {
        const nlohmann::ordered_json description = nlohmann::ordered_json::parse(text);
        PrepareDesignContext(m_context, DesignLanguage(description));
        CVeliskDoc doc(&m_context);
        std::string error;
        return BuildDesign(doc, description, error) && SaveProjectContents(doc) == m_saved;
    }

private:
    CAppContext m_context;
    std::vector<uint8_t> m_saved;
};

void BM_Describe64x64(benchmark::State& state) {
    CDescribedProject project;
    for (auto _ : state)
        if (project.Describe().empty()) state.SkipWithError("the project was not described");
}
BENCHMARK(BM_Describe64x64)->Unit(benchmark::kMillisecond);

void BM_BuildDescription64x64(benchmark::State& state) {
    CDescribedProject project;
    const std::string text = project.Describe();
    for (auto _ : state)
        if (!project.Build(text)) state.SkipWithError("the description did not build to the project");
}
BENCHMARK(BM_BuildDescription64x64)->Unit(benchmark::kMillisecond);
}  // namespace
