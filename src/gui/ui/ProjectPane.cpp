/*
 * Keeps a column of checkable subsystem buttons in an exclusive group and, once SetProblemCounts
 * has run, puts a count badge and tooltip on each. Refresh deletes and rebuilds all buttons, then
 * reapplies the last counts. ShowProblemCounts finds each button's count by the name stored in its
 * subsystem property.
 */
#include "ui/ProjectPane.h"

#include <QPainter>

CProjectPane::CProjectPane(QWidget* parent) : QWidget(parent), m_pLayout(new QVBoxLayout(this)) {
    setObjectName("projectPane");
    m_pLayout->setContentsMargins(4, 4, 4, 4);
    m_pLayout->setSpacing(2);
    // The stretch stays last and buttons are inserted before it, which keeps them packed at the
    // top.
    m_pLayout->addStretch();
    m_group.setExclusive(true);
}

void CProjectPane::Refresh(const std::vector<std::string>& names, const std::string& strCurrent) {
    for (QToolButton* b : m_buttons) {
        m_group.removeButton(b);
        delete b;
    }
    m_buttons.clear();
    // At most nMaxButtons buttons are made; names beyond that get none.
    for (size_t i = 0; i < names.size() && int(i) < nMaxButtons; ++i) {
        auto* button = new QToolButton(this);
        QString name = QString::fromStdString(names[i]);
        button->setText(name);
        button->setProperty("subsystem", name);
        // Object names number the buttons from nFirstCommand, so the third button is named
        // subsystem32878.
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
            if (m_onSelect) m_onSelect(button->property("subsystem").toString().toStdString());
        });
    }
    // New buttons carry the badges the last findings gave, so a rebuild after a command never hides them.
    if (m_bCountsKnown) ShowProblemCounts();
}

namespace {
// A red disc with the count in white, the size of a small icon; nothing for 0.
QIcon CountBadge(int count) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    // The transparent pixmap has the same size as a badge, so buttons without a badge line up with
    // the others.
    if (count <= 0) return QIcon(pixmap);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    QFont font = p.font();
    // Three-digit counts get a smaller font, so 150 is drawn at 8 pixels; counts above 999 read
    // 999.
    font.setPixelSize(count > 99 ? 8 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, count > 999 ? QString("999") : QString::number(count));
    return QIcon(pixmap);
}
}  // namespace

void CProjectPane::SetProblemCounts(const std::map<std::string, int>& counts, const QString& oneTip, const QString& tipFormat) {
    m_counts = counts;
    m_oneTip = oneTip;
    m_tipFormat = tipFormat;
    // From now on every Refresh reapplies these counts to the new buttons.
    m_bCountsKnown = true;
    ShowProblemCounts();
}

void CProjectPane::ShowProblemCounts() {
    for (QToolButton* button : m_buttons) {
        const auto it = m_counts.find(button->property("subsystem").toString().toStdString());
        const int count = it == m_counts.end() ? 0 : it->second;
        // A blank badge keeps every name where the others are.
        button->setIcon(CountBadge(count));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // One problem uses the singular tip, more than one fills the count into tipFormat, and
        // none clears the tip.
        button->setToolTip(count == 1 ? m_oneTip : count > 1 ? m_tipFormat.arg(count) : QString());
        button->setProperty("problems", count);
    }
}
