/*
 * Converts text between UTF-16 and UTF-8 and implements the little-endian reader and writer of the
 * project archive. CArchiveReader moves a cursor m_nPos through a byte buffer, and every read
 * calls Need first, so a short stream ends in CArchiveError carrying the byte position. Object
 * tags are checked against m_loadMap. That map gains one entry for each new class and one for each
 * object, in the same way that CArchiveWriter advances m_nMapCount, so an index the writer emits
 * names the same entry when read back.
 */
#include "base/Archive.h"

#include <cstring>

#include "base/Format.h"
#include "base/TextUtil.h"

namespace {

// These are the tag words. 0 is a missing object and 0xFFFF brings in a new class by name. A word
// with bit 0x8000 names an earlier class by index. 0x7FFF announces a dword tag, whose top bit
// 0x80000000 stands for the class bit.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// The framework's own limit on classes plus objects in one archive.
constexpr uint32_t kMaxMapCount = 0x3FFFFFFE;
// Class names longer than this were never written by the framework.
constexpr uint16_t kMaxClassName = 63;

}  // namespace

// A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 + (0x3D
// << 10) + 0x200 = 0x1F600. A lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Each decoded character advances by its own byte count. Code points from 0x10000 up are split
// into a pair: 0x1F600 - 0x10000 = 0xF600, which gives 0xD83D and 0xDE00.
std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const CUtf8Char c = DecodeUtf8At(text, i);
        uint32_t cp = c.m_ch;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += c.m_nBytes;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

void CArchiveReader::Fail(const std::string& what) const {
    // Every failure throws, so callers never receive a partly read value. The message ends with
    // the cursor position and the stream size.
    throw CArchiveError(what + StrFormat(" (at byte %zu of %zu)", m_nPos, m_nSize));
}

void CArchiveReader::Need(size_t count) const {
    // This compares against the bytes left instead of adding count to m_nPos, so a huge count
    // cannot wrap around and pass.
    if (count > m_nSize - m_nPos) Fail("unexpected end of the project data");
}

void CArchiveReader::ReadBytes(void* target, size_t count) {
    Need(count);
    if (count) std::memcpy(target, m_pData + m_nPos, count);
    m_nPos += count;
}

uint8_t CArchiveReader::ReadByte() {
    Need(1);
    return m_pData[m_nPos++];
}

uint16_t CArchiveReader::ReadWord() {
    Need(2);
    uint16_t v = static_cast<uint16_t>(m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8));
    m_nPos += 2;
    return v;
}

uint32_t CArchiveReader::ReadDword() {
    Need(4);
    uint32_t v = 0;
    // Bytes are assembled from the highest one down, so the byte at m_nPos is the least
    // significant: 01 00 00 00 reads as 1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_pData[m_nPos + static_cast<size_t>(i)];
    m_nPos += 4;
    return v;
}

int32_t CArchiveReader::ReadInt() { return static_cast<int32_t>(ReadDword()); }

bool CArchiveReader::ReadBool() {
    uint8_t b = ReadByte();
    if (b > 1) {
        // The cursor steps back so the reported position is that of the offending byte.
        --m_nPos;
        Fail("a yes/no value is neither 0 nor 1");
    }
    return b == 1;
}

