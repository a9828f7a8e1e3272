/*
 * Builds a synthetic project into a document: fixed project settings, then the requested number of
 * subsystems. Each subsystem has an outdoor root, and its indoor units hang either directly on the
 * root or under three levels of joints; every eighth subsystem also gets a hot-water generator.
 * GenerateProject runs DeleteContents and then CGenerator::Run, which adds the subsystems before
 * it rebuilds electrical entries, remote monitoring and board assignment, since those work on the
 * subsystems that already exist. Records for GEN- model names are built on demand by
 * CSyntheticRecordLoader; other names go to the next loader in its chain. Node names draw on the
 * document's branch, indoor and switch-box counters, and m_nCounter gives each piped node its own
 * pipe values.
 */
#include "document/ProjectGenerator.h"

#include "base/Format.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {

// Model names with this prefix are answered by the synthetic loader below; all others are passed
// on.
constexpr const char* kPrefix = "GEN-";

// rfind starting at position 0 can only match at the start, so this is a plain prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Outdoor models: GEN-ODU-<boards> single units, GEN-MOD-<boards> modules, and the combinations
// GEN-COMBO-A (two GEN-MOD-2 and one GEN-MOD-3) and GEN-COMBO-B (GEN-MOD-3 and GEN-MOD-1).
std::unique_ptr<CDeviceODUInfo> MakeOutdoor(const std::string& model) {
    auto r = std::make_unique<CDeviceODUInfo>();
    r->m_strName = model;
    r->m_strSeriesName = "GEN";
    r->m_strRefrigerant = "R410A";
    r->m_nPhases = 3;
    r->m_nMaxIDUs = 80;
    r->m_dCoolCap = 100.0;
    r->m_dHeatCap = 112.0;
    r->SetFuncType(3);
    // Combinations list their modules and have zero boards of their own.
    if (model == "GEN-COMBO-A") {
        r->SetComponents("GEN-MOD-2,GEN-MOD-2,GEN-MOD-3");
        r->m_nCon_Boards = 0;
    } else if (model == "GEN-COMBO-B") {
        r->SetComponents("GEN-MOD-3,GEN-MOD-1");
        r->m_nCon_Boards = 0;
    } else if (StartsWith(model, "GEN-ODU-") || StartsWith(model, "GEN-MOD-")) {
        // Both "GEN-ODU-" and "GEN-MOD-" are 8 characters, so "GEN-ODU-4" gives 4 boards. For
        // modules, 1 board gives 22.4 kW, 2 gives 28 kW, and any other count gives 33.5 kW.
        r->m_nCon_Boards = ParseInt(model.substr(8));
        r->SetComponents("-");
        // Modules of the sizes the module-pipe tables know: 22.4, 28 and 33.5 kW.
        if (StartsWith(model, "GEN-MOD-"))
            r->m_dCoolCap = r->m_nCon_Boards == 1 ? 22.4 : (r->m_nCon_Boards == 2 ? 28.0 : 33.5);
    } else {
        return nullptr;
    }
    return r;
}

void SetBox(CDeviceNode& node, int left, int top, int width, int height) {
    node.SetRect(CRect{left, top, left + width, top + height});
}

// Nodes without a pipe are skipped. For k = 1: length 3.5, one elbow, third diameter 12.7. For k =
// 2: length 4.5, two elbows, third diameter 0. The length cycles through 2.5 to 18.5.
void FillPipe(CDeviceNode& node, int k) {
    if (!node.m_pPipe) return;
    CDeviceNode& pipe = *node.m_pPipe;
    pipe.m_dLength = 2.5 + k % 17;
    pipe.m_nElbows = k % 5;
    pipe.m_dDia1 = 15.88;
    pipe.m_dDia2 = 9.52;
    pipe.m_dDia3 = k % 2 ? 12.7 : 0.0;
}

class CGenerator {
public:
    // m_list refers to the document's system list, so GetSystemList must return a non-null list
    // that outlives the generator.
    CGenerator(CVeliskDoc& doc, const CGeneratorOptions& options) : m_doc(doc), m_options(options), m_list(*doc.GetSystemList()) {}

