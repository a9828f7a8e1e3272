#include "DiagramPainter.h"

#include <QFontMetrics>

#include "BitmapLibrary.h"
#include "base/Format.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "selection/EngineContext.h"

namespace {

// The pixels a box covers: left … right − 1, top … bottom − 1.
QRect Area(const CRect& rc) { return QRect(rc.left, rc.top, rc.Width(), rc.Height()); }
// The outline of a box on those pixels (a one-pixel pen adds one pixel to a QRect's width).
QRect Outline(const CRect& rc) { return QRect(rc.left, rc.top, rc.Width() - 1, rc.Height() - 1); }

int MidY(const CRect& rc) { return rc.top + rc.Height() / 2; }

// Texts are drawn over a white background of their own extent, so connectors never run through them.
// A single line clears only the box its glyphs cover (one pixel wider): stacked label boxes overlap
// by a few pixels (a joint stacked below a unit has its model label over the unit's name label), and
// a full line-height background would wipe out the lower part of the text drawn before. Each line of
// a longer text clears only its own width, so a short line does not blank what stands beside it (the
// outdoor unit's first side line next to the module names).
QVector<QRect> MeasureLabel(const QPainter& p, const QRect& rc, const QString& text, int flags) {
    const QFontMetrics metrics = p.fontMetrics();
    const QRect block = metrics.boundingRect(rc, flags | Qt::TextDontClip, text);
    if (flags & Qt::TextSingleLine) {
        const QRect glyphs = metrics.tightBoundingRect(text);
        return {QRect(block.left() + glyphs.left(), block.top() + metrics.ascent() + glyphs.top(), glyphs.width(),
                      glyphs.height()).adjusted(-1, 0, 1, 0)};
    }
    // The lines' bands follow from the heights of the text up to each line, laid out from the top.
    const int fromTop = (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextDontClip;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVector<QRect> extents;
    QString upTo;
    int top = block.top();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) upTo += QLatin1Char('\n');
        upTo += lines[i];
        const int bottom = block.top() + metrics.boundingRect(rc, fromTop, upTo).height();
        if (!lines[i].trimmed().isEmpty()) {
            const QRect line = metrics.boundingRect(QRect(rc.left(), top, rc.width(), bottom - top),
                                                    fromTop | Qt::TextSingleLine, lines[i]);
            extents.push_back(QRect(line.left(), top, line.width(), bottom - top));
        }
        top = bottom;
    }
    return extents;
}

// Natural size when it fits into the room, else the room itself; centred either way.
QRect FitInto(const QSize& image, const QRect& room) {
    int w = image.width() <= room.width() ? image.width() : room.width();
    int h = image.height() <= room.height() ? image.height() : room.height();
    return QRect(room.left() + (room.width() - w) / 2, room.top() + (room.height() - h) / 2, w, h);
}

void DrawCentredImage(QPainter& p, const QImage& image, const CRect& box) {
    if (image.isNull()) return;
    int x = box.left + (box.Width() - image.width()) / 2;
    int y = box.top + (box.Height() - image.height()) / 2;
    p.drawImage(x, y, image);
}

// Module row geometry: the gap between module boxes is wider in heat-recovery projects, for three sizes.
int ModuleGap(const CVeliskDoc& doc) { return doc.IsHeatRecovery() ? 100 : 65; }
int ModuleLeft(size_t i, int nGap) { return 330 + int(i) * (nGap + 80); }

void SumIndoorCapacities(const CDeviceNode& node, CAirConditionSystem& list, double& dCool, double& dHeat) {
    for (const auto& child : node.m_childList) {
        if (child->m_nKind == NODE_IDU) {
            if (const CDeviceIDUInfo* rec = list.GetIDURecord(child->GetModel())) {
                dCool += rec->m_dCoolCap;
                dHeat += rec->m_dHeatCap;
            }
        }
        SumIndoorCapacities(*child, list, dCool, dHeat);
    }
}

}  // namespace

