#pragma once
// Output files replace their previous version whole: they are written under a reserved name beside
// the target and renamed over it when complete, so a reader never sees half a file and a failed
// write leaves the previous file. They are not forced to disk: output can always be made again.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A temporary file beside path (path + ".XXXXXX"), created empty with the usual permissions.
// Empty when it cannot be created.
std::string CreateTempFileBeside(const std::string& path);
// The same, left open for writing: the descriptor (strTemp its name), or -1 with errno.
int OpenTempFileBeside(const std::string& path, std::string& strTemp);

class CReplacingFile {
public:
    explicit CReplacingFile(std::string strPath);
    ~CReplacingFile();  // removes the temporary file unless committed
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Reserves the temporary name (with the usual permissions of a new file); false with a message
    // naming the target when its folder cannot be written.
    bool Reserve(std::string& strError);
    const std::string& TempPath() const { return m_strTemp; }
    const std::string& Path() const { return m_strPath; }
    // Renames the written temporary file over the target.
    bool Commit(std::string& strError);

private:
    std::string m_strPath;
    std::string m_strTemp;
    bool m_bCommitted = false;
};

// The bytes into the reserved temporary file, every write, the flush and the close checked; false
// with the system's reason naming the target.
bool WriteReservedFile(const CReplacingFile& file, std::string_view bytes, std::string& strError);

// The bytes as the file's whole new content; false with a message naming the file.
bool ReplaceFileContents(const std::string& strPath, std::string_view bytes, std::string& strError);

// Files that belong together (a project and its description): every one written whole under its
// reserved name before any is renamed into place, so a failed write (a full disk, a folder in the
// way) leaves every previous file as it was. False with a message naming the file.
bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string_view>>& files, std::string& strError);
