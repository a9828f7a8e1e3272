// Tree walks of the engine: equivalent lengths, joint sizing, charge summary and the system check.
#include "SelectorFixture.h"

#include "model/ProjectSettings.h"

namespace {
// ODU ─10 m, 2 elbows, 22.2─ J1 ┬─5 m, 1 elbow, 12.7─ I1
//                               └─4 m─ J2 ┬─3 m, 2 elbows, 15.9─ I2
//                                         └─6 m─ I3
class SelectorTree : public SelectorFixture {
protected:
    // Builds the tree drawn above; I1 and I2 get their elbows and diameters set after AddIdu, so
    // every walk test below can rely on the same lengths, elbows and capacities.
    void BuildTree() {
        m_pJ1 = Add(m_pRoot, NODE_BRANCH2, "J1", 10, 2, 22.2);
        m_pI1 = AddIdu(m_pJ1, "I1", 5, 5.0);
        m_pI1->m_pPipe->m_nElbows = 1;
        m_pI1->m_pPipe->m_dDia1 = 12.7;
        m_pJ2 = Add(m_pJ1, NODE_BRANCH2, "J2", 4);
        m_pI2 = AddIdu(m_pJ2, "I2", 3, 10.0);
        m_pI2->m_pPipe->m_nElbows = 2;
        m_pI2->m_pPipe->m_dDia1 = 15.9;
        m_pI3 = AddIdu(m_pJ2, "I3", 6, 8.4);
    }
    // Fills the branch-joint texts with Y0 to Y12, so each model chosen by sizing shows which row
    // it came from; "Y1" means row 1.
    void SetBranchTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < 13; ++i) texts.push_back("Y" + std::to_string(i));
        m_ctx.BranchTypes().SetTexts(texts);
    }
    // These are only set by BuildTree; tests that build their own nodes leave them null.
    CDeviceNode *m_pJ1 = nullptr, *m_pJ2 = nullptr, *m_pI1 = nullptr, *m_pI2 = nullptr, *m_pI3 = nullptr;
};
}  // namespace

TEST_F(SelectorTree, EquivalentLengthFromTheOutdoorUnit) {
    BuildTree();
    // 3.2 + 0.5 + 4 + 0.5 + 10.3 along the way; the main pipe is not part of the run after the first branch.
    CEquivalentLengths l = CSelectorLogic::GetEquivalentLengths(m_pI2, true, nullptr);
    // I2's 3 m and two elbows give 3.2, J2 adds 0.5 and 4, J1 adds 0.5 and 10.3 (its 10 m and two
    // elbows), so the total is 18.5.
    EXPECT_NEAR(l.m_dEquivalent, 18.5, 1e-9);
    // The run after the first branch counts plain pipe below J1 without elbows or allowances: I2's
    // 3 plus J2's 4 gives 7.
    EXPECT_NEAR(l.m_dAfterFirst, 7, 1e-9);

    // The unit's own switch-box pipe counts unless it is skipped.
    m_pI2->m_dChsLength = 2;
    m_pI2->m_nChsElbows = 1;
    m_pI2->m_dChsDia1 = 12.7;
    // With false, the switch-box pipe is walked as well: 2 m plus one elbow at 12.7.
    l = CSelectorLogic::GetEquivalentLengths(m_pI2, false, nullptr);
    // The switch-box pipe adds 2.1, so 18.5 + 2.1 = 20.6.
    EXPECT_NEAR(l.m_dEquivalent, 20.6, 1e-9);
    // The plain 2 m of switch-box pipe lands below the first branch: 7 + 2 = 9.
    EXPECT_NEAR(l.m_dAfterFirst, 9, 1e-9);
    // Passing true again drops the switch-box pipe, even though its fields are still set.
    EXPECT_NEAR(CSelectorLogic::GetEquivalentLengths(m_pI2, true, nullptr).m_dEquivalent, 18.5, 1e-9);
}

