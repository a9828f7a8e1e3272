/*
 * Writes a picture as an uncompressed 32-bit BMP: a 14-byte file header, a 40-byte info header and
 * the pixels, all little-endian through Put16 and Put32. The pixel block is built fully in memory,
 * then the three parts go out through the caller's write function, or through fwrite when none is
 * given. Any short write or failed close removes the file, so a partly written file does not stay
 * behind.
 */
#include "output/DiagramPicture.h"

#include <cstring>
#include <memory>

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
    // The file size is the pixel bytes plus the 54 header bytes: a 100 × 50 picture has 20000
    // pixel bytes and a file of 20054.
    Put32(fileHeader + 2, nPixelBytes + 54);
    Put32(fileHeader + 10, 54);

    uint8_t infoHeader[40] = {};
    Put32(infoHeader + 0, 40);
    Put32(infoHeader + 4, static_cast<uint32_t>(picture.m_nWidth));
    Put32(infoHeader + 8, static_cast<uint32_t>(picture.m_nHeight));  // positive: rows bottom-up
    Put16(infoHeader + 12, 1);
    Put16(infoHeader + 14, 32);
    Put32(infoHeader + 20, nPixelBytes);

    // Bottom row first; each pixel as blue, green, red, unused. Every byte is written below, so the
    // buffer (ten megabytes and more) is not cleared first.
    std::unique_ptr<uint8_t[]> pixels = std::make_unique_for_overwrite<uint8_t[]>(nPixelBytes);
    uint8_t* dst = pixels.get();
    for (int row = picture.m_nHeight - 1; row >= 0; --row) {
        const uint32_t* src = picture.m_pixels.data() + static_cast<size_t>(row) * picture.m_nWidth;
        for (int col = 0; col < picture.m_nWidth; ++col) {
            // The mask zeroes the top byte, so a pixel 0xFF336699 is written as the bytes 99 66 33
            // 00.
            Put32(dst, src[col] & 0x00FFFFFFu);
            dst += 4;
        }
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto doWrite = [&](const void* data, size_t size) {
        return write ? write(data, size, file) : std::fwrite(data, 1, size, file);
    };
    bool bOk = doWrite(fileHeader, sizeof fileHeader) == sizeof fileHeader &&
               doWrite(infoHeader, sizeof infoHeader) == sizeof infoHeader &&
               doWrite(pixels.get(), nPixelBytes) == nPixelBytes;
    // Buffered bytes are flushed on close, so a failing close counts as a failed write.
    if (std::fclose(file) != 0) bOk = false;
    if (!bOk) std::remove(path.c_str());
    return bOk;
}
