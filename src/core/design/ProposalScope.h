#pragma once
// What proposing needs of the shared engine context for its while, and the range's limits a room
// is judged by on its own.
#include <string>
#include <vector>

#include "base/MessageService.h"
#include "catalogue/DatabaseManager.h"
#include "design/DesignBuilder.h"
#include "document/VeliskDoc.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

class CDeviceNode;
class CSubAirConditionSystem;

// Restores what proposing changes in the shared context: display units, message service, the
// current subsystem and selection, the engine's document.
class CContextScope {
public:
    CContextScope(CEngineContext& context, CVeliskDoc& doc)
        : m_context(context), m_metric(context), m_pMessages(&context.Messages()),
          m_pSubsystem(context.CurrentSubsystem()), m_pSelected(context.SelectedNode()), m_document(context.Selector(), &doc),
          m_reads(context.Database()) {
        context.SetMessageService(&m_recorder);
    }
    ~CContextScope() {
        m_context.SetMessageService(m_pMessages == &m_recorder ? nullptr : m_pMessages);
        m_context.SetCurrentSubsystem(m_pSubsystem);
        m_context.SetSelectedNode(m_pSelected);
    }
    CContextScope(const CContextScope&) = delete;
    CContextScope& operator=(const CContextScope&) = delete;
    void ClearMessages() { m_recorder.m_messages.clear(); }

private:
    CEngineContext& m_context;
    CMetricUnitsScope m_metric;
    CMessageService* m_pMessages;
    CSubAirConditionSystem* m_pSubsystem;
    CDeviceNode* m_pSelected;
    CSelectorDocumentScope m_document;
    CCatalogueReads m_reads;
    CRecordingMessageService m_recorder;
};

// The most lenient piping and height limits (m) of a range's outdoor models (by their cooling
// capacity's class): a room beyond them on its own is beyond them in any group.
struct CPipingLimits {
    double m_dRun = 0, m_dAfterFirst = 0, m_dUp = 0, m_dDown = 0;
};
CPipingLimits MostLenientLimits(const std::string& strRefrigerant, const std::vector<double>& coolCapacities);
