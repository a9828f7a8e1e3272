#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <set>
#include <thread>

#include "HostileNames.h"
#include "../output/OutputFixture.h"
#include "base/TextUtil.h"
#include "cad/BlockLibrary.h"
#include "cad/CadExporter.h"
#include "cad/DrawingFiles.h"
#include "cad/DrawingRecord.h"
#include "cad/DxfWriter.h"
#include "output/OutputFile.h"

namespace {
class DrawingSinkTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Folder().Path() + "dwg/ENG");
        for (const char* block :
             {"IDU.dwg", "BRH-2.dwg", "SigODU_1.dwg", "FUSE.DWG", "ElectricLine.dwg", "title.dwg", "foot.dwg"})
            WriteFileBytes(Folder().Path() + "dwg/ENG/" + block, "block");
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-B");
        AddJointSubsystem("S2", "ODU-1", "IDU-A", "IDU-A");
    }
};

size_t Count(const std::vector<CDrawingEntity>& entities, CDrawingEntity::EKind kind) {
    size_t n = 0;
    for (const CDrawingEntity& e : entities) n += e.m_kind == kind;
    return n;
}
}  // namespace

// The script behind the fan-out, next to the recorder, is the script written alone; the recorder
// gets one drawing per subsystem holding the inserts the script writes (every block file is there).
TEST_F(DrawingSinkTest, FanOutFeedsTheScriptUnchangedAndRecordsOneDrawingPerSubsystem) {
    CCadExporter alone(Context(), "");
    ASSERT_TRUE(alone.WriteScript(Project(), WorkFilePath(Folder().Path(), "alone.scr")));

    CCadExporter exporter(Context(), "");
    CScrMan scr;
    ASSERT_TRUE(scr.Open(WorkFilePath(Folder().Path(), "both.scr")));
    std::vector<CRecordedDrawing> drawings;
    CDrawingRecorder recorder([&](const CRecordedDrawing& d) { drawings.push_back(d); });
    CDrawingFanOut fanOut;
    fanOut.Add(scr);
    fanOut.Add(recorder);
    exporter.Draw(Project(), fanOut);
    ASSERT_TRUE(scr.Close());

    const std::string script = ReadFileBytes(WorkFile("alone.scr"));
    EXPECT_EQ(ReadFileBytes(WorkFile("both.scr")), script);
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].m_strName, "S1");
    EXPECT_EQ(drawings[1].m_strName, "S2");
    size_t nInserts = 0;
    for (size_t at = script.find("_INSERT"); at != std::string::npos; at = script.find("_INSERT", at + 1)) ++nInserts;
    EXPECT_EQ(Count(drawings[0].m_entities, CDrawingEntity::EKind::Insert) +
                  Count(drawings[1].m_entities, CDrawingEntity::EKind::Insert),
              nInserts);
    EXPECT_EQ(drawings[0].m_layers, (std::vector<std::string>{"0", "0_Devices", "1_Cooling", "2_Control", "3_Electricity"}));
}

// The recorder keeps the state the script keeps: layer, colour, line type and text style carry
// over to later calls and start again in every drawing.
TEST(DrawingRecorder, KeepsTheScriptsStateAndStartsEveryDrawingAfresh) {
    std::vector<CRecordedDrawing> drawings;
    CDrawingRecorder r([&](const CRecordedDrawing& d) { drawings.push_back(d); });
    r.BeginDrawing("A");
    r.MakeLayer("1_Cooling");
    r.Color(10);
    r.DashedLineWithText("P001", 50, 10, 50, 40, 4);
    r.Line(0, 0, 1, 1);
    r.FitTextChinese("管径", 5, 6, 4, 0, 60);
    r.Text("after", 1, 2, 4, 0);
    r.InsertBlockUnit("/x/dwg/ENG/FUSE.DWG", 3, 4, 0, {"a", "b"});
    r.EndDrawing();
    r.BeginDrawing("B");
    r.Text("fresh", 0, 0, 4, 0);
    r.EndDrawing();

    ASSERT_EQ(drawings.size(), 2u);
    const auto& e = drawings[0].m_entities;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_TRUE(e[0].m_bDashed);
    EXPECT_EQ(e[0].m_strLayer, "1_Cooling");
    EXPECT_EQ(e[0].m_nColor, 10);
    EXPECT_EQ(e[1].m_align, CDrawingEntity::EAlign::Center);
    EXPECT_DOUBLE_EQ(e[1].m_dRotation, 90);
    EXPECT_EQ(e[1].m_points[0], (CCadPoint{49, 25}));
    EXPECT_FALSE(e[2].m_bDashed);  // the script sets the continuous line type after a dashed line
    EXPECT_EQ(e[3].m_align, CDrawingEntity::EAlign::Fit);
    EXPECT_NEAR(e[3].m_points[1].x, 5 + 2 * 0.6 * 4, 1e-9);  // two characters, not six bytes
    EXPECT_EQ(e[4].m_strStyle, kStyleChinese);                // the fitted text's style stays current
    EXPECT_EQ(e[5].m_strText, "FUSE");
    EXPECT_EQ(e[5].m_values, (std::vector<std::string>{"a", "b"}));
    const CDrawingEntity& fresh = drawings[1].m_entities.at(0);
    EXPECT_EQ(fresh.m_strLayer, "0");
    EXPECT_EQ(fresh.m_nColor, kColorByLayer);
    EXPECT_EQ(fresh.m_strStyle, kStyleStandard);
}

