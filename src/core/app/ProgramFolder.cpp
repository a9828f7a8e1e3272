/*
 * Finds the program folder from VELISK_PROGRAM_DIR or from the executable's /proc link, and joins
 * folder paths.
 */
#include "app/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string DefaultProgramDir() {
    // An empty variable is ignored; a set one gets a trailing '/' added when missing.
    if (const char* env = std::getenv("VELISK_PROGRAM_DIR"); env && *env) {
        std::string dir = env;
        if (dir.back() != '/') dir += '/';
        return dir;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current folder "./" is used.
    if (ec) return "./";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string JoinPath(const std::string& folder, const std::string& relative) {
    // ("a","b") and ("a/","b") both give "a/b"; ("","b") gives "b".
    if (folder.empty()) return relative;
    if (folder.back() == '/') return folder + relative;
    return folder + '/' + relative;
}
