#pragma once
// The edit-script lines that set up the project rather than edit the diagram:
//
//   project series "Venom DC inverter VRF" range "Venom-Veno heat pump, 50Hz" load cooling in-cool-dry 26 name "Tower"
//   room add "Server room" cool 400 fresh 2
//   room edit "Server room" cool 420
//   room delete "Server room"
//   electrical subsystem "System2" phase L1 "Unit 1" "Unit 2" phase L3 "Unit 3"
//   monitor check remote check smart-zone distance 120 boards "System1" 2
//
// A project line goes through the new-project wizard (its checks and messages apply; seasons and
// texts it does not name keep their values, the range too unless series or range is named). Room
// lines go through the room-type windows and write the catalogue. Electrical and monitor lines are
// the System menu's commands: enabled as output is, through the electrical configuration and the
// remote-monitoring windows, confirmed with OK (a monitor line marks monitoring as required first).
#include <string>
#include <utility>
#include <vector>

class CEngineContext;
class CVeliskDoc;
struct CEditScriptCommand;

// Whether the word starts a set-up line.
bool IsSetupWord(const std::string& strWord);

// Reads the words after "project", "room", "electrical" or "monitor" into the command; false with a message when a word
// is not understood.
bool ParseSetupLine(const std::string& strWord, const std::vector<std::string>& words, CEditScriptCommand& command,
                    std::string& strError);

// Runs a set-up line on the document and the catalogue. False when a check refused it:
// strError then holds the reason unless a message was shown.
bool RunSetupLine(CEngineContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError);
