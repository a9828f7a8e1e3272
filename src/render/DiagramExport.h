#pragma once
// A subsystem's diagram as a picture file, drawn by the diagram painter as the view draws it at
// 100 %: PNG (pixels), SVG and PDF (vectors, text as text).
#include <QRect>

#include <string>

class CDeviceNode;
class CDiagramPainter;

enum class EPictureFormat { Png, Svg, Pdf };

// "png", "svg" or "pdf" (any case); false for another word.
bool ParsePictureFormat(const std::string& strWord, EPictureFormat& format);

// What the diagram covers: every box with the texts around it, from the canvas origin.
QRect DiagramExtent(const CDeviceNode& root);

// Writes the whole file or nothing (a failed write keeps an earlier file); false with a message
// naming the file.
bool WriteDiagramPicture(CDiagramPainter& painter, const CDeviceNode& root, EPictureFormat format,
                         const std::string& strPath, std::string& strError);
