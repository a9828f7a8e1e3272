/*
 * Turns the computed report figures and catalogue records into CReportDocument values: sheets of
 * titled tables of cells, in English or Chinese. Each public builder makes its own
 * CDocumentBuilder from the engine context. The builder fixes the language and unit labels and
 * remembers every sheet name it has given, so each new sheet gets a distinct, spreadsheet-legal
 * name from SafeSheetName. BuildReportDocument adds a cover, a design-conditions sheet, one sheet
 * per subsystem through AddSystemSheet, and a remote-monitoring sheet when flagged.
 * BuildParameterDocument adds a sheet per device kind that has models, with one row per parameter
 * and one column per model. Figures become number cells through CReportCell::Figure, so a cell's
 * value is the value of its shown text.
 */
#include "report/ReportDocument.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "catalogue/DeviceInfo.h"
#include "selection/EngineContext.h"

namespace {
// One text id with its English and Chinese wording; ReportText picks one of the two by the
// language flag.
struct CTextPair {
    EReportText m_id;
    const char* m_pszEnglish;
    const char* m_pszChinese;
};

using T = EReportText;
// Searched front to back by ReportText, so the first entry for an id wins and an id without an
// entry yields "". This file leaves the %1 and %2 markers in PageOf and CannotWriteFolder as they
// stand.
const CTextPair kTexts[] = {
    {T::ReportTitle, "Project report", "项目报告"},
    {T::ParameterTitle, "Parameter sheet", "参数表"},
    {T::PageOf, "Page %1 of %2", "第 %1 页，共 %2 页"},
    {T::Cover, "Cover", "封面"},
    {T::Project, "Project", "项目"},
    {T::ContractNo, "Contract No.", "合同号"},
    {T::ProjectName, "Project name", "项目名称"},
    {T::Date, "Date", "日期"},
    {T::Proposal, "Equipment list", "设备清单"},
    {T::Count, "Count", "数量"},
    {T::Model, "Model", "型号"},
    {T::Description, "Description", "描述"},
    {T::Conditions, "Design conditions", "设计工况"},
    {T::Item, "Item", "项目"},
    {T::Value, "Value", "数值"},
    {T::CoolInDry, "Cooling, indoor dry-bulb", "制冷室内干球温度"},
    {T::CoolInWet, "Cooling, indoor wet-bulb", "制冷室内湿球温度"},
    {T::CoolInHumidity, "Cooling, indoor relative humidity (%)", "制冷室内相对湿度 (%)"},
    {T::CoolOutDry, "Cooling, outdoor dry-bulb", "制冷室外干球温度"},
    {T::HeatInDry, "Heating, indoor dry-bulb", "制热室内干球温度"},
    {T::HeatOutDry, "Heating, outdoor dry-bulb", "制热室外干球温度"},
    {T::HeatOutWet, "Heating, outdoor wet-bulb", "制热室外湿球温度"},
    {T::HeatOutHumidity, "Heating, outdoor relative humidity (%)", "制热室外相对湿度 (%)"},
    {T::Frequency, "Frequency (Hz)", "频率 (Hz)"},
    {T::Refrigerant, "Refrigerant", "冷媒"},
    {T::OutdoorUnit, "Outdoor unit at the design conditions", "设计工况下的室外机"},
    {T::Horsepower, "Horsepower (HP)", "匹数 (HP)"},
    {T::Mode, "Mode", "模式"},
    {T::Cooling, "Cooling", "制冷"},
    {T::Heating, "Heating", "制热"},
    {T::RatedCapacity, "Rated capacity", "额定能力"},
    {T::CorrectedCapacity, "Corrected capacity", "修正能力"},
    {T::PowerInput, "Power input (kW)", "输入功率 (kW)"},
    {T::CorrectedPowerInput, "Corrected power input (kW)", "修正输入功率 (kW)"},
    {T::IndoorUnits, "Indoor units", "室内机"},
    {T::RatedCooling, "Rated cooling", "额定制冷"},
    {T::CorrectedCooling, "Corrected cooling", "修正制冷"},
    {T::RatedSensible, "Rated sensible", "额定显热"},
    {T::CorrectedSensible, "Corrected sensible", "修正显热"},
    {T::RatedHeating, "Rated heating", "额定制热"},
    {T::CorrectedHeating, "Corrected heating", "修正制热"},
    {T::BranchJoints, "Branch joints", "分歧管"},
    {T::Piping, "Piping", "配管"},
    {T::Pipe, "Pipe", "管段"},
    {T::Liquid, "Liquid", "液管"},
    {T::Gas, "Gas", "气管"},
    {T::HighPressureGas, "High-pressure gas", "高压气管"},
    {T::LowPressureGas, "Low-pressure gas", "低压气管"},
    {T::Length, "Length", "长度"},
    {T::Elbows, "Elbows", "弯头"},
    {T::PipeSummary, "Pipe summary", "配管汇总"},
    {T::PipeSize, "Pipe size", "管径"},
    {T::Charge, "Refrigerant charge", "冷媒追加量"},
    {T::AdditionalCharge, "Additional charge (kg)", "追加量 (kg)"},
    {T::IndoorSupply, "Indoor unit power supply", "室内机电源"},
    {T::Unit, "Unit", "机组"},
    {T::Breaker, "Breaker (A)", "断路器 (A)"},
    {T::CableSection, "Cable section (mm²)", "电缆截面 (mm²)"},
    {T::Conductors, "Conductors", "芯数"},
    {T::Phases, "Phases", "相数"},
    {T::Conductor, "Conductor", "相线"},
    {T::CommonSupply, "Indoor units' common supply", "室内机总电源"},
    {T::OutdoorSupply, "Outdoor unit power supply", "室外机电源"},
    {T::Modules, "Outdoor modules", "室外机模块"},
    {T::Diagram, "System diagram", "系统图"},
    {T::Remote, "Remote monitoring", "远程监控"},
    {T::Component, "Component", "部件"},
    {T::Quantity, "Quantity", "数量"},
    {T::Parameter, "Parameter", "参数"},
    {T::IndoorParameters, "Indoor units", "室内机"},
    {T::OutdoorParameters, "Outdoor units", "室外机"},
    {T::Series, "Series", "系列"},
    {T::Class, "Class", "类别"},
    {T::HeaterPower, "Auxiliary heater power (kW)", "辅助电加热功率 (kW)"},
    {T::HeaterCurrent, "Auxiliary heater current (A)", "辅助电加热电流 (A)"},
    {T::FanPower, "Fan power (kW)", "风机功率 (kW)"},
    {T::FanCurrent, "Fan current (A)", "风机电流 (A)"},
    {T::AirVolume, "Air volume", "风量"},
    {T::StaticPressure, "External static pressure (Pa)", "机外静压 (Pa)"},
    {T::AdjustablePressure, "Adjustable static pressure (Pa)", "可调静压 (Pa)"},
    {T::HighPressure, "High pressure", "高压"},
    {T::DrainThickness, "Drain pipe wall (mm)", "排水管壁厚 (mm)"},
    {T::DrainDiameter, "Drain pipe outside diameter (mm)", "排水管外径 (mm)"},
    {T::Dimensions, "Dimensions L×W×H (mm)", "外形尺寸 长×宽×高 (mm)"},
    {T::Weight, "Weight (kg)", "重量 (kg)"},
    {T::PowerSupply, "Power supply (V, Hz, phases)", "电源 (V, Hz, 相)"},
    {T::Cable, "Power cable (mm² × conductors)", "电源线 (mm² × 芯数)"},
    {T::LowTempHeating, "Low-temperature heating", "低温制热"},
    {T::FactoryCharge, "Factory charge (kg)", "出厂充注量 (kg)"},
    {T::RatedCoolCurrent, "Rated cooling current (A)", "额定制冷电流 (A)"},
    {T::RatedHeatCurrent, "Rated heating current (A)", "额定制热电流 (A)"},
    {T::MaxIndoorUnits, "Most indoor units", "最多连接室内机数"},
    {T::ModulesList, "Modules", "模块"},
    {T::CoolingInput, "Rated cooling power input (kW)", "额定制冷输入功率 (kW)"},
    {T::HeatingInput, "Rated heating power input (kW)", "额定制热输入功率 (kW)"},
    {T::CannotWriteFolder, "The report could not be written into the folder %1 (%2).", "无法将报告写入文件夹 %1（%2）。"},
};

// A present figure with the given decimals, so the number cell holds the rounded value that is
// shown; for example, Num(3.456, 2) shows "3.46" and holds 3.46.
CReportCell Num(double dValue, int nDecimals) { return CReportCell::Figure(CReportFigure::Of(dValue, nDecimals)); }

// Per-document state: the language, the run's unit labels and the sheet names given so far. Make
// one builder per document, so that names are unique within that document and not across
// documents.
class CDocumentBuilder {
public:
    // Chinese is chosen only when the language setting is exactly "Chinese"; any other value gives
    // English.
    CDocumentBuilder(const CEngineContext& context)
        : m_bChinese(context.Settings().GetLanguage() == "Chinese"), m_units(context.Locale().GetUnitLabels()) {}

