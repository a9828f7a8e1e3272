/*
 * Converts the document's stored values to JSON objects and applies such objects back with checks,
 * raising a CDesignFault that names the JSON path of the member at fault. Each kind of object has
 * a static table of CField entries that pair a member name with a write and a read function;
 * WriteFields walks a table to write, and ReadField or ReadAll walk it to apply. The Read
 * overloads throw CWrongType, and the caller turns it into a fault at the member's path.
 * ValuesThatDiffer compares a values object with one written from the built document and keeps
 * only what differs.
 */
#include "design/DesignValues.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/TextUtil.h"
#include "catalogue/DeviceInfo.h"
#include "design/DesignFault.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {

// A value of the wrong type; the caller adds the place.
struct CWrongType {
    // The phrase that follows "must be " in the fault text; it always points to a string literal.
    const char* m_pszExpected;
};

void Read(const CDesignJson& j, int& value) {
    // An unsigned 18446744073709551615 reads as -1 through get<long long>, so the range test alone
    // would pass it; the unsigned test is what refuses it.
    if (!j.is_number_integer() || j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX ||
        (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX))
        throw CWrongType{"a whole number"};
    value = j.get<int>();
}
void Read(const CDesignJson& j, uint8_t& value) {
    // A negative or too-large unsigned number also fails here, because get<long long> turns it
    // into a negative value or one above 255.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 255) throw CWrongType{"a whole number from 0 to 255"};
    value = static_cast<uint8_t>(j.get<int>());
}
void Read(const CDesignJson& j, bool& value) {
    if (!j.is_boolean()) throw CWrongType{"true or false"};
    value = j.get<bool>();
}
void Read(const CDesignJson& j, double& value) {
    if (!j.is_number()) throw CWrongType{"a number"};
    value = j.get<double>();
}
void Read(const CDesignJson& j, float& value) {
    // Magnitudes above FLT_MAX, for example 1e39, would become infinity when cast, so they are
    // refused as not a number.
    if (!j.is_number() || std::fabs(j.get<double>()) > FLT_MAX) throw CWrongType{"a number"};
    value = static_cast<float>(j.get<double>());
}
void Read(const CDesignJson& j, std::string& value) {
    if (!j.is_string()) throw CWrongType{"a text"};
    value = j.get<std::string>();
    // The check runs after the assignment, so the target already holds the refused text when this
    // throws.
    if (FirstControlCharacter(value)) throw CWrongType{"a text of one line without control characters"};
}
// A map key that names a unit or board.
void CheckKey(const std::string& strKey, const std::string& strPath) {
    // Map keys do not pass through Read, so the text rule is applied here, and the fault path
    // names the key itself.
    if (std::string fault = DesignTextFault(strKey); !fault.empty()) throw CDesignFault(MemberPath(strPath, strKey), fault);
}
void Read(const CDesignJson& j, CRect& value) {
    // Each corner goes through the int overload, so a fraction throws "a whole number". The
    // catching caller still reports it at the rect member, not at the element.
    if (!j.is_array() || j.size() != 4) throw CWrongType{"[left, top, right, bottom]"};
    Read(j[0], value.left);
    Read(j[1], value.top);
    Read(j[2], value.right);
    Read(j[3], value.bottom);
}
void Read(const CDesignJson& j, std::vector<std::string>& value) {
    if (!j.is_array()) throw CWrongType{"a list of texts"};
    // Clearing makes the list replace the old one. An item of the wrong type throws with the items
    // before it already appended.
    value.clear();
    for (const auto& item : j) Read(item, value.emplace_back());
}

// Written in the same left, top, right, bottom order that Read expects, so a rect round-trips.
CDesignJson Write(const CRect& r) { return CDesignJson::array({r.left, r.top, r.right, r.bottom}); }
template <class T>
CDesignJson Write(const T& value) {
    return CDesignJson(value);
}

// One stored value of an object of type T: its member name, how to write it and how to read it back.
template <class T>
struct CField {
    // The JSON member name, matched exactly by ReadField. WriteFields appends it without
    // searching, so a table that repeated a key would write two members with that name.
    std::string m_strKey;
    std::function<CDesignJson(const T&)> m_write;
    std::function<void(T&, const CDesignJson&)> m_read;
};

