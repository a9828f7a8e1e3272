#include "document/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "base/IniFile.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "Recovery";
constexpr size_t kLongest = 65536;  // a path or a project name, escaped

// One value a line: backslashes and line breaks written as \\ and \n.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A process of that id runs (or runs under another user, which is running all the same).
bool IsRunning(long nPid) {
    if (nPid <= 0) return false;
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

long ReadPid(const std::string& strLock) {
    std::error_code ec;
    if (!fs::is_regular_file(strLock, ec)) return 0;
    return ReadProfileInt(strLock, kSection, "Process", 0);
}
}  // namespace

CRecoverySession::CRecoverySession(std::string strFolder) : m_strFolder(JoinPath(strFolder, "")) {
    const std::string id = std::to_string(static_cast<long>(::getpid()));
    m_strLock = m_strFolder + id + ".lock";
    m_strCopy = m_strFolder + id + ".qvp";
    m_strInfo = m_strFolder + id + ".ini";
    std::error_code ec;
    fs::create_directories(m_strFolder, ec);
    std::string strError;
    m_bReady = ReplaceFileContents(m_strLock, "[Recovery]\nProcess=" + id + "\n", strError);
}

CRecoverySession::~CRecoverySession() {
    if (!m_bReady) return;
    Remove();
    std::error_code ec;
    fs::remove(m_strLock, ec);
}

bool CRecoverySession::Write(std::string_view bytes, const std::string& strOriginalPath, const std::string& strProjectName,
                             std::string& strError) {
    if (!m_bReady) {
        strError = "the recovery folder " + m_strFolder + " cannot be written";
        return false;
    }
    // The copy first, then what it is of: a description never names a copy that is not there.
    if (!ReplaceFileContents(m_strCopy, bytes, strError)) return false;
    const std::string info = std::string("[") + kSection + "]\nOriginal=" + Escape(strOriginalPath) +
                             "\nName=" + Escape(strProjectName) + "\nSaved=" + std::to_string(std::time(nullptr)) + "\n";
    return ReplaceFileContents(m_strInfo, info, strError);
}

void CRecoverySession::Remove() {
    std::error_code ec;
    fs::remove(m_strInfo, ec);
    fs::remove(m_strCopy, ec);
}

std::vector<CRecoveryCopy> FindOrphanedCopies(const std::string& strFolder) {
    std::vector<CRecoveryCopy> copies;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(strFolder, ec)) {
        const fs::path path = entry.path();
        if (path.extension() != ".qvp" || !entry.is_regular_file(ec)) continue;
        const std::string stem = path.stem().string();
        const std::string base = (path.parent_path() / stem).string();
        if (IsRunning(ReadPid(base + ".lock"))) continue;
        CRecoveryCopy copy;
        copy.m_strCopyPath = path.string();
        const std::string info = base + ".ini";
        copy.m_strOriginalPath = Unescape(ReadProfileString(info, kSection, "Original", "", kLongest));
        copy.m_strProjectName = Unescape(ReadProfileString(info, kSection, "Name", "", kLongest));
        copy.m_nSavedAt = std::atoll(ReadProfileString(info, kSection, "Saved", "0", 32).c_str());
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const CRecoveryCopy& a, const CRecoveryCopy& b) { return a.m_nSavedAt > b.m_nSavedAt; });
    return copies;
}

void DiscardCopy(const CRecoveryCopy& copy) {
    const fs::path path(copy.m_strCopyPath);
    const std::string base = (path.parent_path() / path.stem()).string();
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(base + ".ini", ec);
    // The lock of an ended session goes with its copy.
    if (!IsRunning(ReadPid(base + ".lock"))) fs::remove(base + ".lock", ec);
}
