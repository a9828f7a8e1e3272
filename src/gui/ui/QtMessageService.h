#pragma once
// Message boxes of the core logic shown with QMessageBox, owned by the window they belong to.
#include <QPointer>
#include <QWidget>

#include "base/MessageService.h"

class CQtMessageService : public CMessageService {
public:
    explicit CQtMessageService(QWidget* parent = nullptr) : m_pParent(parent) {}
    void SetParent(QWidget* parent) { m_pParent = parent; }
    EMsgAnswer Show(const CMessage& message) override;

private:
    QPointer<QWidget> m_pParent;
};
