#pragma once
// The generated project the output and drawing benchmarks work on, in a scratch program folder
// that is removed afterwards.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AppContext.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"

class CGeneratedProject {
public:
    explicit CGeneratedProject(const CGeneratorOptions& options = CGeneratorOptions{}) {
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path() / ("velisk-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_folder);
        // The build's bitmaps, so that the pictures are painted as the program paints them.
        std::error_code ec;
        std::filesystem::create_directory_symlink(std::string(VELISK_PROGRAM_DIR) + "/res", m_folder / "res", ec);
        m_pContext = std::make_unique<CAppContext>(m_folder.string() + "/");
        m_pContext->SetRecordLoader(&m_loader);
        m_pContext->SetCataloguePath(std::string(VELISK_PROGRAM_DIR) + "/data/Data.db");
        m_pDoc = std::make_unique<CVeliskDoc>(m_pContext.get());
        GenerateProject(*m_pDoc, options);
        for (auto& pSub : m_pDoc->GetSystemList()->m_subsystemList) RemoveEmptyOutlets(*pSub->m_pRoot);
    }
    ~CGeneratedProject() {
        m_pDoc.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    CGeneratedProject(const CGeneratedProject&) = delete;
    CGeneratedProject& operator=(const CGeneratedProject&) = delete;

    CAppContext& Context() { return *m_pContext; }
    CVeliskDoc& Doc() { return *m_pDoc; }

private:
    // The generator leaves the outlets it did not fill empty; output refuses such a project, so they go.
    static void RemoveEmptyOutlets(CDeviceNode& node) {
        for (size_t i = node.m_childList.size(); i-- > 0;) {
            CDeviceNode* pChild = node.m_childList[i].get();
            if (pChild->m_nKind == NODE_EMPTY)
                node.DeleteChild(pChild);
            else
                RemoveEmptyOutlets(*pChild);
        }
    }

    std::filesystem::path m_folder;
    CSyntheticRecordLoader m_loader;
    std::unique_ptr<CAppContext> m_pContext;
    std::unique_ptr<CVeliskDoc> m_pDoc;
};
