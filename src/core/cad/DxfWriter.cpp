/*
 * Turns a recorded drawing into the text of a DXF file. CDxfBuilder's constructor first collects
 * each distinct library block that the drawing's inserts name. Build then reserves handles for the
 * fixed objects and writes TABLES, BLOCKS, ENTITIES and OBJECTS into one CDxfStream. All handles
 * come from one counter, so the order of these calls fixes every handle. The header is written
 * last into a second stream, which lets $HANDSEED carry the counter after every object has taken
 * its handle, and the body is appended behind it. EstimatedTextWidth and SqueezeFactor give the
 * width factor that squeezes attribute text into its width.
 */
#include "cad/DxfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "base/TextUtil.h"
#include "cad/BlockLibrary.h"

namespace {
// Converts degrees to radians in Transform.
constexpr double kPi = 3.14159265358979323846;

// Group codes and values, one per line, with numbers in the "C" locale.
class CDxfStream {
public:
    // Writes the code line, then the value verbatim on the next line. A line break inside the
    // value would split it into two lines, so text values pass through OneLine first.
    void Code(int code, const std::string& value) {
        Int(code);
        m_text += value;
        m_text += '\n';
    }
    void Code(int code, const char* value) {
        Int(code);
        m_text += value;
        m_text += '\n';
    }
    // Both the code and the value go through Int, so an integer value is written with %lld and no
    // decimal point.
    void CodeInt(int code, long long value) {
        Int(code);
        Int(value);
    }
    void CodeDouble(int code, double value) {
        Int(code);
        char buffer[64];
        // Six decimals without trailing zeros, built from integers so no locale can change the point.
        if (!std::isfinite(value)) value = 0;
        // Non-finite values have already become 0. Rounding to six decimals first makes the whole
        // part and the fraction come from the same number, e.g. 1.23456789 rounds to 1.234568,
        // giving whole 1 and frac 234568, written "1.234568".
        const double rounded = std::round(value * 1e6) / 1e6;
        const long long whole = static_cast<long long>(std::trunc(rounded));
        long long frac = std::llabs(static_cast<long long>(std::llround((rounded - static_cast<double>(whole)) * 1e6)));
        const bool bNegative = rounded < 0 && (whole != 0 || frac != 0);
        // %lld already prints the minus sign of a non-zero whole part, so one is added by hand
        // only when the whole part is 0. For example, -0.25 gives whole 0 and frac 250000 and is
        // written "-0.25". A value that rounds to -0 has frac 0 as well, so it stays "0".
        int n = std::snprintf(buffer, sizeof buffer, "%s%lld", bNegative && whole == 0 ? "-" : "", whole);
        if (frac != 0) {
            char digits[24];
            // %06lld keeps the fraction's leading zeros before the trailing ones are dropped, e.g.
            // 1.05 gives frac 50000, then "050000", then "05", written "1.05".
            std::snprintf(digits, sizeof digits, "%06lld", frac);
            int len = 6;
            while (len > 0 && digits[len - 1] == '0') --len;
            buffer[n++] = '.';
            for (int i = 0; i < len; ++i) buffer[n++] = digits[i];
        }
        m_text.append(buffer, static_cast<size_t>(n));
        m_text += '\n';
    }
    // Writes x at code, y at code+10 and a z of 0 at code+20, so Point(10, ...) fills codes 10, 20
    // and 30.
    void Point(int code, double x, double y) {
        CodeDouble(code, x);
        CodeDouble(code + 10, y);
        CodeDouble(code + 20, 0);
    }
    // Returns a reference so Build can append one stream's text to another and move the finished
    // buffer out.
    std::string& Text() { return m_text; }

private:
    void Int(long long value) {
        char buffer[24];
        const int n = std::snprintf(buffer, sizeof buffer, "%lld\n", value);
        m_text.append(buffer, static_cast<size_t>(n));
    }
    std::string m_text;
};

// Handles are written as uppercase hex without leading zeros, e.g. the first handle 0x20 becomes
// "20".
std::string Hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

// A text value of the file: one line (a line break would end the value and a control character is
// no text), and no longer than CAD programs read: they refuse to open a file with a longer string.
constexpr size_t kMaxDxfText = 250;
// Control characters are replaced before the cut, so the limit counts the text exactly as it is
// written.
std::string OneLine(const std::string& text) { return CutToUtf16Units(ReplaceControlCharacters(text, " "), kMaxDxfText); }

// Any byte of 0x80 or above counts, so any UTF-8 multibyte character, accented Latin letters
// included, sends a text to the Chinese style.
bool HasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Scales the block point by the insert's X and Y scale, then rotates it counterclockwise by the
// insert's rotation in degrees, then moves it to the insert point. Example: point (1,0), X scale 2
// and rotation 90 give (0,2) relative to the insert point.
CCadPoint Transform(const SBlockPoint& p, const CDrawingEntity& insert) {
    const double a = insert.m_dRotation * kPi / 180;
    const double x = p.x * insert.m_dXScale;
    const double y = p.y * insert.m_dYScale;
    return {insert.m_points[0].x + x * std::cos(a) - y * std::sin(a),
            insert.m_points[0].y + x * std::sin(a) + y * std::cos(a)};
}

class CDxfBuilder {
public:
    // Keeps each known block once, in order of first use: m_usedNames rejects repeats and inserts
    // of unknown blocks are skipped. m_used therefore lines up index by index with m_blockRecords
    // and with what Blocks defines.
    CDxfBuilder(const CRecordedDrawing& drawing, const CBlockLibrary& blocks) : m_drawing(drawing), m_library(blocks) {
        for (const CDrawingEntity& e : drawing.m_entities) {
            if (e.m_kind != CDrawingEntity::EKind::Insert) continue;
            const SBlockDefinition* pBlock = blocks.Find(e.m_strText);
            if (pBlock && m_usedNames.insert(pBlock->m_strName).second) m_used.push_back(pBlock);
        }
    }