    std::string Text(EReportText id) const { return ReportText(id, m_bChinese); }
    // "Heading (unit)".
    std::string WithUnit(EReportText id, const std::string& strUnit) const { return Text(id) + " (" + strUnit + ")"; }
    // Capacity and Temperature headings take the unit label of the run's locale, so they follow
    // its unit system.
    std::string Capacity(EReportText id) const { return WithUnit(id, m_units.m_strCapacity); }
    std::string Temperature(EReportText id) const { return WithUnit(id, m_units.m_strTemperature); }
    std::string LengthUnit() const { return m_units.m_strLength; }
    // The flag is passed in, so the report uses the metric flag carried by its data while the
    // parameter sheets use the locale's flag.
    std::string SizeUnit(bool bMetric) const { return bMetric ? "mm" : "in"; }
    const CUnitLabels& Units() const { return m_units; }

    // Returns a reference to the newly added sheet. The reference stays valid only until the next
    // sheet is added to the same document, because push_back may move the sheets.
    CReportSheet& AddSheet(CReportDocument& document, const std::string& strName, const std::string& strTitle) {
        CReportSheet sheet;
        // The name is checked against every name this builder has already given, and then
        // recorded, so a later clash gets a numbered suffix.
        sheet.m_strName = SafeSheetName(strName, m_names);
        m_names.push_back(sheet.m_strName);
        sheet.m_strTitle = strTitle;
        document.m_sheets.push_back(std::move(sheet));
        return document.m_sheets.back();
    }