// T's own member, or one T inherits from B (name T then).
template <class T, class V, class B>
CField<T> FieldOf(const char* pszKey, V B::*member) {
    // The member pointer is captured by value. V selects the Write and Read overloads, and the
    // lambdas take T, so a member declared in base B is reached through the derived object.
    return {pszKey, [member](const T& o) { return Write(o.*member); }, [member](T& o, const CDesignJson& j) { Read(j, o.*member); }};
}
template <class T, class V>
CField<T> Field(const char* pszKey, V T::*member) {
    // Taking &T::m where m is declared in a base gives a pointer of type V Base::*, so deduction
    // here would produce a CField of the base; FieldOf takes T explicitly for that case.
    return FieldOf<T>(pszKey, member);
}

// Values of the node's control record (never null).
template <class V>
CField<CDeviceNode> Control(const char* pszKey, V CControlUnitInfo::*member) {
    // These members sit flat in the node's JSON object beside the node's own, but they are read
    // from and written to the record behind m_pControlInfo.
    return {pszKey, [member](const CDeviceNode& n) { return Write((*n.m_pControlInfo).*member); },
            [member](CDeviceNode& n, const CDesignJson& j) { Read(j, (*n.m_pControlInfo).*member); }};
}

// The keys of a table are distinct: appended without the object's key search, with room for
// nExtra more members so that adding them moves nothing.
template <class T>
CDesignJson WriteFields(const std::vector<CField<T>>& fields, const T& object, size_t nExtra = 0) {
    // Reserving nExtra more slots lets callers add members afterwards without moving the ones
    // already written.
    CDesignJson j = ObjectWithRoom(fields.size() + nExtra);
    auto& members = j.get_ref<CDesignJson::object_t&>();
    // nlohmann's ordered_map emplace searches the existing keys one by one; the underlying
    // vector's emplace_back skips that search, which is why the keys must be distinct.
    for (const CField<T>& field : fields) members.Container::emplace_back(field.m_strKey, field.m_write(object));
    return j;
}

// Reads the members the table knows; others are left to the caller (false for them).
template <class T>
bool ReadField(const std::vector<CField<T>>& fields, T& object, const std::string& strKey, const CDesignJson& value,
               const std::string& strPath) {
    // A linear search over the table; the first entry with the key wins.
    for (const CField<T>& field : fields) {
        if (field.m_strKey != strKey) continue;
        try {
            field.m_read(object, value);
        } catch (const CWrongType& e) {
            // For example, a text given for "frequency" under "$.settings" becomes
            // "$.settings.frequency: must be a whole number".
            throw CDesignFault(MemberPath(strPath, strKey), std::string("must be ") + e.m_pszExpected);
        }
        return true;
    }
    // False lets the caller handle the members it reads itself, such as pipe and modules, or
    // report the member as unknown.
    return false;
}

void RequireObject(const CDesignJson& j, const std::string& strPath) {
    if (!j.is_object()) throw CDesignFault(strPath, "must be an object");
}

[[noreturn]] void UnknownMember(const std::string& strPath, const std::string& strKey) {
    throw CDesignFault(MemberPath(strPath, strKey), "unknown member");
}

const std::vector<CField<CDeviceNode>>& NodeFields() {
    using N = CDeviceNode;
    using C = CControlUnitInfo;
    static const std::vector<CField<N>> fields{
        {"name", [](const N& n) { return CDesignJson(n.m_strName); },
         [](N& n, const CDesignJson& j) {
             std::string name;
             Read(j, name);
             // Renaming only on a change keeps an equal name from going through RenameNode.
             if (name != n.m_strName) n.RenameNode(name);  // keeps the name register in step
         }},
        Field("subsystem", &N::m_strSubsystem), Field("type", &N::m_strType), Control("model", &C::m_strModel),
        Field("reselect", &N::m_bReselect), Field("rect", &N::m_rcNode), Field("topLabel", &N::m_rcTopLabel),
        Field("bottomLabel", &N::m_rcBottomLabel), Field("sideLabel", &N::m_rcSideLabel), Field("hasPipe", &N::m_bHasPipe),
        Field("noFrame", &N::m_bNoFrame), Field("bitmapId", &N::m_nBitmapId), Field("equivLength", &N::m_dEquivLength),
        Field("preserved1", &N::m_nPreserved1), Field("preserved2", &N::m_nPreserved2), Field("area", &N::m_dArea),
        Field("load", &N::m_dLoad), Field("room", &N::m_strRoom), Field("length", &N::m_dLength), Field("elbows", &N::m_nElbows),
        Field("dia1", &N::m_dDia1), Field("dia2", &N::m_dDia2), Field("dia3", &N::m_dDia3), Field("chsDia1", &N::m_dChsDia1),
        Field("chsDia2", &N::m_dChsDia2), Field("chsLength", &N::m_dChsLength), Field("chsElbows", &N::m_nChsElbows),
        Field("heightDiff", &N::m_dHeightDiff), Field("selectMode", &N::m_nSelectMode), Control("address", &C::m_strAddress),
        Control("systemCode", &C::m_strSystemCode), Control("unitCode", &C::m_strUnitCode), Control("flag", &C::m_bFlag),
        Control("valveCount", &C::m_nValveCount), Control("waterDia1", &C::m_dWaterDia1), Control("waterDia2", &C::m_dWaterDia2),
        Control("hasSizes", &C::m_bHasSizes), Control("sizeMm", &C::m_strSizeMm), Control("sizeInch", &C::m_strSizeInch),
    };
    return fields;
}

