/*
 * Parses and runs the set-up lines of an edit script: project, room, electrical and monitor.
 * ParseSetupLine checks the words and stores them as ordered key/value pairs in
 * CEditScriptCommand::m_setup, and RunSetupLine sends the command to a Run function that drives
 * the matching dialog model the way a user would. Typed text is read back from the model, and a
 * field that keeps something other than what was typed counts as a refusal. Electrical and monitor
 * first apply the System menu's enablement rule. They then open the project's own configuration
 * through a script dialog whose DoModal answers from m_setup and keeps the refusal text in a
 * CScriptRefusal. A refusal with an empty strError is reported by the caller from the window's
 * message.
 */
#include "script/EditScriptSetup.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/Format.h"
#include "dialogs/PowerSupplySettingsDlgModel.h"
#include "dialogs/ProjWizardModel.h"
#include "dialogs/RemoteMonitorSettingsDlgModel.h"
#include "dialogs/RoomTypeDlgModels.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "script/EditScript.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"
#include "ui/CommandRules.h"

namespace {
using W = CProjWizardModel;

// Maps a script key to the index of a wizard field.
struct CTextKey {
    const char* m_szKey;
    int m_nField;
};
// Text fields of the wizard's project-information page. Their values are typed into wizard.m_info.
constexpr CTextKey kInfoKeys[] = {
    {"name", W::ProjectName},          {"location", W::Location},          {"contract", W::ContractNo},
    {"customer-name", W::CustName},    {"customer-title", W::CustTitle},   {"customer-company", W::CustCompany},
    {"customer-address", W::CustAddress}, {"customer-phone", W::CustPhone}, {"customer-fax", W::CustFax},
    {"designer-name", W::DesName},     {"designer-title", W::DesTitle},    {"designer-company", W::DesCompany},
    {"designer-address", W::DesAddress}, {"designer-phone", W::DesPhone},  {"designer-fax", W::DesFax},
};
// Design temperatures. The first three are the cooling season and the last three the heating
// season, as RunProject tells them apart by field.
constexpr CTextKey kTempKeys[] = {
    {"in-cool-dry", W::InCoolDry},   {"in-cool-wet", W::InCoolWet},   {"out-cool-dry", W::OutCoolDry},
    {"in-heat-dry", W::InHeatDry},   {"out-heat-dry", W::OutHeatDry}, {"out-heat-wet", W::OutHeatWet},
};
// Keys with no wizard text field of their own. They are handled one by one in RunProject.
const char* const kOtherProjectKeys[] = {"series", "range", "load", "date"};
const char* const kRoomKeys[] = {"cool", "fresh"};

// ASCII-only lowering. Bytes outside A–Z, including UTF-8 sequences, pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerText(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}

// Expects a key that is already lowered; ParseSetupLine lowers it before asking.
bool IsProjectKey(const std::string& key) {
    for (const CTextKey& k : kInfoKeys)
        if (key == k.m_szKey) return true;
    for (const CTextKey& k : kTempKeys)
        if (key == k.m_szKey) return true;
    for (const char* k : kOtherProjectKeys)
        if (key == k) return true;
    return false;
}

// Returns the first value stored under key. Project and room lines never hold duplicate keys, but
// electrical and monitor lines can, and then only the first is seen.
const std::string* Find(const CEditScriptCommand& command, const char* key) {
    for (const auto& [k, v] : command.m_setup)
        if (k == key) return &v;
    return nullptr;
}

// The trailing %c makes any text after the day a fourth conversion, so the count is not 3 and the
// date is refused. The month must be 1–12, the day 1–31 and the year at least 1900.
bool ReadDate(const std::string& text, COleDate& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31 || y < 1900)
        return false;
    date = COleDate::FromParts(y, m, d);
    return true;
}

