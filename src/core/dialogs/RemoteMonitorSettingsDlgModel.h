#pragma once
// What the remote-monitoring configuration dialog shows and checks: one list item per subsystem
// with its adapter boards, the in-place editor of the used boards, the optional controllers and
// the communication distance in the current length unit.
#include <array>
#include <string>
#include <vector>

#include "monitoring/RemoteMonitorSystem.h"

class CEngineContext;

class CRemoteMonitorSettingsDlgModel {
public:
    CRemoteMonitorSettingsDlgModel(CEngineContext& context, CRemoteMonitorSettings& settings);

    // ---- texts of the window ----
    std::string Caption() const { return Text(193); }
    std::string DistanceLabel() const;
    std::string ControllersGroup() const { return Text(195); }
    // Check-box texts in option order (none, remote system, central, smart-zone, regional ×2).
    std::string OptionText(int nOption) const;
    std::string AvailableBoardsLabel() const { return Text(198); }
    std::string UsedBoardsLabel() const { return Text(199); }
    std::string Note() const { return Text(280); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    static std::array<std::string, 5> ColumnHeads();

    // ---- fields ----
    // List items in key order: column 0 the subsystem, then outdoor model, indoor units,
    // available boards, used boards.
    std::vector<CRemoteRow> m_items;
    std::array<bool, REMOTE_OPTION_COUNT> m_bChecked{};
    std::string m_strDistance;

    void SetDistanceText(const std::string& strText);
    // A box was clicked and now reads bChecked; the other boxes follow the rules.
    void ClickOption(int nOption, bool bChecked);

    // ---- in-place editing of the used boards (column 4) ----
    bool CanEditItem(int nItem) const;
    // False (nothing happens) when the item's units do not leave a board to spare.
    bool BeginEdit(int nItem);
    int EditingItem() const { return m_nEditItem; }
    std::string m_strEdit;
    void SetEditText(const std::string& strText);
    // The editor lost the focus: false with language text 254 or 255 shown (the editor keeps the
    // focus); otherwise the text becomes the cell's and the editor closes.
    bool LeaveEdit();

    // OK: used boards, option codes and (when its text changed) the distance into the settings.
    void OnOK();

private:
    const std::string& Text(int n) const;
    std::string DistanceShown() const;

    CEngineContext& m_context;
    CRemoteMonitorSettings& m_settings;
    int m_nEditItem = -1;
};
