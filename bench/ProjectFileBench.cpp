// Loading and saving the 64 × 64 generated project: the archive alone and the whole compound file.
// The "peak_rss_MB" counter is the process's peak resident memory after the runs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/AppContext.h"
#include "base/CompoundFile.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/RecoveryStore.h"
#include "document/VeliskDoc.h"

namespace {

// getrusage gives the peak of the whole process so far, so a benchmark run after a heavier one
// reports that earlier peak too; on Linux ru_maxrss is in kilobytes, so 524,288 becomes 512.
double PeakRssMb() {
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Fixture built once, outside the timed loop: a scratch folder, the generated 64 × 64 project, its
// archive bytes in m_contents and the same project saved as a file at m_strPath.
class CProjectFileBench {
public:
    CProjectFileBench() {
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path() / ("velisk-file-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_folder);
        m_pContext = std::make_unique<CAppContext>(m_folder.string() + "/");
        m_pContext->SetRecordLoader(&m_loader);
        m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
        GenerateProject(*m_pDoc, CGeneratorOptions{});
        // m_contents is the input of the archive load and autosave benchmarks and the size behind
        // archive_MB; it is never refreshed, so those runs all see this one save.
        m_contents = SaveProjectContents(*m_pDoc);
        m_strPath = (m_folder / "project.qvp").string();
        std::string error;
        SaveProjectFile(*m_pDoc, m_strPath, error);
    }
    ~CProjectFileBench() {
        // The document is released before the folder is removed, while the context and loader it
        // was made with are still alive; the error_code overload keeps a failed removal from
        // throwing out of the destructor.
        m_pDoc.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::filesystem::path m_folder;
    // Declared before m_pContext so that it is destroyed after the context that holds a pointer to
    // it.
    CSyntheticRecordLoader m_loader;
    std::unique_ptr<CAppContext> m_pContext;
    std::unique_ptr<CVeliskDoc> m_pDoc;
    std::vector<uint8_t> m_contents;
    std::string m_strPath;
};

void BM_SaveArchive64x64(benchmark::State& state) {
    CProjectFileBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(SaveProjectContents(*bench.m_pDoc));
    // Decimal megabytes: a 3,000,000-byte archive shows 3.
    state.counters["archive_MB"] = static_cast<double>(bench.m_contents.size()) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMb();
}

void BM_LoadArchive64x64(benchmark::State& state) {
    CProjectFileBench bench;
    for (auto _ : state) {
        // A fresh document each iteration, so every load starts empty; its destruction is timed
        // too.
        CVeliskDoc doc(bench.m_pContext.get());
        std::string error;
        if (!LoadProjectContents(doc, bench.m_contents.data(), bench.m_contents.size(), error)) state.SkipWithError(error.c_str());
    }
    state.counters["peak_rss_MB"] = PeakRssMb();
}

void BM_SaveFile64x64(benchmark::State& state) {
    CProjectFileBench bench;
    std::string error;
    for (auto _ : state)
        if (!SaveProjectFile(*bench.m_pDoc, bench.m_strPath, error)) state.SkipWithError(error.c_str());
    state.counters["peak_rss_MB"] = PeakRssMb();
}

// An autosave: the project stream on the GUI thread (BM_SaveArchive64x64) and then this, the
// worker's part: the file built around it and written as the session's recovery copy.
void BM_AutosaveCopy64x64(benchmark::State& state) {
    CProjectFileBench bench;
    CRecoverySession session((bench.m_folder / "recovery").string());
    std::string error;
    for (auto _ : state) {
        // Only the compound-file wrapping and the recovery write are timed; the project stream is
        // the one saved in the constructor.
        std::vector<uint8_t> file;
        if (!BuildCompoundFile(bench.m_contents, file, error) ||
            !session.Write(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), "", {}, "", error))
            state.SkipWithError(error.c_str());
    }
}

void BM_LoadFile64x64(benchmark::State& state) {
    CProjectFileBench bench;
    for (auto _ : state) {
        CVeliskDoc doc(bench.m_pContext.get());
        std::string error;
        if (!LoadProjectFile(doc, bench.m_strPath, error)) state.SkipWithError(error.c_str());
    }
    state.counters["peak_rss_MB"] = PeakRssMb();
}

}  // namespace

BENCHMARK(BM_SaveArchive64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchive64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutosaveCopy64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile64x64)->Unit(benchmark::kMillisecond);
