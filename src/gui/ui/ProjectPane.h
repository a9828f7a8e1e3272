#pragma once
// The subsystem strip: one checkable button per subsystem, labelled with its name; pressing one
// makes that subsystem current.
#include <QButtonGroup>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CProjectPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int nFirstCommand = 32876;
    static constexpr int nMaxButtons = 256;

    explicit CProjectPane(QWidget* parent = nullptr);

    // Rebuilds the buttons from the subsystem names and checks the current one.
    void Refresh(const std::vector<std::string>& names, const std::string& strCurrent);
    int ButtonCount() const { return int(m_buttons.size()); }
    QToolButton* Button(int index) const { return m_buttons.at(size_t(index)); }

    // Each subsystem's number of problems as a badge on its button (none for 0); by name.
    void SetProblemCounts(const std::map<std::string, int>& counts, const QString& oneTip, const QString& tipFormat);
    // Told the button's subsystem when a button is pressed.
    std::function<void(const std::string&)> m_onSelect;

private:
    void ShowProblemCounts();

    QVBoxLayout* m_pLayout;
    QButtonGroup m_group;
    std::vector<QToolButton*> m_buttons;
    std::map<std::string, int> m_counts;
    QString m_oneTip;
    QString m_tipFormat;
    bool m_bCountsKnown = false;
};
