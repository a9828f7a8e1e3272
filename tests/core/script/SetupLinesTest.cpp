// The project and room lines of edit scripts: parsed words, the wizard's and the room-type
// windows' checks with their language texts, and what they write (room types on a private copy
// of the catalogue).
#include <gtest/gtest.h>

#include "EditScriptFixture.h"
#include "catalogue/DatabaseManager.h"

namespace {
// Runs each test on its own copy of the shipped catalogue, so room lines that add, edit or delete
// room types write only to that copy and to the room types loaded from it.
class SetupLines : public EditScriptTest {
protected:
    void SetUp() override {
        EditScriptTest::SetUp();
        const std::string copy = (m_dir / "Rooms.db").string();
        // copy_file without options fails when the target exists, so this relies on m_dir holding
        // no Rooms.db yet.
        std::filesystem::copy_file(std::string(VELISK_PROGRAM_DIR) + "/data/Data.db", copy);
        // The base fixture's editor and document are destroyed before the context is replaced,
        // because both are built around the context and the editor holds references to it.
        m_editor.reset();
        m_doc.reset();
        m_context = std::make_unique<CAppContext>(m_dir.string());
        // The catalogue path is set before texts and room types load, so both read the copy.
        m_context->SetCataloguePath(copy);
        m_context->SetMessageService(&m_messages);
        m_context->LoadCatalogueTexts();
        m_context->RoomTypes().Load(m_context->Database(), m_context->CatalogueLanguage());
        m_doc = std::make_unique<CVeliskDoc>(m_context.get());
        m_sub = List().CreateSubsystem("S");
        m_editor = std::make_unique<CDiagramEditor>(*m_context, *m_doc);
        m_editor->InitialUpdate();
    }
    CProjectSettings& Settings() { return *m_doc->GetSettings(); }
    // Counts catalogue rows whose English type name matches, to check what a room line wrote to
    // the database apart from the in-memory room types.
    long Rows(const std::string& name) {
        return m_context->Database().OpenRecordset("select * from Room where Type_English = ?", {name})->GetRecordCount();
    }
};
}  // namespace

TEST_F(SetupLines, WordsThatDoNotParse) {
    // Every line must be refused by the parser itself, so none of them reaches the document.
    for (const char* line : {"project", "project colour red", "project load warm", "project name", "project name a name b",
                             "room", "room rename X", "room add", "room delete X cool 1", "room add X size 3"}) {
        const CParsedEditScript parsed = ParseEditScript(line);
        EXPECT_TRUE(parsed.m_error) << line;
    }
}

TEST_F(SetupLines, ProjectGoesThroughTheWizard) {
    Settings().m_fInCoolDry = 26.5f;  // not a whole degree: untouched unless the line names cooling
    // The series name carries the refrigerant in parentheses; the checks below expect R22 and the
    // series key Ktm-Kt to be stored from it.
    RunOk("project series \"Kt VRF (R22)\" load heating out-heat-dry -15 out-heat-wet -16 name \"Tower\" "
          "customer-phone \"+86 20\" date 2026-01-31");
    const CProjectSettings& s = Settings();
    EXPECT_EQ(s.m_strRefrigerant, "R22");
    EXPECT_EQ(s.m_strSeries, "Ktm-Kt");
    EXPECT_TRUE(s.m_strPendingFirst.empty());
    EXPECT_EQ(s.m_bCoolingLoad, 0);
    EXPECT_FLOAT_EQ(s.m_fOutHeatDry, -15.0f);
    EXPECT_FLOAT_EQ(s.m_fInCoolDry, 26.5f);
    EXPECT_EQ(s.m_strProjectName, "Tower");
    EXPECT_EQ(s.m_strCustPhone, "+86 20");
    // Year, month and day are packed into one integer so one comparison checks all three.
    int y = 0, m = 0, d = 0, h = 0, min = 0, sec = 0;
    ASSERT_TRUE(s.m_dtDesign.GetParts(y, m, d, h, min, sec));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20260131);

    // Without series or range the range stays.
    RunOk("project location Harbin");
    EXPECT_EQ(Settings().m_strRefrigerant, "R22");
    // With unit system 0 the temperature is read as Fahrenheit: (80.6 − 32) × 5 / 9 = 27 °C is
    // what gets stored.
    m_context->Settings().SetUnitSystem(0);
    RunOk("project load cooling in-cool-dry 80.6");
    EXPECT_FLOAT_EQ(Settings().m_fInCoolDry, 27.0f);
}

