/*
 * Shows a fixed-size welcome window whose hot areas come from CWelcomeLayout and whose two combo
 * boxes start from the given options; the window itself writes no settings. Texts, the background
 * picture, the file chooser and the guide come through hook functions the caller sets, so
 * RefreshTexts has to run after the hooks are filled. Picking a language calls m_languageChanged
 * first and then re-reads texts and picture. A click sets the new/open flags and path and closes
 * with accept, or with reject for the leave area.
 */
#include "ui/WelcomeDlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "WelcomeLayout.h"

CWelcomeDlg::CWelcomeDlg(CWelcomeOptions options, QWidget* parent)
    : QDialog(parent), m_options(std::move(options)) {
    setFixedSize(CWelcomeLayout::nWidth, CWelcomeLayout::nHeight);
    setMouseTracking(true);
    setObjectName("welcome");

    const QString labelStyle = "color: white; font-weight: bold;";
    m_pLanguageLabel = new QLabel(this);
    m_pLanguageLabel->setGeometry(CWelcomeLayout::LanguageLabel());
    m_pLanguageLabel->setStyleSheet(labelStyle);
    m_pLanguage = new QComboBox(this);
    m_pLanguage->setObjectName("welLanguageCbb");
    m_pLanguage->setGeometry(CWelcomeLayout::LanguageCombo());
    for (size_t i = 0; i < m_options.m_languages.size(); ++i) {
        // A missing display name falls back to the catalogue name, so a shorter m_displayNames
        // list still fills every entry.
        const std::string& shown = i < m_options.m_displayNames.size() ? m_options.m_displayNames[i] : m_options.m_languages[i];
        m_pLanguage->addItem(QString::fromStdString(shown));
    }
    // An index out of range leaves the combo on its default entry, the first one, or none when no
    // language was listed.
    if (m_options.m_nLanguageIndex >= 0 && m_options.m_nLanguageIndex < m_pLanguage->count())
        m_pLanguage->setCurrentIndex(m_options.m_nLanguageIndex);

    m_pUnitLabel = new QLabel(this);
    m_pUnitLabel->setGeometry(CWelcomeLayout::UnitLabel());
    m_pUnitLabel->setStyleSheet(labelStyle);
    m_pUnit = new QComboBox(this);
    m_pUnit->setObjectName("welUnitCbb");
    m_pUnit->setGeometry(CWelcomeLayout::UnitCombo());
    // Two empty entries hold the metric and imperial slots. RefreshTexts names them through label
    // hooks 3 and 4.
    m_pUnit->addItems({QString(), QString()});
    m_pUnit->setCurrentIndex(UnitIndexFor(m_options.m_nUnitSystem));

    m_pLanguage->setVisible(m_options.m_bShowLanguage);
    m_pLanguageLabel->setVisible(m_options.m_bShowLanguage);
    m_pUnit->setVisible(m_options.m_bShowUnit);
    m_pUnitLabel->setVisible(m_options.m_bShowUnit);

    // Connected after the preselection, so setting the initial index does not call the language
    // hook.
    connect(m_pLanguage, qOverload<int>(&QComboBox::currentIndexChanged), this, &CWelcomeDlg::OnLanguagePicked);
}

CWelcomeChoice CWelcomeDlg::Choice() const {
    // Built from the shown entry's text and the unit combo's index, so it reflects the current
    // combos even before the dialog closes.
    return WelcomeChoiceFrom(m_pLanguage->currentText().toStdString(), m_pUnit->currentIndex());
}

void CWelcomeDlg::RefreshTexts() {
    if (m_labelText) {
        setWindowTitle(m_labelText(0));
        m_pLanguageLabel->setText(m_labelText(1));
        m_pUnitLabel->setText(m_labelText(2));
        // Renaming the unit items emits no change signals while this blocker lives.
        QSignalBlocker block(m_pUnit);
        m_pUnit->setItemText(0, m_labelText(3));
        m_pUnit->setItemText(1, m_labelText(4));
    }
    // The picture is re-read even without a text hook, for whichever language the combo now shows.
    if (m_pictureFor) m_picture = m_pictureFor(Choice().m_strLanguage);
    update();
}

void CWelcomeDlg::OnLanguagePicked(int) {
    if (m_languageChanged) m_languageChanged(Choice());
    RefreshTexts();
}

CWelcomeDlg::EArea CWelcomeDlg::AreaAt(const QPoint& pos, bool bHelpShown) {
    if (CWelcomeLayout::NewArea().contains(pos)) return EArea::New;
    if (CWelcomeLayout::OpenArea().contains(pos)) return EArea::Open;
    // The order of the checks decides overlaps: New, then Open, then Help, then Leave. With help
    // hidden, a point in the help area falls through to Leave or None.
    if (bHelpShown && CWelcomeLayout::HelpArea().contains(pos)) return EArea::Help;
    if (CWelcomeLayout::LeaveArea().contains(pos)) return EArea::Leave;
    return EArea::None;
}

void CWelcomeDlg::Activate(EArea area) {
    switch (area) {
        case EArea::New:
            // Clearing the path and the open flag keeps an earlier choice from surviving into a
            // New decision.
            m_strPath.clear();
            m_bOpen = false;
            m_bNew = true;
            accept();
            break;
        case EArea::Open: {
            QString path = m_chooseFile ? m_chooseFile() : QString();
            if (path.isEmpty()) return;  // cancelled: the welcome screen stays
            m_strPath = path;
            m_bOpen = true;
            accept();
            break;
        }
        case EArea::Help:
            // The flag is checked again, so calling Activate directly on a hidden help area does
            // nothing.
            if (m_options.m_bShowHelp && m_openGuide) m_openGuide();
            break;
        case EArea::Leave: reject(); break;
        case EArea::None: break;
    }
}

void CWelcomeDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(rect(), CWelcomeLayout::Background());
    } else {
        p.drawImage(0, 0, m_picture);
    }
    if (!m_options.m_bShowHelp) {
        // The picture carries the help area; hide it together with its shadow.
        p.setClipRect(CWelcomeLayout::HelpArea().adjusted(-2, -2, 5, 6));
        p.fillRect(rect(), CWelcomeLayout::Background());
    }
}

void CWelcomeDlg::mouseMoveEvent(QMouseEvent* event) {
    switch (AreaAt(event->position().toPoint(), m_options.m_bShowHelp)) {
        case EArea::New:
        case EArea::Open:
        case EArea::Leave: setCursor(Qt::PointingHandCursor); break;
        case EArea::Help: setCursor(Qt::WhatsThisCursor); break;
        case EArea::None: setCursor(Qt::ArrowCursor); break;
    }
}

void CWelcomeDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Acting on release rather than press lets a press that wanders off an area do nothing.
    if (event->button() != Qt::LeftButton) return;
    Activate(AreaAt(event->position().toPoint(), m_options.m_bShowHelp));
}
