#pragma once
// Draws a subsystem's tree on any QPainter: boxes, connectors, pictures, label texts, the side
// texts with rated and corrected capacities, the module row of a module combination. The screen
// view, the overview pane and the report's pictures all use it; it knows nothing about widgets.
#include <QFont>
#include <QHash>
#include <QVector>
#include <QPainter>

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
    // With a region (in the tree's coordinates) only the nodes whose drawing reaches into it are
    // drawn: a repaint of what is visible costs what is visible. The pixels inside the region are
    // those of a whole paint.
    void Paint(QPainter& painter, const CDeviceNode& root, const CDeviceNode* pSelected, const QRect& region = QRect());

    // The module row's texts with their boxes: module names, each module's pipe sizes, the joint kits
    // and the sizes of the pipes between the joints (none for a root that is no module combination or
    // keeps no module entries).
    std::vector<CNodeText> ModuleRowTexts(const CDeviceNode& root) const;

    // The side text of a node ("" when it has none), in the current unit system.
    std::string SideText(const CDeviceNode& node) const;

    // Height 12 "Arial" (metric-compatible Liberation Sans; Chinese from the fallback font).
    static QFont DiagramFont();

    // Told once per unreadable outdoor picture, with the finished message text.
    std::function<void(const std::string&)> m_onPictureError;
    // Nodes with a problem get a thick orange frame inside their box, so it covers no label; only
    // where this is set (the program's view), never in the report's or the drawing's pictures.
    std::function<bool(const CDeviceNode&)> m_isMarked;

private:
    void PaintNode(QPainter& p, const CDeviceNode& node, const CDeviceNode* pSelected);
    // Whether anything the node draws itself (box, picture, connectors to its children, texts,
    // module row) may fall into the region.
    bool Reaches(const QPainter& p, const CDeviceNode& node, const QRect& region);
    void PaintConnectors(QPainter& p, const CDeviceNode& node);
    void PaintPicture(QPainter& p, const CDeviceNode& node);
    void PaintTexts(QPainter& p, const CDeviceNode& node);
    void PaintModuleRow(QPainter& p, const CDeviceNode& root);
    // The module entries the row shows; null when the root draws no module row.
    const std::vector<CModuleConnection>* ModuleRow(const CDeviceNode& root) const;
    const QImage& OutdoorPicture(const std::string& strModel);
    QVector<QRect> LabelExtent(const QPainter& p, const QRect& rc, const QString& text, int flags);
    void DrawLabel(QPainter& p, const QRect& rc, const QString& text, int flags, const QColor& colour);
    void DrawCentred(QPainter& p, const CRect& rc, const std::string& text, const QColor& colour = Qt::black);

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    CBitmapLibrary& m_bitmaps;
    QRect m_region;  // the region of the paint under way; null: everything
    QHash<QString, QVector<QRect>> m_labelExtents;  // text extents relative to their box, for m_strExtentFont
    QString m_strExtentFont;
};
