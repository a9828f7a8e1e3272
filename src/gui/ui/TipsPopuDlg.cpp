/*
 * A tool window kept on top that pages through tips, slides up into the bottom-right corner of the
 * available screen area and slides down out of it on OK. One timer drives both slides; m_bClosing
 * chooses the direction. OK first reports the don't-show choice through m_writeStartupAgain when
 * it is set. The window deletes itself once closed.
 */
#include "ui/TipsPopuDlg.h"

#include <QGuiApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/StartupRules.h"
#include "ui/UiTexts.h"

namespace {
constexpr int kSlideStep = 10;     // pixels per timer tick
constexpr int kSlidePeriod = 15;   // ms
}

CTipsPopuDlg::CTipsPopuDlg(QStringList tips, const CUiTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_tips(std::move(tips)) {
    setObjectName("tips");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.Text(EUiText::TipsTitle));
    // Fixed, because both slide positions are computed from nWidth and nHeight.
    setFixedSize(nWidth, nHeight);

    m_pTip = new QLabel(this);
    m_pTip->setWordWrap(true);
    m_pTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTip->setMinimumHeight(90);
    m_pTip->setStyleSheet("background: #fffde7; border: 1px solid #e0d890; padding: 6px;");
    m_pDontShow = new QCheckBox(texts.Text(EUiText::TipsDontShow), this);
    m_pPrevious = new QPushButton(texts.Text(EUiText::TipsPrevious), this);
    m_pNext = new QPushButton(texts.Text(EUiText::TipsNext), this);
    m_pOk = new QPushButton(texts.Text(EUiText::TipsOk), this);
    m_pOk->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pPrevious);
    buttons->addWidget(m_pNext);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_pTip, 1);
    layout->addWidget(m_pDontShow);
    layout->addLayout(buttons);

    connect(m_pPrevious, &QPushButton::clicked, this, [this] { ShowTip(m_nIndex - 1); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { ShowTip(m_nIndex + 1); });
    connect(m_pOk, &QPushButton::clicked, this, &CTipsPopuDlg::OnOk);
    connect(&m_slideTimer, &QTimer::timeout, this, &CTipsPopuDlg::Step);
    ShowTip(0);
}

void CTipsPopuDlg::ShowTip(int index) {
    if (m_tips.isEmpty()) {
        m_nIndex = 0;
        m_pTip->clear();
    } else {
        // Out-of-range requests stick at the ends: -1 gives 0, and one past the last gives the
        // last.
        m_nIndex = std::clamp(index, 0, int(m_tips.size()) - 1);
        m_pTip->setText(m_tips[m_nIndex]);
    }
    m_pPrevious->setEnabled(m_nIndex > 0);
    // With no tips both buttons are disabled.
    m_pNext->setEnabled(m_nIndex + 1 < m_tips.size());
}

QPoint CTipsPopuDlg::RestPosition(const QRect& available) {
    // right() is left + width - 1, hence the + 1: an area 0 to 1919 wide with nWidth 300 gives x
    // 1620.
    return {available.right() + 1 - nWidth, available.bottom() + 1 - nHeight};
}

QPoint CTipsPopuDlg::HiddenPosition(const QRect& available) {
    // The window's top sits just below the available area.
    return {available.right() + 1 - nWidth, available.bottom() + 1};
}

static QRect AvailableArea(const QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // A fixed rectangle when no screen is found at all.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void CTipsPopuDlg::ShowSliding() {
    // Placed out of sight before showing, so the slide starts from below.
    move(HiddenPosition(AvailableArea(this)));
    show();
    m_bClosing = false;
    m_slideTimer.start(kSlidePeriod);
}

void CTipsPopuDlg::Step() {
    QRect area = AvailableArea(this);
    if (!m_bClosing) {
        int target = RestPosition(area).y();
        // std::max stops exactly on the target: target 700 at y 705 gives 700, not 695.
        int y = std::max(target, pos().y() - kSlideStep);
        move(pos().x(), y);
        if (y == target) m_slideTimer.stop();
    } else {
        int y = pos().y() + kSlideStep;
        move(pos().x(), y);
        // WA_DeleteOnClose makes this close delete the window.
        if (y >= HiddenPosition(area).y()) {
            m_slideTimer.stop();
            close();
        }
    }
}

void CTipsPopuDlg::OnOk() {
    // The choice is written only when a callback is set.
    if (m_writeStartupAgain) m_writeStartupAgain(TipsStartupValue(m_pDontShow->isChecked()));
    m_bClosing = true;
    m_slideTimer.start(kSlidePeriod);
}
