#pragma once
// Branch-joint type texts: the first 13 rows of the catalogue's BranchType table in the configured
// language. Rows 0–5 are the R410A Y-branches by capacity, 6–12 those of the other refrigerants.
#include <string>
#include <vector>

class CBranchType {
public:
    static constexpr int kCount = 13;

    const std::string& GetText(int number) const {
        static const std::string empty;
        if (number < 0 || static_cast<size_t>(number) >= m_texts.size()) return empty;
        return m_texts[static_cast<size_t>(number)];
    }
    void SetTexts(std::vector<std::string> texts) { m_texts = std::move(texts); }
    size_t Count() const { return m_texts.size(); }

private:
    std::vector<std::string> m_texts;
};
