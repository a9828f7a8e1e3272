#pragma once
// The re-selection dialog over its core model: one checkable row per indoor unit (select, ID,
// current model, proposed model, remark), "select all", Recommend again, OK and Cancel.
#include <QDialog>

class CRecomModsDlgModel;
class QCheckBox;
class QPushButton;
class QTableWidget;

class RecomModsDlg : public QDialog {
    Q_OBJECT
public:
    RecomModsDlg(CRecomModsDlgModel& model, QWidget* parent = nullptr);

    CRecomModsDlgModel& Model() { return m_model; }
    QTableWidget* List() const { return m_pList; }
    QCheckBox* SelectAllBox() const { return m_pSelectAll; }
    QPushButton* RecommendButton() const { return m_pRecommend; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    // The rows' texts and checks as the model holds them, and the columns wide enough for them.
    void ShowRows();
    void FitColumns();

    CRecomModsDlgModel& m_model;
    QTableWidget* m_pList;
    QCheckBox* m_pSelectAll;
    QPushButton* m_pRecommend;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bFilling = false;  // rows being written from the model: check changes are not the user's
};
