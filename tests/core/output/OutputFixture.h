/*
 * Member order matters: the folder is built first and destroyed last, and the document, which
 * takes a raw pointer to the context, is destroyed before the context. The record helpers put a
 * record into the system list's caches by model name. A record with the same name replaces the
 * previous one, and the returned reference stays valid until then because the map owns the heap
 * object. SplitLines, Section and HasLine read back text files written by the output code.
 */
#pragma once
// A small project in a temporary program folder: language texts "T<n>", records put straight into
// the caches, trees built with the model's own operations.
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/AppContext.h"
#include "base/Format.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"

class COutputFixture {
public:
    COutputFixture() {
        m_pContext = std::make_unique<CAppContext>(m_folder.Path());
        std::vector<std::string> texts;
        // Text id n reads back as "T<n>" for ids 0..329, so tests can compare messages as T104,
        // T256 and so on.
        for (int i = 0; i < 330; ++i) texts.push_back(StrFormat("T%d", i));
        m_pContext->Language().SetTexts(texts);
        m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
        // Defaults to not required, so the remote monitoring output gate does not block unless a
        // test asks for it.
        m_pDoc->m_bRemoteRequired = 0;
        CProjectSettings& s = Settings();
        s.m_strProjectName = " Tower ";
        s.m_strContractNo = "C-7";
        s.m_dtDesign = COleDate::FromParts(2026, 3, 4, 9, 0, 0);
        s.m_strRefrigerant = "R410A";
        s.m_nFrequency = 50;
        s.m_nSystemType = 1;
    }

    CAppContext& Context() { return *m_pContext; }
    CVeliskDoc& Doc() { return *m_pDoc; }
    CProject& Project() { return *m_pDoc->GetProject(); }
    CProjectSettings& Settings() { return *m_pDoc->GetSettings(); }
    CAirConditionSystem& List() { return *m_pDoc->GetSystemList(); }
    CTempFolder& Folder() { return m_folder; }
    // Path() ends with "/", so the name is appended directly under "work/".
    std::string WorkFile(const std::string& name) const { return m_folder.Path() + "work/" + name; }

    CDeviceODUInfo& AddOutdoorRecord(const std::string& model, double dCool, double dHeat) {
        auto r = std::make_unique<CDeviceODUInfo>();
        r->m_strName = model;
        r->m_dCoolCap = dCool;
        r->m_dHeatCap = dHeat;
        r->m_dRatedCoPower = 7.5;
        r->m_dRatedHtPower = 8.25;
        r->m_nMaxIDUs = 16;
        r->m_nCon_Boards = 1;
        r->m_nVolt = 380;
        r->m_nFreq = 50;
        r->m_nPhases = 3;
        r->m_dPLineDia = 6;
        r->m_nPLineCount = 5;
        r->m_strBreaker = "40";
        r->SetComponents("-");
        CDeviceODUInfo& ref = *r;
        // Keying by model replaces any earlier record of that model.
        List().m_mapODURecords[model] = std::move(r);
        return ref;
    }

    CDeviceIDUInfo& AddIndoorRecord(const std::string& model, double dCool, double dHeat) {
        auto r = std::make_unique<CDeviceIDUInfo>();
        r->m_strName = model;
        r->m_dCoolCap = dCool;
        r->m_dHeatCap = dHeat;
        r->m_nPhases = 1;
        r->m_dPLineDia = 1.5;
        r->m_nPLineCount = 3;
        r->m_strBreaker = "10";
        CDeviceIDUInfo& ref = *r;
        List().m_mapIDURecords[model] = std::move(r);
        return ref;
    }

    // An outdoor unit feeding one Y-branch joint with two indoor units.
    CSubAirConditionSystem& AddJointSubsystem(const std::string& name, const std::string& oduModel,
                                              const std::string& iduModel1, const std::string& iduModel2) {
        // CreateSubsystem must give the root a first child, which becomes the joint.
        CSubAirConditionSystem& sub = *List().CreateSubsystem(name);
        CDeviceNode& root = *sub.m_pRoot;
        root.SetModel(oduModel);
        root.m_bReselect = 0;
        CDeviceNode& joint = *root.m_childList.front();
        // NODE_BRANCH2 gives the joint the two children indexed 0 and 1 below.
        joint.MakeBranch(NODE_BRANCH2, 0);
        joint.SetModel("BJ-1");
        SetPipe(joint, 22.2, 9.52, 10, 2);
        int n = 0;
        for (const std::string& model : {iduModel1, iduModel2}) {
            CDeviceNode& unit = *joint.m_childList[static_cast<size_t>(n++)];
            unit.MakeIDU("", 10);
            unit.SetModel(model);
            unit.SetType("Duct");
            unit.m_bReselect = 0;
            SetPipe(unit, 12.7, 6.35, 5, 1);
        }
        return sub;
    }

    // The node must already own a pipe, because m_pPipe is dereferenced without a check.
    static void SetPipe(CDeviceNode& node, double d1, double d2, double length, int elbows) {
        node.m_pPipe->m_dDia1 = d1;
        node.m_pPipe->m_dDia2 = d2;
        node.m_pPipe->m_dLength = length;
        node.m_pPipe->m_nElbows = elbows;
    }

private:
    CTempFolder m_folder;
    std::unique_ptr<CAppContext> m_pContext;
    std::unique_ptr<CVeliskDoc> m_pDoc;
};

// Lines of a text file, split at the given line end.
inline std::vector<std::string> SplitLines(const std::string& text, const std::string& eol) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(eol, start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + eol.size();
    }
    return lines;
}

// The lines between "<tag>" and the next "</tag>", without the tags; empty when the section is missing.
inline std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& tag,
                                        size_t from = 0) {
    // Only the first opening tag at or after from counts. Without a closing tag, the section runs
    // to the last line.
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] != "<" + tag + ">") continue;
        std::vector<std::string> body;
        for (size_t j = i + 1; j < lines.size() && lines[j] != "</" + tag + ">"; ++j) body.push_back(lines[j]);
        return body;
    }
    return {};
}

// Matches whole lines exactly. No trimming and no partial matches.
inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}