    std::string Build() {
        // Fixed objects first, so the tables can point at each other.
        m_hBlockTable = Next();
        m_hModelRecord = Next();
        m_hPaperRecord = Next();
        m_hRootDict = Next();
        m_hGroupDict = Next();
        m_hLayoutDict = Next();
        m_hModelLayout = Next();
        m_hPaperLayout = Next();
        // One record handle per used block, at the same index as m_used. They are reserved before
        // Tables and Blocks run, because both refer to them.
        for (size_t i = 0; i < m_used.size(); ++i) m_blockRecords.push_back(Next());

        // The body is written before the header because Header writes $HANDSEED from m_nHandle,
        // which is final only once Objects has taken its handles.
        CDxfStream body;
        Tables(body);
        Blocks(body);
        Entities(body);
        Objects(body);

        CDxfStream out;
        Header(out);
        // The CLASSES section is written empty.
        out.Code(0, "SECTION");
        out.Code(2, "CLASSES");
        out.Code(0, "ENDSEC");
        out.Text() += body.Text();
        out.Code(0, "EOF");
        return std::move(out.Text());
    }

private:
    // Hands out consecutive handles from 0x20 upward. Each call uses one up, so every extra call
    // shifts all later handles.
    unsigned Next() { return m_nHandle++; }

    // $EXTMIN and $EXTMAX are written as points with a z of 0, while $LIMMIN and $LIMMAX take only
    // x and y. Both pairs come from the drawing's limits.
    void Header(CDxfStream& s) {
        s.Code(0, "SECTION");
        s.Code(2, "HEADER");
        s.Code(9, "$ACADVER");
        s.Code(1, "AC1021");
        s.Code(9, "$DWGCODEPAGE");
        s.Code(3, "ANSI_1252");
        s.Code(9, "$INSBASE");
        s.Point(10, 0, 0);
        s.Code(9, "$EXTMIN");
        s.Point(10, m_drawing.m_limitsMin.x, m_drawing.m_limitsMin.y);
        s.Code(9, "$EXTMAX");
        s.Point(10, m_drawing.m_limitsMax.x, m_drawing.m_limitsMax.y);
        s.Code(9, "$LIMMIN");
        s.CodeDouble(10, m_drawing.m_limitsMin.x);
        s.CodeDouble(20, m_drawing.m_limitsMin.y);
        s.Code(9, "$LIMMAX");
        s.CodeDouble(10, m_drawing.m_limitsMax.x);
        s.CodeDouble(20, m_drawing.m_limitsMax.y);
        s.Code(9, "$LTSCALE");
        s.CodeDouble(40, m_drawing.m_dLinetypeScale);
        s.Code(9, "$CLAYER");
        s.Code(8, "0");
        s.Code(9, "$TEXTSTYLE");
        s.Code(7, kStyleStandard);
        s.Code(9, "$INSUNITS");
        s.CodeInt(70, 4);  // millimetres
        s.Code(9, "$MEASUREMENT");
        s.CodeInt(70, 1);
        s.Code(9, "$HANDSEED");
        // The handle seed is the first handle not taken; this holds only because Build calls
        // Header after the whole body.
        s.Code(5, Hex(m_nHandle));
        s.Code(0, "ENDSEC");
    }

