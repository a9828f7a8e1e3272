/*
 * Backs the indoor-unit dialog. For modes other than 0 the constructor fills the text fields from
 * the node and records them as first shown. Setters filter typed text and recompute two change
 * flags by comparing the parsed fields with the values first shown and the values the model was
 * chosen for. Recommend computes the load through the selector and refills the model list, and
 * OnOK writes the fields back into the node. A field whose text is still what was first shown
 * keeps the node's stored figure instead of its rounded text. Length and elbows reach the node as
 * soon as their fields are left, and the destructor puts them back unless OnOK completed.
 */
#include "dialogs/AddIDUDlgModel.h"

#include <algorithm>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/EditDialogs.h"
#include "editing/EditActions.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "report/ReportHelper.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
// The series list in the dialog's order: type word and the language text that shows it.
struct CSeriesText {
    const char* m_szType;
    int m_nText;
};
// The order here sets the order of m_series and the search order of both name conversions, so in
// TypeWordOf the first entry whose text matches wins.
constexpr CSeriesText kSeries[] = {
    {"OneWayCassette", 156}, {"FourWayCassette", 157}, {"Duct", 158},         {"LowPresDuct", 159},
    {"WallMounted", 160},    {"CeilingStanding", 161}, {"FloorStand", 162},   {"NewWind", 163},
    {"Console", 297},        {"FloorStanding", 298},   {"Airhandle", 299},    {"Compact cassette(Heat recovery series)", 320},
};
constexpr const char* kFloorStand = "FloorStand";

// Every number field is shown with two decimals, so 3 gives "3.00". That text is also what AsShown
// later compares against.
std::string Decimal(double d) { return StrFormat("%.2f", d); }
}  // namespace

// m_dPipeLength and m_nPipeElbows are captured here, before any LeaveLength or LeaveElbows can
// write the node, so the destructor can restore them.
CAddIDUDlgModel::CAddIDUDlgModel(CEngineContext& context, CDeviceNode& node, int nMode, const std::string& strType)
    : m_context(context),
      m_node(node),
      m_nMode(nMode),
      m_bHeatRecovery(node.IsHeatRecovery()),
      m_dPipeLength(node.GetLength()),
      m_nPipeElbows(node.GetElbows()) {
    const CLocaleInfo& locale = context.Locale();
    m_strType = strType;
    m_strSubsystem = node.GetSubsystem();
    // For a new unit the project setting chooses the starting mode; any value other than 1 means
    // by area (0).
    m_nSelectMode = ParseInt(context.Settings().GetIDUSelectorBy()) == 1 ? 1 : 0;
    m_strElbows = m_strChsElbows = "0";
    m_strHeight = "0";
    // An existing unit (mode 1 or 3) replaces the tool's type and the setting's mode with the
    // node's own and fills every field from the stored values converted to display units.
    if (nMode != 0) {
        m_strType = node.GetType();
        m_strRoom = node.GetRoom();
        m_nSelectMode = node.m_nSelectMode == 1 ? 1 : 0;
        // Load mode keeps a fresh-air unit's air volume where other units keep their load (as OK stores it).
        const auto flow = [&](double d) { return IsFreshAir() ? locale.AirflowToDisplay(d) : locale.CapacityToDisplay(d); };
        // In area mode the value field shows the stored area. In load mode it shows the same
        // stored load as the calculated field.
        m_strValue = Decimal(m_nSelectMode == 0 ? locale.AreaToDisplay(node.m_dArea) : flow(node.m_dLoad));
        m_strCalculated = Decimal(flow(node.m_dLoad));
        m_strModel = m_strShownModel = node.GetModel();
        // Only the unit's own model is listed until Recommend or ChooseOther changes the list.
        if (!m_strModel.empty()) m_models.push_back(m_strModel);
        m_strLength = Decimal(locale.LengthToDisplay(node.GetLength()));
        m_strElbows = StrFormat("%d", node.GetElbows());
        m_strChsLength = Decimal(locale.LengthToDisplay(node.m_dChsLength));
        m_strChsElbows = StrFormat("%d", node.m_nChsElbows);
        m_strHeight = Decimal(locale.LengthToDisplay(node.m_dHeightDiff));
        m_strName = m_strShownName = node.GetName();
    }
    // Both baselines start at the opened values, so both change flags stay false until something
    // is typed or chosen.
    m_shown = m_chosenFor = Entered();
    // Kept as text because AsShown compares strings. A field whose text equals what was first
    // shown counts as untouched.
    m_shownTexts = {m_strValue, m_strCalculated, m_strLength, m_strChsLength, m_strHeight, m_strType, m_nSelectMode};

    CSelectorLogic& selector = context.Selector();
    // Only the types the selector reports as available are listed, in kSeries order.
    for (const CSeriesText& series : kSeries)
        if (selector.IsTypeAvailable(series.m_szType)) m_series.push_back(Text(series.m_nText));
    // A unit of a type the project no longer offers still shows its own.
    if (!m_strType.empty() && std::find(m_series.begin(), m_series.end(), SeriesName()) == m_series.end())
        m_series.push_back(SeriesName());
    // A room name that the room types do not know is appended so that it can still be shown.
    for (const auto& [name, type] : context.RoomTypes().Types()) m_rooms.push_back(name);
    if (!m_strRoom.empty() && !context.RoomTypes().Find(m_strRoom)) m_rooms.push_back(m_strRoom);
}

