#include "DiagramPainter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPicture>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

#include "BitmapLibrary.h"
#include "ShownText.h"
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

// The bands a text's lines take in its box: each line as wide as it is drawn and as high as a line
// of the font (a connector passing under a label stops short of its glyphs).
QVector<QRect> MeasureLabel(const QFontMetrics& metrics, const QRect& rc, const QString& text, int flags) {
    const QRect block = metrics.boundingRect(rc, flags | Qt::TextDontClip, text);
    if (flags & Qt::TextSingleLine) return {block};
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

// A one-line label moved towards its own box within its room, away from a label it would touch.
int WithVertical(int flags, Qt::Alignment vertical) { return (flags & ~Qt::AlignVertical_Mask) | vertical; }

bool IsBranch(const CDeviceNode& node) {
    return node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10;
}

// Natural size when it fits into the room, else the room itself; centred either way.
QRect FitInto(const QSize& image, const QRect& room) {
    int w = image.width() <= room.width() ? image.width() : room.width();
    int h = image.height() <= room.height() ? image.height() : room.height();
    return QRect(room.left() + (room.width() - w) / 2, room.top() + (room.height() - h) / 2, w, h);
}

}  // namespace

// A bitmap would look soft or jagged where the painter magnifies, prints or fills a high-density
// screen. At 1:1 on pixels the bitmap itself is drawn, as the report's pictures have always been.
bool CDiagramPainter::DrawsVectors(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    if (engine && engine->type() != QPaintEngine::Raster) return true;
    const QTransform& t = p.worldTransform();
    if (t.type() > QTransform::TxTranslate) return true;
    const QPaintDevice* device = p.device();
    return device && device->devicePixelRatioF() != 1.0;
}

namespace {

QSize ArtSize(const QImage& image, QSvgRenderer* pVector) {
    return !image.isNull() ? image.size() : pVector ? pVector->defaultSize() : QSize();
}

// A unit's picture into its place: the bitmap, or the same drawing as vectors where that is sharper.
void DrawArt(QPainter& p, const QImage& image, QSvgRenderer* pVector, const QRect& target) {
    if (target.isEmpty()) return;
    if (pVector && (image.isNull() || CDiagramPainter::DrawsVectors(p))) pVector->render(&p, QRectF(target));
    else if (!image.isNull()) p.drawImage(target, image);
}

void DrawCentredArt(QPainter& p, const QImage& image, QSvgRenderer* pVector, const CRect& box) {
    const QSize size = ArtSize(image, pVector);
    if (size.isEmpty()) return;
    int x = box.left + (box.Width() - size.width()) / 2;
    int y = box.top + (box.Height() - size.height()) / 2;
    DrawArt(p, image, pVector, QRect(QPoint(x, y), size));
}

// Screen pixels as canvas units at the painter's scale: marks keep their size at every zoom.
double Pixels(const QPainter& p, double pixels) {
    const double scale = std::sqrt(std::abs(p.worldTransform().determinant()));
    return scale > 0 ? pixels / scale : pixels;
}

// Module row geometry: the gap between module boxes is wider in heat-recovery projects, for three sizes.
int ModuleGap(const CVeliskDoc& doc) { return doc.IsHeatRecovery() ? 100 : 65; }
int ModuleLeft(size_t i, int nGap, int nRowLeft) { return nRowLeft + int(i) * (nGap + 80); }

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

// Cutting and measuring a label costs several text layouts, more than drawing it, and the same texts in
// the same boxes come back on every paint; so each is kept, relative to its box.
CDiagramPainter::CShownLabel CDiagramPainter::Shown(const QFontMetrics& metrics, const QString& strFont, const QRect& rc,
                                                    const QString& text, int flags) {
    if (m_shownLabels.size() > 50000) m_shownLabels.clear();
    const QString key = strFont + QLatin1Char('|') + QString::number(rc.width()) + QLatin1Char(',') +
                        QString::number(rc.height()) + QLatin1Char(',') + QString::number(flags) + QLatin1Char(',') + text;
    auto it = m_shownLabels.constFind(key);
    if (it == m_shownLabels.cend()) {
        // No text leaves its box: a line too long for it ends in "…" (the whole text is the hover tip).
        CShownLabel shown;
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const QString cut = metrics.elidedText(line, Qt::ElideRight, rc.width());
            if (cut != line) {
                line = cut;
                shown.m_bCut = true;
            }
        }
        shown.m_strShown = lines.join(QLatin1Char('\n'));
        shown.m_bands = MeasureLabel(metrics, rc, shown.m_strShown, flags);
        for (QRect& band : shown.m_bands) band.translate(-rc.topLeft());
        it = m_shownLabels.insert(key, shown);
    }
    CShownLabel shown = *it;
    for (QRect& band : shown.m_bands) band.translate(rc.topLeft());
    return shown;
}

