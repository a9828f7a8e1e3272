/*
 * Parses and runs the edit-script lines that start with project or room. ParseSetupLine checks the
 * words and stores each key, lowercased, with its value in the command's m_setup, refusing
 * unknown, repeated or valueless keys. RunSetupLine later hands the command to RunProject or
 * RunRoom, which feed each stored value into the dialog models the windows use and read the field
 * back. When a model kept other text than was typed, it refused the value and the line fails with
 * a message naming the key.
 */
#include "editing/EditScriptSetup.h"

#include <cstdio>
#include <optional>

#include "app/AppContext.h"
#include "editing/EditScript.h"
#include "editing/ProjWizardModel.h"
#include "editing/RoomTypeDlgModels.h"
#include "model/ProjectSettings.h"
#include "model/VeliskDoc.h"

namespace {
using W = CProjWizardModel;

// Ties a script key to the wizard field number it writes; RunProject walks these tables in order.
struct CTextKey {
    const char* m_szKey;
    int m_nField;
};
constexpr CTextKey kInfoKeys[] = {
    {"name", W::ProjectName},          {"location", W::Location},          {"contract", W::ContractNo},
    {"customer-name", W::CustName},    {"customer-title", W::CustTitle},   {"customer-company", W::CustCompany},
    {"customer-address", W::CustAddress}, {"customer-phone", W::CustPhone}, {"customer-fax", W::CustFax},
    {"designer-name", W::DesName},     {"designer-title", W::DesTitle},    {"designer-company", W::DesCompany},
    {"designer-address", W::DesAddress}, {"designer-phone", W::DesPhone},  {"designer-fax", W::DesFax},
};
// RunProject counts a key as cooling when its field number is at most W::OutCoolDry and as heating
// otherwise, so the three cooling keys must keep field numbers at or below that one.
constexpr CTextKey kTempKeys[] = {
    {"in-cool-dry", W::InCoolDry},   {"in-cool-wet", W::InCoolWet},   {"out-cool-dry", W::OutCoolDry},
    {"in-heat-dry", W::InHeatDry},   {"out-heat-dry", W::OutHeatDry}, {"out-heat-wet", W::OutHeatWet},
};
const char* const kOtherProjectKeys[] = {"series", "range", "load", "date"};
const char* const kRoomKeys[] = {"cool", "fresh"};

// Lowercases ASCII letters only and passes every other byte through, so multi-byte characters are
// never altered and the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerText(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}

bool IsProjectKey(const std::string& key) {
    for (const CTextKey& k : kInfoKeys)
        if (key == k.m_szKey) return true;
    for (const CTextKey& k : kTempKeys)
        if (key == k.m_szKey) return true;
    for (const char* k : kOtherProjectKeys)
        if (key == k) return true;
    return false;
}

// Returns the first entry with that key, or null. ParseSetupLine refuses repeated keys, so the
// first is the only one. The pointer stays valid only until m_setup changes.
const std::string* Find(const CEditScriptCommand& command, const char* key) {
    for (const auto& [k, v] : command.m_setup)
        if (k == key) return &v;
    return nullptr;
}

// Accepts year-month-day with nothing after it: any character after the day is a fourth
// conversion, sscanf returns 4 and the date is refused. For example, 2026-1-5 reads as 2026, 1, 5
// and passes, while 2026-12-31x is refused. On refusal, date keeps its value.
bool ReadDate(const std::string& text, COleDate& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31 || y < 1900)
        return false;
    date = COleDate::FromParts(y, m, d);
    return true;
}

// Feeds the line into the wizard in this order: series before range, since the range is looked up
// within the chosen series, then texts, date, load and temperatures, then the wizard's own check
// and finish. The first refusal returns false.
bool RunProject(CAppContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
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

    for (const CTextKey& key : kInfoKeys) {
        const std::string* value = Find(command, key.m_szKey);
        if (!value) continue;
        wizard.SetInfoText(key.m_nField, *value);
        // SetInfoText may refuse characters, so a stored text that differs from the value shows
        // the refusal.
        if (wizard.m_info[key.m_nField] != *value) {
            strError = std::string(key.m_szKey) + " ends in a character the field does not take: digits, (, ), - and +";
            return false;
        }
    }
    if (const std::string* date = Find(command, "date"); date && !ReadDate(*date, wizard.m_dtDesign)) {
        strError = "date takes the form 2026-12-31, not \"" + *date + "\"";
        return false;
    }
    // ParseSetupLine allows only cooling or heating here, so anything but cooling means heating.
    if (const std::string* load = Find(command, "load")) wizard.SetCoolingLoad(*load == "cooling");
    bool bCoolingNamed = false, bHeatingNamed = false;
    for (const CTextKey& key : kTempKeys) {
        const std::string* value = Find(command, key.m_szKey);
        if (!value) continue;
        wizard.SetTempText(key.m_nField, *value);
        if (wizard.TempText(key.m_nField) != *value) {
            strError = std::string(key.m_szKey) + " takes a number, not \"" + *value + "\"";
            return false;
        }
        (key.m_nField <= W::OutCoolDry ? bCoolingNamed : bHeatingNamed) = true;
    }
    // The wizard's own check can refuse here; strError is then left as it was.
    if (!wizard.OnSeriesNext()) return false;

    // The window shows whole degrees: a season the line leaves alone keeps its exact values.
    const CProjectSettings before = settings;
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
    context.ApplyModelLists(settings);
    return true;
}