// Series is applied before range, because the range is looked up in the series the wizard has
// selected. Each refusal lists the names the catalogue offers.
bool RunProject(CEngineContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
    CProjectSettings& settings = *doc.GetSettings();
    W wizard(context, settings);
    const std::string* series = Find(command, "series");
    const std::string* range = Find(command, "range");
    auto listed = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += "\n  " + name;
        return text;
    };
    if (series && !wizard.SelectSeries(*series)) {
        strError = "the catalogue has no main series \"" + *series + "\"; it lists:" + listed(wizard.SeriesNames());
        return false;
    }
    if (range && !wizard.SelectRange(*range)) {
        strError = "the series has no outdoor range \"" + *range + "\"; it lists:" + listed(wizard.RangeNames());
        return false;
    }
    if (!series && !range) wizard.SelectRange(-1);  // the project keeps its range

    // The wizard's field drops characters it does not take. Comparing the stored text with the
    // typed value is how a dropped character is noticed.
    for (const CTextKey& key : kInfoKeys) {
        const std::string* value = Find(command, key.m_szKey);
        if (!value) continue;
        wizard.SetInfoText(key.m_nField, *value);
        if (wizard.m_info[key.m_nField] != *value) {
            strError = std::string(key.m_szKey) + " ends in a character the field does not take: digits, (, ), - and +";
            return false;
        }
    }
    if (const std::string* date = Find(command, "date"); date && !ReadDate(*date, wizard.m_dtDesign)) {
        strError = "date takes the form 2026-12-31, not \"" + *date + "\"";
        return false;
    }
    // The parser has already lowered load to cooling or heating, so anything other than "cooling"
    // sets the heating load.
    if (const std::string* load = Find(command, "load")) wizard.SetCoolingLoad(*load == "cooling");
    bool bCoolingNamed = false, bHeatingNamed = false;
    for (const CTextKey& key : kTempKeys) {
        const std::string* value = Find(command, key.m_szKey);
        if (!value) continue;
        wizard.SetTempText(key.m_nField, *value);
        // A temperature field that does not keep the text exactly as typed was not given a number
        // it accepts.
        if (wizard.TempText(key.m_nField) != *value) {
            strError = std::string(key.m_szKey) + " takes a number, not \"" + *value + "\"";
            return false;
        }
        (key.m_nField <= W::OutCoolDry ? bCoolingNamed : bHeatingNamed) = true;
    }
    // Sets no strError. Whatever the wizard reported is picked up by the caller from the message
    // tap, or else the line reads as refused.
    if (!wizard.OnSeriesNext()) return false;

    // The window shows whole degrees: a season the line leaves alone keeps its exact values.
    const CProjectSettings before = settings;
    // OnFinish writes every setting from the window, including temperatures rounded to whole
    // degrees. The season blocks below put back the values of any season the line did not name.
    wizard.OnFinish(settings);
    if (!bCoolingNamed) {
        settings.m_fInCoolDry = before.m_fInCoolDry;
        settings.m_fInCoolWet = before.m_fInCoolWet;
        settings.m_fOutCoolDry = before.m_fOutCoolDry;
        settings.m_fInCoolRH = before.m_fInCoolRH;
    }
    if (!bHeatingNamed) {
        settings.m_fInHeatDry = before.m_fInHeatDry;
        settings.m_fOutHeatDry = before.m_fOutHeatDry;
        settings.m_fOutHeatWet = before.m_fOutHeatWet;
        settings.m_fOutHeatRH = before.m_fOutHeatRH;
    }
    // A subsystem made later asks for its name: the wizard's first one is the caller's.
    settings.m_strPendingFirst.clear();
    // Runs last, so the model lists follow the settings as finally stored.
    context.ApplyModelLists(settings);
    return true;
}

// Types a number box of the room-type window; a box that keeps other text than typed refuses it.
bool TypeNumber(const CEditScriptCommand& command, const char* key, std::string& field,
                void (CRoomTypeEditDlgModel::*set)(const std::string&), CRoomTypeEditDlgModel& edit, std::string& strError) {
    // field is the edit model's own text member, so reading it after the setter shows what the box
    // kept. An absent key leaves the box untouched and succeeds.
    const std::string* value = Find(command, key);
    if (!value) return true;
    (edit.*set)(*value);
    if (field == *value) return true;
    strError = std::string(key) + " takes digits only, not \"" + *value + "\"";
    return false;
}