// Measuring a label costs two or more text layouts, more than drawing it, and the same texts in the same
// boxes come back on every paint; so each extent is kept, relative to its box.
QVector<QRect> CDiagramPainter::LabelExtent(const QPainter& p, const QRect& rc, const QString& text, int flags) {
    const QPaintDevice* device = p.device();
    const QString font = p.font().key() + QLatin1Char('@') + QString::number(device ? device->logicalDpiY() : 0);
    if (font != m_strExtentFont || m_labelExtents.size() > 50000) {
        m_labelExtents.clear();
        m_strExtentFont = font;
    }
    const QString key = QString::number(rc.width()) + QLatin1Char(',') + QString::number(rc.height()) +
                        QLatin1Char(',') + QString::number(flags) + QLatin1Char(',') + text;
    auto it = m_labelExtents.constFind(key);
    if (it == m_labelExtents.cend()) {
        QVector<QRect> extents = MeasureLabel(p, rc, text, flags);
        for (QRect& extent : extents) extent.translate(-rc.topLeft());
        it = m_labelExtents.insert(key, extents);
    }
    QVector<QRect> extents = *it;
    for (QRect& extent : extents) extent.translate(rc.topLeft());
    return extents;
}

void CDiagramPainter::DrawLabel(QPainter& p, const QRect& rc, const QString& text, int flags, const QColor& colour) {
    if (text.isEmpty()) return;
    for (const QRect& extent : LabelExtent(p, rc, text, flags)) p.fillRect(extent, Qt::white);
    p.setPen(colour);
    p.drawText(rc, flags | Qt::TextDontClip, text);
}

void CDiagramPainter::DrawCentred(QPainter& p, const CRect& rc, const std::string& text, const QColor& colour) {
    DrawLabel(p, QRect(rc.left, rc.top, rc.Width(), rc.Height()), QString::fromStdString(text),
              Qt::AlignCenter | Qt::TextSingleLine, colour);
}

CDiagramPainter::CDiagramPainter(CVeliskDoc& doc, CBitmapLibrary& bitmaps)
    : m_doc(doc), m_context(*doc.Engine()), m_bitmaps(bitmaps) {}

QFont CDiagramPainter::DiagramFont() {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "WenQuanYi Micro Hei"});
    // A cell height of 12 pixels, as the layout's label boxes expect: Arial's cell is 1.15 em, so
    // 10 pixels to the em (11 made the diameter labels of short pipes run into their neighbours).
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void CDiagramPainter::Paint(QPainter& painter, const CDeviceNode& root, const CDeviceNode* pSelected, const QRect& region) {
    m_bitmaps.SetLanguage(m_context.Settings().GetLanguage());
    m_region = region;
    painter.save();
    painter.setFont(DiagramFont());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintNode(painter, root, pSelected);
    painter.restore();
}