// If OnOK never completed, the pipe length and elbows captured in the constructor are written back
// over whatever LeaveLength or LeaveElbows stored.
CAddIDUDlgModel::~CAddIDUDlgModel() {
    if (m_bConfirmed) return;
    m_node.SetLength(m_dPipeLength);
    m_node.SetElbows(m_nPipeElbows);
}

// ---- texts ----

const std::string& CAddIDUDlgModel::Text(int n) const { return m_context.Text(n); }

// Text 224 is used when adding a unit (mode 0); every other mode uses text 143.
std::string CAddIDUDlgModel::Caption() const { return Text(m_nMode == 0 ? 224 : 143); }

std::string CAddIDUDlgModel::ValueLabel() const { return Text(m_nSelectMode == 0 ? 141 : 279); }

// Area mode always shows the area unit. Load mode shows the air-volume unit for fresh-air units
// and the capacity unit for the others.
std::string CAddIDUDlgModel::ValueUnit() const {
    const CUnitLabels labels = m_context.Locale().GetUnitLabels();
    if (m_nSelectMode == 0) return labels.m_strArea;
    return IsFreshAir() ? labels.m_strAirflow : labels.m_strCapacity;
}

std::string CAddIDUDlgModel::CalculatedUnit() const {
    const CUnitLabels labels = m_context.Locale().GetUnitLabels();
    return IsFreshAir() ? labels.m_strAirflow : labels.m_strCapacity;
}

std::string CAddIDUDlgModel::LengthUnit() const { return m_context.Locale().GetUnitLabels().m_strLength; }

std::string CAddIDUDlgModel::CapacityUnit() const { return m_context.Locale().GetUnitLabels().m_strCapacity; }

// ---- series, room, mode ----

std::string CAddIDUDlgModel::SeriesNameOf(const std::string& strType) const {
    for (const CSeriesText& series : kSeries)
        if (strType == series.m_szType) return Text(series.m_nText);
    // An unknown type word is shown as itself, which is how the constructor lists a type the
    // project no longer offers.
    return strType;
}

std::string CAddIDUDlgModel::TypeWordOf(const std::string& strSeriesName) const {
    // The FloorStand entry is skipped in the search, so both its own display name and any
    // unmatched name fall through to the return below.
    for (const CSeriesText& series : kSeries) {
        // The floor-standing cabinet is what every other name reads as.
        if (series.m_szType != std::string_view(kFloorStand) && Text(series.m_nText) == strSeriesName)
            return series.m_szType;
    }
    return kFloorStand;
}

