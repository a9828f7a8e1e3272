/*
 * Records drawing calls as entities of one CRecordedDrawing. The current layer, colour, dash and
 * text style are recorder state, and Add stamps that state onto each new entity. BeginDrawing
 * resets the drawing and the state, the calls that follow append entities, and EndDrawing hands
 * the finished drawing to the handler and clears it. Text and insert entities switch dashing off
 * themselves. FitText changes the current style, which carries over to later texts.
 */
#include "cad/DrawingRecord.h"

#include <cmath>

#include "cad/BlockLibrary.h"
#include "cad/ScrMan.h"

namespace {
// The romans and Chinese styles are made with width factor 0.6; their texts keep it.
double StyleWidthFactor(const std::string& style) { return style == kStyleStandard ? 1.0 : 0.6; }
}  // namespace

// Any byte of 0x80 or above, in a text or an attribute value, counts, so any non-ASCII UTF-8
// character returns true, not only Chinese ones.
bool CRecordedDrawing::UsesChinese() const {
    for (const CDrawingEntity& e : m_entities) {
        for (unsigned char c : e.m_strText)
            if (c >= 0x80) return true;
        for (const std::string& value : e.m_values)
            for (unsigned char c : value)
                if (c >= 0x80) return true;
    }
    return false;
}

void CDrawingRecorder::BeginDrawing(const std::string& name) {
    m_drawing = CRecordedDrawing();
    m_drawing.m_strName = name;
    // Layer "0" is always listed first, so a later MakeLayer("0") finds it instead of adding it
    // twice.
    m_drawing.m_layers.push_back("0");
    m_bOpen = true;
    // Every drawing starts from the same defaults, as a new drawing in the CAD program does.
    m_strLayer = "0";
    m_nColor = kColorByLayer;
    m_bDashed = false;
    m_strStyle = kStyleStandard;
}

void CDrawingRecorder::EndDrawing() {
    // A second EndDrawing, or one without a BeginDrawing, is ignored, so the handler never gets
    // the same drawing twice.
    if (!m_bOpen) return;
    m_bOpen = false;
    // The drawing is cleared right after the handler returns, so the handler must copy what it
    // keeps, as the write callback in WriteDrawings does by capturing the drawing by value.
    if (m_handler) m_handler(m_drawing);
    m_drawing = CRecordedDrawing();
}

void CDrawingRecorder::Limits(double x1, double y1, double x2, double y2) {
    m_drawing.m_limitsMin = {x1, y1};
    m_drawing.m_limitsMax = {x2, y2};
}

// The comparison is exact and case-sensitive. An existing layer only becomes current.
void CDrawingRecorder::MakeLayer(const std::string& name) {
    for (const std::string& layer : m_drawing.m_layers)
        if (layer == name) {
            m_strLayer = name;
            return;
        }
    m_drawing.m_layers.push_back(name);
    m_strLayer = name;  // making a layer also makes it current
}

// Only the exact name "DASHED" turns dashing on; any other name makes lines continuous.
void CDrawingRecorder::Linetype(const std::string& name) { m_bDashed = name == "DASHED"; }

// The reference points into m_entities and is invalidated by the next emplace_back, so callers
// fill it at once.
CDrawingEntity& CDrawingRecorder::Add(CDrawingEntity::EKind kind) {
    CDrawingEntity& e = m_drawing.m_entities.emplace_back();
    e.m_kind = kind;
    e.m_strLayer = m_strLayer;
    e.m_nColor = m_nColor;
    e.m_bDashed = m_bDashed;
    return e;
}

void CDrawingRecorder::Line(double x1, double y1, double x2, double y2) {
    Add(CDrawingEntity::EKind::Line).m_points = {{x1, y1}, {x2, y2}};
}

void CDrawingRecorder::DashedLine(double x1, double y1, double x2, double y2) {
    m_bDashed = true;
    Line(x1, y1, x2, y2);
    // Dashing is off afterward even if Linetype("DASHED") had set it before.
    m_bDashed = false;  // as in the script, the line type is continuous afterwards
}

void CDrawingRecorder::DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                                          double height) {
    DashedLine(x1, y1, x2, y2);
    // The label goes at the midpoint moved one unit left: a line from (0,0) to (10,0) puts it at
    // (4, 0), centred, at the angle LabelAngle returns.
    AddText(text, (x1 + x2) / 2 - 1, (y1 + y2) / 2, height, CScrMan::LabelAngle(x1, y1, x2, y2)).m_align =
        CDrawingEntity::EAlign::Center;
}

void CDrawingRecorder::Rectangle(double x1, double y1, double x2, double y2) {
    Add(CDrawingEntity::EKind::Polyline).m_points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

CDrawingEntity& CDrawingRecorder::AddText(const std::string& text, double x, double y, double height,
                                          double rotation) {
    CDrawingEntity& e = Add(CDrawingEntity::EKind::Text);
    // Texts are never dashed, whatever the current line type.
    e.m_bDashed = false;
    e.m_strText = text;
    e.m_strStyle = m_strStyle;
    // The standard style gets factor 1.0; every other style gets 0.6.
    e.m_dWidthFactor = StyleWidthFactor(m_strStyle);
    e.m_dHeight = height;
    e.m_dRotation = rotation;
    e.m_points = {{x, y}};
    return e;
}

void CDrawingRecorder::Text(const std::string& text, double x, double y, double height, double rotation) {
    AddText(text, x, y, height, rotation);
}

void CDrawingRecorder::FitText(const std::string& style, const std::string& text, double x, double y, double height,
                               double rotation, double maxLength) {
    m_strStyle = style;  // the style stays current for the texts that follow
    // Degrees are converted to radians with pi taken as 3.1415926.
    const double dAngle = rotation / 360.0 * 2 * 3.1415926;
    const double dLength = FittedTextLength(text, height, maxLength);
    CDrawingEntity& e = AddText(text, x, y, height, rotation);
    e.m_align = CDrawingEntity::EAlign::Fit;
    // The second point lies at the fitted length along the rotation: "ABC" at height 4 gives 3 ×
    // 0.6 × 4 = 7.2 (under a maxLength of 60), so at rotation 0 the point is (x + 7.2, y).
    e.m_points.push_back({x + dLength * std::cos(dAngle), y + dLength * std::sin(dAngle)});
}

void CDrawingRecorder::FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                                      double maxLength) {
    FitText(kStyleChinese, text, x, y, height, rotation, maxLength);
}

void CDrawingRecorder::FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                                    double maxLength) {
    FitText(kStyleLatin, text, x, y, height, rotation, maxLength);
}

void CDrawingRecorder::InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale,
                                   double rotation, const std::vector<std::string>& values) {
    CDrawingEntity& e = Add(CDrawingEntity::EKind::Insert);
    e.m_bDashed = false;
    // Only the block name taken from the path is kept, not the path itself.
    e.m_strText = CBlockLibrary::BlockName(blockPath);
    e.m_points = {{x, y}};
    e.m_dXScale = xScale;
    e.m_dYScale = yScale;
    e.m_dRotation = rotation;
    e.m_values = values;
}

void CDrawingRecorder::InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                                       const std::vector<std::string>& values) {
    InsertBlock(blockPath, x, y, 1, 1, rotation, values);
}
