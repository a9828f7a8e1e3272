// The CAD drawing of the 64 × 64 generated project in each format, next to the script alone
// (BM_CadScript64x64 in OutputBench.cpp): one export run, the files of every subsystem written.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "CadPreview.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "output/CadExporter.h"
#include "output/DrawingFiles.h"
#include "output/OutputFile.h"

namespace {
void RunDrawings(benchmark::State& state, const std::set<EDrawingFormat>& formats) {
    COffscreenPainting painting;
    CGeneratedProject project;
    // The build's block library, so that the drawings carry their unit symbols.
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::string(VELISK_PROGRAM_DIR) + "/dwg",
                                              project.Context().ProgramDir() + "dwg", ec);
    CCadPreviewWriter preview;
    const std::string folder = WorkFolder(project.Context().ProgramDir());
    for (auto _ : state) {
        CCadExporter exporter(project.Context(), "");
        const CDrawingRunResult result =
            WriteDrawings(exporter, *project.Doc().GetProject(), folder, formats, &preview, "UTF-8");
        if (!result.Ok() || !result.m_strWarning.empty()) state.SkipWithError("the drawings were not written");
    }
}

void BM_CadDxf64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Dxf}); }
BENCHMARK(BM_CadDxf64x64)->Unit(benchmark::kMillisecond);

void BM_CadPdf64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Pdf}); }
BENCHMARK(BM_CadPdf64x64)->Unit(benchmark::kMillisecond);

void BM_CadSvg64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Svg}); }
BENCHMARK(BM_CadSvg64x64)->Unit(benchmark::kMillisecond);

// What velisk-cli cad writes by default: the script and all three drawing formats from one run.
void BM_CadAllFormats64x64(benchmark::State& state) {
    RunDrawings(state, {EDrawingFormat::Script, EDrawingFormat::Dxf, EDrawingFormat::Pdf, EDrawingFormat::Svg});
}
BENCHMARK(BM_CadAllFormats64x64)->Unit(benchmark::kMillisecond);
}  // namespace
