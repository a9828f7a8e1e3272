/*
 * Backs the hydro box dialog for a generator node. It finds the outdoor unit, reads the
 * catalogue's hot-water offer for that model and the chosen option, and with floor heating on
 * picks a generator from a load. The outdoor unit's control flag is cleared on opening and set
 * again only by an accepted OnOK, which hands the choice to ApplyHotWaterChoice. Editing any load
 * input or re-reading the lists clears the load confirmation, so OK with floor heating needs a
 * Calculate after the last change.
 */
#include "dialogs/AddHydroBoxDlgModel.h"

#include "base/Format.h"
#include "dialogs/DialogTexts.h"
#include "document/VeliskDoc.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

namespace {
const char kModel224[] = "KLT-Venos224W/Na-M";
const char kModel280[] = "KLT-Venos280W/Na-M";
const char kGenerator20[] = "TNKD20LA-M";
const char kGenerator30[] = "TNKD30LA-M";
}  // namespace

CAddHydroBoxDlgModel::CAddHydroBoxDlgModel(CEngineContext& context, CDeviceNode& generator, int nMode)
    : m_context(context), m_generator(generator), m_nMode(nMode) {
    // The outdoor unit is the generator's parent when that is an outdoor node, else the current
    // subsystem's root. With neither, the outdoor model stays empty and so do the lists.
    m_pRoot = generator.m_pParent && generator.m_pParent->m_nKind == NODE_ODU ? generator.m_pParent : nullptr;
    if (!m_pRoot && context.CurrentSubsystem()) m_pRoot = context.CurrentSubsystem()->m_pRoot.get();
    if (m_pRoot) {
        m_strOutdoorModel = m_pRoot->GetModel();
        // Unconfirmed until this dialog ends with OK.
        m_pRoot->m_pControlInfo->m_bFlag = false;
    }
    FillHotWaterLists(1);
    const CLocaleInfo& locale = context.Locale();
    m_strLoad = m_strArea = "0";
    // Default index is 15 capacity per 100 area in display units: 0.15 when both conversions leave
    // the values unchanged.
    m_strIndex = StrFormat("%.2f", locale.CapacityToDisplay(15) / locale.AreaToDisplay(100));
}

const std::string& CAddHydroBoxDlgModel::Text(int n) const { return m_context.Text(n); }

std::string CAddHydroBoxDlgModel::LoadUnit() const { return m_context.Locale().GetUnitLabels().m_strCapacity; }
std::string CAddHydroBoxDlgModel::AreaUnit() const { return m_context.Locale().GetUnitLabels().m_strArea; }
std::string CAddHydroBoxDlgModel::IndexUnit() const { return LoadUnit() + "/" + AreaUnit(); }

// Option 1 is always offered; options 2 to 5 only for the two listed outdoor models.
bool CAddHydroBoxDlgModel::IsOptionEnabled(int nOption) const {
    if (nOption == 1) return true;
    return nOption >= 2 && nOption <= 5 && (m_strOutdoorModel == kModel224 || m_strOutdoorModel == kModel280);
}

void CAddHydroBoxDlgModel::FillHotWaterLists(int nOption) {
    m_offer = m_strOutdoorModel.empty() ? CHotWaterOffer{} : ReadHotWaterOffer(m_context.Access(), m_strOutdoorModel, nOption);
    m_generators = m_offer.m_generators;
    m_tanks = m_offer.m_tanks;
    m_nValveCount = m_offer.m_nValveCount;
    m_nGenerator = m_generators.empty() ? -1 : 0;
    m_nTank = m_tanks.empty() ? -1 : 0;
    // The lists are the catalogue's again: a generator a load chose is gone with them.
    m_bLoadConfirmed = false;
}

// A disabled option is ignored. Options 1 and 3 switch floor heating off and disable it; the
// others enable it, choosing load input unless area input was already chosen.
void CAddHydroBoxDlgModel::SetOption(int nOption) {
    if (!IsOptionEnabled(nOption)) return;
    m_nOption = nOption;
    FillHotWaterLists(nOption);
    if (nOption == 1 || nOption == 3) {
        m_bFloorHeating = false;
        m_bFloorHeatingEnabled = false;
        return;
    }
    if (!m_bAreaRadio) m_bLoadRadio = true;
    m_bFloorHeatingEnabled = true;
}

// Unchecking re-reads the lists, dropping a generator that Calculate chose; checking leaves them
// as they are.
void CAddHydroBoxDlgModel::SetFloorHeating(bool bChecked) {
    if (!m_bFloorHeatingEnabled || bChecked == m_bFloorHeating) return;
    m_bFloorHeating = bChecked;
    if (!bChecked) FillHotWaterLists(m_nOption);
}