    // The owner is written as "0". The count at code 70 is the number of records the caller writes
    // next: for example, 4 for LTYPE covers the three plain line types plus DASHED.
    void TableStart(CDxfStream& s, const char* name, unsigned handle, size_t count) {
        s.Code(0, "TABLE");
        s.Code(2, name);
        s.Code(5, Hex(handle));
        s.Code(330, "0");
        s.Code(100, "AcDbSymbolTable");
        s.CodeInt(70, static_cast<long long>(count));
    }
    // Takes a fresh handle for the record and points its owner at the table handle t passed in.
    void RecordStart(CDxfStream& s, const char* type, unsigned owner, const char* subclass) {
        s.Code(0, type);
        s.Code(5, Hex(Next()));
        s.Code(330, Hex(owner));
        s.Code(100, "AcDbSymbolTableRecord");
        s.Code(100, subclass);
    }

    void Tables(CDxfStream& s) {
        s.Code(0, "SECTION");
        s.Code(2, "TABLES");

        unsigned t = Next();
        TableStart(s, "VPORT", t, 1);
        RecordStart(s, "VPORT", t, "AcDbViewportTableRecord");
        s.Code(2, "*Active");
        s.CodeInt(70, 0);
        s.CodeDouble(10, 0);
        s.CodeDouble(20, 0);
        s.CodeDouble(11, 1);
        s.CodeDouble(21, 1);
        s.CodeDouble(12, (m_drawing.m_limitsMin.x + m_drawing.m_limitsMax.x) / 2);
        s.CodeDouble(22, (m_drawing.m_limitsMin.y + m_drawing.m_limitsMax.y) / 2);
        // The view height is the limits' y span times 1.1, with the span raised to at least 1. For
        // example, a span of 297 gives 326.7, and a span below 1 gives 1.1.
        s.CodeDouble(40, std::max(1.0, m_drawing.m_limitsMax.y - m_drawing.m_limitsMin.y) * 1.1);
        s.CodeDouble(41, 1.5);
        s.Code(0, "ENDTAB");

        t = Next();
        TableStart(s, "LTYPE", t, 4);
        // The three plain line types carry no dash elements (73 is 0), while DASHED below has two.
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            RecordStart(s, "LTYPE", t, "AcDbLinetypeTableRecord");
            s.Code(2, name);
            s.CodeInt(70, 0);
            s.Code(3, "");
            s.CodeInt(72, 65);
            s.CodeInt(73, 0);
            s.CodeDouble(40, 0);
        }
        RecordStart(s, "LTYPE", t, "AcDbLinetypeTableRecord");
        s.Code(2, "DASHED");
        s.CodeInt(70, 0);
        s.Code(3, "Dashed __ __ __");
        s.CodeInt(72, 65);
        s.CodeInt(73, 2);
        // The pattern length 9.525 is the sum of the absolute element lengths 6.35 and 3.175; the
        // second element is written negative.
        s.CodeDouble(40, 9.525);
        s.CodeDouble(49, 6.35);
        s.CodeInt(74, 0);
        s.CodeDouble(49, -3.175);
        s.CodeInt(74, 0);
        s.Code(0, "ENDTAB");

        t = Next();
        TableStart(s, "LAYER", t, m_drawing.m_layers.size());
        // One record per drawing layer, in the drawing's order, with each name passed through
        // OneLine. Repeated names are not merged.
        for (const std::string& layer : m_drawing.m_layers) {
            RecordStart(s, "LAYER", t, "AcDbLayerTableRecord");
            s.Code(2, OneLine(layer));
            s.CodeInt(70, 0);
            s.CodeInt(62, 7);
            s.Code(6, "Continuous");
        }
        s.Code(0, "ENDTAB");

