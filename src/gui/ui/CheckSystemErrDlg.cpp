/*
 * Builds the violation table from core's texts and rows, and refits the columns to the viewport on
 * every resize and show. CSystemErrorListDlgView is the bridge core calls: it builds the dialog
 * over its parent, with texts from the engine context. It then runs the dialog through the
 * injected exec, or through QDialog::exec when none was given.
 */
#include "ui/CheckSystemErrDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "selection/EngineContext.h"

CCheckSystemErrDlg::CCheckSystemErrDlg(const CSystemErrorListTexts& texts, const std::vector<CSystemErrorRow>& rows,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName("checkSystemErr");
    setWindowTitle(QString::fromStdString(texts.m_strCaption));

    // The column count comes from the texts' column titles and the row count from rows.
    m_pList = new QTableWidget(int(rows.size()), int(texts.m_columns.size()), this);
    m_pList->setObjectName("errorList");
    QStringList headers;
    for (const std::string& column : texts.m_columns) headers << QString::fromStdString(column);
    m_pList->setHorizontalHeaderLabels(headers);
    m_pList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_pList->verticalHeader()->hide();
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->setWordWrap(false);
    for (int i = 0; i < int(rows.size()); ++i) {
        const CSystemErrorRow& row = rows[size_t(i)];
        const std::string cells[] = {row.m_strKey, row.m_strActual, row.m_strLimit};
        // Only the first three columns get text: key, actual value and limit. Columns beyond the
        // third stay empty, and with fewer titles the extra cell texts are dropped.
        for (int column = 0; column < m_pList->columnCount() && column < 3; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[column]));
            item->setTextAlignment(Qt::AlignCenter);
            m_pList->setItem(i, column, item);
        }
    }

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QString::fromStdString(texts.m_strOk));
    CancelButton()->setText(QString::fromStdString(texts.m_strCancel));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pButtons);
    // This first FitColumns uses the viewport width before the dialog is shown; showEvent and
    // resizeEvent fit again at the real size.
    resize(560, 300);
    FitColumns();
}

QPushButton* CCheckSystemErrDlg::OkButton() const { return m_pButtons->button(QDialogButtonBox::Ok); }
QPushButton* CCheckSystemErrDlg::CancelButton() const { return m_pButtons->button(QDialogButtonBox::Cancel); }

void CCheckSystemErrDlg::FitColumns() {
    const int width = m_pList->viewport()->width();
    for (int column = 0; column < m_pList->columnCount(); ++column)
        m_pList->setColumnWidth(column, column == 2 ? width / 2 : width / 6);
}

void CCheckSystemErrDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitColumns();
}

void CCheckSystemErrDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitColumns();
}

// The title id and title are unused, since the caption comes from the texts, and the dialog's
// result is discarded.
void CSystemErrorListDlgView::ShowSystemErrors(int, const std::string&, const std::vector<CSystemErrorRow>& rows) {
    CCheckSystemErrDlg dialog(GetSystemErrorListTexts(m_context), rows, m_pParent);
    if (m_exec) m_exec(dialog);
    else dialog.exec();
}
