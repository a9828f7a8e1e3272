#pragma once
// A fault in a design description: where it is (a JSON path such as $.subsystems[0].tree.branch[1])
// and why the description cannot be built.
#include <stdexcept>
#include <string>

struct CDesignFault : std::runtime_error {
    CDesignFault(const std::string& strPath, const std::string& strReason)
        : std::runtime_error(strPath + ": " + strReason), m_strPath(strPath), m_strReason(strReason) {}
    std::string m_strPath;
    std::string m_strReason;
};

// $.a.b for plain member names, $.a["b c"] for others.
std::string MemberPath(const std::string& strPath, const std::string& strKey);
std::string IndexPath(const std::string& strPath, size_t nIndex);
// Why a text of a description is refused, empty when it is fine: names and texts are one line
// without control characters, since every file written from them keeps one text to a line.
std::string DesignTextFault(const std::string& strText);