// Choosing the type already set keeps the list and the model. Any other type clears the list, the
// model and the undersize note, but not the change flags, because the type is not part of CValues.
void CAddIDUDlgModel::SelectType(const std::string& strType) {
    if (strType == m_strType) return;
    m_strType = strType;
    m_models.clear();
    m_strModel.clear();
    m_strNote.clear();
}

void CAddIDUDlgModel::SelectRoom(const std::string& strRoom) {
    m_strRoom = strRoom;
    // The room is part of CValues in area mode, so the flags are recomputed before the early
    // return below.
    UpdateChangeFlags();
    // The room type only enters the area path: a load is taken as entered.
    if (m_nSelectMode != 0 || ParseDecimal(m_strValue) <= 0) return;
    double dCalculated = 0;
    // This passes false where CalculateLoad passes true. If the calculation fails, the calculated
    // field keeps its old text.
    if (m_context.Selector().CalAndSetLoad(&m_node, LoadInput(), false, dCalculated)) m_strCalculated = Decimal(dCalculated);
}

void CAddIDUDlgModel::SetSelectMode(int nMode) {
    // Any value other than 1 becomes 0. The mode is part of CValues, so switching it marks the
    // values as changed even when the numbers are identical.
    m_nSelectMode = nMode == 1 ? 1 : 0;
    UpdateChangeFlags();
}

// ---- number fields ----

void CAddIDUDlgModel::TypeInto(std::string& strField, const std::string& strText, bool bDecimal, bool bSigned) {
    strField = FilterNumberText(strText, bDecimal, bSigned);
    UpdateChangeFlags();
}

void CAddIDUDlgModel::SetValueText(const std::string& strText) { TypeInto(m_strValue, strText, true); }
void CAddIDUDlgModel::SetLengthText(const std::string& strText) { TypeInto(m_strLength, strText, true); }
void CAddIDUDlgModel::SetElbowsText(const std::string& strText) {
    // Elbows use their own filter instead of TypeInto, but still update the flags.
    m_strElbows = FilterElbowsText(strText);
    UpdateChangeFlags();
}
void CAddIDUDlgModel::SetChsLengthText(const std::string& strText) { TypeInto(m_strChsLength, strText, true); }
void CAddIDUDlgModel::SetChsElbowsText(const std::string& strText) {
    m_strChsElbows = FilterElbowsText(strText);
    UpdateChangeFlags();
}
// Height is the only field filtered as signed.
void CAddIDUDlgModel::SetHeightText(const std::string& strText) { TypeInto(m_strHeight, strText, true, true); }

void CAddIDUDlgModel::LeaveLength(bool bToCancel) {
    // When the focus moves to Cancel nothing is written, so the destructor's restore is not
    // undone.
    if (bToCancel) return;
    // The selector reads the pipe from the node rather than from LoadInput, so it has to be
    // written here before any recalculation.
    m_node.SetLength(EnteredPipeLength());
    UpdateChangeFlags();
}

void CAddIDUDlgModel::LeaveElbows(bool bToCancel) {
    if (bToCancel) return;
    m_node.SetElbows(ParseInt(m_strElbows));
    UpdateChangeFlags();
}

// Each field is parsed on every call. The room is included only in area mode, so changing the room
// in load mode does not count as a change.
CAddIDUDlgModel::CValues CAddIDUDlgModel::Entered() const {
    CValues v;
    v.m_dValue = ParseDecimal(m_strValue);
    v.m_dLength = ParseDecimal(m_strLength);
    v.m_nElbows = ParseInt(m_strElbows);
    v.m_dChsLength = ParseDecimal(m_strChsLength);
    v.m_nChsElbows = ParseInt(m_strChsElbows);
    v.m_dHeight = ParseDecimal(m_strHeight);
    v.m_nSelectMode = m_nSelectMode;
    if (m_nSelectMode == 0) v.m_strRoom = m_strRoom;
    return v;
}

