/*
 * Reads and writes the project file in one fixed order: font, version, document counters,
 * settings, subsystem trees, then the power-supply, remote-monitoring and adapter-board blocks.
 * CProjectReader and CProjectWriter follow that order field for field. The reader fills a separate
 * CProject and a CDocHeader, and LoadProjectContents hands them to the document only after the
 * whole read succeeded, so a damaged file leaves the open project as it was. CLayout decides from
 * the stored version which fields a file carries, while the writer always writes every field under
 * kProjectFileVersion. Both sides take the heat-recovery flag from the settings block, and it
 * decides whether outdoor units carry a module list.
 */
#include "document/ProjectFile.h"

#include <set>

#include "base/Archive.h"
#include "base/CompoundFile.h"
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

constexpr const char* kClassSubsystem = "CSubAirConditionSystem";
constexpr const char* kClassNode = "CDeviceNode";
constexpr const char* kClassBranchInfo = "CDeviceBranchInfo";
constexpr size_t kFaceNameUnits = 31;  // the font's face-name field holds 32 units with the terminator
// Kinds are compared by number, and a stored kind above this one rejects the file.
constexpr int kLastNodeKind = NODE_WATERTANK;

// What each version carries. Unknown versions read with the oldest layout: every test false.
struct CLayout {
    int m_nVersion = 0;
    bool Known() const { return IsKnownFileVersion(m_nVersion); }
    int Effective() const { return Known() ? m_nVersion : 0; }
    // Not a threshold: every known version, 128 included, stores the unit system.
    bool HasUnitSystem() const { return Known(); }
    // Three tests match one version exactly: the climate text alone belongs to 128, and the
    // corrections and the board total belong to 344 only.
    bool HasClimateOnly() const { return Effective() == 128; }
    bool HasProjectTexts() const { return Effective() >= 192; }
    bool HasCorrections() const { return Effective() == 344; }
    bool HasHeightDiff() const { return Effective() >= 193; }
    // Example: version 193 has the project texts and the height difference but no select mode,
    // switch-box pipe or model blocks. Version 200 adds select mode, control extras and
    // components, and 320 adds the switch-box pipe and model blocks.
    bool HasSelectMode() const { return Effective() >= 200; }
    bool HasSwitchBoxPipe() const { return Effective() >= 320; }
    bool HasControlExtras() const { return Effective() >= 200; }
    bool HasComponents() const { return Effective() >= 200; }
    bool HasModelBlocks() const { return Effective() >= 320; }
    bool HasBoardTotal() const { return Effective() == 344; }
    bool HasOptionCodes() const { return Effective() >= 336; }
};

// Left, top, right, bottom, the same order as WriteRect; changing one side shifts every field read
// after it.
void ReadRect(CArchiveReader& ar, CRect& rc) {
    rc.left = ar.ReadInt();
    rc.top = ar.ReadInt();
    rc.right = ar.ReadInt();
    rc.bottom = ar.ReadInt();
}

void WriteRect(CArchiveWriter& ar, const CRect& rc) {
    ar.WriteInt(rc.left);
    ar.WriteInt(rc.top);
    ar.WriteInt(rc.right);
    ar.WriteInt(rc.bottom);
}

// ---------------------------------------------------------------------------------------------
// Reading

// Everything the document itself takes from the file, applied only after a complete read.
struct CDocHeader {
    CLogFont m_font;
    int m_nVersion = 0;
    std::string m_strCurrent;
    int m_bRemoteRequired = 1;
    int m_nNextIduNo = 1, m_nNextBranchNo = 1, m_nNextChsNo = 1;
    // Tells LoadProjectContents whether the file stored a unit system at all; when it did not, the
    // document keeps its own value. m_bHasElectric does the same for the electric flag.
    bool m_bHasUnitSystem = false;
    int m_bSI = 1;
    bool m_bHasElectric = false;
    int m_bElectricConfigured = 0;
    int m_bRemoteConfigured = 0;
};

class CProjectReader {
public:
    CProjectReader(CArchiveReader& ar, CVeliskDoc& doc, CProject& project, CDocHeader& header)
        : m_ar(ar), m_doc(doc), m_project(project), m_list(*project.GetSystemList()), m_header(header) {}

