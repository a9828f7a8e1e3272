#pragma once
// The drawing blocks the CAD export inserts (units, joints, switch box, title, footer …), read from
// the block library the build generates into the program folder (dwg/ENG/, dwg/CHS/). The DXF
// writer defines them inside each drawing and the preview paints them, so both show the same
// symbols at the connection points the exporter uses.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SBlockPoint {
    double x = 0;
    double y = 0;
};

// One piece of a block's geometry, in block coordinates (the insertion point is 0,0).
struct SBlockEntity {
    enum class EKind { Line, Polyline, Circle, Arc, Text, Solid };
    EKind m_kind = EKind::Line;
    // Line: two points; Polyline: the vertices (closed when m_bClosed); Solid: three or four
    // corners of a filled area; Circle/Arc: the centre; Text: the insertion point (left, baseline).
    std::vector<SBlockPoint> m_points;
    bool m_bClosed = false;
    double m_dRadius = 0;
    double m_dStartAngle = 0;  // degrees, counter-clockwise from +x (arcs)
    double m_dEndAngle = 360;
    std::string m_strText;  // UTF-8
    double m_dHeight = 0;   // text height
    double m_dRotation = 0;  // text rotation, degrees
    int m_nColor = 0;        // colour number of the drawing palette; 0 = by block (takes the insert's colour)
};

// A text the insert fills in: the values of an insert are given in this order.
struct SBlockAttribute {
    std::string m_strTag;
    std::string m_strPrompt;
    std::string m_strDefault;
    SBlockPoint m_position;  // left, baseline
    double m_dHeight = 2.5;
    double m_dRotation = 0;
    // Fitted into this width when > 0 (longer values are squeezed, not cut).
    double m_dWidth = 0;
};

struct SBlockDefinition {
    std::string m_strName;  // the block file's name without folder and extension, e.g. "IDU", "SigODU_2"
    std::vector<SBlockEntity> m_entities;
    std::vector<SBlockAttribute> m_attributes;
    // Where pipes and wires connect, in the order of the [dwg] connection-point text.
    std::vector<SBlockPoint> m_connectionPoints;
    // Bounding box of the geometry and the attributes (block coordinates).
    SBlockPoint m_min;
    SBlockPoint m_max;
};

class CBlockLibrary {
public:
    // Reads the generated library of one language folder ("<program>/dwg/ENG/"). False with a reason
    // when the file is missing or malformed; the library is then empty.
    bool LoadFolder(const std::string& folder, std::string* pError = nullptr);
    // The same from the library text itself (the reason then names the line).
    bool LoadText(std::string_view text, std::string* pError = nullptr);
    // The library's file name inside a language folder.
    static const char* const kFileName;

    // Accepts the name as the exporter writes it: "IDU", "IDU.dwg" or a path ending in "IDU.dwg".
    const SBlockDefinition* Find(std::string_view blockFile) const;
    const std::vector<SBlockDefinition>& Blocks() const { return m_blocks; }

    // The name a block file path stands for: folder and extension removed.
    static std::string BlockName(std::string_view blockFile);

private:
    std::vector<SBlockDefinition> m_blocks;
};
