/*
 * Builds the catalogue selection lists for one set of settings. Apply clears both maps and stores
 * the settings. It then loads the indoor series list from idus, fills one model list for the
 * outdoor series and one for each indoor series, and reports which palette type words ended up
 * with a list. Every model list built here has the same refrigerant, frequency and function type
 * in its key and differs only by series. LoadModelLists reads the series list that LoadLists
 * wrote, so the two must run in that order, after the settings are stored.
 */
#include "catalogue/DatabaseModels.h"

#include "base/Format.h"
#include "catalogue/AccessHelper.h"

namespace {
// Compared with m_strSeries: only when the project's outdoor series equals this code is the
// fresh-air type word kept, both in the indoor series list and in PaletteTypes.
constexpr const char* kFreshAirSeries = "Venom-Veno";
constexpr const char* kFreshAirType = "NewWind";
}  // namespace

const std::vector<std::string>& PaletteTypeWords() {
    // PaletteTypes returns the words in this order, and it uses each word as an indoor series name
    // when looking up model lists.
    static const std::vector<std::string> words{"OneWayCassette", "FourWayCassette", "Duct",    "LowPresDuct",
                                                "WallMounted",    "CeilingStanding", "NewWind", "Console",
                                                "FloorStanding",  "Airhandle",       "Compact cassette(Heat recovery series)"};
    return words;
}

void CIniFileData::ClearLists() {
    m_namedLists.clear();
    m_modelLists.clear();
}

// Example: series "Duct", refrigerant "R32", frequency 50 and function type 1 give
// "Duct_R32_50_1".
std::string CIniFileData::ListKey(const std::string& series, const std::string& refrigerant, int frequency, int functionType) {
    return StrFormat("%s_%s_%d_%d", series.c_str(), refrigerant.c_str(), frequency, functionType);
}

int CIniFileData::HasModelList(const std::string& series, const std::string& refrigerant, int frequency, int functionType) const {
    // A key exists only after CollectNames appended at least one name under it, so a series whose
    // query gave no usable rows counts as having no list.
    return m_modelLists.count(ListKey(series, refrigerant, frequency, functionType)) ? 1 : 0;
}

int CIniFileData::GetModelList(const std::string& key, std::vector<std::string>& models) const {
    auto it = m_modelLists.find(key);
    if (it == m_modelLists.end()) return 0;
    models = it->second;
    return 1;
}

const std::vector<std::string>* CIniFileData::GetNamedList(const std::string& key) const {
    auto it = m_namedLists.find(key);
    return it == m_namedLists.end() ? nullptr : &it->second;
}

void CDatabaseModelsVer30::LoadLists() {
    // Parameters follow the placeholder order (refrigerant, function type, frequency). The
    // integers are widened to long long to match CSqlValue's integer alternative.
    CRecordsetPtr rs = m_pAccessHelper->GetRecordset(
        "SELECT DISTINCT SeriesName FROM idus WHERE Refrigerant = ? AND FuncType = ? AND Freq = ?",
        {m_settings.m_strRefrigerant, static_cast<long long>(m_settings.m_nFunctionType), static_cast<long long>(m_settings.m_nFrequency)});
    // A failed query leaves the series key absent, and LoadModelLists then builds only the outdoor
    // list.
    if (!rs) return;
    std::vector<std::string> series;
    long count = rs->GetRecordCount();
    rs->MoveFirst();
    // The loop runs by the record count and advances with MoveNext, which relies on the recordset
    // holding every row.
    for (long i = 0; i < count; ++i, rs->MoveNext()) {
        std::string name = rs->GetString("SeriesName");
        // Fresh-air units are offered only with the series built for them.
        if (m_settings.m_strSeries != kFreshAirSeries && name == kFreshAirType) continue;
        series.push_back(name);
    }
    m_namedLists.emplace(kIduSeriesKey, std::move(series));  // never replaces: the apply step clears first
}