    // Mirrors CProjectWriter::Write step for step. The version is read second so that the layout
    // is set before any version-dependent field.
    void Read() {
        ReadFont();
        m_header.m_nVersion = m_ar.ReadInt();
        m_layout.m_nVersion = m_header.m_nVersion;
        m_header.m_strCurrent = m_ar.ReadText();
        m_header.m_bRemoteRequired = m_ar.ReadInt();
        m_header.m_nNextIduNo = m_ar.ReadInt();
        m_header.m_nNextBranchNo = m_ar.ReadInt();
        m_header.m_nNextChsNo = m_ar.ReadInt();
        // Unknown versions carry no unit-system field, so the settings block follows directly.
        if (m_layout.HasUnitSystem()) {
            m_header.m_bHasUnitSystem = true;
            m_header.m_bSI = m_ar.ReadInt();
        }
        ReadSettings();
        ReadSystemList();
        // Versions below 320 carry neither a power-supply block nor a board block;
        // ReadRemoteMonitor makes the same test inside.
        if (m_layout.HasModelBlocks()) ReadPowerSupply();
        ReadRemoteMonitor();
        if (m_layout.HasModelBlocks()) ReadBoards();
    }

private:
    // Five ints, eight bytes, then the face name, as WriteFont writes them.
    void ReadFont() {
        CLogFont& f = m_header.m_font;
        f.m_nHeight = m_ar.ReadInt();
        f.m_nWidth = m_ar.ReadInt();
        f.m_nEscapement = m_ar.ReadInt();
        f.m_nOrientation = m_ar.ReadInt();
        f.m_nWeight = m_ar.ReadInt();
        f.m_bItalic = m_ar.ReadByte();
        f.m_bUnderline = m_ar.ReadByte();
        f.m_bStrikeOut = m_ar.ReadByte();
        f.m_nCharSet = m_ar.ReadByte();
        f.m_nOutPrecision = m_ar.ReadByte();
        f.m_nClipPrecision = m_ar.ReadByte();
        f.m_nQuality = m_ar.ReadByte();
        f.m_nPitchAndFamily = m_ar.ReadByte();
        std::u16string face = Utf16FromUtf8(m_ar.ReadText());
        // Cut in UTF-16 units, not bytes: a 40-unit face name keeps its first 31.
        if (face.size() > kFaceNameUnits) face.resize(kFaceNameUnits);
        f.m_strFaceName = Utf8FromUtf16(face);
    }

    // Pairs field for field with WriteSettings.
    void ReadSettings() {
        CProjectSettings& s = *m_project.GetSettings();
        s.m_strProjectName = m_ar.ReadText();
        s.m_strContractNo = m_ar.ReadText();
        m_ar.ReadDate(s.m_dtDesign.m_nStatus, s.m_dtDesign.m_dDate);
        s.m_strLocation = m_ar.ReadText();
        s.m_nFrequency = m_ar.ReadInt();
        s.m_nPreserved1 = m_ar.ReadInt();
        s.m_strRefrigerant = m_ar.ReadText();
        s.m_nPreserved2 = m_ar.ReadInt();
        s.m_fPreserved = m_ar.ReadFloat();
        s.m_fInCoolDry = m_ar.ReadFloat();
        s.m_fInCoolRH = m_ar.ReadFloat();
        s.m_fInCoolWet = m_ar.ReadFloat();
        s.m_fOutCoolDry = m_ar.ReadFloat();
        s.m_fInHeatDry = m_ar.ReadFloat();
        s.m_fOutHeatDry = m_ar.ReadFloat();
        s.m_fOutHeatRH = m_ar.ReadFloat();
        s.m_fOutHeatWet = m_ar.ReadFloat();
        s.m_bCoolingLoad = m_ar.ReadWord();
        // Version 128 stores only the climate text. Version 192 and later add the location a
        // second time, the customer and designer texts, the series and the system type. The second
        // location overwrites the one read above.
        if (m_layout.HasClimateOnly()) {
            s.m_strClimate = m_ar.ReadText();
        } else if (m_layout.HasProjectTexts()) {
            s.m_strClimate = m_ar.ReadText();
            for (std::string* text : {&s.m_strLocation, &s.m_strCustName, &s.m_strCustTitle, &s.m_strCustCompany,
                                      &s.m_strCustAddress, &s.m_strCustPhone, &s.m_strCustFax, &s.m_strDesName,
                                      &s.m_strDesTitle, &s.m_strDesCompany, &s.m_strDesAddress, &s.m_strDesPhone,
                                      &s.m_strDesFax})
                *text = m_ar.ReadText();
            s.m_strSeries = m_ar.ReadText();
            s.m_nSystemType = m_ar.ReadInt();
        }
        // Taken once series and system type are known; ReadOutdoorRecords uses it for every
        // outdoor unit read later.
        m_bHeatRecovery = s.IsHeatRecovery();
    }

