#pragma once
// The edit-script lines that set up the project rather than edit the diagram:
//
//   project series "Venom DC inverter VRF" range "Venom-Veno heat pump, 50Hz" load cooling in-cool-dry 26 name "Tower"
//   room add "Server room" cool 400 fresh 2
//   room edit "Server room" cool 420
//   room delete "Server room"
//
// A project line goes through the new-project wizard (its checks and messages apply; seasons and
// texts it does not name keep their values, the range too unless series or range is named). Room
// lines go through the room-type windows and write the catalogue.
#include <string>
#include <utility>
#include <vector>

class CAppContext;
class CVeliskDoc;
struct CEditScriptCommand;

// Reads the words after "project" or "room" into the command; false with a message when a word
// is not understood.
bool ParseSetupLine(const std::string& strWord, const std::vector<std::string>& words, CEditScriptCommand& command,
                    std::string& strError);

// Runs a project or room line on the document and the catalogue. False when a check refused it:
// strError then holds the reason unless a message was shown.
bool RunSetupLine(CAppContext& context, CVeliskDoc& doc, const CEditScriptCommand& command, std::string& strError);
