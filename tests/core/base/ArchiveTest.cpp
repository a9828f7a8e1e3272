/*
 * Tests for the binary archive reader and writer and for the compound-file container that holds a
 * project's "Contents" stream. The archive tests fix the exact byte layout of texts, little-endian
 * scalars, counts and object tags. They also check that the reader throws CArchiveError whenever a
 * length, count, tag or nesting depth goes past what the data or the limits allow. The
 * compound-file tests work in a per-test temporary folder and check that a round trip returns the
 * same bytes. They also check that non-project files are refused, and that a failed save leaves
 * the previous file and no temporary file behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "base/Archive.h"
#include "base/CompoundFile.h"

namespace {

// Each int is cut to its low byte, so the tables can be written as plain int literals.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::string ReadTextFrom(const std::vector<uint8_t>& bytes) {
    CArchiveReader r(bytes.data(), bytes.size());
    std::string s = r.ReadText();
    // The reader must have consumed every byte, so each check also proves that the header length
    // was read exactly.
    EXPECT_TRUE(r.AtEnd());
    return s;
}

}  // namespace

TEST(Archive, TextEncodings) {
    // Empty text and the wide form with a one-byte length.
    CArchiveWriter w;
    // Even the empty text is written in the wide form: a three-byte marker followed by a one-byte
    // length of 0.
    w.WriteText("");
    EXPECT_EQ(w.Bytes(), Bytes({0xFF, 0xFE, 0xFF, 0x00}));
    // The length counts UTF-16 units, not bytes: 2 here means four data bytes, which come back as
    // UTF-8.
    EXPECT_EQ(ReadTextFrom(Bytes({0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 0x34, 0x6C})), "A\xE6\xB0\xB4");  // "A水"
    // 8-bit forms of the framework: short, word length, and Latin-1 bytes.
    EXPECT_EQ(ReadTextFrom(Bytes({0x03, 'a', 'b', 'c'})), "abc");
    // After 0xFF, a two-byte little-endian length follows; the 8-bit byte 0xE9 is widened to a
    // two-byte UTF-8 sequence.
    EXPECT_EQ(ReadTextFrom(Bytes({0xFF, 0x02, 0x00, 'x', 0xE9})), "x\xC3\xA9");
    // Surrogate pair and an unpaired surrogate.
    EXPECT_EQ(ReadTextFrom(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE})), "\xF0\x9F\x98\x80");
    // A lone high surrogate comes back as the UTF-8 replacement character U+FFFD instead of
    // causing an error.
    EXPECT_EQ(ReadTextFrom(Bytes({0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xD8})), "\xEF\xBF\xBD");
}

TEST(Archive, LongTextsUseTheWordAndDwordLengths) {
    for (size_t n : {size_t{254}, size_t{255}, size_t{0xFFFD}, size_t{0xFFFE}, size_t{70000}}) {
        CArchiveWriter w;
        std::string text(n, 'q');
        w.WriteText(text);
        const auto& b = w.Bytes();
        // The header size comes from the length form: n=254 uses a one-byte length (4 + 508 = 512
        // bytes), n=255 up to 0xFFFD uses a word (6 bytes), and 0xFFFE or more uses a dword (10
        // bytes).
        size_t header = n < 0xFF ? 4 : n < 0xFFFE ? 6 : 10;
        ASSERT_EQ(b.size(), header + 2 * n) << n;
        EXPECT_EQ(ReadTextFrom(b), text) << n;
    }
}

TEST(Archive, RefusesTextsLongerThanTheData) {
    // Each buffer declares more text than it holds, down to a lone length marker with nothing
    // after it.
    for (auto bytes : {Bytes({0x05, 'a'}), Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}),
                       Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                       Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}), Bytes({0xFF})}) {
        CArchiveReader r(bytes.data(), bytes.size());
        EXPECT_THROW(r.ReadText(), CArchiveError);
    }
}

TEST(Archive, ScalarsAreLittleEndianAndRoundTrip) {
    CArchiveWriter w;
    w.WriteInt(-2);
    w.WriteWord(0x1234);
    w.WriteBool(true);
    w.WriteFloat(27.5f);
    w.WriteDouble(-0.1);
    w.WriteDate(0, 45000.5);
    // The first seven bytes are -2 as four little-endian bytes, the word with its low byte first,
    // and a bool stored as 1.
    EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + 7), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 1}));
    CArchiveReader r(w.Bytes().data(), w.Bytes().size());
    EXPECT_EQ(r.ReadInt(), -2);
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadFloat(), 27.5f);
    EXPECT_EQ(r.ReadDouble(), -0.1);
    int32_t status = -1;
    double date = 0;
    r.ReadDate(status, date);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(date, 45000.5);
    EXPECT_TRUE(r.AtEnd());
    // Reading past the end throws instead of returning zero.
    EXPECT_THROW(r.ReadByte(), CArchiveError);
    auto two = Bytes({2});
    CArchiveReader rb(two.data(), two.size());
    // A bool byte of 2 is refused rather than read as true.
    EXPECT_THROW(rb.ReadBool(), CArchiveError);
}

TEST(Archive, ObjectTagsShareOneIndexForClassesAndObjects) {
    CArchiveWriter w;
    w.WriteObjectStart("CA");  // class 1, object 2
    w.WriteObjectStart("CB");  // class 3, object 4
    w.WriteObjectStart("CA");  // class tag 0x8001, object 5
    w.WriteNullObject();
    // A new class is written as a 0xFFFF marker, a zero schema word, a two-byte name length and
    // the name. The repeated "CA" is written only as a class reference, and the null object as a
    // zero word.
    EXPECT_EQ(w.Bytes(), Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'A', 0xFF, 0xFF, 0, 0, 2, 0, 'C', 'B', 0x01, 0x80, 0, 0}));
    CArchiveReader r(w.Bytes().data(), w.Bytes().size());
    EXPECT_TRUE(r.ReadObjectStart("CA"));
    EXPECT_TRUE(r.ReadObjectStart("CB"));
    EXPECT_TRUE(r.ReadObjectStart("CA"));
    // The null-object tag reads as false.
    EXPECT_FALSE(r.ReadObjectStart("CA"));
}

TEST(Archive, BigIndexClassTagIsAccepted) {
    // 0x7FFF then a dword with the class bit: class index 1.
    auto b = Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'A', 0xFF, 0x7F, 0x01, 0, 0, 0x80});
    CArchiveReader r(b.data(), b.size());
    EXPECT_TRUE(r.ReadObjectStart("CA"));
    EXPECT_TRUE(r.ReadObjectStart("CA"));
}

TEST(Archive, RefusesBadObjectTags) {
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"unknown class", Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'X'})},
        {"schema 1", Bytes({0xFF, 0xFF, 1, 0, 2, 0, 'C', 'A'})},
        {"class index never stored", Bytes({0x05, 0x80})},
        {"class index that is an object", Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'A', 0x02, 0x80})},
        {"reference to an object already read", Bytes({0xFF, 0xFF, 0, 0, 2, 0, 'C', 'A', 0x02, 0x00})},
        {"object index never stored", Bytes({0x09, 0x00})},
        {"big object reference", Bytes({0xFF, 0x7F, 0x09, 0, 0, 0})},
        {"class name too long", Bytes({0xFF, 0xFF, 0, 0, 0xFF, 0x7F})},
        {"truncated class name", Bytes({0xFF, 0xFF, 0, 0, 5, 0, 'C'})},
    };
    for (const Case& c : cases) {
        CArchiveReader r(c.bytes.data(), c.bytes.size());
        // Tags are read until one reads as false; each case must throw before that happens.
        EXPECT_THROW({ while (r.ReadObjectStart("CA")) {} }, CArchiveError) << c.name;
    }
}

TEST(Archive, CountsAreCheckedAgainstTheRestOfTheData) {
    CArchiveWriter w;
    w.WriteCount(3);
    w.WriteCount(70000);
    EXPECT_EQ(w.Bytes(), Bytes({3, 0, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    CArchiveReader r(w.Bytes().data(), w.Bytes().size());
    // Reading the first count uses two bytes and leaves six, so 3 × 2 fits exactly.
    EXPECT_EQ(r.ReadCount(2), 3u);      // six bytes are left: room for three two-byte elements
    // The second count reads as 0xFFFF followed by a dword of 0x00011170, which is 70000, and no
    // bytes are left for its elements.
    EXPECT_THROW(r.ReadCount(1), CArchiveError);  // nothing left for 70000 elements
}

TEST(Archive, NestingIsLimited) {
    auto b = Bytes({0});
    CArchiveReader r(b.data(), b.size());
    // The guards are kept alive in the vector, so the depth keeps rising until it reaches the
    // limit.
    std::vector<std::unique_ptr<CArchiveReader::CDepthGuard>> guards;
    for (int i = 0; i < CArchiveReader::kMaxDepth; ++i) guards.push_back(std::make_unique<CArchiveReader::CDepthGuard>(r));
    // Guard number kMaxDepth + 1 is refused.
    EXPECT_THROW(CArchiveReader::CDepthGuard extra(r), CArchiveError);
}

// ---------------------------------------------------------------------------------------------

class CompoundFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name includes the process id and the test name, so parallel runs and
        // different tests never share a folder.
        m_dir = std::filesystem::temp_directory_path() / ("velisk-cf-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // Owner permissions are restored first, because FailedSaveKeepsThePreviousFile removes
        // write permission and remove_all would otherwise fail.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(CompoundFileTest, WritesAndReadsTheContentsStream) {
    std::vector<uint8_t> contents(100000);
    // Multiplying by 7 gives a repeating but non-constant pattern, so any misplaced block would
    // change the bytes that come back.
    for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<uint8_t>(i * 7);
    std::string path = (m_dir / "a.qvp").string(), error;
    ASSERT_TRUE(WriteContentsStream(path, contents, error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadContentsStream(path, back, error)) << error;
    EXPECT_EQ(back, contents);
    // Small streams live in the mini stream of the compound file; they must read back too.
    ASSERT_TRUE(WriteContentsStream(path, {1, 2, 3}, error)) << error;
    ASSERT_TRUE(ReadContentsStream(path, back, error)) << error;
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(CompoundFileTest, RefusesFilesThatAreNotProjectFiles) {
    std::string error;
    std::vector<uint8_t> back;
    EXPECT_FALSE(ReadContentsStream((m_dir / "missing.qvp").string(), back, error));
    // A directory path must fail as well.
    EXPECT_FALSE(ReadContentsStream(m_dir.string(), back, error));
    std::string text = (m_dir / "text.qvp").string();
    std::ofstream(text) << "this is not a compound file";
    EXPECT_FALSE(ReadContentsStream(text, back, error));
    EXPECT_FALSE(error.empty());
    // A compound file without "Contents" (an empty one).
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildCompoundFile({9, 9}, file, error));
    // Rename the stream in the directory entry: "Contents" in UTF-16 becomes "Xontents".
    const char16_t* name = u"Contents";
    // The search looks for 16 bytes: the eight char16_t units of the stream name as they lie in
    // host memory.
    auto it = std::search(file.begin(), file.end(), reinterpret_cast<const uint8_t*>(name), reinterpret_cast<const uint8_t*>(name) + 16);
    ASSERT_NE(it, file.end());
    *it = 'X';
    EXPECT_FALSE(ReadContentsStreamFromMemory(file.data(), file.size(), back, error));
    EXPECT_NE(error.find("Contents"), std::string::npos) << error;
}

TEST_F(CompoundFileTest, FailedSaveKeepsThePreviousFile) {
    std::string path = (m_dir / "keep.qvp").string(), error;
    ASSERT_TRUE(WriteContentsStream(path, {1, 2, 3}, error)) << error;
    // Root ignores the missing write bit, so the save would succeed and the test could prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    // Without write permission on the folder no new file can be created there, so the save must
    // fail before the old file is touched.
    EXPECT_FALSE(WriteContentsStream(path, {4, 5, 6}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadContentsStream(path, back, error)) << error;
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(CompoundFileTest, TargetThatCannotBeReplacedLeavesNoTemporaryFile) {
    std::string path = (m_dir / "sub").string(), error;
    std::filesystem::create_directories(path);
    // The target is a directory, so the final replace fails; the temporary file must still be
    // removed, which the count of 1 checks.
    EXPECT_FALSE(WriteContentsStream(path, {1}, error));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(CompoundFileTest, WriteThatRunsOutOfSpaceKeepsThePreviousFile) {
    std::string path = (m_dir / "full.qvp").string(), error;
    ASSERT_TRUE(WriteContentsStream(path, {1, 2, 3}, error)) << error;
    // A file-size limit makes write() fail like a full disk does, also for root.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going past the limit makes write() return an error instead of
    // killing the test process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 200000 bytes is far beyond the 4096-byte limit, so the write fails part way through.
    bool ok = WriteContentsStream(path, std::vector<uint8_t>(200000, 7), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadContentsStream(path, back, error)) << error;
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1);
}