void CDiagramPainter::PaintNode(QPainter& p, const CDeviceNode& node, const CDeviceNode* pSelected) {
    // A tank outside the configuration is not part of the drawing at all.
    if (node.m_nKind == NODE_WATERTANK && !node.m_pControlInfo->m_bHasSizes) return;

    if (!m_region.isNull() && !Reaches(p, node, m_region)) {
        if (node.m_pPipe && node.m_nKind != NODE_PIPE) PaintNode(p, *node.m_pPipe, pSelected);
        for (const auto& child : node.m_childList) PaintNode(p, *child, pSelected);
        return;
    }
    PaintConnectors(p, node);
    bool bSelected = &node == pSelected;
    if (node.m_nKind == NODE_PIPE) {
        if (bSelected) p.fillRect(Area(node.m_rcNode), Qt::blue);
    } else {
        if (!node.m_bNoFrame) {
            p.setPen(QPen(bSelected ? Qt::red : Qt::black, 0));
            p.setBrush(Qt::white);
            p.drawRect(Outline(node.m_rcNode));
        }
        PaintPicture(p, node);
        if (m_isMarked && m_isMarked(node)) {
            p.setPen(QPen(QColor(232, 89, 12), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(Outline(node.m_rcNode).adjusted(2, 2, -2, -2));
        }
        // The module row stands where the outdoor unit's side text runs out: the row first, so that
        // the capacities are written over its boxes on their own white and stay readable.
        if (node.m_nKind == NODE_ODU) PaintModuleRow(p, node);
        if (node.m_nKind != NODE_EMPTY) PaintTexts(p, node);
    }
    if (node.m_pPipe && node.m_nKind != NODE_PIPE) PaintNode(p, *node.m_pPipe, pSelected);
    for (const auto& child : node.m_childList) PaintNode(p, *child, pSelected);
}

bool CDiagramPainter::Reaches(const QPainter& p, const CDeviceNode& node, const QRect& region) {
    const CRect& rc = node.m_rcNode;
    // The box with its frame, and the connectors: they run from the box to each child's left middle
    // (a joint's reach 10 beyond its box; a Venos outdoor unit's stub and a tank's pipe run further).
    QRect reach(rc.left - 1, rc.top - 1, rc.Width() + 2, rc.Height() + 2);
    for (const auto& child : node.m_childList) reach |= QRect(child->m_rcNode.left, MidY(child->m_rcNode), 1, 1);
    reach.adjust(-11, -11, 11, 11);
    if (node.m_nKind == NODE_ODU) reach.setRight(std::max(reach.right(), rc.right + 201));
    if (node.m_nKind == NODE_WATERTANK) reach.setLeft(std::min(reach.left(), rc.left - 161));
    if (reach.intersects(region)) return true;
    if (node.m_nKind == NODE_PIPE || node.m_nKind == NODE_EMPTY) return false;
    // The module row spans the top of the outdoor unit's area.
    if (const std::vector<CModuleConnection>* modules = ModuleRow(node)) {
        const int w = ModuleGap(m_doc);
        if (QRect(QPoint(ModuleLeft(0, w) - 21, 0), QPoint(ModuleLeft(modules->size(), w) + w + 91, 157)).intersects(region))
            return true;
    }
    // Texts as far as they are painted (a text may be wider than its box).
    auto textReaches = [&](const CRect& box, const std::string& text, int flags) {
        if (text.empty()) return false;
        const QRect rect(box.left, box.top, box.Width(), box.Height());
        if (rect.adjusted(-2, -2, 2, 2).intersects(region)) return true;
        for (const QRect& extent : LabelExtent(p, rect, QString::fromStdString(text), flags))
            if (extent.adjusted(-2, -2, 2, 2).intersects(region)) return true;
        return false;
    };
    for (const CNodeText& text : node.GetNodeTexts())
        if (textReaches(text.m_rc, text.m_strText, Qt::AlignCenter | Qt::TextSingleLine)) return true;
    for (const CNodeText& text : ModuleRowTexts(node))
        if (textReaches(text.m_rc, text.m_strText, Qt::AlignCenter | Qt::TextSingleLine)) return true;
    const bool bBranch = node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10;
    return textReaches(node.m_rcSideLabel, SideText(node),
                       bBranch ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine) : (Qt::AlignLeft | Qt::AlignTop));
}

void CDiagramPainter::PaintConnectors(QPainter& p, const CDeviceNode& node) {
    p.setPen(QPen(Qt::black, 0));
    const CRect& rc = node.m_rcNode;
    int cx = rc.left + rc.Width() / 2;
    int my = MidY(rc);
    auto polyline = [&p](std::initializer_list<QPoint> points) {
        p.drawPolyline(points.begin(), int(points.size()));
    };
    switch (node.m_nKind) {
        case NODE_ODU:
            if (!node.m_childList.empty()) {
                const CRect& c = node.m_childList.front()->m_rcNode;
                polyline({{cx, rc.bottom}, {cx, MidY(c)}, {c.left, MidY(c)}});
            }
            if (m_doc.GetSettings()->GetSeries() == "Venos") p.drawLine(rc.right, my, rc.right + 200, my);
            break;
        case NODE_BRANCH2:
            if (!node.m_childList.empty()) {
                const CRect& c = node.m_childList.front()->m_rcNode;
                polyline({{rc.right, my}, {rc.right + 10, my}, {rc.right + 10, MidY(c)}, {c.left, MidY(c)}});
            }
            if (node.m_childList.size() > 1) {
                const CRect& c = node.m_childList[1]->m_rcNode;
                polyline({{cx, rc.bottom}, {cx, rc.bottom + 10}, {rc.right, rc.bottom + 10}, {rc.right, MidY(c)},
                          {c.left, MidY(c)}});
            }
            break;
        case NODE_HEADER4:
        case NODE_HEADER10: {
            int n = int(node.m_childList.size());
            for (int k = 1; k <= n; ++k) {
                const CRect& c = node.m_childList[size_t(k - 1)]->m_rcNode;
                int x = rc.right - k * (rc.Width() / (n + 1));
                polyline({{x, rc.bottom}, {x, MidY(c)}, {c.left, MidY(c)}});
            }
            break;
        }
        case NODE_WATERTANK:
            p.drawLine(rc.left - 160, my, rc.left, my);
            break;
        default: break;
    }
}

const QImage& CDiagramPainter::OutdoorPicture(const std::string& strModel) {
    static const QImage none;
    if (strModel.empty()) return none;
    const CDeviceODUInfo* rec = m_doc.GetSystemList()->GetODURecord(strModel);
    if (!rec || rec->m_strPic_Name.empty()) return none;
    std::string error;
    const QImage& image = m_bitmaps.Picture(rec->m_strPic_Name, &error);
    if (!error.empty() && m_onPictureError) m_onPictureError(m_context.Text(183) + ":\n" + error);
    return image;
}

void CDiagramPainter::PaintPicture(QPainter& p, const CDeviceNode& node) {
    const CRect& rc = node.m_rcNode;
    switch (node.m_nKind) {
        case NODE_ODU: {
            const QImage& picture = OutdoorPicture(node.GetModel());
            if (!picture.isNull()) {
                QRect room(rc.left + 1, rc.top + 1, rc.Width() - 2, rc.Height() - 2);
                p.drawImage(FitInto(picture.size(), room), picture);
            } else if (node.m_nBitmapId != -1) {
                // Until a model with its own picture is chosen the root shows its generic bitmap.
                DrawCentredImage(p, m_bitmaps.Bitmap(node.m_nBitmapId), rc);
            }
            break;
        }
        case NODE_CHS: DrawCentredImage(p, m_bitmaps.Bitmap(BMP_SWITCHBOX), rc); break;
        case NODE_HYDROBOX: DrawCentredImage(p, m_bitmaps.Bitmap(BMP_HYDROBOX), rc); break;
        case NODE_WATERTANK: DrawCentredImage(p, m_bitmaps.Bitmap(BMP_WATERTANK), rc); break;
        default:
            if (node.m_nBitmapId != -1) DrawCentredImage(p, m_bitmaps.Bitmap(DiagramBitmapId(node.m_nBitmapId)), rc);
            break;
    }
}

void CDiagramPainter::PaintTexts(QPainter& p, const CDeviceNode& node) {
    for (const CNodeText& text : node.GetNodeTexts()) {
        DrawCentred(p, text.m_rc, text.m_strText, text.m_bRed ? QColor(255, 0, 0) : QColor(Qt::black));
    }
    std::string side = SideText(node);
    if (side.empty()) return;
    const CRect& rc = node.m_rcSideLabel;
    QRect box(rc.left, rc.top, rc.Width(), rc.Height());
    bool bBranch = node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10;
    int flags = bBranch ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine) : (Qt::AlignLeft | Qt::AlignTop);
    DrawLabel(p, box, QString::fromStdString(side), flags, Qt::black);
}

