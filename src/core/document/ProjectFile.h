#pragma once
// Loading and saving the project document: the archive layout of every known file version,
// read into a fresh project that replaces the open one only when the whole file was read.
#include <cstdint>
#include <string>
#include <vector>

class CVeliskDoc;

// File versions the reader knows; any other number is read with the oldest layout.
constexpr int kProjectFileVersion = 344;
bool IsKnownFileVersion(int nVersion);

// Reads an archive ("Contents" stream) into the document. On failure the document is untouched
// and strError says what is wrong with the data.
bool LoadProjectContents(CVeliskDoc& doc, const uint8_t* data, size_t size, std::string& strError);
bool LoadProjectFile(CVeliskDoc& doc, const std::string& strPath, std::string& strError);

// The archive of the document, always in the newest layout. Runs the adapter-board check and
// builds missing electrical entries, as saving does.
std::vector<uint8_t> SaveProjectContents(CVeliskDoc& doc);
// Saves through a temporary file; on failure the previous file is untouched.
bool SaveProjectFile(CVeliskDoc& doc, const std::string& strPath, std::string& strError);
