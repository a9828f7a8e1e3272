#pragma once
// Text files written for other programs (report data, model list, CAD script): UTF-8 texts are
// converted to the configured code page, no byte-order mark, line ends written exactly as given.
#include <cstdio>
#include <string>
#include <string_view>

// The locale's code set (e.g. "UTF-8"); UTF-8 when the environment names none or only plain ASCII,
// because an ASCII target would turn every Chinese text into replacement characters.
std::string DefaultOutputCodeSet();

// Converts UTF-8 to the code set; a character the code set cannot hold becomes '?'.
std::string ConvertToCodeSet(std::string_view utf8, const std::string& codeSet);

// Work folder of a run with this program folder ("<program>/work/", or the user's own when the program
// folder is installed or read-only: see LocateFiles), created when missing; trailing '/'.
std::string WorkFolder(const std::string& programDir);
// A file in the work folder; the folder is created when missing, every time a path is made.
std::string WorkFilePath(const std::string& programDir, const std::string& fileName);
// A file in the given folder, which is created when missing.
std::string FileInFolder(const std::string& folder, const std::string& fileName);

class COutputTextFile {
public:
    explicit COutputTextFile(std::string codeSet = "");
    ~COutputTextFile();
    COutputTextFile(const COutputTextFile&) = delete;
    COutputTextFile& operator=(const COutputTextFile&) = delete;

    bool Create(const std::string& path);      // creates or truncates
    bool OpenAppend(const std::string& path);  // appends to an existing file only
    bool IsOpen() const { return m_pFile != nullptr; }
    void Write(std::string_view utf8);
    // The line with its ending, which belongs to the caller's format ("\r\n" or "\n").
    void WriteLine(std::string_view utf8, const char* lineEnd = "\r\n");
    bool Close();  // false when some write failed

private:
    bool m_bIdentity = true;
    std::string m_strCodeSet;
    void* m_pConverter = nullptr;  // iconv_t
    FILE* m_pFile = nullptr;
    bool m_bFailed = false;
};
