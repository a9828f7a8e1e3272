/*
 * Decides where one run's program, settings, work, recovery and catalogue files live, and creates
 * the per-user copies. LocateFiles chooses between the program folder and the user's XDG folders
 * from an environment override, the installed layout and folder writability. The Provide functions
 * then copy the shipped settings and catalogue into the user's folders; CatalogueInUse returns the
 * per-user catalogue only once ProvideUserCatalogue has made it. A stamp file beside that copy
 * records the size and time of the shipped catalogue it came from, for comparison with
 * ShippedCatalogueStamp.
 */
#include "base/ProgramFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string WithSlash(std::string dir) {
    // An empty folder stays empty rather than becoming "/".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// An environment value that names an absolute folder (the XDG rules ignore relative ones).
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::string HomeDir() {
    if (const char* home = AbsoluteEnv("HOME")) return home;
    // Falls back to the password-database entry of the current user, then to "/tmp".
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string UserDir(const char* xdgName, const char* homeRelative) {
    if (const char* base = AbsoluteEnv(xdgName)) return WithSlash(JoinPath(base, "velisk"));
    // Example: without XDG_CONFIG_HOME and with HOME=/home/u, UserConfigDir gives
    // "/home/u/.config/velisk/".
    return WithSlash(JoinPath(JoinPath(HomeDir(), homeRelative), "velisk"));
}

// An installed program folder is <prefix>/share/velisk: package files, never written by a run.
bool IsInstalledLayout(const std::string& programDir) {
    std::error_code ec;
    // Resolves links and ".." in the existing part of the path; on error the path is used as
    // given.
    fs::path dir = fs::weakly_canonical(fs::path(programDir), ec);
    if (ec) dir = fs::path(programDir);
    // A trailing '/' leaves an empty filename, so the last real component is taken from the
    // parent.
    if (!dir.has_filename()) dir = dir.parent_path();
    return dir.filename() == "velisk" && dir.parent_path().filename() == "share";
}

bool IsWritableFolder(const std::string& dir) {
    std::error_code ec;
    // A path that is not a folder, such as a missing config/, counts as writable and so does not
    // force per-user files.
    return !fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) == 0;
}

bool ProgramDirIsPerUser(const std::string& programDir) {
    // Any non-empty value other than "0" forces per-user files, "yes" included.
    if (const char* force = std::getenv("VELISK_READONLY_PROGRAM_DIR"); force && *force)
        return std::string(force) != "0";
    if (IsInstalledLayout(programDir)) return true;
    // The program folder and its config/ must both be writable for the files to stay in place.
    return !IsWritableFolder(programDir) || !IsWritableFolder(JoinPath(programDir, "config"));
}
}  // namespace

