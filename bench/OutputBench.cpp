// Output of the 64 × 64 generated project: the CAD script and the report data file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/AppContext.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/VeliskDoc.h"
#include "model/file/ProjectGenerator.h"
#include "output/CadExporter.h"
#include "output/OutputFile.h"
#include "output/ReportHelper.h"

namespace {
// The generator leaves the outlets it did not fill empty; output refuses such a project, so they go.
void RemoveEmptyOutlets(CDeviceNode& node) {
    for (size_t i = node.m_childList.size(); i-- > 0;) {
        CDeviceNode* pChild = node.m_childList[i].get();
        if (pChild->m_nKind == NODE_EMPTY)
            node.DeleteChild(pChild);
        else
            RemoveEmptyOutlets(*pChild);
    }
}

// A generated project in a scratch program folder that is removed afterwards.
class CGeneratedProject {
public:
    CGeneratedProject() {
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path() / ("velisk-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_folder);
        m_pContext = std::make_unique<CAppContext>(m_folder.string() + "/");
        m_pContext->SetRecordLoader(&m_loader);
        m_pContext->SetCataloguePath(std::string(VELISK_PROGRAM_DIR) + "/data/Data.db");
        m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
        GenerateProject(*m_pDoc, CGeneratorOptions{});
        for (auto& pSub : m_pDoc->GetSystemList()->m_subsystemList) RemoveEmptyOutlets(*pSub->m_pRoot);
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

// The report data file without painting (the pictures come from the render layer; see the command line).
void BM_Report64x64(benchmark::State& state) {
    CGeneratedProject project;
    for (auto _ : state) {
        CReportHelper report(project.Context(), project.Doc(), nullptr);
        if (report.WriteReport() != 1) state.SkipWithError("the report was refused");
    }
}
BENCHMARK(BM_Report64x64)->Unit(benchmark::kMillisecond);
}  // namespace
