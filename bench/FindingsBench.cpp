// The live problem list: working out every finding of the 64 × 64 generated project again, as the
// desktop program does after each command (it must stay well inside a frame, 16 ms).
#include <benchmark/benchmark.h>

#include "GeneratedProject.h"
#include "output/ProjectFindings.h"

namespace {
void BM_FindingsAfterCommand64x64(benchmark::State& state) {
    CGeneratedProject project;
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<CFinding> findings = FindProblems(project.Context(), project.Doc());
        count = findings.size();
        benchmark::DoNotOptimize(findings.data());
    }
    state.counters["findings"] = static_cast<double>(count);
}
}  // namespace

BENCHMARK(BM_FindingsAfterCommand64x64)->Unit(benchmark::kMillisecond);