// The "action" pair is always present for room commands because ParseSetupLine stores it first, so
// the lookup is dereferenced without a check.
bool RunRoom(CEngineContext& context, const CEditScriptCommand& command, std::string& strError) {
    CRoomTypeListDlgModel list(context);
    const std::string& action = *Find(command, "action");
    const std::string& name = command.m_strName;
    std::optional<CRoomTypeEditDlgModel> edit;
    // Adding opens an empty edit model and gives it the line's name. Edit and delete must first
    // find the name in the list.
    if (action == "add") {
        edit.emplace(list.BeginAdd());
        edit->m_strName = name;
    } else {
        if (!list.SelectName(name)) {
            strError = "the catalogue has no room type \"" + name + "\"";
            return false;
        }
        // Delete and a failed BeginEdit return false with no text of their own; any message comes
        // from the window.
        if (action == "delete") return list.OnDelete();
        std::optional<CRoomTypeEditDlgModel> opened = list.BeginEdit();
        if (!opened) return false;
        edit.emplace(std::move(*opened));
    }
    // Cool is typed first, then fresh, and OK is pressed only when both were accepted. A refused
    // box stops the chain before OK.
    return TypeNumber(command, "cool", edit->m_strCoolLoad, &CRoomTypeEditDlgModel::SetCoolLoadText, *edit, strError) &&
           TypeNumber(command, "fresh", edit->m_strWindLoad, &CRoomTypeEditDlgModel::SetWindLoadText, *edit, strError) &&
           edit->OnOK();
}
// Monitoring check boxes by the words a line names them with, in option order.
constexpr const char* kMonitorOptions[REMOTE_OPTION_COUNT] = {"none", "remote", "central", "smart-zone", "regional",
                                                             "regional-wired"};

// The index is the check box's option number, for example "central" is 2. The word must already be
// lowered, and an unknown word gives -1.
int MonitorOption(const std::string& word) {
    for (int i = 0; i < REMOTE_OPTION_COUNT; ++i)
        if (word == kMonitorOptions[i]) return i;
    return -1;
}

// Joins the option words with ", " for error messages.
std::string MonitorOptionWords() {
    std::string text;
    for (const char* word : kMonitorOptions) text += std::string(text.empty() ? "" : ", ") + word;
    return text;
}

// The nine-digit limit keeps the value below 2^31, so it fits an int.
bool IsWholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// electrical [subsystem S] [phase L1|L2|L3 UNIT …] …
bool ParseElectrical(const std::vector<std::string>& words, CEditScriptCommand& command, std::string& strError) {
    // Example: `subsystem A phase L1 U1 U2 phase L2 U3` becomes (subsystem,A), (L1,U1), (L1,U2),
    // (L2,U3). The phase text is the key that DoModal later types into the chooser.
    for (size_t i = 0; i < words.size();) {
        const std::string key = LowerText(words[i]);
        if (key != "subsystem" && key != "phase") {
            strError = "electrical takes subsystem NAME and phase L1|L2|L3 followed by unit names, not \"" + words[i] + "\"";
            return false;
        }
        if (i + 1 >= words.size()) {
            strError = key + " needs " + (key == "phase" ? "L1, L2 or L3" : "the subsystem's name");
            return false;
        }
        if (key == "subsystem") {
            command.m_setup.emplace_back("subsystem", words[i + 1]);
            i += 2;
            continue;
        }
        const std::string phase = words[i + 1];
        if (!CPowerSystem::IsPhaseText(phase)) {
            strError = "phase takes L1, L2 or L3, not \"" + phase + "\"";
            return false;
        }
        i += 2;
        size_t nUnits = 0;
        // A unit list runs until the next `phase` or `subsystem` word in any case, so a unit with
        // either of those names cannot be listed.
        for (; i < words.size() && LowerText(words[i]) != "phase" && LowerText(words[i]) != "subsystem"; ++i, ++nUnits)
            command.m_setup.emplace_back(phase, words[i]);
        if (nUnits == 0) {
            strError = "phase " + phase + " needs the names of the units it is for";
            return false;
        }
    }
    return true;
}

