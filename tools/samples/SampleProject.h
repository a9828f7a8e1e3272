#pragma once
// Builds a ready-to-open project from a readable description (JSON, see data/samples/): project
// data, design conditions, subsystems with their outdoor models, joint trees, indoor units with
// rooms and pipe runs, and the hot-water generator with its tank. Every step goes through the
// same tree operations and selection engine the dialogs use, so the result carries pipe sizes,
// joint and switch-box models, performance figures and the electrical and monitoring set-up as
// if the user had confirmed every dialog.
#include <string>

#include <nlohmann/json_fwd.hpp>

class CVeliskDoc;

// Replaces the document's project by the described one. The document's context must read the
// shipped catalogue (records and language texts). False with a message naming the faulty part of
// the description (unknown model, pipe run over the limits, capacity ratio out of range …).
bool BuildSampleProject(CVeliskDoc& doc, const nlohmann::json& description, std::string& strError);
