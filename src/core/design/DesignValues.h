#pragma once
// The stored values of a project that the design members of a description do not say: positions,
// label boxes, names, codes, pipe sizes, counters, flags and cached figures. `describe` writes them
// under "stored" where they differ from what building the design gives; `build` puts them over what
// the design gave, so that a described project builds to one equal in every stored value.
#include <nlohmann/json.hpp>

#include <string>

class CDeviceNode;
class CSubAirConditionSystem;
class CVeliskDoc;

using CDesignJson = nlohmann::ordered_json;

// An empty object with room for nMembers. An ordered object copies (rather than moves) its members
// when it grows, so a large description must not grow an object that already holds subtrees.
CDesignJson ObjectWithRoom(size_t nMembers);

// Every stored value of a node, its pipe's under "pipe", an outdoor unit's module order under "modules".
CDesignJson NodeValues(const CDeviceNode& node);
// Puts values (a subset of NodeValues) on the node; a CDesignFault names a wrong member.
void ApplyNodeValues(CDeviceNode& node, const CDesignJson& values, const std::string& strPath);

// A subsystem's flags, board assignment and conductors.
CDesignJson SubsystemValues(CVeliskDoc& doc, const CSubAirConditionSystem& sub);
void ApplySubsystemValues(CVeliskDoc& doc, CSubAirConditionSystem& sub, const CDesignJson& values, const std::string& strPath);

// The document's counters, flags, font, current subsystem, the settings' stored extras, the list's
// counters and performance figures, and the remote-monitoring rows.
CDesignJson ProjectValues(CVeliskDoc& doc);
void ApplyProjectValues(CVeliskDoc& doc, const CDesignJson& values, const std::string& strPath);

// What a design member may say: numbers within ±1e6 (far beyond any length, area, load or
// temperature, and beyond what the project file keeps), pipe runs of a length above 0 up to 10 km
// with 0 to 10000 elbows. The builder refuses anything else; the describer leaves it to "stored".
bool IsDesignNumber(double dValue);
bool IsDesignPipeRun(double dLength, long long nElbows);

// The description's name of a remote-monitoring controller option (1 to 5), "" for others.
const char* RemoteOptionName(int nOption);

// The members of values that differ from built (nested objects member by member); a member built
// has and values lacks comes out as null.
CDesignJson ValuesThatDiffer(const CDesignJson& values, const CDesignJson& built);
