#pragma once
// What the delete dialog asks: delete the unit and connect the one downstream (option 0), or the
// unit with everything downstream (option 1).
#include <string>

class CEngineContext;

class CDelUnitDlgModel {
public:
    explicit CDelUnitDlgModel(CEngineContext& context) : m_context(context) {}

    std::string Caption() const;
    std::string KeepDownstreamText() const;  // option 0
    std::string DeleteAllText() const;       // option 1
    std::string OkText() const;
    std::string CancelText() const;

    int m_nOption = 0;

private:
    CEngineContext& m_context;
};