// m_shown never moves after the constructor; m_chosenFor moves only in ModelChosen.
void CAddIDUDlgModel::UpdateChangeFlags() {
    const CValues now = Entered();
    m_bChangedSinceShown = !(now == m_shown);
    m_bChangedSinceRecommended = !(now == m_chosenFor);
}

bool CAddIDUDlgModel::AsShown(const std::string& strNow, const std::string& strShown) const {
    // Mode 0 has nothing stored, so every field counts as changed. Otherwise only exact text
    // equality counts, so typing "3" where "3.00" was shown counts as a change.
    return m_nMode != 0 && strNow == strShown;
}

double CAddIDUDlgModel::EnteredPipeLength() const {
    // A stored length that was shown rounded to two decimals and left untouched is written back
    // unrounded.
    return AsShown(m_strLength, m_shownTexts.m_strLength) ? m_dPipeLength
                                                          : m_context.Locale().LengthToModel(ParseDecimal(m_strLength));
}

// Values are in display units. Pipe length and elbows are not part of the input, because they
// reach the selector through the node.
CIduLoadInput CAddIDUDlgModel::LoadInput() const {
    const CValues v = Entered();
    CIduLoadInput input;
    input.m_strType = m_strType;
    input.m_nSelectMode = m_nSelectMode;
    input.m_dValue = v.m_dValue;
    input.m_strRoom = m_strRoom;
    input.m_dChsLength = v.m_dChsLength;
    input.m_dHeight = v.m_dHeight;
    return input;
}

// ---- recommendation and models ----

bool CAddIDUDlgModel::CanRecommend() const { return !m_strValue.empty(); }

bool CAddIDUDlgModel::CalculateLoad() {
    CSelectorLogic& selector = m_context.Selector();
    double dCalculated = 0;
    const CIduLoadInput input = LoadInput();
    // Both paths check the unit's piping (and the switch-box pipe) first and compute nothing on a fault.
    const bool bOk = m_nSelectMode == 0 ? selector.CalAndSetLoad(&m_node, input, true, dCalculated)
                                        : selector.CalIDUCapability(&m_node, input, true, dCalculated);
    if (bOk) m_strCalculated = Decimal(dCalculated);
    return bOk;
}

bool CAddIDUDlgModel::Recommend() {
    if (!CalculateLoad()) return false;
    const CIduRecommendation recommendation =
        m_context.Selector().CommendIDU(m_strType, true, ParseDecimal(m_strCalculated));
    // If the recommendation did not run, the model list, note and model are left untouched.
    if (!recommendation.m_bRan) return false;
    m_models = recommendation.m_models;
    m_strNote = recommendation.m_strNote;
    // The model is cleared first, so when there is no pick the result is false and m_chosenFor
    // stays where it was.
    m_strModel.clear();
    if (!recommendation.m_strPick.empty()) SelectModel(recommendation.m_strPick);
    return !m_strModel.empty();
}

void CAddIDUDlgModel::SelectModel(const std::string& strModel) {
    m_strModel = strModel;
    ModelChosen();
}

void CAddIDUDlgModel::ModelChosen() {
    // Moving the baseline to the current values makes m_bChangedSinceRecommended false until the
    // next edit.
    m_chosenFor = Entered();
    UpdateChangeFlags();
}

const CDeviceIDUInfo* CAddIDUDlgModel::ChosenRecord() const {
    CAirConditionSystem* list = m_node.GetSystemList();
    // Returns null when there is no system list or no model, and every caller then falls back to
    // empty text or skips the step.
    return list && !m_strModel.empty() ? list->GetIDURecord(m_strModel) : nullptr;
}

std::string CAddIDUDlgModel::CoolingText() const {
    const CDeviceIDUInfo* record = ChosenRecord();
    return record ? Decimal(m_context.Locale().CapacityToDisplay(record->m_dCoolCap)) : std::string();
}

