/*
 * Reads an edit script file whole, parses it and runs its commands on the main view's editor, then
 * marks the project changed and refreshes the frame. A parse error or a failed line is reported as
 * path, line number and message. The project copy is written by SaveProjectFile from the open
 * document.
 */
#include "ui/ScriptedRun.h"

#include <fstream>
#include <iterator>

#include "diagram/VeliskView.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "script/EditScript.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

bool RunStartupEditScript(CVeliskApp& app, const QString& file, std::string& strError) {
    const std::string path = file.toStdString();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        strError = "cannot read the script " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CParsedEditScript script = ParseEditScript(text);
    CEditScriptError error;
    if (script.m_error) {
        error = *script.m_error;
    } else {
        CMainFrame& frame = *app.MainFrame();
        const bool bRan = RunEditScript(frame.View()->Editor(), script.m_commands, error);
        // Marked and refreshed even when a line failed, since the lines before it ran.
        frame.SetModified(true);
        frame.RefreshAll();
        if (bRan) return true;
    }
    strError = path + ":" + std::to_string(error.m_nLine) + ": " + error.m_strMessage;
    return false;
}

bool SaveProjectCopy(CVeliskApp& app, const QString& file, std::string& strError) {
    return SaveProjectFile(app.Document(), file.toStdString(), strError);
}