// Types a number box of the room-type window; a box that keeps other text than typed refuses it.
bool TypeNumber(const CEditScriptCommand& command, const char* key, std::string& field,
                void (CRoomTypeEditDlgModel::*set)(const std::string&), CRoomTypeEditDlgModel& edit, std::string& strError) {
    // field must be the member the setter writes, since it is read back right after the call. A
    // key the line does not name leaves the box alone and counts as success.
    const std::string* value = Find(command, key);
    if (!value) return true;
    (edit.*set)(*value);
    if (field == *value) return true;
    strError = std::string(key) + " takes digits only, not \"" + *value + "\"";
    return false;
}

// Drives the room-type list: add starts a new entry and names it, while edit and delete first
// select the named type. delete returns the list's own result without opening the editor. The
// editor model comes from BeginAdd or BeginEdit, so it sits in an optional. cool is typed before
// fresh, and OnOK runs only when both were taken.
bool RunRoom(CAppContext& context, const CEditScriptCommand& command, std::string& strError) {
    CRoomTypeListDlgModel list(context);
    const std::string& action = *Find(command, "action");
    const std::string& name = command.m_strName;
    std::optional<CRoomTypeEditDlgModel> edit;
    if (action == "add") {
        edit.emplace(list.BeginAdd());
        edit->m_strName = name;
    } else {
        if (!list.SelectName(name)) {
            strError = "the catalogue has no room type \"" + name + "\"";
            return false;
        }
        if (action == "delete") return list.OnDelete();
        std::optional<CRoomTypeEditDlgModel> opened = list.BeginEdit();
        if (!opened) return false;
        edit.emplace(std::move(*opened));
    }
    return TypeNumber(command, "cool", edit->m_strCoolLoad, &CRoomTypeEditDlgModel::SetCoolLoadText, *edit, strError) &&
           TypeNumber(command, "fresh", edit->m_strWindLoad, &CRoomTypeEditDlgModel::SetWindLoadText, *edit, strError) &&
           edit->OnOK();
}
}  // namespace

// The word before the list picks the kind in any case, and anything other than room is taken as
// project. After room come the action and the name, then key-value pairs. For example, room add
// "Server room" cool 400 fresh 2 stores action=add, the name Server room, then cool=400 and
// fresh=2.
bool ParseSetupLine(const std::string& strWord, const std::vector<std::string>& words, CEditScriptCommand& command,
                    std::string& strError) {
    const bool bRoom = LowerText(strWord) == "room";
    command.m_op = bRoom ? EEditScriptOp::Room : EEditScriptOp::Project;
    size_t i = 0;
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
        // delete takes no pairs, so any word after the name is refused.
        if (action == "delete" && words.size() > 2) {
            strError = "room delete takes only the name";
            return false;
        }
    } else if (words.empty()) {
        strError = "project needs something to set, such as series NAME or in-cool-dry 26";
        return false;
    }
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
        // Keys are lowercased before this check, so Cool and cool count as one key given twice.
        if (Find(command, key.c_str())) {
            strError = key + " is given twice";
            return false;
        }
        if (i + 1 >= words.size()) {
            strError = key + " needs a value";
            return false;
        }
        std::string value = words[i + 1];
        // Only load's value is lowercased; other values, names included, keep their case.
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

// Dispatches on the op that ParseSetupLine set, so the command must come from it.
bool RunSetupLine(CAppContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError) {
    return command.m_op == EEditScriptOp::Room ? RunRoom(context, command, strError)
                                               : RunProject(context, doc, command, strError);
}
