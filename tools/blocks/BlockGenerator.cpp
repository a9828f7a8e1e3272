// Build step: turns the block source into the program folder's block library (dwg/ENG/, dwg/CHS/:
// blocks.lib and one DXF per block) and the [dwg] connection points of config/pro.dll.
//   velisk-block-generator --source data/blocks/blocks.txt --program-dir DIR --default-settings data/config/pro.dll
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BlockSource.h"

namespace {
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes only when the content changes (a rebuild touches nothing), through a temporary file
// renamed over the target, so a failed build never leaves half a file.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::string old;
    if (ReadFile(path, old) && old == text) return true;
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "velisk-block-generator: %s\n", message.c_str());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path source, programDir, defaultSettings, shippedSettings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--source") source = argv[i + 1];
        else if (key == "--program-dir") programDir = argv[i + 1];
        else if (key == "--default-settings") defaultSettings = argv[i + 1];
        else if (key == "--shipped-settings") shippedSettings = argv[i + 1];
        else return Fail("unknown option " + key);
    }
    if (source.empty() || programDir.empty() || defaultSettings.empty())
        return Fail("usage: --source FILE --program-dir DIR --default-settings FILE [--shipped-settings OUT]");

    std::string text;
    if (!ReadFile(source, text)) return Fail("cannot read " + source.string());
    SBlockLanguage english, chinese;
    std::string error;
    if (!ParseBlockSource(text, english, chinese, error)) return Fail(source.string() + ": " + error);

    for (const SBlockLanguage* pLanguage : {&english, &chinese}) {
        const std::filesystem::path folder = programDir / "dwg" / pLanguage->m_strFolder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!WriteIfChanged(folder / CBlockLibrary::kFileName, BlockLibraryText(pLanguage->m_blocks)))
            return Fail("cannot write " + (folder / CBlockLibrary::kFileName).string());
        for (const SBlockDefinition& block : pLanguage->m_blocks)
            if (!WriteIfChanged(folder / (block.m_strName + ".dxf"), BlockDxfText(block, pLanguage == &chinese)))
                return Fail("cannot write " + (folder / (block.m_strName + ".dxf")).string());
    }

    // One [dwg] section serves both languages: their points must be the same, and short enough for
    // the settings reader, which takes at most 1023 characters of a value.
    for (size_t i = 0; i < english.m_blocks.size(); ++i) {
        const std::string points = ConnectionPointText(english.m_blocks[i]);
        if (points != ConnectionPointText(chinese.m_blocks[i]))
            return Fail(english.m_blocks[i].m_strName + ": connection points differ between the languages");
        if (points.size() > 1023) return Fail(english.m_blocks[i].m_strName + ": connection-point text too long");
    }

    // The settings file is the user's once it exists; only its [dwg] section is ours.
    const std::filesystem::path settings = programDir / "config" / "pro.dll";
    std::string settingsText;
    if (!ReadFile(settings, settingsText) && !ReadFile(defaultSettings, settingsText))
        return Fail("cannot read " + defaultSettings.string());
    std::error_code ec;
    std::filesystem::create_directories(settings.parent_path(), ec);
    if (!WriteIfChanged(settings, ReplaceDwgSection(settingsText, english.m_blocks)))
        return Fail("cannot write " + settings.string());
    // What an installed program starts its users' settings from: the defaults with the points.
    if (!shippedSettings.empty()) {
        std::string defaults;
        if (!ReadFile(defaultSettings, defaults)) return Fail("cannot read " + defaultSettings.string());
        std::filesystem::create_directories(shippedSettings.parent_path(), ec);
        if (!WriteIfChanged(shippedSettings, ReplaceDwgSection(defaults, english.m_blocks)))
            return Fail("cannot write " + shippedSettings.string());
    }
    return 0;
}