void CAddHydroBoxDlgModel::SetLoadMode(bool bLoad) {
    if (!m_bFloorHeating) return;
    m_bLoadRadio = bLoad;
    m_bAreaRadio = !bLoad;
}

void CAddHydroBoxDlgModel::SelectGenerator(int nIndex) {
    if (nIndex >= 0 && nIndex < static_cast<int>(m_generators.size())) m_nGenerator = nIndex;
}

void CAddHydroBoxDlgModel::SelectTank(int nIndex) {
    if (nIndex >= 0 && nIndex < static_cast<int>(m_tanks.size())) m_nTank = nIndex;
}

// A changed load input needs a new Calculate before OK: the generator chosen belongs to the old one.
void CAddHydroBoxDlgModel::SetLoadText(const std::string& strText) {
    m_strLoad = FilterNumberText(strText, true);
    m_bLoadConfirmed = false;
}

void CAddHydroBoxDlgModel::SetAreaText(const std::string& strText) {
    m_strArea = FilterNumberText(strText, true);
    m_bLoadConfirmed = false;
}

void CAddHydroBoxDlgModel::SetIndexText(const std::string& strText) {
    m_strIndex = FilterNumberText(strText, true);
    m_bLoadConfirmed = false;
}

// Only the two listed outdoor models have a range: 16 to 30 for the 280 model, while for the 224
// model high equals the middle, so 16 to 22.
bool CAddHydroBoxDlgModel::LoadRange(double& dLow, double& dMiddle, double& dHigh) const {
    const CLocaleInfo& locale = m_context.Locale();
    if (m_strOutdoorModel != kModel224 && m_strOutdoorModel != kModel280) return false;
    dLow = locale.CapacityToDisplay(16);
    dMiddle = locale.CapacityToDisplay(22);
    dHigh = m_strOutdoorModel == kModel280 ? locale.CapacityToDisplay(30) : dMiddle;
    return true;
}

// In area mode the load is index × area, written into the load field: 0.15 × 120 gives 18.00. In
// range, the list becomes a single generator, the 20 model up to the middle value and the 30 model
// above it: 18 ≤ 22 picks the 20 model. Without a range nothing is checked and the confirmation
// keeps its value.
bool CAddHydroBoxDlgModel::Calculate() {
    if (!m_bFloorHeating) return false;
    double dLoad = ParseDecimal(m_strLoad);
    if (m_bAreaRadio) {
        dLoad = ParseDecimal(m_strIndex) * ParseDecimal(m_strArea);
        m_strLoad = StrFormat("%.2f", dLoad);
    }
    double dLow = 0, dMiddle = 0, dHigh = 0;
    if (LoadRange(dLow, dMiddle, dHigh)) {
        if (dLoad < dLow || dLoad > dHigh) {
            m_bLoadConfirmed = false;
            m_context.ShowMessage(Text(315) + StrFormat("(%.2f~%.2f)", dLow, dHigh), EMsgIcon::Warning, EMsgButtons::Ok, 85, 315);
        } else {
            m_bLoadConfirmed = true;
            m_generators = {dLoad <= dMiddle ? kGenerator20 : kGenerator30};
        }
    }
    m_nGenerator = m_generators.empty() ? -1 : 0;
    return m_bLoadConfirmed;
}

bool CAddHydroBoxDlgModel::OnOK() {
    if (!m_strOutdoorModel.empty()) {
        // An index of -1 from an empty list gives an empty name, and option 5 never takes a tank.
        // These are stored before the check below, so a refused OK still updates them.
        m_strGenerator = m_nGenerator >= 0 ? m_generators[m_nGenerator] : std::string();
        m_strTank = m_nOption == 5 || m_nTank < 0 ? std::string() : m_tanks[m_nTank];
    }
    if (m_bFloorHeating && !m_bLoadConfirmed) {
        m_context.ShowText(316, EMsgIcon::Warning);
        return false;
    }
    // Set only past the check, so a refused OK leaves the outdoor unit unconfirmed.
    if (m_pRoot) m_pRoot->m_pControlInfo->m_bFlag = true;
    // The pipe sizes belong to the outdoor model, whichever option was read last.
    const bool bChinese = m_generator.m_pDocument && m_generator.m_pDocument->IsChinese();
    ApplyHotWaterChoice(m_generator, m_nOption, m_strGenerator, m_strTank, m_offer, bChinese);
    return true;
}
