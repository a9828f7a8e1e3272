/*
 * Checks CCadExporter end to end: each test builds a project through the COutputFixture helpers,
 * has the exporter write its script to temp.scr in the work folder, then searches that text for
 * exact command fragments or inspects the computed CCadLayout. SetUp fills dwg/ENG with
 * placeholder block files. The tests show an insertion is written only when its block file exists,
 * so a test that wants no blocks removes the folder or picks a language whose folder is absent.
 * Expected coordinates follow from the layout, with title and footer blocks placed 10 in from the
 * limits.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../output/OutputFixture.h"
#include "cad/CadExporter.h"
#include "output/OutputFile.h"

namespace {
class CadExporterTest : public ::testing::Test, public COutputFixture {
protected:
    // Every block name these tests expect to see inserted gets a file of placeholder bytes; the
    // script names blocks only by their path, so the bytes are enough for these checks.
    void SetUp() override {
        std::filesystem::create_directories(Folder().Path() + "dwg/ENG");
        for (const char* block : {"IDU.dwg", "BRH-2.dwg", "SigODU_1.dwg", "SigODU_3.dwg", "MultiODU_1.dwg",
                                  "MultiODU_3.dwg", "MSB.dwg", "FUSE.DWG", "ElectricLine.dwg", "title.dwg", "foot.dwg"})
            WriteFileBytes(Folder().Path() + "dwg/ENG/" + block, "block");
    }

    // Sets only the first two footer texts, which is why the foot block's values end in F1, F2 and
    // two blank lines. Calling it again on the same exporter rewrites temp.scr, which the
    // indoor-record test relies on.
    std::string Export(CCadExporter& exporter) {
        exporter.SetFooterTexts("F1", "F2", "", "");
        EXPECT_TRUE(exporter.WriteScript(Project(), WorkFilePath(Folder().Path(), "temp.scr")));
        return ReadFileBytes(WorkFile("temp.scr"));
    }
    // Builds the same absolute path the script quotes after _INSERT, so expectations follow the
    // block folder the fixture made.
    std::string Block(const std::string& name) { return Folder().Path() + "dwg/ENG/" + name; }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};
}  // namespace

// One subsystem: an outdoor unit over one joint over two indoor units, giving depth 3. The units
// stand at y 62, at x 120 and 143. The joint sits above the first unit at 120,113 and the outdoor
// unit at 111,136. Each pipe label is rotated 90, one unit left of its line and halfway up it:
// (113 + 62) / 2 = 87.5 and (136 + 113) / 2 = 124.5.
TEST_F(CadExporterTest, LaysOutOneJointWithTwoUnits) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    AddJointSubsystem("System1", "ODU-1", "IDU-A", "IDU-A");
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);

    ASSERT_EQ(exporter.Layouts().size(), 1u);
    const CCadLayout& layout = exporter.Layouts()[0];
    CDeviceNode& root = *List().m_subsystemList[0]->m_pRoot;
    CDeviceNode& joint = *root.m_childList[0];
    EXPECT_EQ(layout.m_nDepth, 3);
    EXPECT_DOUBLE_EQ(layout.m_dHeight, 246);
    EXPECT_DOUBLE_EQ(layout.m_dWidth, 143);
    EXPECT_EQ(layout.PositionOf(joint.m_childList[0].get()), (CCadPoint{120, 62}));
    EXPECT_EQ(layout.PositionOf(joint.m_childList[1].get()), (CCadPoint{143, 62}));
    EXPECT_EQ(layout.PositionOf(&joint), (CCadPoint{120, 113}));
    EXPECT_EQ(layout.PositionOf(&root), (CCadPoint{111, 136}));
    // The header makes four layers, sets 1_Cooling current and sets the limits to the layout's
    // width 143 and height 246 before zooming.
    EXPECT_TRUE(Has(script, "_new\nacad.dwt\nOsmode 0\n_layer _m 0_Devices \n_layer _m 1_Cooling \n"
                            "_layer _m 2_Control \n_layer _m 3_Electricity \n_layer _s 1_Cooling \n"
                            "_limits 0.000000,0.000000 143.000000,246.000000\n_ZOOM _A\n_ltscale 0.500\n_COLOR 5\n"));
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("BRH-2.dwg") + "\" 120.000000,113.000000 1.000000 1.000000 0.000000\nBJ-1\nSystem1_Branch1\n"));
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("SigODU_1.dwg") + "\" 111.000,136.000 1.000 1.000 0.000\nSystem1_ODU\n380V/50Hz\n3N~\nODU-1\n\n6.00\nL1L2L3N\n5\n40 A\n"));
    // The unit's drop carries its pipe label, the joint's run from the outdoor unit the next one.
    EXPECT_TRUE(Has(script, "_LINETYPE _S DASHED \n_LINE 143.000000,113.000000 143.000000,62.000000 \n_text j c 142.000,87.500 4.000 90.000 P001\n"));
    // The run from the outdoor unit down to the joint is solid and takes the second label.
    EXPECT_TRUE(Has(script, "_LINE 120.000000,136.000000 120.000000,113.000000 \n_text j c 119.000,124.500 4.000 90.000 P002\n"));
    // The title block sits at 10, 246 − 10 = 236, and its T101 value carries the subsystem name.
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("title.dwg") + "\" 10.000,236.000 1.000 1.000 0.000\nTower\n\nC-7\n1/1\nT101:System1\n"));
    // The footer block sits at 143 − 10 = 133, 10: its date value followed by the four footer
    // texts set in Export.
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("foot.dwg") + "\" 133.000,10.000 1.000 1.000 0.000\n\nT238:2026/03/04\nF1\nF2\n\n\n"));
    EXPECT_TRUE(script.ends_with("UNDO A\n"));
}

// Both subsystems use the same pipe specifications. The label line P001 12.70 / 6.35 5.00 (gas /
// liquid, then length, as in the pipe table) must appear once per subsystem, and no third label
// may appear.
TEST_F(CadExporterTest, PipeLabelsRestartInEverySubsystem) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-B");
    AddJointSubsystem("S2", "ODU-1", "IDU-A", "IDU-B");
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);
    size_t first = script.find("P001 12.70 / 6.35 5.00\n");
    ASSERT_NE(first, std::string::npos);
    // Searching again from one past the first hit can only find a second occurrence.
    EXPECT_NE(script.find("P001 12.70 / 6.35 5.00\n", first + 1), std::string::npos);
    EXPECT_FALSE(Has(script, "P003"));
}

// IDU-X has no indoor record, so its insertion writes - for the values that need one. After the
// record is added, the same exporter writes L1N, 10 A and 1.50, so records are looked up on each
// write, not when the exporter is built.
TEST_F(CadExporterTest, IndoorBlockWithoutCachedRecordUsesDefaults) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "ODU-1", "IDU-X", "IDU-X");
    // The first unit under the joint gets address A1, which becomes the first value of its IDU
    // block.
    sub.m_pRoot->m_childList[0]->m_childList[0]->SetAddress("A1");
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("IDU.dwg") + "\" 120.000,62.000 1.000 1.000 0.000\nA1\nS1_IDU1\nIDU-X\n-\n-\n3\n-\n"));
    AddIndoorRecord("IDU-X", 2.8, 3.2);
    script = Export(exporter);
    EXPECT_TRUE(Has(script, "\nA1\nS1_IDU1\nIDU-X\nL1N\n10 A\n3\n1.50\n"));
}

// Removing the whole block folder drops every _INSERT line, while the limits and the pipe labels
// are still written.
TEST_F(CadExporterTest, MissingBlocksDropOnlyTheirInsertions) {
    std::filesystem::remove_all(Folder().Path() + "dwg");
    AddOutdoorRecord("ODU-1", 28, 31.5);
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);
    EXPECT_FALSE(Has(script, "_INSERT"));
    EXPECT_TRUE(Has(script, "_limits 0.000000,0.000000 143.000000,246.000000\n"));
    EXPECT_TRUE(Has(script, "P001"));
}

// COMBO's three modules stand 65 apart from x 111. The two joint kits sit 6 left of and 10 below
// the first two modules (105,126 and 170,126). The frame line runs from 111 − 30 = 81 to 241 + 30
// = 271 at y 176.
TEST_F(CadExporterTest, ModuleRowNamesRepeatedModelsAndPlacesJointKits) {
    CDeviceODUInfo& combo = AddOutdoorRecord("COMBO", 61.5, 69);
    combo.SetComponents("A,B,A");
    combo.m_nCon_Boards = 0;
    AddOutdoorRecord("A", 28, 31.5);
    AddOutdoorRecord("B", 33.5, 37.5);
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "COMBO", "IDU-A", "IDU-A");
    CDeviceNode& root = *sub.m_pRoot;
    CDeviceNode& joint = *root.m_childList[0];
    // Board keys pair a module with a board, and A*0 and A*1 tell the two A modules apart. No
    // connection points are set up in this test, so each terminal line starts and ends at its
    // module's origin, y 136.
    sub.m_mapBoardAssign = {{"A*0__CB0", {joint.m_childList[0]->GetName()}},
                            {"A*1__CB0", {joint.m_childList[1]->GetName()}},
                            {"B__CB0", {}}};
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);

    // Modules at x = 111, 176, 241 (y 136); joint kits between them, the last connection first.
    for (int x : {111, 176, 241})
        EXPECT_TRUE(Has(script, "_INSERT \"" + Block("MultiODU_1.dwg") + StrFormat("\" %d.000,136.000", x))) << x;
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("MSB.dwg") + "\" 105.000,126.000 1.000 1.000 0.000\n\n"));
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("MSB.dwg") + "\" 170.000,126.000 1.000 1.000 0.000\n\n"));
    // The frame spans from the first module − 30 to the last + 30.
    EXPECT_TRUE(Has(script, "_COLOR 201\n_layer _s 1_Cooling \n_LINE 81.000000,176.000000 271.000000,176.000000 \n"));
    EXPECT_TRUE(Has(script, "_COLOR 4\n_text 156.000,176.000 4.000 0.000 COMBO\n"));
    // Each board's terminal sits on its module: A*0 at the first, B at the second, A*1 at the third.
    for (int x : {111, 176, 241})
        EXPECT_TRUE(Has(script, StrFormat("_LINE %d.000000,136.000000 %d.000000,136.000000 \n", x, x))) << x;
    // The third board in name order (B__CB0) has no units; A*1__CB0, the second, routes along offset 5.
    EXPECT_TRUE(Has(script, "_LINE 134.000000,57.000000 134.000000,131.000000 \n_LINE 134.000000,131.000000 241.000000,131.000000 \n"));
}

// The [dwg] section of the settings file gives connection points per block file. Terminals sit at
// the block origin 111,136 plus the point's offset: CB0 uses point 1 and lands at 112,137; CB1
// uses point 6, lands at 117,142 and runs 5 left; CB2 uses point 7, lands at 118,143 and runs 10
// left.
TEST_F(CadExporterTest, BoardTerminalsFollowTheConnectionPointsOfTheOutdoorBlock) {
    std::filesystem::create_directories(Folder().Path() + "config");
    WriteFileBytes(Folder().Path() + "config/pro.dll",
                   "[dwg]\r\nMultiODU_3.dwg=0,0;1,1;2,2;3,3;4,4;5,5;6,6;7,7;\r\nIDU.dwg=0,0;0,-4;0,-8;-2,-8\r\n");
    CDeviceODUInfo& odu = AddOutdoorRecord("ODU-3", 28, 31.5);
    odu.m_nCon_Boards = 3;
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "ODU-3", "IDU-A", "IDU-A");
    CDeviceNode& joint = *sub.m_pRoot->m_childList[0];
    const std::string u1 = joint.m_childList[0]->GetName(), u2 = joint.m_childList[1]->GetName();
    // CB2 lists u2 before u1. IDU point 2 is 0,-8, so the chain hangs from y 62 − 8 = 54 down to
    // 44. Point 3 (-2,-8) gives the 118,54 start of the diagonal.
    sub.m_mapBoardAssign = {{"CB0", {}}, {"CB1", {}}, {"CB2", {u2, u1}}};
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);

    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("SigODU_3.dwg") + "\" 111.000,136.000"));
    EXPECT_TRUE(Has(script, "_LINE 112.000000,137.000000 112.000000,137.000000 \n"));  // CB0: point 1
    EXPECT_TRUE(Has(script, "_LINE 117.000000,142.000000 112.000000,142.000000 \n"));  // CB1: point 6, 5 left
    EXPECT_TRUE(Has(script, "_LINE 118.000000,143.000000 108.000000,143.000000 \n"));  // CB2: point 7, 10 left
    // The third board hangs its chain 10 below the units' point 2, sorted by x, and routes along Yr − 10.
    EXPECT_TRUE(Has(script, "_layer _s 2_Control \n_LINE 120.000000,54.000000 120.000000,44.000000 \n"
                            "_LINE 143.000000,54.000000 143.000000,44.000000 \n"
                            "_LINE 120.000000,44.000000 143.000000,44.000000 \n"
                            "_LINE 118.000000,54.000000 114.000000,49.000000 \n"));
    EXPECT_TRUE(Has(script, "_LINE 109.000000,127.000000 108.000000,127.000000 \n_LINE 108.000000,127.000000 108.000000,143.000000 \n"));
}

// A unit placed directly under the outdoor unit, with no joint, gets no ElectricLine block. Its
// fuse block sits at the unit's own position, 120,62, with single-phase 220V values.
TEST_F(CadExporterTest, SingleUnitGetsNoElectricLineAndTheFuseAtItsTerminal) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    CSubAirConditionSystem& sub = *List().CreateSubsystem("S1");
    sub.m_pRoot->SetModel("ODU-1");
    CDeviceNode& unit = *sub.m_pRoot->m_childList[0];
    unit.MakeIDU("", 5);
    unit.SetModel("IDU-A");
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);
    EXPECT_FALSE(Has(script, "ElectricLine.dwg"));
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("FUSE.DWG") + "\" 120.000,62.000 1.000 1.000 0.000\n220V/50Hz\n2N~\n10 A\n"));
}

// The shell service set on the context receives the start. Export must leave temp.scr on disk and
// start the program path given to the exporter exactly once, with -b and the script path.
TEST_F(CadExporterTest, ExportStartsTheCadProgramWithTheScript) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    CRecordingShellService shell;
    Context().SetShellService(&shell);
    CCadExporter exporter(Context(), "/opt/cad/acad.exe");
    exporter.Export(Project());
    ASSERT_EQ(shell.m_started.size(), 1u);
    EXPECT_EQ(shell.m_started[0].m_arguments, (std::vector<std::string>{"-b", WorkFile("temp.scr")}));
    EXPECT_TRUE(std::filesystem::exists(WorkFile("temp.scr")));
}

// The language is set before each exporter is built and selects dwg/CHS/ or dwg/ENG/. Chinese text
// also switches to the simfang.ttf style.
TEST_F(CadExporterTest, ChineseTakesItsOwnBlocksAndTextStyle) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    Context().Settings().OverrideLanguage("Chinese");
    CCadExporter chinese(Context(), "");
    EXPECT_EQ(chinese.BlockFolder(), Folder().Path() + "dwg/CHS/");
    std::string script = Export(chinese);
    EXPECT_TRUE(Has(script, "_STYLE quor simfang.ttf 0 0.600 0 n n\n_TEXT _J _F 10.000,181.500 "));
    EXPECT_FALSE(Has(script, "_INSERT"));  // the Chinese blocks are not installed here

    Context().Settings().OverrideLanguage("English");
    CCadExporter english(Context(), "");
    EXPECT_EQ(english.BlockFolder(), Folder().Path() + "dwg/ENG/");
    EXPECT_TRUE(Has(Export(english), "_STYLE romans romans.shx 0 0.600 0 n n n\n_TEXT _J _F 10.000,181.500 "));
}

// Kit names lose their surrounding spaces and tabs. Three modules need only two kits, taken from
// the last two records in reverse order, so KIT-0 is never drawn.
TEST_F(CadExporterTest, ModuleJointBlocksTakeTheKitsOfTheLaterModulesInReverse) {
    CDeviceODUInfo& combo = AddOutdoorRecord("COMBO", 89.5, 100);
    combo.SetComponents("A,B,A");
    AddOutdoorRecord("A", 28, 31.5);
    AddOutdoorRecord("B", 33.5, 37.5);
    CSubAirConditionSystem& sub = AddJointSubsystem("S1", "COMBO", "IDU-A", "IDU-A");
    std::vector<CModuleConnection>& list = sub.m_pRoot->m_moduleConnectionList;
    list = {{"A", "KIT-0", {}, {}}, {"B", " KIT-1 ", {}, {}}, {"A", "KIT-2\t", {}, {}}};
    CCadExporter exporter(Context(), "");
    std::string script = Export(exporter);
    // Drawn in reverse (A, B, A): the joint right of the first drawn module is the last record's.
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("MSB.dwg") + "\" 105.000,126.000 1.000 1.000 0.000\nKIT-2\n"));
    EXPECT_TRUE(Has(script, "_INSERT \"" + Block("MSB.dwg") + "\" 170.000,126.000 1.000 1.000 0.000\nKIT-1\n"));
    EXPECT_FALSE(Has(script, "KIT-0"));

    // The modules come from the same records: the order confirmed for the unit (B, A, A) is drawn
    // reversed, so B stands last, next to the kit that joins it.
    list = {{"B", "KIT-0", {}, {}}, {"A", "KIT-1", {}, {}}, {"A", "KIT-2", {}, {}}};
    // Module models come from the records' first fields read last to first, so B, A, A is drawn as
    // A, A, B at x 111, 176 and 241.
    script = Export(exporter);
    const std::string module = "_INSERT \"" + Block("MultiODU_1.dwg") + "\" %d.000,136.000 1.000 1.000 0.000\n380V/50Hz\n3N~\n%s\n";
    EXPECT_TRUE(Has(script, StrFormat(module.c_str(), 111, "A")));
    EXPECT_TRUE(Has(script, StrFormat(module.c_str(), 176, "A")));
    EXPECT_TRUE(Has(script, StrFormat(module.c_str(), 241, "B")));
}

// An empty outlet draws nothing: its joint stands above the unit it has, and no pipe runs to the
// origin of the drawing.
TEST_F(CadExporterTest, EmptyOutletsGiveNoPositionAndNoPipe) {
    AddOutdoorRecord("ODU-1", 28, 31.5);
    CSubAirConditionSystem& sub = AddJointSubsystem("System1", "ODU-1", "IDU-A", "IDU-A");
    CDeviceNode& joint = *sub.m_pRoot->m_childList[0];
    // Marking the first outlet NODE_EMPTY leaves it unplaced, so the joint lines up with the
    // second unit's x instead.
    joint.m_childList[0]->m_nKind = NODE_EMPTY;
    CCadExporter exporter(Context(), "");
    const std::string script = Export(exporter);
    const CCadLayout& layout = exporter.Layouts()[0];
    EXPECT_FALSE(layout.IsPlaced(joint.m_childList[0].get()));
    EXPECT_EQ(layout.PositionOf(&joint).x, layout.PositionOf(joint.m_childList[1].get()).x);
    // The pattern matches a _LINE ending at the origin, which a pipe drawn to the unplaced outlet
    // would leave.
    EXPECT_FALSE(Has(script, " 0.000000,0.000000 \n")) << script;
}
