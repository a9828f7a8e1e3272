/*
 * Holds the wizard's project data. The constructor stamps the creation time and derives the two
 * default relative humidities. ApplyRangeParameters takes over the values of an outdoor range's
 * comma-separated text.
 */
#include "model/ProjectSettings.h"

#include <vector>

#include "base/Format.h"
#include "base/Psychrometrics.h"
#include "base/TextUtil.h"

// The humidities come from the same dry/wet pairs as the default temperature members, so the
// defaults stay consistent with each other.
CProjectSettings::CProjectSettings(CTreeDocument* pDocument)
    : m_pDocument(pDocument),
      m_dtDesign(COleDate::Now()),
      m_fInCoolRH(static_cast<float>(GetRelativeHumidity(27.0, 19.0) * 100.0)),
      m_fOutHeatRH(static_cast<float>(GetRelativeHumidity(7.0, 6.0) * 100.0)) {}

int CProjectSettings::SystemTypeFromText(const std::string& strText) {
    if (strText == "Heat Pump") return 1;
    if (strText == "Cooling Only") return 0;
    if (strText == "Heat Recovery") return 3;
    // The match is exact and case-sensitive. Any other text, the empty one included, gives 4.
    return 4;
}

void CProjectSettings::ApplyRangeParameters(const std::string& strParameters) {
    // An empty text changes nothing. Otherwise each token present overwrites only its own member.
    if (strParameters.empty()) return;
    const std::vector<std::string> tokens = SplitText(strParameters, ',');
    if (tokens.size() > 0) {
        // "50Hz" → 50: the number in front of the unit.
        const std::string& token = tokens[0];
        size_t hz = token.find("Hz");
        // A token without "Hz" is parsed whole.
        m_nFrequency = ParseInt(hz == std::string::npos ? token : token.substr(0, hz));
    }
    if (tokens.size() > 1) m_strRefrigerant = tokens[1];
    if (tokens.size() > 2) m_strClimate = tokens[2];
    if (tokens.size() > 3) {
        m_strSeries = tokens[3];
        m_strPendingFirst = tokens[3];
    }
    if (tokens.size() > 4) m_nSystemType = SystemTypeFromText(tokens[4]);
}
