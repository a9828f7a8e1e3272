/*
 * Two windows over their models. The edit window copies the name as typed into its model, filters
 * both loads through the model's setters, and accepts only when the model's OnOK agrees. The list
 * window rebuilds its table from the model's rows with FillList and reports the current row to the
 * model. Add and Edit get an edit model from the list model, run the edit window (or m_execEdit),
 * and only on acceptance refresh the list model and rebuild the table. Delete rebuilds only when
 * the model's OnDelete reports true.
 */
#include "ui/RoomTypeDlgs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"

CRoomTypeEditDlg::CRoomTypeEditDlg(CRoomTypeEditDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("roomTypeEdit");
    setWindowTitle(Q(model.Caption()));
    m_pName = FieldEdit(this, "name", model.m_strName);
    m_pName->setMinimumWidth(200);
    m_pName->setEnabled(model.IsNameEnabled());
    m_pCoolLoad = FieldEdit(this, "coolLoad", model.m_strCoolLoad);
    m_pWindLoad = FieldEdit(this, "windLoad", model.m_strWindLoad);
    auto* grid = new QGridLayout;
    int row = 0;
    // Label and field pairs go one per grid row, label in column 0; row counts 0 to 2.
    for (const auto& [text, edit] : {std::pair{model.NameLabel(), m_pName}, std::pair{model.CoolLoadLabel(), m_pCoolLoad},
                                     std::pair{model.WindLoadLabel(), m_pWindLoad}}) {
        grid->addWidget(FieldLabel(this, text, edit), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // The name is stored unfiltered on every change, unlike the two loads.
    connect(m_pName, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.m_strName = text.toStdString(); });
    BindFilter(m_pCoolLoad, [this](const std::string& s) {
        m_model.SetCoolLoadText(s);
        return m_model.m_strCoolLoad;
    });
    BindFilter(m_pWindLoad, [this](const std::string& s) {
        m_model.SetWindLoadText(s);
        return m_model.m_strWindLoad;
    });
    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    LayOutDialog(*this, grid, buttons.m_pRow);
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        // When the model refuses, the window stays open with the fields as typed.
        if (m_model.OnOK()) accept();
    });
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CRoomTypeListDlg::CRoomTypeListDlg(CRoomTypeListDlgModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setObjectName("roomTypes");
    setWindowTitle(Q(model.Caption()));
    m_pList = new QTableWidget(this);
    m_pList->setObjectName("list");
    m_pList->setColumnCount(3);
    SetUpRowTable(*m_pList, model.ColumnHeads());
    m_pList->setMinimumSize(480, 300);
    // Only the new current row is used. FillList blocks signals, so its own setCurrentCell does
    // not echo back here.
    connect(m_pList, &QTableWidget::currentCellChanged, this, [this](int row) { m_model.Click(row); });

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, std::string> texts[] = {
        {"add", model.AddText()}, {"edit", model.EditText()}, {"delete", model.DeleteText()}, {"exit", model.ExitText()}};
    for (const auto& [name, text] : texts) {
        auto* button = new QPushButton(Q(text), this);
        button->setObjectName(name);
        // Not auto-default, so Return in the list presses no button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        // Exit is added last, so the stretch after it packs all four buttons at the top.
        if (std::string(name) == "exit") buttons->addStretch();
    }
    connect(Button("add"), &QPushButton::clicked, this, &CRoomTypeListDlg::OnAdd);
    connect(Button("edit"), &QPushButton::clicked, this, &CRoomTypeListDlg::OnEdit);
    connect(Button("delete"), &QPushButton::clicked, this, &CRoomTypeListDlg::OnDelete);
    connect(Button("exit"), &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    FillList();
}

// Looks the button up by object name; null for a name not created above.
QPushButton* CRoomTypeListDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

void CRoomTypeListDlg::FillList() {
    // Keeps the rebuild from firing currentCellChanged, which would report passing rows to the
    // model.
    const QSignalBlocker block(m_pList);
    // clearContents keeps the headers; setRowCount then trims or grows to the model's row count.
    m_pList->clearContents();
    m_pList->setRowCount(static_cast<int>(m_model.Rows().size()));
    int row = 0;
    for (const CRoomTypeListDlgModel::CRow& r : m_model.Rows()) {
        int column = 0;
        for (const std::string* text : {&r.m_strName, &r.m_strCoolLoad, &r.m_strWindLoad})
            m_pList->setItem(row, column++, new QTableWidgetItem(Q(*text)));
        ++row;
    }
    if (m_model.Selected() >= 0) m_pList->selectRow(m_model.Selected());
    else m_pList->clearSelection();
    // With nothing selected this is (-1, -1), which leaves no current cell.
    m_pList->setCurrentCell(m_model.Selected(), m_model.Selected() >= 0 ? 0 : -1);
}

bool CRoomTypeListDlg::RunEdit(CRoomTypeEditDlgModel& edit) {
    CRoomTypeEditDlg dialog(edit, this);
    // m_execEdit, when set, replaces the modal run.
    const int result = m_execEdit ? m_execEdit(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void CRoomTypeListDlg::OnAdd() {
    CRoomTypeEditDlgModel edit = m_model.BeginAdd();
    // A cancelled edit drops its model; the list model and table stay as they were.
    if (!RunEdit(edit)) return;
    m_model.Refresh();
    FillList();
}

void CRoomTypeListDlg::OnEdit() {
    // An empty optional, when the model gives nothing to edit, ends here like a cancel.
    std::optional<CRoomTypeEditDlgModel> edit = m_model.BeginEdit();
    if (!edit || !RunEdit(*edit)) return;
    m_model.Refresh();
    FillList();
}

void CRoomTypeListDlg::OnDelete() {
    // The table is rebuilt only when the model reports a removal.
    if (m_model.OnDelete()) FillList();
}
