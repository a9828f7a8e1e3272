/*
 * Sets up the shared state for selector tests: a temporary directory, an application context and
 * document holding one subsystem "S", and a CSelectorLogic bound to both. CTestRecordLoader
 * answers indoor and outdoor lookups from two maps, and the helpers fill those maps while they set
 * models on tree nodes, so the selector gets records by model name from there.
 * SelectorCatalogueFixture adds a SQLite file inside the same directory with empty tables. Its
 * IduRow and OduRow insert a catalogue row and register the matching loader record, so both
 * sources describe the same model.
 */
#pragma once
// A project with one subsystem whose tree the tests build by hand, indoor records served from a
// small in-memory list, and (when a test asks for one) a temporary catalogue with just the rows it needs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "catalogue/BranchType.h"
#include "catalogue/RecordLoader.h"
#include "catalogue/Recordset.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"

// Records by model name, as a catalogue would load them.
class CTestRecordLoader : public CRecordLoader {
public:
    // Returns a new object built from the stored entry, so a caller that changes it leaves the map
    // as it was; a model that was never registered gives nullptr.
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& strModel) override {
        auto it = m_idus.find(strModel);
        if (it == m_idus.end()) return nullptr;
        return std::make_unique<CDeviceIDUInfo>(it->second);
    }
    // Same lookup for outdoor records; an unknown model gives nullptr.
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) override {
        auto it = m_odus.find(strModel);
        if (it == m_odus.end()) return nullptr;
        return std::make_unique<CDeviceODUInfo>(it->second);
    }
    // Filled by the fixture helpers; registering the same model twice replaces the earlier record.
    std::map<std::string, CDeviceIDUInfo> m_idus;
    std::map<std::string, CDeviceODUInfo> m_odus;
};

class SelectorFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, not initializer order. So m_dir exists before m_ctx
    // reads its path, and m_messages and m_loader are built before m_ctx and destroyed after it,
    // which keeps the pointers handed to m_ctx below valid for its whole life.
    SelectorFixture()
        : m_dir(MakeTempDir()), m_ctx(m_dir.string()), m_doc(&m_ctx), m_selector(m_ctx, &m_doc) {
        m_ctx.SetMessageService(&m_messages);
        m_ctx.SetRecordLoader(&m_loader);
        // The new subsystem is made current in the context before its root node is taken.
        m_pSub = m_doc.GetSystemList()->CreateSubsystem("S");
        m_ctx.SetCurrentSubsystem(m_pSub);
        m_pRoot = m_pSub->m_pRoot.get();
        m_pRoot->m_childList.clear();  // each test lays its own outlets
        // Gives each text id from 0 to 322 its own text of the form T<id>, e.g. id 7 reads "T7".
        std::vector<std::string> texts(323);
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = "T" + std::to_string(i);
        m_ctx.Language().SetTexts(texts);
    }
    ~SelectorFixture() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    static std::filesystem::path MakeTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velisk-selector-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX of the buffer in place and creates the directory;
        // if it fails, the system temp directory itself is returned.
        char* made = mkdtemp(pattern.data());
        return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
    }

    CProjectSettings& Settings() { return *m_doc.GetSettings(); }

    // A child under a node with its feeding pipe (length, elbows, gas and liquid diameters).
    CDeviceNode* Add(CDeviceNode* pParent, int nKind, const std::string& strName, double dLength, int nElbows = 0,
                     double dGas = 0, double dLiquid = 0) {
        // The pipe fields are written through the new node's m_pPipe; m_dDia1 takes the gas
        // diameter and m_dDia2 the liquid one, both 0 unless given.
        CDeviceNode* p = pParent->AddEmptyOutlet({});
        p->m_nKind = nKind;
        p->m_strName = strName;
        p->m_pPipe->m_dLength = dLength;
        p->m_pPipe->m_nElbows = nElbows;
        p->m_pPipe->m_dDia1 = dGas;
        p->m_pPipe->m_dDia2 = dLiquid;
        return p;
    }
    // An indoor unit with a model of the given cooling and heating capacity.
    CDeviceNode* AddIdu(CDeviceNode* pParent, const std::string& strName, double dLength, double dCool,
                        double dHeat = -1, const std::string& strType = "Duct") {
        CDeviceNode* p = Add(pParent, NODE_IDU, strName, dLength);
        // The model is "M" plus the node name, and the record is filed under that key so LoadIDU
        // finds it. AddIdu(root, "A", 5, 2.8) files model "MA" with 2.8 for cooling and for
        // heating, since the default negative dHeat copies dCool.
        std::string model = "M" + strName;
        p->m_pControlInfo->m_strModel = model;
        p->m_strType = strType;
        CDeviceIDUInfo rec;
        rec.m_strName = model;
        rec.m_dCoolCap = dCool;
        rec.m_dHeatCap = dHeat < 0 ? dCool : dHeat;
        m_loader.m_idus[model] = rec;
        return p;
    }
    // Puts the model on the root node and files an outdoor record with equal cooling and heating
    // capacity and the given indoor-unit limit, 64 by default.
    void SetOutdoorModel(const std::string& strModel, double dCool, int nMaxIdus = 64) {
        m_pRoot->m_pControlInfo->m_strModel = strModel;
        CDeviceODUInfo rec;
        rec.m_strName = strModel;
        rec.m_dCoolCap = dCool;
        rec.m_dHeatCap = dCool;
        rec.m_nMaxIDUs = nMaxIdus;
        m_loader.m_odus[strModel] = rec;
    }
    std::vector<int> Shown() const { return m_messages.TextIds(); }
    // The names of a candidate result, sorted.
    std::vector<std::string> Names(const CRecordsetPtr& rs) {
        std::vector<std::string> names;
        if (!rs) return names;
        // Rewinds first, so a recordset the selector has already walked is still listed in full; a
        // null result gives an empty list, and sorting makes the comparison independent of row
        // order.
        rs->MoveFirst();
        for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) names.push_back(rs->GetString("Name"));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_dir;
    CRecordingMessageService m_messages;
    CTestRecordLoader m_loader;
    CAppContext m_ctx;
    CVeliskDoc m_doc;
    CSelectorLogic m_selector;
    // Both are set in the constructor; m_pRoot is the raw pointer taken from the subsystem's own
    // m_pRoot.
    CSubAirConditionSystem* m_pSub = nullptr;
    CDeviceNode* m_pRoot = nullptr;
};

