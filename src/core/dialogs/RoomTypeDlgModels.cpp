/*
 * The list window and the edit window each build a fresh room-type editor for every action that
 * checks or writes. The list keeps its own copy of the rows. Refresh rebuilds them from the
 * context's table and OnDelete trims them directly. The selection is a row index, which Refresh
 * carries over by name.
 */
#include "dialogs/RoomTypeDlgModels.h"

#include <algorithm>
#include <iterator>

#include "base/Format.h"
#include "selection/EngineContext.h"

CRoomTypeEditor MakeRoomTypeEditor(CEngineContext& context) {
    return CRoomTypeEditor(context, context.Database(), context.RoomTypes(), context.CatalogueLanguage());
}

namespace {
std::string DigitsOnly(const std::string& strText) {
    std::string digits;
    // Keeps ASCII digits only: "1a2-3" becomes "123", and a text with no digit becomes empty.
    std::copy_if(strText.begin(), strText.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}
}  // namespace

CRoomTypeEditDlgModel::CRoomTypeEditDlgModel(CEngineContext& context, EMode mode, std::string strName,
                                             std::string strCoolLoad, std::string strWindLoad)
    : m_strName(std::move(strName)), m_strCoolLoad(std::move(strCoolLoad)), m_strWindLoad(std::move(strWindLoad)),
      m_context(context), m_mode(mode) {}

const std::string& CRoomTypeEditDlgModel::Text(int n) const { return m_context.Text(n); }

void CRoomTypeEditDlgModel::SetCoolLoadText(const std::string& strText) { m_strCoolLoad = DigitsOnly(strText); }
void CRoomTypeEditDlgModel::SetWindLoadText(const std::string& strText) { m_strWindLoad = DigitsOnly(strText); }

bool CRoomTypeEditDlgModel::OnOK() {
    // The mode fixed at construction chooses between adding and editing; both receive the same
    // three texts.
    CRoomTypeEditor editor = MakeRoomTypeEditor(m_context);
    return m_mode == Add ? editor.Add(m_strName, m_strCoolLoad, m_strWindLoad)
                         : editor.Edit(m_strName, m_strCoolLoad, m_strWindLoad);
}

CRoomTypeListDlgModel::CRoomTypeListDlgModel(CEngineContext& context) : m_context(context) { Refresh(); }

const std::string& CRoomTypeListDlgModel::Text(int n) const { return m_context.Text(n); }

void CRoomTypeListDlgModel::Refresh() {
    // The name is taken before the rows are cleared. It is then looked up again, and the selection
    // stays -1 when that room type is gone.
    const std::string strSelected = SelectedName();
    m_rows.clear();
    for (const auto& [name, type] : m_context.RoomTypes().Types())
        m_rows.push_back({name, StrFormat("%d", type.m_nCoolLoad), StrFormat("%d", type.m_nWindLoad)});
    m_nSelected = -1;
    if (!strSelected.empty()) SelectName(strSelected);
}

// Stops at the first match; without a match the selection is left as it was.
bool CRoomTypeListDlgModel::SelectName(const std::string& strName) {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].m_strName == strName) {
            m_nSelected = static_cast<int>(i);
            return true;
        }
    return false;
}

std::string CRoomTypeListDlgModel::SelectedName() const {
    return m_nSelected >= 0 && m_nSelected < static_cast<int>(m_rows.size()) ? m_rows[m_nSelected].m_strName : std::string();
}

CRoomTypeEditDlgModel CRoomTypeListDlgModel::BeginAdd() { return CRoomTypeEditDlgModel(m_context, CRoomTypeEditDlgModel::Add); }

std::optional<CRoomTypeEditDlgModel> CRoomTypeListDlgModel::BeginEdit() {
    if (!MakeRoomTypeEditor(m_context).CanEdit(SelectedName())) return std::nullopt;
    // The row is indexed only after CanEdit accepted the selected name.
    const CRow& row = m_rows[m_nSelected];
    return CRoomTypeEditDlgModel(m_context, CRoomTypeEditDlgModel::Edit, row.m_strName, row.m_strCoolLoad, row.m_strWindLoad);
}

bool CRoomTypeListDlgModel::OnDelete() {
    if (!MakeRoomTypeEditor(m_context).Delete(SelectedName())) return false;
    // m_nSelected still indexes the row whose name Delete just removed from catalogue and table.
    m_rows.erase(m_rows.begin() + m_nSelected);
    // The removed row was the selected one; nothing is selected afterwards.
    m_nSelected = -1;
    return true;
}