std::string CDiagramPainter::SideText(const CDeviceNode& node) const {
    CAirConditionSystem& list = *m_doc.GetSystemList();
    const CLocaleInfo& locale = m_context.Locale();
    CUnitLabels labels = locale.GetUnitLabels();
    const char* cap = labels.m_strCapacity.c_str();
    auto shown = [&locale](double dKw) { return locale.CapacityToDisplay(dKw); };
    auto correction = [&list](const std::string& model) -> const CAirConditionSystem::CCorrection* {
        auto it = list.m_mapCorrection.find(model);
        return it == list.m_mapCorrection.end() ? nullptr : &it->second;
    };
    switch (node.m_nKind) {
        case NODE_ODU: {
            const CDeviceODUInfo* rec = node.GetModel().empty() ? nullptr : list.GetODURecord(node.GetModel());
            if (!rec) return "";
            std::string text = StrFormat("%s: %d\n\n%.02f%s(%.02f%s)", m_context.Text(310).c_str(), rec->m_nMaxIDUs,
                                         shown(rec->m_dCoolCap), cap, shown(rec->m_dHeatCap), cap);
            const auto* corr = correction(node.GetModel());
            if (corr && (*corr)[3] != 0.0) {
                text += StrFormat("\n%.02f%s(%.02f%s)", shown((*corr)[3]), cap, shown((*corr)[5]), cap);
            }
            return text;
        }
        case NODE_IDU: {
            const CDeviceIDUInfo* rec = node.GetModel().empty() ? nullptr : list.GetIDURecord(node.GetModel());
            if (!rec) return "";
            std::string length = StrFormat("%s: %.02f%s", m_context.Text(239).c_str(),
                                           locale.LengthToDisplay(node.m_dEquivLength), labels.m_strLength.c_str());
            const auto* corr = correction(node.GetModel());
            if (corr && (*corr)[0] != 0.0) {
                return StrFormat("%.02f%s(%.02f%s), %.02f%s(%.02f%s) \n", shown(rec->m_dCoolCap), cap,
                                 shown(rec->m_dHeatCap), cap, shown((*corr)[0]), cap, shown((*corr)[2]), cap) +
                       length;
            }
            return StrFormat("%.02f%s(%.02f%s) \n", shown(rec->m_dCoolCap), cap, shown(rec->m_dHeatCap), cap) + length;
        }
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: {
            double dCool = 0.0, dHeat = 0.0;
            SumIndoorCapacities(node, list, dCool, dHeat);
            return StrFormat("%.02f%s(%.02f%s)", shown(dCool), cap, shown(dHeat), cap);
        }
        default: return "";
    }
}