// monitor [check|uncheck OPTION] … [distance D] [boards S N] …
bool ParseMonitor(const std::vector<std::string>& words, CEditScriptCommand& command, std::string& strError) {
    // Example: `check remote distance 120 boards A 2` becomes (check,remote), (distance,120),
    // (boards,A), (used,2). CScriptMonitorDialog relies on each "used" pair coming straight after
    // its "boards" pair.
    for (size_t i = 0; i < words.size();) {
        const std::string key = LowerText(words[i]);
        const size_t nNeeded = key == "boards" ? 2 : 1;
        if (key != "check" && key != "uncheck" && key != "distance" && key != "boards") {
            strError = "monitor takes check OPTION, uncheck OPTION, distance D and boards SUBSYSTEM N, not \"" + words[i] + "\"";
            return false;
        }
        // The value words are at i+1 (and i+2 for boards), so the last of them must be an index
        // below words.size().
        if (i + nNeeded >= words.size()) {
            strError = key == "boards" ? "boards needs the subsystem's name and the number of boards it uses"
                                       : key + " needs a value";
            return false;
        }
        const std::string value = words[i + 1];
        if ((key == "check" || key == "uncheck") && MonitorOption(LowerText(value)) < 0) {
            strError = key + " takes " + MonitorOptionWords() + ", not \"" + value + "\"";
            return false;
        }
        // The box takes digits only, as they are typed.
        if (key == "distance" && !IsWholeNumber(value)) {
            strError = "distance takes a whole number such as 120, not \"" + value + "\"";
            return false;
        }
        if (key == "boards" && !IsWholeNumber(words[i + 2])) {
            strError = "boards takes a whole number such as 2, not \"" + words[i + 2] + "\"";
            return false;
        }
        // Only distance is limited to once. check and uncheck may repeat, and they take effect in
        // line order.
        if (key == "distance" && Find(command, "distance")) {
            strError = "distance is given twice";
            return false;
        }
        // Option words are stored lowered, so MonitorOption finds them when the dialog replays
        // them. Distance and subsystem names are kept as written.
        command.m_setup.emplace_back(key, key == "check" || key == "uncheck" ? LowerText(value) : value);
        if (key == "boards") command.m_setup.emplace_back("used", words[i + 2]);
        i += 1 + nNeeded;
    }
    return true;
}

// The System menu's rule for both commands; the reason when it is disabled.
bool SystemCommandEnabled(const CVeliskDoc& doc, const std::string& strWord, std::string& strError) {
    // The callback reports whether a subsystem still has units without a model, and remembers the
    // first such unit or empty outlet. When the command is disabled and nothing was remembered,
    // the reason given is that no subsystem is chosen.
    std::string strWithout;
    const bool bEnabled = CanOutput(doc, [&](const CSubAirConditionSystem& sub) {
        std::vector<std::string> names;
        CSelectorLogic::ListUnitsWithoutModel(sub.m_pRoot.get(), names);
        if (!names.empty() && strWithout.empty()) {
            // Empty outlets are listed without a name.
            strWithout = names.front().empty() ? "subsystem \"" + sub.m_strName + "\" has an empty outlet"
                                               : "\"" + names.front() + "\" of subsystem \"" + sub.m_strName + "\" has no model yet";
        }
        return !names.empty();
    });
    if (bEnabled) return true;
    strError = strWord + " is not available: " +
               (strWithout.empty() ? std::string("no subsystem is chosen; start with: subsystem NAME") : strWithout);
    return false;
}

// What a window answered from a script line gives as the reason it refused the line.
class CScriptRefusal {
public:
    // Mixed into the script dialogs. Refuse stores the reason and returns false, so DoModal can
    // end with it and the Run function reads Error afterwards.
    const std::string& Error() const { return m_strError; }

protected:
    bool Refuse(std::string strError) {
        m_strError = std::move(strError);
        return false;
    }

private:
    std::string m_strError;
};

