#include "ui/ProjectPane.h"

CProjectPane::CProjectPane(QWidget* parent) : QWidget(parent), m_pLayout(new QVBoxLayout(this)) {
    setObjectName("projectPane");
    m_pLayout->setContentsMargins(4, 4, 4, 4);
    m_pLayout->setSpacing(2);
    m_pLayout->addStretch();
    m_group.setExclusive(true);
}

void CProjectPane::Refresh(const std::vector<std::string>& names, const std::string& strCurrent) {
    for (QToolButton* b : m_buttons) {
        m_group.removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (size_t i = 0; i < names.size() && int(i) < nMaxButtons; ++i) {
        auto* button = new QToolButton(this);
        QString name = QString::fromStdString(names[i]);
        button->setText(name);
        button->setObjectName(QString("subsystem%1").arg(nFirstCommand + int(i)));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(26);
        button->setChecked(names[i] == strCurrent);
        m_group.addButton(button);
        m_pLayout->insertWidget(int(i), button);
        m_buttons.push_back(button);
        connect(button, &QToolButton::clicked, this, [this, button] {
            button->setChecked(true);
            if (m_onSelect) m_onSelect(button->text().toStdString());
        });
    }
}
