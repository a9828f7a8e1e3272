#pragma once
// The report's diagram pictures. The diagram painter lives in the render layer, so core asks a
// provider (implemented by the GUI and the command line) for the painted pixels and writes the BMP.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CSubAirConditionSystem;

struct CDiagramPicture {
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels;  // 0x00RRGGBB, rows from the top
};

// The few pictures a run has in flight, used again: fresh memory of a picture's size (ten megabytes
// and more) costs more than painting it.
class CPicturePool {
public:
    CDiagramPicture Take() {
        if (m_spare.empty()) return {};
        CDiagramPicture picture = std::move(m_spare.back());
        m_spare.pop_back();
        return picture;
    }
    void Give(CDiagramPicture picture) { m_spare.push_back(std::move(picture)); }

private:
    std::vector<CDiagramPicture> m_spare;
};

class CDiagramPictureProvider {
public:
    virtual ~CDiagramPictureProvider() = default;
    // Paints the subsystem on white at the diagram's scroll size; false (or an empty picture)
    // when the tree has no extent, and then no file is written.
    virtual bool PaintSubsystem(const CSubAirConditionSystem& subsystem, CDiagramPicture& picture) = 0;
};

// The three writes of a BMP file go through this, so a failing disk can be simulated.
using CBmpWriteFunction = std::function<size_t(const void* data, size_t size, FILE* file)>;

// A 32-bit bottom-up BMP (14-byte file header, 40-byte information header, pixel rows). When a
// write fails or falls short the partial file is removed and false returned.
bool WriteBmpFile(const std::string& path, const CDiagramPicture& picture, const CBmpWriteFunction& write = {});