TEST(DrawingFileName, KeepsFilesInTheFolderAndApartFromEachOther) {
    struct SCase {
        const char* m_name;
        const char* m_expected;
    };
    std::set<std::string> used;
    for (const SCase& c : {SCase{"System1", "System1"}, SCase{"../../etc/passwd", "_._.._etc_passwd"},
                           SCase{"a/b\\c:d", "a_b_c_d"}, SCase{"..", "_"}, SCase{"", "__2"},
                           SCase{".hidden", "_hidden"}, SCase{"tail. ", "tail"}, SCase{"system1", "system1_2"},
                           SCase{"一楼\t空调", "一楼_空调"}, SCase{"Étage", "Étage"}, SCase{"étage", "étage_2"},
                           SCase{"a\xE2\x80\xA8" "b\xC2\x85", "a_b_"}})
        EXPECT_EQ(DrawingFileName(c.m_name, used), c.m_expected) << c.m_name;
}

// A script that is never completed leaves the file at its path as it was, and no temporary file.
TEST_F(DrawingSinkTest, UnfinishedScriptLeavesThePreviousFileAlone) {
    const std::string path = WorkFilePath(Folder().Path(), "temp.scr");
    WriteFileBytes(path, "previous");
    {
        CScrMan scr;
        ASSERT_TRUE(scr.Open(path));
        scr.Line(0, 0, 1, 1);
    }
    EXPECT_EQ(ReadFileBytes(path), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder().Path() + "work"),
                            std::filesystem::directory_iterator()),
              1);
}

// A folder that cannot be made is refused by name before anything is written.
TEST_F(DrawingSinkTest, UnwritableFolderIsRefusedByName) {
    WriteFileBytes(Folder().Path() + "plain", "x");
    CCadExporter exporter(Context(), "");
    const std::string folder = Folder().Path() + "plain/work/";
    const CDrawingRunResult result =
        WriteDrawings(exporter, Project(), folder, {EDrawingFormat::Script, EDrawingFormat::Dxf}, nullptr, "UTF-8");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.m_strError.find(folder), std::string::npos) << result.m_strError;
    EXPECT_TRUE(result.m_files.empty());
}

