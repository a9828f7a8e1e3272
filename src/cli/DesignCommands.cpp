#include "DesignCommands.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "base/ReplaceFile.h"
#include "app/AppContext.h"
#include "catalogue/DatabaseManager.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"

using json = nlohmann::ordered_json;

namespace {

constexpr int kExitInput = 2;

int InputError(const std::string& strMessage) {
    std::cerr << "velisk-cli: " << strMessage << "\n";
    return kExitInput;
}

// The description's language must be one the catalogue has texts in.
bool CheckLanguage(CAppContext& context, const std::string& strLanguage, std::string& strError) {
    std::vector<std::string> languages;
    context.Database().ListLanguages(languages);
    for (const std::string& language : languages)
        if (language == strLanguage) return true;
    strError = "$.language: ";
    strError += strLanguage.empty() ? "must be a text" : "unknown language \"" + strLanguage + "\" (the catalogue has:";
    if (!strLanguage.empty()) {
        for (const std::string& language : languages) strError += " " + language;
        strError += ")";
    }
    return false;
}

int Build(CAppContext& context, const std::string& strIn, const std::string& strOut) {
    std::ifstream in(strIn, std::ios::binary);
    if (!in) return InputError("cannot read " + strIn);
    json description;
    try {
        description = json::parse(in);
    } catch (const json::parse_error& e) {
        return InputError(strIn + ": not JSON: " + e.what());
    }
    std::string error;
    const std::string language = DesignLanguage(description);
    if (!CheckLanguage(context, language, error)) return InputError(strIn + ": " + error);
    PrepareDesignContext(context, language);
    CVeliskDoc doc(&context);
    // The project file is written only once the whole description has been built.
    if (!BuildDesign(doc, description, error)) return InputError(strIn + ": " + error);
    if (!SaveProjectFile(doc, strOut, error)) return InputError(error);
    return 0;
}

int Describe(CAppContext& context, const std::string& strIn, const std::string& strOut) {
    CVeliskDoc doc(&context);
    std::string error;
    if (!LoadProjectFile(doc, strIn, error)) return InputError(error);
    // Room types and default names are texts of one language: the project is described in the first
    // language (the run's own first) in which its design builds again, else recorded in the run's.
    std::vector<std::string> languages{context.CatalogueLanguage()};
    std::vector<std::string> others;
    context.Database().ListLanguages(others);
    for (const std::string& language : others)
        if (language != languages.front()) languages.push_back(language);
    json description;
    if (!DescribeProjectInLanguages(context, doc, languages, description, error)) return InputError(strIn + ": " + error);
    const std::string text = DesignText(description);
    if (strOut.empty()) {
        std::cout << text;
        return 0;
    }
    // Whole or not at all: a failed write (a full disk) leaves the previous file as it was.
    std::string strError;
    if (!ReplaceFileContents(strOut, text, strError)) return InputError(strError);
    return 0;
}

}  // namespace

CDesignCommands::CDesignCommands(CLI::App& app) {
    m_pBuild = app.add_subcommand("build", "Build a sized and checked project from a design description (JSON, see data/design.schema.json)");
    m_pBuild->add_option("design", m_strIn, "Design description (*.json)")->required();
    m_pBuild->add_option("out", m_strOut, "Project file to write (*.qvp)")->required();
    m_pDescribe = app.add_subcommand("describe", "Write the design description of a project (to standard output or a file)");
    m_pDescribe->add_option("project", m_strIn, "Project file (*.qvp)")->required();
    m_pDescribe->add_option("out", m_strOut, "Description to write (*.json); default: standard output");
}

bool CDesignCommands::Run(CAppContext& context, int& nExitCode) {
    if (!m_pBuild->parsed() && !m_pDescribe->parsed()) return false;
    // Generated projects use synthetic "GEN-" models; every other model goes to the catalogue.
    CSyntheticRecordLoader loader(context.RecordLoader());
    CRecordLoader* previous = context.RecordLoader();
    context.SetRecordLoader(&loader);
    nExitCode = m_pBuild->parsed() ? Build(context, m_strIn, m_strOut) : Describe(context, m_strIn, m_strOut);
    context.SetRecordLoader(previous);
    return true;
}
