#pragma once
// The toolbar's customisation window: every command that may sit on the toolbar, checked when it
// does, in toolbar order; buttons move the selected entry, add a separator or restore the shipped
// toolbar. It edits the layout model only; the main frame applies it on OK.
#include <QDialog>

#include <functional>

#include "ui/ToolbarLayout.h"

class CUiTexts;
class QAction;
class QListWidget;
class QPushButton;

class CToolbarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    using FAction = std::function<QAction*(int)>;
    CToolbarCustomizeDlg(CToolbarLayoutModel& model, const CUiTexts& texts, FAction action, QWidget* parent = nullptr);
    QListWidget* List() const { return m_pList; }
    QPushButton* Button(const char* name) const;

private:
    void Fill(int nCurrent);
    void Move(bool bUp);

    CToolbarLayoutModel& m_model;
    FAction m_action;
    QListWidget* m_pList;
    bool m_bFilling = false;
};