std::vector<CDiagramPainter::CPlacedLabel> CDiagramPainter::PlaceLabels(const QFontMetrics& metrics, const QString& strFont,
                                                                        const std::vector<const CDeviceNode*>& nodes) {
    std::vector<CPlacedLabel> placed;
    for (const CDeviceNode* node : nodes) {
        for (CLabel& label : Labels(*node)) {
            CShownLabel shown = Shown(metrics, strFont, label.m_rc, label.m_strText, label.m_nFlags);
            placed.push_back({std::move(label), std::move(shown)});
        }
    }
    // Stacked outlets bring one node's name label close to the next node's model label: where two lines
    // would touch, the upper one moves to the top of its box and the lower one to the bottom of its box.
    // Decided over the whole tree, so a repaint of a part places its labels as a whole paint does.
    std::vector<size_t> stackable;
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].m_label.m_bStackable && placed[i].m_shown.m_bands.size() == 1) stackable.push_back(i);
    auto band = [&placed](size_t i) { return placed[i].m_shown.m_bands.front(); };
    std::sort(stackable.begin(), stackable.end(), [&](size_t a, size_t b) { return band(a).top() < band(b).top(); });
    std::vector<int> moves(placed.size(), 0);  // bit 1: up, bit 2: down
    for (size_t a = 0; a < stackable.size(); ++a) {
        const QRect upper = band(stackable[a]);
        for (size_t b = a + 1; b < stackable.size() && band(stackable[b]).top() <= upper.bottom() + 1; ++b) {
            const QRect lower = band(stackable[b]);
            if (lower.left() > upper.right() || upper.left() > lower.right()) continue;
            if (lower.top() <= upper.top()) continue;  // side by side on one line: neither moves
            moves[stackable[a]] |= 1;
            moves[stackable[b]] |= 2;
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        if (moves[i] != 1 && moves[i] != 2) continue;  // a label between two others stays where it is
        CLabel& label = placed[i].m_label;
        label.m_nFlags = WithVertical(label.m_nFlags, moves[i] == 1 ? Qt::AlignTop : Qt::AlignBottom);
        placed[i].m_shown = Shown(metrics, strFont, label.m_rc, label.m_strText, label.m_nFlags);
    }
    return placed;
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
    painter.save();
    painter.setFont(DiagramFont());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::vector<const CDeviceNode*> nodes;
    CollectNodes(root, nodes);
    for (const CDeviceNode* node : nodes)
        if (region.isNull() || Reaches(*node, region)) PaintShapes(painter, *node, pSelected);

    const QPaintDevice* device = painter.device();
    const QString font = painter.font().key() + QLatin1Char('@') + QString::number(device ? device->logicalDpiY() : 0);
    const std::vector<CPlacedLabel> labels = PlaceLabels(painter.fontMetrics(), font, nodes);
    auto reaches = [&region](const CPlacedLabel& label) {
        if (region.isNull()) return true;
        for (const QRect& band : label.m_shown.m_bands)
            if (band.adjusted(-2, -2, 2, 2).intersects(region)) return true;
        return false;
    };
    // Each text on a white ground of its lines' bands within its box; stacked labels were moved
    // apart, so a ground covers another text only where nodes themselves overlap (the later wins).
    for (const CPlacedLabel& label : labels) {
        if (!reaches(label)) continue;
        for (const QRect& band : label.m_shown.m_bands)
            painter.fillRect(band.adjusted(-1, -1, 1, 1).intersected(label.m_label.m_rc), Qt::white);
        painter.setPen(label.m_label.m_colour);
        painter.drawText(label.m_label.m_rc, label.m_label.m_nFlags | Qt::TextDontClip, label.m_shown.m_strShown);
    }
    painter.restore();
}

