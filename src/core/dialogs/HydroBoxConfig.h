#pragma once
// The hot-water generator's set-up: what the catalogue offers an outdoor model of the hot-water
// series for one function option, and what a confirmed choice writes into the generator and its
// water tank. The hot-water dialog and the sample builder share these rules.
#include <string>
#include <utility>
#include <vector>

class CAccessHelper;
class CDeviceNode;

struct CHotWaterOffer {
    std::vector<std::string> m_generators;  // in the order the dialog's sorted lists show them
    std::vector<std::string> m_tanks;
    int m_nValveCount = 0;
    double m_dLiquidPipe = 0;  // water pipe sizes of the outdoor model, mm
    double m_dGasPipe = 0;
};

// The outdoor model's catalogue row for option nOption (1 to 5); empty lists and zeros without one.
CHotWaterOffer ReadHotWaterOffer(CAccessHelper& access, const std::string& strOutdoor, int nOption);

// One list cell of the catalogue: "-" or empty for none, else its entries cut at every ","
// (unchanged, not trimmed), sorted.
std::vector<std::string> HotWaterListEntries(const std::string& strText);

// Connection sizes of the water tank by the generator model: (mm text, inch text), empty for others.
std::pair<std::string, std::string> GetTankConnectionSizes(const std::string& strGenerator);

// The hot-water generator below an outdoor unit (hot-water series only), else null.
CDeviceNode* FindHotWaterGenerator(const CDeviceNode& root);

// A confirmed choice: the generator's model, valve count and water pipes; options 1 to 4 put the
// tank model and its connection sizes on the generator's water tank (made on first use), option 5
// hides a tank the generator has.
void ApplyHotWaterChoice(CDeviceNode& generator, int nOption, const std::string& strGenerator, const std::string& strTank,
                         const CHotWaterOffer& offer, bool bChinese);
