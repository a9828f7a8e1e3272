#pragma once
// The list of violations of a failed check: one row per unit or subsystem with its actual value and
// the limit it broke. The rows and texts come from core; the dialog only shows them.
#include <QDialog>

#include <functional>
#include <vector>

#include "check/OutputValidation.h"
#include "selection/SystemErrorList.h"

class CEngineContext;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;

class CCheckSystemErrDlg : public QDialog {
    Q_OBJECT
public:
    CCheckSystemErrDlg(const CSystemErrorListTexts& texts, const std::vector<CSystemErrorRow>& rows,
                       QWidget* parent = nullptr);

    QTableWidget* List() const { return m_pList; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The limit column takes half of the width, the other three a sixth each.
    void FitColumns();

    QTableWidget* m_pList;
    QDialogButtonBox* m_pButtons;
};

// The gates show their violation lists through this: a modal CCheckSystemErrDlg over the parent.
// exec runs the dialog (tests answer it without blocking); by default QDialog::exec.
class CSystemErrorListDlgView : public CSystemErrorListView {
public:
    CSystemErrorListDlgView(const CEngineContext& context, QWidget* parent,
                            std::function<int(CCheckSystemErrDlg&)> exec = {})
        : m_context(context), m_pParent(parent), m_exec(std::move(exec)) {}
    void ShowSystemErrors(int nTitleId, const std::string& strTitle, const std::vector<CSystemErrorRow>& rows) override;

private:
    const CEngineContext& m_context;
    QWidget* m_pParent;
    std::function<int(CCheckSystemErrDlg&)> m_exec;
};
