/*
 * Reads what hot water an outdoor model offers for a numbered option from the catalogue and
 * applies a choice to a hot-water generator node. ReadHotWaterOffer gives the generator and tank
 * lists, valve count and pipe sizes that ApplyHotWaterChoice then writes. When the option has a
 * tank, the generator's first child is that tank, and it is created when missing.
 */
#include "dialogs/HydroBoxConfig.h"

#include <algorithm>
#include <memory>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "catalogue/AccessHelper.h"
#include "model/DeviceNode.h"

CHotWaterOffer ReadHotWaterOffer(CAccessHelper& access, const std::string& strOutdoor, int nOption) {
    CHotWaterOffer offer;
    // Options outside 1 to 5 give an empty offer without a query; the option picks the numbered
    // columns, so option 3 reads HydroBox_3, WaterTank_3 and VLS7HD31M5_3.
    if (nOption < 1 || nOption > 5) return offer;
    const std::string k = StrFormat("%d", nOption);
    CRecordsetPtr rs = access.GetRecordset(
        "SELECT HydroBox_" + k + ", WaterTank_" + k + ", VLS7HD31M5_" + k + ", LiquidPipe, GasPipe FROM Venos WHERE Name=?",
        {strOutdoor});
    // A model with no row also gives the empty offer.
    if (!rs || rs->IsEOF()) return offer;
    offer.m_generators = HotWaterListEntries(rs->GetString("HydroBox_" + k));
    offer.m_tanks = HotWaterListEntries(rs->GetString("WaterTank_" + k));
    offer.m_nValveCount = rs->GetInt("VLS7HD31M5_" + k);
    offer.m_dLiquidPipe = rs->GetDouble("LiquidPipe");
    offer.m_dGasPipe = rs->GetDouble("GasPipe");
    return offer;
}

std::vector<std::string> HotWaterListEntries(const std::string& strText) {
    // Empty text or "-" means no entries; otherwise the comma-separated entries are sorted, so
    // "B,A" gives A then B.
    if (strText.empty() || strText == "-") return {};
    std::vector<std::string> entries = SplitText(strText, ',');
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::pair<std::string, std::string> GetTankConnectionSizes(const std::string& strGenerator) {
    // Returns the millimetre and inch connection sizes for listed generator models; any other
    // model gives two empty strings.
    for (const char* psz : {"TNKD20LA-M", "TNK20LA-K", "TNKD30LA-M", "TNK30LA-K"})
        if (strGenerator == psz) return {"DN25", "G1"};
    for (const char* psz : {"TNKD5GB-K", "TNKD8GB-K", "TNK5GB-K", "TNK8GB-K"})
        if (strGenerator == psz) return {"DN20", "G3/4"};
    return {"", ""};
}

CDeviceNode* FindHotWaterGenerator(const CDeviceNode& root) {
    // Only direct children are searched; the first hot-water generator found is returned, or null
    // when there is none.
    for (const auto& pChild : root.m_childList)
        if (pChild->m_nKind == NODE_HYDROBOX) return pChild.get();
    return nullptr;
}

void ApplyHotWaterChoice(CDeviceNode& generator, int nOption, const std::string& strGenerator, const std::string& strTank,
                         const CHotWaterOffer& offer, bool bChinese) {
    generator.SetModel(strGenerator);
    CControlUnitInfo& control = *generator.m_pControlInfo;
    control.m_dWaterDia1 = offer.m_dLiquidPipe;
    control.m_nValveCount = offer.m_nValveCount;
    control.m_dWaterDia2 = offer.m_dGasPipe;
    CDeviceNode* tank = generator.m_childList.empty() ? nullptr : generator.m_childList.front().get();
    // A tank counts only as the first child and only when it is of water-tank kind.
    if (tank && tank->m_nKind != NODE_WATERTANK) tank = nullptr;
    if (nOption == 5) {
        // Without a tank in this option: one made before is kept, but neither drawn nor counted.
        if (tank) tank->m_pControlInfo->m_bHasSizes = false;
        return;
    }
    if (!tank) {
        // The new tank sits 160 to 200 units right of the generator and reaches 20 above and below
        // it; its parent is the generator, whose child list owns it.
        const CRect& g = generator.m_rcNode;
        auto made = std::make_unique<CDeviceNode>(generator.m_pDocument, &generator,
                                                  CRect{g.right + 160, g.top - 20, g.right + 200, g.bottom + 20}, false);
        made->m_nKind = NODE_WATERTANK;
        made->m_strName = bChinese ? "水箱" : "Water tank";
        tank = made.get();
        generator.m_childList.push_back(std::move(made));
    }
    const auto [mm, inch] = GetTankConnectionSizes(strGenerator);
    tank->SetModel(strTank);
    tank->m_pControlInfo->m_bHasSizes = true;
    tank->m_pControlInfo->m_strSizeMm = mm;
    tank->m_pControlInfo->m_strSizeInch = inch;
}