    void ReadSystemList() {
        m_list.m_strUnitCode = m_ar.ReadText();
        m_list.m_nNextSubsystemNo = m_ar.ReadInt();
        m_list.m_strCodePrefix = m_ar.ReadText();
        m_list.m_nNextCodeNo = m_ar.ReadInt();
        // Only version 344 stores the correction table; a repeated model keeps the values read
        // last.
        if (m_layout.HasCorrections()) {
            const uint32_t n = m_ar.ReadIntCount(4 + 8 * CAirConditionSystem::kCorrectionCount);
            for (uint32_t i = 0; i < n; ++i) {
                std::string model = m_ar.ReadText();
                CAirConditionSystem::CCorrection values{};
                for (double& v : values) v = m_ar.ReadDouble();
                m_list.m_mapCorrection[model] = values;
            }
        }
        const uint32_t count = m_ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i) {
            // Each subsystem record opens with its class tag; any other tag rejects the file.
            if (!m_ar.ReadObjectStart(kClassSubsystem)) m_ar.Fail("a subsystem is missing");
            ReadSubsystem();
        }
    }

    void ReadSubsystem() {
        std::string name = m_ar.ReadText();
        // Names identify subsystems everywhere (tabs, electrical entries, boards); two alike
        // would make the project ambiguous.
        if (m_subsystemsByName.count(name)) m_ar.Fail("two subsystems are named \"" + name + "\"");
        auto sub = std::make_unique<CSubAirConditionSystem>(&m_list, name);
        // Registered before its tree is read, so the power-supply and board blocks can find it by
        // name.
        m_subsystemsByName[name] = sub.get();
        sub->m_bModified = m_ar.ReadInt();
        sub->m_nFuncType = NormaliseFuncType(m_ar.ReadInt());
        // The stored root replaces the outlet and hot-water generator a new root starts with.
        sub->m_pRoot = std::make_unique<CDeviceNode>(&m_doc);
        sub->m_pRoot->m_nKind = NODE_ODU;
        sub->m_pRoot->m_nBitmapId = 151;
        sub->m_pRoot->m_strType = "Kt";
        CSubAirConditionSystem* pSub = sub.get();
        // The subsystem joins the new list before its tree is read. If the read fails later, it
        // goes with the rest of the unused project.
        m_list.m_subsystemList.push_back(std::move(sub));
        ReadNode(*pSub->m_pRoot, false);
        // The kind set above is overwritten by the stored one, so this checks the file's own
        // value.
        if (pSub->m_pRoot->m_nKind != NODE_ODU) m_ar.Fail("a subsystem's root is not an outdoor unit");
    }

    void ReadNode(CDeviceNode& node, bool bIsPipe) {
        // The guard spans the node's pipe and children, which are read through nested ReadNode
        // calls.
        CArchiveReader::CDepthGuard guard(m_ar);
        node.m_bReselect = m_ar.ReadInt();
        ReadRect(m_ar, node.m_rcTopLabel);
        ReadRect(m_ar, node.m_rcBottomLabel);
        ReadRect(m_ar, node.m_rcSideLabel);
        node.m_bHasPipe = m_ar.ReadWord();
        node.m_bNoFrame = m_ar.ReadWord();
        ReadRect(m_ar, node.m_rcNode);
        node.m_nKind = m_ar.ReadWord();
        if (node.m_nKind > kLastNodeKind) m_ar.Fail(StrFormat("unknown node kind %d", node.m_nKind));
        // A record read as a pipe must have the pipe kind, and a pipe-kind node may appear nowhere
        // else.
        if (bIsPipe != (node.m_nKind == NODE_PIPE)) m_ar.Fail(bIsPipe ? "a pipe is not of the pipe kind" : "a pipe stands where a unit belongs");
        node.m_dEquivLength = m_ar.ReadDouble();
        node.m_nPreserved1 = m_ar.ReadWord();
        node.m_nPreserved2 = m_ar.ReadWord();
        node.m_strType = m_ar.ReadText();
        node.m_nBitmapId = m_ar.ReadInt();
        node.m_strName = m_ar.ReadText();
        node.m_strSubsystem = m_ar.ReadText();
        node.m_dArea = m_ar.ReadDouble();
        node.m_dLoad = m_ar.ReadDouble();
        node.m_strRoom = m_ar.ReadText();
        node.m_dLength = m_ar.ReadDouble();
        node.m_nElbows = m_ar.ReadInt();
        node.m_dDia1 = m_ar.ReadDouble();
        node.m_dDia2 = m_ar.ReadDouble();
        node.m_dDia3 = m_ar.ReadDouble();
        node.m_dChsDia1 = m_ar.ReadDouble();
        node.m_dChsDia2 = m_ar.ReadDouble();
        const bool isBranch = node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10;
        if (isBranch) {
            // Branch data is never stored: only the tag; a loaded branch starts from zeros.
            m_ar.ReadObjectStart(kClassBranchInfo);
            node.m_pBranchInfo = std::make_unique<CDeviceBranchInfo>();
        }
        // Fields that older versions lack keep the values a new node starts with.
        if (m_layout.HasHeightDiff()) node.m_dHeightDiff = m_ar.ReadDouble();
        if (m_layout.HasSelectMode()) node.m_nSelectMode = m_ar.ReadInt();
        if (m_layout.HasSwitchBoxPipe()) {
            node.m_dChsLength = m_ar.ReadDouble();
            node.m_nChsElbows = m_ar.ReadInt();
        }
        // The four control texts come in every version; the extras and the optional size pair come
        // only from version 200 on.
        CControlUnitInfo& c = *node.m_pControlInfo;
        c.m_strAddress = m_ar.ReadText();
        c.m_strSystemCode = m_ar.ReadText();
        c.m_strUnitCode = m_ar.ReadText();
        c.m_strModel = m_ar.ReadText();
        if (m_layout.HasControlExtras()) {
            c.m_bFlag = m_ar.ReadBool();
            c.m_nValveCount = m_ar.ReadInt();
            c.m_dWaterDia1 = m_ar.ReadDouble();
            c.m_dWaterDia2 = m_ar.ReadDouble();
            c.m_bHasSizes = m_ar.ReadBool();
            if (c.m_bHasSizes) {
                c.m_strSizeMm = m_ar.ReadText();
                c.m_strSizeInch = m_ar.ReadText();
            }
        }
        // The pipe comes before the children, the order WriteNode writes them in.
        if (node.m_bHasPipe) {
            // A pipe holds neither a pipe nor children, so nesting through pipes stops after one
            // level.
            if (bIsPipe) m_ar.Fail("a pipe has a pipe of its own");
            node.m_pPipe = std::make_unique<CDeviceNode>(&m_doc);
            node.m_pPipe->m_pParent = &node;
            ReadNode(*node.m_pPipe, true);
        }
        ReadChildren(node);
        if (bIsPipe && !node.m_childList.empty()) m_ar.Fail("a pipe has children");
        // The outdoor module list follows the child list in the file, so it is read last.
        if (node.m_nKind == NODE_ODU) ReadOutdoorRecords(node);
        // For indoor units the record is only looked up; the result is not kept here.
        if (node.m_nKind == NODE_IDU && !c.m_strModel.empty()) m_list.GetIDURecord(c.m_strModel);
        // Pipes and empty outlets are not registered by name; every other node is registered under
        // its stored name.
        if (node.m_nKind != NODE_PIPE && node.m_nKind != NODE_EMPTY) m_list.RegisterName(node.m_strName, &node);
    }

    void ReadChildren(CDeviceNode& node) {
        const uint32_t count = m_ar.ReadCount();
        // Only outdoor units, branches and headers become the load parent, so below any other kind
        // the nearest such ancestor stays set. The previous value is restored once the list is
        // read.
        CDeviceNode* previous = m_doc.m_pLoadParent;
        const bool isParentKind = node.m_nKind == NODE_ODU || node.m_nKind == NODE_BRANCH2 ||
                                  node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10;
        if (isParentKind) m_doc.m_pLoadParent = &node;
        for (uint32_t i = 0; i < count; ++i) {
            if (!m_ar.ReadObjectStart(kClassNode)) m_ar.Fail("a child node is missing");
            auto child = std::make_unique<CDeviceNode>(&m_doc);
            // The parent is the node whose list holds the child, also below switch boxes and
            // hot-water generators; the tree is walked upwards through it.
            child->m_pParent = &node;
            CDeviceNode* pChild = child.get();
            node.m_childList.push_back(std::move(child));
            ReadNode(*pChild, false);
            // Outdoor units stand only at subsystem roots.
            if (pChild->m_nKind == NODE_ODU) m_ar.Fail("an outdoor unit stands inside a tree");
        }
        m_doc.m_pLoadParent = previous;
    }

    void ReadOutdoorRecords(CDeviceNode& node) {
        const std::string& model = node.GetModel();
        CDeviceODUInfo* pRecord = model.empty() ? nullptr : m_list.GetODURecord(model);
        if (pRecord)
            for (const auto& module : pRecord->m_componentList) m_list.GetODURecord(module);
        // Example: in a project without heat recovery, or for a unit whose record is no
        // combination, the file has no module list here. This matches WriteNode's condition; the
        // writer skips the layout test because it always writes the current version.
        if (m_layout.HasComponents() && m_bHeatRecovery && pRecord && pRecord->m_bCombination) {
            // The module order confirmed for this unit; the pipes and kits follow once the project is read.
            const uint32_t n = m_ar.ReadIntCount(4);
            node.m_moduleConnectionList.clear();
            for (uint32_t i = 0; i < n; ++i) {
                CModuleConnection module;
                module.m_strModel = m_ar.ReadText();
                m_list.GetODURecord(module.m_strModel);
                node.m_moduleConnectionList.push_back(std::move(module));
            }
        }
    }

    void ReadPowerSupply() {
        m_header.m_bHasElectric = true;
        m_header.m_bElectricConfigured = m_ar.ReadInt();
        CPowerSystem& power = *m_project.m_pPowerSystem;
        std::map<std::string, CSubsystemElectricSettings*> entries;
        // The number of electrical records is not stored: it equals the number of subsystems just
        // read.
        for (size_t i = 0; i < m_list.m_subsystemList.size(); ++i) {
            std::string name = m_ar.ReadText();
            const uint32_t n = m_ar.ReadIntCount(8);
            // A repeated name shares one entry. For a name without a subsystem, FindSubsystem
            // gives null, and that null is what CreateSettings receives.
            CSubsystemElectricSettings*& entry = entries[name];
            if (!entry) {
                CSubAirConditionSystem* pSub = FindSubsystem(name);
                power.m_settingsList.push_back(power.CreateSettings(pSub));
                entry = power.m_settingsList.back().get();
                entry->m_strSubsystem = name;
            }
            std::map<std::string, std::string, CUtf16Less> phases;
            for (uint32_t k = 0; k < n; ++k) {
                std::string unit = m_ar.ReadText();
                phases[unit] = m_ar.ReadText();
            }
            // An empty stored phase list keeps the phases the entry was created with.
            if (n != 0) entry->m_mapPhase = std::move(phases);
        }
    }

    void ReadRemoteMonitor() {
        CRemoteMonitorSystem& remote = *m_project.m_pRemoteMonitor;
        // Attached before any version test, so even a file without a remote block ends with the
        // monitor linked to the new list.
        remote.AttachSystemList();
        // Only version 344 stores the total of used boards.
        if (m_layout.HasBoardTotal()) remote.m_nTotalUsedBoards = m_ar.ReadInt();
        if (!m_layout.HasModelBlocks()) return;
        m_header.m_bRemoteConfigured = m_ar.ReadInt();
        // An unconfigured file stores nothing more of this block.
        if (m_header.m_bRemoteConfigured == 0) return;
        CRemoteMonitorSettings& settings = remote.m_settings;
        // The rows are rebuilt from the loaded subsystems. The stored used-board texts are then
        // copied onto rows found by name, and names without a row are dropped.
        settings.RebuildRows(false);
        const uint32_t n = m_ar.ReadIntCount(8);
        for (uint32_t i = 0; i < n; ++i) {
            std::string name = m_ar.ReadText();
            std::string used = m_ar.ReadText();
            auto row = settings.m_mapRows.find(name);
            if (row != settings.m_mapRows.end()) row->second[4] = used;
        }
        // From version 336 each option has its own code; earlier files hold a single legacy value
        // in their place.
        if (m_layout.HasOptionCodes()) {
            for (int& option : settings.m_nOptions) option = m_ar.ReadInt();
        } else {
            settings.m_nLegacyValue = m_ar.ReadInt();
        }
        settings.m_fDistance = m_ar.ReadFloat();
    }

    void ReadBoards() {
        // The writer stores false when the board check failed, and then no assignment follows.
        if (!m_ar.ReadBool()) return;
        const uint32_t nSubs = m_ar.ReadIntCount(8);
        for (uint32_t i = 0; i < nSubs; ++i) {
            std::string name = m_ar.ReadText();
            const uint32_t nBoards = m_ar.ReadIntCount(8);
            CBoardAssignment assignment;
            for (uint32_t b = 0; b < nBoards; ++b) {
                std::string board = m_ar.ReadText();
                const uint32_t nUnits = m_ar.ReadIntCount(4);
                // A board name repeated within one subsystem adds its units to the same list.
                std::vector<std::string>& units = assignment[board];
                for (uint32_t u = 0; u < nUnits; ++u) units.push_back(m_ar.ReadText());
            }
            // Assignments of unknown subsystems are read past and dropped.
            if (CSubAirConditionSystem* pSub = FindSubsystem(name)) pSub->m_mapBoardAssign = std::move(assignment);
        }
    }

    CSubAirConditionSystem* FindSubsystem(const std::string& name) const {
        auto it = m_subsystemsByName.find(name);
        return it == m_subsystemsByName.end() ? nullptr : it->second;
    }

    CArchiveReader& m_ar;
    CVeliskDoc& m_doc;
    CProject& m_project;
    CAirConditionSystem& m_list;
    CDocHeader& m_header;
    std::map<std::string, CSubAirConditionSystem*> m_subsystemsByName;  // lookups stay fast on huge files
    CLayout m_layout;
    bool m_bHeatRecovery = false;
};