        t = Next();
        TableStart(s, "STYLE", t, 3);
        struct SStyle {
            const char* m_name;
            const char* m_font;
            double m_dWidth;
        };
        // TEXT and ATTDEF entities name these styles through code 7. StyleFor and Entities may
        // name kStyleStandard, kStyleChinese or a drawing style, so these records must keep the
        // same names.
        for (const SStyle& style : {SStyle{kStyleStandard, "txt", 1.0}, SStyle{kStyleLatin, "romans.shx", 0.6},
                                    SStyle{kStyleChinese, "simfang.ttf", 0.6}}) {
            RecordStart(s, "STYLE", t, "AcDbTextStyleTableRecord");
            s.Code(2, style.m_name);
            s.CodeInt(70, 0);
            s.CodeDouble(40, 0);
            s.CodeDouble(41, style.m_dWidth);
            s.CodeDouble(50, 0);
            s.CodeInt(71, 0);
            s.CodeDouble(42, 2.5);
            s.Code(3, style.m_font);
            s.Code(4, "");
        }
        s.Code(0, "ENDTAB");

        // VIEW and UCS are written as empty tables, but each still takes a handle.
        for (const char* name : {"VIEW", "UCS"}) {
            TableStart(s, name, Next(), 0);
            s.Code(0, "ENDTAB");
        }

        t = Next();
        TableStart(s, "APPID", t, 1);
        RecordStart(s, "APPID", t, "AcDbRegAppTableRecord");
        s.Code(2, "ACAD");
        s.CodeInt(70, 0);
        s.Code(0, "ENDTAB");

        // The DIMSTYLE record writes its handle under code 105 and takes it straight from Next,
        // rather than through RecordStart, which writes code 5.
        t = Next();
        TableStart(s, "DIMSTYLE", t, 1);
        s.Code(100, "AcDbDimStyleTable");
        s.CodeInt(71, 0);
        s.Code(0, "DIMSTYLE");
        s.Code(105, Hex(Next()));
        s.Code(330, Hex(t));
        s.Code(100, "AcDbSymbolTableRecord");
        s.Code(100, "AcDbDimStyleTableRecord");
        s.Code(2, "Standard");
        s.CodeInt(70, 0);
        s.Code(0, "ENDTAB");

        // Uses the handle reserved in Build. The count covers model space, paper space and each
        // used block.
        TableStart(s, "BLOCK_RECORD", m_hBlockTable, 2 + m_used.size());
        auto record = [&](unsigned handle, const std::string& name, unsigned layout) {
            s.Code(0, "BLOCK_RECORD");
            s.Code(5, Hex(handle));
            s.Code(330, Hex(m_hBlockTable));
            s.Code(100, "AcDbSymbolTableRecord");
            s.Code(100, "AcDbBlockTableRecord");
            s.Code(2, name);
            // Model and paper space point at their LAYOUT objects written in Objects. Library
            // blocks pass 0 and get "0".
            s.Code(340, layout ? Hex(layout) : std::string("0"));
            s.CodeInt(70, 0);
            s.CodeInt(280, 1);
            s.CodeInt(281, 0);
        };
        record(m_hModelRecord, "*Model_Space", m_hModelLayout);
        record(m_hPaperRecord, "*Paper_Space", m_hPaperLayout);
        for (size_t i = 0; i < m_used.size(); ++i) record(m_blockRecords[i], m_used[i]->m_strName, 0);
        s.Code(0, "ENDTAB");

        s.Code(0, "ENDSEC");
    }

    // Every entity takes a fresh handle. Code 67 is written only for paper space, the line type
    // only when dashed (DASHED comes from the LTYPE table), and the colour only when it differs
    // from kColorByLayer.
    void EntityStart(CDxfStream& s, const char* type, unsigned owner, const std::string& layer, int color,
                     bool bDashed, bool bPaper = false) {
        s.Code(0, type);
        s.Code(5, Hex(Next()));
        s.Code(330, Hex(owner));
        s.Code(100, "AcDbEntity");
        if (bPaper) s.CodeInt(67, 1);
        s.Code(8, layer);
        if (bDashed) s.Code(6, "DASHED");
        if (color != kColorByLayer) s.CodeInt(62, color);
    }