    // The subtitle is the project name and the date, joined by two spaces when both are present.
    // When the name is empty, the date stands alone. When both are empty, the subtitle is empty.
    CReportDocument Start(EReportText title, const CReportHeader& header) const {
        CReportDocument document;
        document.m_strTitle = Text(title);
        document.m_strSubtitle = header.m_strProjectName;
        if (!header.m_strDate.empty()) document.m_strSubtitle += (document.m_strSubtitle.empty() ? "" : "  ") + header.m_strDate;
        document.m_strPageFormat = Text(EReportText::PageOf);
        document.m_bChinese = m_bChinese;
        return document;
    }

    // Three fixed rows: contract number, project name and date. An empty header field gives an
    // empty text cell.
    CReportTable ProjectTable(const CReportHeader& header) const {
        CReportTable table{Text(T::Project), {Text(T::Item), Text(T::Value)}, {}};
        table.m_rows.push_back({CReportCell::Text(Text(T::ContractNo)), CReportCell::Text(header.m_strContractNo)});
        table.m_rows.push_back({CReportCell::Text(Text(T::ProjectName)), CReportCell::Text(header.m_strProjectName)});
        table.m_rows.push_back({CReportCell::Text(Text(T::Date)), CReportCell::Text(header.m_strDate)});
        return table;
    }

private:
    // Set once in the constructor and fixed for the whole document.
    bool m_bChinese;
    CUnitLabels m_units;
    // Every sheet name this builder has given, in order; SafeSheetName compares against these.
    std::vector<std::string> m_names;
};

// Only the section becomes this cell; callers put the conductor count in its own integer column.
CReportCell Cable(const CReportCable& cable) { return CReportCell::Figure(cable.m_section); }

// Both the sheet name and the title are the subsystem name, and the name is made unique through
// the builder. The outdoor, mode, indoor, branch and piping tables appear only when the subsystem
// has a tree. The charge table is always present, and the electrical tables appear only when
// flagged.
void AddSystemSheet(CDocumentBuilder& b, CReportDocument& document, const CReportData& data, const CReportSystem& s) {
    CReportSheet& sheet = b.AddSheet(document, s.m_strName, s.m_strName);
    using C = CReportCell;
    if (s.m_bHasTree) {
        const CReportOutdoor& o = s.m_outdoor;
        sheet.m_tables.push_back({b.Text(T::OutdoorUnit), {b.Text(T::Model), b.Text(T::Horsepower)},
                                  {{C::Text(o.m_strModel), C::Integer(o.m_nHorsepower)}}});
        CReportTable modes{"",
                           {b.Text(T::Mode), b.Capacity(T::RatedCapacity), b.Capacity(T::CorrectedCapacity),
                            b.Text(T::PowerInput), b.Text(T::CorrectedPowerInput)},
                           {}};
        // Cooling comes first and heating second. Pointers are used so the loop reads the modes in
        // place.
        for (auto [id, pMode] : {std::pair{T::Cooling, &o.m_cool}, std::pair{T::Heating, &o.m_heat}})
            modes.m_rows.push_back({C::Text(b.Text(id)), C::Figure(pMode->m_capacity),
                                    C::Figure(pMode->m_correctedCapacity), C::Figure(pMode->m_power),
                                    C::Figure(pMode->m_correctedPower)});
        sheet.m_tables.push_back(std::move(modes));

        // Empty indoor and branch lists leave out their tables entirely. The piping table, by
        // contrast, is written even with no rows.
        if (!s.m_indoor.empty()) {
            CReportTable indoor{b.Text(T::IndoorUnits),
                                {b.Text(T::Model), b.Text(T::Count), b.Capacity(T::RatedCooling),
                                 b.Capacity(T::CorrectedCooling), b.Capacity(T::RatedSensible),
                                 b.Capacity(T::CorrectedSensible), b.Capacity(T::RatedHeating),
                                 b.Capacity(T::CorrectedHeating)},
                                {}};
            for (const CReportIndoorLine& l : s.m_indoor)
                indoor.m_rows.push_back({C::Text(l.m_strModel), C::Integer(l.m_nCount), C::Figure(l.m_cool),
                                         C::Figure(l.m_correctedCool), C::Figure(l.m_sensible),
                                         C::Figure(l.m_correctedSensible), C::Figure(l.m_heat),
                                         C::Figure(l.m_correctedHeat)});
            sheet.m_tables.push_back(std::move(indoor));
        }
        if (!s.m_branches.empty()) {
            CReportTable branches{b.Text(T::BranchJoints), {b.Text(T::Model), b.Text(T::Count)}, {}};
            for (const CReportCountLine& l : s.m_branches)
                branches.m_rows.push_back({C::Text(l.m_strModel), C::Integer(l.m_nCount)});
            sheet.m_tables.push_back(std::move(branches));
        }
        // Size headings take "mm" or "in" from the report data's own metric flag.
        const std::string strSize = b.SizeUnit(data.m_bMetric);
        CReportTable piping{b.Text(T::Piping), {b.Text(T::Pipe), b.WithUnit(T::Liquid, strSize)}, {}};
        // With heat recovery, the two gas columns replace the single gas column. Each row then
        // adds its third size, so the row width matches the headers, which have six columns or
        // five.
        if (data.m_bHeatRecovery) {
            piping.m_headers.push_back(b.WithUnit(T::HighPressureGas, strSize));
            piping.m_headers.push_back(b.WithUnit(T::LowPressureGas, strSize));
        } else {
            piping.m_headers.push_back(b.WithUnit(T::Gas, strSize));
        }
        piping.m_headers.push_back(b.WithUnit(T::Length, b.LengthUnit()));
        piping.m_headers.push_back(b.Text(T::Elbows));
        for (const CReportPipeLine& p : s.m_piping) {
            std::vector<C> row = {C::Text(p.m_strName), C::Text(p.m_strSize1), C::Text(p.m_strSize2)};
            if (data.m_bHeatRecovery) row.push_back(C::Text(p.m_strSize3));
            row.push_back(C::Figure(p.m_length));
            // A pipe line without elbow data shows "-" as text, not as the number 0.
            row.push_back(p.m_bHasElbows ? C::Integer(p.m_nElbows) : C::Text("-"));
            piping.m_rows.push_back(std::move(row));
        }
        sheet.m_tables.push_back(std::move(piping));
        if (!s.m_pipeTotals.empty()) {
            CReportTable totals{b.Text(T::PipeSummary),
                                {b.WithUnit(T::PipeSize, strSize), b.WithUnit(T::Length, b.LengthUnit()), b.Text(T::Elbows)},
                                {}};
            // The data file lists sizes in the order of their texts (12.70 before 6.35); a reader
            // of the document looks for them from the smallest up.
            std::vector<CReportPipeTotal> bySize = s.m_pipeTotals;
            // The sort is stable, so totals with equal diameters keep the order of the data file.
            std::stable_sort(bySize.begin(), bySize.end(),
                             [](const CReportPipeTotal& a, const CReportPipeTotal& b) { return a.m_dDiameter < b.m_dDiameter; });
            for (const CReportPipeTotal& t : bySize)
                totals.m_rows.push_back({C::Text(t.m_strSize), C::Figure(t.m_length), C::Integer(t.m_nElbows)});
            sheet.m_tables.push_back(std::move(totals));
        }
    }
    // Always written, with or without a tree. An absent charge figure shows "-".
    sheet.m_tables.push_back({b.Text(T::Charge), {b.Text(T::Refrigerant), b.Text(T::AdditionalCharge)},
                              {{C::Text(s.m_strRefrigerant), C::Figure(s.m_charge)}}});
    if (s.m_bHasElectrical) {
        const CReportElectrical& e = s.m_electrical;
        // The flag, not the list, decides the table, so a subsystem with indoor units but no
        // supply rows still shows the headers.
        if (e.m_bHasIndoorList) {
            CReportTable indoor{b.Text(T::IndoorSupply),
                                {b.Text(T::Unit), b.Text(T::Model), b.Text(T::Breaker), b.Text(T::CableSection),
                                 b.Text(T::Conductors), b.Text(T::Phases), b.Text(T::Conductor)},
                                {}};
            for (const CReportIndoorSupply& u : e.m_indoor)
                indoor.m_rows.push_back({C::Text(u.m_strName), C::Text(u.m_strModel), C::Text(u.m_strBreaker),
                                         Cable(u.m_cable), C::Integer(u.m_cable.m_nConductors),
                                         C::Integer(u.m_nPhases), C::Text(u.m_strPhase)});
            sheet.m_tables.push_back(std::move(indoor));
        }
        // The common-supply row is written whenever electrical data is present.
        sheet.m_tables.push_back({b.Text(T::CommonSupply),
                                  {b.Text(T::Breaker), b.Text(T::CableSection), b.Text(T::Conductors)},
                                  {{C::Text(e.m_strCommonBreaker), Cable(e.m_commonCable),
                                    C::Integer(e.m_commonCable.m_nConductors)}}});
        if (e.m_bHasOutdoor) {
            sheet.m_tables.push_back({b.Text(T::OutdoorSupply),
                                      {b.Text(T::Unit), b.Text(T::Model), b.Text(T::Breaker), b.Text(T::CableSection),
                                       b.Text(T::Conductors)},
                                      {{C::Text(e.m_strOutdoorName), C::Text(e.m_outdoor.m_strModel),
                                        C::Text(e.m_outdoor.m_strBreaker), Cable(e.m_outdoor.m_cable),
                                        C::Integer(e.m_outdoor.m_cable.m_nConductors)}}});
            // The module table appears only under an outdoor supply that is a combination. Its
            // rows keep the order of m_modules.
            if (e.m_bCombination) {
                CReportTable modules{b.Text(T::Modules),
                                     {b.Text(T::Model), b.Text(T::Breaker), b.Text(T::CableSection), b.Text(T::Conductors)},
                                     {}};
                for (const CReportModuleSupply& m : e.m_modules)
                    modules.m_rows.push_back({C::Text(m.m_strModel), C::Text(m.m_strBreaker), Cable(m.m_cable),
                                              C::Integer(m.m_cable.m_nConductors)});
                sheet.m_tables.push_back(std::move(modules));
            }
        }
    }
    // Only the subsystem name and a caption are stored on the sheet, and only for subsystems with
    // a tree.
    if (s.m_bHasTree) {
        sheet.m_strPictureSubsystem = s.m_strName;
        sheet.m_strPictureTitle = b.Text(T::Diagram);
    }
}

// A separator goes before a part only when the text built so far is non-empty. So {"", "A"} gives
// "A", and {"A", "", "B"} with " + " gives "A +  + B".
std::string Joined(const std::vector<std::string>& parts, const char* pszSeparator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : pszSeparator) + part;
    return out;
}
}  // namespace

