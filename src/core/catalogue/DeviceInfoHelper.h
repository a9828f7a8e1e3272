#pragma once
// Record loaders: fill an indoor or outdoor record from its catalogue row by model name. They are
// the catalogue side of the record caches (CCatalogueRecordLoader below).
#include <memory>
#include <string>

#include "catalogue/RecordLoader.h"
#include "catalogue/Recordset.h"

class CAccessHelper;

class CDeviceInfoHelper {
public:
    explicit CDeviceInfoHelper(CAccessHelper& helper) : m_pAccessHelper(&helper) {}
    virtual ~CDeviceInfoHelper() = default;

    virtual int LoadRecord(const std::string& model, CDeviceInfo& record) = 0;
    // Fills the record from the first row of the result.
    virtual void ReadFields(CRecordset& rs, CDeviceInfo& record) = 0;

protected:
    CAccessHelper* m_pAccessHelper;
};

class CDeviceIDUInfoHelper : public CDeviceInfoHelper {
public:
    using CDeviceInfoHelper::CDeviceInfoHelper;
    // 0 when the query fails; 1 otherwise, also when no row was found (the record keeps its defaults).
    int LoadRecord(const std::string& model, CDeviceInfo& record) override;
    void ReadFields(CRecordset& rs, CDeviceInfo& record) override;
};

class CDeviceODUInfoHelper : public CDeviceInfoHelper {
public:
    using CDeviceInfoHelper::CDeviceInfoHelper;
    // 1 when a row was found and read; 0 when none was found or the query failed.
    int LoadRecord(const std::string& model, CDeviceInfo& record) override;
    void ReadFields(CRecordset& rs, CDeviceInfo& record) override;
};

// The record caches' loader over the catalogue: a record whenever the loader's result is non-zero.
class CCatalogueRecordLoader : public CRecordLoader {
public:
    explicit CCatalogueRecordLoader(CAccessHelper& helper) : m_pAccessHelper(&helper) {}
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& strModel) override;
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) override;

private:
    CAccessHelper* m_pAccessHelper;
};
