#pragma once
// Catalogue model lists: which indoor series and which models are offered under the current
// selection settings (refrigerant, frequency, function type, climate, outdoor series). Built once
// per apply step; later look-ups are map searches.
#include <map>
#include <string>
#include <vector>

#include "catalogue/Recordset.h"

class CAccessHelper;

// The selection settings the lists are built for (taken from the project settings when they become current).
struct CModelListSettings {
    std::string m_strRefrigerant;
    std::string m_strSeries;  // the project's outdoor series code
    std::string m_strClimate;
    int m_nFrequency = 50;
    int m_nFunctionType = 1;  // 0 cooling only, 1 heat pump, 3 heat recovery, 4 other
    std::string m_strChooseCoolingIDU;  // application setting "isChooseCoolingIDU"; only "0" forbids
};

// List storage and the list operations.
class CIniFileData {
public:
    static constexpr const char* kIduSeriesKey = "IduSeriers";

    virtual ~CIniFileData() = default;
    void ClearLists();
    // The key "%s_%s_%d_%d" of series, refrigerant, frequency and function type.
    static std::string ListKey(const std::string& series, const std::string& refrigerant, int frequency, int functionType);
    int HasModelList(const std::string& series, const std::string& refrigerant, int frequency, int functionType) const;
    // 1 and a copy of the names when the key exists; 0 and the output untouched otherwise.
    int GetModelList(const std::string& key, std::vector<std::string>& models) const;
    // The named list (for example the indoor series list), or nullptr when it was never set.
    const std::vector<std::string>* GetNamedList(const std::string& key) const;

protected:
    std::map<std::string, std::vector<std::string>> m_namedLists;
    std::map<std::string, std::vector<std::string>> m_modelLists;
};

class CDatabaseModels : public CIniFileData {
public:
    explicit CDatabaseModels(CAccessHelper& helper) : m_pAccessHelper(&helper) {}

protected:
    CAccessHelper* m_pAccessHelper;
    CModelListSettings m_settings;
};

class CDatabaseModelsVer30 : public CDatabaseModels {
public:
    using CDatabaseModels::CDatabaseModels;

    // Indoor series list under "IduSeriers"; a failed query leaves it unset.
    void LoadLists();
    // Outdoor model list of the outdoor series and one model list per indoor series.
    void LoadModelLists();
    // The apply step: clear, take the settings, build both kinds of list. Returns the unit-palette
    // type words to offer, in palette order.
    std::vector<std::string> Apply(const CModelListSettings& settings);
    // The palette's type words that have a model list under the current settings.
    std::vector<std::string> PaletteTypes() const;

    const CModelListSettings& Settings() const { return m_settings; }

private:
    // Appends the names of the query's rows whose function type is not 0 to the list under key.
    void CollectNames(const std::string& table, const std::string& sql, const CSqlParams& params, const std::string& key);
};

// The indoor unit-type words of the palette, in palette order.
const std::vector<std::string>& PaletteTypeWords();
