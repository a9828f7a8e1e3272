// The report data and its document: joints described from the catalogue, the figures every writer
// shares, worksheet names, and report files that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HostileNames.h"
#include "../output/OutputFixture.h"
#include "report/DiagramPicture.h"
#include "report/ReportData.h"
#include "report/ReportDocument.h"
#include "report/ReportHelper.h"
#include "report/XlsxReportWriter.h"

namespace {
class ReportDocumentTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddIndoorRecord("IDU-A", 2.8, 3.2);
        AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    }
    std::string DescriptionOf(const CReportData& data, const std::string& model) {
        for (const CReportProposalLine& line : data.m_proposal)
            if (line.m_strModel == model) return line.m_strDescription;
        ADD_FAILURE() << model << " not in the proposal";
        return {};
    }
};

const CReportTable* FindTable(const CReportSheet& sheet, const std::string& title) {
    for (const CReportTable& table : sheet.m_tables)
        if (table.m_strTitle == title) return &table;
    return nullptr;
}
}  // namespace

// The indoor record cache answers every model with a record; one read from no catalogue row has no
// name, and such a model (a joint, a switch box) is not described as an indoor unit.
TEST_F(ReportDocumentTest, OnlyModelsReadFromTheCatalogueAreDescribedAsUnits) {
    auto unnamed = std::make_unique<CDeviceIDUInfo>();
    List().m_mapIDURecords["BJ-1"] = std::move(unnamed);
    List().m_subsystemList.front()->m_pRoot->m_childList.front()->SetType("Duct");  // a unit's type word
    const CReportData data = BuildReportData(Context(), Doc(), Folder().Path());
    EXPECT_EQ(DescriptionOf(data, "BJ-1"), "");
    EXPECT_EQ(DescriptionOf(data, "IDU-A"), "T158");
    EXPECT_EQ(DescriptionOf(data, "ODU-1"), "T260");
}

// The document carries temp.csv's figures as numbers: the shown value, at most two decimals shown.
TEST_F(ReportDocumentTest, DocumentCellsHoldTheFiguresTempCsvShows) {
    Doc().GetSystemList()->m_mapCorrection["ODU-1"] = {0, 0, 0, 27.456, 7.0, 30.0, 8.123};
    const CReportData data = BuildReportData(Context(), Doc(), Folder().Path());
    const std::string csv = ReportCsvText(data);
    EXPECT_NE(csv.find("\r\n28.00,27.46,7.50,7.00\r\n"), std::string::npos) << csv;

    const CReportDocument document = BuildReportDocument(Context(), data);
    ASSERT_EQ(document.m_sheets.size(), 3u);  // cover, conditions, S1
    const CReportSheet& sheet = document.m_sheets[2];
    EXPECT_EQ(sheet.m_strTitle, "S1");
    EXPECT_EQ(sheet.m_strPictureSubsystem, "S1");
    const CReportTable& modes = sheet.m_tables.at(1);
    ASSERT_EQ(modes.m_rows.size(), 2u);
    const std::vector<CReportCell>& cooling = modes.m_rows[0];
    ASSERT_TRUE(cooling[2].m_bNumber);
    EXPECT_DOUBLE_EQ(cooling[2].m_dValue, 27.46);  // the shown figure, not 27.456
    EXPECT_EQ(cooling[2].m_strText, "27.46");
    const CReportTable* pCharge = FindTable(sheet, "Refrigerant charge");
    ASSERT_NE(pCharge, nullptr);
    const CReportCell& charge = pCharge->m_rows.at(0).at(1);
    EXPECT_EQ(charge.m_nDecimals, 6);  // temp.csv's "%f"
    EXPECT_EQ(charge.m_strText, StrFormat("%.2f", charge.m_dValue));
    // Absent figures stay the text "-".
    const std::vector<CReportCell>& indoor = FindTable(sheet, "Indoor units")->m_rows.at(0);
    EXPECT_FALSE(indoor[3].m_bNumber);
    EXPECT_EQ(indoor[3].m_strText, "-");
}

