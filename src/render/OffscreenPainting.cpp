#include "OffscreenPainting.h"

#include <QGuiApplication>

#include <cstdlib>

COffscreenPainting::COffscreenPainting() {
    if (QGuiApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // 0: a platform the user chose stays
    m_pApp = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

COffscreenPainting::~COffscreenPainting() = default;