float CArchiveReader::ReadFloat() {
    uint32_t bits = ReadDword();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double CArchiveReader::ReadDouble() {
    // The low dword comes first, the same order WriteDouble uses.
    uint64_t lo = ReadDword();
    uint64_t hi = ReadDword();
    uint64_t bits = lo | (hi << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void CArchiveReader::ReadDate(int32_t& nStatus, double& dValue) {
    nStatus = ReadInt();
    dValue = ReadDouble();
}

std::string CArchiveReader::ReadText() {
    // Length prefix: one byte below 0xFF; else a word, where 0xFFFE marks UTF-16 and starts the
    // prefix again; 0xFFFF escapes to a dword (and 0xFFFFFFFF to a qword).
    bool wide = false;
    // Example: FF FE FF 03 reads the 0xFF escape, then the word 0xFFFE (wide), then the byte 3, so
    // six bytes of three UTF-16 units follow. A plain 05 means five 8-bit characters.
    uint64_t length = ReadByte();
    if (length == 0xFF) {
        uint16_t w = ReadWord();
        if (w == 0xFFFE) {
            wide = true;
            length = ReadByte();
            if (length == 0xFF) w = ReadWord();
        }
        if (length == 0xFF) {
            length = w;
            if (w == 0xFFFF) {
                length = ReadDword();
                if (length == 0xFFFFFFFFu) {
                    uint64_t lo = ReadDword();
                    uint64_t hi = ReadDword();
                    length = lo | (hi << 32);
                }
            }
        }
    }
    const uint64_t bytes = wide ? length * 2 : length;
    // Testing length first matters: for a huge 64-bit length, length * 2 can wrap to a small
    // value, but length itself already exceeds Remaining().
    if (length > Remaining() || bytes > Remaining()) Fail("a text is longer than the rest of the project data");
    const uint8_t* p = m_pData + m_nPos;
    m_nPos += static_cast<size_t>(bytes);
    if (wide) {
        std::u16string units(static_cast<size_t>(length), u'\0');
        for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        return Utf8FromUtf16(units);
    }
    // 8-bit texts of the framework are in the writer's code page; without knowing it, read them
    // as Latin-1 so every byte survives as a character.
    std::string out;
    out.reserve(static_cast<size_t>(bytes));
    for (size_t i = 0; i < bytes; ++i) AppendUtf8(out, p[i]);
    return out;
}

uint32_t CArchiveReader::ReadCount(size_t nMinElementBytes) {
    uint64_t count = ReadWord();
    if (count == 0xFFFF) {
        count = ReadDword();
        if (count == 0xFFFFFFFFu) {
            uint64_t lo = ReadDword();
            uint64_t hi = ReadDword();
            count = lo | (hi << 32);
        }
    }
    if (nMinElementBytes == 0) nMinElementBytes = 1;
    // The bound divides instead of multiplying, so it cannot overflow. With 100 bytes left and
    // nMinElementBytes 2, at most 50 elements pass.
    if (count > Remaining() / nMinElementBytes) Fail(StrFormat("a list claims %llu elements, more than the project data can hold", static_cast<unsigned long long>(count)));
    return static_cast<uint32_t>(count);
}

uint32_t CArchiveReader::ReadIntCount(size_t nMinElementBytes) {
    int32_t count = ReadInt();
    // A negative int is refused here, before the unsigned comparison would turn it into a huge
    // value.
    if (count < 0) Fail(StrFormat("a negative count (%d)", count));
    if (nMinElementBytes == 0) nMinElementBytes = 1;
    if (static_cast<uint64_t>(count) > Remaining() / nMinElementBytes) Fail(StrFormat("a count of %d is more than the project data can hold", count));
    return static_cast<uint32_t>(count);
}

bool CArchiveReader::ReadObjectStart(std::string_view strClass) {
    const uint16_t tag = ReadWord();
    uint32_t obTag;
    if (tag == kBigObjectTag) {
        obTag = ReadDword();
    } else {
        // The class bit 0x8000 of a short tag moves to bit 31, so short and dword tags are tested
        // alike: 0x8003 becomes 0x80000003, which is class index 3.
        obTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag & 0xFFFFu);
    }
    if (!(obTag & kBigClassTag)) {
        // Without the class bit, the tag refers to an object. Only 0, the missing object, is
        // accepted.
        if (obTag == kNullTag) return false;
        Fail(obTag < m_loadMap.size() ? "an object is stored twice (shared or cyclic objects are not allowed)"
                                      : "an object refers to an index that was never stored");
    }
    std::string name;
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t length = ReadWord();
        if (length > kMaxClassName) Fail("a class name is too long");
        name.resize(length);
        ReadBytes(name.data(), length);
        // The name is read before the schema is checked, so the message can name the class.
        if (schema != 0) Fail(StrFormat("class %s has unknown schema %u", name.c_str(), schema));
        if (m_loadMap.size() >= kMaxMapCount) Fail("too many objects");
        m_loadMap.push_back(name);
    } else {
        const uint32_t index = obTag & ~kBigClassTag;
        // Index 0 and object entries (empty names) are refused, so a tag can never use the missing
        // object or an object as its class.
        if (index == 0 || index >= m_loadMap.size() || m_loadMap[index].empty()) Fail("an object refers to an unknown class index");
        name = m_loadMap[index];
    }
    if (name != strClass) {
        std::string shown;
        // Bytes outside printable ASCII appear as '?' in the message.
        for (char c : name) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
        Fail("unexpected class \"" + shown + "\" where " + std::string(strClass) + " belongs");
    }
    if (m_loadMap.size() >= kMaxMapCount) Fail("too many objects");
    // Every accepted object also takes an index, which keeps the numbering in step with the
    // writer's ++m_nMapCount.
    m_loadMap.emplace_back();  // the object itself
    return true;
}

CArchiveReader::CDepthGuard::CDepthGuard(CArchiveReader& reader) : m_reader(reader) {
    // The counter is undone before failing because a constructor that throws leaves no object
    // whose destructor would decrement it.
    if (++m_reader.m_nDepth > kMaxDepth) {
        --m_reader.m_nDepth;
        m_reader.Fail("objects are nested too deeply");
    }
}

// ---------------------------------------------------------------------------------------------

void CArchiveWriter::WriteBytes(const void* source, size_t count) {
    const auto* p = static_cast<const uint8_t*>(source);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

void CArchiveWriter::WriteByte(uint8_t value) { m_bytes.push_back(value); }

void CArchiveWriter::WriteWord(uint16_t value) {
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void CArchiveWriter::WriteDword(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void CArchiveWriter::WriteInt(int32_t value) { WriteDword(static_cast<uint32_t>(value)); }

void CArchiveWriter::WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteDword(bits);
}

void CArchiveWriter::WriteDouble(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteDword(static_cast<uint32_t>(bits));
    WriteDword(static_cast<uint32_t>(bits >> 32));
}

void CArchiveWriter::WriteDate(int32_t nStatus, double dValue) {
    WriteInt(nStatus);
    WriteDouble(dValue);
}

void CArchiveWriter::WriteText(std::string_view utf8) {
    const std::u16string units = Utf16FromUtf8(utf8);
    const size_t n = units.size();
    // The text is always written in the wide form: 0xFF, then the word 0xFFFE, then the unit
    // count. So "abc" becomes FF FE FF 03 61 00 62 00 63 00.
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    if (n < 0xFF) {
        WriteByte(static_cast<uint8_t>(n));
    } else {
        WriteByte(0xFF);
        if (n < 0xFFFE) {
            WriteWord(static_cast<uint16_t>(n));
        } else {
            WriteWord(0xFFFF);
            WriteDword(static_cast<uint32_t>(n));
        }
    }
    m_bytes.reserve(m_bytes.size() + 2 * n);
    for (char16_t u : units) WriteWord(static_cast<uint16_t>(u));
}

void CArchiveWriter::WriteCount(uint32_t count) {
    // Counts of 0xFFFF and above need the escape, because ReadCount treats a word of 0xFFFF as the
    // escape marker.
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(count);
    }
}

void CArchiveWriter::WriteObjectStart(std::string_view strClass) {
    auto it = m_classIndex.find(strClass);
    if (it == m_classIndex.end()) {
        // On first use the tag is 0xFFFF, then schema 0 (the only schema ReadObjectStart accepts),
        // then the name length and the name bytes.
        WriteWord(kNewClassTag);
        WriteWord(0);  // schema
        WriteWord(static_cast<uint16_t>(strClass.size()));
        WriteBytes(strClass.data(), strClass.size());
        // In a fresh writer the first class takes index 1 and its object 2, so the next object of
        // that class is tagged 0x8001.
        m_classIndex.emplace(std::string(strClass), m_nMapCount++);
    } else if (it->second < kBigObjectTag) {
        WriteWord(static_cast<uint16_t>(kClassTag | it->second));
    } else {
        // Indexes from 0x7FFF up no longer fit beside the class bit in a word, so 0x7FFF announces
        // a dword tag.
        WriteWord(kBigObjectTag);
        WriteDword(kBigClassTag | it->second);
    }
    ++m_nMapCount;  // the object itself
}

bool CUtf16Less::operator()(std::string_view a, std::string_view b) const {
    // Equal prefixes in UTF-8 are equal prefixes in UTF-16; only the first differing character matters.
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    while (i < n && a[i] == b[i]) ++i;
    // When one text is a prefix of the other, the shorter one sorts first, as it does in UTF-16.
    if (i == a.size() || i == b.size()) return a.size() < b.size();
    // Back up to the start of the differing character.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
    auto key = [](std::string_view s, size_t at) {
        const auto lead = static_cast<unsigned char>(s[at]);
        // Supplementary characters are surrogate pairs (0xD800..) in UTF-16, below U+E000..U+FFFF.
        if (lead >= 0xF0) return 0xD800u + lead;
        if (lead == 0xEE || lead == 0xEF) return 0xE000u + lead;
        return static_cast<unsigned>(lead);
    };
    const unsigned ka = key(a, i), kb = key(b, i);
    if (ka != kb) return ka < kb;
    // Equal keys mean the same lead byte, and from that point UTF-8 byte order agrees with UTF-16
    // order.
    return a.substr(i) < b.substr(i);
}
