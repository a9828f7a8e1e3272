#include "app/AppContext.h"

#include <utility>

CAppContext::CAppContext(std::string programDir) : m_strProgramDir(std::move(programDir)) {
    if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') m_strProgramDir += '/';
}

CAppContext::~CAppContext() = default;
