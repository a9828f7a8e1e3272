/*
 * Writes one subsystem's diagram from a project file as a PNG, SVG or PDF picture. Run loads the
 * project and picks the subsystem. It then settles the format from --format and the output name's
 * extension and paints the diagram offscreen through CDiagramPainter and WriteDiagramPicture.
 * nExitCode is set to 2 first and to 0 only after the file is written, so every early return
 * reports failure while still returning true.
 */
#include "PictureCommand.h"

#include <iostream>

#include "BitmapLibrary.h"
#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "OffscreenPainting.h"
#include "app/AppContext.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"

CPictureCommand::CPictureCommand(CLI::App& app) {
    m_pCommand = app.add_subcommand("picture", "Write one subsystem's diagram as a picture: PNG, SVG or PDF");
    m_pCommand->add_option("project", m_strProject, "Project file (*.qvp)")->required();
    m_pCommand->add_option("out", m_strOut, "Picture file to write")->required();
    m_pCommand->add_option("--subsystem", m_strSubsystem, "Subsystem to draw; default: the project's current one");
    m_pCommand->add_option("--format", m_strFormat, "png, svg or pdf; default: the file's extension")->check(CLI::IsMember({"png", "svg", "pdf"}));
}

bool CPictureCommand::Run(CAppContext& context, int& nExitCode) {
    if (!m_pCommand->parsed()) return false;
    nExitCode = 2;
    if (context.Language().Count() == 0) context.LoadCatalogueTexts();
    CVeliskDoc doc(&context);
    std::string strError;
    if (!LoadProjectFile(doc, m_strProject, strError)) {
        std::cerr << "velisk-cli: cannot read " << m_strProject << ": " << strError << '\n';
        return true;
    }
    CAirConditionSystem& list = *doc.GetSystemList();
    // When --subsystem is given only that name is looked up. Without it the document's current
    // subsystem is used, falling back to the first subsystem in the list. A named subsystem that
    // is not found never falls back.
    const CSubAirConditionSystem* sub = m_strSubsystem.empty() ? doc.GetCurrentSubsystem() : list.FindSubsystem(m_strSubsystem);
    if (!sub && m_strSubsystem.empty() && !list.m_subsystemList.empty()) sub = list.m_subsystemList.front().get();
    // A subsystem without a root node has nothing to draw and is treated as missing.
    if (!sub || !sub->m_pRoot) {
        std::cerr << "velisk-cli: " << m_strProject << " has no subsystem"
                  << (m_strSubsystem.empty() ? std::string() : " \"" + m_strSubsystem + "\"") << '\n';
        return true;
    }
    // The format and the file's extension agree, or nothing is written.
    const size_t dot = m_strOut.find_last_of('.');
    const size_t slash = m_strOut.find_last_of('/');
    // The extension is the text after the last dot, unless that dot lies before the last slash.
    // For example "out/pic.png" gives "png", while "out.d/pic" gives "" because its dot is in a
    // folder name.
    const std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : m_strOut.substr(dot + 1);
    EPictureFormat format = EPictureFormat::Png, named = EPictureFormat::Png;
    const bool bNamed = ParsePictureFormat(extension, named);
    // With no --format, the extension alone must name a known format. "pic" or "pic.jpg" is
    // refused here.
    if (m_strFormat.empty() && !bNamed) {
        std::cerr << "velisk-cli: " << m_strOut << ": give --format or a .png, .svg or .pdf name\n";
        return true;
    }
    if (!m_strFormat.empty()) ParsePictureFormat(m_strFormat, format);
    else format = named;
    // A non-empty extension must agree with the chosen format. "pic.png --format svg" is refused,
    // while "pic --format svg" is written because an empty extension does not conflict.
    if (!extension.empty() && (!bNamed || named != format)) {
        std::cerr << "velisk-cli: " << m_strOut << " is not named as a " << m_strFormat << " picture; name it ." << m_strFormat
                  << " or leave --format out\n";
        return true;
    }
    // The offscreen painting object is kept alive while the painter and WriteDiagramPicture draw.
    COffscreenPainting painting;
    CBitmapLibrary bitmaps(context.ProgramDir(), context.Settings().GetLanguage());
    CDiagramPainter painter(doc, bitmaps);
    if (!WriteDiagramPicture(painter, *sub->m_pRoot, format, m_strOut, strError)) {
        std::cerr << "velisk-cli: " << strError << '\n';
        return true;
    }
    std::cout << m_strOut << '\n';
    nExitCode = 0;
    return true;
}