TEST_F(SelectorTree, PathFaultsNameTheNodeOwningTheBadPipe) {
    BuildTree();
    // A zero-length pipe and a negative elbow count are the two faults planted here.
    m_pJ2->m_pPipe->m_dLength = 0;
    m_pI2->m_pPipe->m_nElbows = -1;
    std::vector<std::string> faults;
    CSelectorLogic::GetEquivalentLengths(m_pI2, true, &faults);
    // Faults are collected from the unit upwards, so I2's own pipe comes before J2's.
    EXPECT_EQ(faults, (std::vector<std::string>{"I2", "J2"}));
    faults.clear();
    // I1's path runs through J1 but not J2, so J2's bad pipe is not reported for it.
    CSelectorLogic::GetEquivalentLengths(m_pI1, true, &faults);
    EXPECT_TRUE(faults.empty());
}

TEST_F(SelectorTree, PathFromAStartNodeAndTotalLength) {
    BuildTree();
    EXPECT_NEAR(CSelectorLogic::GetPathLength(m_pRoot, m_pI2), 18.5, 1e-9);
    EXPECT_NEAR(CSelectorLogic::GetPathLength(m_pJ1, m_pI2), 7.7, 1e-9);  // J1's own allowance and pipe excluded
    // I3 has 6 m with no elbows; J2's own pipe and allowance are outside this run.
    EXPECT_NEAR(CSelectorLogic::GetPathLength(m_pJ2, m_pI3), 6, 1e-9);
    EXPECT_EQ(CSelectorLogic::GetPathLength(m_pJ2, m_pI1), 0);  // not below
    EXPECT_EQ(CSelectorLogic::GetPathLength(m_pJ1, m_pJ1), 0);
    // All pipes added once: 10.3 + 5.1 + 4 + 3.2 + 6, plus 0.5 for each of J1 and J2, gives 29.6.
    EXPECT_NEAR(CSelectorLogic::GetTotalEquivalentLength(m_pRoot), 29.6, 1e-9);
}

TEST_F(SelectorTree, SizingR410AJointsCappedByTheOutdoorUnit) {
    BuildTree();
    SetBranchTexts();
    Settings().m_strRefrigerant = "R410A";
    m_pJ1->m_pPipe->m_dDia1 = 28.6;
    m_pJ1->m_pPipe->m_dDia2 = 12.7;
    // The 15 passed here is the outdoor unit's capacity, which caps what each joint is sized for.
    m_selector.SizeAllBranches(m_pRoot, 15, true);
    // J2 serves 18.4 kW but the outdoor unit only 15: table A row up to 18 and joint row 1.
    EXPECT_DOUBLE_EQ(m_pJ2->m_pPipe->m_dDia1, 19.05);
    EXPECT_DOUBLE_EQ(m_pJ2->m_pPipe->m_dDia2, 12.7);
    EXPECT_EQ(m_pJ2->m_pControlInfo->m_strModel, "Y1");
    // J1 hangs on the outdoor unit: its main pipe keeps its sizes, only the model is chosen.
    EXPECT_DOUBLE_EQ(m_pJ1->m_pPipe->m_dDia1, 28.6);
    EXPECT_DOUBLE_EQ(m_pJ1->m_pPipe->m_dDia2, 12.7);
    EXPECT_EQ(m_pJ1->m_pControlInfo->m_strModel, "Y1");

    // With 100 kW the cap no longer applies, so J2 is sized for its full 18.4 kW.
    m_selector.SizeAllBranches(m_pRoot, 100, true);
    EXPECT_DOUBLE_EQ(m_pJ2->m_pPipe->m_dDia1, 25.4);  // 18.4 kW
    EXPECT_EQ(m_pJ2->m_pControlInfo->m_strModel, "Y2");
}