const std::vector<CField<CProjectSettings>>& SettingsFields() {
    using S = CProjectSettings;
    static const std::vector<CField<S>> fields{
        Field("name", &S::m_strProjectName), Field("contract", &S::m_strContractNo), Field("location", &S::m_strLocation),
        {"date", [](const S& s) { return CDesignJson{{"value", s.m_dtDesign.m_dDate}, {"status", s.m_dtDesign.m_nStatus}}; },
         [](S& s, const CDesignJson& j) {
             // Requiring both members and a size of exactly 2 refuses any extra member in the date
             // object.
             if (!j.is_object() || !j.contains("value") || !j.contains("status") || j.size() != 2) throw CWrongType{"{\"value\", \"status\"}"};
             Read(j["value"], s.m_dtDesign.m_dDate);
             Read(j["status"], s.m_dtDesign.m_nStatus);
         }},
        Field("custName", &S::m_strCustName), Field("custTitle", &S::m_strCustTitle), Field("custCompany", &S::m_strCustCompany),
        Field("custAddress", &S::m_strCustAddress), Field("custPhone", &S::m_strCustPhone), Field("custFax", &S::m_strCustFax),
        Field("desName", &S::m_strDesName), Field("desTitle", &S::m_strDesTitle), Field("desCompany", &S::m_strDesCompany),
        Field("desAddress", &S::m_strDesAddress), Field("desPhone", &S::m_strDesPhone), Field("desFax", &S::m_strDesFax),
        Field("frequency", &S::m_nFrequency), Field("refrigerant", &S::m_strRefrigerant), Field("climate", &S::m_strClimate),
        Field("series", &S::m_strSeries), Field("systemType", &S::m_nSystemType), Field("coolingLoad", &S::m_bCoolingLoad),
        Field("inCoolDry", &S::m_fInCoolDry), Field("inCoolRH", &S::m_fInCoolRH), Field("inCoolWet", &S::m_fInCoolWet),
        Field("outCoolDry", &S::m_fOutCoolDry), Field("inHeatDry", &S::m_fInHeatDry), Field("outHeatDry", &S::m_fOutHeatDry),
        Field("outHeatRH", &S::m_fOutHeatRH), Field("outHeatWet", &S::m_fOutHeatWet), Field("preserved1", &S::m_nPreserved1),
        Field("preserved2", &S::m_nPreserved2), Field("preserved3", &S::m_fPreserved),
    };
    return fields;
}

const std::vector<CField<CLogFont>>& FontFields() {
    using F = CLogFont;
    static const std::vector<CField<F>> fields{
        Field("height", &F::m_nHeight), Field("width", &F::m_nWidth), Field("escapement", &F::m_nEscapement),
        Field("orientation", &F::m_nOrientation), Field("weight", &F::m_nWeight), Field("italic", &F::m_bItalic),
        Field("underline", &F::m_bUnderline), Field("strikeOut", &F::m_bStrikeOut), Field("charSet", &F::m_nCharSet),
        Field("outPrecision", &F::m_nOutPrecision), Field("clipPrecision", &F::m_nClipPrecision), Field("quality", &F::m_nQuality),
        Field("pitchAndFamily", &F::m_nPitchAndFamily), Field("faceName", &F::m_strFaceName),
    };
    return fields;
}

