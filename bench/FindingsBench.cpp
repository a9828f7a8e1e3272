// The live problem list of the 64 × 64 generated project, as the desktop program works it out
// again (after a command it must stay well inside a frame, 16 ms).
#include <benchmark/benchmark.h>

#include "GeneratedProject.h"
#include "check/ProjectFindings.h"

namespace {
// On opening, a subsystem switch or a unit switch: the whole project.
void BM_FindingsWholeProject64x64(benchmark::State& state) {
    CGeneratedProject project;
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<CFinding> findings = FindProblems(project.Context(), project.Doc());
        count = findings.size();
        benchmark::DoNotOptimize(findings.data());
    }
    state.counters["findings"] = static_cast<double>(count);
}

// After a command: the current subsystem's findings and the project's, merged into the list.
void BM_FindingsAfterCommand64x64(benchmark::State& state) {
    CGeneratedProject project;
    std::vector<CFinding> findings = FindProblems(project.Context(), project.Doc());
    const std::string middle = project.Doc().GetSystemList()->m_subsystemList[32]->m_strName;
    for (auto _ : state) {
        UpdateProblems(findings, project.Context(), project.Doc(), middle);
        benchmark::DoNotOptimize(findings.data());
    }
    state.counters["findings"] = static_cast<double>(findings.size());
}
}  // namespace

BENCHMARK(BM_FindingsWholeProject64x64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindingsAfterCommand64x64)->Unit(benchmark::kMillisecond);
