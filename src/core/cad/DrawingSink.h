#pragma once
// The drawing calls of the CAD export. The exporter lays a project out once and sends every call
// here; the backends turn them into the CAD script, a DXF drawing or a painted preview.
#include <memory>
#include <string>
#include <vector>

// Characters (not bytes) of a UTF-8 text.
size_t Utf8CharacterCount(const std::string& utf8);
// Length of a fitted text: 0.6 of the height per character, at most maxLength.
double FittedTextLength(const std::string& text, double height, double maxLength);

class CDrawingSink {
public:
    virtual ~CDrawingSink() = default;

    // One drawing per subsystem: everything between these two calls belongs to it.
    virtual void BeginDrawing(const std::string& name) = 0;
    virtual void EndDrawing() = 0;

    virtual void ObjectSnapOff() = 0;
    virtual void Limits(double x1, double y1, double x2, double y2) = 0;
    virtual void ZoomAll() = 0;
    virtual void MakeLayer(const std::string& name) = 0;
    virtual void SetLayer(const std::string& name) = 0;
    virtual void Color(int color) = 0;
    virtual void LinetypeScale(double scale) = 0;
    virtual void Linetype(const std::string& name) = 0;

    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    virtual void DashedLine(double x1, double y1, double x2, double y2) = 0;
    // A dashed line with its label centred along it.
    virtual void DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                                    double height) = 0;
    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void Text(const std::string& text, double x, double y, double height, double rotation) = 0;
    // Text fitted between (x, y) and a second point at most maxLength away along the rotation.
    virtual void FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                                double maxLength) = 0;
    virtual void FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                              double maxLength) = 0;
    // A block with its attribute values in the block's attribute order. blockPath names the block
    // file ("<folder>/IDU.dwg"); the block's name is the file name without folder and extension.
    virtual void InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale,
                             double rotation, const std::vector<std::string>& values) = 0;
    // The same at scale 1, as the unit blocks are inserted.
    virtual void InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                                 const std::vector<std::string>& values) = 0;
};

// Hands every call on to several backends, so that one export run writes all of them.
class CDrawingFanOut : public CDrawingSink {
public:
    void Add(CDrawingSink& sink) { m_sinks.push_back(&sink); }
    bool Empty() const { return m_sinks.empty(); }

    void BeginDrawing(const std::string& name) override;
    void EndDrawing() override;
    void ObjectSnapOff() override;
    void Limits(double x1, double y1, double x2, double y2) override;
    void ZoomAll() override;
    void MakeLayer(const std::string& name) override;
    void SetLayer(const std::string& name) override;
    void Color(int color) override;
    void LinetypeScale(double scale) override;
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
    template <typename F>
    void Each(F f) {
        for (CDrawingSink* pSink : m_sinks) f(*pSink);
    }
    std::vector<CDrawingSink*> m_sinks;
};
