// Catalogue speed: the apply step of the model lists (run whenever project settings become current)
// and loading every unit record of the shipped catalogue through the record loaders.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/AccessHelper.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/DeviceInfoHelper.h"

namespace {
std::string Catalogue() { return std::string(VELISK_PROGRAM_DIR) + "/data/Data.db"; }

std::vector<std::string> Names(CAccessHelper& helper, const char* table) {
    std::vector<std::string> names;
    CRecordsetPtr rs = helper.GetRecordset(std::string("select Name from ") + table);
    if (!rs) return names;
    rs->MoveFirst();
    for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) names.push_back(rs->GetString("Name"));
    return names;
}
}  // namespace

static void BM_ApplyModelLists(benchmark::State& state) {
    CDatabaseManager db(Catalogue(), "English");
    CAccessHelper helper(db);
    CDatabaseModelsVer30 lists(helper);
    // Heat pump with fresh-air units: the range with the most indoor series.
    CModelListSettings settings{"R410A", "Venom-Veno", "T1", 50, 1, ""};
    for (auto _ : state) benchmark::DoNotOptimize(lists.Apply(settings));
}
BENCHMARK(BM_ApplyModelLists)->Unit(benchmark::kMillisecond);

static void BM_LoadEveryRecord(benchmark::State& state) {
    CDatabaseManager db(Catalogue(), "English");
    CAccessHelper helper(db);
    CCatalogueRecordLoader loader(helper);
    std::vector<std::string> indoor = Names(helper, "idus"), outdoor = Names(helper, "odus");
    for (auto _ : state) {
        for (const std::string& name : indoor) benchmark::DoNotOptimize(loader.LoadIDU(name));
        for (const std::string& name : outdoor) benchmark::DoNotOptimize(loader.LoadODU(name));
    }
    state.counters["records"] = static_cast<double>(indoor.size() + outdoor.size());
}
BENCHMARK(BM_LoadEveryRecord)->Unit(benchmark::kMillisecond);