QRect CDiagramPainter::DrawnExtent(const CDeviceNode& root) {
    // A recording keeps the bounds of what was painted, texts by their fonts' metrics.
    QPicture picture;
    QPainter p(&picture);
    Paint(p, root, nullptr);
    p.end();
    return picture.boundingRect();
}

QString CDiagramPainter::CutTextAt(const CDeviceNode& root, const QPoint& point) {
    std::vector<const CDeviceNode*> nodes;
    CollectNodes(root, nodes);
    const QFont font = DiagramFont();
    for (const CPlacedLabel& label : PlaceLabels(QFontMetrics(font), font.key() + QLatin1String("@screen"), nodes)) {
        if (!label.m_shown.m_bCut) continue;
        for (const QRect& band : label.m_shown.m_bands)
            if (band.contains(point)) return label.m_label.m_strText;
    }
    return {};
}

void CDiagramPainter::CollectNodes(const CDeviceNode& node, std::vector<const CDeviceNode*>& nodes) const {
    // A tank outside the configuration is not part of the drawing at all.
    if (node.m_nKind == NODE_WATERTANK && !node.m_pControlInfo->m_bHasSizes) return;
    nodes.push_back(&node);
    if (node.m_pPipe && node.m_nKind != NODE_PIPE) CollectNodes(*node.m_pPipe, nodes);
    for (const auto& child : node.m_childList) CollectNodes(*child, nodes);
}

