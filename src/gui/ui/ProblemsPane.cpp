/*
 * Lists project findings in a tree with one top-level row per finding, and reports the row the
 * user picks through m_onChoose. Refresh rebuilds every row from the new list and keeps the
 * selection on the same finding when it is still present. m_findings holds the findings in row
 * order, so a row index maps back to its finding.
 */
#include "ui/ProblemsPane.h"

#include <QHeaderView>
#include <QStyle>

#include "model/DeviceNode.h"
#include "ui/UiTexts.h"

namespace {
// What identifies a finding from one refresh to the next.
bool SameFinding(const CFinding& a, const CFinding& b) {
    // Subsystem, node, text id and gate together identify a finding; its displayed text and
    // severity are not compared.
    return a.m_strSubsystem == b.m_strSubsystem && a.m_nNodeId == b.m_nNodeId && a.m_nTextId == b.m_nTextId &&
           a.m_nGate == b.m_nGate;
}
}  // namespace

QString CProblemsPane::TextOf(const CFinding& finding, const CUiTexts& texts) {
    // The re-selection gate speaks of indoor units; at the outdoor unit it says what to do there.
    if (finding.m_nTextId == kReselectText && finding.m_nNodeKind == NODE_ODU) return texts.Text(EUiText::ProblemsConfirmOutdoor);
    return QString::fromStdString(finding.m_strText);
}

CProblemsPane::CProblemsPane(const CUiTexts& texts, QWidget* parent) : QTreeWidget(parent), m_texts(texts) {
    setObjectName("problemsPane");
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderLabels({QString(), texts.Text(EUiText::ProblemsSubsystem), texts.Text(EUiText::ProblemsNode),
                     texts.Text(EUiText::ProblemsText)});
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // A click or Enter on a row shows its node.
    auto choose = [this](QTreeWidgetItem* item) {
        const int row = indexOfTopLevelItem(item);
        // Rows are created in the same order as m_findings, so the row index is the finding's
        // index.
        if (row >= 0 && row < int(m_findings.size()) && m_onChoose) m_onChoose(m_findings[size_t(row)]);
    };
    connect(this, &QTreeWidget::itemClicked, this, choose);
    connect(this, &QTreeWidget::itemActivated, this, choose);
}

void CProblemsPane::Refresh(const std::vector<CFinding>& findings) {
    const int selected = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    // Points into the old list, so the match is found before m_findings is replaced below; if the
    // same finding appears twice, the first match wins.
    const CFinding* pKept = selected >= 0 && selected < int(m_findings.size()) ? &m_findings[size_t(selected)] : nullptr;
    int keep = -1;
    for (size_t i = 0; pKept && keep < 0 && i < findings.size(); ++i)
        if (SameFinding(*pKept, findings[i])) keep = int(i);

    // Blocks the tree's signals while it is cleared and refilled, so listeners see no passing
    // selection changes.
    const QSignalBlocker block(this);
    clear();
    const QIcon blocks = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QList<QTreeWidgetItem*> items;
    for (const CFinding& finding : findings) {
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, finding.m_severity == EFindingSeverity::BlocksOutput ? blocks : warning);
        // An empty subsystem marks a finding that belongs to the whole project.
        item->setText(1, finding.m_strSubsystem.empty() ? m_texts.Text(EUiText::ProblemsProject)
                                                        : QString::fromStdString(finding.m_strSubsystem));
        item->setText(2, QString::fromStdString(finding.m_strNode));
        item->setText(3, TextOf(finding, m_texts));
        // The tooltip repeats the text for rows too long to read in the column.
        item->setToolTip(3, item->text(3));
        items.push_back(item);
    }
    addTopLevelItems(items);
    m_findings = findings;
    if (keep >= 0) setCurrentItem(topLevelItem(keep));
    resizeColumnToContents(1);
    resizeColumnToContents(2);
}