    void Run() {
        CProjectSettings& s = *m_doc.GetSettings();
        s.m_strProjectName = "Generated project";
        s.m_strContractNo = "GEN-0001";
        s.m_dtDesign = COleDate::FromParts(2026, 12, 12, 10, 30, 0);
        s.m_strLocation = "Testing ground";
        s.m_strCustName = "Customer";
        s.m_strCustCompany = "Customer company";
        s.m_strDesName = "Designer";
        s.m_strDesPhone = "+00 000";
        s.m_nFrequency = 50;
        s.m_strRefrigerant = "R410A";
        s.m_strClimate = "T1";
        s.m_strSeries = "GEN";
        // Heat recovery uses function type 3 and cooling-or-heating uses 1, the same values each
        // subsystem gets.
        s.m_nSystemType = m_options.m_bHeatRecovery ? 3 : 1;
        m_list.m_strUnitCode = "U";
        m_list.m_strCodePrefix = "Cluster";
        for (int i = 0; i < m_options.m_nSubsystems; ++i) AddSubsystem(i);
        // The next free number follows the generated ones: three subsystems leave 4.
        m_list.m_nNextSubsystemNo = m_options.m_nSubsystems + 1;

        // Electrical entries with a few conductors moved off the default.
        CPowerSystem& power = *m_doc.GetProject()->m_pPowerSystem;
        // Rebuild runs after every subsystem exists so that entries cover all units. The loop then
        // rewrites phases.
        power.Rebuild();
        for (auto& entry : power.m_settingsList) {
            int k = 0;
            // Only values that IsPhaseText accepts are rewritten, and k counts only those, so
            // other entries keep their text.
            for (auto& [unit, phase] : entry->m_mapPhase)
                if (CPowerSystem::IsPhaseText(phase)) phase = k++ % 3 == 0 ? "L1" : (k % 3 == 1 ? "L2" : "L3");
        }
        m_doc.m_bElectricConfigured = 1;

        // Remote monitoring configured and confirmed.
        CRemoteMonitorSystem& remote = *m_doc.GetProject()->m_pRemoteMonitor;
        // PrepareRows comes before the settings are written, and ConfirmBoards after them.
        remote.PrepareRows();
        remote.m_settings.m_nOptions = {-1, 1, -1, 3, 4, -1};
        remote.m_settings.m_fDistance = 1200.0f;
        remote.ConfirmBoards();
        m_doc.m_bRemoteConfigured = 1;
        m_doc.m_bRemoteRequired = 1;

        // Every subsystem with several boards gets the default assignment (all units placed).
        for (const auto& pSub : m_list.m_subsystemList)
            if (pSub->HasAdapterBoards()) pSub->m_mapBoardAssign = CIdusAssignSystem::DefaultAssignment(*pSub);
        // Combinations get their module pipes and joint kits as the outdoor dialog gives them.
        if (m_doc.Engine())
            CSelectorDocumentScope(m_doc.Engine()->Selector(), &m_doc).Selector().UpdateAllModuleConnections();
        // With zero subsystems nothing is selected.
        if (!m_list.m_subsystemList.empty()) m_doc.SelectSubsystem(m_list.m_subsystemList.front()->m_strName);
    }

private:
    void AddSubsystem(int index) {
        const std::string name = StrFormat("System%d", index + 1);
        auto sub = std::make_unique<CSubAirConditionSystem>(&m_list, name);
        CSubAirConditionSystem* pSub = sub.get();
        m_list.m_subsystemList.push_back(std::move(sub));
        m_doc.AddSubsystemTab(name);
        pSub->m_nFuncType = m_options.m_bHeatRecovery ? 3 : 1;
        // Subsystems with an odd index start marked as modified.
        pSub->m_bModified = index % 2;

        auto root = std::make_unique<CDeviceNode>(&m_doc);
        CDeviceNode& r = *root;
        r.m_nKind = NODE_ODU;
        r.m_nBitmapId = 151;
        r.m_strType = "Kt";
        r.m_strSubsystem = name;
        r.m_strName = name + "_ODU";
        r.m_bReselect = 0;
        SetBox(r, 8, 24, 180, 110);
        static const char* const kOutdoor[] = {"GEN-ODU-4", "GEN-COMBO-A", "GEN-ODU-1", "GEN-COMBO-B", "GEN-ODU-5"};
        // The outdoor model cycles every five subsystems: index 1 gets GEN-COMBO-A and index 5
        // gets GEN-ODU-4 again.
        r.SetModel(kOutdoor[index % 5]);
        r.SetSystemCode(StrFormat("Cluster%d", index));
        r.SetUnitCode("U");
        r.SetAddress(StrFormat("%d", index));
        r.m_pControlInfo->m_bFlag = index % 3 == 0;
        pSub->m_pRoot = std::move(root);
        m_list.RegisterName(r.m_strName, &r);
        // For a combination, each component model is also requested through GetODURecord; the
        // returned records are not used here.
        if (CDeviceODUInfo* pRecord = m_list.GetODURecord(r.GetModel()))
            for (const auto& module : pRecord->m_componentList) m_list.GetODURecord(module);

        int placed = 0;
        if (!m_options.m_bJoints) {
            // Without joints, units stand in one column at x 208, 55 apart, and every requested
            // unit is placed.
            for (; placed < m_options.m_nUnitsPerSubsystem; ++placed) AddIndoor(r, name, placed, 208, 164 + 55 * placed);
        } else {
            // Three joint levels: a two-way joint, four-way headers, ten-way headers.
            auto* joint = AddChild(r, NODE_BRANCH2, name + StrFormat("_Branch%d", m_doc.m_nNextBranchNo++), 208, 164);
            // The joint tree has 2 × 4 × 10 = 80 slots. Units beyond 80 are not placed, and free
            // slots get empty nodes. With 25 units, 55 slots stay empty.
            for (int a = 0; a < 2; ++a) {
                auto* header4 = AddChild(*joint, NODE_HEADER4, name + StrFormat("_Branch%d", m_doc.m_nNextBranchNo++), 388, 164 + 600 * a);
                for (int b = 0; b < 4; ++b) {
                    auto* header10 = AddChild(*header4, NODE_HEADER10, name + StrFormat("_Branch%d", m_doc.m_nNextBranchNo++), 568, 164 + 600 * a + 150 * b);
                    for (int c = 0; c < 10; ++c) {
                        // For a = 1, b = 2, c = 3: 164 + 600 + 300 + 165 = 1229.
                        const int top = 164 + 600 * a + 150 * b + 55 * c;
                        if (placed < m_options.m_nUnitsPerSubsystem) {
                            AddIndoor(*header10, name, placed++, 748, top);
                        } else {
                            AddChild(*header10, NODE_EMPTY, "", 748, top);
                        }
                    }
                }
            }
        }
        // Indices 0, 8, 16 and so on. The hydro box is built directly, not through AddChild, so it
        // gets no pipe and no pipe counter value.
        if (index % 8 == 0) {
            // A hot-water generator with its tank beside the tree.
            auto hydro = std::make_unique<CDeviceNode>(&m_doc);
            hydro->m_pParent = &r;
            hydro->m_nKind = NODE_HYDROBOX;
            hydro->m_strSubsystem = name;
            // Only System1 gets the bare name "Hydro box"; other subsystems add their name so the
            // registered names differ.
            hydro->m_strName = name == "System1" ? "Hydro box" : "Hydro box " + name;
            hydro->SetModel("GEN-HYDRO");
            hydro->m_pControlInfo->m_nValveCount = 2;
            hydro->m_pControlInfo->m_dWaterDia1 = 25.0;
            hydro->m_pControlInfo->m_dWaterDia2 = 32.0;
            SetBox(*hydro, 388, 59, 65, 40);
            auto tank = std::make_unique<CDeviceNode>(&m_doc);
            tank->m_pParent = hydro.get();
            tank->m_nKind = NODE_WATERTANK;
            tank->m_strSubsystem = name;
            tank->m_strName = "Water tank " + name;
            tank->m_pControlInfo->m_bHasSizes = true;
            tank->m_pControlInfo->m_strSizeMm = "25";
            tank->m_pControlInfo->m_strSizeInch = "1\"";
            SetBox(*tank, 613, 39, 40, 80);  // where configuring the generator puts it
            // Registered before the ownership moves; moving a unique_ptr leaves the object in
            // place, so the registered pointers stay valid.
            m_list.RegisterName(tank->m_strName, tank.get());
            m_list.RegisterName(hydro->m_strName, hydro.get());
            hydro->m_childList.push_back(std::move(tank));
            r.m_childList.push_back(std::move(hydro));
        }
    }