const std::vector<CField<CVeliskDoc>>& DocumentFields() {
    using D = CVeliskDoc;
    static const std::vector<CField<D>> fields{
        FieldOf<D>("nextIduNo", &D::m_nNextIduNo), FieldOf<D>("nextBranchNo", &D::m_nNextBranchNo), FieldOf<D>("nextChsNo", &D::m_nNextChsNo),
        FieldOf<D>("remoteRequired", &D::m_bRemoteRequired), FieldOf<D>("remoteConfigured", &D::m_bRemoteConfigured),
        FieldOf<D>("electricConfigured", &D::m_bElectricConfigured), FieldOf<D>("unitSystemSI", &D::m_bSI),
    };
    return fields;
}

const std::vector<CField<CAirConditionSystem>>& ListFields() {
    using L = CAirConditionSystem;
    static const std::vector<CField<L>> fields{
        Field("unitCode", &L::m_strUnitCode), Field("codePrefix", &L::m_strCodePrefix),
        Field("nextSubsystemNo", &L::m_nNextSubsystemNo), Field("nextCodeNo", &L::m_nNextCodeNo),
    };
    return fields;
}

// Reads every member of an object through one table.
template <class T>
void ReadAll(const std::vector<CField<T>>& fields, T& object, const CDesignJson& values, const std::string& strPath) {
    // Members are applied in order, so one that is unknown or wrong throws after the members
    // before it have already been set.
    RequireObject(values, strPath);
    for (const auto& [key, value] : values.items())
        if (!ReadField(fields, object, key, value, strPath)) UnknownMember(strPath, key);
}

// An abbreviated template; each mapped value is converted by nlohmann's own conversions under its
// key.
CDesignJson TextMap(const auto& map) {
    CDesignJson j = CDesignJson::object();
    for (const auto& [key, value] : map) j[key] = value;
    return j;
}

// Objects whose members are put on one by one (maps are replaced whole).
bool IsMemberwise(const std::string& strKey) {
    // ValuesThatDiffer uses this list. For these objects, a difference keeps only the nested
    // members that differ. Any other object that differs, such as boards, phases or corrections,
    // is kept whole, because applying it clears and refills it.
    for (const char* key : {"pipe", "settings", "font", "list", "remote", "root", "switchBox", "generator", "tank"})
        if (strKey == key) return true;
    return false;
}

}  // namespace

std::string MemberPath(const std::string& strPath, const std::string& strKey) {
    bool bPlain = !strKey.empty();
    // Plain means non-empty and only ASCII letters, digits and underscores. For example, "b c",
    // "x-1" and "" all take the bracket form.
    for (char c : strKey) bPlain = bPlain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    // dump writes the key as a quoted JSON string with its quotes and control characters escaped,
    // for example $.a["b c"].
    return bPlain ? strPath + "." + strKey : strPath + "[" + CDesignJson(strKey).dump() + "]";
}

std::string DesignTextFault(const std::string& strText) {
    const char32_t c = FirstControlCharacter(strText);
    // Only the first control character is named; the empty result means the text is accepted.
    return c ? "holds " + ControlCharacterName(c) + "; names and texts are one line without control characters" : std::string();
}

// For example, "$.subsystems" with 0 gives "$.subsystems[0]".
std::string IndexPath(const std::string& strPath, size_t nIndex) { return strPath + "[" + std::to_string(nIndex) + "]"; }

CDesignJson ObjectWithRoom(size_t nMembers) {
    CDesignJson j = CDesignJson::object();
    // Reserves on the vector underneath the ordered map, so later appends up to nMembers do not
    // reallocate.
    j.get_ref<CDesignJson::object_t&>().reserve(nMembers);
    return j;
}

CDesignJson NodeValues(const CDeviceNode& node) {
    CDesignJson j = WriteFields(NodeFields(), node, 3);  // pipe, modules; the describer's switchBox
    // null: the node has no pipe of its own (an outlet made by a tree operation would have one).
    j["pipe"] = node.m_pPipe ? NodeValues(*node.m_pPipe) : CDesignJson(nullptr);
    // A heat-recovery combination keeps the order of its modules (as the project file does).
    const CAirConditionSystem* pList = node.GetSystemList();
    // A model list exists only for an outdoor node of a heat-recovery system that has a model.
    // FindODURecord may still find no record, and then no "modules" member is written.
    const CDeviceODUInfo* pRecord = node.m_nKind == NODE_ODU && pList && node.IsHeatRecovery() && !node.GetModel().empty()
                                        ? pList->FindODURecord(node.GetModel())
                                        : nullptr;
    if (pRecord && pRecord->m_bCombination) j["modules"] = node.GetModuleOrder(*pRecord);
    return j;
}