std::string CAddIDUDlgModel::HeatingText() const {
    const CDeviceIDUInfo* record = ChosenRecord();
    return record ? Decimal(m_context.Locale().CapacityToDisplay(record->m_dHeatCap)) : std::string();
}

bool CAddIDUDlgModel::ChooseOther(CEditDialogs& dialogs) {
    // Nothing happens without the document's project settings. A model taken here is appended to
    // the list if it is not already there, and then chosen.
    const CProjectSettings* settings = m_node.m_pDocument ? m_node.m_pDocument->GetSettings() : nullptr;
    if (!settings) return false;
    COtherModelSelDlgModel other(m_context, *settings, m_strType, false);
    if (!other.HasList() || !dialogs.RunOtherModelDialog(other) || other.Result().empty()) return false;
    if (std::find(m_models.begin(), m_models.end(), other.Result()) == m_models.end()) m_models.push_back(other.Result());
    SelectModel(other.Result());
    return true;
}

void CAddIDUDlgModel::ShowParameters() {
    CVeliskDoc* doc = DocumentOf(m_node.m_pDocument);
    if (m_strModel.empty() || !doc) return;
    // The indoor model goes in the first list with 0 as the last argument; the outdoor dialog
    // passes its model in the second list with 1.
    CReportHelper(m_context, *doc).WriteModelList({m_strModel}, {}, 0);
}

bool CAddIDUDlgModel::LeaveName(bool bToCancel) {
    if (bToCancel) return true;
    if (!m_context.CheckNameText(m_strName)) return false;
    CAirConditionSystem* list = m_node.GetSystemList();
    // Keeping the unit's own shown name does not count as a clash.
    if (list && m_strName != m_strShownName && list->IsNameUsed(m_strName)) {
        m_context.ShowText(128, EMsgIcon::Warning);
        return false;
    }
    return true;
}

// ---- OK ----

void CAddIDUDlgModel::SetFeedingPipeSizes(CDeviceNode& unit, const CDeviceIDUInfo& record, bool bHeatRecovery) {
    CDeviceNode* pipe = unit.m_pPipe.get();
    if (!pipe) return;
    // Without heat recovery the pipe takes the record's gas and liquid sizes, and its third
    // diameter is left as it was.
    if (!bHeatRecovery) {
        pipe->m_dDia1 = record.m_dGasPipeDia;
        pipe->m_dDia2 = record.m_dLiPipeDia;
        return;
    }
    // The run from the switch box is the unit's own two-pipe connection.
    unit.m_dChsDia1 = record.m_dGasPipeDia;
    unit.m_dChsDia2 = record.m_dLiPipeDia;
    // The capacity is truncated after scaling by 10. A cooling capacity of 4.5 gives k = 45, and
    // the first row with 45 ≤ m_nUpTo is the 50 row: 12.7, 6.35, 9.52. A capacity of 2.89 gives 28
    // and falls in the first row.
    const int k = static_cast<int>(record.m_dCoolCap * 10);
    struct CRow { int m_nUpTo; double m_dGas, m_dLiquid, m_dThird; };
    static const CRow kRows[] = {{28, 9.52, 6.35, 9.52}, {50, 12.7, 6.35, 9.52}, {140, 15.9, 9.52, 12.7}, {280, 22, 9.52, 16}};
    // Cleared first, so a k above 280 leaves all three diameters at 0.
    pipe->m_dDia1 = pipe->m_dDia2 = pipe->m_dDia3 = 0;
    for (const CRow& row : kRows) {
        if (k <= row.m_nUpTo) {
            pipe->m_dDia1 = row.m_dGas;
            pipe->m_dDia2 = row.m_dLiquid;
            pipe->m_dDia3 = row.m_dThird;
            return;
        }
    }
}

