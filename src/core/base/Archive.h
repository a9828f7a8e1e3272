#pragma once
// The project archive: little-endian values, length-prefixed texts, OLE dates and the
// persistent-object tags of the original framework. Project files come from other people, so
// the reader checks every length, count, index and nesting level against what the stream holds
// and fails with CArchiveError instead of trusting the file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CArchiveError : public std::runtime_error {
public:
    explicit CArchiveError(const std::string& what) : std::runtime_error(what) {}
};

// UTF-16 code units <-> UTF-8. Unpaired surrogates become U+FFFD; invalid UTF-8 bytes as well.
std::string Utf8FromUtf16(const std::u16string& text);
std::u16string Utf16FromUtf8(std::string_view text);

class CArchiveReader {
public:
    // Deeper trees than this are refused: no real project comes near it, and the reader recurses.
    static constexpr int kMaxDepth = 200;

    CArchiveReader(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}

    int32_t ReadInt();
    uint16_t ReadWord();
    uint8_t ReadByte();
    bool ReadBool();  // exactly 0 or 1
    float ReadFloat();
    double ReadDouble();
    // A date: int status (0 valid), then the OLE automation date as a double.
    void ReadDate(int32_t& nStatus, double& dValue);
    std::string ReadText();  // UTF-8; the stored form may be UTF-16 or 8-bit
    void ReadBytes(void* target, size_t count);

    // Element count of an object list; refused when the rest of the stream cannot hold that many
    // elements of at least nMinElementBytes each.
    uint32_t ReadCount(size_t nMinElementBytes = 2);
    // An int used as a count (number of entries, names …), checked the same way.
    uint32_t ReadIntCount(size_t nMinElementBytes);

    // Reads an object tag. Returns true when a new object of exactly class strClass follows,
    // false for a missing object (tag 0). Any other class, an unknown class index or a reference
    // to an object already read (the project holds no shared objects) is refused.
    bool ReadObjectStart(std::string_view strClass);

    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    bool AtEnd() const { return m_nPos == m_nSize; }

    // Nesting guard for recursive object reads.
    class CDepthGuard {
    public:
        explicit CDepthGuard(CArchiveReader& reader);
        ~CDepthGuard() { --m_reader.m_nDepth; }
        CDepthGuard(const CDepthGuard&) = delete;
        CDepthGuard& operator=(const CDepthGuard&) = delete;
    private:
        CArchiveReader& m_reader;
    };

    [[noreturn]] void Fail(const std::string& what) const;

private:
    void Need(size_t count) const;
    uint32_t ReadDword();

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    int m_nDepth = 0;
    // Index 0 is the missing object; then classes and objects in order of first appearance.
    // A class entry holds its name, an object entry an empty text.
    std::vector<std::string> m_loadMap{std::string()};
};

class CArchiveWriter {
public:
    void WriteInt(int32_t value);
    void WriteWord(uint16_t value);
    void WriteByte(uint8_t value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteDate(int32_t nStatus, double dValue);
    void WriteText(std::string_view utf8);  // always the UTF-16 form
    void WriteBytes(const void* source, size_t count);
    void WriteCount(uint32_t count);
    // Tag of a new object of class strClass (the class itself on first use, its index afterwards).
    void WriteObjectStart(std::string_view strClass);
    void WriteNullObject() { WriteWord(0); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void WriteDword(uint32_t value);

    std::vector<uint8_t> m_bytes;
    std::map<std::string, uint32_t, std::less<>> m_classIndex;
    uint32_t m_nMapCount = 1;
};

// Orders texts by their UTF-16 code units, the order the original program's maps keep
// (it differs from UTF-8 byte order only for characters beyond U+FFFF).
struct CUtf16Less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
