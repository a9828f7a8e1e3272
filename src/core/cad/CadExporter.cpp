/*
 * Turns each subsystem of a project into one drawing sent to a drawing sink, which is the script
 * writer m_scr when called through WriteScript. For each subsystem, LayoutSubsystem first gives
 * the indoor units their positions and fixes the drawing size. DrawSubsystem then draws the tree
 * bottom-up, so each joint can stand above its leftmost child, and follows with the wiring, pipe
 * tables, title and footer. The connection points of each block file are read once from the
 * profile and cached. Pipe labels collect in m_pipeSpecs during the tree walk. DrawOutdoorUnit
 * fills the module positions and point lists that DrawElectrical reads later, so the tree must be
 * drawn first.
 */
#include "cad/CadExporter.h"

#include <algorithm>
#include <climits>

#include "base/Format.h"
#include "document/Project.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "report/PowerSupplyReportHelper.h"
#include "selection/EngineContext.h"

namespace {
// Electrical texts written into the outdoor blocks; "-" and the fallbacks when no record is cached.
struct COutdoorTexts {
    std::string m_strSupply = "-";
    std::string m_strPhases = "-";
    std::string m_strConductors = "-";
    std::string m_strSection = "-";
    // Fallbacks for a missing record: two conductors and a breaker text of 10, without the " A"
    // that OutdoorTextsOf appends to a record's breaker.
    std::string m_strCount = "2";
    std::string m_strBreaker = "10";
};

// Formats the electrical texts of one outdoor record; null keeps every default. For example 380 V,
// 50 Hz, 3 phases and a 2.5 section give "380V/50Hz", "3N~" and "2.50".
COutdoorTexts OutdoorTextsOf(const CDeviceODUInfo* pRecord) {
    COutdoorTexts texts;
    if (!pRecord) return texts;
    texts.m_strSupply = StrFormat("%dV/%dHz", pRecord->m_nVolt, pRecord->m_nFreq);
    texts.m_strPhases = StrFormat("%dN~", pRecord->m_nPhases);
    texts.m_strConductors = ConductorText(*pRecord);
    texts.m_strSection = StrFormat("%0.2f", pRecord->m_dPLineDia);
    texts.m_strCount = StrFormat("%d", pRecord->m_nPLineCount);
    texts.m_strBreaker = pRecord->m_strBreaker + " A";
    return texts;
}

// Board count of an outdoor record, or 1 when the model has no record.
int BoardsOf(const CDeviceODUInfo* pRecord) {
    if (!pRecord) return 1;
    return pRecord->BoardCount();
}
}  // namespace

bool CCadLayout::IsPlaced(const CDeviceNode* pNode) const { return m_positions.count(pNode) > 0; }

// An unplaced node yields a default CCadPoint, so a caller that draws to it would reach that
// point; IsPlaced lets callers check first.
CCadPoint CCadLayout::PositionOf(const CDeviceNode* pNode) const {
    auto it = m_positions.find(pNode);
    return it == m_positions.end() ? CCadPoint{} : it->second;
}

CCadExporter::CCadExporter(CEngineContext& context, std::string strCadPath)
    : m_context(context), m_strCadPath(std::move(strCadPath)), m_scr(OutputCodeSet(context)) {
    // Only the exact setting "Chinese" selects dwg/CHS/; any other language uses dwg/ENG/.
    m_bChinese = context.Settings().GetLanguage() == "Chinese" ? 1 : 0;
    m_strBlockFolder = context.ProgramDir() + (m_bChinese ? "dwg/CHS/" : "dwg/ENG/");
    // Unit width, height and spacing come from the [info] section of the profile as integers,
    // falling back to 15, 12 and 8; every layout x and y derives from them.
    auto readInt = [&](const char* key, const char* def) {
        return static_cast<double>(ParseInt(context.Settings().ReadProFileValue("info", key, def)));
    };
    IDU_WIDTH = readInt("IDU_WIDTH", "15");
    IDU_HEIGHT = readInt("IDU_HEIGHT", "12");
    ITEM_SPACE = readInt("ITEM_SPACE", "8");
    m_strWorkFolder = context.WorkDir();
}

CCadExporter::~CCadExporter() = default;

void CCadExporter::SetFooterTexts(const std::string& s1, const std::string& s2, const std::string& s3,
                                  const std::string& s4) {
    m_footerTexts = {s1, s2, s3, s4};
}

void CCadExporter::Export(CProject& project) {
    WriteScript(project, FileInFolder(m_context.WorkDir(), "temp.scr"));
    // The CAD program is started even when the script could not be written.
    m_scr.Launch(m_strCadPath, m_context.Shell());
}

bool CCadExporter::WriteScript(CProject& project, const std::string& strScriptPath) {
    // Draw runs even when Open failed, and Close is evaluated before bOpened, so the file is
    // closed in every case; the result is true only when both succeeded.
    const bool bOpened = m_scr.Open(strScriptPath);
    Draw(project, m_scr);
    return m_scr.Close() && bOpened;
}