// ---------------------------------------------------------------------------------------------
// Writing

class CProjectWriter {
public:
    CProjectWriter(CArchiveWriter& ar, CVeliskDoc& doc) : m_ar(ar), m_doc(doc), m_project(*doc.GetProject()), m_list(*doc.GetSystemList()) {}

    // Always the current version, so every field the reader can ask for is written.
    void Write() {
        WriteFont();
        m_ar.WriteInt(kProjectFileVersion);
        CSubAirConditionSystem* pCurrent = m_doc.GetCurrentSubsystem();
        // An empty name when no subsystem is current.
        m_ar.WriteText(pCurrent ? pCurrent->m_strName : std::string());
        m_ar.WriteInt(m_doc.m_bRemoteRequired);
        m_ar.WriteInt(m_doc.m_nNextIduNo);
        m_ar.WriteInt(m_doc.m_nNextBranchNo);
        m_ar.WriteInt(m_doc.m_nNextChsNo);
        // Always written; the reader takes it only for known versions.
        m_ar.WriteInt(m_doc.m_bSI);
        // WriteSettings sets m_bHeatRecovery, which WriteNode reads, so it must run before the
        // system list.
        WriteSettings();
        WriteSystemList();
        WritePowerSupply();
        WriteRemoteMonitor();
        WriteBoards();
    }

private:
    void WriteFont() {
        const CLogFont& f = m_doc.m_font;
        // Same order as ReadFont: five ints, then eight bytes.
        for (int v : {f.m_nHeight, f.m_nWidth, f.m_nEscapement, f.m_nOrientation, f.m_nWeight}) m_ar.WriteInt(v);
        for (uint8_t b : {f.m_bItalic, f.m_bUnderline, f.m_bStrikeOut, f.m_nCharSet, f.m_nOutPrecision,
                          f.m_nClipPrecision, f.m_nQuality, f.m_nPitchAndFamily})
            m_ar.WriteByte(b);
        m_ar.WriteText(f.m_strFaceName);
    }