void CDiagramPainter::PaintShapes(QPainter& p, const CDeviceNode& node, const CDeviceNode* pSelected) {
    PaintConnectors(p, node);
    bool bSelected = &node == pSelected;
    if (node.m_nKind == NODE_PIPE) {
        if (bSelected) p.fillRect(Area(node.m_rcNode), Qt::blue);
        return;
    }
    // The white ground, the picture, then the frame: no picture ever covers its frame's edges.
    if (!node.m_bNoFrame) p.fillRect(Area(node.m_rcNode), Qt::white);
    PaintPicture(p, node);
    if (!node.m_bNoFrame) {
        p.setPen(QPen(bSelected ? Qt::red : Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Outline(node.m_rcNode));
    }
    // Selection outside the box, a problem inside it, each a few screen pixels apart from the frame
    // at every zoom: both stay visible on a selected node with a problem.
    p.setBrush(Qt::NoBrush);
    const QRectF frame = QRectF(Outline(node.m_rcNode));
    if (bSelected) {
        QPen halo(QColor(220, 0, 0), 2);
        halo.setCosmetic(true);
        p.setPen(halo);
        const double d = Pixels(p, 3);
        p.drawRect(frame.adjusted(-d, -d, d, d));
    }
    if (m_isMarked && m_isMarked(node)) {
        QPen mark(QColor(232, 89, 12), 3);
        mark.setCosmetic(true);
        p.setPen(mark);
        const double d = std::min(Pixels(p, 3.5), std::min(frame.width(), frame.height()) / 4);
        p.drawRect(frame.adjusted(d, d, -d, -d));
    }
    if (node.m_nKind == NODE_ODU) PaintModuleRowShapes(p, node);
}

bool CDiagramPainter::Reaches(const CDeviceNode& node, const QRect& region) const {
    const CRect& rc = node.m_rcNode;
    // The box with its frame, and the connectors: they run from the box to each child's left middle
    // (a joint's reach 10 beyond its box; a Venos outdoor unit's stub and a tank's pipe run further).
    QRect reach(rc.left - 1, rc.top - 1, rc.Width() + 2, rc.Height() + 2);
    for (const auto& child : node.m_childList) reach |= QRect(child->m_rcNode.left, MidY(child->m_rcNode), 1, 1);
    reach.adjust(-11, -11, 11, 11);
    if (node.m_nKind == NODE_ODU) reach.setRight(std::max(reach.right(), rc.right + 201));
    if (node.m_nKind == NODE_WATERTANK) reach.setLeft(std::min(reach.left(), rc.left - 161));
    if (reach.intersects(region)) return true;
    // The module row spans the top of the outdoor unit's area.
    if (const std::vector<CModuleConnection>* modules = ModuleRow(node)) {
        const int w = ModuleGap(m_doc);
        const int left = ModuleRowLeft(node);
        if (QRect(QPoint(ModuleLeft(0, w, left) - 21, 0), QPoint(ModuleLeft(modules->size(), w, left) + w + 91, 157)).intersects(region))
            return true;
    }
    return false;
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

const QImage& CDiagramPainter::OutdoorPicture(const std::string& strModel, QSvgRenderer** ppVector) {
    static const QImage none;
    if (ppVector) *ppVector = nullptr;
    if (strModel.empty()) return none;
    const CDeviceODUInfo* rec = m_doc.GetSystemList()->GetODURecord(strModel);
    if (!rec || rec->m_strPic_Name.empty()) return none;
    if (ppVector) *ppVector = m_bitmaps.VectorPicture(rec->m_strPic_Name);
    std::string error;
    const QImage& image = m_bitmaps.Picture(rec->m_strPic_Name, &error);
    if (!error.empty() && m_onPictureError) m_onPictureError(m_context.Text(183) + ":\n" + error);
    return image;
}

void CDiagramPainter::PaintPicture(QPainter& p, const CDeviceNode& node) {
    const CRect& rc = node.m_rcNode;
    auto centred = [&](int nId) { DrawCentredArt(p, m_bitmaps.Bitmap(nId), m_bitmaps.Vector(nId), rc); };
    switch (node.m_nKind) {
        case NODE_ODU: {
            QSvgRenderer* vector = nullptr;
            const QImage& picture = OutdoorPicture(node.GetModel(), &vector);
            if (!picture.isNull() || vector) {
                QRect room(rc.left + 1, rc.top + 1, rc.Width() - 2, rc.Height() - 2);
                DrawArt(p, picture, vector, FitInto(ArtSize(picture, vector), room));
            } else if (node.m_nBitmapId != -1) {
                // Until a model with its own picture is chosen the root shows its generic bitmap.
                centred(node.m_nBitmapId);
            }
            break;
        }
        case NODE_CHS: centred(BMP_SWITCHBOX); break;
        case NODE_HYDROBOX: centred(BMP_HYDROBOX); break;
        case NODE_WATERTANK: centred(BMP_WATERTANK); break;
        default:
            if (node.m_nBitmapId != -1) centred(DiagramBitmapId(node.m_nBitmapId));
            break;
    }
}

std::vector<CDiagramPainter::CLabel> CDiagramPainter::Labels(const CDeviceNode& node) const {
    std::vector<CLabel> labels;
    if (node.m_nKind == NODE_PIPE || node.m_nKind == NODE_EMPTY) return labels;  // a pipe's labels are its owner's
    constexpr int kOneLine = Qt::AlignCenter | Qt::TextSingleLine;
    auto add = [&labels](const CRect& rc, const QString& text, int flags, const QColor& colour, bool bStackable) {
        if (!text.isEmpty())
            labels.push_back({QRect(rc.left, rc.top, rc.Width(), rc.Height()), text, flags, colour, bStackable});
    };
    // Names and models are shown without control characters; the side text's line breaks are its own.
    for (const CNodeText& text : node.GetNodeTexts())
        add(text.m_rc, ShownText(text.m_strText), kOneLine, text.m_bRed ? QColor(255, 0, 0) : QColor(Qt::black),
            text.m_place != ENodeTextPlace::Extra);
    for (const CNodeText& text : ModuleRowTexts(node)) add(text.m_rc, ShownText(text.m_strText), kOneLine, Qt::black, false);
    CRect side = node.m_rcSideLabel;
    // The module row stands in the outdoor unit's side box: the capacities keep left of it.
    if (ModuleRow(node)) side.right = std::max(side.left, std::min(side.right, ModuleRowLeft(node) - 22));
    add(side, QString::fromStdString(SideText(node)),
        IsBranch(node) ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine) : (Qt::AlignLeft | Qt::AlignTop),
        Qt::black, false);
    return labels;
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

int CDiagramPainter::ModuleRowLeft(const CDeviceNode& root) const {
    // The row keeps its place unless the capacities (longer in imperial units) need more room
    // left of it: then it moves right, and they are written whole.
    constexpr int kRowLeft = 330, kGap = 22;
    int width = 0;
    const QFontMetrics metrics(DiagramFont());
    for (const QString& line : QString::fromStdString(SideText(root)).split('\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return std::max(kRowLeft, root.m_rcSideLabel.left + width + 4 + kGap);
}

std::vector<CNodeText> CDiagramPainter::ModuleRowTexts(const CDeviceNode& root) const {
    std::vector<CNodeText> texts;
    const std::vector<CModuleConnection>* modules = ModuleRow(root);
    if (!modules) return texts;
    auto add = [&texts](std::string text, const CRect& rc) {
        if (!text.empty()) texts.push_back({std::move(text), rc, ENodeTextPlace::Extra, false});
    };
    const int w = ModuleGap(m_doc);
    const int left = ModuleRowLeft(root);
    const size_t n = modules->size();
    for (size_t i = 0; i < n; ++i) {
        const int x0 = ModuleLeft(i, w, left);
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

void CDiagramPainter::PaintModuleRowShapes(QPainter& p, const CDeviceNode& root) {
    const std::vector<CModuleConnection>* modules = ModuleRow(root);
    if (!modules) return;
    const int w = ModuleGap(m_doc);
    const int left = ModuleRowLeft(root);
    const size_t n = modules->size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& module = (*modules)[i].m_strModel;
        const int x0 = ModuleLeft(i, w, left);
        p.fillRect(Area({x0, 22, x0 + 80, 102}), Qt::white);
        QSvgRenderer* vector = nullptr;
        const QImage& picture = OutdoorPicture(module, &vector);
        DrawArt(p, picture, vector, FitInto(ArtSize(picture, vector), QRect(x0 + 1, 23, 78, 78)));
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Outline({x0, 22, x0 + 80, 102}));
        if (i == 0) {
            p.drawLine(x0 + 40, 102, x0 + 40, 126);
            p.drawLine(x0 + 40, 126, x0 + w + 90, 126);
        } else {
            p.fillRect(Area({x0 + 10, 116, x0 + 70, 136}), Qt::white);
            DrawCentredArt(p, m_bitmaps.Bitmap(BMP_MODULE_JOINT), m_bitmaps.Vector(BMP_MODULE_JOINT), {x0 + 10, 116, x0 + 70, 136});
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(Outline({x0 + 10, 116, x0 + 70, 136}));
            p.drawLine(x0 + 40, 102, x0 + 40, 116);
            if (i + 1 < n) {
                p.drawLine(x0 + 70, 126, x0 + w + 90, 126);
            } else {
                // The last joint's outlet is the unit's main pipe: a short run that ends in an
                // arrow towards the system, not a line into empty space.
                const int end = x0 + 70 + 24;
                p.drawLine(x0 + 70, 126, end - 6, 126);
                const QPointF arrow[] = {{double(end), 126.5}, {end - 7.0, 122.5}, {end - 7.0, 130.5}};
                p.setBrush(Qt::black);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.drawPolygon(arrow, 3);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setBrush(Qt::NoBrush);
            }
        }
    }
}