const std::vector<CModuleConnection>* CDiagramPainter::ModuleRow(const CDeviceNode& root) const {
    // The row shows the module entries the outdoor unit keeps (from its confirmation or the load),
    // in their order: names, pictures and pipes come from the same entry.
    if (root.m_nKind != NODE_ODU || root.GetModel().empty() || root.m_moduleConnectionList.empty()) return nullptr;
    const CDeviceODUInfo* rec = m_doc.GetSystemList()->GetODURecord(root.GetModel());
    return rec && rec->m_bCombination ? &root.m_moduleConnectionList : nullptr;
}

std::vector<CNodeText> CDiagramPainter::ModuleRowTexts(const CDeviceNode& root) const {
    std::vector<CNodeText> texts;
    const std::vector<CModuleConnection>* modules = ModuleRow(root);
    if (!modules) return texts;
    auto add = [&texts](std::string text, const CRect& rc) {
        if (!text.empty()) texts.push_back({std::move(text), rc, ENodeTextPlace::Extra, false});
    };
    const int w = ModuleGap(m_doc);
    const size_t n = modules->size();
    for (size_t i = 0; i < n; ++i) {
        const int x0 = ModuleLeft(i, w);
        const CModuleConnection& connection = (*modules)[i];
        add(connection.m_strModel, {x0 - 20, 2, x0 + 100, 22});
        add(root.PipeSizesText(connection.m_modulePipe), {x0 + 45, 102, x0 + 45 + w, 116});
        if (i == 0) continue;
        add(connection.m_strBranchKit, {x0 + 10, 136, x0 + 80, 156});
        // The pipe from this joint to the next carries the modules up to this one.
        if (i + 1 < n) add(root.PipeSizesText(connection.m_jointPipe), {x0 + 75, 128, x0 + 75 + w, 142});
    }
    return texts;
}

void CDiagramPainter::PaintModuleRow(QPainter& p, const CDeviceNode& root) {
    const std::vector<CModuleConnection>* modules = ModuleRow(root);
    if (!modules) return;
    const int w = ModuleGap(m_doc);
    const size_t n = modules->size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& module = (*modules)[i].m_strModel;
        const int x0 = ModuleLeft(i, w);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::white);
        p.drawRect(Outline({x0, 22, x0 + 80, 102}));
        const QImage& picture = OutdoorPicture(module);
        if (!picture.isNull()) {
            QRect room(x0 + 1, 23, 78, 78);
            p.drawImage(FitInto(picture.size(), room), picture);
        }
        p.setPen(QPen(Qt::black, 0));
        if (i == 0) {
            p.drawLine(x0 + 40, 102, x0 + 40, 126);
            p.drawLine(x0 + 40, 126, x0 + w + 90, 126);
        } else {
            p.setBrush(Qt::white);
            p.drawRect(Outline({x0 + 10, 116, x0 + 70, 136}));
            const QImage& joint = m_bitmaps.Bitmap(BMP_MODULE_JOINT);
            if (!joint.isNull()) p.drawImage(x0 + 40 - joint.width() / 2, 126 - joint.height() / 2, joint);
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(x0 + 40, 102, x0 + 40, 116);
            p.drawLine(x0 + 70, 126, x0 + w + 90, 126);
        }
    }
    for (const CNodeText& text : ModuleRowTexts(root)) DrawCentred(p, text.m_rc, text.m_strText);
}