// Resets the per-export state, then draws each subsystem into a drawing of its own. The
// connection-point cache m_blockPoints is cleared here once, so it is shared by all subsystems of
// one export.
void CCadExporter::Draw(CProject& project, CDrawingSink& sink) {
    m_pOut = &sink;
    m_pProject = &project;
    m_pSettings = project.GetSettings();
    m_pSystemList = project.GetSystemList();
    m_pPower = std::make_unique<CPowerSupplyReportHelper>(m_context, project);
    m_layouts.clear();
    m_blockPoints.clear();
    // Reserving up front keeps the vector from reallocating while layouts are added, so the
    // addresses of earlier layouts stay put.
    m_layouts.reserve(m_pSystemList->m_subsystemList.size());
    for (auto& pSub : m_pSystemList->m_subsystemList) {
        m_pOut->BeginDrawing(pSub->m_strName);
        m_pOut->ObjectSnapOff();
        for (const char* layer : {"0_Devices", "1_Cooling", "2_Control", "3_Electricity"}) m_pOut->MakeLayer(layer);
        m_layouts.emplace_back();
        m_pLayout = &m_layouts.back();
        // Layout must come before drawing: DrawNode reads the indoor positions, and LevelY reads
        // the m_dHeight that LayoutSubsystem sets.
        LayoutSubsystem(*pSub);
        DrawSubsystem(*pSub);
        m_pOut->EndDrawing();
    }
    m_pLayout = nullptr;
}

// ---- layout ----

void CCadExporter::LayoutSubsystem(CSubAirConditionSystem& subsystem) {
    CCadLayout& layout = *m_pLayout;
    // The reset gives the default extent 80..80 even when the layout was used before.
    layout = CCadLayout();
    // The depth counts the levels of the tree that have children, plus one; a subsystem without a
    // root has depth 0.
    layout.m_nDepth = subsystem.m_pRoot ? Place(*subsystem.m_pRoot, 80, 50) : 0;
    // With the default sizes each level adds 23 (8 + 15) to a fixed 177, so depth 3 gives 69 + 177
    // = 246. The width is the x of the rightmost indoor unit.
    layout.m_dHeight = (ITEM_SPACE + 15) * layout.m_nDepth + 110 + IDU_HEIGHT + 30 + 15 + 10;
    layout.m_dWidth = layout.m_nRight;

    m_pOut->SetLayer("1_Cooling");
    m_pOut->Limits(0, 0, layout.m_dWidth, layout.m_dHeight);
    m_pOut->ZoomAll();
    m_pOut->LinetypeScale(0.5);
    m_pOut->Color(5);
}

// Places only indoor units. Wherever a unit sits in the tree, it takes the next slot of a single
// row at y0 + IDU_HEIGHT; with the defaults, unit n (from 0) stands at x = 23n + 120, y = 62.
// Children that are neither indoor units nor have children stay unplaced. Returns the depth from
// this node: a node whose children are all leaves gives 2, and root → branch → units gives 3.
int CCadExporter::Place(CDeviceNode& node, double x0, double y0) {
    if (node.m_childList.empty()) return 1;
    CCadLayout& layout = *m_pLayout;
    int nResult = 1;
    for (auto& pChild : node.m_childList) {
        if (pChild->m_nKind == NODE_IDU) {
            const double x = (ITEM_SPACE + IDU_WIDTH) * layout.m_nCadIDUCount + x0 + 40;
            const double y = y0 + IDU_HEIGHT;
            layout.m_positions[pChild.get()] = {x, y};
            // m_nRight follows the last unit's insertion x, truncated to int: three units at 120,
            // 143 and 166 give a right edge of 166.
            layout.m_nRight = static_cast<int>(std::max(static_cast<double>(layout.m_nRight), x));
            layout.m_listCadIDUs.push_back(pChild.get());
            ++layout.m_nCadIDUCount;
        } else if (!pChild->m_childList.empty()) {
            // Sub-joints get the same x0 and y0, so nesting never shifts units; only the running
            // count does.
            nResult = std::max(nResult, Place(*pChild, x0, y0));
        }
    }
    return nResult + 1;
}

// Level 0, the root, sits 110 below the top, and each deeper level is 23 lower with the default
// spacing. A height of 246 gives 136, 113 and 90 for levels 0 to 2.
double CCadExporter::LevelY(int nLevel) const {
    return m_pLayout->m_dHeight - 60 - 50 - (ITEM_SPACE + 15) * nLevel;
}

// ---- drawing ----

