#pragma once
// The program folder (where config/, data/, res/ … live) and the work folder for output files.
#include <string>

// Folder of the running executable, with a trailing '/'. VELISK_PROGRAM_DIR in the environment overrides it.
std::string DefaultProgramDir();

// Joins a folder and a relative path with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& relative);
