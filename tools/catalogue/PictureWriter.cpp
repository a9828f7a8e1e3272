/*
 * Draws the picture of an outdoor unit chosen by its name and writes it both as a PNG file and as
 * an SVG beside it. CCanvas records every shape twice, into an RGB pixel buffer and as an SVG
 * element, so the two files show the same drawing. The PNG is assembled by hand: scanlines with a
 * filter byte, wrapped in stored (uncompressed) zlib blocks with an Adler-32 sum, then cut into
 * chunks that each carry a CRC-32. WriteOutdoorPicture picks the layout, draws it and writes both
 * files.
 */
#include "PictureWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// A scanline is 1 + 3 × 160 = 481 bytes, so a picture's raw data is 120 × 481 = 57,720 bytes.
constexpr int kWidth = 160, kHeight = 120;

struct CRgb {
    uint8_t r, g, b;
};

// Eight bytes hold '#', six hex digits and the terminator: {255, 0, 16} gives "#ff0010".
std::string SvgColour(CRgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Pixels for the PNG and, shape by shape, the same drawing as SVG: the diagram draws the SVG
// where it is magnified, printed or on a high-density screen.
class CCanvas {
public:
    // Every pixel starts white; the SVG gets its white background from Svg.
    CCanvas() : m_pixels(static_cast<size_t>(kWidth * kHeight), CRgb{255, 255, 255}) {}
    // Covers the half-open ranges x0 ≤ x < x1 and y0 ≤ y < y1. The pixels are clipped to the
    // canvas, while the SVG keeps the unclipped coordinates.
    void Rect(int x0, int y0, int x1, int y1, CRgb c) {
        m_svg += "<rect x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(y0) + "\" width=\"" + std::to_string(x1 - x0) +
                 "\" height=\"" + std::to_string(y1 - y0) + "\" fill=\"" + SvgColour(c) + "\"/>\n";
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) m_pixels[static_cast<size_t>(y * kWidth + x)] = c;
    }
    void Disc(int cx, int cy, int r, CRgb c) {
        // The pixel disc reaches the centres of the pixels within r; its edge lies half a pixel further.
        m_svg += "<circle cx=\"" + std::to_string(cx) + ".5\" cy=\"" + std::to_string(cy) + ".5\" r=\"" + std::to_string(r) +
                 ".5\" fill=\"" + SvgColour(c) + "\"/>\n";
        // With r = 2 this paints 13 pixels: 5 on the centre row, 3 on each neighbouring row and 1
        // at each tip.
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    m_pixels[static_cast<size_t>(y * kWidth + x)] = c;
    }
    // A casing with a grille and one fan per module.
    void Module(int x0, int x1, int fans) {
        const CRgb casing{226, 230, 234}, edge{120, 128, 136}, grille{70, 78, 86}, hub{160, 168, 176};
        // The casing is drawn 2 pixels inside the edge colour, which leaves a 2-pixel frame.
        Rect(x0, 14, x1, 108, edge);
        Rect(x0 + 2, 16, x1 - 2, 106, casing);
        // For Module(12, 78, 2): min(33 − 6, 20 + 8) = 27, and fan centres at y = 16 + 90/4 = 38
        // and 16 + 270/4 = 83.
        int fanR = std::min((x1 - x0) / 2 - 6, 40 / fans + 8);
        for (int i = 0; i < fans; ++i) {
            int cy = 16 + (90 * (2 * i + 1)) / (2 * fans);
            Disc((x0 + x1) / 2, cy, fanR, grille);
            Disc((x0 + x1) / 2, cy, fanR / 4, hub);
        }
        // The bottom band is drawn after the fans, so it covers whatever part of a fan reaches
        // down to it.
        Rect(x0 + 2, 100, x1 - 2, 106, edge);
    }
    // PNG scanlines: each row starts with filter type 0, followed by its pixels as r, g, b bytes.
    std::vector<uint8_t> Raw() const {
        std::vector<uint8_t> raw;
        raw.reserve(static_cast<size_t>(kHeight * (1 + 3 * kWidth)));
        for (int y = 0; y < kHeight; ++y) {
            raw.push_back(0);  // no filter
            for (int x = 0; x < kWidth; ++x) {
                const CRgb& p = m_pixels[static_cast<size_t>(y * kWidth + x)];
                raw.insert(raw.end(), {p.r, p.g, p.b});
            }
        }
        return raw;
    }
    // The white background goes first and the shapes follow in drawing order, so later shapes
    // cover earlier ones just as they overwrite pixels.
    std::string Svg() const {
        const std::string w = std::to_string(kWidth), h = std::to_string(kHeight);
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
               "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<rect width=\"" + w + "\" height=\"" + h +
               "\" fill=\"#ffffff\"/>\n" + m_svg + "</svg>\n";
    }

private:
    std::vector<CRgb> m_pixels;
    std::string m_svg;
};

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // The 256-entry table of the reflected CRC-32 polynomial used by PNG, built once on first use.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The value is inverted on entry and on exit, so passing an earlier result as crc continues
    // that checksum.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG stores its integers big-endian.
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length field counts only the data, while the CRC covers the type and the data but not the
// length.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBE32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBE32(png, Crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks: no compression library needed for a few small pictures.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    // 0x78 0x01 is a zlib header for deflate with a 32 K window. Each stored block is a final-flag
    // byte (block type 00), then LEN and its complement NLEN, little-endian, then at most 65,535
    // raw bytes.
    std::vector<uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    // A do-while so that even empty input gets one final block; the 57,720 bytes of a picture fit
    // in a single final block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    // Adler-32 over the uncompressed bytes, appended big-endian as zlib requires.
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    PutBE32(z, (b << 16) | a);
    return z;
}
}  // namespace

bool WriteOutdoorPicture(const std::string& path, const std::string& name) {
    CCanvas canvas;
    // The checks run in order, so a name containing both "mini" and "double" gets the mini layout;
    // a name matching none gets a single two-fan module.
    if (name.find("mini") != std::string::npos) {
        canvas.Module(45, 115, 1);
    } else if (name.find("double") != std::string::npos) {
        canvas.Module(12, 78, 2), canvas.Module(82, 148, 2);
    } else if (name.find("triple") != std::string::npos) {
        canvas.Module(4, 54, 2), canvas.Module(55, 105, 2), canvas.Module(106, 156, 2);
    } else if (name.find("venos") != std::string::npos) {
        canvas.Module(10, 85, 2);
        canvas.Rect(100, 30, 150, 108, CRgb{120, 128, 136});  // hot-water tank
        canvas.Rect(102, 32, 148, 106, CRgb{214, 90, 60});
    } else {
        canvas.Module(40, 120, 2);
    }
    // The fixed 8-byte PNG signature.
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBE32(header, kWidth), PutBE32(header, kHeight);
    // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace methods all
    // 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", StoredZlib(canvas.Raw()));
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing before testing makes a failed final flush show up in the stream state.
    out.close();
    // A name without an extension gives "", and then only the PNG is written.
    const std::string svg = VectorTwinPath(path);
    // A picture named .svg itself keeps what was written as its own name; it has no twin.
    if (svg.empty() || svg == path) return static_cast<bool>(out);
    std::ofstream vector(svg, std::ios::binary);
    vector << canvas.Svg();
    vector.close();
    // Both streams must have written successfully.
    return out && vector;
}

std::string VectorTwinPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // The dot must lie after the last '/' or '\\': "a/odu.png" gives "a/odu.svg", while
    // "pics.v2/odu" gives "".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(0, dot) + ".svg";
}
