/*
 * Collects the models the "Other..." dialog offers. The model list is found by a key built from
 * the series and the project's refrigerant, frequency and system type. For an outdoor series in a
 * subsystem with a fresh-air unit, models whose odus row lacks FitTFA 1 are removed. OnOK records
 * the text of the chosen line.
 */
#include "dialogs/OtherModelSelDlgModel.h"

#include <algorithm>

#include "catalogue/AccessHelper.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/Recordset.h"
#include "model/ProjectSettings.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

COtherModelSelDlgModel::COtherModelSelDlgModel(CEngineContext& context, const CProjectSettings& project,
                                               const std::string& strSeries, bool bOutdoor)
    : m_context(context) {
    // No series: no list, so HasList stays false and Models is empty.
    if (strSeries.empty()) return;
    const std::string key =
        CIniFileData::ListKey(strSeries, project.GetRefrigerant(), project.GetFrequency(), project.GetSystemType());
    if (!context.ModelLists().GetModelList(key, m_models)) return;
    m_bHasList = true;
    if (bOutdoor && context.Selector().SubsystemHasFreshAir()) {
        // A subsystem with a fresh-air unit takes only outdoor models made for one.
        std::erase_if(m_models, [&](const std::string& model) {
            CRecordsetPtr rs = context.Access().GetRecordset("select FitTFA from odus where Name=?", {model});
            // A model with no odus row, or a query that yields no recordset, is removed as well.
            return !rs || rs->IsEOF() || rs->GetInt("FitTFA") != 1;
        });
    }
}

std::string COtherModelSelDlgModel::Caption() const { return m_context.Text(186); }
std::string COtherModelSelDlgModel::OkText() const { return m_context.Text(74); }
std::string COtherModelSelDlgModel::CancelText() const { return m_context.Text(75); }

void COtherModelSelDlgModel::OnOK(int nIndex) {
    // An index outside the list, such as -1, gives an empty result.
    m_strResult = nIndex >= 0 && nIndex < static_cast<int>(m_models.size()) ? m_models[nIndex] : std::string();
}
