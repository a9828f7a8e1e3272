#pragma once
// The room-schedule import window (File > Import Room Schedule...): reads a schedule, shows the
// subsystems proposed for the open project's range and design conditions with what was left out,
// lets the ratio, pipe lengths and default indoor type be changed and proposes again, and on OK
// puts the subsystems into the project. Lengths are shown and typed in display units.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "design/RoomSchedule.h"
#include "design/SystemProposal.h"

class CDiagramEditor;
class CProjectSettings;
class CLocaleInfo;
class CEngineContext;
class CVeliskDoc;

class CScheduleImportModel {
public:
    explicit CScheduleImportModel(CVeliskDoc& doc);
    ~CScheduleImportModel();
    CScheduleImportModel(const CScheduleImportModel&) = delete;
    CScheduleImportModel& operator=(const CScheduleImportModel&) = delete;

    // Reads the file and, with bPropose, proposes. False with ErrorText() ("Rooms.csv, line 7: …")
    // and nothing proposed when the file as a whole is refused; rows the range cannot serve are
    // proposed as left out.
    bool Open(const std::string& strPath, bool bPropose = true);
    // The same for a schedule's text; strName names it in messages.
    bool OpenText(const std::string& strText, const std::string& strName, bool bPropose = true);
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
    // Indoor types the schedule's rows name that the range does not offer, each once, in file order.
    std::vector<std::string> MissingTypes() const;
    // The offered type rows naming strType take instead; "" leaves those rows out.
    std::string Substitute(const std::string& strType) const;
    void SetSubstitute(const std::string& strType, const std::string& strInstead);

    // Proposes again with the fields. False with ErrorText() when a field is refused.
    bool Propose();
    // Whether the shown proposal was made with the fields as they are now.
    bool IsCurrent() const;

    // Proposing on another thread, in three steps. PrepareProposal() on the interface thread takes
    // the fields (false with ErrorText()); RunPrepared() on any thread works the proposal out in a
    // context of its own (the same catalogue and language), touching nothing of the open project,
    // and progress(done, all) returning false cancels it; FinishProposal() on the interface thread
    // shows the result (after a cancel the previous proposal stays, false without an error text).
    // Where the run cannot make a context of its own, RunPrepared() runs on the project's and must
    // be called on the interface thread.
    bool PrepareProposal();
    void RunPrepared(const std::function<bool(int, int)>& progress);
    bool FinishProposal();
    bool RunsOnItsOwn() const { return m_pWorker != nullptr; }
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
    // Rows that took another indoor type, one line each ("line 8: room "Bar" (zone "A"): takes …").
    std::vector<std::string> SubstitutionTexts() const;
    // The display units of capacities and lengths.
    const CLocaleInfo& Locale() const;

    bool CanOK() const { return !m_proposal.m_subsystems.empty(); }
    // Puts the proposed subsystems into the project (proposed again first when the fields changed):
    // an empty current subsystem (a new project's first) takes the first of them, new subsystems
    // the rest, all as one step of the current subsystem's undo history: undo leaves the project as
    // it was, redo builds them again. False with ErrorText() when one could not be built; the
    // project is then left as it was.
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
    std::map<std::string, std::string> m_substitutes;  // missing type → offered type ("" leaves out)
    CProposal m_proposal;
    std::string m_strError;
    // The fields the shown proposal was made with.
    struct CFields {
        std::string m_strRatio, m_strDefaultLength, m_strMainLength, m_strJointLength, m_strIndoorType;
        std::map<std::string, std::string> m_substitutes;
        bool operator==(const CFields&) const = default;
    };
    CFields Fields() const;
    std::optional<CFields> m_proposedWith;
    // A proposal under way.
    std::unique_ptr<CEngineContext> m_pWorker;
    CFields m_preparing;
    CProposalOptions m_prepared;
    CProposal m_pending;
    CScheduleError m_pendingError;
    bool m_bPendingOk = false;
    std::unique_ptr<CProjectSettings> m_pSettings;  // a copy of the project's, for the context of its own
    std::string m_strUnitCode, m_strCodePrefix, m_strLanguage;
};
