#pragma once
// The other-model dialog: every model the model lists offer for a series, to take instead of the
// recommended one. The indoor and outdoor dialogs open it from their "Other..." button.
#include <string>
#include <vector>

class CEngineContext;
class CProjectSettings;

class COtherModelSelDlgModel {
public:
    // strSeries: an indoor type word, or the outdoor series when bOutdoor.
    COtherModelSelDlgModel(CEngineContext& context, const CProjectSettings& project, const std::string& strSeries,
                           bool bOutdoor);

    // False when there is no list for the series: the dialog is not opened and no model is taken.
    bool HasList() const { return m_bHasList; }
    // The names in list order (outdoor models in a subsystem with a fresh-air unit: those fit for it).
    const std::vector<std::string>& Models() const { return m_models; }

    std::string Caption() const;
    std::string OkText() const;
    std::string CancelText() const;

    // OK with the line nIndex selected (-1: none); the result is the line's text, or empty.
    void OnOK(int nIndex);
    // Cancel (also Escape or closing the window): no model, whatever an earlier OK took.
    void OnCancel() { m_strResult.clear(); }
    // The chosen model; empty after Cancel or OK without a selection (the caller keeps its own).
    const std::string& Result() const { return m_strResult; }

private:
    CEngineContext& m_context;
    std::vector<std::string> m_models;
    std::string m_strResult;
    bool m_bHasList = false;
};