// Linear lookup in kTexts. An unknown id gives "" rather than failing.
const char* ReportText(EReportText text, bool bChinese) {
    for (const CTextPair& pair : kTexts)
        if (pair.m_id == text) return bChinese ? pair.m_pszChinese : pair.m_pszEnglish;
    return "";
}

// A plain text cell, not marked as a number.
CReportCell CReportCell::Text(std::string strText) {
    CReportCell cell;
    cell.m_strText = std::move(strText);
    return cell;
}

// An absent figure becomes the text "-" and is not a number cell. A present figure holds Shown(),
// the value of its own text, so the document matches what temp.csv shows.
CReportCell CReportCell::Figure(const CReportFigure& figure) {
    CReportCell cell;
    cell.m_strText = figure.Text();
    if (!figure.m_bPresent) return cell;
    cell.m_bNumber = true;
    cell.m_dValue = figure.Shown();
    cell.m_nDecimals = figure.m_nDecimals;
    // A document shows at most two decimals; the number cell keeps the full figure.
    if (cell.m_nDecimals > 2) cell.m_strText = StrFormat("%.2f", cell.m_dValue);
    return cell;
}

// The text and the value are taken from the same int, so they always agree.
CReportCell CReportCell::Integer(int nValue) {
    CReportCell cell;
    cell.m_bNumber = true;
    cell.m_strText = StrFormat("%d", nValue);
    cell.m_dValue = nValue;
    return cell;
}