TEST_F(SelectorTree, SizingOtherRefrigerantsByFamilyAndHeaders) {
    SetBranchTexts();
    CDeviceNode* pJ1 = Add(m_pRoot, NODE_BRANCH2, "J1", 10);
    CDeviceNode* pH4 = Add(pJ1, NODE_HEADER4, "H4", 5);
    AddIdu(pH4, "A", 5, 6.0);
    CDeviceNode* pH10 = Add(pJ1, NODE_HEADER10, "H10", 5);
    // A header's model set beforehand must survive sizing.
    pH10->m_pControlInfo->m_strModel = "kept";
    AddIdu(pH10, "B", 5, 10.0);

    Settings().m_strRefrigerant = "R22";
    Settings().m_strSeries = "Ktm";
    // With R22 the series picks the table: "Ktm" uses C2 here and "Venom" uses C1 further down.
    m_selector.SizeAllBranches(m_pRoot, 100, true);
    EXPECT_DOUBLE_EQ(pH4->m_pPipe->m_dDia1, 15.9);  // table C2 for 6 kW
    // Sizing picks the header's pipes but leaves an empty model empty.
    EXPECT_EQ(pH4->m_pControlInfo->m_strModel, "");
    EXPECT_DOUBLE_EQ(pH10->m_pPipe->m_dDia1, 19.05);  // C2 for 10 kW
    EXPECT_EQ(pH10->m_pControlInfo->m_strModel, "kept");
    // J1 serves A's 6 kW and B's 10 kW, giving the 16 kW in row 0 of the joint texts.
    EXPECT_EQ(pJ1->m_pControlInfo->m_strModel, "Y0");  // 16 kW

    Settings().m_strSeries = "Venom";
    m_selector.SizeAllBranches(m_pRoot, 100, true);
    // The same 10 kW header gets a smaller main pipe from table C1 than from C2.
    EXPECT_DOUBLE_EQ(pH10->m_pPipe->m_dDia1, 15.9);  // C1 for 10 kW

    // The settings are left as they are, so this pass still uses R22; only the system type
    // changes.
    Settings().m_nSystemType = 3;  // heat recovery: table B with the high-pressure gas pipe
    // Table B also fills the third diameter, which the cooling-only tables leave alone.
    m_selector.SizeAllBranches(m_pRoot, 100, true);
    EXPECT_DOUBLE_EQ(pH4->m_pPipe->m_dDia1, 15.9);
    EXPECT_DOUBLE_EQ(pH4->m_pPipe->m_dDia2, 9.52);
    EXPECT_DOUBLE_EQ(pH4->m_pPipe->m_dDia3, 12.7);
    // The same 16 kW now picks a different joint row because heat recovery is on.
    EXPECT_EQ(pJ1->m_pControlInfo->m_strModel, "Y7");  // 16 kW, heat recovery

    Settings().m_strRefrigerant = "R410A";
    m_selector.SizeAllBranches(m_pRoot, 100, true);
    // Under R410A the 4-way header gets a model text of its own rather than one from the joint
    // list.
    EXPECT_EQ(pH4->m_pControlInfo->m_strModel, "BR10");
}

TEST_F(SelectorTree, DownstreamCapacityFollowsTheSelectionBasis) {
    BuildTree();
    // Only the heating capacity of I2's catalogue model is changed, so the two bases now differ.
    m_loader.m_idus["MI2"].m_dHeatCap = 11.0;
    EXPECT_NEAR(m_selector.GetDownstreamCapacity(m_pJ2, true), 18.4, 1e-9);
    // On the heating basis I2 counts 11 instead of 10, so 11 + 8.4 = 19.4.
    EXPECT_NEAR(m_selector.GetDownstreamCapacity(m_pJ2, false), 19.4, 1e-9);
    // An indoor unit's downstream capacity is its own capacity.
    EXPECT_NEAR(m_selector.GetDownstreamCapacity(m_pI1, true), 5.0, 1e-9);
}