void ApplyNodeValues(CDeviceNode& node, const CDesignJson& values, const std::string& strPath) {
    RequireObject(values, strPath);
    for (const auto& [key, value] : values.items()) {
        if (ReadField(NodeFields(), node, key, value, strPath)) continue;
        const std::string path = MemberPath(strPath, key);
        if (key == "pipe") {
            if (value.is_null()) {
                // A null pipe removes the node's pipe; every other member of the object is still
                // applied.
                node.m_pPipe.reset();
                continue;
            }
            // A missing pipe is created first, so an object given for it fills the new pipe member
            // by member.
            if (!node.m_pPipe) node.CreatePipe();
            ApplyNodeValues(*node.m_pPipe, value, path);
        } else if (key == "modules" && node.m_nKind == NODE_ODU) {
            std::vector<std::string> models;
            try {
                Read(value, models);
            } catch (const CWrongType& e) {
                throw CDesignFault(path, std::string("must be ") + e.m_pszExpected);
            }
            // Only the order is kept; the pipes and kits of each module follow from it.
            node.m_moduleConnectionList.clear();
            // Each module keeps only its model; the other fields start empty.
            for (const std::string& model : models) node.m_moduleConnectionList.push_back(CModuleConnection{model, "", {}, {}});
        } else {
            UnknownMember(strPath, key);
        }
    }
    // The project file reads a pipe's own pipe as damage, so a built project could not be opened again.
    if (node.m_nKind == NODE_PIPE && (node.m_bHasPipe || node.m_pPipe))
        throw CDesignFault(MemberPath(strPath, node.m_pPipe ? "pipe" : "hasPipe"), "a pipe has no pipe of its own");
}

CDesignJson SubsystemValues(CVeliskDoc& doc, const CSubAirConditionSystem& sub) {
    // "phases" appears only when the power system has an entry under this subsystem's name.
    CDesignJson j{{"modified", sub.m_bModified}, {"funcType", sub.m_nFuncType}, {"boards", TextMap(sub.m_mapBoardAssign)}};
    // The loop does not stop at a match, so if several entries carry the name, the last one's map
    // is written.
    for (const auto& entry : doc.GetProject()->m_pPowerSystem->m_settingsList)
        if (entry->m_strSubsystem == sub.m_strName) j["phases"] = TextMap(entry->m_mapPhase);
    return j;
}

void ApplySubsystemValues(CVeliskDoc& doc, CSubAirConditionSystem& sub, const CDesignJson& values, const std::string& strPath) {
    RequireObject(values, strPath);
    for (const auto& [key, value] : values.items()) {
        const std::string path = MemberPath(strPath, key);
        // Every CWrongType, including one from a unit list deep in boards, is reported at the top
        // member's path. A bad list under board "B1" is reported as "...boards".
        try {
            if (key == "modified") {
                Read(value, sub.m_bModified);
            } else if (key == "funcType") {
                Read(value, sub.m_nFuncType);
            } else if (key == "boards") {
                RequireObject(value, path);
                // Boards are replaced whole: cleared, then refilled from the object.
                sub.m_mapBoardAssign.clear();
                for (const auto& [board, units] : value.items()) {
                    CheckKey(board, path);
                    Read(units, sub.m_mapBoardAssign[board]);
                }
            } else if (key == "phases") {
                CPowerSystem& power = *doc.GetProject()->m_pPowerSystem;
                if (value.is_null()) {
                    // Null removes every electrical entry under the subsystem's name, so
                    // SubsystemValues then writes no phases.
                    std::erase_if(power.m_settingsList, [&](const auto& entry) { return entry->m_strSubsystem == sub.m_strName; });
                    continue;
                }
                RequireObject(value, path);
                CSubsystemElectricSettings* pEntry = nullptr;
                // Like SubsystemValues, this settles on the last entry with the name.
                for (const auto& entry : power.m_settingsList)
                    if (entry->m_strSubsystem == sub.m_strName) pEntry = entry.get();
                if (!pEntry) {
                    // The new entry is named after the subsystem explicitly so that the lookups by
                    // name above find it next time.
                    power.m_settingsList.push_back(power.CreateSettings(&sub));
                    pEntry = power.m_settingsList.back().get();
                    pEntry->m_strSubsystem = sub.m_strName;
                }
                pEntry->m_mapPhase.clear();
                for (const auto& [unit, phase] : value.items()) {
                    CheckKey(unit, path);
                    Read(phase, pEntry->m_mapPhase[unit]);
                }
            } else {
                UnknownMember(strPath, key);
            }
        } catch (const CWrongType& e) {
            throw CDesignFault(path, std::string("must be ") + e.m_pszExpected);
        }
    }
}

