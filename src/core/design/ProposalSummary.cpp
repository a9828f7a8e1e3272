/*
 * Renders a proposal as plain text: a table of its subsystems padded into fixed-width columns, a
 * line setting the subsystem count beside the least count the total load needs, then each
 * subsystem's findings and the proposal's substitutions and findings by schedule line.
 */
#include "design/SystemProposal.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

namespace {

// Width of a text in a fixed-width table: wide (CJK) characters take two columns.
size_t ColumnWidth(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the UTF-8 sequence length; three- and four-byte characters take two
        // columns, so a two-character CJK name of six bytes is 4 wide.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len >= 3 ? 2 : 1;
        i += len;
    }
    return n;
}

}  // namespace

std::string CProposedSubsystem::IndoorSummary() const {
    // Counts stay in the order models first appear, found by a linear search: models A, B, A read
    // "A × 2, B".
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& model : m_indoorModels) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == model; });
        if (it == counts.end())
            counts.emplace_back(model, 1);
        else
            ++it->second;
    }
    std::string text;
    for (const auto& [model, n] : counts) text += (text.empty() ? "" : ", ") + model + (n > 1 ? StrFormat(" × %d", n) : "");
    return text;
}

int CProposal::LowerBound() const {
    // Capacity one largest outdoor model carries at the ratio: 28 kW at 130 % carries 36.4 kW, so
    // 80 kW needs ceil(2.2) = 3. The 1e-9 keeps a quotient that is whole but for rounding from
    // going up by one; no largest model or a 0 ratio gives 0.
    const double dCarried = m_dLargestOutdoor * m_nRatioPercent / 100;
    return dCarried > 0 ? static_cast<int>(std::ceil(m_dTotalLoad / dCarried - 1e-9)) : 0;
}

std::string ProposalSummary(const CProposal& proposal) {
    std::vector<std::vector<std::string>> rows{
        {"Subsystem", "Zone", "Rooms", "Units", "Indoor units", "Outdoor unit", "Ratio", "Longest run", "After 1st joint"}};
    for (const CProposedSubsystem& s : proposal.m_subsystems)
        rows.push_back({s.m_strName, s.m_strZone, StrFormat("%zu", s.m_rooms.size()), StrFormat("%zu", s.m_indoorModels.size()),
                        s.IndoorSummary(), s.m_strOutdoor,
                        StrFormat("%.0f %%", s.Ratio() * 100), StrFormat("%.1f m", s.m_dLongestRun), StrFormat("%.1f m", s.m_dAfterFirst)});
    // The header row sets the column count that every row shares.
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], ColumnWidth(row[i]));
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // Each cell but the last is padded to its column's width plus two spaces, so lines end
            // without blanks.
            if (i + 1 < row.size()) line += std::string(widths[i] - ColumnWidth(row[i]) + 2, ' ');
        }
        text += line + "\n";
    }
    text += StrFormat("%zu subsystems carry %.2f kW; the range's largest outdoor model (%.2f kW at %d %%) needs at least %d.\n",
                      proposal.m_subsystems.size(), proposal.m_dTotalLoad, proposal.m_dLargestOutdoor, proposal.m_nRatioPercent,
                      proposal.LowerBound());
    for (const CProposedSubsystem& s : proposal.m_subsystems)
        for (const std::string& finding : s.m_findings) text += s.m_strName + ": " + finding + "\n";
    for (const CProposalFinding& f : proposal.m_substitutions) text += StrFormat("line %d: ", f.m_nLine) + f.m_strWhat + ": " + f.m_strReason + "\n";
    for (const CProposalFinding& f : proposal.m_findings) text += StrFormat("line %d: ", f.m_nLine) + f.m_strWhat + ": " + f.m_strReason + "\n";
    return text;
}
