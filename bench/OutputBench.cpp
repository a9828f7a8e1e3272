// Output of the 64 × 64 generated project: the CAD script and the report data file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/AppContext.h"
#include "model/VeliskDoc.h"
#include "model/file/ProjectGenerator.h"
#include "output/CadExporter.h"
#include "output/OutputFile.h"

namespace {
// A generated project in a scratch program folder that is removed afterwards.
class CGeneratedProject {
public:
    CGeneratedProject() {
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path() / ("velisk-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_folder);
        m_pContext = std::make_unique<CAppContext>(m_folder.string() + "/");
        m_pContext->SetRecordLoader(&m_loader);
        m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
        GenerateProject(*m_pDoc, CGeneratorOptions{});
    }
    ~CGeneratedProject() {
        m_pDoc.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    CAppContext& Context() { return *m_pContext; }
    CVeliskDoc& Doc() { return *m_pDoc; }

private:
    std::filesystem::path m_folder;
    CSyntheticRecordLoader m_loader;
    std::unique_ptr<CAppContext> m_pContext;
    std::unique_ptr<CVeliskDoc> m_pDoc;
};

void BM_CadScript64x64(benchmark::State& state) {
    CGeneratedProject project;
    const std::string strScript = WorkFilePath(project.Context().ProgramDir(), "temp.scr");
    for (auto _ : state) {
        CCadExporter exporter(project.Context(), "");
        exporter.SetFooterTexts("", "", "", "");
        benchmark::DoNotOptimize(exporter.WriteScript(*project.Doc().GetProject(), strScript));
    }
}
BENCHMARK(BM_CadScript64x64)->Unit(benchmark::kMillisecond);
}  // namespace