CDesignJson ProjectValues(CVeliskDoc& doc) {
    CAirConditionSystem& list = *doc.GetSystemList();
    // Six extra members follow: current, font, settings, list, corrections and remote.
    CDesignJson j = WriteFields(DocumentFields(), doc, 6);
    const CSubAirConditionSystem* pCurrent = doc.GetCurrentSubsystem();
    // "" stands for no current subsystem; ApplyProjectValues accepts it and passes it to
    // SelectSubsystem.
    j["current"] = pCurrent ? pCurrent->m_strName : std::string();
    j["font"] = WriteFields(FontFields(), doc.m_font);
    j["settings"] = WriteFields(SettingsFields(), *doc.GetSettings());
    j["list"] = WriteFields(ListFields(), list);
    CDesignJson corrections = CDesignJson::object();
    for (const auto& [model, values] : list.m_mapCorrection) corrections[model] = values;
    j["corrections"] = std::move(corrections);
    const CRemoteMonitorSettings& remote = doc.GetProject()->m_pRemoteMonitor->m_settings;
    j["remote"] = {{"rows", TextMap(remote.m_mapRows)}, {"options", remote.m_nOptions}, {"distance", remote.m_fDistance},
                   {"legacyValue", remote.m_nLegacyValue}};
    return j;
}

void ApplyProjectValues(CVeliskDoc& doc, const CDesignJson& values, const std::string& strPath) {
    RequireObject(values, strPath);
    CAirConditionSystem& list = *doc.GetSystemList();
    CRemoteMonitorSettings& remote = doc.GetProject()->m_pRemoteMonitor->m_settings;
    for (const auto& [key, value] : values.items()) {
        if (ReadField(DocumentFields(), doc, key, value, strPath)) continue;
        const std::string path = MemberPath(strPath, key);
        try {
            if (key == "current") {
                std::string name;
                Read(value, name);
                // A non-empty name must name an existing subsystem; "" goes straight to
                // SelectSubsystem.
                if (!name.empty() && !list.FindSubsystem(name)) throw CDesignFault(path, "no subsystem is named \"" + name + "\"");
                doc.SelectSubsystem(name);
            } else if (key == "font") {
                ReadAll(FontFields(), doc.m_font, value, path);
            } else if (key == "settings") {
                ReadAll(SettingsFields(), *doc.GetSettings(), value, path);
            } else if (key == "list") {
                ReadAll(ListFields(), list, value, path);
            } else if (key == "corrections") {
                RequireObject(value, path);
                list.m_mapCorrection.clear();
                for (const auto& [model, figures] : value.items()) {
                    // The list length must equal kCorrectionCount before any figure is read.
                    if (!figures.is_array() || figures.size() != CAirConditionSystem::kCorrectionCount)
                        throw CDesignFault(MemberPath(path, model), "must be a list of 7 numbers");
                    CAirConditionSystem::CCorrection& target = list.m_mapCorrection[model];
                    // A figure of the wrong type is caught below and reported at "corrections",
                    // not at the model.
                    for (size_t i = 0; i < target.size(); ++i) Read(figures[i], target[i]);
                }
            } else if (key == "remote") {
                RequireObject(value, path);
                for (const auto& [member, item] : value.items()) {
                    const std::string where = MemberPath(path, member);
                    if (member == "rows") {
                        RequireObject(item, where);
                        remote.m_mapRows.clear();
                        for (const auto& [name, row] : item.items()) {
                            std::vector<std::string> cells;
                            Read(row, cells);
                            // Each row must hold exactly five texts, which are copied into the
                            // row's fixed cells. A row that is not a list of texts is reported at
                            // the "remote" path.
                            if (cells.size() != 5) throw CDesignFault(MemberPath(where, name), "must be a list of 5 texts");
                            std::copy(cells.begin(), cells.end(), remote.m_mapRows[name].begin());
                        }
                    } else if (member == "options") {
                        // The length must equal the size of the options array before any element
                        // is read.
                        if (!item.is_array() || item.size() != remote.m_nOptions.size())
                            throw CDesignFault(where, "must be a list of 6 whole numbers");
                        for (size_t i = 0; i < remote.m_nOptions.size(); ++i) Read(item[i], remote.m_nOptions[i]);
                    } else if (member == "distance") {
                        Read(item, remote.m_fDistance);
                    } else if (member == "legacyValue") {
                        Read(item, remote.m_nLegacyValue);
                    } else {
                        // Reported at the member's path inside remote, for example ...remote.foo.
                        UnknownMember(path, member);
                    }
                }
            } else {
                UnknownMember(strPath, key);
            }
        } catch (const CWrongType& e) {
            throw CDesignFault(path, std::string("must be ") + e.m_pszExpected);
        }
    }
}