void CCadExporter::DrawSubsystem(CSubAirConditionSystem& subsystem) {
    m_pOut->SetLayer("1_Cooling");
    m_pipeSpecs.Clear();  // labels start again at P001 in every drawing
    // The tree is drawn first because it fills m_pipeSpecs and, through DrawOutdoorUnit, the
    // module positions and points that DrawElectrical reads.
    if (subsystem.m_pRoot) DrawNode(*subsystem.m_pRoot, 0);
    m_pOut->SetLayer("3_Electricity");
    DrawElectrical(subsystem);
    m_pOut->SetLayer("0_Devices");
    const double dHeight = m_pLayout->m_dHeight;
    // The tables are drawn after the tree so they list every label it produced; they start 60
    // below the top, under the title at 10 below.
    DrawPipeTables(*m_pOut, m_pipeSpecs, 10, dHeight - 60,
                   {m_context.Text(277), m_context.Text(278), m_context.Text(293), m_bChinese != 0});
    DrawTitle(10, dHeight - 10, m_context.Text(101) + ":" + subsystem.m_strName);
    DrawFoot(m_pLayout->m_dWidth - 10, 10);
}

// Dispatches by node kind. a and b carry the parent's insertion point for the kinds placed
// relative to it: a CHS uses a as its x, and a water tank offsets from both. The other kinds
// ignore them.
void CCadExporter::DrawNode(CDeviceNode& node, int nLevel, double a, double b) {
    switch (node.m_nKind) {
        case NODE_ODU:
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: DrawJointOrOutdoor(node, nLevel); break;
        case NODE_IDU: {
            // An indoor unit keeps the position Place gave it; only its CHS children are drawn
            // from here.
            const CCadPoint pos = m_pLayout->PositionOf(&node);
            m_pOut->SetLayer("0_Devices");
            DrawIndoorBlock(node, pos.x, pos.y);
            m_pOut->SetLayer("1_Cooling");
            for (auto& pChild : node.m_childList)
                if (pChild->m_nKind == NODE_CHS) DrawNode(*pChild, nLevel + 1, pos.x, pos.y);
            break;
        }
        case NODE_CHS: {
            // A CHS stands at its indoor unit's x, 45 above the line of its own level. LoadBlock
            // is called only to cache the block's connection points; its result is not kept.
            const double y = LevelY(nLevel) + 45;
            LoadBlock(NODE_CHS, CadBlockFileName(NODE_CHS), a, y);
            m_pLayout->m_positions[&node] = {a, y};
            m_pOut->SetLayer("0_Devices");
            m_pOut->InsertBlock(m_strBlockFolder + "CHS.dwg", a, y, 1, 1, 0, {TrimText(node.GetModel())});
            m_pOut->SetLayer("1_Cooling");
            break;
        }
        case NODE_HYDROBOX: {
            // Centred on the laid-out extent with integer division, then shifted 51 right: the
            // extent 80..166 gives 123 + 51 = 174.
            const double x = (m_pLayout->m_nLeft + m_pLayout->m_nRight) / 2 + 51;
            const double y = LevelY(nLevel) + 55;
            LoadBlock(NODE_HYDROBOX, CadBlockFileName(NODE_HYDROBOX), x, y);
            m_pLayout->m_positions[&node] = {x, y};
            m_pOut->SetLayer("0_Devices");
            m_pOut->InsertBlock(m_strBlockFolder + "HydroBox.dwg", x, y, 1, 1, 0, {TrimText(node.GetModel())});
            m_pOut->SetLayer("1_Cooling");
            m_pOut->Color(10);
            const CControlUnitInfo& control = *node.m_pControlInfo;
            const std::string strLabel = m_pipeSpecs.GetPipeLabel(control.m_dWaterDia2, control.m_dWaterDia1, 0, 0);
            m_pOut->DashedLineWithText(strLabel, x - 20, y - 7.5, x, y - 7.5, 4);
            if (control.m_nValveCount > 0) {
                m_pOut->Color(4);
                m_pOut->Text("Solenoid valve", x + 30, y + 3, 4, 0);
                m_pOut->Text(StrFormat("VLS7HD31M5:%d", control.m_nValveCount), x + 30, y - 5, 4, 0);
            }
            m_pOut->Color(5);
            for (auto& pChild : node.m_childList) {
                if (pChild->m_nKind != NODE_WATERTANK) continue;
                // The loop stops at the first water tank whether or not that tank was drawn, so
                // any later tank is never drawn.
                if (pChild->m_pControlInfo->m_bHasSizes) DrawNode(*pChild, nLevel + 1, x, y);
                break;  // only the first tank counts
            }
            break;
        }
        case NODE_WATERTANK: {
            // Placed 135 to the right of and 6 above the hydro box passed in as a and b.
            const double x = a + 135;
            const double y = b + 6;
            LoadBlock(NODE_WATERTANK, CadBlockFileName(NODE_WATERTANK), x, y);
            m_pLayout->m_positions[&node] = {x, y};
            m_pOut->SetLayer("0_Devices");
            m_pOut->InsertBlock(m_strBlockFolder + "WaterTank.dwg", x, y, 1, 1, 0, {TrimText(node.GetModel())});
            m_pOut->SetLayer("1_Cooling");
            const CControlUnitInfo& control = *node.m_pControlInfo;
            // The size texts appear only when both the metric and the inch size are given.
            if (!control.m_strSizeMm.empty() && !control.m_strSizeInch.empty()) {
                m_pOut->Color(4);
                m_pOut->Text("mm:" + control.m_strSizeMm, x - 35, y - 3, 4, 0);
                m_pOut->Text("inch:" + control.m_strSizeInch, x - 35, y - 10, 4, 0);
                m_pOut->Color(5);
            }
            break;
        }
        default: break;  // empty outlets draw nothing
    }
}