TEST_F(SetupLines, ProjectRefusalsChangeNothing) {
    struct Case {
        const char* m_pLine;
        int m_nText;  // -1: a message of the script
    } cases[] = {
        {"project in-cool-dry 35", 275},
        {"project in-cool-wet 28", 252},
        {"project load heating out-heat-wet \"\"", 254},
        {"project range \"No such range\"", -1},
        {"project customer-fax 12x", -1},
        {"project in-cool-dry 2a", -1},
    };
    // Every case is compared against this one snapshot, so a refused line that still wrote a value
    // would also show up in the cases after it.
    const CProjectSettings before = Settings();
    for (const Case& c : cases) {
        EXPECT_FALSE(Run(c.m_pLine)) << c.m_pLine;
        EXPECT_EQ(m_error.m_nTextId, c.m_nText) << c.m_pLine << ": " << m_error.m_strMessage;
        EXPECT_EQ(Settings().m_fInCoolDry, before.m_fInCoolDry);
        EXPECT_EQ(Settings().m_fInCoolWet, before.m_fInCoolWet);
        EXPECT_EQ(Settings().m_strCustFax, before.m_strCustFax);
        EXPECT_EQ(Settings().m_bCoolingLoad, before.m_bCoolingLoad);
    }
}

TEST_F(SetupLines, RoomLinesWriteTheCatalogue) {
    // A 50-character name is accepted and one more r is refused with text 88, which pins the
    // length limit at 50.
    const std::string name50(50, 'r');
    struct Case {
        std::string m_strLine;
        int m_nText;  // 0: runs; -1: a message of the script
    } cases[] = {
        {"room add \"Doctor's room\" cool 10000 fresh 2", 0},
        {"room add \"Doctor's room\" cool 1", 86},
        {"room add Lab cool 10001", 87},
        {"room add Lab cool 12x", -1},
        {"room add " + name50 + " cool 1", 0},
        {"room add " + name50 + "r cool 1", 88},
        {"room edit \"Doctor's room\" cool 5", 0},
        {"room edit Nowhere cool 5", -1},
        {"room delete \"Doctor's room\"", 0},
        {"room delete \"Doctor's room\"", -1},
    };
    for (const Case& c : cases) {
        // Run must succeed exactly for the cases marked 0; the cases run in order, so each line
        // acts on what the earlier ones left.
        EXPECT_EQ(Run(c.m_strLine), c.m_nText == 0) << c.m_strLine;
        if (c.m_nText) {
            EXPECT_EQ(m_error.m_nTextId, c.m_nText) << c.m_strLine << ": " << m_error.m_strMessage;
        }
        // The edit is checked right after it runs, before the delete that follows removes the
        // type.
        if (c.m_strLine == "room edit \"Doctor's room\" cool 5") {
            EXPECT_EQ(m_context->RoomTypes().Find("Doctor's room")->m_nCoolLoad, 5);
        }
    }
    // After add, edit and delete, nothing of the doctor's room remains in either place; Lab never
    // appears because both of its lines were refused, 10001 being one over the accepted 10000.
    EXPECT_EQ(Rows("Doctor's room"), 0);
    EXPECT_FALSE(m_context->RoomTypes().Find("Doctor's room"));
    EXPECT_EQ(Rows(name50), 1);
    EXPECT_FALSE(m_context->RoomTypes().Find("Lab"));
}