std::string SafeSheetName(const std::string& strName, const std::vector<std::string>& taken) {
    std::string base;
    for (char c : ReplaceControlCharacters(strName, "")) base += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    if (base.empty()) base = "Sheet";
    // Counted in UTF-16 units as the spreadsheet counts; an apostrophe may not start or end a name.
    auto cut = [](const std::string& s, size_t nUnits) {
        // For a non-empty s, an apostrophe at either end of the cut name is turned into '_'.
        std::string name = CutToUtf16Units(s, nUnits);
        if (name.front() == '\'') name.front() = '_';
        if (name.back() == '\'') name.back() = '_';
        return name;
    };
    // Names compare without case in every script ("Étage" and "étage" clash); "History" is the
    // spreadsheet's own.
    std::vector<std::string> folded{FoldCase("History")};
    for (const std::string& t : taken) folded.push_back(FoldCase(t));
    auto used = [&](const std::string& name) { return std::find(folded.begin(), folded.end(), FoldCase(name)) != folded.end(); };
    // The first try is the bare name. On a clash, " (2)", " (3)" and so on are added, and the base
    // is cut shorter by the suffix length so the whole stays within 31 units. The suffix is ASCII,
    // so its byte size equals its UTF-16 length. For example, with "Floor 1" already taken, the
    // result is "Floor 1 (2)"; a 40-unit base that clashes becomes its first 27 units plus " (2)".
    // A subsystem named "history" becomes "history (2)".
    std::string name = cut(base, 31);
    for (int n = 2; used(name); ++n) {
        const std::string suffix = StrFormat(" (%d)", n);
        name = cut(base, 31 - suffix.size()) + suffix;
    }
    return name;
}