    // LINE and LWPOLYLINE of the drawing and of the blocks; P is CCadPoint or SBlockPoint.
    template <typename P>
    void WriteLine(CDxfStream& s, unsigned owner, const std::string& layer, int color, bool bDashed, const P& a,
                   const P& b) {
        // A template, so drawing entities (CCadPoint) and block entities (SBlockPoint) share one
        // writer; both only need x and y members.
        EntityStart(s, "LINE", owner, layer, color, bDashed);
        s.Code(100, "AcDbLine");
        s.Point(10, a.x, a.y);
        s.Point(11, b.x, b.y);
    }
    template <typename P>
    void WritePolyline(CDxfStream& s, unsigned owner, const std::string& layer, int color, bool bDashed,
                       const std::vector<P>& points, bool bClosed) {
        EntityStart(s, "LWPOLYLINE", owner, layer, color, bDashed);
        s.Code(100, "AcDbPolyline");
        // The vertex count equals points.size(), and each vertex is written as x and y only.
        s.CodeInt(90, static_cast<long long>(points.size()));
        s.CodeInt(70, bClosed ? 1 : 0);
        for (const P& p : points) {
            s.CodeDouble(10, p.x);
            s.CodeDouble(20, p.y);
        }
    }
    // CIRCLE, or ARC with its angles.
    void WriteCircle(CDxfStream& s, unsigned owner, int color, const SBlockEntity& e, bool bArc) {
        // Block circles and arcs always go on layer "0" and are never dashed. Arc angles are
        // passed through as stored.
        EntityStart(s, bArc ? "ARC" : "CIRCLE", owner, "0", color, false);
        s.Code(100, "AcDbCircle");
        s.Point(10, e.m_points[0].x, e.m_points[0].y);
        s.CodeDouble(40, e.m_dRadius);
        if (!bArc) return;
        s.Code(100, "AcDbArc");
        s.CodeDouble(50, e.m_dStartAngle);
        s.CodeDouble(51, e.m_dEndAngle);
    }

    // One TEXT (or the text part of an attribute): alignment 0 left, 1 centre, 5 fit.
    void TextBody(CDxfStream& s, CCadPoint p, CCadPoint p2, double height, const std::string& text, double rotation,
                  double widthFactor, const std::string& style, int nAlign) {
        // The caller writes EntityStart first and any closing subclass marker after. Rotation and
        // width factor are written only when they differ from 0 and 1. The alignment point at code
        // 11 is written only for a non-zero alignment, so the default p2 matters only then.
        s.Code(100, "AcDbText");
        s.Point(10, p.x, p.y);
        s.CodeDouble(40, height);
        s.Code(1, OneLine(text));
        if (rotation != 0) s.CodeDouble(50, rotation);
        if (widthFactor != 1) s.CodeDouble(41, widthFactor);
        s.Code(7, style);
        if (nAlign != 0) {
            s.CodeInt(72, nAlign);
            s.Point(11, p2.x, p2.y);
        }
    }

    // Picks the Chinese style for text with any non-ASCII byte and the standard style otherwise.
    static std::string StyleFor(const std::string& text) { return HasNonAscii(text) ? kStyleChinese : kStyleStandard; }

    // Every block entity goes on layer "0" and is never dashed. Entities with too few points are
    // skipped silently: Line and Polyline need two, Circle, Arc and Text need one, and Solid needs
    // three.
    void BlockEntity(CDxfStream& s, unsigned owner, const SBlockEntity& e) {
        const auto& pts = e.m_points;
        const int color = e.m_nColor;  // 0 takes the insert's colour
        switch (e.m_kind) {
            case SBlockEntity::EKind::Line:
                if (pts.size() >= 2) WriteLine(s, owner, "0", color, false, pts[0], pts[1]);
                break;
            case SBlockEntity::EKind::Polyline:
                if (pts.size() >= 2) WritePolyline(s, owner, "0", color, false, pts, e.m_bClosed);
                break;
            case SBlockEntity::EKind::Circle:
            case SBlockEntity::EKind::Arc:
                if (!pts.empty()) WriteCircle(s, owner, color, e, e.m_kind == SBlockEntity::EKind::Arc);
                break;
            case SBlockEntity::EKind::Text:
                if (pts.empty()) return;
                EntityStart(s, "TEXT", owner, "0", color, false);
                TextBody(s, {pts[0].x, pts[0].y}, {}, e.m_dHeight, e.m_strText, e.m_dRotation, 1,
                         StyleFor(e.m_strText), 0);
                // TEXT repeats the AcDbText marker after its body; ATTDEF and ATTRIB instead
                // follow with their own subclass marker.
                s.Code(100, "AcDbText");
                break;
            case SBlockEntity::EKind::Solid: {
                if (pts.size() < 3) return;
                EntityStart(s, "SOLID", owner, "0", color, false);
                s.Code(100, "AcDbTrace");
                // A solid's corners run 1-2-4-3: the library lists them around the outline.
                const SBlockPoint p4 = pts.size() > 3 ? pts[3] : pts[2];
                // With only three points, p4 is pts[2], so codes 12 and 13 get the same corner.
                s.Point(10, pts[0].x, pts[0].y);
                s.Point(11, pts[1].x, pts[1].y);
                s.Point(12, p4.x, p4.y);
                s.Point(13, pts[2].x, pts[2].y);
                break;
            }
        }
    }

