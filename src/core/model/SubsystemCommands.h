#pragma once
// Commands on whole subsystems. Execute runs the before hook, the action and the after hook;
// Unexecute the same around the undo step.
class CAirConditionSystem;
class CSubAirConditionSystem;
class CSubsystemNameDialog;

class CSysCmd {
public:
    explicit CSysCmd(CAirConditionSystem* pList) : m_pList(pList) {}
    virtual ~CSysCmd() = default;
    void Execute() {
        OnBefore();
        Do();
        OnAfter();
    }
    void Unexecute() {
        OnBefore();
        Undo();
        OnAfter();
    }

protected:
    virtual void OnBefore() {}
    virtual void Do() = 0;
    virtual void Undo() {}
    virtual void OnAfter() {}
    CAirConditionSystem* m_pList;
};

// New subsystem: "System1" right after the wizard, else named through the dialog. Undo does nothing.
class CNewSubAirCondSystem : public CSysCmd {
public:
    explicit CNewSubAirCondSystem(CAirConditionSystem* pList, CSubsystemNameDialog* pDialog = nullptr)
        : CSysCmd(pList), m_pDialog(pDialog) {}
    // The subsystem the last run created (nullptr when it was refused or cancelled).
    CSubAirConditionSystem* Created() const { return m_pCreated; }

protected:
    void Do() override;

private:
    CSubsystemNameDialog* m_pDialog;
    CSubAirConditionSystem* m_pCreated = nullptr;
};