void CDatabaseModelsVer30::CollectNames(const std::string& table, const std::string& sql, const CSqlParams& params,
                                        const std::string& key) {
    CRecordsetPtr rs = m_pAccessHelper->GetRecordset(sql, params);
    // A failed query adds nothing and creates no key.
    if (!rs) return;
    long count = rs->GetRecordCount();
    rs->MoveFirst();
    for (long i = 0; i < count; ++i, rs->MoveNext()) {
        std::string name = rs->GetString("Name");
        // Each name is looked up again in the same table. It is appended once for every distinct
        // FuncType other than "0" that it has there, so a name with two such types appears twice,
        // and a name whose rows are all "0" is left out. The text comparison covers integer and
        // double cells alike, because ToText prints both as "0".
        CRecordsetPtr types = m_pAccessHelper->GetRecordset("SELECT DISTINCT FuncType FROM " + table + " WHERE Name = ?", {name});
        if (!types) continue;
        long typeCount = types->GetRecordCount();
        types->MoveFirst();
        for (long t = 0; t < typeCount; ++t, types->MoveNext())
            if (types->GetString("FuncType") != "0") m_modelLists[key].push_back(name);
    }
}

void CDatabaseModelsVer30::LoadModelLists() {
    std::vector<std::string> series;
    // Without a series list (LoadLists' query failed), the loop below does nothing.
    if (const auto* list = GetNamedList(kIduSeriesKey)) series = *list;
    const CModelListSettings& s = m_settings;
    const long long freq = s.m_nFrequency, functionType = s.m_nFunctionType;

    // The outdoor list is keyed by the project's outdoor series and is also narrowed by climate.
    // ORDER BY CoolCap puts each list in ascending capacity.
    CollectNames("odus",
                 "SELECT CoolCap, Name FROM odus WHERE Refrigerant=? AND Freq=? AND FuncType=? AND SeriesName=? AND Climate=? ORDER BY CoolCap",
                 {s.m_strRefrigerant, freq, functionType, s.m_strSeries, s.m_strClimate}, ListKey(s.m_strSeries, s.m_strRefrigerant, s.m_nFrequency, s.m_nFunctionType));

    // When the application setting is not "0" and the project is not heat recovery (3), the indoor
    // query takes rows of any FuncType except 3 instead of only the project's type.
    bool bAnyNonRecovery = s.m_strChooseCoolingIDU != "0" && s.m_nFunctionType != 3;
    for (const std::string& indoor : series) {
        std::string key = ListKey(indoor, s.m_strRefrigerant, s.m_nFrequency, s.m_nFunctionType);
        if (bAnyNonRecovery)
            CollectNames("idus", "SELECT CoolCap, Name FROM idus WHERE Refrigerant=? AND Freq=? AND FuncType <> 3 AND SeriesName=? ORDER BY CoolCap",
                         {s.m_strRefrigerant, freq, indoor}, key);
        else
            CollectNames("idus", "SELECT CoolCap, Name FROM idus WHERE Refrigerant=? AND Freq=? AND FuncType=? AND SeriesName=? ORDER BY CoolCap",
                         {s.m_strRefrigerant, freq, functionType, indoor}, key);
    }
}

std::vector<std::string> CDatabaseModelsVer30::Apply(const CModelListSettings& settings) {
    // Clearing comes first because LoadLists uses emplace, which would keep a previous series
    // list, and CollectNames appends to existing lists.
    ClearLists();
    m_settings = settings;
    LoadLists();
    LoadModelLists();
    // PaletteTypes reads the settings stored just above.
    return PaletteTypes();
}

std::vector<std::string> CDatabaseModelsVer30::PaletteTypes() const {
    std::vector<std::string> types;
    for (const std::string& word : PaletteTypeWords()) {
        // Outside the fresh-air series, the fresh-air word is dropped even when a model list
        // exists for it.
        if (word == kFreshAirType && m_settings.m_strSeries != kFreshAirSeries) continue;
        if (HasModelList(word, m_settings.m_strRefrigerant, m_settings.m_nFrequency, m_settings.m_nFunctionType)) types.push_back(word);
    }
    return types;
}
