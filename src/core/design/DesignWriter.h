#pragma once
// Writes the design description of any project (the format DesignBuilder reads): the design
// members as a user would write them and, under "stored", only the values building that design
// would not give back. A project the selection engine would not build as it is (a generated one,
// or one whose units were never selected) is written with "select": false and all its values.
// Either way the description is checked by building it: it builds to a project equal in every
// stored value, or describing fails.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CEngineContext;
class CVeliskDoc;

struct CDescribeOptions {
    // Only a design the engine builds as it is will do: a project that would be written with
    // "select": false gives a null description (and true) without trying that form.
    bool m_bDesignOnly = false;
    // Judge every check build by describing it, not by its saved contents first (slower; the same
    // answers, which the tests hold it to).
    bool m_bCompareDescriptions = false;
};

// The members before "remote": language, project data, range, design conditions and codes, from
// the document's settings, in an object with room for nRoom members.
nlohmann::ordered_json DesignHeader(CVeliskDoc& doc, const std::string& strLanguage, size_t nRoom);

// The document's context must be prepared as for building (PrepareDesignContext) in the language
// to describe in. False with the reason when the project has a shape the format cannot describe.
bool DescribeProject(CVeliskDoc& doc, const std::string& strLanguage, nlohmann::ordered_json& description, std::string& strError,
                     const CDescribeOptions& options = {});

// Describes the project in the first of the languages (the context prepared for each in turn) in
// which its design builds again; when it builds so in none, it is recorded in the first.
bool DescribeProjectInLanguages(CEngineContext& context, CVeliskDoc& doc, const std::vector<std::string>& languages,
                                nlohmann::ordered_json& description, std::string& strError);

// The description as text: two-space indents, short lists of plain values ([12.0, 3]) on one line.
std::string DesignText(const nlohmann::ordered_json& description);
