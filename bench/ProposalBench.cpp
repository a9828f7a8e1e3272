// Proposing subsystems for generated schedules (500 rooms on eight floors; 10,000 rooms in one
// zone), as velisk-cli propose does: reading the schedule, proposing and building the project.
// The counters give the number of subsystems next to the lower bound of the largest outdoor model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/AppContext.h"
#include "base/Format.h"
#include "design/DesignBuilder.h"
#include "design/RoomSchedule.h"
#include "design/SystemProposal.h"
#include "dialogs/ProjWizardModel.h"
#include "document/VeliskDoc.h"
#include "model/ProjectSettings.h"

namespace {

// Rooms of mixed types and sizes, spread over the floors, at runs of 4 to 30 m from the riser.
std::string GeneratedSchedule(int nRooms, int nFloors) {
    static const char* const kTypes[] = {"Office", "Meeting room", "Shop", "Classroom", "Lobby", "Library", "Hotel guest room"};
    std::string text = "zone,room,type,area,length,height\n";
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < nRooms; ++i) {
        const int floor = i * nFloors / nRooms + 1;
        // One draw after the other: the order of a call's arguments is the compiler's.
        const char* type = kTypes[next(7)];
        const unsigned area = 12 + next(90);
        const unsigned length = 4 + next(27);
        text += StrFormat("Floor %d,Room %d-%03d,%s,%u,%u,%d\n", floor, floor, i, type, area, length, -3 * (nFloors + 1 - floor));
    }
    return text;
}

// Reads, proposes and builds a generated schedule of nRooms on nFloors zones.
void ProposeGenerated(benchmark::State& state, int nRooms, int nFloors) {
    CAppContext context(VELISK_PROGRAM_DIR);
    context.UseCatalogueRecords();
    PrepareDesignContext(context, "English");
    const std::string text = GeneratedSchedule(nRooms, nFloors);
    CVeliskDoc doc(&context);
    CProjectSettings& settings = *doc.GetSettings();
    CProjWizardModel wizard(context, settings);
    wizard.SelectSeries("Venom DC inverter VRF");
    wizard.SelectRange("Venom-Veno heat pump, 50Hz");
    wizard.OnFinish(settings);
    CProposal proposal;
    int nProgress = 0;
    double dProposing = 0;
    CProposalOptions options;
    options.m_progress = [&nProgress](int, int) {
        ++nProgress;
        return true;
    };
    for (auto _ : state) {
        CRoomSchedule schedule;
        CScheduleError error;
        proposal = CProposal();
        nProgress = 0;
        CVeliskDoc out(&context);
        std::string fault;
        const auto start = std::chrono::steady_clock::now();
        const bool bProposed = ReadRoomSchedule(text, schedule, error) && ProposeSystems(doc, schedule, options, proposal, error);
        dProposing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!bProposed || !BuildDesign(out, proposal.m_description, fault)) state.SkipWithError("the schedule was not proposed");
    }
    // What the import window waits for (the rest is building the project from the proposal).
    state.counters["proposingSeconds"] = benchmark::Counter(dProposing, benchmark::Counter::kAvgIterations);
    state.counters["subsystems"] = static_cast<double>(proposal.m_subsystems.size());
    state.counters["lowerBound"] = proposal.LowerBound();
    state.counters["leftOut"] = static_cast<double>(proposal.m_findings.size());
    state.counters["progressCalls"] = nProgress;
}

void BM_ProposeSchedule500(benchmark::State& state) { ProposeGenerated(state, 500, 8); }
BENCHMARK(BM_ProposeSchedule500)->Unit(benchmark::kMillisecond);

// One zone of 10,000 rooms: as many subsystems as the range needs, with progress all the way.
void BM_ProposeSchedule10000OneZone(benchmark::State& state) { ProposeGenerated(state, 10000, 1); }
BENCHMARK(BM_ProposeSchedule10000OneZone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
