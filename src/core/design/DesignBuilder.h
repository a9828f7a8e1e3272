#pragma once
// Builds a ready-to-open project from a design description (JSON; data/design.schema.json says
// every member): project data, design conditions, subsystems with their outdoor models, joint trees,
// indoor units with rooms and pipe runs, and the hot-water generator with its tank. Every step goes
// through the same tree operations and selection engine the dialogs use, so the result carries pipe
// sizes, joint and switch-box models, performance figures and the electrical and monitoring set-up
// as if the user had confirmed every dialog. Values under "stored" are put over what the design
// gave; "select": false takes a recorded project's values as they are, without selecting again.
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

struct COleDate;
class CEngineContext;
class CSubAirConditionSystem;
class CVeliskDoc;

// The format's "systemType" of a cooling-only range (the project settings record it as 0).
constexpr int kDesignCoolingOnly = 2;

// What a caller that proposes designs may ask beyond the format.
struct CBuildOptions {
    // An indoor unit whose "unit" is "" (it must give its "type") gets the model the indoor-unit
    // dialog's Recommend offers for its calculated load, one at least that large; a subsystem whose
    // "outdoor" is "" gets the smallest model the outdoor dialog's Recommend lists at m_nRatioPercent
    // that carries the units at or below that ratio (a larger model of the range where needed).
    bool m_bRecommendModels = false;
    int m_nRatioPercent = 100;
    // Recommendations already made for the same document settings (type word, calculated kW →
    // model), so that building many groups of the same rooms asks the catalogue once each.
    std::map<std::pair<std::string, double>, std::string>* m_pRecommended = nullptr;
};

// The indoor dialog's Recommend for a calculated load (kW; m³/h for fresh air) in the document's
// current subsystem: its pick when that covers the load, else the smallest model of its list that
// does, else (a load too small to be offered anything) the smallest of the type's models that
// does; "" when none does. A "no model" message goes to the context's message service.
std::string RecommendCoveringIndoor(CVeliskDoc& doc, const std::string& strType, double dCalculated);

// The same, asked of the catalogue once for each (type, kW) while pRecommended keeps the answers.
std::string RecommendCoveringIndoor(CVeliskDoc& doc, const std::string& strType, double dCalculated,
                                    std::map<std::pair<std::string, double>, std::string>* pRecommended);

// The description's language ("English" when it names none), "" when it is not a text.
std::string DesignLanguage(const nlohmann::ordered_json& description);

// Metric display units for the scope's life (designs are metric), the previous ones after it.
class CMetricUnitsScope {
public:
    explicit CMetricUnitsScope(CEngineContext& context);
    ~CMetricUnitsScope();
    CMetricUnitsScope(const CMetricUnitsScope&) = delete;
    CMetricUnitsScope& operator=(const CMetricUnitsScope&) = delete;

private:
    CEngineContext& m_context;
    int m_nUnits;
};

// A design's date, "YYYY-MM-DD", as 9:00 that day; false when it does not read so.
bool ParseDesignDate(const std::string& strDate, COleDate& date);

// Sets the context up as building needs it: metric units, the language texts and room types of
// the description's language. The context must read a usable catalogue.
void PrepareDesignContext(CEngineContext& context, const std::string& strLanguage);

// Replaces the document's project by the described one. False with the JSON path of the fault and
// the reason ("$.subsystems[0].tree.branch[1]: unknown indoor model \"X\""); the document is then
// left half-built and must not be saved. A step the engine refused with a message box counts as a fault.
bool BuildDesign(CVeliskDoc& doc, const nlohmann::ordered_json& description, std::string& strError,
                 const CBuildOptions& options = {});

// Builds one described subsystem (an element of "subsystems") into a subsystem of the document
// whose outdoor unit has an empty outlet, as the dialogs would on the document's own settings.
// Electrical and monitoring set-up and "stored" values are left as they are. False with the fault,
// the subsystem then half-built.
bool BuildDesignSubsystem(CVeliskDoc& doc, CSubAirConditionSystem& sub, const nlohmann::ordered_json& subsystem,
                          std::string& strError, const CBuildOptions& options = {});
