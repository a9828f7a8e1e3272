#pragma once
// The Problems pane: one row per finding of the project (severity icon, subsystem, node, text),
// kept in step with the design; choosing a row asks for its node to be shown.
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "check/ProjectFindings.h"

class CUiTexts;

class CProblemsPane : public QTreeWidget {
    Q_OBJECT
public:
    CProblemsPane(const CUiTexts& texts, QWidget* parent = nullptr);
    // Shows these findings; the selected row stays on the same finding when it is still there.
    void Refresh(const std::vector<CFinding>& findings);
    // What a finding's row says: the gate's text, or for a node the pane's own words of what to do.
    static QString TextOf(const CFinding& finding, const CUiTexts& texts);
    static constexpr int kReselectText = 227;
    // Told the finding of a row the user chose.
    std::function<void(const CFinding&)> m_onChoose;

private:
    const CUiTexts& m_texts;
    std::vector<CFinding> m_findings;
};