    void WriteSettings() {
        const CProjectSettings& s = *m_project.GetSettings();
        m_ar.WriteText(s.m_strProjectName);
        m_ar.WriteText(s.m_strContractNo);
        m_ar.WriteDate(s.m_dtDesign.m_nStatus, s.m_dtDesign.m_dDate);
        m_ar.WriteText(s.m_strLocation);
        m_ar.WriteInt(s.m_nFrequency);
        m_ar.WriteInt(s.m_nPreserved1);
        m_ar.WriteText(s.m_strRefrigerant);
        m_ar.WriteInt(s.m_nPreserved2);
        m_ar.WriteFloat(s.m_fPreserved);
        for (float v : {s.m_fInCoolDry, s.m_fInCoolRH, s.m_fInCoolWet, s.m_fOutCoolDry, s.m_fInHeatDry,
                        s.m_fOutHeatDry, s.m_fOutHeatRH, s.m_fOutHeatWet})
            m_ar.WriteFloat(v);
        m_ar.WriteWord(static_cast<uint16_t>(s.m_bCoolingLoad));
        // Written unconditionally. The location appears a second time at the head of the text
        // list, where the reader expects it.
        m_ar.WriteText(s.m_strClimate);
        for (const std::string* text : {&s.m_strLocation, &s.m_strCustName, &s.m_strCustTitle, &s.m_strCustCompany,
                                        &s.m_strCustAddress, &s.m_strCustPhone, &s.m_strCustFax, &s.m_strDesName,
                                        &s.m_strDesTitle, &s.m_strDesCompany, &s.m_strDesAddress, &s.m_strDesPhone,
                                        &s.m_strDesFax})
            m_ar.WriteText(*text);
        m_ar.WriteText(s.m_strSeries);
        m_ar.WriteInt(s.m_nSystemType);
        m_bHeatRecovery = s.IsHeatRecovery();
    }

