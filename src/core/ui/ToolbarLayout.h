#pragma once
// Which commands the toolbar shows and in which order, as the customisation window edits it and the
// settings keep it. Command 0 stands for a separator.
#include <string>
#include <string_view>
#include <vector>

class CToolbarLayoutModel {
public:
    struct CItem {
        int m_nCommand = 0;
        bool m_bShown = true;
    };

    // available: every command the toolbar may show; defaults: the toolbar as shipped.
    CToolbarLayoutModel(std::vector<int> available, std::vector<int> defaults);

    // The shown commands first, in toolbar order, then the hidden ones in the order of the available
    // list. Commands that are not available and repeated commands are dropped; an empty list (or
    // one with no command left) gives the shipped toolbar.
    void Load(const std::vector<int>& shown);
    void Reset() { Load(m_defaults); }
    const std::vector<CItem>& Items() const { return m_items; }

    void SetShown(int nItem, bool bShown);
    // Each returns false (nothing changes) at the end of the list or for an item that is not there.
    bool MoveUp(int nItem);
    bool MoveDown(int nItem);
    // A separator right after the item (at the top for -1); the index of the new item.
    int InsertSeparator(int nItem);

    // The toolbar: shown items in order, without separators at either end or next to each other.
    std::vector<int> Shown() const;

    static std::string Serialise(const std::vector<int>& commands);
    // Numbers separated by commas; anything else in the text is skipped.
    static std::vector<int> Parse(std::string_view text);

private:
    bool IsAvailable(int nCommand) const;

    std::vector<int> m_available;
    std::vector<int> m_defaults;
    std::vector<CItem> m_items;
};
