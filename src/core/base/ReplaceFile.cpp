/*
 * Replaces output files whole. Each file is written under a fresh temporary name in the target's
 * own folder and then renamed over the target. CReplacingFile owns that name from Reserve through
 * Commit, and its destructor deletes the name unless the rename happened, so the calls must go
 * Reserve, WriteReservedFile, Commit. ReplaceFileContents runs that sequence for one file.
 * ReplaceFilesTogether writes every file of a set before renaming any of them. Each failure
 * returns false with a message built from the target path and the system's error number.
 */
#include "base/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every message has this shape and names the target path, never the temporary name, e.g. "cannot
// write out/plan.dxf: No space left on device".
std::string Failure(const std::string& strPath, int nError) {
    return "cannot write " + strPath + ": " + std::strerror(nError);
}
}  // namespace

int OpenTempFileBeside(const std::string& path, std::string& strTemp) {
    // Created with the mode a new file gets, the process's umask applied by the system: reading the
    // umask would change it for a moment under every other thread's files.
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    // Up to 100 names are tried, and only a clash (EEXIST) moves on to the next one. A missing or
    // unwritable folder therefore fails on the first try and keeps its own errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = path + ".";
        // Six characters from 36 symbols, e.g. "plan.dxf.k3x09a".
        for (int i = 0; i < 6; ++i) temp += kDigits[device() % 36];
        // O_EXCL makes creation fail when the name exists, so an existing file is never opened or
        // truncated. O_CLOEXEC keeps the descriptor out of programs started later.
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            strTemp = std::move(temp);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

std::string CreateTempFileBeside(const std::string& path) {
    std::string temp;
    const int fd = OpenTempFileBeside(path, temp);
    if (fd < 0) return {};
    ::close(fd);
    return temp;
}

CReplacingFile::CReplacingFile(std::string strPath) : m_strPath(std::move(strPath)) {}

CReplacingFile::~CReplacingFile() {
    // After a successful Commit the temporary name no longer exists, so only an uncommitted
    // reservation is removed. A failed write or rename thus leaves no stray file beside the
    // target.
    if (!m_bCommitted && !m_strTemp.empty()) ::unlink(m_strTemp.c_str());
}

bool CReplacingFile::Reserve(std::string& strError) {
    m_strTemp = CreateTempFileBeside(m_strPath);
    if (m_strTemp.empty()) strError = Failure(m_strPath, errno);
    return !m_strTemp.empty();
}

bool CReplacingFile::Commit(std::string& strError) {
    // On POSIX a rename within one folder puts the new file in place in a single step, which is
    // why the temporary file sits beside the target. Without a reservation nothing can be renamed,
    // and the failure is reported as ENOENT.
    if (m_strTemp.empty() || std::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) {
        strError = Failure(m_strPath, m_strTemp.empty() ? ENOENT : errno);
        return false;
    }
    m_bCommitted = true;
    return true;
}

bool WriteReservedFile(const CReplacingFile& file, std::string_view bytes, std::string& strError) {
    const std::string& strPath = file.Path();
    FILE* pFile = std::fopen(file.TempPath().c_str(), "wb");
    if (!pFile) {
        strError = Failure(strPath, errno);
        return false;
    }
    // Cleared so that a failure which sets no error number falls back to EIO below instead of
    // reporting a stale errno.
    errno = 0;
    bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size() && std::fflush(pFile) == 0;
    int nError = errno;
    // The file is closed whatever happened; its close error is reported only when the write and
    // flush gave none.
    if (std::fclose(pFile) != 0) {
        bOk = false;
        if (!nError) nError = errno;
    }
    if (!bOk) strError = Failure(strPath, nError ? nError : EIO);
    return bOk;
}

bool ReplaceFileContents(const std::string& strPath, std::string_view bytes, std::string& strError) {
    CReplacingFile file(strPath);
    if (!file.Reserve(strError) || !WriteReservedFile(file, bytes, strError)) return false;
    return file.Commit(strError);
}

bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string_view>>& files, std::string& strError) {
    // Held through unique_ptr because the class deletes copying, which also leaves it without an
    // implicit move, so a plain vector of it could not grow.
    std::vector<std::unique_ptr<CReplacingFile>> reserved;
    for (const auto& [path, bytes] : files) {
        reserved.push_back(std::make_unique<CReplacingFile>(path));
        // An early return destroys every reservation made so far, and their destructors delete the
        // temporary files.
        if (!reserved.back()->Reserve(strError) || !WriteReservedFile(*reserved.back(), bytes, strError)) return false;
    }
    // A folder in a file's place would refuse its rename after others were made: refused first.
    for (const auto& file : files) {
        struct stat st {};
        if (::stat(file.first.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            strError = Failure(file.first, EISDIR);
            return false;
        }
    }
    for (auto& file : reserved)
        if (!file->Commit(strError)) return false;
    return true;
}
