// Painting one 64-unit subsystem of the generated project (heat recovery: switch boxes, joints,
// hot-water generator): the diagram painter alone, and the report's picture with its pixel copy.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "BitmapLibrary.h"
#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "DiagramPictures.h"
#include "GeneratedProject.h"
#include "OffscreenPainting.h"
#include "model/SubAirConditionSystem.h"

namespace {
CGeneratorOptions OneSubsystem() {
    CGeneratorOptions options;
    options.m_nSubsystems = 1;
    options.m_nUnitsPerSubsystem = 64;
    return options;
}

// One 64-unit subsystem with the diagram painter over the build's bitmaps.
struct CPaintedSubsystem {
    COffscreenPainting m_painting;
    CGeneratedProject m_project{OneSubsystem()};
    const CDeviceNode& m_root = *m_project.Doc().GetSystemList()->m_subsystemList.front()->m_pRoot;
    CBitmapLibrary m_bitmaps{m_project.Context().ProgramDir(), "English"};
    CDiagramPainter m_painter{m_project.Doc(), m_bitmaps};
};

void BM_PaintSubsystem64(benchmark::State& state) {
    CPaintedSubsystem s;
    const CDeviceNode& root = s.m_root;
    QImage image(CRenderPictureProvider::PictureSize(root), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        s.m_painter.Paint(p, root, nullptr);
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_PaintSubsystem64)->Unit(benchmark::kMillisecond);

// A repaint of the diagram view fitted to a laptop-sized viewport: the whole tree, scaled.
void BM_PaintSubsystem64AtFit(benchmark::State& state) {
    CPaintedSubsystem s;
    const CDeviceNode& root = s.m_root;
    QImage image(1280, 720, QImage::Format_RGB32);
    const QRect extent = DiagramExtent(root);
    const double zoom = std::min(double(image.width()) / extent.width(), double(image.height()) / extent.height());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(zoom, zoom);
        s.m_painter.Paint(p, root, nullptr);
    }
    state.counters["zoom"] = zoom;
}
BENCHMARK(BM_PaintSubsystem64AtFit)->Unit(benchmark::kMillisecond);

void BM_PictureSubsystem64(benchmark::State& state) {
    COffscreenPainting painting;
    CGeneratedProject project(OneSubsystem());
    const CSubAirConditionSystem& sub = *project.Doc().GetSystemList()->m_subsystemList.front();
    CRenderPictureProvider pictures(project.Doc());
    CDiagramPicture picture;
    for (auto _ : state) benchmark::DoNotOptimize(pictures.PaintSubsystem(sub, picture));
}
BENCHMARK(BM_PictureSubsystem64)->Unit(benchmark::kMillisecond);

// A repaint of the diagram view at 100 % after an edit: a laptop-sized viewport in the middle of a
// 64-unit tree, clipped there as a widget's paint is, with only the nodes that reach into it drawn.
void BM_PaintSubsystem64Viewport(benchmark::State& state) {
    CPaintedSubsystem s;
    const CDeviceNode& root = s.m_root;
    QImage image(1280, 720, QImage::Format_RGB32);
    const QSize size = CRenderPictureProvider::PictureSize(root);
    const QRect viewport(QPoint((size.width() - image.width()) / 2, (size.height() - image.height()) / 2), image.size());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.translate(-viewport.topLeft());
        s.m_painter.Paint(p, root, nullptr, viewport.adjusted(-2, -2, 2, 2));
    }
}
BENCHMARK(BM_PaintSubsystem64Viewport)->Unit(benchmark::kMillisecond);
}  // namespace
