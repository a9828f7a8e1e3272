#pragma once
// Room types: name → unit cooling load (W/m²) and fresh-air requirement (per m²), per catalogue
// language. The table changes only after the catalogue statement has succeeded, so the two never
// drift apart. These are the only writes the program makes to the catalogue.
#include <map>
#include <string>

#include "catalogue/Recordset.h"

class CCatalogueContext;
class CDatabaseManager;

struct CRoomType {
    int m_nCoolLoad = 0;
    int m_nWindLoad = 0;
};

class CRoomTypeTable {
public:
    // Reads "SELECT Type_<language>,CoolLoad,WindLoad FROM Room"; rows without a name in this
    // language (added under another language) are skipped.
    void Load(CDatabaseManager& db, const std::string& language);
    const std::map<std::string, CRoomType>& Types() const { return m_types; }
    const CRoomType* Find(const std::string& name) const;
    // Whether the catalogue would take the name for one already listed (its names ignore the case
    // of ASCII letters, as its columns do).
    bool HasCatalogueName(const std::string& name) const;

    void Set(const std::string& name, CRoomType type) { m_types[name] = type; }
    void Remove(const std::string& name) { m_types.erase(name); }
    void Clear() { m_types.clear(); }

private:
    std::map<std::string, CRoomType> m_types;
};

// The name in strLanguage of the room type that some catalogue language calls strName (ASCII case
// ignored, as the catalogue compares); "" when no language has it or it has no name in strLanguage.
std::string RoomTypeInLanguage(CDatabaseManager& db, const std::string& strName, const std::string& strLanguage);

// The checks and catalogue writes behind the room-type dialogs. Refusals show their language
// text through the context's message service; each operation returns true when the dialog may close
// (add, edit) or the item was deleted.
class CRoomTypeEditor {
public:
    static constexpr int kMaxLoad = 10000;
    static constexpr size_t kMaxNameLength = 50;
    static constexpr int kWriteFailedText = 326;  // the catalogue cannot be written

    CRoomTypeEditor(CCatalogueContext& context, CDatabaseManager& db, CRoomTypeTable& table, std::string language)
        : m_pContext(&context), m_pDb(&db), m_pTable(&table), m_strLanguage(std::move(language)) {}

    // Edit dialog OK in add mode; the texts are the dialog's three boxes.
    bool Add(const std::string& name, const std::string& coolLoad, const std::string& windLoad);
    // Edit dialog OK in edit mode (the name box is fixed to the selected room type).
    bool Edit(const std::string& name, const std::string& coolLoad, const std::string& windLoad);
    // Delete button with the list's selected name ("" when nothing is selected); asks first.
    bool Delete(const std::string& selectedName);
    // Edit button: false (after language text 90) when nothing is selected.
    bool CanEdit(const std::string& selectedName);

private:
    bool CheckCommon(const std::string& name, const std::string& windLoad);
    // Runs a write on the language's column; a failure is reported and changes nothing.
    // bMustChange: an update or delete that reaches no row is a failure too.
    bool Execute(const std::string& column, const std::string& sql, const CSqlParams& params, bool bMustChange = false);
    std::string TypeColumn();

    CCatalogueContext* m_pContext;
    CDatabaseManager* m_pDb;
    CRoomTypeTable* m_pTable;
    std::string m_strLanguage;
};
