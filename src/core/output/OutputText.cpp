/*
 * Formats the small texts shared by the report and the drawing: dates by a strftime-like pattern,
 * the conductor text of a record, a combination's branch-kit texts, and the code set read from the
 * preferences.
 */
#include "output/OutputText.h"

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "model/DeviceNode.h"
#include "model/OleDate.h"
#include "output/OutputFile.h"
#include "selection/EngineContext.h"

std::string FormatOleDate(const COleDate& date, const char* pszFormat) {
    constexpr int kNull = 2;
    // Status 2 is the null date, which gives an empty text.
    if (date.m_nStatus == kNull) return {};
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (!date.GetParts(nYear, nMonth, nDay, nHour, nMinute, nSecond)) return "Invalid DateTime";
    std::string out;
    for (const char* p = pszFormat; *p; ++p) {
        // A '%' at the end of the pattern is kept as it is.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'Y': out += StrFormat("%04d", nYear); break;
            case 'm': out += StrFormat("%02d", nMonth); break;
            case 'd': out += StrFormat("%02d", nDay); break;
            case 'H': out += StrFormat("%02d", nHour); break;
            case 'M': out += StrFormat("%02d", nMinute); break;
            case 'S': out += StrFormat("%02d", nSecond); break;
            // Unknown specifiers keep their '%': "%Q" stays "%Q", and "%%" gives "%%".
            default: out += '%'; out += *p; break;
        }
    }
    return out;
}

std::string ConductorText(const CDeviceInfo& record) {
    std::string text;
    // 3 phases give "L1L2L3N"; 0 phases give only "N".
    for (int i = 1; i <= record.m_nPhases; ++i) text += StrFormat("L%d", i);
    return text + "N";
}

std::vector<std::string> ModuleBranchKits(const CDeviceNode& root) {
    std::vector<std::string> kits;
    kits.reserve(root.m_moduleConnectionList.size());
    // The first module's entry is copied too, so indices match module order.
    for (const CModuleConnection& connection : root.m_moduleConnectionList) kits.push_back(connection.m_strBranchKit);
    return kits;
}

std::string OutputCodeSet(const CEngineContext& context) {
    std::string codeSet = context.Settings().ReadProFileValue("Output", "CodePage", "");
    return codeSet.empty() ? DefaultOutputCodeSet() : codeSet;
}