std::string DefaultProgramDir() {
    if (const char* env = std::getenv("VELISK_PROGRAM_DIR"); env && *env) return WithSlash(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc/self/exe the current folder is used.
    if (ec) return "./";
    fs::path dir = exe.parent_path();
    fs::path installed = dir.parent_path() / "share" / "velisk";
    // The share folder is chosen only when the executable's folder has no config/ and the share
    // folder has one: /usr/bin/velisk with /usr/share/velisk/config gives "/usr/share/velisk/".
    if (!fs::is_directory(dir / "config", ec) && fs::is_directory(installed / "config", ec))
        return WithSlash(installed.string());
    return WithSlash(dir.string());
}

std::string JoinPath(const std::string& folder, const std::string& relative) {
    // An empty folder returns the relative path unchanged, not a root path.
    if (folder.empty()) return relative;
    if (folder.back() == '/') return folder + relative;
    return folder + '/' + relative;
}

std::string UserConfigDir() { return UserDir("XDG_CONFIG_HOME", ".config"); }
std::string UserDataDir() { return UserDir("XDG_DATA_HOME", ".local/share"); }

CFileLocations LocateFiles(const std::string& programDir) {
    CFileLocations files;
    files.m_strProgramDir = WithSlash(programDir);
    files.m_strShippedCatalogue = JoinPath(files.m_strProgramDir, "data/Data.db");
    // In place, m_strUserCatalogue stays empty; CatalogueInUse checks m_bPerUser before looking at
    // it.
    files.m_bPerUser = ProgramDirIsPerUser(files.m_strProgramDir);
    if (files.m_bPerUser) {
        files.m_strSettingsDir = UserConfigDir();
        files.m_strWorkDir = JoinPath(UserDataDir(), "work/");
        files.m_strRecoveryDir = JoinPath(UserDataDir(), "recovery/");
        files.m_strUserCatalogue = JoinPath(UserDataDir(), "data/Data.db");
    } else {
        files.m_strSettingsDir = JoinPath(files.m_strProgramDir, "config/");
        files.m_strWorkDir = JoinPath(files.m_strProgramDir, "work/");
        files.m_strRecoveryDir = JoinPath(files.m_strProgramDir, "recovery/");
    }
    return files;
}

void ProvideUserSettings(const CFileLocations& files) {
    if (!files.m_bPerUser) return;
    std::error_code ec;
    fs::create_directories(files.m_strSettingsDir, ec);
    for (const char* name : {"App.dll", "pro.dll"}) {
        fs::path shipped = JoinPath(files.m_strProgramDir, std::string("config/") + name);
        fs::path own = JoinPath(files.m_strSettingsDir, name);
        // Copying only what is missing keeps the user's own values; a missing default leaves the
        // file to be created by the first write, as in the program folder.
        if (!fs::exists(own, ec) && fs::is_regular_file(shipped, ec)) {
            // copy_file without options fails on an existing file, so the user's file is never
            // overwritten; errors are ignored and the file is left for the first write.
            fs::copy_file(shipped, own, ec);
            // Owner read and write are added to the copy's mode, because WriteProfileString
            // refuses a file it cannot write.
            if (!ec) fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }
}

std::string CatalogueInUse(const CFileLocations& files) {
    std::error_code ec;
    if (files.m_bPerUser && fs::is_regular_file(files.m_strUserCatalogue, ec)) return files.m_strUserCatalogue;
    return files.m_strShippedCatalogue;
}

bool ProvideUserCatalogue(const CFileLocations& files) {
    if (!files.m_bPerUser) return false;
    std::error_code ec;
    // An existing copy is kept as it is, and its stamp is not renewed.
    if (fs::is_regular_file(files.m_strUserCatalogue, ec)) return true;
    fs::path target = files.m_strUserCatalogue;
    fs::create_directories(target.parent_path(), ec);
    // Copied beside the target and renamed, so a failed copy never leaves a partial catalogue in use.
    fs::path partial = target;
    partial += ".part";
    // overwrite_existing replaces a ".part" file left by an earlier failed copy.
    fs::copy_file(files.m_strShippedCatalogue, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (!ec) fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        return false;
    }
    // The stamp's result does not change the return value; a missing stamp reads back as "".
    WriteUserCatalogueSource(files);
    return true;
}

namespace {
std::string SourcePath(const CFileLocations& files) { return files.m_strUserCatalogue + ".source"; }
}  // namespace

std::string ShippedCatalogueStamp(const CFileLocations& files) {
    std::error_code ec;
    const auto size = fs::file_size(files.m_strShippedCatalogue, ec);
    if (ec) return "";
    const auto time = fs::last_write_time(files.m_strShippedCatalogue, ec);
    if (ec) return "";
    // The text is the size in bytes and the modification time in ticks of the file clock,
    // separated by one space; a failure of either gives "".
    return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

std::string UserCatalogueSource(const CFileLocations& files) {
    // A missing or empty stamp file gives "".
    std::ifstream in(SourcePath(files), std::ios::binary);
    std::string text;
    std::getline(in, text);
    return text;
}

bool WriteUserCatalogueSource(const CFileLocations& files) {
    std::ofstream out(SourcePath(files), std::ios::binary | std::ios::trunc);
    out << ShippedCatalogueStamp(files) << '\n';
    // True only when the stamp line reached the file; when the shipped catalogue is missing, only
    // a line break is written.
    return static_cast<bool>(out.flush());
}
