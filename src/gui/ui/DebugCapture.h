#pragma once
// Debug aid behind --screenshot: runs start-up without user input and saves pictures of the
// welcome screen and the main window, so a change can be looked at on a machine without a person.
#include <QString>

class CVeliskApp;

// Before start-up: the welcome screen is pictured and left through "new", whose wizard pages are
// pictured (<file>-wizard-1.png … -3.png) on the way to Finish; no options dialog.
void PrepareCapture(CVeliskApp& app, const QString& file);
// After start-up: pictures the main window once it has drawn (also fitted, <file>-fit.png, and at
// 400 %, <file>-zoom400.png), then the output dialog
// (<file>-output.png), when the project fails the limit checks the violation list
// (<file>-check.png), and the editing windows: context menu (<file>-menu.png, -menu-add.png),
// branch, pipe and delete dialogs (<file>-branch.png, -pipe.png, -delete.png), and the unit
// dialogs (-outdoor.png, -indoor.png, -other.png, -reselect.png, -boards.png, and -hotwater.png
// for a hot-water subsystem), the toolbar customisation, the options, the page setup (-pagesetup.png)
// and the File menu (-filemenu.png), the subsystem strip (-strip.png); then quits.
void ScheduleCapture(CVeliskApp& app, const QString& file);