    // Model and paper space blocks are written empty. Each used block gets BLOCK, its entities,
    // one ATTDEF per attribute and ENDBLK, all owned by that block's record handle. Flag 2 marks a
    // block with attributes. The base point is 0,0, which Transform relies on, since it adds block
    // coordinates directly to the insert point.
    void Blocks(CDxfStream& s) {
        s.Code(0, "SECTION");
        s.Code(2, "BLOCKS");
        auto begin = [&](unsigned record, const std::string& name, bool bAttributes) {
            s.Code(0, "BLOCK");
            s.Code(5, Hex(Next()));
            s.Code(330, Hex(record));
            s.Code(100, "AcDbEntity");
            s.Code(8, "0");
            s.Code(100, "AcDbBlockBegin");
            s.Code(2, name);
            s.CodeInt(70, bAttributes ? 2 : 0);
            s.Point(10, 0, 0);
            s.Code(3, name);
            s.Code(1, "");
        };
        auto end = [&](unsigned record) {
            s.Code(0, "ENDBLK");
            s.Code(5, Hex(Next()));
            s.Code(330, Hex(record));
            s.Code(100, "AcDbEntity");
            s.Code(8, "0");
            s.Code(100, "AcDbBlockEnd");
        };
        begin(m_hModelRecord, "*Model_Space", false);
        end(m_hModelRecord);
        begin(m_hPaperRecord, "*Paper_Space", false);
        end(m_hPaperRecord);
        for (size_t i = 0; i < m_used.size(); ++i) {
            const SBlockDefinition& block = *m_used[i];
            const unsigned record = m_blockRecords[i];
            begin(record, block.m_strName, !block.m_attributes.empty());
            for (const SBlockEntity& e : block.m_entities) BlockEntity(s, record, e);
            for (const SBlockAttribute& a : block.m_attributes) {
                // Each ATTDEF shows the attribute's default value, squeezed to the attribute's
                // width at its own height.
                EntityStart(s, "ATTDEF", record, "0", 0, false);
                TextBody(s, {a.m_position.x, a.m_position.y}, {}, a.m_dHeight, a.m_strDefault, a.m_dRotation,
                         SqueezeFactor(a.m_strDefault, a.m_dHeight, a.m_dWidth), StyleFor(a.m_strDefault), 0);
                s.Code(100, "AcDbAttributeDefinition");
                s.Code(3, OneLine(a.m_strPrompt));
                s.Code(2, a.m_strTag);
                s.CodeInt(70, 0);
            }
            end(record);
        }
        s.Code(0, "ENDSEC");
    }