    // Every child is 20 high, 60 wide by default, and gets a pipe filled from the next counter
    // value. Only joints are registered here; indoor units are registered by AddIndoor, and empty
    // slots are never registered. The returned pointer stays valid because the parent's list owns
    // the node.
    CDeviceNode* AddChild(CDeviceNode& parent, int nKind, const std::string& name, int left, int top, int width = 60) {
        auto child = std::make_unique<CDeviceNode>(&m_doc);
        CDeviceNode& c = *child;
        c.m_pParent = &parent;
        c.m_strSubsystem = parent.m_strSubsystem;
        SetBox(c, left, top, width, 20);
        c.m_bHasPipe = 1;
        c.CreatePipe();
        c.m_nKind = nKind;
        c.m_strName = name;
        c.m_bReselect = 0;
        FillPipe(c, ++m_nCounter);
        if (nKind == NODE_BRANCH2 || nKind == NODE_HEADER4 || nKind == NODE_HEADER10) {
            c.m_pBranchInfo = std::make_unique<CDeviceBranchInfo>();
            // Joint pictures and model names come from the node kind, as "GEN-JOINT-<kind>".
            c.m_nBitmapId = 140 + nKind;
            c.SetModel(StrFormat("GEN-JOINT-%d", nKind));
            m_list.RegisterName(name, &c);
        }
        parent.m_childList.push_back(std::move(child));
        return &c;
    }

