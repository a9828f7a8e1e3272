#pragma once
// Painting without a window system: a QGuiApplication on the "offscreen" platform, made only where
// pictures are drawn (the command line's report, benchmarks) so that nothing else starts Qt.
#include <memory>

class QGuiApplication;

class COffscreenPainting {
public:
    // Chooses the offscreen platform unless QT_QPA_PLATFORM already names one; an application
    // object that already exists is used as it is.
    COffscreenPainting();
    ~COffscreenPainting();
    COffscreenPainting(const COffscreenPainting&) = delete;
    COffscreenPainting& operator=(const COffscreenPainting&) = delete;

private:
    int m_argc = 1;
    char m_szName[16] = "velisk";
    char* m_argv[2] = {m_szName, nullptr};
    std::unique_ptr<QGuiApplication> m_pApp;
};
