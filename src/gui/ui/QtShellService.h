#pragma once
// Starts outside programs for the core: existing documents with the desktop's default
// application, the CAD program detached. Neither is waited for.
#include "base/ShellService.h"

class CQtShellService : public CShellService {
public:
    void OpenDocument(const std::string& path) override;
    void StartDetached(const std::string& program, const std::vector<std::string>& arguments) override;
};
