/*
 * Loads, looks up and edits the room types in the catalogue's Room table, which has one name
 * column per language (Type_<language>) plus cooling and wind loads. CRoomTypeTable is the
 * in-memory copy for one language. CRoomTypeEditor validates input, writes the change to the
 * catalogue through Execute, and updates the table only after the write succeeded, so the table
 * follows the catalogue. RoomTypeInLanguage translates a name by searching each language column in
 * turn.
 */
#include "catalogue/RoomTypes.h"

#include <vector>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/DatabaseManager.h"

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "é" is two bytes
// but counts as one character, so the name limit is in characters.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
}  // namespace

std::string RoomTypeInLanguage(CDatabaseManager& db, const std::string& strName, const std::string& strLanguage) {
    // An unrecognised target language gives "" without any query.
    const std::string target = db.CheckLanguage(strLanguage);
    if (target.empty()) return "";
    std::vector<std::string> languages;
    db.ListLanguages(languages);
    // Languages are tried in the order ListLanguages gives. The first column holding the name
    // (compared case-insensitively) decides, and the target language's name from that row is
    // returned.
    for (const std::string& language : languages) {
        const std::string column = "Type_" + db.CheckLanguage(language);
        CRecordsetPtr rs = db.OpenRecordset("SELECT Type_" + target + " AS Name FROM Room WHERE " + column + " = ? COLLATE NOCASE", {strName});
        if (rs && rs->GetRecordCount() > 0) {
            rs->MoveFirst();
            return rs->GetString("Name");
        }
    }
    return "";
}

void CRoomTypeTable::Load(CDatabaseManager& db, const std::string& language) {
    std::string lang = db.CheckLanguage(language);
    if (lang.empty()) return;
    std::string column = "Type_" + lang;
    // Load adds to m_types without clearing it first.
    CRecordsetPtr rs = db.OpenRecordset("SELECT " + column + ",CoolLoad,WindLoad FROM Room");
    if (!rs) return;
    long count = rs->GetRecordCount();
    rs->MoveFirst();
    for (long i = 0; i < count; ++i, rs->MoveNext()) {
        std::string name = rs->GetString(column);
        // Rows with no name in this language are skipped.
        if (name.empty()) continue;
        // emplace keeps the first row when two rows share a name.
        m_types.emplace(name, CRoomType{rs->GetInt("CoolLoad"), rs->GetInt("WindLoad")});
    }
}

const CRoomType* CRoomTypeTable::Find(const std::string& name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

bool CRoomTypeTable::HasCatalogueName(const std::string& name) const {
    // Unlike Find, this compares case-insensitively, so "Office" matches an existing "office". It
    // scans every entry.
    for (const auto& [existing, type] : m_types)
        if (EqualsNoCase(existing, name)) return true;
    return false;
}

bool CRoomTypeEditor::Execute(const std::string& column, const std::string& sql, const CSqlParams& params, bool bMustChange) {
    // An empty column (unknown language) skips the write and falls through to the failure message
    // below.
    if (!column.empty()) m_pContext->PrepareCatalogueWrite();
    // A change that reached no row (the room type is gone from the catalogue) changed nothing either.
    if (!column.empty() && m_pDb->ExecuteSql(sql, params) && (!bMustChange || m_pDb->ChangedRows() > 0)) return true;
    // A read-only or missing catalogue, or a language it has no column for: say so plainly; the
    // table stays as the catalogue is.
    m_pContext->ShowText(kWriteFailedText, EMsgIcon::Error);
    return false;
}

std::string CRoomTypeEditor::TypeColumn() {
    std::string lang = m_pDb->CheckLanguage(m_strLanguage);
    return lang.empty() ? std::string() : "Type_" + lang;
}

bool CRoomTypeEditor::CheckCommon(const std::string& name, const std::string& windLoad) {
    if (!m_pContext->CheckNameText(name)) return false;
    // The length limit counts characters, not bytes.
    if (CharacterCount(name) > kMaxNameLength) {
        m_pContext->ShowText(88, EMsgIcon::Warning, EMsgButtons::Ok, 0);
        return false;
    }
    // Wind load is checked here for both Add and Edit; cooling load is checked separately by each
    // caller.
    if (ParseInt(windLoad) > kMaxLoad) {
        m_pContext->ShowText(89, EMsgIcon::Warning, EMsgButtons::Ok, 0);
        return false;
    }
    return true;
}

bool CRoomTypeEditor::Add(const std::string& name, const std::string& coolLoad, const std::string& windLoad) {
    if (!CheckCommon(name, windLoad)) return false;
    // Wind load may be empty; only the name and the cooling load are required. CheckCommon has
    // already run, so CheckNameText sees an empty name before this check does.
    if (name.empty() || coolLoad.empty()) {
        m_pContext->ShowText(84);
        return false;
    }
    int nCool = ParseInt(coolLoad), nWind = ParseInt(windLoad);
    if (nCool > kMaxLoad) {
        m_pContext->ShowText(87);
        return false;
    }
    // The duplicate check ignores case, so a name that differs only in case is refused.
    if (m_pTable->HasCatalogueName(name)) {
        m_pContext->ShowText(86);
        return false;
    }
    std::string column = TypeColumn();
    if (!Execute(column, "INSERT INTO Room (" + column + ",CoolLoad,WindLoad) VALUES(?,?,?)", {name, static_cast<long long>(nCool), static_cast<long long>(nWind)}))
        return false;
    // The table changes only after the catalogue accepted the row.
    m_pTable->Set(name, CRoomType{nCool, nWind});
    return true;
}

bool CRoomTypeEditor::Edit(const std::string& name, const std::string& coolLoad, const std::string& windLoad) {
    if (!CheckCommon(name, windLoad)) return false;
    int nCool = ParseInt(coolLoad), nWind = ParseInt(windLoad);
    if (nCool > kMaxLoad) {
        m_pContext->ShowText(87);
        return false;
    }
    std::string column = TypeColumn();
    // bMustChange makes an update fail when the name is no longer in the catalogue, since no row
    // changes.
    if (!Execute(column, "Update Room SET CoolLoad=?,WindLoad=? WHERE " + column + "=?", {static_cast<long long>(nCool), static_cast<long long>(nWind), name}, true))
        return false;
    m_pTable->Set(name, CRoomType{nCool, nWind});
    return true;
}

bool CRoomTypeEditor::CanEdit(const std::string& selectedName) {
    if (!selectedName.empty()) return true;
    m_pContext->ShowText(90);
    return false;
}

bool CRoomTypeEditor::Delete(const std::string& selectedName) {
    if (selectedName.empty()) {
        m_pContext->ShowText(90);
        return false;
    }
    // Nothing is deleted unless the answer is Ok.
    if (m_pContext->ShowText(91, EMsgIcon::Question, EMsgButtons::OkCancel, 92) != EMsgAnswer::Ok) return false;
    std::string column = TypeColumn();
    if (!Execute(column, "DELETE FROM Room WHERE " + column + "=?", {selectedName}, true)) return false;
    // The entry is removed only after the catalogue row was deleted.
    m_pTable->Remove(selectedName);
    return true;
}
