#pragma once
// Test support: builds large synthetic projects with every stored block filled, on a small
// synthetic catalogue whose model names start with "GEN-".
#include <memory>
#include <string>

#include "catalogue/RecordLoader.h"

class CVeliskDoc;

// Answers the "GEN-" models of generated projects; other names go to the next loader (if any).
class CSyntheticRecordLoader : public CRecordLoader {
public:
    explicit CSyntheticRecordLoader(CRecordLoader* pNext = nullptr) : m_pNext(pNext) {}
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& strModel) override;
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) override;

private:
    CRecordLoader* m_pNext;
};

struct CGeneratorOptions {
    int m_nSubsystems = 64;
    int m_nUnitsPerSubsystem = 64;  // at most 80 (2 × 4 × 10 outlets under three joint levels)
    bool m_bHeatRecovery = true;    // switch boxes and module combinations
    bool m_bJoints = true;          // three joint levels; without them the units hang on the outdoor unit
};

// Replaces the document's project by a generated one. The document's context must hold a record
// loader that answers the "GEN-" models (CSyntheticRecordLoader).
void GenerateProject(CVeliskDoc& doc, const CGeneratorOptions& options);