TEST_F(SelectorTree, SwitchBoxCapacityTest) {
    CDeviceNode* pA = AddIdu(m_pRoot, "A", 5, 2.8);
    CDeviceNode* pB = AddIdu(m_pRoot, "B", 5, 3.0);
    CDeviceNode* pC = Add(m_pRoot, NODE_IDU, "C", 5);
    EXPECT_DOUBLE_EQ(m_selector.GetSwitchBoxCapacity(pA), 2.8);
    // A unit of 3.0 kW gives 0, as does C below, which was added without an indoor model.
    EXPECT_EQ(m_selector.GetSwitchBoxCapacity(pB), 0);
    EXPECT_EQ(m_selector.GetSwitchBoxCapacity(pC), 0);
    EXPECT_EQ(CSelectorLogic::GetSwitchBoxModel(28.0), "CHS224");
}

TEST_F(SelectorTree, ConnectedCapacityAndTheFreshAirShare) {
    AddIdu(m_pRoot, "A", 5, 7.0);
    CDeviceNode* pFresh = AddIdu(m_pRoot, "F", 5, 3.0, -1, "NewWind");
    EXPECT_DOUBLE_EQ(m_selector.GetTotalIndoorCapacity(), 10.0);  // a share of exactly 0.3 passes
    EXPECT_TRUE(Shown().empty());

    // A and F now split 6.9 to 3.1, so the fresh-air share rises just above 0.3.
    m_loader.m_idus["MA"].m_dCoolCap = 6.9;
    m_loader.m_idus["MF"].m_dCoolCap = 3.1;
    // The cached indoor records are cleared so the next call takes up the changed catalogue
    // capacities.
    m_doc.GetSystemList()->m_mapIDURecords.clear();
    // A share over the limit gives no connected capacity and raises message 237 instead.
    EXPECT_EQ(m_selector.GetTotalIndoorCapacity(), 0);
    EXPECT_EQ(Shown(), std::vector<int>{237});
    (void)pFresh;
}

TEST_F(SelectorTree, AdditionalChargeFromLiquidPipes) {
    // The trailing numbers are the gas and liquid diameters; the charge is worked out from the
    // liquid pipes.
    CDeviceNode* pJ = Add(m_pRoot, NODE_BRANCH2, "J", 12, 0, 19.05, 15.9);
    Add(pJ, NODE_IDU, "A", 20, 1, 12.7, 9.52);
    Add(pJ, NODE_IDU, "B", 10, 0, 12.7, 9.55);  // within 0.1 of 9.52, but its own summary entry

    Settings().m_strRefrigerant = "R410A";
    // The same three liquid runs give a different charge for each refrigerant.
    EXPECT_NEAR(m_selector.GetAdditionalCharge(m_pSub), 3.66, 1e-9);
    Settings().m_strRefrigerant = "R22";
    EXPECT_NEAR(m_selector.GetAdditionalCharge(m_pSub), 4.2, 1e-9);
    EXPECT_TRUE(Shown().empty());

    // The summary keys on the exact liquid diameter, so it holds 15.9, 9.52 and 9.55.
    auto summary = CSelectorLogic::GetLiquidPipeSummary(m_pRoot);
    ASSERT_EQ(summary.size(), 3u);
    // Each entry holds the total length and the number of pipes of that diameter; A contributes 20
    // m and 1 pipe.
    EXPECT_DOUBLE_EQ(summary[9.52].first, 20);
    EXPECT_EQ(summary[9.52].second, 1);
}

