/*
 * Shows a core message as a modal QMessageBox over the parent and turns the pressed button back
 * into a core answer. Each icon and each button set maps onto its Qt standard counterpart, and the
 * exec result is mapped back the same way.
 */
#include "ui/QtMessageService.h"

#include <QMessageBox>

EMsgAnswer CQtMessageService::Show(const CMessage& message) {
    QMessageBox box(m_pParent);
    box.setWindowTitle(QString::fromStdString(message.m_strCaption));
    box.setText(QString::fromStdString(message.m_strText));
    switch (message.m_icon) {
        case EMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case EMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case EMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case EMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case EMsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (message.m_buttons) {
        case EMsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case EMsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case EMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case EMsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return EMsgAnswer::Yes;
        case QMessageBox::No: return EMsgAnswer::No;
        case QMessageBox::Cancel: return EMsgAnswer::Cancel;
        // Any other result, such as Ok, reads as No for a Yes/No box and as Ok for the rest.
        default: return message.m_buttons == EMsgButtons::YesNo ? EMsgAnswer::No : EMsgAnswer::Ok;
    }
}
