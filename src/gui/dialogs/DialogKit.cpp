/*
 * Builds the widgets the dialogs share: the OK/Cancel row, a fixed-size vertical layout, named
 * fields and labels, a filter that writes back what the model kept, a focus-leave watcher and a
 * row-table setup. Widgets take the dialog or the given parent as Qt parent, so the dialog owns
 * them. CFieldLeaveWatcher filters the events of OK and of each watched field, so a refused leave
 * can pull the focus back and also drop the OK press that caused it.
 */
#include "dialogs/DialogKit.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

COkCancel MakeOkCancel(QDialog& dialog, const std::string& okText, const std::string& cancelText) {
    COkCancel result;
    result.m_pOk = new QPushButton(Q(okText), &dialog);
    result.m_pOk->setObjectName("ok");
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    result.m_pOk->setDefault(true);
    result.m_pCancel = new QPushButton(Q(cancelText), &dialog);
    result.m_pCancel->setObjectName("cancel");
    // The row has no parent; it becomes owned only once it is added to a layout, as LayOutDialog
    // does.
    result.m_pRow = new QHBoxLayout;
    result.m_pRow->addStretch();
    result.m_pRow->addWidget(result.m_pOk);
    result.m_pRow->addWidget(result.m_pCancel);
    return result;
}

namespace {
QVBoxLayout* FixedLayout(QDialog& dialog) {
    auto* layout = new QVBoxLayout(&dialog);
    // SetFixedSize gives the dialog exactly its layout's size hint and keeps the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}
}  // namespace

void LayOutDialog(QDialog& dialog, QLayout* contents, QLayout* buttons) {
    QVBoxLayout* layout = FixedLayout(dialog);
    layout->addLayout(contents);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void LayOutDialog(QDialog& dialog, std::initializer_list<QWidget*> contents, QLayout* buttons) {
    QVBoxLayout* layout = FixedLayout(dialog);
    for (QWidget* widget : contents) layout->addWidget(widget);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

QLineEdit* FieldEdit(QWidget* parent, const char* name, const std::string& text, bool bReadOnly) {
    auto* edit = new QLineEdit(Q(text), parent);
    edit->setObjectName(name);
    edit->setReadOnly(bReadOnly);
    edit->setMinimumWidth(110);
    return edit;
}

void BindFilter(QLineEdit* edit, std::function<std::string(const std::string&)> filter) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, filter = std::move(filter)](const QString& text) {
        const QString kept = Q(filter(text.toStdString()));
        // Only a changed result is written back. setText emits textChanged again, which runs
        // filter on the kept text, so filter must return that text unchanged or this repeats.
        if (kept != text) edit->setText(kept);
    });
}

QLabel* FieldLabel(QWidget* parent, const std::string& text, QWidget* buddy, const char* name) {
    auto* label = new QLabel(Q(text), parent);
    if (buddy) label->setBuddy(buddy);
    if (name) label->setObjectName(name);
    return label;
}

CFieldLeaveWatcher::CFieldLeaveWatcher(QPushButton* ok, QPushButton* cancel, FLeave leave, QObject* parent)
    : QObject(parent), m_pOk(ok), m_pCancel(cancel), m_leave(std::move(leave)) {
    // Only OK gets the filter here, to catch its mouse press; Cancel is only compared with the
    // widget taking the focus.
    m_pOk->installEventFilter(this);
}

void CFieldLeaveWatcher::Watch(std::initializer_list<QLineEdit*> fields) {
    for (QLineEdit* field : fields)
        if (field) field->installEventFilter(this);
}

bool CFieldLeaveWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pOk) {
        // A press is dropped only once, after a refused leave set the flag; clearing it lets the
        // next press count.
        if (event->type() != QEvent::MouseButtonPress || !m_bSwallowOkPress) return false;
        m_bSwallowOkPress = false;
        return true;
    }
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Losing the focus to another window or to a popup is not a leave, so no check runs.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    auto* field = static_cast<QLineEdit*>(watched);
    QWidget* newFocus = QApplication::focusWidget();
    if (!m_leave(field, newFocus == m_pCancel)) {
        // The refusal has been shown; the field is to be corrected before anything else.
        m_bSwallowOkPress = newFocus == m_pOk && reason == Qt::MouseFocusReason;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    // The FocusOut event itself is always passed on to the field.
    return false;
}

void SetUpRowTable(QTableWidget& table, const std::vector<std::string>& heads) {
    QStringList labels;
    for (const std::string& head : heads) labels << Q(head);
    table.setHorizontalHeaderLabels(labels);
    // Hiding the vertical header leaves no row numbers beside the rows.
    table.verticalHeader()->hide();
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setShowGrid(true);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}
