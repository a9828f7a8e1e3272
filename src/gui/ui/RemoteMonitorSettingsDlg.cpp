/*
 * Lays out the remote-monitoring settings window over its model and hands every edit to it. The
 * table is filled once from the model's items. A double click on the used-boards column opens a
 * line edit over that cell, and leaving it (through the field-leave watcher, or through OK) asks
 * the model to take the text before the cell shows the model's stored value. The distance field
 * and the option boxes also go through the model, and after each box click all boxes are re-read
 * from the model's checked states. OK closes an open editor first, then lets the model commit and
 * accepts.
 */
#include "ui/RemoteMonitorSettingsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"

namespace {
// The used-boards column, the only one with an in-place editor.
constexpr int kUsedColumn = 4;
}

CRemoteMonitorSettingsDlg::CRemoteMonitorSettingsDlg(CRemoteMonitorSettingsDlgModel& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setObjectName("remoteMonitor");
    setWindowTitle(Q(model.Caption()));

    m_pList = new QTableWidget(static_cast<int>(model.m_items.size()), 5, this);
    m_pList->setObjectName("list");
    const auto heads = model.ColumnHeads();
    SetUpRowTable(*m_pList, {heads.begin(), heads.end()});
    // Five equal columns, each wide enough for an outdoor model name.
    m_pList->setMinimumSize(700, 180);
    // Each model item must hold at least five texts: cell (row, column) takes
    // m_items[row][column].
    for (int row = 0; row < m_pList->rowCount(); ++row)
        for (int column = 0; column < 5; ++column)
            m_pList->setItem(row, column, new QTableWidgetItem(Q(model.m_items[row][column])));
    connect(m_pList, &QTableWidget::cellDoubleClicked, this, &CRemoteMonitorSettingsDlg::OnCellDoubleClicked);

    auto* note = new QLabel(Q(model.Note()), this);
    note->setObjectName("note");

    m_pDistance = FieldEdit(this, "distance", model.m_strDistance);
    // The filter gives each typed text to the model and returns the text the model holds
    // afterwards.
    BindFilter(m_pDistance, [this](const std::string& s) {
        m_model.SetDistanceText(s);
        return m_model.m_strDistance;
    });
    auto* distanceRow = new QHBoxLayout;
    distanceRow->addWidget(FieldLabel(this, model.DistanceLabel(), m_pDistance));
    distanceRow->addWidget(m_pDistance);
    distanceRow->addStretch();

    auto* group = new QGroupBox(Q(model.ControllersGroup()), this);
    auto* boxes = new QGridLayout(group);
    for (int i = 0; i < REMOTE_OPTION_COUNT; ++i) {
        m_boxes[i] = new QCheckBox(Q(model.OptionText(i)), group);
        m_boxes[i]->setObjectName(QString("option%1").arg(i));
        // Three boxes a grid row: option 4 lands in row 1, column 1.
        boxes->addWidget(m_boxes[i], i / 3, i % 3);
        // The index is captured by value, so each box reports its own option; all boxes are then
        // redrawn from the model.
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i](bool bChecked) {
            m_model.ClickOption(i, bChecked);
            ShowOptions();
        });
    }
    ShowOptions();

    auto* boardLabels = new QHBoxLayout;
    // A legend of the last two column heads.
    boardLabels->addWidget(new QLabel(Q(heads[3] + ": " + model.AvailableBoardsLabel()), this));
    boardLabels->addSpacing(24);
    boardLabels->addWidget(new QLabel(Q(heads[4] + ": " + model.UsedBoardsLabel()), this));
    boardLabels->addStretch();

    auto* contents = new QVBoxLayout;
    contents->addWidget(m_pList);
    contents->addWidget(note);
    contents->addLayout(distanceRow);
    contents->addWidget(group);
    contents->addLayout(boardLabels);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    LayOutDialog(*this, contents, buttons.m_pRow);
    connect(m_pOk, &QPushButton::clicked, this, &CRemoteMonitorSettingsDlg::OnOK);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The watcher's callback ignores which field is left and the flag, so every leave is judged by
    // LeaveEditor alone.
    m_pWatcher = new CFieldLeaveWatcher(m_pOk, buttons.m_pCancel, [this](QLineEdit*, bool) { return LeaveEditor(); }, this);
}

void CRemoteMonitorSettingsDlg::ShowOptions() {
    for (int i = 0; i < REMOTE_OPTION_COUNT; ++i) m_boxes[i]->setChecked(m_model.m_bChecked[i]);
}

void CRemoteMonitorSettingsDlg::OnCellDoubleClicked(int nRow, int nColumn) {
    // At most one editor at a time, only in the used-boards column, and only for rows the model
    // agrees to edit.
    if (nColumn != kUsedColumn || m_pEditor || !m_model.BeginEdit(nRow)) return;
    QTableWidgetItem* cell = m_pList->item(nRow, nColumn);
    // Parented to the viewport, so its geometry is in the same coordinates visualItemRect returns.
    m_pEditor = new QLineEdit(Q(m_model.m_strEdit), m_pList->viewport());
    m_pEditor->setObjectName("usedBoards");
    m_pEditor->setFrame(true);
    // Grown two pixels on each side to cover the cell's grid lines.
    m_pEditor->setGeometry(m_pList->visualItemRect(cell).adjusted(-2, -2, 2, 2));
    BindFilter(m_pEditor, [this](const std::string& s) {
        m_model.SetEditText(s);
        return m_model.m_strEdit;
    });
    m_pWatcher->Watch({m_pEditor});
    m_pEditor->show();
    m_pEditor->setFocus(Qt::OtherFocusReason);
    m_pEditor->selectAll();
}

bool CRemoteMonitorSettingsDlg::LeaveEditor() {
    if (!m_pEditor) return true;
    // The row is read before LeaveEdit so the right cell is refreshed afterwards.
    const int nRow = m_model.EditingItem();
    if (!m_model.LeaveEdit()) return false;
    // The cell shows the model's stored text, not the editor's raw text.
    if (QTableWidgetItem* cell = m_pList->item(nRow, kUsedColumn)) cell->setText(Q(m_model.m_items[nRow][kUsedColumn]));
    m_pEditor->hide();
    // deleteLater defers deletion to the event loop, so an editor still inside its own event
    // handling is not destroyed under it.
    m_pEditor->deleteLater();
    m_pEditor = nullptr;
    return true;
}

void CRemoteMonitorSettingsDlg::OnOK() {
    // Return pressed in the open editor reaches OK without the editor losing the focus: its text
    // is checked and taken first, as leaving it would.
    if (m_pEditor && !LeaveEditor()) {
        // A refused text leaves m_pEditor set; the focus goes back so the user can correct it.
        if (m_pEditor) m_pEditor->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_model.OnOK();
    accept();
}

// The model lives only for this call; true only when the window was accepted, whether run by exec
// or by the replacement m_exec.
bool CRemoteMonitorDialogView::DoModal(CRemoteMonitorSettings& settings) {
    CRemoteMonitorSettingsDlgModel model(m_context, settings);
    CRemoteMonitorSettingsDlg dialog(model, m_pParent);
    return (m_exec ? m_exec(dialog) : dialog.exec()) == QDialog::Accepted;
}
