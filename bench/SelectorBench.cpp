// Pipe sizing and system check of one subsystem: 64 indoor units below three levels of 4-outlet
// headers. Records come from an in-memory loader and stay cached, as they do in a session.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "catalogue/BranchType.h"
#include "catalogue/RecordLoader.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"

namespace {
// Records made in memory with no catalogue: an indoor unit's capacity is 2.2 plus its model name's
// length mod 5, so each of IDU0 to IDU6 (four characters) gets 2.2 + 4 = 6.2; every outdoor model
// gets 180 with room for 64 indoor units.
class CBenchLoader : public CRecordLoader {
public:
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& strModel) override {
        auto rec = std::make_unique<CDeviceIDUInfo>();
        rec->m_strName = strModel;
        rec->m_dCoolCap = rec->m_dHeatCap = 2.2 + (strModel.size() % 5);
        return rec;
    }
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) override {
        auto rec = std::make_unique<CDeviceODUInfo>();
        rec->m_strName = strModel;
        rec->m_dCoolCap = rec->m_dHeatCap = 180;
        rec->m_nMaxIDUs = 64;
        return rec;
    }
};

struct CBenchProject {
    // Members are constructed in declaration order, so the loader, context and document already
    // exist when m_selector is given them; the loader is attached only in the body, after the
    // context is built.
    CBenchProject() : m_ctx(std::filesystem::temp_directory_path().string()), m_doc(&m_ctx), m_selector(m_ctx, &m_doc) {
        m_ctx.SetRecordLoader(&m_loader);
        std::vector<std::string> texts;
        for (int i = 0; i < 13; ++i) texts.push_back("Y" + std::to_string(i));
        // Thirteen branch type texts, Y0 to Y12, set before any branch is sized.
        m_ctx.BranchTypes().SetTexts(texts);
        CProjectSettings& s = *m_doc.GetSettings();
        s.m_strRefrigerant = "R410A";
        s.m_nSystemType = 1;
        s.m_strSeries = "Ktm-Kt";
        m_pSub = m_doc.GetSystemList()->CreateSubsystem("Bench");
        m_ctx.SetCurrentSubsystem(m_pSub);
        CDeviceNode* pRoot = m_pSub->m_pRoot.get();
        pRoot->m_pControlInfo->m_strModel = "ODU180";
        // The subsystem's existing outlets are dropped so the tree built below is the only one.
        pRoot->m_childList.clear();
        int nUnit = 0, nJoint = 0;
        auto add = [&](CDeviceNode* pParent, int nKind, double dLength) {
            CDeviceNode* p = pParent->AddEmptyOutlet({});
            p->m_nKind = nKind;
            // nUnit is incremented while the name is formed, so unit I0 gets model IDU1 and I6
            // gets IDU0.
            p->m_strName = (nKind == NODE_IDU ? "I" + std::to_string(nUnit++) : "J" + std::to_string(nJoint++));
            p->m_pPipe->m_dLength = dLength;
            p->m_pPipe->m_nElbows = 2;
            p->m_pPipe->m_dDia1 = 15.9;
            p->m_pPipe->m_dDia2 = 9.52;
            if (nKind == NODE_IDU) p->m_pControlInfo->m_strModel = "IDU" + std::to_string(nUnit % 7);
            return p;
        };
        // Three header levels: 1 + 4 + 16 = 21 headers named J0 to J20 and 4 × 16 = 64 units I0 to
        // I63, each low header's units on runs of 3, 4, 5 and 6 m.
        CDeviceNode* pTop = add(pRoot, NODE_HEADER4, 20);
        for (int a = 0; a < 4; ++a) {
            CDeviceNode* pMid = add(pTop, NODE_HEADER4, 8);
            for (int b = 0; b < 4; ++b) {
                CDeviceNode* pLow = add(pMid, NODE_HEADER4, 5);
                for (int c = 0; c < 4; ++c) add(pLow, NODE_IDU, 3 + c);
            }
        }
    }
    CBenchLoader m_loader;
    CAppContext m_ctx;
    CVeliskDoc m_doc;
    CSelectorLogic m_selector;
    CSubAirConditionSystem* m_pSub = nullptr;
};
}  // namespace

static void BM_SizeAndCheckSubsystem(benchmark::State& state) {
    CBenchProject project;
    CDeviceNode* pRoot = project.m_pSub->m_pRoot.get();
    for (auto _ : state) {
        // Sizing runs again on the same tree every iteration; 180 matches the outdoor record's
        // capacity.
        project.m_selector.SizeAllBranches(pRoot, 180, true);
        CViolationMap violations;
        int nCode = project.m_selector.CheckSubsystem(project.m_pSub, violations);
        std::vector<std::string> ratio;
        bool bRatio = project.m_selector.CheckBranchRatio(true, ratio);
        benchmark::DoNotOptimize(nCode);
        benchmark::DoNotOptimize(bRatio);
    }
}
BENCHMARK(BM_SizeAndCheckSubsystem)->Unit(benchmark::kMicrosecond);
