#pragma once
// A drawing kept as a list of entities, as the drawing calls of one subsystem produced it. The DXF
// writer and the painted preview both work from it, so they show the same drawing.
#include <functional>
#include <string>
#include <vector>

#include "cad/CadParts.h"
#include "cad/DrawingSink.h"

inline constexpr int kColorByLayer = 256;

struct CDrawingEntity {
    enum class EKind { Line, Polyline, Text, Insert };
    enum class EAlign { Left, Center, Fit };  // Center: middle of the baseline; Fit: between two points
    EKind m_kind = EKind::Line;
    std::string m_strLayer;
    int m_nColor = kColorByLayer;  // colour index; 256 = by layer
    bool m_bDashed = false;
    // Line: both ends; Polyline: the closed outline; Text: the insertion point (and the second point
    // of a fitted text); Insert: the insertion point.
    std::vector<CCadPoint> m_points;
    std::string m_strText;    // text, or the block name of an insert
    std::string m_strStyle;   // text style
    double m_dHeight = 0;
    double m_dRotation = 0;   // degrees
    double m_dWidthFactor = 1;
    EAlign m_align = EAlign::Left;
    double m_dXScale = 1;
    double m_dYScale = 1;
    std::vector<std::string> m_values;  // attribute values of an insert, in the block's order
};

struct CRecordedDrawing {
    std::string m_strName;  // the subsystem's name
    std::vector<std::string> m_layers;  // in order of creation
    CCadPoint m_limitsMin;
    CCadPoint m_limitsMax;
    double m_dLinetypeScale = 1;
    std::vector<CDrawingEntity> m_entities;

    bool UsesChinese() const;  // some text holds a character outside ASCII
};

// The text styles the drawing calls use, with the width factor of their characters.
inline constexpr const char* kStyleStandard = "Standard";
inline constexpr const char* kStyleLatin = "romans";
inline constexpr const char* kStyleChinese = "quor";

// Records the drawing calls; every finished drawing is handed to the callback and then dropped, so
// a large project never holds more than one drawing.
class CDrawingRecorder : public CDrawingSink {
public:
    using Handler = std::function<void(const CRecordedDrawing&)>;
    explicit CDrawingRecorder(Handler handler) : m_handler(std::move(handler)) {}

    void BeginDrawing(const std::string& name) override;
    void EndDrawing() override;
    void ObjectSnapOff() override {}
    void Limits(double x1, double y1, double x2, double y2) override;
    void ZoomAll() override {}
    void MakeLayer(const std::string& name) override;
    void SetLayer(const std::string& name) override { m_strLayer = name; }
    void Color(int color) override { m_nColor = color; }
    void LinetypeScale(double scale) override { m_drawing.m_dLinetypeScale = scale; }
    void Linetype(const std::string& name) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void DashedLine(double x1, double y1, double x2, double y2) override;
    void DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                            double height) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void Text(const std::string& text, double x, double y, double height, double rotation) override;
    void FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                        double maxLength) override;
    void FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                      double maxLength) override;
    void InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale, double rotation,
                     const std::vector<std::string>& values) override;
    void InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                         const std::vector<std::string>& values) override;

private:
    CDrawingEntity& Add(CDrawingEntity::EKind kind);
    // A text in the current style, left-aligned on its baseline.
    CDrawingEntity& AddText(const std::string& text, double x, double y, double height, double rotation);
    void FitText(const std::string& style, const std::string& text, double x, double y, double height,
                 double rotation, double maxLength);

    Handler m_handler;
    CRecordedDrawing m_drawing;
    bool m_bOpen = false;
    std::string m_strLayer = "0";
    int m_nColor = kColorByLayer;
    bool m_bDashed = false;
    std::string m_strStyle = kStyleStandard;
};
