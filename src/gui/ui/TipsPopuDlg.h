#pragma once
// The tips window: up to 15 tips with previous / next, a "don't show again" box, sliding up into
// the bottom-right corner of the screen and down again when closed.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

class CUiTexts;

class CTipsPopuDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int nWidth = 260;
    static constexpr int nHeight = 190;

    CTipsPopuDlg(QStringList tips, const CUiTexts& texts, QWidget* parent = nullptr);

    // Writes [Tips] "StartupAgain" (the start-up connects it to the preferences file).
    std::function<void(const std::string&)> m_writeStartupAgain;

    void ShowSliding();
    int CurrentIndex() const { return m_nIndex; }
    QString CurrentTip() const { return m_tips.value(m_nIndex); }

    QCheckBox* DontShowBox() const { return m_pDontShow; }
    QPushButton* PreviousButton() const { return m_pPrevious; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* OkButton() const { return m_pOk; }

    // Where the window rests and where it starts, for a screen's available area.
    static QPoint RestPosition(const QRect& available);
    static QPoint HiddenPosition(const QRect& available);

private:
    void ShowTip(int index);
    void OnOk();
    void Step();

    QStringList m_tips;
    int m_nIndex = 0;
    QLabel* m_pTip = nullptr;
    QCheckBox* m_pDontShow = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pOk = nullptr;
    QTimer m_slideTimer;
    bool m_bClosing = false;
};