TEST_F(SelectorTree, ChargeSkipsUnknownDiametersWithAMessageEach) {
    Add(m_pRoot, NODE_IDU, "A", 10, 0, 34.9, 28.6);
    Add(m_pRoot, NODE_IDU, "B", 10, 0, 0, 0);
    Add(m_pRoot, NODE_IDU, "C", 10, 0, 12.7, 6.35);
    Settings().m_strRefrigerant = "R410A";
    // Only C's 10 m of 6.35 liquid pipe is charged under R410A.
    EXPECT_NEAR(m_selector.GetAdditionalCharge(m_pSub), 0.22, 1e-9);
    // Both A's 28.6 and B's 0 are unknown to R410A, and each one raises message 267.
    EXPECT_EQ(Shown(), (std::vector<int>{267, 267}));
    Settings().m_strRefrigerant = "R22";
    m_messages.m_messages.clear();
    // Under R22 the 28.6 liquid pipe is charged (7.5), so only B's 0 remains unknown.
    EXPECT_NEAR(m_selector.GetAdditionalCharge(m_pSub), 7.5 + 0.3, 1e-9);
    EXPECT_EQ(Shown(), (std::vector<int>{267}));
    // A null subsystem gives 0 without a message.
    EXPECT_EQ(m_selector.GetAdditionalCharge(nullptr), 0);
}

TEST_F(SelectorTree, OutdoorClassFromTheRootModel) {
    // Without an outdoor model there is no class.
    EXPECT_EQ(m_selector.GetOutdoorClass(m_pSub), "");
    SetOutdoorModel("O", 19.9);
    // The class steps at 20 kW: 19.9 still falls in "0kw".
    EXPECT_EQ(m_selector.GetOutdoorClass(m_pSub), "0kw");
    SetOutdoorModel("P", 20);
    EXPECT_EQ(m_selector.GetOutdoorClass(m_pSub), "20kw");
}

TEST_F(SelectorTree, CheckTotalLength) {
    Settings().m_strRefrigerant = "R410A";
    SetOutdoorModel("O", 10);  // "0kw": 150 m in total
    AddIdu(m_pRoot, "A", 150, 5);
    CViolationMap map;
    // The result names the first check that fails: 1 is the total length and 2 the longest run,
    // and 0 means all pass.
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 2);  // 150 total passes, 150 > 80 longest run
    map.clear();
    // At 151 m the total check fails first and stops the walk, so only its entry is recorded.
    m_pRoot->m_childList.front()->m_pPipe->m_dLength = 151;
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 1);
    // Each violation stores the limit first and the actual value second.
    EXPECT_EQ(map["LengthSum"], (std::vector<double>{150, 151}));

    // Without an outdoor model every limit is 0.
    m_pRoot->m_pControlInfo->m_strModel.clear();
    map.clear();
    // The total-length check fails first, with limit 0.
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 1);
    EXPECT_EQ(map["LengthSum"][0], 0);
}

TEST_F(SelectorTree, CheckLongestRunIsStrict) {
    Settings().m_strRefrigerant = "R22";
    SetOutdoorModel("O", 61.5);  // "60kw": R22 allows 150 m
    CDeviceNode* pA = AddIdu(m_pRoot, "A", 150, 5);
    CViolationMap map;
    // Exactly 150 m is still allowed, because the limit is compared strictly.
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 0);
    EXPECT_TRUE(map.empty());
    pA->m_pPipe->m_dLength = 150.01;
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 2);
    ASSERT_EQ(map["A"].size(), 2u);
    EXPECT_EQ(map["A"][0], 150);
    EXPECT_DOUBLE_EQ(map["A"][1], 150.01);
    // The key is kept, the actual value is printed to two decimals, and the limit follows the
    // title.
    std::vector<CSystemErrorRow> rows = m_selector.GetViolationRows("Longest", map, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_strKey, "A");
    EXPECT_EQ(rows[0].m_strActual, "150.01");
    EXPECT_EQ(rows[0].m_strLimit, "Longest: 150.00");

    Settings().m_strRefrigerant = "R410A";  // 175 m for other refrigerants
    map.clear();
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 0);
}