// DXF numbers never take the locale's decimal comma and carry no noise digits.
TEST(DxfText, WritesNumbersPlainlyAndTextsOnOneLine) {
    CRecordedDrawing d;
    d.m_layers = {"0"};
    CDrawingEntity line;
    line.m_strLayer = "0";
    line.m_points = {{-0.5, 1e-9}, {1234.25, -3}};
    d.m_entities.push_back(line);
    CDrawingEntity text;
    text.m_kind = CDrawingEntity::EKind::Text;
    text.m_strLayer = "0";
    text.m_strText = "a\nb";
    text.m_strStyle = kStyleStandard;
    text.m_dHeight = 4;
    text.m_points = {{0, 0}};
    d.m_entities.push_back(text);
    const std::string dxf = DxfText(d, CBlockLibrary());
    EXPECT_NE(dxf.find("\n10\n-0.5\n20\n0\n30\n0\n11\n1234.25\n21\n-3\n"), std::string::npos);
    EXPECT_NE(dxf.find("\n1\na b\n"), std::string::npos);
    EXPECT_NE(dxf.find("AC1021"), std::string::npos);

    // Whatever a text holds, it is one value line of at most 250 characters (CAD programs refuse
    // to open a file with a longer string), cut with a mark.
    const size_t nLines = std::count(dxf.begin(), dxf.end(), '\n');
    for (const CHostileName& hostile : HostileNames()) {
        d.m_entities.back().m_strText = hostile.m_strName;
        const std::string written = DxfText(d, CBlockLibrary());
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<long>(nLines)) << hostile.m_szWhat;
        const size_t at = written.find("\n1\n", written.find("AcDbText")) + 3;
        const std::string value = written.substr(at, written.find('\n', at) - at);
        EXPECT_EQ(FirstControlCharacter(value), 0u) << hostile.m_szWhat;
        EXPECT_LE(Utf16UnitCount(value), 250u) << hostile.m_szWhat;
    }
    EXPECT_NE(DxfText(d, CBlockLibrary()).find("\n1\n" + std::string(249, 'L') + "…\n"), std::string::npos);
}

// A drawing that cannot take its place fails the run: no script, no temporary file is left behind.
TEST_F(DrawingSinkTest, FailedDrawingLeavesNoHalfFiles) {
    const std::string folder = Folder().Path() + "out/";
    std::filesystem::create_directories(folder + "S2.dxf");  // a folder where the second drawing goes
    CCadExporter exporter(Context(), "");
    const CDrawingRunResult result =
        WriteDrawings(exporter, Project(), folder, {EDrawingFormat::Script, EDrawingFormat::Dxf}, nullptr, "UTF-8");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.m_strError.find("S2.dxf"), std::string::npos) << result.m_strError;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"S1.dxf", "S2.dxf"}));  // the first drawing is whole
}

namespace {
// Writes a preview after a pause that is longest for the first drawing, so drawings written side by
// side finish in reverse order; fails on the drawing it is told to.
class CSlowFirstPreview : public CDrawingPreviewWriter {
public:
    explicit CSlowFirstPreview(std::string failOn = "") : m_strFailOn(std::move(failOn)) {}
    bool Write(const CRecordedDrawing& drawing, const CBlockLibrary&, EDrawingFormat, const std::string& path,
               std::string& strError) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(drawing.m_strName == "S1" ? 60 : 0));
        if (drawing.m_strName == m_strFailOn) {
            strError = "cannot write " + path;
            return false;
        }
        WriteFileBytes(path, drawing.m_strName);
        return true;
    }

private:
    std::string m_strFailOn;
};
}  // namespace

// Files come back in drawing order whatever order they were finished in; of two drawings the
// earlier one's failure is reported.
TEST_F(DrawingSinkTest, DrawingsWrittenSideBySideReportInDrawingOrder) {
    const std::string folder = Folder().Path() + "out/";
    const std::set<EDrawingFormat> formats{EDrawingFormat::Script, EDrawingFormat::Dxf, EDrawingFormat::Pdf,
                                           EDrawingFormat::Svg};
    {
        CCadExporter exporter(Context(), "");
        CSlowFirstPreview preview;
        const CDrawingRunResult result = WriteDrawings(exporter, Project(), folder, formats, &preview, "UTF-8");
        ASSERT_TRUE(result.Ok()) << result.m_strError;
        std::vector<std::string> names;
        for (const std::string& path : result.m_files) names.push_back(std::filesystem::path(path).filename());
        EXPECT_EQ(names, (std::vector<std::string>{"temp.scr", "S1.dxf", "S1.pdf", "S1.svg", "S2.dxf", "S2.pdf",
                                                   "S2.svg"}));
        EXPECT_EQ(result.m_strFirstPdf, folder + "S1.pdf");
    }
    {
        CCadExporter exporter(Context(), "");
        CSlowFirstPreview preview("S1");
        const CDrawingRunResult result = WriteDrawings(exporter, Project(), folder, formats, &preview, "UTF-8");
        EXPECT_EQ(result.m_strError, "cannot write " + folder + "S1.pdf");
    }
}