// Answers the electrical window from the line: the chooser's subsystems, a phase per named unit, OK.
class CScriptElectricalDialog : public CElectricalDialog, public CScriptRefusal {
public:
    CScriptElectricalDialog(CEngineContext& context, const CVeliskDoc& doc, const CEditScriptCommand& command)
        : m_context(context), m_doc(doc), m_command(command) {}
    // Starts on the document's current subsystem. The pairs are replayed in line order, so a
    // subsystem entry changes where the phase entries after it look for their units.
    bool DoModal(CPowerSystem& power) override {
        CPowerSupplySettingsDlgModel dialog(m_context, power, m_doc.m_strCurSubsystem);
        for (const auto& [key, value] : m_command.m_setup) {
            if (key == "subsystem") {
                const std::vector<std::string> names = dialog.SubsystemNames();
                auto it = std::find(names.begin(), names.end(), value);
                if (it == names.end()) return Refuse("the project has no subsystem \"" + value + "\"");
                dialog.SelectSubsystem(static_cast<int>(it - names.begin()));
                continue;
            }
            // The named unit must be a single-phase row. When it is not, the message says whether
            // it is a three-phase unit or simply not in the current subsystem.
            const std::vector<CElectricRow> rows = dialog.SinglePhaseRows();
            auto row = std::find_if(rows.begin(), rows.end(), [&](const CElectricRow& r) { return r.m_strUnit == value; });
            if (row == rows.end()) {
                const std::vector<CElectricRow> three = dialog.ThreePhaseRows();
                const bool bThree =
                    std::any_of(three.begin(), three.end(), [&](const CElectricRow& r) { return r.m_strUnit == value; });
                const std::string sub = dialog.SubsystemNames().empty() ? std::string()
                                                                         : dialog.SubsystemNames()[dialog.CurrentSubsystem()];
                return Refuse("\"" + value + "\" " +
                              (bThree ? "is a three-phase unit and takes no phase"
                                      : "is not a single-phase unit of subsystem \"" + sub + "\""));
            }
            const int nRow = static_cast<int>(row - rows.begin());
            if (!dialog.BeginChoose(nRow, 2))
                return Refuse("\"" + value + "\" needs no conductor: its subsystem has no three-phase units");
            // The key of a phase pair is the phase text, such as L1, which is what the chooser is
            // given.
            dialog.SetChooserText(key);
            dialog.LeaveChooser();
        }
        // RunElectrical decides by Confirmed, so a window closed without OK, or a refusal, leaves
        // it false.
        m_bConfirmed = dialog.OnOK();
        return m_bConfirmed;
    }
    bool Confirmed() const { return m_bConfirmed; }

private:
    CEngineContext& m_context;
    const CVeliskDoc& m_doc;
    const CEditScriptCommand& m_command;
    bool m_bConfirmed = false;
};

// Answers the remote-monitoring window from the line: the boxes clicked in order, the distance
// typed, the used boards typed into their cells, OK.
class CScriptMonitorDialog : public CRemoteMonitorDialog, public CScriptRefusal {
public:
    CScriptMonitorDialog(CEngineContext& context, const CEditScriptCommand& command) : m_context(context), m_command(command) {}
    // Options are clicked in line order, so a later click on the same option wins. Each boards
    // pair uses the "used" pair that follows it.
    bool DoModal(CRemoteMonitorSettings& settings) override {
        CRemoteMonitorSettingsDlgModel dialog(m_context, settings);
        const auto& setup = m_command.m_setup;
        for (size_t i = 0; i < setup.size(); ++i) {
            const auto& [key, value] = setup[i];
            if (key == "check" || key == "uncheck") {
                dialog.ClickOption(MonitorOption(value), key == "check");
            } else if (key == "distance") {
                dialog.SetDistanceText(value);
            } else if (key == "boards") {
                // Advances past the "used" pair so the loop does not treat it as a key of its own.
                const std::string& used = setup[++i].second;
                auto item = std::find_if(dialog.m_items.begin(), dialog.m_items.end(),
                                         [&](const CRemoteRow& row) { return row[0] == value; });
                if (item == dialog.m_items.end()) return Refuse("the project has no subsystem \"" + value + "\"");
                const int nItem = static_cast<int>(item - dialog.m_items.begin());
                if (!dialog.BeginEdit(nItem))
                    return Refuse(StrFormat("the boards of \"%s\" cannot be changed: its %s indoor units need all %s boards",
                                            value.c_str(), (*item)[2].c_str(), (*item)[3].c_str()));
                dialog.SetEditText(used);
                // Returns without Refuse, so Error stays empty and the caller reports the message
                // the window showed.
                if (!dialog.LeaveEdit()) return false;  // the window's message says why
            }
        }
        dialog.OnOK();
        return true;
    }

private:
    CEngineContext& m_context;
    const CEditScriptCommand& m_command;
};

// Succeeds only when the script dialog was confirmed. Otherwise the dialog's refusal text,
// possibly empty, becomes the error.
bool RunElectrical(CEngineContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
    if (!SystemCommandEnabled(doc, "electrical", strError)) return false;
    CScriptElectricalDialog dialog(context, doc, command);
    doc.GetProject()->m_pPowerSystem->OpenElectrical(true, &dialog);
    if (dialog.Confirmed()) return true;
    strError = dialog.Error();
    return false;
}