TEST_F(SelectorTree, CheckRunAfterTheFirstBranch) {
    Settings().m_strRefrigerant = "R410A";
    SetOutdoorModel("O", 25);
    CDeviceNode* pJ = Add(m_pRoot, NODE_BRANCH2, "J", 10);
    AddIdu(pJ, "A", 40, 5);
    AddIdu(pJ, "B", 40.01, 5);
    CViolationMap map;
    // Check 3 covers the run after the first branch: B's 40.01 m goes over 40 while A's 40 m does
    // not.
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 3);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["B"][0], 40);

    // With an indoor unit right on the outdoor unit there is no first branch to measure from.
    CSubAirConditionSystem* pOther = m_doc.GetSystemList()->CreateSubsystem("T");
    // The second subsystem's root is cleared and given the same outdoor model, so only the tree
    // shape differs.
    CDeviceNode* pRoot = pOther->m_pRoot.get();
    pRoot->m_childList.clear();
    pRoot->m_pControlInfo->m_strModel = "O";
    AddIdu(pRoot, "C", 60, 5);
    map.clear();
    // The 60 m unit hangs straight on the outdoor unit, so there is no run after a first branch to
    // check.
    EXPECT_EQ(m_selector.CheckSubsystem(pOther, map), 0);
}

TEST_F(SelectorTree, CheckHeights) {
    Settings().m_strRefrigerant = "R410A";
    SetOutdoorModel("O", 25);  // "20kw": up 50, down 40, between units 15
    CDeviceNode* pA = AddIdu(m_pRoot, "A", 10, 5);
    CDeviceNode* pB = AddIdu(m_pRoot, "B", 10, 5);
    // A positive height difference puts the unit above the outdoor unit and is compared with 40 m;
    // a negative one is compared with 50 m.
    pA->m_dHeightDiff = 20;
    pB->m_dHeightDiff = -45;  // outdoor unit above: compared with 50 and passes
    CViolationMap map;
    // Both units are within their own height limits, so the walk reaches check 5, the height
    // between units.
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 5);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["A"], (std::vector<double>{15, 20}));  // the unit's own height, not the difference

    struct Case { double h; double limit; };
    // Both units get the same height, so check 5 passes and check 4 catches each case, one just
    // over 50 m below and one just over 40 m above.
    for (Case c : {Case{-50.5, 50}, Case{40.5, 40}}) {
        pA->m_dHeightDiff = c.h;
        pB->m_dHeightDiff = c.h;
        map.clear();
        EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 4) << c.h;
        EXPECT_EQ(map["A"], (std::vector<double>{c.limit, c.h}));
    }
    // Both units are at their limits and only 10 m apart, within the 15 m between units.
    pA->m_dHeightDiff = -50;
    pB->m_dHeightDiff = -40;
    map.clear();
    EXPECT_EQ(m_selector.CheckSubsystem(m_pSub, map), 0);
}

TEST_F(SelectorTree, UnitsWithoutModelAndUnitsToReselect) {
    Settings().m_strSeries = "Venos";
    SetOutdoorModel("O", 25);
    m_pRoot->m_strType = "Venos";
    CDeviceNode* pJ = Add(m_pRoot, NODE_BRANCH2, "J", 10);
    CDeviceNode* pA = AddIdu(pJ, "A", 5, 5);
    CDeviceNode* pB = Add(pJ, NODE_IDU, "B", 5);
    CDeviceNode* pHydro = Add(m_pRoot, NODE_HYDROBOX, "H", 0);
    Add(pHydro, NODE_WATERTANK, "W", 0);
    pJ->m_pControlInfo->m_strModel = "Y";

    std::vector<std::string> names;
    // Names are listed depth-first from the root; J has a model, and the hydro box and tank are
    // not listed.
    CSelectorLogic::ListUnitsWithoutModel(m_pRoot, names);
    EXPECT_EQ(names, (std::vector<std::string>{m_pRoot->m_strName, "B"}));  // hot water not yet configured
    // Once the root's flag is set, the outdoor unit no longer counts as lacking a model.
    m_pRoot->m_pControlInfo->m_bFlag = true;
    names.clear();
    CSelectorLogic::ListUnitsWithoutModel(m_pRoot, names);
    EXPECT_EQ(names, (std::vector<std::string>{"B"}));

    // The reselect flag on J is ignored; only indoor units are listed.
    pA->m_bReselect = 1;
    pB->m_bReselect = 0;
    pJ->m_bReselect = 1;
    names.clear();
    CSelectorLogic::ListUnitsToReselect(m_pRoot, names);
    EXPECT_EQ(names, (std::vector<std::string>{"A"}));
}

