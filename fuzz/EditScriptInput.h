#pragma once
// One fuzz input for edit scripts, shared by the libFuzzer target and the test that replays the
// seeds and every input that once failed. The parser must take the text or name one of its lines;
// what it takes runs on a small project (heat pump and heat recovery, two subsystems of joints, a
// header and units of the synthetic models, no catalogue) until a line fails. Afterwards the name register still
// points at the named nodes of the trees, the project saves and loads again to the same bytes, and
// undoing every step of every subsystem gives the starting project back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppContext.h"
#include "diagram/DiagramLayout.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "script/EditScript.h"

namespace fuzz_editscript {

inline void CollectNamed(CDeviceNode* node, std::map<std::string, std::vector<CDeviceNode*>>& named) {
    if (node->m_nKind != NODE_EMPTY && !node->GetName().empty()) named[node->GetName()].push_back(node);
    for (const auto& child : node->m_childList) CollectNamed(child.get(), named);
}

// Every registered name belongs to a node of a tree that carries it, and every named node of the
// trees is registered (for itself or for another node of the same name).
inline bool RegisterMatchesTrees(CVeliskDoc& doc, std::string& strProblem) {
    std::map<std::string, std::vector<CDeviceNode*>> named;
    for (const auto& sub : doc.GetSystemList()->m_subsystemList) CollectNamed(sub->m_pRoot.get(), named);
    for (const auto& [name, node] : doc.GetSystemList()->m_mapNames) {
        auto it = named.find(name);
        bool bFound = false;
        if (it != named.end())
            for (CDeviceNode* candidate : it->second) bFound = bFound || candidate == node;
        if (!bFound) {
            strProblem = "the register holds \"" + name + "\" for a node no tree carries under that name";
            return false;
        }
    }
    for (const auto& [name, nodes] : named) {
        if (!doc.GetSystemList()->IsNameUsed(name)) {
            strProblem = "\"" + name + "\" is in a tree but not registered";
            return false;
        }
    }
    return true;
}

inline int CountLines(std::string_view text) {
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

// The starting project: subsystems "T" and "S" ("S" current) on a heat-pump or heat-recovery range,
// with joints J1 and J2, a 4-outlet header H1 and the units U1, U2 and U3 in "S" and the joint K1
// with the unit V1 in "T". Built through the script runner itself, which keeps it small and fast.
inline bool MakeStartingProject(CDiagramEditor& editor, bool bHeatRecovery, std::string& strProblem) {
    CVeliskDoc& doc = editor.Document();
    CProjectSettings& settings = *doc.GetSettings();
    settings.ApplyRangeParameters(bHeatRecovery ? "50Hz,R410A,T1,Venom-HR,Heat Recovery" : "50Hz,R410A,T1,Venom-Veno,Heat Pump");
    settings.m_strPendingFirst.clear();
    doc.GetSystemList()->CreateSubsystem("T");
    doc.GetSystemList()->CreateSubsystem("S");
    const std::string strBox = bHeatRecovery ? " box-length 2 box-elbows 1" : "";
    const std::string strScript =
        "subsystem T\nselect root outlet 1\nadd branch length 8 name K1\nselect K1 outlet 2\n"
        "add unit Console model GEN-IDU-1P length 3 load 2.2 name V1" + strBox + "\n"
        "subsystem S\nselect root outlet 1\nadd branch length 10 elbows 2 name J1\nselect J1 outlet 1\n"
        "add branch length 5 name J2\nselect J2 outlet 1\n"
        "add unit Duct model GEN-IDU-1P length 3 elbows 1 height 2 load 2.8 name U1" + strBox + "\n"
        "select J2 outlet 2\nadd unit WallMounted model GEN-IDU-3P length 4 load 3.2 name U2" + strBox + "\n";
    const CParsedEditScript parsed = ParseEditScript(strScript);
    CEditScriptError error;
    if (parsed.m_error || !RunEditScript(editor, parsed.m_commands, error)) {
        strProblem = "the starting project cannot be built: " + (parsed.m_error ? parsed.m_error->m_strMessage : error.m_strMessage);
        return false;
    }
    // A header, which no command adds, on J1's second outlet with a unit on its third outlet.
    CDeviceNode* header = doc.GetSystemList()->FindSubsystem("S")->m_pRoot->FindByName("J1")->m_childList.at(1).get();
    header->MakeBranch(NODE_HEADER4, kBranchBitmap, "H1");
    header->SetLength(6);
    RestackBranches(header);
    const CParsedEditScript unit = ParseEditScript("select H1 outlet 3\nadd unit FourWayCassette model GEN-IDU-1P length 2 load 2.5 name U3" + strBox);
    if (!RunEditScript(editor, unit.m_commands, error)) {
        strProblem = "the starting project cannot be built: " + error.m_strMessage;
        return false;
    }
    for (const auto& sub : doc.GetSystemList()->m_subsystemList) sub->m_history.Clear();
    editor.InitialUpdate();
    return true;
}

inline bool RunOnProject(const std::vector<CEditScriptCommand>& commands, bool bHeatRecovery, std::string& strProblem) {
    CSyntheticRecordLoader loader;
    CAppContext context("/nonexistent-velisk-program-folder/");
    context.SetRecordLoader(&loader);
    CVeliskDoc doc(&context);
    CDiagramEditor editor(context, doc);
    editor.m_isTypeAvailable = [](const std::string&) { return true; };
    if (!MakeStartingProject(editor, bHeatRecovery, strProblem)) return false;
    const std::vector<uint8_t> start = SaveProjectContents(doc);
    const auto corrections = doc.GetSystemList()->m_mapCorrection;

    CEditScriptError error;
    if (!RunEditScript(editor, commands, error) && (error.m_strMessage.empty() || error.m_nLine < 1)) {
        strProblem = "a run failed without a line or a message";
        return false;
    }
    if (!RegisterMatchesTrees(doc, strProblem)) return false;

    const std::vector<uint8_t> saved = SaveProjectContents(doc);
    CVeliskDoc again(&context);
    std::string strError;
    if (!LoadProjectContents(again, saved.data(), saved.size(), strError)) {
        strProblem = "an edited project does not load: " + strError;
        return false;
    }
    if (SaveProjectContents(again) != saved) {
        strProblem = "an edited project changes when saved again";
        return false;
    }

    for (const auto& sub : doc.GetSystemList()->m_subsystemList) {
        doc.SelectSubsystem(sub->m_strName);
        while (editor.Undo()) {
        }
    }
    doc.SelectSubsystem("S");
    // The performance figures an indoor dialog stored are a cache of the catalogue, not an edit.
    doc.GetSystemList()->m_mapCorrection = corrections;
    if (SaveProjectContents(doc) != start) {
        strProblem = bHeatRecovery ? "undoing everything does not give the heat-recovery project back"
                                   : "undoing everything does not give the heat-pump project back";
        return false;
    }
    return RegisterMatchesTrees(doc, strProblem);
}

}  // namespace fuzz_editscript

// Returns false (with a message) when the parser or the editing commands broke a promise.
inline bool CheckEditScriptInput(const uint8_t* data, size_t size, std::string& strProblem) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CParsedEditScript parsed = ParseEditScript(text);
    int nLast = 0;
    for (const CEditScriptCommand& command : parsed.m_commands) {
        if (command.m_nLine <= nLast) {
            strProblem = "commands out of line order";
            return false;
        }
        nLast = command.m_nLine;
    }
    if (parsed.m_error) {
        const int nLine = parsed.m_error->m_nLine;
        if (nLine <= nLast || nLine > fuzz_editscript::CountLines(text) || parsed.m_error->m_strMessage.empty()) {
            strProblem = "a syntax error without a valid line or a message";
            return false;
        }
    }
    return fuzz_editscript::RunOnProject(parsed.m_commands, false, strProblem) &&
           fuzz_editscript::RunOnProject(parsed.m_commands, true, strProblem);
}