// Sheets come in this order: cover, design conditions, one per subsystem in data order, then
// remote monitoring. A subsystem whose name clashes with an earlier sheet name gets a numbered
// suffix.
CReportDocument BuildReportDocument(const CEngineContext& context, const CReportData& data) {
    CDocumentBuilder b(context);
    using C = CReportCell;
    CReportDocument document = b.Start(T::ReportTitle, data.m_header);

    // The cover is filled completely before the next AddSheet call, which could move it.
    CReportSheet& cover = b.AddSheet(document, b.Text(T::Cover), b.Text(T::ReportTitle));
    // The cover sheet is marked for the logo.
    cover.m_bLogo = true;
    cover.m_tables.push_back(b.ProjectTable(data.m_header));
    // Proposal rows keep the data's order, with the count first.
    CReportTable proposal{b.Text(T::Proposal), {b.Text(T::Count), b.Text(T::Model), b.Text(T::Description)}, {}};
    for (const CReportProposalLine& p : data.m_proposal)
        proposal.m_rows.push_back({C::Integer(p.m_nCount), C::Text(p.m_strModel), C::Text(p.m_strDescription)});
    cover.m_tables.push_back(std::move(proposal));

    const CReportCondition& c = data.m_condition;
    CReportSheet& conditions = b.AddSheet(document, b.Text(T::Conditions), b.Text(T::Conditions));
    CReportTable table{"", {b.Text(T::Item), b.Text(T::Value)}, {}};
    // Each call appends an item-and-value row to the one conditions table, in the order of the
    // calls below.
    auto row = [&](const std::string& strItem, C value) { table.m_rows.push_back({C::Text(strItem), std::move(value)}); };
    row(b.Temperature(T::CoolInDry), C::Figure(c.m_inCoolDry));
    row(b.Temperature(T::CoolInWet), C::Figure(c.m_inCoolWet));
    // The humidity items carry their unit "%" in the text itself, so they use Text rather than
    // Temperature.
    row(b.Text(T::CoolInHumidity), C::Figure(c.m_inCoolHumidity));
    row(b.Temperature(T::CoolOutDry), C::Figure(c.m_outCoolDry));
    row(b.Temperature(T::HeatInDry), C::Figure(c.m_inHeatDry));
    row(b.Temperature(T::HeatOutDry), C::Figure(c.m_outHeatDry));
    row(b.Temperature(T::HeatOutWet), C::Figure(c.m_outHeatWet));
    row(b.Text(T::HeatOutHumidity), C::Figure(c.m_outHeatHumidity));
    row(b.Text(T::Frequency), C::Integer(c.m_nFrequency));
    row(b.Text(T::Refrigerant), C::Text(c.m_strRefrigerant));
    conditions.m_tables.push_back(std::move(table));

    for (const CReportSystem& s : data.m_systems) AddSystemSheet(b, document, data, s);

    // The remote sheet depends only on the flag, so it can have headers and no rows.
    if (data.m_bHasRemote) {
        CReportSheet& remote = b.AddSheet(document, b.Text(T::Remote), b.Text(T::Remote));
        CReportTable lines{"", {b.Text(T::Component), b.Text(T::Model), b.Text(T::Quantity)}, {}};
        for (const CReportRemoteLine& l : data.m_remote)
            lines.m_rows.push_back({C::Text(l.m_strComponent), C::Text(l.m_strModel), C::Integer(l.m_nQuantity)});
        remote.m_tables.push_back(std::move(lines));
    }
    return document;
}