    void WriteSystemList() {
        m_ar.WriteText(m_list.m_strUnitCode);
        m_ar.WriteInt(m_list.m_nNextSubsystemNo);
        m_ar.WriteText(m_list.m_strCodePrefix);
        m_ar.WriteInt(m_list.m_nNextCodeNo);
        // The correction count goes out as an int, which ReadSystemList reads back with
        // ReadIntCount.
        m_ar.WriteInt(static_cast<int32_t>(m_list.m_mapCorrection.size()));
        for (const auto& [model, values] : m_list.m_mapCorrection) {
            m_ar.WriteText(model);
            for (double v : values) m_ar.WriteDouble(v);
        }
        m_ar.WriteCount(static_cast<uint32_t>(m_list.m_subsystemList.size()));
        for (const auto& pSub : m_list.m_subsystemList) {
            m_ar.WriteObjectStart(kClassSubsystem);
            m_ar.WriteText(pSub->m_strName);
            m_ar.WriteInt(pSub->m_bModified);
            m_ar.WriteInt(pSub->m_nFuncType);
            // Tag, name and the two flags come before the root node, which carries the whole tree.
            WriteNode(*pSub->m_pRoot);
        }
    }

    void WriteNode(const CDeviceNode& node) {
        m_ar.WriteInt(node.m_bReselect);
        WriteRect(m_ar, node.m_rcTopLabel);
        WriteRect(m_ar, node.m_rcBottomLabel);
        WriteRect(m_ar, node.m_rcSideLabel);
        m_ar.WriteWord(static_cast<uint16_t>(node.m_bHasPipe));
        m_ar.WriteWord(static_cast<uint16_t>(node.m_bNoFrame));
        WriteRect(m_ar, node.m_rcNode);
        m_ar.WriteWord(static_cast<uint16_t>(node.m_nKind));
        m_ar.WriteDouble(node.m_dEquivLength);
        m_ar.WriteWord(static_cast<uint16_t>(node.m_nPreserved1));
        m_ar.WriteWord(static_cast<uint16_t>(node.m_nPreserved2));
        m_ar.WriteText(node.m_strType);
        m_ar.WriteInt(node.m_nBitmapId);
        m_ar.WriteText(node.m_strName);
        m_ar.WriteText(node.m_strSubsystem);
        m_ar.WriteDouble(node.m_dArea);
        m_ar.WriteDouble(node.m_dLoad);
        m_ar.WriteText(node.m_strRoom);
        m_ar.WriteDouble(node.m_dLength);
        m_ar.WriteInt(node.m_nElbows);
        for (double v : {node.m_dDia1, node.m_dDia2, node.m_dDia3, node.m_dChsDia1, node.m_dChsDia2}) m_ar.WriteDouble(v);
        if (node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10) {
            m_ar.WriteObjectStart(kClassBranchInfo);  // its fields are never stored
        }
        // Written for every node, because the current version carries all of these fields.
        m_ar.WriteDouble(node.m_dHeightDiff);
        m_ar.WriteInt(node.m_nSelectMode);
        m_ar.WriteDouble(node.m_dChsLength);
        m_ar.WriteInt(node.m_nChsElbows);
        const CControlUnitInfo& c = *node.m_pControlInfo;
        m_ar.WriteText(c.m_strAddress);
        m_ar.WriteText(c.m_strSystemCode);
        m_ar.WriteText(c.m_strUnitCode);
        m_ar.WriteText(c.m_strModel);
        m_ar.WriteBool(c.m_bFlag);
        m_ar.WriteInt(c.m_nValveCount);
        m_ar.WriteDouble(c.m_dWaterDia1);
        m_ar.WriteDouble(c.m_dWaterDia2);
        m_ar.WriteBool(c.m_bHasSizes);
        if (c.m_bHasSizes) {
            m_ar.WriteText(c.m_strSizeMm);
            m_ar.WriteText(c.m_strSizeInch);
        }
        if (node.m_bHasPipe) {
            // The flag promises a pipe record; a node that lost its pipe gets an empty one.
            if (node.m_pPipe) {
                WriteNode(*node.m_pPipe);
            } else {
                // The node written here has the pipe kind and no children, which is all the
                // reader's pipe checks ask.
                CDeviceNode pipe(nullptr);
                pipe.m_nKind = NODE_PIPE;
                pipe.m_strName = "pipe";
                WriteNode(pipe);
            }
        }
        // Each child is preceded by its class tag, which ReadChildren requires.
        m_ar.WriteCount(static_cast<uint32_t>(node.m_childList.size()));
        for (const auto& child : node.m_childList) {
            m_ar.WriteObjectStart(kClassNode);
            WriteNode(*child);
        }
        // Same condition as ReadOutdoorRecords: heat recovery, a model and a combination record.
        // GetModuleOrder supplies the order that is written.
        if (node.m_nKind == NODE_ODU && m_bHeatRecovery && !c.m_strModel.empty()) {
            const CDeviceODUInfo* pRecord = m_list.GetODURecord(c.m_strModel);
            if (pRecord && pRecord->m_bCombination) {
                const std::vector<std::string> modules = node.GetModuleOrder(*pRecord);
                m_ar.WriteInt(static_cast<int32_t>(modules.size()));
                for (const auto& module : modules) m_ar.WriteText(module);
            }
        }
    }

