/*
 * Writes a CDiagramPicture as a 32-bit BMP. Both headers are filled little-endian in local arrays.
 * The pixel rows are then converted, bottom row first, into a reused chunk buffer and written
 * chunk by chunk. Each write goes through the given CBmpWriteFunction, or through fwrite when none
 * is given. A short write stops the loop, and the file is then closed and removed.
 */
#include "report/DiagramPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

bool WriteBmpFile(const std::string& path, const CDiagramPicture& picture, const CBmpWriteFunction& write) {
    if (picture.m_nWidth <= 0 || picture.m_nHeight <= 0) return false;
    const size_t nPixels = static_cast<size_t>(picture.m_nWidth) * static_cast<size_t>(picture.m_nHeight);
    if (picture.m_pixels.size() < nPixels) return false;
    const uint32_t nPixelBytes = static_cast<uint32_t>(nPixels * 4);

    uint8_t fileHeader[14] = {'B', 'M'};
    // The size is the pixel bytes plus the 54 header bytes, and offset 10 points past those
    // headers: 1000 × 800 pixels give 3,200,000 + 54 = 3,200,054.
    Put32(fileHeader + 2, nPixelBytes + 54);
    Put32(fileHeader + 10, 54);

    uint8_t infoHeader[40] = {};
    Put32(infoHeader + 0, 40);
    Put32(infoHeader + 4, static_cast<uint32_t>(picture.m_nWidth));
    Put32(infoHeader + 8, static_cast<uint32_t>(picture.m_nHeight));  // positive: rows bottom-up
    Put16(infoHeader + 12, 1);
    Put16(infoHeader + 14, 32);
    Put32(infoHeader + 20, nPixelBytes);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto doWrite = [&](const void* data, size_t size) {
        return write ? write(data, size, file) : std::fwrite(data, 1, size, file);
    };
    bool bOk = doWrite(fileHeader, sizeof fileHeader) == sizeof fileHeader &&
               doWrite(infoHeader, sizeof infoHeader) == sizeof infoHeader;
    // Bottom row first; each pixel as blue, green, red, unused. The rows go out through a buffer of
    // about a megabyte: a buffer of the whole picture (ten megabytes and more) costs more in fresh
    // memory than the copy it saves.
    const size_t nRowBytes = static_cast<size_t>(picture.m_nWidth) * 4;
    // 1 MiB divided by the row size, but at least one row: 1000-pixel rows of 4000 bytes give 262
    // rows per chunk, so 800 rows go out as 262, 262, 262 and 14.
    const size_t nRowsPerChunk = std::max<size_t>(1, (size_t(1) << 20) / nRowBytes);
    std::vector<uint8_t> chunk(std::min<size_t>(nRowsPerChunk, size_t(picture.m_nHeight)) * nRowBytes);
    for (int row = picture.m_nHeight - 1; bOk && row >= 0;) {
        uint8_t* dst = chunk.data();
        for (size_t n = 0; n < nRowsPerChunk && row >= 0; ++n, --row) {
            const uint32_t* src = picture.m_pixels.data() + static_cast<size_t>(row) * picture.m_nWidth;
            for (int col = 0; col < picture.m_nWidth; ++col) {
                // Clears the top byte, so 0x00RRGGBB is stored as blue, green, red, 0.
                Put32(dst, src[col] & 0x00FFFFFFu);
                dst += 4;
            }
        }
        const size_t nBytes = static_cast<size_t>(dst - chunk.data());
        bOk = doWrite(chunk.data(), nBytes) == nBytes;
    }
    if (std::fclose(file) != 0) bOk = false;
    if (!bOk) std::remove(path.c_str());
    return bOk;
}