bool RunMonitor(CEngineContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
    if (!SystemCommandEnabled(doc, "monitor", strError)) return false;
    // Set before the configuration opens, so monitoring counts as required for this document from
    // this point on.
    doc.m_bRemoteRequired = 1;
    CScriptMonitorDialog dialog(context, command);
    if (doc.GetProject()->m_pRemoteMonitor->OpenConfiguration(&dialog)) return true;
    strError = dialog.Error();
    return false;
}
}  // namespace

// Case-insensitive; these four words route a line to ParseSetupLine instead of the editing
// commands.
bool IsSetupWord(const std::string& strWord) {
    const std::string word = LowerText(strWord);
    return word == "project" || word == "room" || word == "electrical" || word == "monitor";
}

// words are the words after the line's first word. Electrical and monitor have parsers of their
// own, and room and project share the key/value loop below.
bool ParseSetupLine(const std::string& strWord, const std::vector<std::string>& words, CEditScriptCommand& command,
                    std::string& strError) {
    const std::string lineWord = LowerText(strWord);
    if (lineWord == "electrical") {
        command.m_op = EEditScriptOp::Electrical;
        return ParseElectrical(words, command, strError);
    }
    if (lineWord == "monitor") {
        command.m_op = EEditScriptOp::Monitor;
        return ParseMonitor(words, command, strError);
    }
    const bool bRoom = lineWord == "room";
    command.m_op = bRoom ? EEditScriptOp::Room : EEditScriptOp::Project;
    size_t i = 0;
    // A room line starts with its action and the room type's name. The action is stored as the
    // first pair, and the name goes in m_strName, not in m_setup.
    if (bRoom) {
        const std::string action = words.empty() ? std::string() : LowerText(words[0]);
        if (action != "add" && action != "edit" && action != "delete") {
            strError = "room takes add, edit or delete and the room type's name";
            return false;
        }
        if (words.size() < 2 || words[1].empty()) {
            strError = "room " + action + " needs the room type's name";
            return false;
        }
        command.m_setup.emplace_back("action", action);
        command.m_strName = words[1];
        i = 2;
        if (action == "delete" && words.size() > 2) {
            strError = "room delete takes only the name";
            return false;
        }
    } else if (words.empty()) {
        strError = "project needs something to set, such as series NAME or in-cool-dry 26";
        return false;
    }
    // The remaining words are read as key/value pairs, two at a time. Keys are matched lowered, so
    // `Name` and `name` count as the same key given twice.
    for (; i < words.size(); i += 2) {
        const std::string key = LowerText(words[i]);
        bool bKnown = bRoom ? (key == kRoomKeys[0] || key == kRoomKeys[1]) : IsProjectKey(key);
        if (!bKnown) {
            strError = bRoom ? "room takes cool and fresh, not \"" + words[i] + "\""
                             : "project does not know \"" + words[i] + "\"; it takes series, range, load, date, name, location, "
                               "contract, customer-… and designer-… (name, title, company, address, phone, fax), "
                               "in-cool-dry, in-cool-wet, out-cool-dry, in-heat-dry, out-heat-dry and out-heat-wet";
            return false;
        }
        if (Find(command, key.c_str())) {
            strError = key + " is given twice";
            return false;
        }
        if (i + 1 >= words.size()) {
            strError = key + " needs a value";
            return false;
        }
        std::string value = words[i + 1];
        // Only load is lowered. Every other value is kept exactly as written, because the fields
        // compare it as typed.
        if (key == "load") {
            value = LowerText(value);
            if (value != "cooling" && value != "heating") {
                strError = "load takes cooling or heating";
                return false;
            }
        }
        command.m_setup.emplace_back(key, value);
    }
    return true;
}

// Project is the default case. The caller only passes commands for which IsSetupOp holds.
bool RunSetupLine(CEngineContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
    switch (command.m_op) {
        case EEditScriptOp::Room: return RunRoom(context, command, strError);
        case EEditScriptOp::Electrical: return RunElectrical(context, doc, command, strError);
        case EEditScriptOp::Monitor: return RunMonitor(context, doc, command, strError);
        default: return RunProject(context, doc, command, strError);
    }
}
