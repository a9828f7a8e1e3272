// Editing a generated 64-unit subsystem (heat recovery: switch boxes, three joint levels): one
// command with its re-stacking and a repaint of the whole diagram, one undo, and what the history
// keeps after 1000 commands on an 80-unit subsystem.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <random>

#include "BitmapLibrary.h"
#include "DiagramPainter.h"
#include "DiagramPictures.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "editing/DiagramEditor.h"
#include "model/SubAirConditionSystem.h"

namespace {
// Confirms every dialog: the inserted joint gets a 3 m forward pipe, deleting keeps the unit below.
class CConfirmingDialogs : public CEditDialogs {
public:
    bool RunBranchDialog(CAddBranchDlgModel& dialog) override {
        dialog.SetLengthText("3");
        return dialog.OnOK();
    }
    bool RunPipeDialog(CEditPipeDlgModel&) override { return true; }
    bool RunDeleteDialog(CDelUnitDlgModel& dialog) override {
        dialog.m_nOption = 0;
        return true;
    }
    bool RunIDUDialog(CAddIDUDlgModel&) override { return false; }
};

struct CEditSetup {
    explicit CEditSetup(int nUnits) : m_project(Options(nUnits)), m_editor(m_project.Context(), m_project.Doc()) {
        CSubAirConditionSystem* sub = m_project.Doc().GetSystemList()->m_subsystemList.front().get();
        m_project.Doc().SetCurrentSubsystem(sub);
        m_editor.SetDialogs(&m_dialogs);
        m_editor.InitialUpdate();
        m_pSub = sub;
    }
    static CGeneratorOptions Options(int nUnits) {
        CGeneratorOptions options;
        options.m_nSubsystems = 1;
        options.m_nUnitsPerSubsystem = nUnits;
        return options;
    }
    CDeviceNode& Root() { return *m_pSub->m_pRoot; }
    std::vector<CDeviceNode*> Units() { return m_pSub->GetIDUs(); }

    CGeneratedProject m_project;
    CConfirmingDialogs m_dialogs;
    CDiagramEditor m_editor;
    CSubAirConditionSystem* m_pSub = nullptr;
};

// Insert in front of the outdoor unit's first joint: the copies cover the whole tree, every joint
// above re-stacks, then the whole diagram is painted again.
void BM_InsertRestackRepaint64(benchmark::State& state) {
    COffscreenPainting painting;
    CEditSetup setup(64);
    CBitmapLibrary bitmaps(setup.m_project.Context().ProgramDir(), "English");
    CDiagramPainter painter(setup.m_project.Doc(), bitmaps);
    QImage image(1100, 720, QImage::Format_RGB32);
    for (auto _ : state) {
        setup.m_editor.Select(setup.Root().m_childList.front().get());
        setup.m_editor.Insert();
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint(p, setup.Root(), setup.m_editor.Selected());
        p.end();
        state.PauseTiming();
        setup.m_editor.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRestackRepaint64)->Unit(benchmark::kMillisecond);

void BM_UndoInsert64(benchmark::State& state) {
    CEditSetup setup(64);
    setup.m_editor.Select(setup.Root().m_childList.front().get());
    setup.m_editor.Insert();
    for (auto _ : state) {
        setup.m_editor.Undo();
        state.PauseTiming();
        setup.m_editor.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoInsert64)->Unit(benchmark::kMillisecond);

// 500 joints inserted in front of random units and deleted again (1000 commands).
void BM_HistoryMemory80(benchmark::State& state) {
    for (auto _ : state) {
        CEditSetup setup(80);
        std::mt19937 rng(7);
        for (int i = 0; i < 500; ++i) {
            std::vector<CDeviceNode*> units = setup.Units();
            setup.m_editor.Select(units[rng() % units.size()]);
            setup.m_editor.Insert();
            setup.m_editor.Delete();
        }
        state.counters["commands"] = static_cast<double>(setup.m_pSub->m_history.Count());
        state.counters["historyMB"] = static_cast<double>(setup.m_pSub->m_history.MemoryBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_HistoryMemory80)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
