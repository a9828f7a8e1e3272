#pragma once
// The room-schedule import window (File > Import Room Schedule...): reads a schedule, shows the
// subsystems proposed for the open project's range and design conditions with what was left out,
// lets the ratio, pipe lengths and default indoor type be changed and proposes again, and on OK
// puts the subsystems into the project. Lengths are shown and typed in display units.
#include <string>
#include <vector>

#include "design/RoomSchedule.h"
#include "design/SystemProposal.h"

class CDiagramEditor;
class CLocaleInfo;
class CEngineContext;
class CVeliskDoc;

class CScheduleImportModel {
public:
    explicit CScheduleImportModel(CVeliskDoc& doc);

    // Reads the file and proposes. False with ErrorText() ("Rooms.csv, line 7: …") and nothing proposed.
    bool Open(const std::string& strPath);
    // The same for a schedule's text; strName names it in messages.
    bool OpenText(const std::string& strText, const std::string& strName);
    const std::string& FileName() const { return m_strName; }

    // The option fields as shown and typed.
    std::string RatioText() const;
    void SetRatioText(const std::string& strText) { m_strRatio = strText; }
    std::string DefaultLengthText() const { return m_strDefaultLength; }
    void SetDefaultLengthText(const std::string& strText) { m_strDefaultLength = strText; }
    std::string MainLengthText() const { return m_strMainLength; }
    void SetMainLengthText(const std::string& strText) { m_strMainLength = strText; }
    std::string JointLengthText() const { return m_strJointLength; }
    void SetJointLengthText(const std::string& strText) { m_strJointLength = strText; }
    // The indoor types the range offers for rows without one; "" stands for the proposal's default.
    std::vector<std::string> IndoorTypes() const;
    const std::string& IndoorType() const { return m_options.m_strIndoorType; }
    void SetIndoorType(const std::string& strType) { m_options.m_strIndoorType = strType; }
    // The length unit of the fields and the table ("m" or "ft").
    std::string LengthUnit() const;

    // Proposes again with the fields. False with ErrorText() when a field or the schedule is refused.
    bool Propose();
    const std::string& ErrorText() const { return m_strError; }
    const CProposal& Proposal() const { return m_proposal; }

    // One line of the preview per proposed subsystem.
    struct CRow {
        std::string m_strSubsystem, m_strZone, m_strRooms, m_strUnits, m_strIndoor, m_strOutdoor, m_strRatio, m_strLongestRun,
            m_strAfterFirst, m_strFinding;
    };
    std::vector<CRow> Rows() const;
    // What was left out, one line each ("line 8: room "Hall" (zone "Floor 1"): …").
    std::vector<std::string> FindingTexts() const;
    // The display units of capacities and lengths.
    const CLocaleInfo& Locale() const;

    bool CanOK() const { return !m_proposal.m_subsystems.empty(); }
    // Puts the proposed subsystems into the project: an empty current subsystem (a new project's
    // first) takes the first of them, new subsystems the rest. Each is one undoable step of its own
    // subsystem. False with ErrorText() when one could not be built; that one is undone and the rest left out.
    bool OnOK(CDiagramEditor& editor);

private:
    bool ReadOptions();
    std::string Length(double dMetres) const;

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    std::string m_strName;
    CRoomSchedule m_schedule;
    bool m_bHasSchedule = false;
    CProposalOptions m_options;
    std::string m_strRatio, m_strDefaultLength, m_strMainLength, m_strJointLength;
    CProposal m_proposal;
    std::string m_strError;
};
