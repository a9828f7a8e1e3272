// Describing a project judges each check build by its saved contents first and describes it only
// when they differ; that shortcut must give exactly the descriptions (and refusals) that comparing
// the built project's description every time gives, in every language the catalogue has.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/AppContext.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

namespace {
struct CDescribed {
    bool m_bOk = false;
    std::string m_strText;
};

CDescribed Describe(CVeliskDoc& doc, const std::string& strLanguage, const CDescribeOptions& options) {
    nlohmann::ordered_json description;
    std::string error;
    CDescribed described;
    described.m_bOk = DescribeProject(doc, strLanguage, description, error, options);
    described.m_strText = described.m_bOk ? (description.is_null() ? "null" : DesignText(description)) : error;
    return described;
}

void ExpectTheSameEitherWay(CAppContext& context, CVeliskDoc& doc, const std::string& strWhat) {
    for (const char* language : {"English", "Chinese"}) {
        PrepareDesignContext(context, language);
        for (const bool bDesignOnly : {false, true}) {
            CDescribeOptions quick;
            quick.m_bDesignOnly = bDesignOnly;
            CDescribeOptions compared = quick;
            compared.m_bCompareDescriptions = true;
            const CDescribed a = Describe(doc, language, quick);
            const CDescribed b = Describe(doc, language, compared);
            EXPECT_EQ(a.m_bOk, b.m_bOk) << strWhat << ", " << language;
            EXPECT_EQ(a.m_strText, b.m_strText) << strWhat << ", " << language << (bDesignOnly ? ", design only" : "");
        }
    }
}

TEST(Describe, SavedContentsJudgeAsComparingDescriptionsDoes) {
    CAppContext context(VELISK_PROGRAM_DIR);
    context.UseCatalogueRecords();
    PrepareDesignContext(context, "English");
    for (const char* sample : {"HeatRecoveryOffice", "HotWaterVilla"}) {
        CVeliskDoc doc(&context);
        std::string error;
        ASSERT_TRUE(LoadProjectFile(doc, std::string(VELISK_PROGRAM_DIR) + "/Samples/" + sample + ".qvp", error)) << error;
        ExpectTheSameEitherWay(context, doc, sample);
        // An edited sample: a renamed unit and a moved label come back as recorded values.
        CDeviceNode& unit = *doc.GetSystemList()->m_subsystemList.front()->m_pRoot->m_childList.front()->m_childList.front();
        unit.RenameNode(unit.m_strName + " (edited)");
        unit.m_rcTopLabel.Offset(7, 3);
        ExpectTheSameEitherWay(context, doc, std::string(sample) + " edited");
    }
    // Generated projects carry models no selection gives: recorded with "select": false.
    for (const bool bHeatRecovery : {true, false}) {
        CVeliskDoc doc(&context);
        CGeneratorOptions options;
        options.m_nSubsystems = 3;
        options.m_nUnitsPerSubsystem = 5;
        options.m_bHeatRecovery = bHeatRecovery;
        GenerateProject(doc, options);
        ExpectTheSameEitherWay(context, doc, bHeatRecovery ? "generated, heat recovery" : "generated");
    }
}
}  // namespace
