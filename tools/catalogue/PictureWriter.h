#pragma once
// Draws the outdoor-unit pictures named by the catalogue ("Pic_Name") as small PNG files.
#include <string>

// Writes the picture for a name such as "odu_double.png" (the name chooses the drawing), and the
// same drawing as SVG beside it ("odu_double.svg"); false on a write error.
bool WriteOutdoorPicture(const std::string& path, const std::string& name);
// The SVG beside a picture file: its extension replaced by ".svg"; "" for a name without extension.
std::string VectorTwinPath(const std::string& path);
