#pragma once
// Draws a subsystem's tree on any QPainter: boxes, connectors, pictures, label texts, the side
// texts with rated and corrected capacities, the module row of a module combination. The screen
// view, the overview pane and the report's pictures all use it; it knows nothing about widgets.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QVector>

#include <functional>
#include <string>
#include <vector>

#include "model/DeviceNode.h"

class CBitmapLibrary;
class CVeliskDoc;
class CEngineContext;

class CDiagramPainter {
public:
    CDiagramPainter(CVeliskDoc& doc, CBitmapLibrary& bitmaps);

    // Draws the tree below pRoot; pSelected (may be null) is outlined in red (a pipe: filled blue).
    // With a region (in the tree's coordinates) only what reaches into it is drawn: a repaint of
    // what is visible costs what is visible. The pixels inside the region are those of a whole paint.
    // Every shape is drawn before every text: connectors run under the labels' white ground.
    void Paint(QPainter& painter, const CDeviceNode& root, const CDeviceNode* pSelected, const QRect& region = QRect());

    // What a whole paint covers (tree coordinates): every shape, picture and text, nothing of the
    // room the layout keeps around them. Empty for an empty tree.
    QRect DrawnExtent(const CDeviceNode& root);

    // The whole text of a label that is drawn cut short ("…") at the point (tree coordinates), or
    // "" when no cut label is there: the view shows it as the hover tip.
    QString CutTextAt(const CDeviceNode& root, const QPoint& point);

    // The module row's texts with their boxes: module names, each module's pipe sizes, the joint kits
    // and the sizes of the pipes between the joints (none for a root that is no module combination or
    // keeps no module entries).
    std::vector<CNodeText> ModuleRowTexts(const CDeviceNode& root) const;

    // The side text of a node ("" when it has none), in the current unit system.
    std::string SideText(const CDeviceNode& node) const;

    // Whether unit pictures are drawn from their vector twins on this painter (magnified, printed,
    // vector files, high-density screens) rather than as the bitmaps (1:1 on pixels).
    static bool DrawsVectors(const QPainter& p);

    // Height 12 "Arial" (metric-compatible Liberation Sans; Chinese from the fallback font).
    static QFont DiagramFont();

    // Told once per unreadable outdoor picture, with the finished message text.
    std::function<void(const std::string&)> m_onPictureError;
    // Nodes with a problem get a thick orange frame inside their box, so it covers no label; only
    // where this is set (the program's view), never in the report's or the drawing's pictures.
    std::function<bool(const CDeviceNode&)> m_isMarked;

private:
    // One text the diagram draws: its room (the label box), the text and its alignment there.
    struct CLabel {
        QRect m_rc;
        QString m_strText;
        int m_nFlags = 0;
        QColor m_colour;
        bool m_bStackable = false;  // a one-line label that may move up or down in its room (see PlaceLabels)
    };
    // A label as drawn: each line cut to the room's width, and the bands of the lines (relative to the room).
    struct CShownLabel {
        QString m_strShown;
        QVector<QRect> m_bands;
        bool m_bCut = false;
    };
    struct CPlacedLabel {
        CLabel m_label;
        CShownLabel m_shown;  // as placed: bands in tree coordinates
    };

    // The drawn nodes in drawing order (a tank outside the configuration is not drawn, nor below it).
    void CollectNodes(const CDeviceNode& node, std::vector<const CDeviceNode*>& nodes) const;
    // Every label of the nodes, placed: labels whose lines would touch move apart within their rooms.
    std::vector<CPlacedLabel> PlaceLabels(const QFontMetrics& metrics, const QString& strFont,
                                          const std::vector<const CDeviceNode*>& nodes);
    std::vector<CLabel> Labels(const CDeviceNode& node) const;
    void PaintShapes(QPainter& p, const CDeviceNode& node, const CDeviceNode* pSelected);
    // Whether a shape the node draws (box, picture, connectors to its children, module row) may fall into the region.
    bool Reaches(const CDeviceNode& node, const QRect& region) const;
    void PaintConnectors(QPainter& p, const CDeviceNode& node);
    void PaintPicture(QPainter& p, const CDeviceNode& node);
    void PaintModuleRowShapes(QPainter& p, const CDeviceNode& root);
    // The module entries the row shows; null when the root draws no module row.
    const std::vector<CModuleConnection>* ModuleRow(const CDeviceNode& root) const;
    // Where the module row's first box begins: right of the outdoor unit's capacities.
    int ModuleRowLeft(const CDeviceNode& root) const;
    // The outdoor model's picture, and its vector twin where one is asked for (null when it has none).
    const QImage& OutdoorPicture(const std::string& strModel, class QSvgRenderer** ppVector = nullptr);
    CShownLabel Shown(const QFontMetrics& metrics, const QString& strFont, const QRect& rc, const QString& text,
                             int flags);

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    CBitmapLibrary& m_bitmaps;
    QHash<QString, CShownLabel> m_shownLabels;  // by font, room size, flags and text
};
