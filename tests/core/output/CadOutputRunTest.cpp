#include <gtest/gtest.h>

#include <filesystem>

#include "OutputFixture.h"
#include "cad/DrawingFiles.h"
#include "cad/DrawingRecord.h"
#include "output/OutputRun.h"

namespace {
// Stands in for the Qt painter: writes the drawing's name, so the test sees which drawing went where.
class CNamePreview : public CDrawingPreviewWriter {
public:
    bool Write(const CRecordedDrawing& drawing, const CBlockLibrary&, EDrawingFormat, const std::string& path,
               std::string&) override {
        WriteFileBytes(path, drawing.m_strName);
        return true;
    }
};

class CadOutputRunTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddJointSubsystem("Ground/floor", "ODU-1", "IDU-A", "IDU-B");
        AddJointSubsystem("Roof", "ODU-1", "IDU-A", "IDU-A");
        Context().SetShellService(&m_shell);
    }
    COutputRunResult Run() { return RunOutput(Context(), Doc(), false, true, nullptr, &m_preview); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(WorkFile(name)); }

    CRecordingShellService m_shell;
    CNamePreview m_preview;
};
}  // namespace

// No CAD program: the DXF drawings and the PDFs are written and the first subsystem's PDF is opened.
TEST_F(CadOutputRunTest, WithoutACadProgramOpensTheFirstDrawingsPdf) {
    Doc().m_strCadPath.clear();
    const COutputRunResult result = Run();
    EXPECT_FALSE(result.m_bCadStarted);
    EXPECT_TRUE(result.m_strCadError.empty()) << result.m_strCadError;
    for (const char* name : {"Ground_floor.dxf", "Ground_floor.pdf", "Roof.dxf", "Roof.pdf"}) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("temp.scr"));
    EXPECT_EQ(m_shell.m_opened, std::vector<std::string>{WorkFile("Ground_floor.pdf")});
    EXPECT_EQ(ReadFileBytes(WorkFile("Ground_floor.pdf")), "Ground/floor");
    EXPECT_TRUE(m_shell.m_started.empty());
}

// A usable CAD program: the script is written beside the drawings and the program started with it.
TEST_F(CadOutputRunTest, WithACadProgramStartsItWithTheScript) {
    const std::string program = Folder().Path() + "cad";
    WriteFileBytes(program, "#!/bin/sh\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    Doc().m_strCadPath = program;
    const COutputRunResult result = Run();
    EXPECT_TRUE(result.m_bCadStarted);
    for (const char* name : {"temp.scr", "Ground_floor.dxf", "Ground_floor.pdf", "Roof.dxf"}) EXPECT_TRUE(Exists(name)) << name;
    ASSERT_EQ(m_shell.m_started.size(), 1u);
    EXPECT_EQ(m_shell.m_started[0].m_strProgram, program);
    EXPECT_EQ(m_shell.m_started[0].m_arguments, (std::vector<std::string>{"-b", WorkFile("temp.scr")}));
    EXPECT_TRUE(m_shell.m_opened.empty());
}