// Draws the children first so their positions exist. A joint then stands at the x of its leftmost
// placed child, while an outdoor unit stands at the centre of the extent instead. Pipes run from
// the block's connection point i along this node's level line to above each child, then down to
// the child.
void CCadExporter::DrawJointOrOutdoor(CDeviceNode& node, int nLevel) {
    double dMinX = 1e8;
    for (auto& pChild : node.m_childList) {
        DrawNode(*pChild, nLevel + 1);
        // Empty outlets draw nothing and have no position to stand above.
        if (m_pLayout->IsPlaced(pChild.get())) dMinX = std::min(dMinX, m_pLayout->PositionOf(pChild.get()).x);
    }
    const double y = LevelY(nLevel);
    // A joint with nothing but empty outlets stands at the left of the laid-out extent rather than
    // far outside the drawing.
    double x = dMinX < 1e8 ? dMinX : m_pLayout->m_nLeft;
    // Stays default when the outdoor unit has no record, because DrawOutdoorUnit then returns
    // before assigning it.
    CCadBlockRef block;
    if (node.m_nKind == NODE_ODU) {
        // Integer division, as for the hydro box: the extent 80..166 puts the outdoor unit at 123.
        x = (m_pLayout->m_nLeft + m_pLayout->m_nRight) / 2;
        m_pLayout->m_positions[&node] = {x, y};
        m_pOut->SetLayer("0_Devices");
        DrawOutdoorUnit(node, x, y, block);
        m_pOut->SetLayer("1_Cooling");
    } else {
        m_pLayout->m_positions[&node] = {x, y};
        block = LoadBlock(node.m_nKind, CadBlockFileName(node.m_nKind), x, y);
        m_pOut->SetLayer("0_Devices");
        // Joint blocks take the model and the trimmed name as their two attribute values.
        m_pOut->InsertBlock(m_strBlockFolder + block.m_strFile, x, y, 1, 1, 0, {node.GetModel(), TrimText(node.GetName())});
        m_pOut->SetLayer("1_Cooling");
    }

    const bool bHeatRecovery = m_pSettings->IsHeatRecovery();
    // i is the connection point index. It advances for every child except hydro boxes and water
    // tanks, unplaced children included, so it follows the child's place in the list.
    int i = 0;
    for (auto& pChild : node.m_childList) {
        CDeviceNode& child = *pChild;
        if (child.m_nKind == NODE_HYDROBOX || child.m_nKind == NODE_WATERTANK) continue;
        // No pipe runs to an empty outlet (it has no position; a line would end at the origin).
        if (!m_pLayout->IsPlaced(&child)) {
            ++i;
            continue;
        }
        double dDia1 = 0, dDia2 = 0;
        child.GetDiameters(dDia1, dDia2);
        const double dLength = child.GetLength();
        std::string strMain;
        std::string strExtra;
        // Without heat recovery every pipe gets a two-pipe label with its length. With heat
        // recovery, an indoor unit shows its CHS pipes as the main label and its three-pipe run as
        // extra text, 8 below the level line.
        if (!bHeatRecovery) {
            strMain = m_pipeSpecs.GetPipeLabel(dDia1, dDia2, dLength, 0);
        } else if (child.m_nKind == NODE_IDU) {
            strExtra = m_pipeSpecs.GetPipeLabel(dDia1, dDia2, dLength, child.GetDia3());
            strMain = m_pipeSpecs.GetPipeLabel(child.m_dChsDia1, child.m_dChsDia2, child.m_dChsLength, 0);
        } else {
            // Joints and headers carry the three pipes that feed them.
            strMain = m_pipeSpecs.GetPipeLabel(dDia1, dDia2, dLength, child.GetDia3());
        }
        const CCadPoint childPos = m_pLayout->PositionOf(&child);
        m_pOut->Color(10);
        // Only the x of the connection point is used; the horizontal run stays on the level line
        // y.
        const CCadPoint p = block.Point(i);
        m_pOut->DashedLine(p.x, y, childPos.x, y);
        m_pOut->DashedLineWithText(strMain, childPos.x, y, childPos.x, childPos.y, 4);
        if (!strExtra.empty()) m_pOut->Text(strExtra, childPos.x + 1, y - 8, 4, 0);
        m_pOut->Color(5);
        ++i;
    }
}