TEST(ReportSheetNames, ExcelAcceptsThemAndTheyStayUnique) {
    const std::string longName(40, 'x');
    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "楼";
    struct {
        std::string m_strName;
        std::vector<std::string> m_taken;
        std::string m_strExpected;
    } cases[] = {
        {"System1", {}, "System1"},
        {"a/b:c[1]*?\\", {}, "a_b_c_1____"},
        {"", {}, "Sheet"},
        {longName, {}, std::string(30, 'x') + "…"},
        {"cover", {"Cover"}, "cover (2)"},
        {"S", {"S", "s (2)"}, "S (3)"},
        {longName, {std::string(30, 'x') + "…"}, std::string(26, 'x') + "… (2)"},
        {chinese, {}, chinese.substr(0, 30 * 3) + "…"},  // 31 characters, none cut in half
        {"'Lobby'", {}, "_Lobby_"},                           // no apostrophe at either end
        {"'", {}, "_"},
        {std::string(29, 'x') + "'yz", {}, std::string(29, 'x') + "'…"},
        {"Étage", {"étage"}, "Étage (2)"},                     // case beyond ASCII
        {"ΟΔΟΣ", {"οδος"}, "ΟΔΟΣ (2)"},
        {"A\r\nB\x01", {}, "AB"},
        {"\x01", {}, "Sheet"},
        {"history", {}, "history (2)"},                         // reserved by the spreadsheet
        {"😀" + std::string(30, 'x'), {}, "😀" + std::string(28, 'x') + "…"},  // UTF-16 units
    };
    for (const auto& c : cases) EXPECT_EQ(SafeSheetName(c.m_strName, c.m_taken), c.m_strExpected) << c.m_strName;
}

TEST(ReportCellWidths, WideCharactersCountTwo) {
    EXPECT_EQ(TextCellWidth("Model"), 5);
    EXPECT_EQ(TextCellWidth("型号"), 4);
    EXPECT_EQ(TextCellWidth("°C"), 2);
    EXPECT_EQ(TextCellWidth("额定 (kW)"), 9);
}

// A work folder that is a file: every report file is an error naming the file, none is claimed.
TEST_F(ReportDocumentTest, FilesThatCannotBeWrittenAreErrorsNamingThem) {
    const std::string blocked = Folder().Path() + "blocked";
    WriteFileBytes(blocked, "x");
    CReportHelper report(Context(), Doc());
    report.SetWorkFolder(blocked);
    EXPECT_EQ(report.WriteReport(), 0);
    EXPECT_EQ(report.FailedPath(), blocked + "/temp.csv");
    EXPECT_FALSE(report.WriteModelListFile({"IDU-A"}, {}));
    EXPECT_EQ(report.FailedPath(), blocked + "/models.csv");

    std::string error;
    const CReportDocument document = BuildReportDocument(Context(), report.Data());
    EXPECT_FALSE(WriteReportXlsx(document, blocked + "/report.xlsx", error));
    EXPECT_NE(error.find(blocked + "/report.xlsx"), std::string::npos) << error;
}

// A report written again replaces the previous files whole and leaves no temporary file behind.
TEST_F(ReportDocumentTest, WritingAgainReplacesTheFilesAndLeavesNoTemporaryOnes) {
    CReportHelper report(Context(), Doc());
    ASSERT_EQ(report.WriteReport(), 1);
    std::string error;
    const std::string xlsx = WorkFile("report.xlsx");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(report.WriteReport(), 1);
        ASSERT_TRUE(WriteReportXlsx(BuildReportDocument(Context(), report.Data()), xlsx, error)) << error;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(WorkFile(""))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"report.xlsx", "temp.csv"}));
    EXPECT_EQ(ReadFileBytes(xlsx).substr(0, 2), "PK");  // a zip container
}

// A subsystem's name (from any project file) never leads its picture out of the work folder.
TEST_F(ReportDocumentTest, PictureNamesStayInTheWorkFolder) {
    class CWhitePictures : public CDiagramPictureProvider {
        bool PaintSubsystem(const CSubAirConditionSystem&, CDiagramPicture& picture) override {
            picture = CDiagramPicture{2, 2, std::vector<uint32_t>(4, 0xFFFFFF)};
            return true;
        }
    } pictures;
    List().RenameSubsystem("S1", "../up");
    AddJointSubsystem("a/b", "ODU-1", "IDU-A", "IDU-A");
    CReportHelper report(Context(), Doc(), &pictures);
    ASSERT_EQ(report.WriteReport(), 1);
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(WorkFile("temp.csv")), "\r\n");
    EXPECT_EQ(Section(lines, "bitmap"), std::vector<std::string>{WorkFile("_._up.bmp")});
    EXPECT_TRUE(std::filesystem::exists(WorkFile("_._up.bmp")));
    EXPECT_TRUE(std::filesystem::exists(WorkFile("a_b.bmp")));
    EXPECT_FALSE(std::filesystem::exists(Folder().Path() + "up.bmp"));
}

