/*
 * Provides the character count and fitted length used for fitted texts, and the fan-out sink. The
 * fan-out forwards each drawing call, with the same arguments, to every sink given to Add, in the
 * order they were added. It keeps only pointers, so every added sink must stay alive while calls
 * are made. With no sinks added, every call does nothing.
 */
#include "cad/DrawingSink.h"

#include <algorithm>

// Counts every byte that is not a continuation byte (10xxxxxx): "é" is two bytes but one
// character.
size_t Utf8CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

double FittedTextLength(const std::string& text, double height, double maxLength) {
    // E.g. "Pipe" at height 4 gives 4 × 0.6 × 4 = 9.6, unless maxLength is smaller.
    return std::min(maxLength, static_cast<double>(Utf8CharacterCount(text)) * 0.6 * height);
}

void CDrawingFanOut::BeginDrawing(const std::string& name) {
    // Each sink sees BeginDrawing in Add order; in WriteDrawings the script is added before the
    // recorder.
    Each([&](CDrawingSink& s) { s.BeginDrawing(name); });
}
void CDrawingFanOut::EndDrawing() {
    // For the recorder, this call passes the finished drawing to its handler.
    Each([&](CDrawingSink& s) { s.EndDrawing(); });
}
void CDrawingFanOut::ObjectSnapOff() {
    Each([&](CDrawingSink& s) { s.ObjectSnapOff(); });
}
void CDrawingFanOut::Limits(double x1, double y1, double x2, double y2) {
    Each([&](CDrawingSink& s) { s.Limits(x1, y1, x2, y2); });
}
void CDrawingFanOut::ZoomAll() {
    Each([&](CDrawingSink& s) { s.ZoomAll(); });
}
void CDrawingFanOut::MakeLayer(const std::string& name) {
    Each([&](CDrawingSink& s) { s.MakeLayer(name); });
}
void CDrawingFanOut::SetLayer(const std::string& name) {
    // The layer name is forwarded as given; each sink keeps its own current layer.
    Each([&](CDrawingSink& s) { s.SetLayer(name); });
}
void CDrawingFanOut::Color(int color) {
    Each([&](CDrawingSink& s) { s.Color(color); });
}
void CDrawingFanOut::LinetypeScale(double scale) {
    Each([&](CDrawingSink& s) { s.LinetypeScale(scale); });
}
void CDrawingFanOut::Linetype(const std::string& name) {
    Each([&](CDrawingSink& s) { s.Linetype(name); });
}
void CDrawingFanOut::Line(double x1, double y1, double x2, double y2) {
    Each([&](CDrawingSink& s) { s.Line(x1, y1, x2, y2); });
}
void CDrawingFanOut::DashedLine(double x1, double y1, double x2, double y2) {
    Each([&](CDrawingSink& s) { s.DashedLine(x1, y1, x2, y2); });
}
void CDrawingFanOut::DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                                        double height) {
    Each([&](CDrawingSink& s) { s.DashedLineWithText(text, x1, y1, x2, y2, height); });
}
void CDrawingFanOut::Rectangle(double x1, double y1, double x2, double y2) {
    Each([&](CDrawingSink& s) { s.Rectangle(x1, y1, x2, y2); });
}
void CDrawingFanOut::Text(const std::string& text, double x, double y, double height, double rotation) {
    Each([&](CDrawingSink& s) { s.Text(text, x, y, height, rotation); });
}
void CDrawingFanOut::FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                                    double maxLength) {
    Each([&](CDrawingSink& s) { s.FitTextChinese(text, x, y, height, rotation, maxLength); });
}
void CDrawingFanOut::FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                                  double maxLength) {
    Each([&](CDrawingSink& s) { s.FitTextLatin(text, x, y, height, rotation, maxLength); });
}
// Every sink receives the same values vector by reference, one sink after another.
void CDrawingFanOut::InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale,
                                 double rotation, const std::vector<std::string>& values) {
    Each([&](CDrawingSink& s) { s.InsertBlock(blockPath, x, y, xScale, yScale, rotation, values); });
}
void CDrawingFanOut::InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                                     const std::vector<std::string>& values) {
    // Forwarded as InsertBlockUnit, not expanded to InsertBlock here, so each sink handles scale 1
    // in its own way.
    Each([&](CDrawingSink& s) { s.InsertBlockUnit(blockPath, x, y, rotation, values); });
}
