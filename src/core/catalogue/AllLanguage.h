#pragma once
// Language texts by number: the N-th row (from 0) of the catalogue's language table in the
// configured language. Empty until the catalogue has been read; a missing number reads as "".
#include <string>
#include <vector>

class CAllLanguage {
public:
    static constexpr int kCount = 323;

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
