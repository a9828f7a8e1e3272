/*
 * Sets up a document on a small fake catalogue and offers helpers that build subsystems and indoor
 * units directly. CFakeRecordLoader answers model lookups from two maps. CProjectFixture fills the
 * language with placeholder texts and installs that loader in the context, and only then creates
 * the document. The helpers edit the subsystem tree in place and register each unit's name with
 * the system list, so tests start from an exact, known project.
 */
#pragma once
// A document on a small fake catalogue, with helpers that place subsystems and indoor units
// directly (no dialogs). Language text N reads "T<N>".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/AppContext.h"
#include "base/Format.h"
#include "catalogue/RecordLoader.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

class CFakeRecordLoader : public CRecordLoader {
public:
    std::map<std::string, int> m_iduPhases;                            // model → "Phases"
    std::map<std::string, std::pair<int, std::string>> m_oduBoards;    // model → ("Con_Boards", "Components")

    // An unknown model gives nullptr; a known one sets only its name and its phase count.
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& model) override {
        auto it = m_iduPhases.find(model);
        if (it == m_iduPhases.end()) return nullptr;
        auto r = std::make_unique<CDeviceIDUInfo>();
        r->m_strName = model;
        r->m_nPhases = it->second;
        return r;
    }
    // The components text goes through SetComponents, for example "MOD-B2,MOD-B1,MOD-B2" for
    // COMBO-MIX, or "-" for ODU-B0.
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& model) override {
        auto it = m_oduBoards.find(model);
        if (it == m_oduBoards.end()) return nullptr;
        auto r = std::make_unique<CDeviceODUInfo>();
        r->m_strName = model;
        r->m_nCon_Boards = it->second.first;
        r->SetComponents(it->second.second);
        return r;
    }
};

class CProjectFixture : public ::testing::Test {
protected:
    CProjectFixture() : m_context(VELISK_PROGRAM_DIR) {
        std::vector<std::string> texts;
        // Texts T0 to T322 fill indexes 0 to 322, so text N reads "T<N>".
        for (int i = 0; i < 323; ++i) texts.push_back(StrFormat("T%d", i));
        m_context.Language().SetTexts(texts);
        m_context.SetRecordLoader(&m_loader);
        m_loader.m_iduPhases = {{"IDU-1P", 1}, {"IDU-2P", 2}, {"IDU-3P", 3}};
        m_loader.m_oduBoards = {{"ODU-B0", {0, "-"}}, {"ODU-B1", {1, ""}}, {"ODU-B2", {2, ""}}, {"ODU-B3", {3, ""}},
                                {"MOD-B2", {2, ""}}, {"MOD-B1", {1, ""}}, {"COMBO-2x2", {0, "MOD-B2,MOD-B2"}},
                                {"COMBO-MIX", {0, "MOD-B2,MOD-B1,MOD-B2"}}};
        // The document is built last, after the texts and the loader are in place, which is why it
        // is held by unique_ptr.
        m_doc = std::make_unique<CVeliskDoc>(&m_context);
    }

    CAirConditionSystem& List() { return *m_doc->GetSystemList(); }
    CProject& Project() { return *m_doc->GetProject(); }

    // A subsystem whose outdoor unit has the model and no outlets yet.
    CSubAirConditionSystem* AddSubsystem(const std::string& name, const std::string& oduModel) {
        CSubAirConditionSystem* sub = List().CreateSubsystem(name);
        // Drops the children CreateSubsystem gave the root, so the outdoor unit starts with no
        // outlets.
        sub->m_pRoot->ClearChildren();
        sub->m_pRoot->SetModel(oduModel);
        // Calls GetODURecord for the model and for each module it lists, discarding the results;
        // for COMBO-2x2 it asks for MOD-B2 twice, and an unknown model skips the module lookups.
        if (CDeviceODUInfo* r = List().GetODURecord(oduModel))
            for (const auto& module : r->m_componentList) List().GetODURecord(module);
        return sub;
    }

    // An indoor unit under parent (the root when null), registered under its name.
    CDeviceNode* AddIndoor(CSubAirConditionSystem* sub, const std::string& name, const std::string& model, CDeviceNode* parent = nullptr) {
        CDeviceNode* p = parent ? parent : sub->m_pRoot.get();
        // Each unit gets a 60 by 20 box at the origin under p.
        auto node = std::make_unique<CDeviceNode>(m_doc.get(), p, CRect{0, 0, 60, 20}, true);
        node->m_nKind = NODE_IDU;
        node->m_strName = name;
        node->SetModel(model);
        CDeviceNode* raw = node.get();
        p->m_childList.push_back(std::move(node));
        // raw stays valid after the move because the unique_ptr now in m_childList still owns the
        // same node.
        List().RegisterName(name, raw);
        return raw;
    }

    // n indoor units named <sub>_IDU1 … with the model.
    void AddIndoors(CSubAirConditionSystem* sub, int n, const std::string& model) {
        // For a subsystem "S" with n of 3, this adds S_IDU1, S_IDU2 and S_IDU3; an n of zero or
        // less adds none.
        for (int i = 1; i <= n; ++i) AddIndoor(sub, StrFormat("%s_IDU%d", sub->m_strName.c_str(), i), model);
    }

    // Declared before m_context and m_doc, so it is destroyed after them and outlives the context
    // that points to it.
    CFakeRecordLoader m_loader;
    CAppContext m_context;
    std::unique_ptr<CVeliskDoc> m_doc;
};
