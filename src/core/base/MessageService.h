#pragma once
// Message boxes of the core logic. The GUI shows them with QMessageBox; tests and the
// command line record or print them. Core code never talks to a window system directly.
#include <deque>
#include <string>
#include <vector>

enum class EMsgIcon { None, Information, Warning, Error, Question };
enum class EMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class EMsgAnswer { Ok, Cancel, Yes, No };

struct CMessage {
    int m_nTextId = -1;     // language text number, -1 when the text is not from the language table
    int m_nCaptionId = -1;  // language text number of the caption, -1 when literal
    std::string m_strText;
    std::string m_strCaption;
    EMsgIcon m_icon = EMsgIcon::Information;
    EMsgButtons m_buttons = EMsgButtons::Ok;
};

class CMessageService {
public:
    virtual ~CMessageService() = default;
    virtual EMsgAnswer Show(const CMessage& message) = 0;
};

// Keeps every message and answers from a queue (default: the first button: Ok or Yes).
class CRecordingMessageService : public CMessageService {
public:
    EMsgAnswer Show(const CMessage& message) override {
        m_messages.push_back(message);
        if (!m_answers.empty()) {
            EMsgAnswer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        switch (message.m_buttons) {
            case EMsgButtons::YesNo:
            case EMsgButtons::YesNoCancel: return EMsgAnswer::Yes;
            default: return EMsgAnswer::Ok;
        }
    }
    std::vector<int> TextIds() const {
        std::vector<int> ids;
        for (const auto& m : m_messages) ids.push_back(m.m_nTextId);
        return ids;
    }
    std::vector<CMessage> m_messages;
    std::deque<EMsgAnswer> m_answers;
};