// Returns a reference to a block at an insertion point. The connection offsets of each block file
// are parsed once, from that file name's entry in the [dwg] section of the profile or from the
// default text, and stay cached until the next Draw. An empty file name gives a reference without
// offsets and skips the lookup.
CCadBlockRef CCadExporter::LoadBlock(int nKind, const std::string& strFile, double x, double y) {
    CCadBlockRef block;
    block.m_nKind = nKind;
    block.m_strFile = strFile;
    block.m_dX = x;
    block.m_dY = y;
    if (strFile.empty()) return block;
    auto it = m_blockPoints.find(strFile);
    if (it == m_blockPoints.end()) {
        std::string text = m_context.Settings().ReadProFileValue("dwg", strFile, DefaultConnectionPointText());
        it = m_blockPoints.emplace(strFile, ParseConnectionPoints(text)).first;
    }
    block.m_offsets = it->second;
    return block;
}

void CCadExporter::DrawIndoorBlock(CDeviceNode& unit, double x, double y) {
    // Called only to cache the connection points of IDU.dwg, which the wiring reads later.
    LoadBlock(NODE_IDU, "IDU.dwg", x, y);
    const CDeviceIDUInfo* pRecord = m_pSystemList->FindIDURecord(unit.GetModel());
    // Fallbacks for a model without a record: dashes, and a conductor count of 3.
    std::string strPhase = "-", strBreaker = "-", strCount = "3", strSection = "-";
    if (pRecord) {
        strPhase = ConductorText(*pRecord);
        strBreaker = pRecord->m_strBreaker + " A";
        strCount = StrFormat("%d", pRecord->m_nPLineCount);
        strSection = StrFormat("%.2f", pRecord->m_dPLineDia);
    }
    // The attribute order of IDU.dwg is address, name, model, conductors, breaker, count, section.
    m_pOut->InsertBlockUnit(m_strBlockFolder + "IDU.dwg", x, y, 0,
                          {unit.GetAddress(), TrimText(unit.GetName()), unit.GetModel(), strPhase, strBreaker, strCount,
                           strSection});
}

void CCadExporter::DrawTitle(double x, double y, const std::string& strTitle) {
    // Title attributes, in order: project name, the spare slot, contract number, sheet "1/1" and
    // the subsystem title.
    m_pOut->InsertBlockUnit(m_strBlockFolder + "title.dwg", x, y, 0,
                          {TrimText(m_pSettings->m_strProjectName), m_strSpare, TrimText(m_pSettings->m_strContractNo),
                           "1/1", strTitle});
}

void CCadExporter::DrawFoot(double x, double y) {
    // Footer attributes, in order: the spare slot, the design date as year/month/day after its
    // label, then the four texts from SetFooterTexts.
    m_pOut->InsertBlockUnit(m_strBlockFolder + "foot.dwg", x, y, 0,
                          {m_strSpare, m_context.Text(238) + ":" + FormatOleDate(m_pSettings->m_dtDesign, "%Y/%m/%d"),
                           m_footerTexts[0], m_footerTexts[1], m_footerTexts[2], m_footerTexts[3]});
}

// ---- outdoor unit and module row ----