// A temporary catalogue file with the engine's tables; tests add only the rows they need.
class SelectorCatalogueFixture : public SelectorFixture {
protected:
    SelectorCatalogueFixture() {
        // The file lives in m_dir, which the base destructor removes; this class's destructor runs
        // first and closes the connection before that happens.
        m_strDb = (m_dir / "catalogue.db").string();
        // One connection for the whole test, without syncing: the file only lives as long as the test.
        if (sqlite3_open(m_strDb.c_str(), &m_pDb) == SQLITE_OK)
            sqlite3_exec(m_pDb, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
        // Column order must match the positional VALUES in IduRow and OduRow; COLLATE NOCASE makes
        // comparisons on those text columns ignore case.
        Exec("CREATE TABLE idus (Name TEXT COLLATE NOCASE, SeriesName TEXT COLLATE NOCASE, Freq INTEGER, "
             "Refrigerant TEXT COLLATE NOCASE, FuncType INTEGER, CoolCap REAL, HeatCap REAL, WindVol INTEGER, "
             "AddRefrigerant REAL)");
        Exec("CREATE TABLE odus (Name TEXT COLLATE NOCASE, SeriesName TEXT COLLATE NOCASE, CoolCap REAL, HeatCap REAL, "
             "Freq INTEGER, Refrigerant TEXT COLLATE NOCASE, MaxIDUs INTEGER, FuncType INTEGER, Climate TEXT COLLATE "
             "NOCASE, FitTFA INTEGER, ModulesBranchName TEXT)");
        Exec("CREATE TABLE Venos (Name TEXT COLLATE NOCASE, LoLim INTEGER, HiLim INTEGER)");
        Exec("CREATE TABLE CoolingCoefficient (I_RelHumid REAL, Odoor_DBT INTEGER, InDBT_26 REAL, InDBT_27 REAL)");
        Exec("CREATE TABLE HeatingCoefficient (O_RelHumid REAL, Odoor_WBT INTEGER, InDBT_20 REAL)");
        Exec("CREATE TABLE odusmodify (OutName TEXT COLLATE NOCASE, Type TEXT, Capacity TEXT, OutTemp TEXT, "
             "InTemp TEXT, Q REAL, P REAL)");
        Exec("CREATE TABLE idusmodify (InName TEXT COLLATE NOCASE, Type TEXT, OutTemp TEXT, InTempDB TEXT, TC REAL, "
             "SC REAL)");
        m_ctx.SetCataloguePath(m_strDb);
        // Frequency 50 and refrigerant R410A are also hard-coded into every row the helpers
        // insert, and climate T1 into every outdoor row.
        Settings().m_nFrequency = 50;
        Settings().m_strRefrigerant = "R410A";
        Settings().m_strClimate = "T1";
        Settings().m_strSeries = "Kt";
        Settings().m_nSystemType = 1;
    }

    ~SelectorCatalogueFixture() override { sqlite3_close(m_pDb); }

    void Exec(const std::string& sql) {
        // An ASSERT only returns from Exec itself, so a failed statement records a fatal failure
        // while the constructor goes on to the next statement.
        ASSERT_NE(m_pDb, nullptr);
        char* error = nullptr;
        int rc = sqlite3_exec(m_pDb, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it; when no error was reported the
        // pointer stays null and freeing it does nothing.
        std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
    }

    // An indoor model in the catalogue and in the record loader.
    void IduRow(const std::string& name, const std::string& series, int ft, double cool, double heat = 0,
                int wind = 0, double addRefrigerant = 0) {
        // std::to_string prints a double with six decimals, e.g. 2.8 becomes 2.800000; frequency
        // 50 and refrigerant R410A are fixed in the row.
        Exec("INSERT INTO idus VALUES ('" + name + "','" + series + "',50,'R410A'," + std::to_string(ft) + "," +
             std::to_string(cool) + "," + std::to_string(heat) + "," + std::to_string(wind) + "," +
             std::to_string(addRefrigerant) + ")");
        // The loader record gets the name, capacities and wind volume only. Unlike AddIdu, a heat
        // of 0 is stored as 0 and is not replaced by the cooling value.
        CDeviceIDUInfo rec;
        rec.m_strName = name;
        rec.m_dCoolCap = cool;
        rec.m_dHeatCap = heat;
        rec.m_nWindVol = wind;
        m_loader.m_idus[name] = rec;
    }
    // An outdoor model in the catalogue and in the record loader.
    void OduRow(const std::string& name, const std::string& series, double cool, int fitTfa = 0, int ft = 1,
                const std::string& kit = "") {
        // cool fills both CoolCap and HeatCap, MaxIDUs is 64 in the row and the record alike, and
        // kit goes into ModulesBranchName.
        Exec("INSERT INTO odus VALUES ('" + name + "','" + series + "'," + std::to_string(cool) + "," +
             std::to_string(cool) + ",50,'R410A',64," + std::to_string(ft) + ",'T1'," + std::to_string(fitTfa) +
             ",'" + kit + "')");
        CDeviceODUInfo rec;
        rec.m_strName = name;
        rec.m_dCoolCap = cool;
        rec.m_dHeatCap = cool;
        rec.m_nMaxIDUs = 64;
        m_loader.m_odus[name] = rec;
    }

    std::string m_strDb;
    sqlite3* m_pDb = nullptr;
};
