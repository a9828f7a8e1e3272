#pragma once
// Texts read by row number from a catalogue table; a number without a row reads as "".
#include <string>
#include <vector>

class CNumberedTexts {
public:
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
