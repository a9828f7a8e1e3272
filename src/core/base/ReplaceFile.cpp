#include "base/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool ReplaceFileContents(const std::string& strPath, std::string_view bytes, std::string& strError) {
    CReplacingFile file(strPath);
    if (!file.Reserve(strError)) return false;
    FILE* pFile = std::fopen(file.TempPath().c_str(), "wb");
    if (!pFile) {
        strError = Failure(strPath, errno);
        return false;
    }
    bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    const int nError = errno;
    if (std::fclose(pFile) != 0) bOk = false;
    if (!bOk) {
        strError = Failure(strPath, nError ? nError : EIO);
        return false;
    }
    return file.Commit(strError);
}