bool CAddIDUDlgModel::OnOK() {
    // Enter reaches OK without leaving the name field: two units of one name would be told apart
    // by no later step (re-selection, boards, gates).
    if (!LeaveName(false)) return false;
    const CValues v = Entered();
    // This check comes after the name check and before anything is written, so a refused OK leaves
    // the node untouched.
    if (v.m_dLength <= 0) {
        m_context.ShowText(117, EMsgIcon::Error);
        return false;
    }
    const CLocaleInfo& locale = m_context.Locale();
    CAirConditionSystem* list = m_node.GetSystemList();
    m_node.SetType(m_strType);
    // Without a record (no model or no list) the pipe sizes stay as they were.
    if (const CDeviceIDUInfo* record = ChosenRecord()) SetFeedingPipeSizes(m_node, *record, m_bHeatRecovery);
    m_node.SetModel(m_strModel);
    // A field left as it was shown keeps the stored figure, which its two decimals (and the
    // imperial conversion) would not give back exactly.
    const CShownTexts& shown = m_shownTexts;
    if (!AsShown(m_strHeight, shown.m_strHeight)) m_node.m_dHeightDiff = locale.LengthToModel(v.m_dHeight);
    // When the mode or type has changed since first shown, the stored figure belongs to the other
    // quantity, so the typed value is written even if its text matches.
    const bool bSameKind = m_nSelectMode == shown.m_nSelectMode && m_strType == shown.m_strType;
    const auto flowToModel = [&](double d) { return IsFreshAir() ? locale.AirflowToModel(d) : locale.CapacityToModel(d); };
    const bool bValueAsShown = bSameKind && AsShown(m_strValue, shown.m_strValue);
    if (m_nSelectMode == 0) {
        if (!bValueAsShown) m_node.m_dArea = locale.AreaToModel(v.m_dValue);
        // The calculated load is rewritten unless the kind is unchanged and its text is the one
        // first shown.
        if (!bSameKind || !AsShown(m_strCalculated, shown.m_strCalculated))
            m_node.m_dLoad = flowToModel(ParseDecimal(m_strCalculated));
    } else if (!bValueAsShown) {
        // The load as entered: the correction is applied again whenever the unit is re-selected.
        m_node.m_dLoad = flowToModel(v.m_dValue);
    }
    m_node.SetLength(EnteredPipeLength());
    m_node.SetElbows(v.m_nElbows);
    if (!AsShown(m_strChsLength, shown.m_strChsLength)) m_node.m_dChsLength = locale.LengthToModel(v.m_dChsLength);
    m_node.m_nChsElbows = v.m_nChsElbows;
    m_node.SetSubsystem(m_strSubsystem);
    m_node.SetRoom(m_strRoom);
    m_node.m_nSelectMode = m_nSelectMode;
    // Only an existing unit with a new non-empty name is renamed, so an emptied identifier keeps
    // the current name.
    if (m_nMode != 0 && !m_strName.empty() && m_strName != m_strShownName) {
        // A name the register does not hold for this unit cannot be renamed safely: refuse and keep it.
        if (list && list->IsNameUsed(m_strShownName) && list->FindNode(m_strShownName) == &m_node)
            RenameUnitEverywhere(m_node, m_strName);
        else
            m_context.ShowText(225, EMsgIcon::Warning);
    }
    // This only sets the outdoor unit's flag and never clears it.
    if (m_bChangedSinceShown || m_strModel != m_strShownModel) m_node.GetRoot()->m_bReselect = 1;
    // Unlike the root flag, the unit's own flag is set or cleared on every OK.
    m_node.m_bReselect = m_bChangedSinceRecommended ? 1 : 0;
    // The setting is stored only when it differs, so the next new unit opens in this mode.
    if (const std::string strMode = StrFormat("%d", m_nSelectMode); strMode != m_context.Settings().GetIDUSelectorBy())
        m_context.Settings().SetIDUSelectorBy(strMode);
    m_context.Selector().StoreIndoorPerformance(m_strModel);
    // Marks the dialog confirmed, so the destructor leaves the node's pipe as written.
    m_bConfirmed = true;
    return true;
}
