/*
 * Checks the CSV data file that CReportHelper writes for the spreadsheet template, line by line,
 * against a project built through COutputFixture. ReportTest gives the settings two humidity
 * figures and catalogue records for one outdoor and one indoor model. Each test adds subsystems,
 * calls Write and inspects the lines directly or through Section and HasLine. CFakePictures
 * records every subsystem it is asked to paint, so a test can check both the bitmap section and
 * which diagrams were drawn. Other tests cover the gate that refuses a report, the work folder,
 * the model list file and CsvTextField's quoting.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HostileNames.h"
#include "../output/OutputFixture.h"
#include "electrical/PowerSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "report/DiagramPicture.h"
#include "report/ReportHelper.h"

namespace {
// A picture provider that never fails: each call records the subsystem's name and hands back a 3
// by 2 picture of six white (0xFFFFFF) pixels.
class CFakePictures : public CDiagramPictureProvider {
public:
    bool PaintSubsystem(const CSubAirConditionSystem& subsystem, CDiagramPicture& picture) override {
        m_painted.push_back(subsystem.m_strName);
        picture = CDiagramPicture{3, 2, std::vector<uint32_t>(6, 0xFFFFFF)};
        return true;
    }
    // Names in call order; an empty list after a refused report shows that no picture was asked
    // for.
    std::vector<std::string> m_painted;
};

class ReportTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        // Figures with decimals, so the condition section shows humidity written with two
        // decimals: "46.50" and "87.25".
        Settings().m_fInCoolRH = 46.5f;
        Settings().m_fOutHeatRH = 87.25f;
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddIndoorRecord("IDU-A", 2.8, 3.2);
    }
    // Expects WriteReport to return 1 (written), then reads temp.csv from the default work folder.
    // The file opens with two empty lines, so its first four bytes being "\r\n\r\n" show that
    // nothing precedes them and that lines end with CR LF.
    std::vector<std::string> Write() {
        CReportHelper report(Context(), Doc(), &m_pictures);
        EXPECT_EQ(report.WriteReport(), 1);
        std::string bytes = ReadFileBytes(WorkFile("temp.csv"));
        EXPECT_EQ(bytes.substr(0, 4), "\r\n\r\n");  // no byte-order mark, "\r\n" line ends
        return SplitLines(bytes, "\r\n");
    }
    CFakePictures m_pictures;
};
}  // namespace

TEST_F(ReportTest, WritesEverySectionOfAJointSubsystem) {
    AddJointSubsystem("System1", "ODU-1", "IDU-A", "IDU-A");
    std::vector<std::string> lines = Write();
    const std::string work = Folder().Path() + "work/";
    // The expected head of the file, from the header through the first system block up to its
    // refrigerant-charge tag. The proposal runs in model-name order, and the pipe summary follows
    // the size texts' order ("12.7" before "22.2" before "6.35"), not numeric order.
    std::vector<std::string> expectedStart = {
        "", "", "<header>", Folder().Path() + "Logo.bmp", "C-7", " Tower ", "2026-03-04", "</header>",
        "<cover>", "<data>", "C-7", " Tower ", "2026-03-04", "", "", "", "</data>",
        "<proposal>", "1,BJ-1,", "2,IDU-A,T158", "1,ODU-1,T260", "</proposal>", "</cover>",
        "<condition>", "1", "27.000000,19.000000,46.50", "35.000000,-,-", "20.000000", "7.000000,6.000000,87.25",
        "50", "R410A", "</condition>",
        "<system section>", "1", "<system>", "System1", "1", "1", "1",
        "ODU-1", "10", "28.00,-,7.50,-", "31.50,-,8.25,-",
        "<indoor>", "IDU-A,2,2.80,-,-,-,,3.20,-", "</indoor>",
        "<branch>", "BJ-1,1", "</branch>",
        "<piping>", "T264,9.52,22.2,-,10.00,2", "T265,6.35,12.7,-,10.00,2", "</piping>",
        "<pipingsummary>", "12.7,10.00,2", "22.2,10.00,2", "6.35,10.00,2", "9.52,10.00,2", "</pipingsummary>",
        "<refrigerant charge>"};
    ASSERT_GE(lines.size(), expectedStart.size());
    for (size_t i = 0; i < expectedStart.size(); ++i) EXPECT_EQ(lines[i], expectedStart[i]) << "line " << i;
    // The charge line's figures are left open; only its leading refrigerant name is fixed.
    EXPECT_EQ(lines[expectedStart.size()].rfind("R410A,", 0), 0u);
    // The last six lines close the block; the bitmap line is the full path in the work folder,
    // named after the subsystem.
    std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"</refrigerant charge>", "<bitmap>", work + "System1.bmp", "</bitmap>",
                                              "</system>", "</system section>"}));
    EXPECT_EQ(m_pictures.m_painted, std::vector<std::string>{"System1"});
    EXPECT_TRUE(std::filesystem::exists(work + "System1.bmp"));
}

TEST_F(ReportTest, CorrectedFiguresAndHorsepower) {
    AddOutdoorRecord("ODU-S", 12.5, 14);
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    CSubAirConditionSystem& small = *List().CreateSubsystem("S2");
    small.m_pRoot->SetModel("ODU-S");
    small.m_pRoot->m_bReselect = 0;
    small.m_pRoot->DeleteChild(small.m_pRoot->m_childList[0].get());  // no indoor units, no joints
    // Each corrected figure is written after its rated one: 27.1 after 28.00, 7.9 after 7.50, 30.2
    // after 31.50 and 8.6 after 8.25.
    List().m_mapCorrection["ODU-1"] = {0, 0, 0, 27.1, 7.9, 30.2, 8.6};
    // IDU-A's first three values appear as 2.70 after the rated 2.80, then 2.00, and 3.10 after
    // the rated 3.20.
    List().m_mapCorrection["IDU-A"] = {2.7, 2.0, 3.1, 0, 0, 0, 0};
    std::vector<std::string> lines = Write();
    EXPECT_TRUE(HasLine(lines, "28.00,27.10,7.50,7.90"));
    EXPECT_TRUE(HasLine(lines, "31.50,30.20,8.25,8.60"));
    std::vector<std::string> indoor = Section(lines, "indoor");
    ASSERT_EQ(indoor.size(), 1u);
    EXPECT_EQ(indoor[0].rfind("IDU-A,2,2.80,2.70,", 0), 0u);
    EXPECT_TRUE(indoor[0].ends_with(",2.00,,3.20,3.10"));

    // The second block: horsepower 4 for 12.5 kW, and neither an indoor nor a branch section.
    size_t at = 0;
    while (at < lines.size() && lines[at] != "S2") ++at;
    // Checked before indexing: if "S2" is never found, at equals the size and the test stops here
    // instead of reading past the end.
    ASSERT_LT(at + 5, lines.size());
    EXPECT_EQ(lines[at + 4], "ODU-S");
    EXPECT_EQ(lines[at + 5], "4");
    std::vector<std::string> block(lines.begin() + static_cast<long>(at), lines.end());
    // The block starts at S2's name, and S1's indoor and branch sections lie before it, so these
    // absence checks concern S2 alone.
    EXPECT_FALSE(HasLine(block, "<indoor>"));
    EXPECT_FALSE(HasLine(block, "<branch>"));
    EXPECT_TRUE(Section(block, "piping").empty());
}

TEST_F(ReportTest, ImperialModeConvertsTemperaturesLengthsCapacitiesAndSizes) {
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    // Unit system 0 is imperial here: 27 °C becomes 80.6, 35 becomes 95, 20 becomes 68, 28 kW
    // becomes 95.54, 10 m becomes 32.81, and pipe sizes become inch fractions with a leading
    // space.
    Context().Settings().SetUnitSystem(0);
    std::vector<std::string> lines = Write();
    std::vector<std::string> condition = Section(lines, "condition");
    ASSERT_EQ(condition.size(), 7u);
    // The condition section's first line marks the unit system: "2" here, "1" in the metric file.
    EXPECT_EQ(condition[0], "2");
    EXPECT_EQ(condition[1], "80.600000,66.200000,46.50");
    EXPECT_EQ(condition[2], "95.000000,-,-");
    EXPECT_EQ(condition[3], "68.000000");
    EXPECT_TRUE(HasLine(lines, "95.54,-,7.50,-"));  // 28 kW in kBtu/h
    EXPECT_TRUE(HasLine(Section(lines, "piping"), "T264, 3/8, 7/8,-,32.81,2"));
    EXPECT_TRUE(HasLine(Section(lines, "pipingsummary"), " 1/2,32.81,2"));
}

TEST_F(ReportTest, HotWaterSeriesCountsValvesAndWritesWaterPipes) {
    Settings().m_strSeries = "Venos";
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    CDeviceNode* pHydro = nullptr;
    for (auto& pChild : sub.m_pRoot->m_childList)
        if (pChild->m_nKind == NODE_HYDROBOX) pHydro = pChild.get();
    ASSERT_NE(pHydro, nullptr);
    pHydro->SetModel("HB-1");
    // The valve count becomes the quantity of the valve model in the proposal ("3,VLS7HD31M5,").
    pHydro->m_pControlInfo->m_nValveCount = 3;
    // The hydro box's piping row gives the second diameter first: "T232,19.05,25.4".
    pHydro->m_pControlInfo->m_dWaterDia1 = 25.4;
    pHydro->m_pControlInfo->m_dWaterDia2 = 19.05;

    // No picture provider is given; the refusal comes before any picture would be painted.
    CReportHelper refused(Context(), Doc(), nullptr);
    EXPECT_EQ(refused.WriteReport(), 0);  // hot-water set-up not confirmed
    EXPECT_FALSE(std::filesystem::exists(WorkFile("temp.csv")));

    // Setting this flag on the root's control information is what lets the same project pass the
    // gate.
    sub.m_pRoot->m_pControlInfo->m_bFlag = true;
    std::vector<std::string> lines = Write();
    std::vector<std::string> proposal = Section(lines, "proposal");
    EXPECT_TRUE(HasLine(proposal, "3,VLS7HD31M5,"));
    EXPECT_TRUE(HasLine(proposal, "1,HB-1,"));
    EXPECT_EQ(Section(lines, "piping").front(), "T232,19.05,25.4,-,-,-");
}

TEST_F(ReportTest, GateRefusesUnitsWithoutModelAndWritesNothing) {
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    // Empties the model of the root's first child's second child; the report then stops with
    // message 226 alone, before any file is written or any picture painted.
    sub.m_pRoot->m_childList[0]->m_childList[1]->SetModel("");
    CRecordingMessageService messages;
    Context().SetMessageService(&messages);
    CReportHelper report(Context(), Doc(), &m_pictures);
    EXPECT_EQ(report.WriteReport(), 0);
    EXPECT_EQ(messages.TextIds(), std::vector<int>{226});
    EXPECT_FALSE(std::filesystem::exists(WorkFile("temp.csv")));
    EXPECT_TRUE(m_pictures.m_painted.empty());
}

TEST_F(ReportTest, WorkFolderIsMadeOnlyWhereTheReportIsWritten) {
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    const std::string elsewhere = Folder().Path() + "out/elsewhere/";
    CReportHelper report(Context(), Doc(), &m_pictures);
    // Both temp.csv and the pictures go to the given folder, and the default "work" folder under
    // the project folder is not created.
    report.SetWorkFolder(elsewhere);
    ASSERT_EQ(report.WriteReport(), 1);
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "temp.csv"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "S1.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Folder().Path() + "work"));
}

// A provider that returns false: the bitmap section still names the path, while no file is created
// there.
TEST_F(ReportTest, FailedPictureKeepsTheBitmapSection) {
    class CNoPicture : public CDiagramPictureProvider {
        bool PaintSubsystem(const CSubAirConditionSystem&, CDiagramPicture&) override { return false; }
    } none;
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    CReportHelper report(Context(), Doc(), &none);
    ASSERT_EQ(report.WriteReport(), 1);
    std::vector<std::string> lines = SplitLines(ReadFileBytes(WorkFile("temp.csv")), "\r\n");
    EXPECT_EQ(Section(lines, "bitmap"), std::vector<std::string>{WorkFile("S1.bmp")});
    EXPECT_FALSE(std::filesystem::exists(WorkFile("S1.bmp")));
}

TEST_F(ReportTest, ModelListAndTemplates) {
    CRecordingShellService shell;
    Context().SetShellService(&shell);
    CReportHelper report(Context(), Doc(), nullptr);
    // With both lists empty the call still returns 1 but writes no models.csv.
    EXPECT_EQ(report.WriteModelList({}, {}, 0), 1);
    EXPECT_FALSE(std::filesystem::exists(WorkFile("models.csv")));
    EXPECT_EQ(report.WriteModelList({"IDU-A", "IDU-B"}, {"ODU-1"}, 1), 1);
    std::vector<std::string> lines = SplitLines(ReadFileBytes(WorkFile("models.csv")), "\r\n");
    std::vector<std::string> models = Section(lines, "models");
    // The section's first line is the total of both lists: two indoor plus one outdoor gives "3".
    EXPECT_EQ(models, (std::vector<std::string>{"3", "<idus>", "IDU-A", "IDU-B", "</idus>", "<odus>", "ODU-1", "</odus>"}));
    // After both calls exactly one file has been opened, the outdoor parameter table in the
    // project folder.
    ASSERT_EQ(shell.m_opened.size(), 1u);
    EXPECT_EQ(shell.m_opened[0], Folder().Path() + "ODUParamsTable_English.xls");
    report.OpenReportTemplate();
    EXPECT_EQ(shell.m_opened.back(), Folder().Path() + "Lang_English.xls");
}

TEST_F(ReportTest, ModuleJointsCountInTheProposalAndTheBranchSection) {
    // The combination's components name module A twice, so two of its three modules are A.
    AddOutdoorRecord("COMBO", 89.5, 100).SetComponents("A,B,A");
    AddOutdoorRecord("A", 28, 31.5);
    AddOutdoorRecord("B", 33.5, 37.5);
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "COMBO", "IDU-A", "IDU-A");
    // The first module's record names the kit too, but it joins nothing: only entries 2 to n count.
    sub.m_pRoot->m_moduleConnectionList = {{"A", "KIT-FIRST", {}, {}}, {"B", "KIT-M", {}, {}}, {"A", "KIT-M", {}, {}}};
    std::vector<std::string> lines = Write();
    EXPECT_EQ(Section(lines, "proposal"),
              (std::vector<std::string>{"1,BJ-1,", "1,COMBO,T260", "2,IDU-A,T158", "2,KIT-M,"}));
    EXPECT_EQ(Section(lines, "branch"), (std::vector<std::string>{"BJ-1,1", "KIT-M,2"}));
}

// Text fields reach a spreadsheet as the text they are: one line, never a formula, one field. Any
// other text keeps its bytes, since the template reads the file by position.
TEST(ReportCsv, TextFieldsStayOneTextField) {
    // Each case pairs a text with the exact field, byte for byte, that CsvTextField must return.
    struct CCase {
        std::string m_strText;
        std::string m_strField;
    } cases[] = {
        {"Lobby 1", "Lobby 1"},
        {"办公室", "办公室"},
        {"'Lobby'", "'Lobby'"},
        {"R&D Centre", "R&D Centre"},
        {"12\" duct", "12\" duct"},                        // a quote inside stays as it is
        {" 1/2", " 1/2"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},    // a formula becomes text
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"a,b", "\"a,b\""},                                // a comma stays inside its field
        {"\"q\" x", "\"\"\"q\"\" x\""},                    // so does a leading quote
        {"=a,\"b\"", "\"'=a,\"\"b\"\"\""},
        {"Hall\r\n=1+2", "Hall  =1+2"},                    // no line break splits the record
        {"\t=1", " =1"},                                   // a control character is a space, no formula start
    };
    for (const CCase& c : cases) EXPECT_EQ(CsvTextField(c.m_strText), c.m_strField) << c.m_strText;
}

// Whatever a subsystem or project is called, every record keeps its line and its fields.
TEST_F(ReportTest, HostileNamesKeepTheRecords) {
    AddJointSubsystem("System1", "ODU-1", "IDU-A", "IDU-A");
    const std::vector<std::string> plain = Write();
    for (const CHostileName& hostile : HostileNames()) {
        SCOPED_TRACE(hostile.m_szWhat);
        // The subsystem is found by its current name, since each earlier pass has already renamed
        // it.
        List().RenameSubsystem(List().m_subsystemList.front()->m_strName, hostile.m_strName);
        Settings().m_strProjectName = hostile.m_strName;
        Settings().m_strContractNo = hostile.m_strName;
        const std::vector<std::string> lines = Write();
        // An equal line count shows that no name added or split a record.
        ASSERT_EQ(lines.size(), plain.size());
        const std::string field = CsvTextField(hostile.m_strName);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& was = plain[i];
            // Lines that held the contract number ("C-7"), the project name (" Tower ") or the
            // subsystem name now hold the hostile name as CsvTextField writes it; the bitmap path
            // is skipped, its file name being derived from the subsystem name another way.
            if (was == "C-7" || was == " Tower " || was == "System1") {
                EXPECT_EQ(lines[i], field) << "line " << i;
            } else if (was.find("System1.bmp") == std::string::npos) {
                EXPECT_EQ(lines[i], was) << "line " << i;
            }
        }
    }
}
