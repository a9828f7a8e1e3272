/*
 * Keeps one recovery slot per running process in a recovery folder and finds the slots that ended
 * sessions left behind. CRecoverySession takes the slot in its constructor: it creates and
 * exclusively flocks a lock file under a temporary name, then renames it to "<slot>.lock". Write
 * stores the project bytes as "<slot>.qvp" and a small ini description beside it. At start-up,
 * FindOrphanedCopies reads back every copy whose lock no live process holds, and DiscardCopy
 * deletes such a copy with its files. The flock on the lock file is the only sign that a session
 * is still alive; the process id in the slot name is never checked.
 */
#include "document/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/IniFile.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "Recovery";
// Length limit for reading back the Original and Name values, which can be far longer than the 32
// characters ReadNumber allows.
constexpr size_t kLongest = 65536;  // a path or a project name, escaped

// One value a line: backslashes and line breaks written as \\ and \n.
std::string Escape(const std::string& text) {
    // Keeps each value on a single ini line. For example, "a\b" plus a newline becomes the text
    // a\\b\n.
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
    // Reverses Escape. A lone backslash at the very end is kept as it is, and any other escaped
    // character stands for itself.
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

// Whether a live session holds the lock file: its lock cannot be had. No file: nobody.
bool IsHeld(const std::string& strLock) {
    const int fd = ::open(strLock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Held only when a shared non-blocking lock is refused with EWOULDBLOCK. Any other error
    // counts as not held.
    const bool bHeld = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of a lock just taken
    return bHeld;
}

std::int64_t ReadNumber(const std::string& strInfo, const char* key, std::int64_t nDefault) {
    const std::string text = ReadProfileString(strInfo, kSection, key, "", 32);
    if (text.empty()) return nDefault;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // Requires the whole text to be digits, so "12x" or an out-of-range value gives nDefault.
    return errno == 0 && end && *end == '\0' ? n : nDefault;
}

std::string SlotName() {
    std::random_device device;
    const unsigned nRandom = device();
    char part[16];
    std::snprintf(part, sizeof part, "%08x", nRandom);
    // For example "1234-00ab12cd". The random part keeps a later process that reuses the same pid
    // out of an old slot.
    return std::to_string(static_cast<long>(::getpid())) + "-" + part;
}
}  // namespace

CFileStamp StampOf(const std::string& strPath) {
    struct stat st {};
    // A missing, empty or non-regular path gives the {-1, -1} stamp.
    if (strPath.empty() || ::stat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool CRecoveryCopy::OriginalChanged() const {
    // With no original path, or an unknown original size, nothing can be compared, so it reports
    // unchanged. A removed original stamps as {-1, -1} and therefore counts as changed.
    if (m_strOriginalPath.empty() || m_original.m_nSize < 0) return false;
    return !(StampOf(m_strOriginalPath) == m_original);
}

CRecoverySession::CRecoverySession(std::string strFolder) : m_strFolder(JoinPath(strFolder, "")) {
    const std::string slot = SlotName();
    m_strLock = m_strFolder + slot + ".lock";
    m_strCopy = m_strFolder + slot + ".qvp";
    m_strInfo = m_strFolder + slot + ".ini";
    std::error_code ec;
    fs::create_directories(m_strFolder, ec);
    // Locked under a name of its own first, then put in place: another start that tidies the
    // folder never sees the lock file unlocked.
    const std::string temp = m_strLock + ".new";
    // O_EXCL makes the open fail if the temporary name already exists, and the session then stays
    // not ready.
    m_nLock = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_nLock < 0) return;
    // On failure the half-made temporary lock is removed, so Ready() stays false and Write
    // refuses.
    if (::flock(m_nLock, LOCK_EX | LOCK_NB) != 0 || ::rename(temp.c_str(), m_strLock.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(m_nLock);
        m_nLock = -1;
        return;
    }
    m_bReady = true;
}

CRecoverySession::~CRecoverySession() {
    if (!m_bReady) return;
    // The lock file is unlinked before the descriptor is closed, so the name disappears while the
    // lock is still held.
    Remove();
    ::unlink(m_strLock.c_str());
    ::close(m_nLock);
}

bool CRecoverySession::Write(std::string_view bytes, const std::string& strOriginalPath, const CFileStamp& original,
                             const std::string& strProjectName, std::string& strError) {
    if (!m_bReady) {
        strError = "the recovery folder " + m_strFolder + " cannot be written";
        return false;
    }
    std::error_code ec;
    const std::string absolute = strOriginalPath.empty() ? std::string() : fs::absolute(strOriginalPath, ec).lexically_normal().string();
    // The copy first, then what it is of: a description never names a copy that is not there.
    if (!ReplaceFileContents(m_strCopy, bytes, strError)) return false;
    // The description always writes all five keys. An unknown original stamp is written as -1.
    const std::string info = std::string("[") + kSection + "]\nOriginal=" + Escape(absolute.empty() ? strOriginalPath : absolute) +
                             "\nOriginalSize=" + std::to_string(original.m_nSize) + "\nOriginalTime=" + std::to_string(original.m_nTime) +
                             "\nName=" + Escape(strProjectName) + "\nSaved=" + std::to_string(std::time(nullptr)) + "\n";
    return ReplaceFileContents(m_strInfo, info, strError);
}

void CRecoverySession::Remove() {
    std::error_code ec;
    // Each remove ignores errors, so removing files that are already gone does nothing.
    fs::remove(m_strInfo, ec);
    fs::remove(m_strCopy, ec);
}

std::vector<CRecoveryCopy> FindOrphanedCopies(const std::string& strFolder) {
    std::vector<CRecoveryCopy> copies;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(strFolder, ec)) {
        const fs::path path = entry.path();
        const std::string base = (path.parent_path() / path.stem()).string();
        // A lock file with no copy and no live holder is removed. A held lock file is left alone.
        if (path.extension() == ".lock" && !fs::exists(base + ".qvp", ec) && !IsHeld(path.string())) {
            fs::remove(path, ec);  // an ended session that never wrote a copy
            continue;
        }
        // Skips every copy whose session's lock is still held, this process's own copy included.
        if (path.extension() != ".qvp" || !entry.is_regular_file(ec) || IsHeld(base + ".lock")) continue;
        CRecoveryCopy copy;
        copy.m_strCopyPath = path.string();
        const std::string info = base + ".ini";
        copy.m_strOriginalPath = Unescape(ReadProfileString(info, kSection, "Original", "", kLongest));
        copy.m_strProjectName = Unescape(ReadProfileString(info, kSection, "Name", "", kLongest));
        // A missing or unreadable Saved time gives 0, which sorts such a copy last.
        copy.m_nSavedAt = ReadNumber(info, "Saved", 0);
        copy.m_original = {ReadNumber(info, "OriginalSize", -1), ReadNumber(info, "OriginalTime", -1)};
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
    if (!IsHeld(base + ".lock")) fs::remove(base + ".lock", ec);
}
