// The finished report of the 64 × 64 generated project beside its CSV + BMP data: the XLSX (with a
// PNG diagram per subsystem) and the PDF (diagrams painted as vectors), each alone and all together.
// Wall-clock time: pictures are written and encoded side by side.
#include <benchmark/benchmark.h>

#include "DiagramPictures.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "ReportFiles.h"

namespace {
void RunReport(benchmark::State& state, const CReportFormats& formats) {
    COffscreenPainting painting;
    CGeneratedProject project;
    CRenderPictureProvider pictures(project.Doc());
    for (auto _ : state) {
        const CReportFilesResult result = WriteReportFiles(project.Context(), project.Doc(), "", formats, pictures);
        if (result.m_status != CReportFilesResult::Written) state.SkipWithError("the report was not written");
    }
}

void BM_ReportCsvBmp64x64(benchmark::State& state) { RunReport(state, {true, false, false}); }
void BM_ReportXlsx64x64(benchmark::State& state) { RunReport(state, {false, true, false}); }
void BM_ReportPdf64x64(benchmark::State& state) { RunReport(state, {false, false, true}); }
BENCHMARK(BM_ReportCsvBmp64x64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportXlsx64x64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportPdf64x64)->Unit(benchmark::kMillisecond)->UseRealTime();
// What the Output command writes: all three, the XLSX taking its pictures from the BMPs' painting.
void BM_ReportAll64x64(benchmark::State& state) { RunReport(state, {true, true, true}); }
BENCHMARK(BM_ReportAll64x64)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