TEST_F(SelectorTree, IndoorUnitCount) {
    // The third argument allows 1 indoor unit on this outdoor model.
    SetOutdoorModel("O", 25, 1);
    AddIdu(m_pRoot, "A", 5, 5);
    CViolationMap map;
    EXPECT_TRUE(m_selector.CheckIduCount(m_pSub, map));
    AddIdu(m_pRoot, "B", 5, 5);
    EXPECT_FALSE(m_selector.CheckIduCount(m_pSub, map));
    // The limit of 1 and the actual count of 2 are recorded under the key "S".
    EXPECT_EQ(map["S"], (std::vector<double>{1, 2}));
}

TEST_F(SelectorTree, BranchRatio) {
    CDeviceNode* pJ = Add(m_pRoot, NODE_BRANCH2, "J", 10);
    CDeviceNode* pA = AddIdu(pJ, "A", 5, 60);
    AddIdu(pJ, "B", 5, 20);
    // Every case keeps A and B at 80 kW in total and moves only the split, so refrigerant, system
    // type and series decide the result.
    struct Case { const char* refrigerant; int type; const char* series; double first; bool fails; };
    for (Case c : {Case{"R22", 1, "Kt", 60, false}, Case{"R22", 1, "Kt", 61, true}, Case{"R410A", 1, "Kt", 61, false},
                   Case{"R410A", 3, "Kt", 61, true}, Case{"R410A", 1, "Ktm-Kt", 61, true},
                   Case{"R407C", 1, "Kt", 6, true}}) {
        Settings().m_strRefrigerant = c.refrigerant;
        Settings().m_nSystemType = c.type;
        Settings().m_strSeries = c.series;
        m_loader.m_idus["MA"].m_dCoolCap = c.first;
        // 61 pairs with 19, 6 with 74, and anything else with 20.
        m_loader.m_idus["MB"].m_dCoolCap = c.first == 61 ? 19 : (c.first == 6 ? 74 : 20);
        // Cleared so the changed catalogue capacities are read on the next check.
        m_doc.GetSystemList()->m_mapIDURecords.clear();
        std::vector<std::string> names;
        // A failing check names a single unit.
        EXPECT_EQ(m_selector.CheckBranchRatio(true, names), c.fails) << c.refrigerant << c.first;
        EXPECT_EQ(names.size(), c.fails ? 1u : 0u);
    }
    // Below the threshold nothing is compared: 40 kW with R22.
    Settings().m_strRefrigerant = "R22";
    // 35 + 5 = 40 kW in total, below the point at which the ratio is checked.
    m_loader.m_idus["MA"].m_dCoolCap = 35;
    m_loader.m_idus["MB"].m_dCoolCap = 5;
    m_doc.GetSystemList()->m_mapIDURecords.clear();
    std::vector<std::string> names;
    EXPECT_FALSE(m_selector.CheckBranchRatio(true, names));
    (void)pA;
}

TEST_F(SelectorTree, SwitchBoxPipeLimits) {
    struct Case { double afterFirst; double pipe; bool ok; int text; const char* shown; };
    // The switch-box pipe may be at most 10 m and must be longer than 0, and together with the run
    // after the first branch it may not pass 40 m (32 + 8 passes, 33 + 8 fails); the text is "T",
    // the message id and the limit.
    for (Case c : {Case{0, 0, false, 234, "T234"}, Case{0, 10, true, 0, ""}, Case{0, 10.01, false, 235, "T23510.00"},
                   Case{33, 8, false, 236, "T23640.00"}, Case{32, 8, true, 0, ""}}) {
        m_messages.m_messages.clear();
        EXPECT_EQ(m_selector.CheckSwitchBoxPipe(c.afterFirst, c.pipe), c.ok) << c.pipe;
        if (c.ok) {
            EXPECT_TRUE(m_messages.m_messages.empty());
        } else {
            ASSERT_EQ(m_messages.m_messages.size(), 1u);
            EXPECT_EQ(m_messages.m_messages[0].m_nTextId, c.text);
            EXPECT_EQ(m_messages.m_messages[0].m_strText, c.shown);
        }
    }
}

