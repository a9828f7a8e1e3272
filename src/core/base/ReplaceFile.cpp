#include "base/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string Failure(const std::string& strPath, int nError) {
    return "cannot write " + strPath + ": " + std::strerror(nError);
}
}  // namespace

std::string CreateTempFileBeside(const std::string& path) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return {};
    // mkstemp makes the file private; the finished file gets the permissions a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return temp;
}

CReplacingFile::CReplacingFile(std::string strPath) : m_strPath(std::move(strPath)) {}

CReplacingFile::~CReplacingFile() {
    if (!m_bCommitted && !m_strTemp.empty()) ::unlink(m_strTemp.c_str());
}

bool CReplacingFile::Reserve(std::string& strError) {
    m_strTemp = CreateTempFileBeside(m_strPath);
    if (m_strTemp.empty()) strError = Failure(m_strPath, errno);
    return !m_strTemp.empty();
}

bool CReplacingFile::Commit(std::string& strError) {
    if (m_strTemp.empty() || std::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) {
        strError = Failure(m_strPath, m_strTemp.empty() ? ENOENT : errno);
        return false;
    }
    m_bCommitted = true;
    return true;
}

namespace {
// The bytes into the file's reserved temporary name, the write and the close checked.
bool WriteReserved(const CReplacingFile& file, const std::string& strPath, std::string_view bytes, std::string& strError) {
    FILE* pFile = std::fopen(file.TempPath().c_str(), "wb");
    if (!pFile) {
        strError = Failure(strPath, errno);
        return false;
    }
    errno = 0;
    bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size() && std::fflush(pFile) == 0;
    int nError = errno;
    if (std::fclose(pFile) != 0) {
        bOk = false;
        if (!nError) nError = errno;
    }
    if (!bOk) strError = Failure(strPath, nError ? nError : EIO);
    return bOk;
}
}  // namespace

bool ReplaceFileContents(const std::string& strPath, std::string_view bytes, std::string& strError) {
    CReplacingFile file(strPath);
    if (!file.Reserve(strError) || !WriteReserved(file, strPath, bytes, strError)) return false;
    return file.Commit(strError);
}

bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string_view>>& files, std::string& strError) {
    std::vector<std::unique_ptr<CReplacingFile>> reserved;
    for (const auto& [path, bytes] : files) {
        reserved.push_back(std::make_unique<CReplacingFile>(path));
        if (!reserved.back()->Reserve(strError) || !WriteReserved(*reserved.back(), path, bytes, strError)) return false;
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