void CCadExporter::DrawOutdoorUnit(CDeviceNode& root, double x, double y, CCadBlockRef& blockRef) {
    // Clears the previous subsystem's outdoor state before any early return, so a missing record
    // leaves empty lists rather than stale points.
    m_unitPositions.clear();
    m_controlPoints.clear();
    m_refrigerantPoints.clear();
    m_powerPoints.clear();
    m_pOutdoorRoot = &root;
    const CDeviceODUInfo* pRecord = m_pSystemList->FindODURecord(root.GetModel());
    if (!pRecord) return;

    // A single unit gets one block, stored in m_unitPositions under its model, which is the key
    // DrawBoardWiring uses for non-combination units. It adds no power point, and neither frame
    // nor power chain follows.
    if (!pRecord->m_bCombination) {
        const std::string strFile = CadBlockFileName(NODE_ODU, BoardsOf(pRecord), false);
        blockRef = LoadBlock(NODE_ODU, strFile, x, y);
        const COutdoorTexts t = OutdoorTextsOf(pRecord);
        m_pOut->InsertBlockUnit(m_strBlockFolder + strFile, x, y, 0,
                              {TrimText(root.GetName()), t.m_strSupply, t.m_strPhases, root.GetModel(), root.GetAddress(),
                               t.m_strSection, t.m_strConductors, t.m_strCount, t.m_strBreaker});
        m_unitPositions[root.GetModel()] = {x, y};
        // Point 4 feeds the control list and point 0 the refrigerant list; the module branch below
        // uses the same indices.
        m_controlPoints.push_back(blockRef.Point(4));
        m_refrigerantPoints.push_back(blockRef.Point(0));
        return;
    }

    // Drawn from the last module to the first, in the order the outdoor unit keeps them.
    std::vector<std::string> modules = root.GetModuleOrder(*pRecord);
    std::reverse(modules.begin(), modules.end());
    const int M = static_cast<int>(modules.size());
    const std::vector<std::string> kits = ModuleBranchKits(root);
    std::map<std::string, int> counts;
    for (int i = 0; i < M; ++i) {
        const std::string& strModule = modules[static_cast<size_t>(i)];
        // Modules stand 65 apart, the first at x itself.
        const double xi = x + 65 * i;
        if (i == 0) m_firstModule = {xi, y};
        if (i == M - 1) m_lastModule = {xi, y};

        // A model used more than once is known as model*0, model*1 … in drawing order.
        int& nCount = counts[strModule];
        // Naming trace for A, A, A: the first A is stored as A. The second finds A, renames it to
        // A*0 and stores A*1. The third looks up A*1, finds it and stores A*2.
        const std::string strName = nCount > 1 ? StrFormat("%s*%d", strModule.c_str(), nCount - 1) : strModule;
        if (!m_unitPositions.count(strName)) {
            m_unitPositions[strName] = {xi, y};
        } else {
            if (nCount == 1) {
                CCadPoint first = m_unitPositions[strName];
                m_unitPositions.erase(strName);
                m_unitPositions[strModule + "*0"] = first;
            }
            m_unitPositions[StrFormat("%s*%d", strModule.c_str(), nCount)] = {xi, y};
        }

        // A module without a record of its own is still named and spaced, but it gets no block and
        // no points, so the point lists can be shorter than the module count.
        const CDeviceODUInfo* pModule = m_pSystemList->FindODURecord(strModule);
        if (pModule) {
            const std::string strFile = CadBlockFileName(NODE_ODU, BoardsOf(pModule), true);
            CCadBlockRef block = LoadBlock(NODE_ODU, strFile, xi, y);
            // The first module's block becomes blockRef, whose points the caller uses for the pipe
            // connections.
            if (i == 0) blockRef = block;
            const COutdoorTexts t = OutdoorTextsOf(pModule);
            m_pOut->InsertBlockUnit(m_strBlockFolder + strFile, xi, y, 0,
                                  {t.m_strSupply, t.m_strPhases, strModule, t.m_strSection, t.m_strConductors,
                                   t.m_strCount, t.m_strBreaker});
            // Point 5 is where the power chain attaches.
            m_powerPoints.push_back(block.Point(5));
            m_controlPoints.push_back(block.Point(4));
            m_refrigerantPoints.push_back(block.Point(0));
        }
        ++nCount;

        // A branch kit block goes between each pair of modules, 6 left of and 10 below the module.
        // Kits are taken in reverse index order to match the reversed modules: with three modules,
        // module 0 shows kit 2 and module 1 shows kit 1. A missing kit leaves the text empty.
        if (i < M - 1) {
            const size_t nKit = static_cast<size_t>(M - 1 - i);
            const std::string strKit = nKit < kits.size() ? TrimText(kits[nKit]) : std::string();
            m_pOut->InsertBlockUnit(m_strBlockFolder + "MSB.dwg", xi - 6, y - 10, 0, {strKit});
        }
    }
    if (M > 1) {
        DrawModuleFrame(root.GetModel());
        DrawPowerChain(pRecord);
    }
}

// Draws a rectangle 30 beyond the outer modules, 40 above and 15 below them, truncated to int. A
// first module at (123, 136) and a last at x 253 give 93..283 by 121..176, with the model text at
// x 168 on the top edge.
void CCadExporter::DrawModuleFrame(const std::string& strModel) {
    m_pOut->Color(201);
    m_pOut->SetLayer("1_Cooling");
    const int L = static_cast<int>(m_firstModule.x - 30);
    const int T = static_cast<int>(m_firstModule.y + 40);
    const int B = static_cast<int>(m_firstModule.y - 15);
    const int R = static_cast<int>(m_lastModule.x + 30);
    m_pOut->Line(L, T, R, T);
    m_pOut->Line(R, T, R, B);
    m_pOut->Line(R, B, L, B);
    m_pOut->Line(L, B, L, T);
    m_pOut->Color(4);
    m_pOut->Text(strModel, L + (R - L) / 2 - 20, T, 4, 0);
}

// Joins the modules' power points in order, then runs 65 to the right of the last one to the fuse
// block. The fuse shows the combination's supply, phases and breaker, the breaker already ending
// in " A".
void CCadExporter::DrawPowerChain(const CDeviceODUInfo* pCombination) {
    m_pOut->Color(7);
    m_pOut->SetLayer("3_Electricity");
    for (size_t k = 1; k < m_powerPoints.size(); ++k)
        m_pOut->Line(m_powerPoints[k - 1].x, m_powerPoints[k - 1].y, m_powerPoints[k].x, m_powerPoints[k].y);
    if (m_powerPoints.empty()) return;
    const CCadPoint p = m_powerPoints.back();
    m_pOut->Line(p.x, p.y, p.x + 65, p.y);
    if (pCombination) {
        const COutdoorTexts t = OutdoorTextsOf(pCombination);
        m_pOut->InsertBlockUnit(m_strBlockFolder + "FUSE.DWG", p.x + 65, p.y, 0,
                              {t.m_strSupply, t.m_strPhases, t.m_strBreaker});
    }
}

// ---- power and control wiring ----