    void AddIndoor(CDeviceNode& parent, const std::string& subName, int k, int left, int top) {
        CDeviceNode* pUnit = AddChild(parent, NODE_IDU, subName + StrFormat("_IDU%d", m_doc.m_nNextIduNo++), left, top);
        CDeviceNode& u = *pUnit;
        if (m_options.m_bHeatRecovery) {
            // As placing a unit does: the unit moves 100 to the right (its pipe stays) and its switch
            // box becomes its child in the gap, right after the pipe.
            u.MoveBy(100, 0, true);
            // The pipe's right edge gives the left edge of the 30-wide switch box, which fills the
            // gap the move opened.
            const int pipeRight = u.m_pPipe->m_rcNode.right;
            CDeviceNode* pBox = AddChild(u, NODE_CHS, StrFormat("Cool-Heat%d", m_doc.m_nNextChsNo++), pipeRight, top, 30);
            pBox->SetModel("GEN-CHS");
            m_list.RegisterName(pBox->m_strName, pBox);
        }
        // k counts units within one subsystem, so 3P models fall at k = 3, 10, 17.
        u.SetModel(k % 7 == 3 ? "GEN-IDU-3P" : "GEN-IDU-1P");
        u.m_strType = k % 2 ? "Duct" : "FourWayCassette";
        // Odd k gives a duct unit with picture 160; even k gives a cassette with picture 158.
        u.m_nBitmapId = k % 2 ? 160 : 158;  // the pictures of the two type words
        // Every third unit, starting at k = 0, gets a non-ASCII room name.
        u.m_strRoom = k % 3 ? "Office" : "会议室";
        u.m_dArea = 20.0 + k;
        u.m_dLoad = 2.8 + 0.1 * k;
        u.m_dEquivLength = 30.0 + k * 0.5;
        u.m_dHeightDiff = (k % 5) - 2.0;
        u.m_nSelectMode = k % 2;
        u.m_dChsDia1 = 12.7;
        u.m_dChsDia2 = 6.35;
        u.m_dChsLength = 3.0 + k % 4;
        u.m_nChsElbows = k % 3;
        u.m_nPreserved1 = k % 2;
        // Only the sixth unit of each subsystem is marked for reselection.
        u.m_bReselect = k == 5 ? 1 : 0;
        // Addresses restart at 0 in each subsystem, while names use the document-wide
        // m_nNextIduNo.
        u.SetAddress(StrFormat("%d", k));
        u.SetSystemCode("Cluster");
        u.SetUnitCode("U");
        m_list.RegisterName(u.m_strName, &u);
        m_list.GetIDURecord(u.GetModel());
        CAirConditionSystem::CCorrection values{};
        // The corrections run 2.5, 3.5, 4.5 and so on. The entry is keyed by model, so later units
        // of the same model write identical values again.
        for (int i = 0; i < CAirConditionSystem::kCorrectionCount; ++i) values[static_cast<size_t>(i)] = 2.5 + i;
        m_list.m_mapCorrection[u.GetModel()] = values;
    }

    CVeliskDoc& m_doc;
    CGeneratorOptions m_options;
    CAirConditionSystem& m_list;
    int m_nCounter = 0;
};

}  // namespace

std::unique_ptr<CDeviceIDUInfo> CSyntheticRecordLoader::LoadIDU(const std::string& strModel) {
    // Names without the GEN- prefix go to the next loader, or give nullptr when there is none. A
    // GEN- name that is not one of the two indoor models gives nullptr without asking the next
    // loader.
    if (!StartsWith(strModel, kPrefix)) return m_pNext ? m_pNext->LoadIDU(strModel) : nullptr;
    if (strModel != "GEN-IDU-1P" && strModel != "GEN-IDU-3P") return nullptr;
    auto r = std::make_unique<CDeviceIDUInfo>();
    r->m_strName = strModel;
    r->m_strSeriesName = "GEN";
    r->m_nPhases = strModel == "GEN-IDU-3P" ? 3 : 1;
    r->m_dCoolCap = 2.8;
    r->m_dHeatCap = 3.2;
    r->SetFuncType(3);
    return r;
}

std::unique_ptr<CDeviceODUInfo> CSyntheticRecordLoader::LoadODU(const std::string& strModel) {
    if (!StartsWith(strModel, kPrefix)) return m_pNext ? m_pNext->LoadODU(strModel) : nullptr;
    return MakeOutdoor(strModel);
}

// DeleteContents runs first, and then a fresh generator with its counter at zero fills the
// document.
void GenerateProject(CVeliskDoc& doc, const CGeneratorOptions& options) {
    doc.DeleteContents();
    CGenerator(doc, options).Run();
}
