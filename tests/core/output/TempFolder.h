/*
 * The folder name takes two random_device draws so that parallel runs do not clash. The destructor
 * removes the folder through an error_code overload, so a failed removal is not thrown from the
 * destructor. Copying is deleted so that two objects never remove the same folder. ReadFileBytes
 * and WriteFileBytes use binary mode, so line ends and encoded bytes are compared exactly as
 * written.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class CTempFolder {
public:
    CTempFolder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("velisk-output-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    // The trailing "/" lets callers append a file name directly.
    std::string Path() const { return m_path.string() + "/"; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, because the unopened stream yields no characters.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // Opening truncates any existing file before writing.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
