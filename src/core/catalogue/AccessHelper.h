#pragma once
// The query service the record loaders, the model lists and the selection engine share: a thin
// front over the catalogue connection held by the application context.
#include <string>

#include "catalogue/DatabaseManager.h"

class CAccessHelper {
public:
    explicit CAccessHelper(CDatabaseManager& manager) : m_pManager(&manager) {}

    CRecordsetPtr GetRecordset(const std::string& sql, const CSqlParams& params = {}) {
        return m_pManager->OpenRecordset(sql, params);
    }
    int ExecuteSql(const std::string& sql, const CSqlParams& params = {}) { return m_pManager->ExecuteSql(sql, params); }
    CDatabaseManager& Manager() { return *m_pManager; }

private:
    CDatabaseManager* m_pManager;
};