    void WritePowerSupply() {
        m_ar.WriteInt(m_doc.m_bElectricConfigured);
        CPowerSystem& power = *m_project.m_pPowerSystem;
        std::map<std::string, CSubsystemElectricSettings*> entries;
        // emplace keeps the first entry of a name; later entries with the same name are never
        // written.
        for (const auto& entry : power.m_settingsList) entries.emplace(entry->m_strSubsystem, entry.get());
        // One record per subsystem in list order, the count the reader assumes. Entries of
        // subsystems no longer listed are not written.
        for (const auto& pSub : m_list.m_subsystemList) {
            // A subsystem without an entry gets a fresh one from its tree.
            CSubsystemElectricSettings*& entry = entries[pSub->m_strName];
            if (!entry) {
                // Writing can add entries to the power model, so saving changes it.
                power.m_settingsList.push_back(power.CreateSettings(pSub.get()));
                entry = power.m_settingsList.back().get();
            }
            // Re-pointed on every save, to the subsystem that carries the name now.
            entry->m_pSubsystem = pSub.get();
            m_ar.WriteText(pSub->m_strName);
            m_ar.WriteInt(static_cast<int32_t>(entry->m_mapPhase.size()));
            for (const auto& [unit, phase] : entry->m_mapPhase) {
                m_ar.WriteText(unit);
                m_ar.WriteText(phase);
            }
        }
    }

    void WriteRemoteMonitor() {
        CRemoteMonitorSystem& remote = *m_project.m_pRemoteMonitor;
        // Written whatever the configuration.
        m_ar.WriteInt(remote.TotalUsedBoards());
        m_ar.WriteInt(m_doc.m_bRemoteConfigured);
        // When unconfigured, nothing more is written, matching ReadRemoteMonitor.
        if (m_doc.m_bRemoteConfigured == 0) return;
        const CRemoteMonitorSettings& settings = remote.m_settings;
        m_ar.WriteInt(static_cast<int32_t>(settings.m_mapRows.size()));
        for (const auto& [name, row] : settings.m_mapRows) {
            m_ar.WriteText(name);
            m_ar.WriteText(row[4]);
        }
        for (int option : settings.m_nOptions) m_ar.WriteInt(option);
        m_ar.WriteFloat(settings.m_fDistance);
    }

