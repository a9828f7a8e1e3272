#pragma once
// What the room-type list and the room-type edit window show and do. The checks and the catalogue
// writes are the room-type editor's; the list follows the in-memory table.
#include <optional>
#include <string>
#include <vector>

#include "catalogue/RoomTypes.h"

class CEngineContext;

// The edit window: add mode (empty name, both numbers "0") or edit mode (name fixed).
class CRoomTypeEditDlgModel {
public:
    enum EMode { Add, Edit };
    CRoomTypeEditDlgModel(CEngineContext& context, EMode mode, std::string strName = {}, std::string strCoolLoad = "0",
                          std::string strWindLoad = "0");

    std::string Caption() const { return Text(m_mode == Add ? 82 : 83); }
    std::string NameLabel() const { return Text(58); }
    std::string CoolLoadLabel() const { return Text(80); }
    std::string WindLoadLabel() const { return Text(81); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    EMode Mode() const { return m_mode; }
    bool IsNameEnabled() const { return m_mode == Add; }

    std::string m_strName;
    std::string m_strCoolLoad;
    std::string m_strWindLoad;
    // The two number boxes take digits only.
    void SetCoolLoadText(const std::string& strText);
    void SetWindLoadText(const std::string& strText);

    // OK: false (message shown) keeps the window open; true when the catalogue and the table
    // hold the room type.
    bool OnOK();

private:
    const std::string& Text(int n) const;
    CEngineContext& m_context;
    EMode m_mode;
};

// The list window: one row per room type in name order; remembers the row last clicked.
class CRoomTypeListDlgModel {
public:
    explicit CRoomTypeListDlgModel(CEngineContext& context);

    std::string Caption() const { return Text(58); }
    std::string AddText() const { return Text(93); }
    std::string EditText() const { return Text(94); }
    std::string DeleteText() const { return Text(56); }
    std::string ExitText() const { return Text(55); }
    std::vector<std::string> ColumnHeads() const { return {Text(58), Text(4), Text(95)}; }

    struct CRow {
        std::string m_strName, m_strCoolLoad, m_strWindLoad;
    };
    const std::vector<CRow>& Rows() const { return m_rows; }
    int Selected() const { return m_nSelected; }
    void Click(int nRow) { m_nSelected = nRow >= 0 && nRow < static_cast<int>(m_rows.size()) ? nRow : -1; }
    // Selects the row of a name; false when there is none.
    bool SelectName(const std::string& strName);

    // Add: the edit window in add mode (the caller shows it, then calls Refresh on OK).
    CRoomTypeEditDlgModel BeginAdd();
    // Edit: nothing when no row is selected (language text 90 shown).
    std::optional<CRoomTypeEditDlgModel> BeginEdit();
    // Delete: asks first; true when the room type is gone from catalogue, table and list.
    bool OnDelete();
    // Rebuilds the rows from the table after an edit window closed with OK (keeps the selection).
    void Refresh();

private:
    const std::string& Text(int n) const;
    std::string SelectedName() const;

    CEngineContext& m_context;
    std::vector<CRow> m_rows;
    int m_nSelected = -1;
};

// The editor over the context's catalogue and room-type table, in the catalogue language.
CRoomTypeEditor MakeRoomTypeEditor(CEngineContext& context);