TEST_F(SelectorTree, SwitchBoxPipeLimitsInFeet) {
    // Unit system 0 takes the pipe length in feet, while the run after the first branch stays in
    // metres.
    m_ctx.Settings().SetUnitSystem(0);
    struct Case { double afterFirstMetres; double pipeFeet; bool ok; const char* shown; };
    // 10 m is 32.808 ft, so 32.8 passes and 32.81 fails; 31 m + 30 ft is about 40.14 m, over 40,
    // and the limit is shown as 131.23 ft.
    for (Case c : {Case{10, 32.8, true, ""}, Case{10, 32.81, false, "T23532.81"}, Case{31, 30, false, "T236131.23"},
                   Case{30, 30, true, ""}}) {
        m_messages.m_messages.clear();
        EXPECT_EQ(m_selector.CheckSwitchBoxPipe(c.afterFirstMetres, c.pipeFeet), c.ok) << c.pipeFeet;
        if (!c.ok) {
            ASSERT_EQ(m_messages.m_messages.size(), 1u);
            EXPECT_EQ(m_messages.m_messages[0].m_strText, c.shown);
        }
    }
}

TEST_F(SelectorTree, SizingASubsystemUsesItsOutdoorUnit) {
    BuildTree();
    SetBranchTexts();
    Settings().m_strRefrigerant = "R410A";
    SetOutdoorModel("O", 15);
    // SizeSubsystem takes the 15 kW cap from the subsystem's outdoor model rather than from an
    // argument.
    m_selector.SizeSubsystem(m_pSub);
    EXPECT_DOUBLE_EQ(m_pJ2->m_pPipe->m_dDia1, 19.05);  // capped at the outdoor unit's 15 kW
    EXPECT_EQ(m_pJ1->m_pControlInfo->m_strModel, "Y1");
}

TEST(SelectorPalette, SubKindsMapToTypeWords) {
    struct Case { int kind; const char* word; };
    for (Case c : {Case{0, "OneWayCassette"}, Case{1, "FourWayCassette"}, Case{2, "Duct"}, Case{3, "LowPresDuct"},
                   Case{4, "WallMounted"}, Case{5, "FloorStand"}, Case{6, "CeilingStanding"}, Case{7, "NewWind"},
                   Case{8, "Console"}, Case{9, "FloorStanding"}, Case{10, "Airhandle"},
                   Case{11, "Compact cassette(Heat recovery series)"}, Case{12, "FloorStand"}, Case{-1, "FloorStand"}}) {
        // Kinds 0 to 11 each have their own word; 12 and -1 fall back to "FloorStand", the same as
        // kind 5.
        EXPECT_EQ(CSelectorLogic::TypeWordOfPaletteKind(c.kind), c.word) << c.kind;
    }
}

TEST_F(SelectorTree, ContextEngineReadsTheCurrentSubsystemsProject) {
    BuildTree();
    SetBranchTexts();
    Settings().m_strRefrigerant = "R410A";
    CSelectorLogic& engine = m_ctx.Selector();
    // The context hands out one engine, so repeated calls return the same object.
    EXPECT_EQ(&engine, &m_ctx.Selector());
    engine.SizeAllBranches(m_pRoot, 15, true);  // no document given: the current subsystem's project
    EXPECT_DOUBLE_EQ(m_pJ2->m_pPipe->m_dDia1, 19.05);
}