    // An unknown block writes nothing, matching the constructor, which never defined it. A block
    // with attributes gets code 66 1, one ATTRIB per attribute and a closing SEQEND.
    void Insert(CDxfStream& s, const CDrawingEntity& e) {
        const SBlockDefinition* pBlock = m_library.Find(e.m_strText);
        if (!pBlock) return;
        const bool bAttributes = !pBlock->m_attributes.empty();
        EntityStart(s, "INSERT", m_hModelRecord, e.m_strLayer, e.m_nColor, false);
        // EntityStart took exactly one handle, so the INSERT's own handle is m_nHandle - 1. The
        // ATTRIBs and the SEQEND use it as their owner.
        const unsigned hInsert = m_nHandle - 1;
        s.Code(100, "AcDbBlockReference");
        if (bAttributes) s.CodeInt(66, 1);
        s.Code(2, pBlock->m_strName);
        s.Point(10, e.m_points[0].x, e.m_points[0].y);
        if (e.m_dXScale != 1) s.CodeDouble(41, e.m_dXScale);
        if (e.m_dYScale != 1) s.CodeDouble(42, e.m_dYScale);
        if (e.m_dRotation != 0) s.CodeDouble(50, e.m_dRotation);
        if (!bAttributes) return;
        for (size_t i = 0; i < pBlock->m_attributes.size(); ++i) {
            const SBlockAttribute& a = pBlock->m_attributes[i];
            // Values beyond the block's attributes have nowhere to go; missing ones keep the default.
            const std::string value = i < e.m_values.size() ? e.m_values[i] : a.m_strDefault;
            // Height scales with |Y scale| and the width budget with |X scale|, so a mirrored
            // insert keeps a positive height. For example, height 2.5 with Y scale -2 gives 5.
            const double height = a.m_dHeight * std::fabs(e.m_dYScale);
            EntityStart(s, "ATTRIB", hInsert, e.m_strLayer, e.m_nColor, false);
            // The position goes through Transform and the rotation adds the insert's rotation, so
            // the text follows the rotated block.
            TextBody(s, Transform(a.m_position, e), {}, height, value, a.m_dRotation + e.m_dRotation,
                     SqueezeFactor(value, height, a.m_dWidth * std::fabs(e.m_dXScale)), StyleFor(value), 0);
            s.Code(100, "AcDbAttribute");
            s.Code(2, a.m_strTag);
            s.CodeInt(70, 0);
        }
        // SEQEND closes the attribute list on the insert's layer, with no colour of its own.
        EntityStart(s, "SEQEND", hInsert, e.m_strLayer, kColorByLayer, false);
    }

    void Entities(CDxfStream& s) {
        s.Code(0, "SECTION");
        s.Code(2, "ENTITIES");
        for (const CDrawingEntity& e : m_drawing.m_entities) {
            switch (e.m_kind) {
                case CDrawingEntity::EKind::Line:
                    // Drawing lines and polylines are written with m_points as given: a line takes
                    // points 0 and 1, and a polyline is always closed.
                    WriteLine(s, m_hModelRecord, e.m_strLayer, e.m_nColor, e.m_bDashed, e.m_points[0], e.m_points[1]);
                    break;
                case CDrawingEntity::EKind::Polyline:
                    WritePolyline(s, m_hModelRecord, e.m_strLayer, e.m_nColor, e.m_bDashed, e.m_points, true);
                    break;
                case CDrawingEntity::EKind::Text: {
                    EntityStart(s, "TEXT", m_hModelRecord, e.m_strLayer, e.m_nColor, false);
                    int nAlign = 0;
                    CCadPoint p2;
                    // Centre alignment uses the insertion point itself as the alignment point
                    // (code 72 1). Fit uses the second point as the baseline end (code 72 5). Any
                    // other alignment writes no alignment point.
                    if (e.m_align == CDrawingEntity::EAlign::Center) {
                        nAlign = 1;
                        p2 = e.m_points[0];
                    } else if (e.m_align == CDrawingEntity::EAlign::Fit) {
                        nAlign = 5;
                        p2 = e.m_points[1];
                    }
                    // A Latin style cannot show Chinese characters: such a text takes the Chinese style.
                    const std::string style = HasNonAscii(e.m_strText) ? std::string(kStyleChinese) : e.m_strStyle;
                    TextBody(s, e.m_points[0], p2, e.m_dHeight, e.m_strText, e.m_dRotation, e.m_dWidthFactor, style,
                             nAlign);
                    s.Code(100, "AcDbText");
                    break;
                }
                case CDrawingEntity::EKind::Insert: Insert(s, e); break;
            }
        }
        s.Code(0, "ENDSEC");
    }

