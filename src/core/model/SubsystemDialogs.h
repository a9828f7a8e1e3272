#pragma once
// The subsystem-name dialog as the model sees it: the window layer implements it, tests script it.
#include <string>

class CSubsystemNameDialog {
public:
    virtual ~CSubsystemNameDialog() = default;
    // Shows the dialog with strName as its text; true when closed with OK (strName then holds the entry).
    virtual bool AskName(std::string& strName) = 0;
};