    void WriteBoards() {
        const CIdusAssignSystem& boards = *m_project.m_pIdusAssign;
        // The assignments are kept only when CheckAll returns 0; otherwise the false flag is all
        // that is written.
        const bool passes = boards.CheckAll() == 0;
        m_ar.WriteBool(passes);
        if (!passes) return;
        const std::vector<CSubAirConditionSystem*> subs = m_list.SubsystemsWithBoards();
        m_ar.WriteInt(static_cast<int32_t>(subs.size()));
        for (const CSubAirConditionSystem* pSub : subs) {
            m_ar.WriteText(pSub->m_strName);
            m_ar.WriteInt(static_cast<int32_t>(pSub->m_mapBoardAssign.size()));
            for (const auto& [board, units] : pSub->m_mapBoardAssign) {
                m_ar.WriteText(board);
                m_ar.WriteInt(static_cast<int32_t>(units.size()));
                for (const auto& unit : units) m_ar.WriteText(unit);
            }
        }
    }

    CArchiveWriter& m_ar;
    CVeliskDoc& m_doc;
    CProject& m_project;
    CAirConditionSystem& m_list;
    bool m_bHeatRecovery = false;
};

}  // namespace

// Seven versions are known; the layout tests of CLayout apply only to these.
bool IsKnownFileVersion(int nVersion) {
    switch (nVersion) {
        case 128: case 192: case 193: case 200: case 320: case 336: case 344: return true;
        default: return false;
    }
}

bool LoadProjectContents(CVeliskDoc& doc, const uint8_t* data, size_t size, std::string& strError) {
    // The file is read into a separate project, so the open one survives a failed read.
    auto project = std::make_unique<CProject>(&doc);
    CDocHeader header;
    // ReadChildren moves m_pLoadParent during the read; it is restored on every path, both
    // failures included.
    CDeviceNode* savedLoadParent = doc.m_pLoadParent;
    try {
        CArchiveReader ar(data, size);
        CProjectReader reader(ar, doc, *project, header);
        reader.Read();
    } catch (const CArchiveError& e) {
        doc.m_pLoadParent = savedLoadParent;
        strError = std::string("the project file is damaged or not a project file: ") + e.what();
        return false;
    } catch (const std::bad_alloc&) {
        doc.m_pLoadParent = savedLoadParent;
        strError = "the project file is damaged: not enough memory to read it";
        return false;
    }
    doc.m_pLoadParent = savedLoadParent;

    // The whole file was read: the new project replaces the open one.
    doc.DeleteContents();
    doc.m_pProject = std::move(project);
    // Called again once the project belongs to the document.
    doc.m_pProject->m_pRemoteMonitor->AttachSystemList();
    doc.m_font = header.m_font;
    doc.m_nFileVersion = header.m_nVersion;
    doc.m_bRemoteRequired = header.m_bRemoteRequired;
    doc.m_nNextIduNo = header.m_nNextIduNo;
    doc.m_nNextBranchNo = header.m_nNextBranchNo;
    doc.m_nNextChsNo = header.m_nNextChsNo;
    // The unit system and the electric flag change only when the file held them; the remote flag
    // is always taken, 0 when the file has none.
    if (header.m_bHasUnitSystem) doc.m_bSI = header.m_bSI;
    if (header.m_bHasElectric) doc.m_bElectricConfigured = header.m_bElectricConfigured;
    doc.m_bRemoteConfigured = header.m_bRemoteConfigured;
    doc.m_strSavedSubsystem = header.m_strCurrent;
    // Tabs follow the order of the subsystem list; the name saved as current is then selected.
    for (const auto& pSub : doc.GetSystemList()->m_subsystemList) doc.AddSubsystemTab(pSub->m_strName);
    doc.SelectSubsystem(header.m_strCurrent);
    // The file keeps only the module names of a combination; their pipes and joint kits come from the catalogue.
    if (doc.Engine()) CSelectorDocumentScope(doc.Engine()->Selector(), &doc).Selector().UpdateAllModuleConnections();
    return true;
}

bool LoadProjectFile(CVeliskDoc& doc, const std::string& strPath, std::string& strError) {
    std::vector<uint8_t> contents;
    if (!ReadContentsStream(strPath, contents, strError)) return false;
    if (!LoadProjectContents(doc, contents.data(), contents.size(), strError)) {
        // Content errors get the path in front; errors from reading the stream are returned as
        // ReadContentsStream set them.
        strError = strPath + ": " + strError;
        return false;
    }
    return true;
}

std::vector<uint8_t> SaveProjectContents(CVeliskDoc& doc) {
    CArchiveWriter ar;
    CProjectWriter writer(ar, doc);
    writer.Write();
    // The document reports the current version as soon as the bytes exist, before they reach the
    // disk.
    doc.m_nFileVersion = kProjectFileVersion;
    return ar.TakeBytes();
}

bool SaveProjectFile(CVeliskDoc& doc, const std::string& strPath, std::string& strError) {
    const int previousVersion = doc.m_nFileVersion;
    std::vector<uint8_t> contents = SaveProjectContents(doc);
    if (!WriteContentsStream(strPath, contents, strError)) {
        // A failed write gives the document back the version it had before.
        doc.m_nFileVersion = previousVersion;
        return false;
    }
    return true;
}
