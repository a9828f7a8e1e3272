#pragma once
// The program folder (where config/, data/, res/ … live) and where one run's own files go: the
// settings files, the work folder for output files and the catalogue. Where the program folder can
// be written they all stay in it; an installed program (<prefix>/bin + <prefix>/share/velisk) or a
// read-only folder keeps them in the user's folders instead, so the shipped files are never written.
#include <string>

// Folder of the running executable, with a trailing '/'. VELISK_PROGRAM_DIR in the environment
// overrides it. An installed executable (no config/ beside it) uses <exe folder>/../share/velisk/.
std::string DefaultProgramDir();

// Joins a folder and a relative path with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& relative);

// Where one run reads and writes its files; every folder has a trailing '/'.
struct CFileLocations {
    std::string m_strProgramDir;
    bool m_bPerUser = false;            // the program folder is not written: the user's folders below are
    std::string m_strSettingsDir;       // App.dll, pro.dll: <program>/config/ or <user config>/velisk/
    std::string m_strWorkDir;           // output files: <program>/work/ or <user data>/velisk/work/
    std::string m_strRecoveryDir;       // recovery copies of unsaved work: <program>/recovery/ or <user data>/velisk/recovery/
    std::string m_strShippedCatalogue;  // <program>/data/Data.db
    std::string m_strUserCatalogue;     // copy for catalogue edits: <user data>/velisk/data/Data.db ("" in place)
};

// Decides where the files of a run with this program folder live (nothing is created).
// VELISK_READONLY_PROGRAM_DIR=1 forces the user's folders and =0 the program folder; otherwise the
// user's folders are used for an installed layout (the folder is …/share/velisk) or a folder that
// cannot be written. The check is explicit because root can write anywhere.
CFileLocations LocateFiles(const std::string& programDir);

// $XDG_CONFIG_HOME/velisk/ (or ~/.config/velisk/) and $XDG_DATA_HOME/velisk/ (or ~/.local/share/velisk/).
std::string UserConfigDir();
std::string UserDataDir();

// Per-user settings: creates the settings folder and copies each settings file that is missing there
// from the shipped defaults in <program>/config/. Does nothing when the files live in the program folder.
void ProvideUserSettings(const CFileLocations& files);

// The catalogue a run reads: the per-user copy once one exists, else the shipped one.
std::string CatalogueInUse(const CFileLocations& files);
// Before the first catalogue edit of a per-user run: copies the shipped catalogue to the per-user
// path (complete or not at all). True when that copy is there to be written.
bool ProvideUserCatalogue(const CFileLocations& files);
// What identifies the shipped catalogue a per-user copy was made from (size and time of the file):
// the text kept beside the copy, and the text for the shipped file as it is now ("" when missing).
std::string UserCatalogueSource(const CFileLocations& files);
std::string ShippedCatalogueStamp(const CFileLocations& files);
// Writes the shipped catalogue's stamp beside the per-user copy.
bool WriteUserCatalogueSource(const CFileLocations& files);
