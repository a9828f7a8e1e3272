/*
 * Tests for CAppSettings, the settings that a CAppContext loads from config/App.dll and
 * config/pro.dll under a temporary folder. Each test writes an ini file, builds a context on that
 * folder, and checks what the settings report. Persistence is checked by destroying the first
 * context and reading the same folder through a second one. Failed writes are sent to a recording
 * message service attached to the context, and the in-memory values stay as they were set.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/AppContext.h"

// With no config files, every getter falls back to its default, and the default unit system 1
// makes the locale label lengths in "m".
TEST(AppSettings, WithoutSettingsFilesEverythingHasItsDefault) {
    CTempFolder dir;
    CAppContext context(dir.Dir());
    const CAppSettings& s = context.Settings();
    EXPECT_EQ(s.GetSettingsPath(), dir.Dir() + "/config/App.dll");
    EXPECT_EQ(s.GetUnitSystem(), 1);
    EXPECT_EQ(s.GetLanguage(), "English");
    EXPECT_EQ(s.GetAutoCADPath(), "");
    EXPECT_EQ(s.GetIDUSelectorBy(), "");
    EXPECT_TRUE(s.IsChooseCoolingIDU());
    EXPECT_EQ(s.m_nWelHelpBtn, 1);
    EXPECT_EQ(s.m_nWelLanguageCbb, 1);
    EXPECT_EQ(s.m_nWelUnitCbb, 1);
    EXPECT_EQ(s.ReadProFileValue("Tips", "StartupAgain", ""), "");
    EXPECT_EQ(context.Locale().GetUnitLabels().m_strLength, "m");
}

TEST(AppSettings, ReadsTheGeneralSection) {
    CTempFolder dir;
    dir.Write("config/App.dll",
              "[General]\r\nbSI=0\r\nlanguage=Chinese\r\nautocad=C:\\cad\r\nIDUSelectorBy=1\r\nwelHelpBtn=0\r\n"
              "welLanguageCbb=0\r\nwelUnitCbb=0\r\n");
    CAppContext context(dir.Dir());
    const CAppSettings& s = context.Settings();
    EXPECT_EQ(s.GetUnitSystem(), 0);
    EXPECT_EQ(s.GetLanguage(), "Chinese");
    EXPECT_EQ(s.GetAutoCADPath(), "C:\\cad");
    EXPECT_EQ(s.GetIDUSelectorBy(), "1");
    EXPECT_EQ(s.m_nWelHelpBtn + s.m_nWelLanguageCbb + s.m_nWelUnitCbb, 0);
}

TEST(AppSettings, OnlyZeroForbidsCoolingOnlyIndoorUnits) {
    struct Case { const char* value; bool allowed; };
    // Only the exact text "0" turns the flag off: "00" and "no" leave it on, as does an empty
    // value.
    for (Case c : {Case{"", true}, Case{"1", true}, Case{"0", false}, Case{"00", true}, Case{"no", true}}) {
        CTempFolder dir;
        dir.Write("config/App.dll", std::string("[General]\r\nisChooseCoolingIDU=") + c.value + "\r\n");
        CAppContext context(dir.Dir());
        EXPECT_EQ(context.Settings().IsChooseCoolingIDU(), c.allowed) << c.value;
    }
}

TEST(AppSettings, SettersWriteTheFileAndKeepOtherKeys) {
    CTempFolder dir;
    dir.Write("config/App.dll", "[General]\r\nwelHelpBtn=0\r\n");
    {
        CAppContext context(dir.Dir());
        CAppSettings& s = context.Settings();
        s.SetLanguage("Chinese");
        s.SetAutoCADPath("/opt/cad");
        s.SetIDUSelectorBy("1");
        s.SetIsChooseCoolingIDU(false);
        s.SetUnitSystem(0);
        // SetUnitSystem alone does not write, as the next test shows, so this call is what stores
        // bSI.
        s.SaveUnitSystem();
        EXPECT_TRUE(s.WriteProFileValue("Autocad", "Path", "/opt/cad/bin"));
    }
    CAppContext again(dir.Dir());
    const CAppSettings& s = again.Settings();
    EXPECT_EQ(s.GetLanguage(), "Chinese");
    EXPECT_EQ(s.GetAutoCADPath(), "/opt/cad");
    EXPECT_EQ(s.GetIDUSelectorBy(), "1");
    EXPECT_FALSE(s.IsChooseCoolingIDU());
    EXPECT_EQ(s.GetUnitSystem(), 0);
    // welHelpBtn=0 was in the file before any setter ran; it survives the rewrites.
    EXPECT_EQ(s.m_nWelHelpBtn, 0);
    EXPECT_EQ(s.ReadProFileValue("Autocad", "Path", ""), "/opt/cad/bin");
}

TEST(AppSettings, SwitchingUnitsWithoutSavingLeavesTheFileAlone) {
    CTempFolder dir;
    dir.Write("config/App.dll", "[General]\r\nbSI=0\r\n");
    {
        CAppContext context(dir.Dir());
        // The locale follows the in-memory unit system at once, but the file keeps bSI=0 because
        // SaveUnitSystem is never called.
        context.Settings().SetUnitSystem(1);
        EXPECT_TRUE(context.Locale().IsMetric());
    }
    CAppContext again(dir.Dir());
    EXPECT_EQ(again.Settings().GetUnitSystem(), 0);
}

TEST(AppSettings, StartupTipsNeedExactlyLowercaseTrue) {
    struct Case { const char* value; bool shown; };
    for (Case c : {Case{"true", true}, Case{"True", false}, Case{"TRUE", false}, Case{"", false}}) {
        CTempFolder dir;
        // The section and key are written in lower case and read as "Tips"/"StartupAgain", so
        // names match without regard to case; the value, however, must equal "true" exactly.
        dir.Write("config/pro.dll", std::string("[tips]\nstartupagain=") + c.value + "\n");
        CAppContext context(dir.Dir());
        EXPECT_EQ(context.Settings().ReadProFileValue("Tips", "StartupAgain", "") == "true", c.shown) << c.value;
    }
}

TEST(AppSettings, FailedWritesReportAndKeepTheNewValue) {
    CTempFolder dir;
    // Without the config folder every write fails, because writing does not create the missing
    // folder.
    std::filesystem::remove_all(dir.File("config"));  // nowhere to write
    CAppContext context(dir.Dir());
    CRecordingMessageService messages;
    context.SetMessageService(&messages);
    CAppSettings& s = context.Settings();
    s.SetUnitSystem(0);
    s.SaveUnitSystem();
    s.SetLanguage("Chinese");
    s.SetAutoCADPath("/x");
    s.SetIDUSelectorBy("1");
    s.SetIsChooseCoolingIDU(false);
    // Five writes fail and give five messages: SetUnitSystem adds none, and only the
    // SaveUnitSystem message has no method-name suffix.
    ASSERT_EQ(messages.m_messages.size(), 5u);
    const char* texts[] = {"App.ini write failed", "App.ini write failed:SetLanguage", "App.ini write failed:SetAutoCADPath",
                           "App.ini write failed:SetIDUSelectorBy", "App.ini write failed:SetIsChooseCoolingIDU"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(messages.m_messages[i].m_strText, texts[i]);
        EXPECT_EQ(messages.m_messages[i].m_strCaption, "Err Report");
        EXPECT_EQ(messages.m_messages[i].m_buttons, EMsgButtons::Ok);
    }
    // Each setter keeps its new value in memory even though the file write failed.
    EXPECT_EQ(s.GetUnitSystem(), 0);
    EXPECT_EQ(s.GetLanguage(), "Chinese");
    EXPECT_EQ(s.GetAutoCADPath(), "/x");
    EXPECT_EQ(s.GetIDUSelectorBy(), "1");
    EXPECT_FALSE(s.IsChooseCoolingIDU());
    EXPECT_FALSE(s.WriteProFileValue("Tips", "StartupAgain", "false"));
}