CCadBlockRef CCadExporter::IndoorBlockAt(const CDeviceNode* pUnit) {
    // The unit's block is taken at its laid-out position; an unplaced unit resolves to the default
    // point.
    const CCadPoint pos = m_pLayout->PositionOf(pUnit);
    return LoadBlock(NODE_IDU, "IDU.dwg", pos.x, pos.y);
}

void CCadExporter::DrawElectrical(CSubAirConditionSystem& subsystem) {
    const std::string& strName = subsystem.m_strName;
    // The figures are the same for every unit of the subsystem: worked out (and any warning shown) once.
    const int nWires = m_pPower->GetWireCount(strName);
    const double dSection = m_pPower->GetCableSection(strName);
    const std::string strBreaker = m_pPower->GetBreakerText(strName);

    // last ends as point 1 of the last indoor unit, where the supply fuse goes; with no units it
    // stays the default point.
    CCadPoint last;
    int n = 0;
    for (CDeviceNode* pUnit : m_pLayout->m_listCadIDUs) {
        last = IndoorBlockAt(pUnit).Point(1);
        // The first unit gets no cable marker; each later unit gets an ElectricLine block with the
        // wire count and section at its point 1.
        if (n >= 1) {
            m_pOut->SetLayer("3_Electricity");
            m_pOut->InsertBlock(m_strBlockFolder + "ElectricLine.dwg", last.x, last.y, 1, 1, 0,
                              {StrFormat("%d", nWires), StrFormat("%.02f", dSection)});
        }
        ++n;
    }

    // With fewer than two boards, one control chain runs to the outdoor unit; otherwise each board
    // gets its own chain.
    if (subsystem.TotalBoardCount() < 2)
        DrawSingleBoardWiring(subsystem);
    else
        DrawBoardWiring(subsystem);

    // Selects the electrical layer again because the wiring left the control layer active.
    m_pOut->SetLayer("3_Electricity");
    const int nFrequency = m_pSettings->m_nFrequency;
    std::string strSupply, strPhase;
    // Five wires mean a three-phase 380 V supply; any other count is shown as 220 V.
    if (nWires == 5) {
        strSupply = StrFormat("%dV/%dHz", 380, nFrequency);
        strPhase = "3N~";
    } else {
        strSupply = StrFormat("%dV/%dHz", 220, nFrequency);
        strPhase = "2N~";
    }
    m_pOut->InsertBlockUnit(m_strBlockFolder + "FUSE.DWG", last.x, last.y, 0, {strSupply, strPhase, strBreaker + " A"});
}

// Links point 2 of each indoor unit in the given order and returns point 3 of the first unit,
// where the route to the outdoor unit starts. With two or more units, each point first drops by 5
// × nOffset so parallel chains stay apart; a single unit draws nothing. An empty list only
// switches the layer and returns the default point.
CCadPoint CCadExporter::DrawControlChain(const std::vector<CDeviceNode*>& units, int nOffset) {
    m_pOut->SetLayer("2_Control");
    if (units.empty()) return {};
    std::vector<CCadPoint> points;
    points.reserve(units.size());
    for (CDeviceNode* pUnit : units) points.push_back(IndoorBlockAt(pUnit).Point(2));
    const CCadPoint b = IndoorBlockAt(units.front()).Point(3);
    if (points.size() >= 2) {
        for (CCadPoint& p : points) {
            m_pOut->Line(p.x, p.y, p.x, p.y - 5 * nOffset);
            p.y -= 5 * nOffset;
        }
        for (size_t k = 1; k < points.size(); ++k)
            m_pOut->Line(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y);
    }
    return b;
}

// Routes from b to a: a short diagonal and a step to 9 left of b, down to the route line at yRoute
// − 5 × nOffset, across to a's x and then up to a. nOffset 2 puts the run 10 below yRoute.
void CCadExporter::DrawControlRoute(CCadPoint a, double yRoute, CCadPoint b, int nOffset) {
    const double y = yRoute - 5 * nOffset;
    m_pOut->Line(b.x, b.y, b.x - 4, b.y - 5);
    m_pOut->Line(b.x - 4, b.y - 5, b.x - 9, b.y - 5);
    m_pOut->Line(b.x - 9, b.y - 5, b.x - 9, y);
    m_pOut->Line(b.x - 9, y, a.x, y);
    m_pOut->Line(a.x, y, a.x, a.y);
}

void CCadExporter::DrawSingleBoardWiring(CSubAirConditionSystem& subsystem) {
    const std::vector<CDeviceNode*>& units = m_pLayout->m_listCadIDUs;
    // The chain is drawn before the check below; with no units it only switches the layer. The
    // route ends at point 1 of the single-board outdoor block at the root's position, at that
    // point's own height.
    const CCadPoint b = DrawControlChain(units, 0);
    if (units.empty() || !subsystem.m_pRoot) return;  // nothing to connect
    const CCadPoint pos = m_pLayout->PositionOf(subsystem.m_pRoot.get());
    const CCadPoint a = LoadBlock(NODE_ODU, CadBlockFileName(NODE_ODU, 1, false), pos.x, pos.y).Point(1);
    DrawControlRoute(a, a.y, b, 0);
}

