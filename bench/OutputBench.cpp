// Output of the 64 × 64 generated project: the CAD script and the report data file, without and
// with the diagram pictures.
#include <benchmark/benchmark.h>

#include "DiagramPictures.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "cad/CadExporter.h"
#include "output/OutputFile.h"
#include "report/ReportHelper.h"

namespace {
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

// The report data file alone: no picture provider, so no BMP is painted or written.
void BM_Report64x64(benchmark::State& state) {
    CGeneratedProject project;
    for (auto _ : state) {
        CReportHelper report(project.Context(), project.Doc(), nullptr);
        if (report.WriteReport() != 1) state.SkipWithError("the report was refused");
    }
}
BENCHMARK(BM_Report64x64)->Unit(benchmark::kMillisecond);

// The report as the output command writes it: temp.csv and 64 painted BMP files.
void BM_ReportWithPictures64x64(benchmark::State& state) {
    COffscreenPainting painting;
    CGeneratedProject project;
    CRenderPictureProvider pictures(project.Doc());
    for (auto _ : state) {
        CReportHelper report(project.Context(), project.Doc(), &pictures);
        if (report.WriteReport() != 1) state.SkipWithError("the report was refused");
    }
}
BENCHMARK(BM_ReportWithPictures64x64)->Unit(benchmark::kMillisecond);
}  // namespace
