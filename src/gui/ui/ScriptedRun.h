#pragma once
// Aids for runs without a person (the program's own end-to-end tests drive it so): an edit script
// run on the open project as the user's own unsaved changes, and a copy of the project written
// before the program quits.
#include <QString>

#include <string>

class CVeliskApp;

// Runs the edit script file (the commands velisk-cli edit reads) on the open project, then marks the
// project changed as the user's commands do (so autosave follows). False with "file:line: reason"
// when the file cannot be read or a line failed; the lines before it stay done.
bool RunStartupEditScript(CVeliskApp& app, const QString& file, std::string& strError);
// Writes the open project to the file as Save does, leaving the document's path and its unsaved
// mark as they were.
bool SaveProjectCopy(CVeliskApp& app, const QString& file, std::string& strError);
