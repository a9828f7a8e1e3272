/*
 * Fills a model-list filter from the project's refrigerant, series, climate, frequency and system
 * type, plus the run's indoor-cooling choice, then applies it to the model lists.
 */
#include "model/ModelContext.h"

#include "catalogue/DatabaseModels.h"
#include "model/ProjectSettings.h"

std::vector<std::string> CModelContext::ApplyModelLists(const CProjectSettings& project) {
    CModelListSettings settings;
    settings.m_strRefrigerant = project.GetRefrigerant();
    settings.m_strSeries = project.GetSeries();
    settings.m_strClimate = project.GetClimate();
    settings.m_nFrequency = project.GetFrequency();
    settings.m_nFunctionType = project.GetSystemType();
    settings.m_strChooseCoolingIDU = Settings().m_strIsChooseCoolingIDU;
    return ModelLists().Apply(settings);
}