// Groups the board assignments by outdoor unit, draws one control chain per board and routes it to
// that board's terminal on the unit's block. V counts boards across all groups, so each route gets
// an offset 5 lower than the one before.
void CCadExporter::DrawBoardWiring(CSubAirConditionSystem& subsystem) {
    struct CBoard {
        int m_nIndex = 0;
        std::vector<CDeviceNode*> m_units;
    };
    const CDeviceODUInfo* pRecord = m_pSystemList->FindODURecord(subsystem.m_pRoot->GetModel());
    const bool bCombination = pRecord && pRecord->m_bCombination;
    std::map<std::string, std::vector<CBoard>> groups;  // unit name → its boards
    // Each entry names a board and the units on it. The units are matched by name among the
    // laid-out indoor units and ordered left to right.
    for (const auto& [strBoard, names] : subsystem.m_mapBoardAssign) {
        CBoard board;
        for (const std::string& strUnit : names)
            for (CDeviceNode* pUnit : m_pLayout->m_listCadIDUs)
                if (pUnit->GetName() == strUnit) board.m_units.push_back(pUnit);
        std::stable_sort(board.m_units.begin(), board.m_units.end(), [&](CDeviceNode* p, CDeviceNode* q) {
            return m_pLayout->PositionOf(p).x < m_pLayout->PositionOf(q).x;
        });
        // A board key is read as the unit name, "__", then a number after the last "CB":
        // "X*1__CB2" gives unit X*1 and index 2. Without "__" the unit name is empty, and without
        // "CB" the index is 0.
        const size_t nSep = strBoard.find("__");
        std::string strUnitName = nSep == std::string::npos ? std::string() : strBoard.substr(0, nSep);
        // For a single outdoor unit, every board belongs to the root model, the key under which
        // DrawOutdoorUnit stored its position.
        if (!bCombination) strUnitName = subsystem.m_pRoot->GetModel();
        const size_t nCb = strBoard.rfind("CB");
        board.m_nIndex = nCb == std::string::npos ? 0 : ParseInt(strBoard.substr(nCb + 2));
        groups[strUnitName].push_back(std::move(board));
    }

    int V = 0;
    for (auto& [strUnitName, boards] : groups) {
        std::stable_sort(boards.begin(), boards.end(),
                         [](const CBoard& p, const CBoard& q) { return p.m_nIndex < q.m_nIndex; });
        // The model is the unit name before "*", so the module copies A*0 and A*1 both find A's
        // record.
        const std::string strModel = strUnitName.substr(0, strUnitName.find('*'));
        const int n = BoardsOf(m_pSystemList->FindODURecord(strModel));
        auto itPos = m_unitPositions.find(strUnitName);
        // A unit missing from m_unitPositions is wired at the default point.
        const CCadPoint pos = itPos == m_unitPositions.end() ? CCadPoint{} : itPos->second;
        const CCadBlockRef k = LoadBlock(NODE_ODU, CadBlockFileName(NODE_ODU, n, true), pos.x, pos.y);
        for (const CBoard& board : boards) {
            const int j = board.m_nIndex;
            // Board 0 uses point 1, and board j uses point j + 5, so board 1 uses point 6. Its
            // stub runs 5 × j to the left to keep the board routes apart.
            const CCadPoint t = j == 0 ? k.Point(1) : k.Point(j + 5);
            m_pOut->Line(t.x, t.y, t.x - 5 * j, t.y);
            const CCadPoint a{t.x - 5 * j, t.y};
            const double yRoute = k.Point(1).y;
            if (!board.m_units.empty()) {
                const CCadPoint b = DrawControlChain(board.m_units, V);
                DrawControlRoute(a, yRoute, b, V);
            }
            // V advances even for a board without units, so the offsets follow board order.
            ++V;
        }
    }

    // Combination modules are also joined to each other, in module order: dashed refrigerant lines
    // through point 0 and control lines through point 4.
    if (bCombination) {
        m_pOut->Linetype("DASHED");
        m_pOut->Color(10);
        m_pOut->SetLayer("1_Cooling");
        for (size_t i = 1; i < m_refrigerantPoints.size(); ++i)
            m_pOut->Line(m_refrigerantPoints[i - 1].x, m_refrigerantPoints[i - 1].y, m_refrigerantPoints[i].x,
                       m_refrigerantPoints[i].y);
        // The linetype returns to continuous so that later lines are not dashed.
        m_pOut->Linetype("CONTINUOUS");
        m_pOut->Color(5);
        m_pOut->SetLayer("2_Control");
        for (size_t i = 1; i < m_controlPoints.size(); ++i)
            m_pOut->Line(m_controlPoints[i - 1].x, m_controlPoints[i - 1].y, m_controlPoints[i].x, m_controlPoints[i].y);
    }
}