// Each record pointer becomes one column, headed by the record's name, in the order given. A kind
// with no records gets no sheet.
CReportDocument BuildParameterDocument(const CEngineContext& context, const CReportHeader& header,
                                       const std::vector<const CDeviceIDUInfo*>& indoor,
                                       const std::vector<const CDeviceODUInfo*>& outdoor) {
    CDocumentBuilder b(context);
    using C = CReportCell;
    const CLocaleInfo& locale = context.Locale();
    CReportDocument document = b.Start(T::ParameterTitle, header);
    // A negative catalogue value shows as "-". Capacities are converted to the display unit and
    // shown with two decimals.
    auto capacity = [&](double dKw) { return dKw < 0 ? C::Text("-") : Num(locale.CapacityToDisplay(dKw), 2); };
    auto value = [&](double d, int nDecimals) { return d < 0 ? C::Text("-") : Num(d, nDecimals); };
    // Pipe sizes are the locale's own size text, not number cells.
    auto size = [&](double dMm) { return C::Text(locale.PipeSizeText(dMm)); };
    // Whole millimetres joined by "×": length, width, height.
    auto dimensions = [](const CDeviceInfo& r) { return C::Text(StrFormat("%d×%d×%d", r.m_nLength, r.m_nWidth, r.m_nHeight)); };
    auto supply = [](const CDeviceInfo& r) { return C::Text(StrFormat("%d V, %d Hz, %d", r.m_nVolt, r.m_nFreq, r.m_nPhases)); };
    // %g drops trailing zeros, so a section of 4.0 with 3 conductors reads "4 × 3" and 2.5 reads
    // "2.5 × 3".
    auto cable = [](const CDeviceInfo& r) { return C::Text(StrFormat("%g × %d", r.m_dPLineDia, r.m_nPLineCount)); };
    // The size unit comes from the locale here, not from any report data.
    const std::string strSize = b.SizeUnit(locale.IsMetric());

    // One row per parameter, one column per model; a sheet only for a kind with models.
    auto sheetOf = [&](EReportText title, const auto& records, auto addRows) {
        if (records.empty()) return;
        CReportSheet& sheet = b.AddSheet(document, b.Text(title), b.Text(T::ParameterTitle) + ": " + b.Text(title));
        CReportTable table{"", {b.Text(T::Parameter)}, {}};
        for (const auto* r : records) table.m_headers.push_back(r->m_strName);
        auto add = [&](std::string strName, auto cellOf) {
            std::vector<C> row = {C::Text(std::move(strName))};
            for (const auto* r : records) row.push_back(cellOf(*r));
            table.m_rows.push_back(std::move(row));
        };
        addRows(add);
        sheet.m_tables.push_back(std::move(table));
    };
    sheetOf(T::IndoorParameters, indoor, [&](auto& add) {
        add(b.Text(T::Series), [](const CDeviceIDUInfo& r) { return C::Text(r.m_strSeriesName); });
        add(b.Text(T::Class), [](const CDeviceIDUInfo& r) { return C::Text(r.m_strClass); });
        add(b.Text(T::Refrigerant), [](const CDeviceIDUInfo& r) { return C::Text(r.m_strRefrigerant); });
        add(b.Capacity(T::RatedCooling), [&](const CDeviceIDUInfo& r) { return capacity(r.m_dCoolCap); });
        add(b.Capacity(T::RatedHeating), [&](const CDeviceIDUInfo& r) { return capacity(r.m_dHeatCap); });
        add(b.Text(T::HeaterPower), [&](const CDeviceIDUInfo& r) { return value(r.m_dAiHeatPower, 2); });
        add(b.Text(T::HeaterCurrent), [&](const CDeviceIDUInfo& r) { return value(r.m_dAiHeat_Curr, 2); });
        add(b.Text(T::FanPower), [&](const CDeviceIDUInfo& r) { return value(r.m_dFan_Power, 3); });
        add(b.Text(T::FanCurrent), [&](const CDeviceIDUInfo& r) { return value(r.m_dFan_Curr, 2); });
        // Airflow has no decimals in metric and two otherwise. A negative volume shows "-".
        add(b.WithUnit(T::AirVolume, b.Units().m_strAirflow), [&](const CDeviceIDUInfo& r) {
            return r.m_nWindVol < 0 ? C::Text("-") : Num(locale.AirflowToDisplay(r.m_nWindVol), locale.IsMetric() ? 0 : 2);
        });
        // Integer fields pass through value as doubles, with zero decimals.
        add(b.Text(T::StaticPressure), [&](const CDeviceIDUInfo& r) { return value(r.m_nStaSurPres, 0); });
        add(b.Text(T::AdjustablePressure), [&](const CDeviceIDUInfo& r) { return value(r.m_nAdjSurPres, 0); });
        add(b.WithUnit(T::Gas, strSize), [&](const CDeviceIDUInfo& r) { return size(r.m_dGasPipeDia); });
        add(b.WithUnit(T::Liquid, strSize), [&](const CDeviceIDUInfo& r) { return size(r.m_dLiPipeDia); });
        add(b.Text(T::DrainDiameter), [&](const CDeviceIDUInfo& r) { return value(r.m_dDrPipeODia, 1); });
        add(b.Text(T::DrainThickness), [&](const CDeviceIDUInfo& r) { return value(r.m_dDrPipeThickness, 1); });
        add(b.Text(T::Dimensions), [&](const CDeviceIDUInfo& r) { return dimensions(r); });
        add(b.Text(T::Weight), [&](const CDeviceIDUInfo& r) { return value(r.m_nWeight, 0); });
        add(b.Text(T::PowerSupply), [&](const CDeviceIDUInfo& r) { return supply(r); });
        add(b.Text(T::Cable), [&](const CDeviceIDUInfo& r) { return cable(r); });
        add(b.Text(T::Breaker), [](const CDeviceIDUInfo& r) { return C::Text(r.m_strBreaker); });
    });
    sheetOf(T::OutdoorParameters, outdoor, [&](auto& add) {
        add(b.Text(T::Series), [](const CDeviceODUInfo& r) { return C::Text(r.m_strSeriesName); });
        add(b.Text(T::Refrigerant), [](const CDeviceODUInfo& r) { return C::Text(r.m_strRefrigerant); });
        // Truncated, not rounded: a cooling capacity of 33.5 gives 335 / 28 = 11.96, which is
        // shown as 11, and 28.0 gives 10.
        add(b.Text(T::Horsepower), [](const CDeviceODUInfo& r) { return C::Integer(static_cast<int>(r.m_dCoolCap * 10 / 28)); });
        add(b.Capacity(T::RatedCooling), [&](const CDeviceODUInfo& r) { return capacity(r.m_dCoolCap); });
        add(b.Capacity(T::RatedHeating), [&](const CDeviceODUInfo& r) { return capacity(r.m_dHeatCap); });
        add(b.Capacity(T::LowTempHeating), [&](const CDeviceODUInfo& r) { return capacity(r.m_dLtHtCap); });
        add(b.Text(T::CoolingInput), [&](const CDeviceODUInfo& r) { return value(r.m_dRatedCoPower, 2); });
        add(b.Text(T::HeatingInput), [&](const CDeviceODUInfo& r) { return value(r.m_dRatedHtPower, 2); });
        add(b.Text(T::RatedCoolCurrent), [&](const CDeviceODUInfo& r) { return value(r.m_dRatedCoCurr, 2); });
        add(b.Text(T::RatedHeatCurrent), [&](const CDeviceODUInfo& r) { return value(r.m_dRatedHtCurr, 2); });
        add(b.Text(T::FactoryCharge), [&](const CDeviceODUInfo& r) { return value(r.m_dRefVol, 2); });
        add(b.WithUnit(T::Liquid, strSize), [&](const CDeviceODUInfo& r) { return size(r.m_dLiPipeDia); });
        add(b.WithUnit(T::Gas, strSize), [&](const CDeviceODUInfo& r) { return size(r.m_dGasPipeDia); });
        // Unlike the checks above, a diameter of zero also shows "-", since only a positive size
        // is written.
        add(b.WithUnit(T::HighPressureGas, strSize), [&](const CDeviceODUInfo& r) {
            return r.m_dHPGasPipeDia > 0 ? size(r.m_dHPGasPipeDia) : C::Text("-");
        });
        // The largest number of indoor units, as a number cell with no decimals; a negative value
        // shows "-".
        add(b.Text(T::MaxIndoorUnits), [&](const CDeviceODUInfo& r) { return value(r.m_nMaxIDUs, 0); });
        // A combination lists its modules joined by " + "; a single unit shows "-".
        add(b.Text(T::ModulesList), [](const CDeviceODUInfo& r) {
            return C::Text(r.m_bCombination ? Joined(r.m_componentList, " + ") : std::string("-"));
        });
        add(b.Text(T::Dimensions), [&](const CDeviceODUInfo& r) { return dimensions(r); });
        add(b.Text(T::Weight), [&](const CDeviceODUInfo& r) { return value(r.m_nWeight, 0); });
        add(b.Text(T::PowerSupply), [&](const CDeviceODUInfo& r) { return supply(r); });
        add(b.Text(T::Cable), [&](const CDeviceODUInfo& r) { return cable(r); });
        add(b.Text(T::Breaker), [](const CDeviceODUInfo& r) { return C::Text(r.m_strBreaker); });
    });
    return document;
}
