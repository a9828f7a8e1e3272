#pragma once
// The project file is an OLE compound file whose stream "Contents" holds the archive.
// Reading accepts only well-formed compound files; writing goes to a temporary file beside the
// target that replaces the target only after a complete, flushed write.
#include <cstdint>
#include <string>
#include <vector>

// Reads the "Contents" stream of the compound file at strPath. False with a message on failure.
bool ReadContentsStream(const std::string& strPath, std::vector<uint8_t>& contents, std::string& strError);
// The same for a compound file held in memory.
bool ReadContentsStreamFromMemory(const uint8_t* data, size_t size, std::vector<uint8_t>& contents, std::string& strError);

// Builds a compound file holding contents as its "Contents" stream.
bool BuildCompoundFile(const std::vector<uint8_t>& contents, std::vector<uint8_t>& file, std::string& strError);
// Writes a compound file holding contents to strPath; on failure the previous file stays untouched.
bool WriteContentsStream(const std::string& strPath, const std::vector<uint8_t>& contents, std::string& strError);

// Writes bytes to strPath through a temporary file in the same folder, flushed and renamed into place.
bool WriteFileAtomically(const std::string& strPath, const std::vector<uint8_t>& bytes, std::string& strError);