// The data file keeps the pipe summary in the order of the size texts; the document lists the
// sizes from the smallest up.
TEST_F(ReportDocumentTest, PipeSummaryRunsFromTheSmallestSize) {
    const CReportData data = BuildReportData(Context(), Doc(), Folder().Path());
    const std::string csv = ReportCsvText(data);
    const size_t at12 = csv.find("\r\n12.7,"), at6 = csv.find("\r\n6.35,");
    ASSERT_NE(at12, std::string::npos) << csv;
    ASSERT_NE(at6, std::string::npos) << csv;
    EXPECT_LT(at12, at6);

    const CReportDocument document = BuildReportDocument(Context(), data);
    const CReportTable* pSummary = FindTable(document.m_sheets.at(2), "Pipe summary");
    ASSERT_NE(pSummary, nullptr);
    std::vector<std::string> sizes;
    for (const std::vector<CReportCell>& row : pSummary->m_rows) sizes.push_back(row.at(0).m_strText);
    EXPECT_EQ(sizes, (std::vector<std::string>{"6.35", "9.52", "12.7", "22.2"}));
}

// Every hostile name gets its sheet and its cells, read back by openpyxl: texts without control
// characters, a text over a cell's limit cut with a mark (its row no higher than allowed), a formula
// kept as text, the footer's '&' no code. A sheet the workbook refuses fails the file, naming the sheet, and leaves nothing.
TEST_F(ReportDocumentTest, HostileNamesGetTheirSheetsAndCells) {
    CReportDocument document;
    document.m_strTitle = "Report\x01";
    document.m_strSubtitle = "R&D Centre\n" + std::string(300, 'x');
    std::vector<std::string> taken;
    for (const CHostileName& hostile : HostileNames()) {
        CReportSheet sheet;
        sheet.m_strName = SafeSheetName(hostile.m_strName, taken);
        taken.push_back(sheet.m_strName);
        sheet.m_strTitle = hostile.m_strName;
        sheet.m_tables.push_back({hostile.m_strName, {hostile.m_strName}, {{CReportCell::Text(hostile.m_strName)}}});
        document.m_sheets.push_back(std::move(sheet));
    }
    std::filesystem::create_directories(WorkFile(""));
    const std::string xlsx = WorkFile("hostile.xlsx");
    std::string error;
    ASSERT_TRUE(WriteReportXlsx(document, xlsx, error)) << error;
    const std::string script = WorkFile("check.py");
    WriteFileBytes(script, R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert len(book.sheetnames) == int(sys.argv[2]), book.sheetnames
for ws in book.worksheets:
    texts = [c.value for row in ws.iter_rows() for c in row if c.value is not None]
    assert texts and all(isinstance(t, str) and not any(ord(ch) < 32 for ch in t) for t in texts), texts
    assert all(len(t) <= 32767 for t in texts)
    assert ws.oddFooter.left.text.startswith("R&&D Centre"), ws.oddFooter.left.text
    assert len(ws.oddFooter.left.text) + 11 <= 255
    assert all((d.height or 0) <= 409 for d in ws.row_dimensions.values()), "a row higher than a spreadsheet allows"
cells = [c.value for ws in book.worksheets for c in ws["A"] if c.value]
assert "=cmd|' /C calc'!A0" in cells and "Hall_erase _all" in cells, cells
assert "L" * 32766 + "\u2026" in cells
)");
    const std::string command = "/usr/bin/python3 -c 'import openpyxl' 2> /dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openpyxl to read the workbook";
    EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + xlsx + " " + std::to_string(document.m_sheets.size())).c_str()), 0);

    document.m_sheets.push_back(document.m_sheets.front());  // the same name again
    EXPECT_FALSE(WriteReportXlsx(document, WorkFile("refused.xlsx"), error));
    EXPECT_NE(error.find("cannot be added"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(WorkFile("refused.xlsx")));
    for (const auto& entry : std::filesystem::directory_iterator(WorkFile("")))
        EXPECT_EQ(entry.path().filename().string().find("refused"), std::string::npos) << entry.path();
}