    // The root dictionary has owner "0" and lists the group and layout dictionaries. The layout
    // dictionary names the two layouts, and each layout's final 330 points back at its block
    // record, closing the links that the BLOCK_RECORD entries open.
    void Objects(CDxfStream& s) {
        s.Code(0, "SECTION");
        s.Code(2, "OBJECTS");
        auto dictionary = [&](unsigned handle, unsigned owner,
                              const std::vector<std::pair<const char*, unsigned>>& entries) {
            s.Code(0, "DICTIONARY");
            s.Code(5, Hex(handle));
            s.Code(330, owner ? Hex(owner) : std::string("0"));
            s.Code(100, "AcDbDictionary");
            s.CodeInt(281, 1);
            for (const auto& [name, h] : entries) {
                s.Code(3, name);
                s.Code(350, Hex(h));
            }
        };
        dictionary(m_hRootDict, 0, {{"ACAD_GROUP", m_hGroupDict}, {"ACAD_LAYOUT", m_hLayoutDict}});
        dictionary(m_hGroupDict, m_hRootDict, {});
        dictionary(m_hLayoutDict, m_hRootDict, {{"Layout1", m_hPaperLayout}, {"Model", m_hModelLayout}});
        auto layout = [&](unsigned handle, const char* name, int order, unsigned record) {
            s.Code(0, "LAYOUT");
            s.Code(5, Hex(handle));
            s.Code(330, Hex(m_hLayoutDict));
            s.Code(100, "AcDbPlotSettings");
            s.Code(1, "");
            s.Code(4, "A3");
            s.Code(6, "");
            // These plot values are all written as 0; only 142, 143 and 147 get 1.
            for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) s.CodeDouble(code, 0);
            s.CodeDouble(142, 1);
            s.CodeDouble(143, 1);
            s.CodeInt(70, 688);
            s.CodeInt(72, 1);
            s.CodeInt(73, 0);
            s.CodeInt(74, 5);
            s.Code(7, "");
            s.CodeInt(75, 16);
            s.CodeDouble(147, 1);
            s.CodeDouble(148, 0);
            s.CodeDouble(149, 0);
            s.Code(100, "AcDbLayout");
            s.Code(1, name);
            s.CodeInt(70, 1);
            s.CodeInt(71, order);
            // The layout limits and extents repeat the drawing's limits, as in the header.
            s.CodeDouble(10, m_drawing.m_limitsMin.x);
            s.CodeDouble(20, m_drawing.m_limitsMin.y);
            s.CodeDouble(11, m_drawing.m_limitsMax.x);
            s.CodeDouble(21, m_drawing.m_limitsMax.y);
            s.Point(12, 0, 0);
            s.Point(14, m_drawing.m_limitsMin.x, m_drawing.m_limitsMin.y);
            s.Point(15, m_drawing.m_limitsMax.x, m_drawing.m_limitsMax.y);
            s.CodeDouble(146, 0);
            s.Point(13, 0, 0);
            s.Point(16, 1, 0);
            s.Point(17, 0, 1);
            s.CodeInt(76, 0);
            s.Code(330, Hex(record));
        };
        layout(m_hModelLayout, "Model", 0, m_hModelRecord);
        layout(m_hPaperLayout, "Layout1", 1, m_hPaperRecord);
        s.Code(0, "ENDSEC");
    }

    const CRecordedDrawing& m_drawing;
    const CBlockLibrary& m_library;
    std::vector<const SBlockDefinition*> m_used;
    std::set<std::string> m_usedNames;
    // Handles start at 0x20. The m_h fields stay 0 until Build reserves them.
    unsigned m_nHandle = 0x20;
    unsigned m_hBlockTable = 0, m_hModelRecord = 0, m_hPaperRecord = 0;
    unsigned m_hRootDict = 0, m_hGroupDict = 0, m_hLayoutDict = 0, m_hModelLayout = 0, m_hPaperLayout = 0;
    std::vector<unsigned> m_blockRecords;
};
}  // namespace

// The lead byte gives the UTF-8 sequence length. Three- and four-byte characters count the full
// height and all others 0.7 of it, e.g. "AB中" at height 10 gives 7 + 7 + 10 = 24. A stray
// continuation byte counts as one 0.7 character.
double EstimatedTextWidth(const std::string& text, double height) {
    double width = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        width += (n >= 3 ? 1.0 : 0.7) * height;
        i += n;
    }
    return width;
}

// A width of 0 or less means no limit. Otherwise the factor is maxWidth over the estimate, but
// never below 0.1. For example, an estimate of 24 with maxWidth 12 gives 0.5, and with maxWidth 1
// gives 0.1.
double SqueezeFactor(const std::string& text, double height, double maxWidth) {
    if (maxWidth <= 0) return 1;
    const double width = EstimatedTextWidth(text, height);
    return width > maxWidth ? std::max(0.1, maxWidth / width) : 1;
}

// Each call uses a new builder, so every file numbers its handles from 0x20 again.
std::string DxfText(const CRecordedDrawing& drawing, const CBlockLibrary& blocks) {
    return CDxfBuilder(drawing, blocks).Build();
}
