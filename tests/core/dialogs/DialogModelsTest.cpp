#include <gtest/gtest.h>

#include "../editing/EditingFixture.h"
#include "app/AppContext.h"
#include "dialogs/DialogTexts.h"
#include "model/AirConditionSystem.h"

TEST(DialogTexts, NumberFieldsClearOnAWrongLastCharacter) {
    struct CCase {
        const char* m_szTyped;
        bool m_bDecimal;
        bool m_bSigned;
        const char* m_szShown;
    };
    const CCase cases[] = {
        {"12", true, false, "12"}, {"12.", true, false, "12."},  {"12.5a", true, false, ""}, {"12.", false, false, ""},
        {"7", false, false, "7"},  {"-", true, true, "-"},      {"-", true, false, ""},     {"", true, false, ""},
        // Pasted or scripted text: only digits, the first point and a leading minus stay.
        {"a1", false, false, "1"}, {"12a3", false, false, "123"}, {"1.5", false, false, "15"}, {"1.2.3", true, false, "1.23"},
        {"-1-2", true, true, "-12"}, {"1e3", true, false, "13"},
    };
    for (const CCase& c : cases) EXPECT_EQ(FilterNumberText(c.m_szTyped, c.m_bDecimal, c.m_bSigned), c.m_szShown) << c.m_szTyped;
}

namespace {
class BranchDialogTest : public EditingTest {
protected:
    CDeviceNode* Joint() {
        if (!m_pJoint) m_pJoint = AddBranchAt(Child(Root(), 0));
        return m_pJoint;
    }
    CDeviceNode* m_pJoint = nullptr;
};
}  // namespace

TEST_F(BranchDialogTest, OpensWithTheJointsValuesAndTexts) {
    Joint()->SetElbows(3);
    CAddBranchDlgModel dialog(*m_context, *Joint(), 3);
    EXPECT_EQ(dialog.Caption(), "");  // no language texts loaded in this fixture
    EXPECT_EQ(dialog.m_strLength, "5.00");
    EXPECT_EQ(dialog.m_strElbows, "3");
    EXPECT_EQ(dialog.m_strName, "S_Branch1");
    EXPECT_EQ(dialog.m_strSubsystem, "S");
    EXPECT_EQ(dialog.UnitLabel(), "m");

    CAddBranchDlgModel fresh(*m_context, *Child(Joint(), 0), 0);
    EXPECT_EQ(fresh.m_strLength, "0");
    EXPECT_EQ(fresh.m_strName, "");
    EXPECT_EQ(fresh.m_strSubsystem, "S");
}

TEST_F(BranchDialogTest, RefusesANonPositiveLength) {
    for (const char* length : {"0", ""}) {
        CAddBranchDlgModel dialog(*m_context, *Joint(), 1);
        dialog.SetLengthText(length);
        m_messages.m_messages.clear();
        EXPECT_FALSE(dialog.OnOK()) << length;
        EXPECT_EQ(m_messages.TextIds(), std::vector<int>{117});
        EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
        EXPECT_EQ(Joint()->GetLength(), 5.0);
    }
}

// The field left last decides whether the pipe counts as changed; a changed pipe marks the units
// below and the outdoor unit for re-selection.
TEST_F(BranchDialogTest, TheLastFieldLeftDecidesTheChange) {
    AddUnitAt(Child(Joint(), 0));
    Child(Joint(), 0)->m_bReselect = 0;
    Root()->m_bReselect = 0;
    {
        CAddBranchDlgModel dialog(*m_context, *Joint(), 1);
        dialog.SetLengthText("8");
        dialog.LeaveLength(false);
        dialog.LeaveElbows(false);  // unchanged elbows: no change
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(Joint()->GetLength(), 8.0);
        EXPECT_EQ(Child(Joint(), 0)->m_bReselect, 0);
        EXPECT_EQ(Root()->m_bReselect, 0);
    }
    {
        CAddBranchDlgModel dialog(*m_context, *Joint(), 1);
        dialog.SetLengthText("9");
        dialog.LeaveLength(false);
        dialog.LeaveElbows(true);  // focus to Cancel: no verdict
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(Child(Joint(), 0)->m_bReselect, 1);
        EXPECT_EQ(Root()->m_bReselect, 1);
    }
}

TEST_F(BranchDialogTest, RenamesThroughTheRegister) {
    CDeviceNode* other = AddBranchAt(Child(Joint(), 1));
    {
        CAddBranchDlgModel dialog(*m_context, *Joint(), 3);
        dialog.m_strName = other->GetName();
        EXPECT_FALSE(dialog.LeaveName(false));
        EXPECT_EQ(m_messages.TextIds().back(), 128);
        EXPECT_TRUE(dialog.LeaveName(true));
        // Enter goes to OK without leaving the field: OK refuses the name as well.
        m_messages.m_messages.clear();
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(m_messages.TextIds(), std::vector<int>{128});
        EXPECT_EQ(Joint()->GetName(), "S_Branch1");
        EXPECT_EQ(List().FindNode(other->GetName()), other);
        // A name of more than one line, or with another control character: text 328.
        for (const char* name : {"J\n_erase _all", "J\x1B"}) {
            m_messages.m_messages.clear();
            dialog.m_strName = name;
            EXPECT_FALSE(dialog.LeaveName(false));
            EXPECT_FALSE(dialog.OnOK());
            EXPECT_EQ(m_messages.TextIds(), (std::vector<int>{328, 328}));
        }
        EXPECT_EQ(Joint()->GetName(), "S_Branch1");
        dialog.m_strName = "Main joint";
        EXPECT_TRUE(dialog.LeaveName(false));
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(Joint()->GetName(), "Main joint");
        EXPECT_EQ(List().FindNode("Main joint"), Joint());
        EXPECT_FALSE(List().IsNameUsed("S_Branch1"));
    }
    {
        // A name the register does not hold for the node is not renamed.
        List().ReleaseName("Main joint");
        CAddBranchDlgModel dialog(*m_context, *Joint(), 3);
        dialog.m_strName = "Other";
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(m_messages.TextIds().back(), 225);
        EXPECT_EQ(Joint()->GetName(), "Main joint");
        EXPECT_FALSE(List().IsNameUsed("Other"));
    }
}

TEST_F(EditingTest, PipeDialogStoresTheShownRoundedLength) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* pipe = joint->m_pPipe.get();
    pipe->m_dLength = 10.0;
    m_context->Settings().SetUnitSystem(0);
    CEditPipeDlgModel dialog(*m_context, *pipe);
    EXPECT_EQ(dialog.m_strLength, "32.81");
    EXPECT_EQ(dialog.UnitLabel(), "ft");
    dialog.OnOK();
    EXPECT_DOUBLE_EQ(pipe->m_dLength, 32.81 * 0.3048);
    EXPECT_GT(pipe->m_dLength, 10.0);

    // Opened from the diagram: double-clicking a pipe opens its dialog, and the step can be undone.
    m_context->Settings().SetUnitSystem(1);
    pipe->m_dLength = 10.0;
    const std::vector<uint8_t> before = Saved();
    Select(pipe);
    m_editor->Open();
    EXPECT_EQ(m_dialogs.m_calls.back(), "pipe");
    ASSERT_TRUE(m_editor->Undo());
    EXPECT_EQ(Saved(), before);
}
