// The CAD drawing of the 64 × 64 generated project in each format, next to the script with every
// block inserted: one export run, the files of every subsystem written. Wall-clock time, as the
// subsystems' files are written side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "CadPreview.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "cad/CadExporter.h"
#include "cad/DrawingFiles.h"
#include "output/OutputFile.h"

namespace {
void RunDrawings(benchmark::State& state, const std::set<EDrawingFormat>& formats) {
    COffscreenPainting painting;
    CGeneratedProject project;
    // The build's block library, so that the drawings carry their unit symbols, and empty stand-ins
    // for the CAD program's block files, so that the script inserts every block too.
    namespace fs = std::filesystem;
    const fs::path blocks = fs::path(VELISK_PROGRAM_DIR) / "dwg" / "ENG";
    const fs::path folder = fs::path(project.Context().ProgramDir()) / "dwg" / "ENG";
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(blocks)) {
        std::error_code ec;
        fs::create_symlink(entry.path(), folder / entry.path().filename(), ec);
        if (entry.path().extension() == ".dxf")
            for (const char* extension : {".dwg", ".DWG"})
                std::ofstream(folder / entry.path().filename().replace_extension(extension));
    }
    CCadPreviewWriter preview;
    const std::string work = WorkFolder(project.Context().ProgramDir());
    for (auto _ : state) {
        CCadExporter exporter(project.Context(), "");
        const CDrawingRunResult result =
            WriteDrawings(exporter, *project.Doc().GetProject(), work, formats, &preview, "UTF-8");
        if (!result.Ok() || !result.m_strWarning.empty()) state.SkipWithError("the drawings were not written");
    }
}

// The script with every insert: what the formats below are measured against.
void BM_CadScriptWithBlocks64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Script}); }
BENCHMARK(BM_CadScriptWithBlocks64x64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CadDxf64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Dxf}); }
BENCHMARK(BM_CadDxf64x64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CadPdf64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Pdf}); }
BENCHMARK(BM_CadPdf64x64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CadSvg64x64(benchmark::State& state) { RunDrawings(state, {EDrawingFormat::Svg}); }
BENCHMARK(BM_CadSvg64x64)->Unit(benchmark::kMillisecond)->UseRealTime();

// What velisk-cli cad writes by default: the script and all three drawing formats from one run.
void BM_CadAllFormats64x64(benchmark::State& state) {
    RunDrawings(state, {EDrawingFormat::Script, EDrawingFormat::Dxf, EDrawingFormat::Pdf, EDrawingFormat::Svg});
}
BENCHMARK(BM_CadAllFormats64x64)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
