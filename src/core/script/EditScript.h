#pragma once
// Edit scripts: the editing commands of the diagram written as text, one command a line, for
// velisk-cli edit. Parsing needs no document (it only checks the words and numbers); running goes
// through CDiagramEditor and the dialog models, whose checks and messages apply unchanged.
//
//   subsystem "Ground floor"
//   select root outlet 1
//   add branch length 5 elbows 1 name "J1"
//   select outlet 1
//   add unit Duct model KLT-D22W/Na-M length 4 elbows 2 height 3 area 20 room Office name "Lobby"
//
// Numbers are in the display units of the settings, as the dialogs show them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDiagramEditor;

enum class EEditScriptOp {
    Subsystem,  // subsystem NAME
    Select,     // select root | NAME | outlet N | root outlet N | NAME outlet N
    AddBranch,  // add branch [length L] [elbows E] [name NAME]
    AddUnit,    // add unit TYPE model M|recommend [length L] [elbows E] [height H] [area A room R | load X] …
    Unit,       // unit [TYPE] [model M|recommend] [area A] [load X] [room R] …: the selected indoor unit's dialog
    Insert,     // insert [length L] [elbows E] [name NAME]
    Replace,    // replace TYPE
    Delete,     // delete [keep | all]
    Copy,
    Cut,
    Paste,
    Rename,     // rename NAME
    Pipe,       // pipe [length L] [elbows E]
    Undo,
    Redo,
    Outdoor,    // outdoor [ratio R] [model M|recommend] [modules "M1,M2,…"] [length L] [elbows E] [name N] [subsystem-name S]
    Reselect,   // reselect [all | NAME …]: the re-selection dialog of the selected node
    HotWater,   // hotwater [option N] [generator G] [tank T] [load L | area A [index I]]: the hot-water dialog
    Project,    // project [series S] [range R] [load cooling|heating] [in-cool-dry T] … [name N] …: the new-project wizard
    Room,       // room add|edit|delete NAME [cool C] [fresh F]: the room-type windows
    Electrical, // electrical [subsystem S] [phase L1|L2|L3 UNIT …] …: the electrical configuration
    Monitor,    // monitor [check|uncheck OPTION] … [distance D] [boards S N] …: remote monitoring
};

// What the dialogs take, as typed (numbers as text: the dialog reads its fields); absent = untouched.
struct CEditScriptValues {
    std::optional<std::string> m_strLength;
    std::optional<std::string> m_strElbows;
    std::optional<std::string> m_strHeight;
    std::optional<std::string> m_strArea;
    std::optional<std::string> m_strLoad;
    std::optional<std::string> m_strRoom;
    std::optional<std::string> m_strModel;
    std::optional<std::string> m_strBoxLength;  // switch box to unit (heat recovery)
    std::optional<std::string> m_strBoxElbows;
    std::optional<std::string> m_strName;
    std::optional<std::string> m_strRatio;      // outdoor: capacity ratio in percent
    std::optional<std::string> m_strModules;    // outdoor: module order, comma-separated
    std::optional<std::string> m_strSubsystemName;  // outdoor: subsystem identifier
    std::optional<std::string> m_strOption;     // hot water: function option 1 to 5
    std::optional<std::string> m_strGenerator;  // hot water: generator model
    std::optional<std::string> m_strTank;       // hot water: water-tank model
    std::optional<std::string> m_strIndex;      // hot water: heat-load index of the area
    bool m_bRecommend = false;  // "model recommend": the dialog's Recommend button chooses
};

struct CEditScriptCommand {
    int m_nLine = 0;
    EEditScriptOp m_op = EEditScriptOp::Select;
    std::string m_strName;   // subsystem, node to select (empty with m_bRoot or for the selection), new name
    bool m_bRoot = false;    // select: the outdoor unit
    int m_nOutlet = 0;       // select: 1-based outlet of the node, 0 for the node itself
    int m_nSubKind = -1;     // add unit, replace, unit: indoor sub-kind (-1: unit keeps its type)
    int m_nDeleteOption = 0; // 0 connect the unit downstream, 1 delete everything downstream
    CEditScriptValues m_values;
    std::vector<std::string> m_units;  // reselect: the units to check (empty with "all": every one)
    std::vector<std::pair<std::string, std::string>> m_setup;  // project, room: key and value as written
};

struct CEditScriptError {
    int m_nLine = 0;
    std::string m_strMessage;
    int m_nTextId = -1;  // the language text a dialog showed, -1 for a message of the script itself
};

struct CParsedEditScript {
    std::vector<CEditScriptCommand> m_commands;
    std::optional<CEditScriptError> m_error;  // the first faulty line; the commands before it are kept
};

// Reads a script: a '#' where a word would start begins a comment, blank lines are skipped, names with spaces are quoted
// ("…", with \" and \\ inside). Keywords are case-insensitive, names are not.
CParsedEditScript ParseEditScript(std::string_view text);

// Runs the commands on the editor's document, in order, answering every dialog from the line that
// opened it. Stops at the first line that fails: a disabled command, an unknown subsystem or node,
// or a value a dialog refuses (with that dialog's message). Returns false and fills error then.
// The editor's dialogs and the context's message service are restored before returning; the
// program's settings are not changed.
bool RunEditScript(CDiagramEditor& editor, const std::vector<CEditScriptCommand>& commands, CEditScriptError& error);

// The indoor type words the scripts accept (the add commands' sub-kinds), for messages and help.
std::string EditScriptTypeWords();
