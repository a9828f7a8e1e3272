/*
 * Converts UTF-8 text into a target code set with iconv, and writes it to files for other
 * programs. DefaultOutputCodeSet picks the target from the locale. ConvertToCodeSet opens a
 * converter for each call, while COutputTextFile keeps one for its life and converts each Write. A
 * character the target cannot hold becomes '?', and a UTF-8 or unknown target gets the bytes
 * unchanged. The path helpers create missing folders as a side effect.
 */
#include "output/OutputFile.h"

#include <cerrno>
#include <filesystem>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <system_error>

#include "base/ProgramFolder.h"

namespace {
bool IsUtf8Name(const std::string& name) {
    return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t Utf8Length(unsigned char c) {
    // 0xF0–0xF7 start four bytes, 0xE0–0xEF three and 0xC0–0xDF two; 0xF8 and above and
    // continuation bytes count as one, so a stray byte skips only itself.
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

std::string Convert(iconv_t cd, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    char buffer[1024];
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled; its bytes were appended above, so the loop
            // resumes with an empty buffer.
            if (errno == E2BIG) continue;
            // Unmappable or malformed character: one replacement, then carry on after it.
            out += '?';
            // For "a€b" into a code set without €, the lead byte 0xE2 gives 3, so the output is
            // "a?b"; min keeps the skip inside a truncated tail.
            size_t skip = std::min(inLeft, Utf8Length(static_cast<unsigned char>(*in)));
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    // Flushes any closing shift sequence that a stateful code set needs at the end.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return out;
}
}  // namespace

std::string DefaultOutputCodeSet() {
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    std::string codeSet;
    if (loc) {
        const char* name = nl_langinfo_l(CODESET, loc);
        if (name) codeSet = name;
        freelocale(loc);
    }
    if (codeSet.empty() || codeSet == "ANSI_X3.4-1968" || strcasecmp(codeSet.c_str(), "ASCII") == 0)
        return "UTF-8";
    return codeSet;
}

std::string ConvertToCodeSet(std::string_view utf8, const std::string& codeSet) {
    if (codeSet.empty() || IsUtf8Name(codeSet)) return std::string(utf8);
    iconv_t cd = iconv_open(codeSet.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    std::string out = Convert(cd, utf8);
    iconv_close(cd);
    return out;
}

std::string FileInFolder(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    // The error code keeps a folder that cannot be made from throwing; the path is returned either
    // way.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return JoinPath(folder, fileName);
}

std::string WorkFolder(const std::string& programDir) {
    std::string folder = LocateFiles(programDir).m_strWorkDir;
    // Called only for its side effect of creating the folder.
    FileInFolder(folder, "");
    return folder;
}

std::string WorkFilePath(const std::string& programDir, const std::string& fileName) {
    return FileInFolder(LocateFiles(programDir).m_strWorkDir, fileName);
}

COutputTextFile::COutputTextFile(std::string codeSet) : m_strCodeSet(std::move(codeSet)) {
    if (m_strCodeSet.empty()) m_strCodeSet = DefaultOutputCodeSet();
    m_bIdentity = IsUtf8Name(m_strCodeSet);
    if (!m_bIdentity) {
        iconv_t cd = iconv_open(m_strCodeSet.c_str(), "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1))
            m_bIdentity = true;  // unknown code set: write the texts as they are
        else
            m_pConverter = cd;
    }
}

COutputTextFile::~COutputTextFile() {
    Close();
    if (m_pConverter) iconv_close(static_cast<iconv_t>(m_pConverter));
}

bool COutputTextFile::Create(const std::string& path) {
    Close();
    // The failure mark is reset so that an earlier file's failed write does not fail this one.
    m_bFailed = false;
    m_pFile = std::fopen(path.c_str(), "wb");
    return m_pFile != nullptr;
}

bool COutputTextFile::OpenAppend(const std::string& path) {
    Close();
    m_bFailed = false;
    // "r+b" fails when the file does not exist, so nothing is created here; the position then
    // moves to the end.
    m_pFile = std::fopen(path.c_str(), "r+b");
    if (m_pFile && std::fseek(m_pFile, 0, SEEK_END) != 0) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    return m_pFile != nullptr;
}

void COutputTextFile::Write(std::string_view utf8) {
    if (!m_pFile || utf8.empty()) return;
    if (m_bIdentity) {
        if (std::fwrite(utf8.data(), 1, utf8.size(), m_pFile) != utf8.size()) m_bFailed = true;
        return;
    }
    std::string bytes = Convert(static_cast<iconv_t>(m_pConverter), utf8);
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size()) m_bFailed = true;
}

void COutputTextFile::WriteLine(std::string_view utf8, const char* lineEnd) {
    Write(utf8);
    Write(lineEnd);
}

bool COutputTextFile::Close() {
    // The failure mark stays set until the next Create or OpenAppend, so a second Close repeats
    // the first answer.
    if (!m_pFile) return !m_bFailed;
    if (std::fclose(m_pFile) != 0) m_bFailed = true;
    m_pFile = nullptr;
    return !m_bFailed;
}
