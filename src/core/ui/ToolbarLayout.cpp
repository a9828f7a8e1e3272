/*
 * Keeps an editable list of toolbar items, each a command number with a shown flag. The list is
 * built from a saved command list, edited by index, and reduced back to the shown commands;
 * Serialise and Parse carry those to and from comma-separated text. Load puts the shown items
 * first and then every remaining available command as hidden. The constructor calls Reset, so the
 * list starts as the defaults.
 */
#include "ui/ToolbarLayout.h"

#include <algorithm>
#include <utility>

CToolbarLayoutModel::CToolbarLayoutModel(std::vector<int> available, std::vector<int> defaults)
    : m_available(std::move(available)), m_defaults(std::move(defaults)) {
    Reset();
}

bool CToolbarLayoutModel::IsAvailable(int nCommand) const {
    return std::find(m_available.begin(), m_available.end(), nCommand) != m_available.end();
}

void CToolbarLayoutModel::Load(const std::vector<int>& shown) {
    m_items.clear();
    auto listed = [this](int nCommand) {
        return std::any_of(m_items.begin(), m_items.end(), [&](const CItem& item) { return item.m_nCommand == nCommand; });
    };
    for (int nCommand : shown) {
        // Separators (0) are kept however many there are, because Shown collapses them. Any other
        // command must be available and not yet listed.
        if (nCommand == 0 || (IsAvailable(nCommand) && !listed(nCommand))) m_items.push_back({nCommand, true});
    }
    // If nothing is left, the defaults are loaded instead. The address test stops a second
    // recursion when the defaults yield nothing, and then the list holds only hidden available
    // commands.
    if (Shown().empty() && &shown != &m_defaults) {
        Load(m_defaults);
        return;
    }
    for (int nCommand : m_available)
        if (!listed(nCommand)) m_items.push_back({nCommand, false});
}

void CToolbarLayoutModel::SetShown(int nItem, bool bShown) {
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) m_items[nItem].m_bShown = bShown;
}

bool CToolbarLayoutModel::MoveUp(int nItem) {
    if (nItem <= 0 || nItem >= static_cast<int>(m_items.size())) return false;
    std::swap(m_items[nItem - 1], m_items[nItem]);
    return true;
}

bool CToolbarLayoutModel::MoveDown(int nItem) {
    if (nItem < 0 || nItem + 1 >= static_cast<int>(m_items.size())) return false;
    std::swap(m_items[nItem], m_items[nItem + 1]);
    return true;
}

int CToolbarLayoutModel::InsertSeparator(int nItem) {
    // -1 inserts at index 0, and an index past the end appends.
    const int nAt = std::clamp(nItem + 1, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + nAt, CItem{0, true});
    return nAt;
}

std::vector<int> CToolbarLayoutModel::Shown() const {
    std::vector<int> shown;
    for (const CItem& item : m_items) {
        if (!item.m_bShown) continue;
        // Separators at the start and doubled separators are skipped, and the line after this loop
        // drops a trailing one, so [0,5,0,0,7,0] gives [5,0,7].
        if (item.m_nCommand == 0 && (shown.empty() || shown.back() == 0)) continue;
        shown.push_back(item.m_nCommand);
    }
    if (!shown.empty() && shown.back() == 0) shown.pop_back();
    return shown;
}

std::string CToolbarLayoutModel::Serialise(const std::vector<int>& commands) {
    std::string text;
    for (int nCommand : commands) text += (text.empty() ? "" : ",") + std::to_string(nCommand);
    return text;
}

std::vector<int> CToolbarLayoutModel::Parse(std::string_view text) {
    std::vector<int> commands;
    size_t i = 0;
    while (i < text.size()) {
        size_t nEnd = text.find(',', i);
        if (nEnd == std::string_view::npos) nEnd = text.size();
        const std::string_view part = text.substr(i, nEnd - i);
        // At most nine digits, so the value stays within int (up to 999,999,999). Empty parts, as
        // from ",," or a trailing comma, are skipped.
        bool bNumber = !part.empty() && part.size() <= 9;
        int nValue = 0;
        // Digits count only within the length checked above: a longer run would overflow.
        for (char c : part) {
            // One non-digit spoils the whole part: "12,a3, 4,7" gives [12,7].
            if (c < '0' || c > '9') bNumber = false;
            else if (bNumber) nValue = nValue * 10 + (c - '0');
        }
        if (bNumber) commands.push_back(nValue);
        // Moves past the comma; after the last part this exceeds the size and the loop ends.
        i = nEnd + 1;
    }
    return commands;
}