// The bound of 1e6 includes its ends. NaN fails the comparison, so it is refused.
bool IsDesignNumber(double dValue) { return std::fabs(dValue) <= 1e6; }

bool IsDesignPipeRun(double dLength, long long nElbows) {
    // Lengths must be above 0 and at most 10000, and elbows 0 to 10000. Elbows come in as long
    // long, so a count beyond int range is compared as given.
    return dLength > 0 && dLength <= 10000 && nElbows >= 0 && nElbows <= 10000;
}

const char* RemoteOptionName(int nOption) {
    static const char* const kNames[REMOTE_OPTION_COUNT] = {"", "monitor", "central", "smartZone", "regional", "regionalWired"};
    // Only options strictly between REMOTE_NONE and REMOTE_OPTION_COUNT get a name; everything
    // else, out of range included, gives "".
    return nOption > REMOTE_NONE && nOption < REMOTE_OPTION_COUNT ? kNames[nOption] : "";
}

namespace {
// Equal as the project file stores them: JSON calls -0.0 and 0.0 equal, the file keeps the sign.
bool SameStoredValue(const CDesignJson& a, const CDesignJson& b) {
    // When either side is a float, both are compared as doubles and by sign. So 1 and 1.0 count as
    // the same, but 0.0 and -0.0 differ.
    if (a.is_number() && b.is_number() && (a.is_number_float() || b.is_number_float()))
        return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameStoredValue(a[i], b[i])) return false;
        return true;
    }
    // Objects are compared by key, not by member order, and must hold the same number of members.
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items()) {
            auto it = b.find(key);
            if (it == b.end() || !SameStoredValue(value, *it)) return false;
        }
        return true;
    }
    // Texts, booleans, nulls, integer pairs and mixed kinds fall to nlohmann's own equality.
    return a == b;
}
}  // namespace

namespace {
// The member of object named key, looked for first at index (both objects usually come from the
// same writer, member for member), so that comparing two large objects does not search each key.
const CDesignJson* MemberAt(const CDesignJson::object_t& object, size_t nIndex, const std::string& key) {
    // The fast path checks the same index first. Otherwise ordered_map's find searches the keys
    // one by one.
    if (nIndex < object.size() && object.begin()[nIndex].first == key) return &object.begin()[nIndex].second;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}
}  // namespace

// Both arguments must be objects, since get_ref throws a type error otherwise. For example, values
// {"modified":true} against built {"modified":false,"funcType":1} gives
// {"modified":true,"funcType":null}.
CDesignJson ValuesThatDiffer(const CDesignJson& values, const CDesignJson& built) {
    CDesignJson diff = CDesignJson::object();
    const auto& valueMembers = values.get_ref<const CDesignJson::object_t&>();
    const auto& builtMembers = built.get_ref<const CDesignJson::object_t&>();
    for (size_t i = 0; i < valueMembers.size(); ++i) {
        const auto& [key, value] = valueMembers.begin()[i];
        const CDesignJson* it = MemberAt(builtMembers, i, key);
        if (!it) {
            // A member the built object lacks is kept as given.
            diff[key] = value;
        } else if (value.is_object() && it->is_object() && IsMemberwise(key)) {
            CDesignJson nested = ValuesThatDiffer(value, *it);
            // A memberwise object with no nested difference is left out entirely.
            if (!nested.empty()) diff[key] = std::move(nested);
        } else if (!SameStoredValue(value, *it)) {
            diff[key] = value;
        }
    }
    for (size_t i = 0; i < builtMembers.size(); ++i)
        if (const std::string& key = builtMembers.begin()[i].first; !MemberAt(valueMembers, i, key)) diff[key] = nullptr;
    return diff;
}
