#pragma once
// DXF drawings of the CAD export: one file per subsystem in the 2007 format (AC1021), whose texts are
// UTF-8, so Chinese names survive. The blocks the drawing inserts are defined inside the file from
// the block library, with their attribute definitions; an insert of a block the library does not
// know is left out, as the script leaves out an insert whose block file is missing.
#include <string>

#include "cad/DrawingRecord.h"

class CBlockLibrary;

// The whole DXF text of one drawing.
std::string DxfText(const CRecordedDrawing& drawing, const CBlockLibrary& blocks);

// Estimated width of a text in drawing units: a CJK character takes the full height, any other
// character about 0.7 of it (before the style's width factor).
double EstimatedTextWidth(const std::string& text, double height);
// The width factor that squeezes a text into maxWidth (1 when it fits or no width is given).
double SqueezeFactor(const std::string& text, double height, double maxWidth);
