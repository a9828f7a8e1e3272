/*
 * Turns a map of violations into display rows and gathers the list's captions. Each map entry
 * gives one row in the map's key order: its last number is the actual value and, when it has at
 * least two numbers, its first number is the limit.
 */
#include "selection/SystemErrorList.h"

#include "base/Format.h"
#include "model/ModelContext.h"

std::vector<CSystemErrorRow> BuildSystemErrorRows(const std::string& strTitle,
                                                  const std::map<std::string, std::vector<double>>& violations,
                                                  bool bLengthFlag, bool bImperial) {
    // Divides by 0.3048 to convert metres to feet only when both flags hold, so 30.48 shows as
    // "100.00". Otherwise the number is printed as is, with two decimals.
    auto show = [&](double value) {
        if (bLengthFlag && bImperial) value /= 0.3048;
        return StrFormat("%.2f", value);
    };
    std::vector<CSystemErrorRow> rows;
    for (const auto& [key, numbers] : violations) {
        CSystemErrorRow row;
        row.m_strKey = key;
        if (!numbers.empty()) row.m_strActual = show(numbers.back());
        // An entry with one number gets an actual value but no limit, so the limit column shows
        // just the title; {10, 12} gives actual "12.00" and limit "title: 10.00".
        if (numbers.size() >= 2) row.m_strLimitValue = show(numbers.front());
        row.m_strLimit = row.m_strLimitValue.empty() ? strTitle : strTitle + ": " + row.m_strLimitValue;
        rows.push_back(std::move(row));
    }
    return rows;
}

CSystemErrorListTexts GetSystemErrorListTexts(const CModelContext& context) {
    return {context.Text(120), context.Text(74), context.Text(75), {"ID", context.Text(121), context.Text(122), "    "}};
}
