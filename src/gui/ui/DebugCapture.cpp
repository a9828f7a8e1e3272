#include "ui/DebugCapture.h"

#include <QApplication>
#include <QDockWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBox>

#include <QMenu>

#include "app/AppContext.h"
#include "dialogs/AddBranchDlg.h"
#include "dialogs/AddHydroBoxDlg.h"
#include "dialogs/AddIDUDlg.h"
#include "dialogs/AddODUDlg.h"
#include "dialogs/DelUnitDlg.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/EditPipeDlg.h"
#include "dialogs/IdusAssignDlg.h"
#include "dialogs/OtherModelSelDlg.h"
#include "dialogs/RecomModsDlg.h"
#include "diagram/VeliskView.h"
#include "design/ScheduleImportModel.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/EditPipeDlgModel.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/PowerSupplySettingsDlgModel.h"
#include "dialogs/RecomModsDlgModel.h"
#include "dialogs/RemoteMonitorSettingsDlgModel.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "check/OutputValidation.h"
#include "ui/CheckSystemErrDlg.h"
#include "ui/Dialogs.h"
#include "ui/ProjectPane.h"
#include "ui/MainFrame.h"
#include "ui/OutputDlgE.h"
#include "ui/PowerSupplySettingsDlg.h"
#include "ui/ProjWizard.h"
#include "ui/RemoteMonitorSettingsDlg.h"
#include "ui/ScheduleImportDlg.h"
#include "ui/ToolbarCustomizeDlg.h"
#include "ui/VeliskApp.h"
#include "ui/ViewInfoBar.h"
#include "ui/WelcomeDlg.h"

void PrepareCapture(CVeliskApp& app, const QString& file) {
    QString welcomeFile = file;
    welcomeFile.replace(QRegularExpression("\\.png$"), "");
    welcomeFile += "-welcome.png";
    app.m_runWelcome = [welcomeFile](CWelcomeDlg& dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(welcomeFile);
        // Goes on as started: the project named, else a new one through the wizard.
        dialog.accept();
        return dialog.result();
    };
    app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
    // "New" runs the wizard: each page is pictured (-wizard-1.png … -wizard-3.png) on the way to
    // Finish with the first series and range.
    QString wizardFile = file;
    wizardFile.replace(QRegularExpression("\\.png$"), "");
    app.m_runWizard = [wizardFile](CProjWizard& wizard) {
        wizard.show();
        wizard.restart();
        for (int page = 1;; ++page) {
            QApplication::processEvents();
            wizard.grab().save(QString("%1-wizard-%2.png").arg(wizardFile).arg(page));
            if (wizard.currentId() == CProjWizard::ConfirmationPage) break;
            const int before = wizard.currentId();
            wizard.next();
            if (wizard.currentId() == before) return int(QDialog::Rejected);
        }
        wizard.accept();
        return wizard.result();
    };
}

namespace {
QString SiblingFile(const QString& file, const QString& suffix) {
    QString name = file;
    name.replace(QRegularExpression("\\.png$"), "");
    return name + "-" + suffix + ".png";
}

// Pictures the two output dialogs: the output dialog as the output command opens it, and the
// violation list when the project fails the piping or unit-count check. Messages of the gates are
// recorded, not shown, since nobody is there to close them.
void CaptureOutputDialogs(CVeliskApp& app, CMainFrame& frame, const QString& file) {
    COutputDlgE output(app.Context(), app.Document(), frame.DocumentPath(), frame.PictureProvider(), &frame);
    output.show();
    QApplication::processEvents();
    output.grab().save(SiblingFile(file, "output"));
    output.hide();

    CRecordingMessageService messages;
    CMessageService& previous = app.Context().Messages();
    app.Context().SetMessageService(&messages);
    CSystemErrorListDlgView errors(app.Context(), &frame, [&file](CCheckSystemErrDlg& dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(SiblingFile(file, "check"));
        return int(QDialog::Rejected);
    });
    ValidateProjectForOutput(app.Context(), app.Document(), &errors);
    app.Context().SetMessageService(&previous);
}

CDeviceNode* FindKind(CDeviceNode* node, int kind) {
    if (node->m_nKind == kind) return node;
    for (const auto& child : node->m_childList)
        if (CDeviceNode* found = FindKind(child.get(), kind)) return found;
    return nullptr;
}

void SaveShown(QWidget& widget, const QString& file) {
    widget.show();
    QApplication::processEvents();
    widget.grab().save(file);
    widget.hide();
}

// Pictures the unit dialogs: the outdoor unit's, the first indoor unit's, the other-model list of
// the outdoor series, the re-selection of the whole tree and the adapter boards. Only shown: the
// dialogs' models put back what they touch when they go without OK.
void CaptureUnitDialogs(CVeliskApp& app, CMainFrame& frame, const QString& file) {
    CVeliskView& view = *frame.View();
    CDeviceNode* root = view.Root();
    CAppContext& context = app.Context();
    CEditDialogs& dialogs = view.Dialogs();
    {
        CAddODUDlgModel model(context, *root, 3);
        CAddODUDlg dialog(model, dialogs, &frame);
        SaveShown(dialog, SiblingFile(file, "outdoor"));
    }
    if (CDeviceNode* unit = FindKind(root, NODE_IDU)) {
        CAddIDUDlgModel model(context, *unit, 3);
        CAddIDUDlg dialog(model, dialogs, &frame);
        SaveShown(dialog, SiblingFile(file, "indoor"));
    }
    COtherModelSelDlgModel other(context, *app.Document().GetSettings(), root->GetType(), true);
    if (other.HasList()) {
        COtherModelSelDlg dialog(other, &frame);
        SaveShown(dialog, SiblingFile(file, "other"));
    }
    if (CRecomModsDlgModel::CanReselect(root)) {
        CRecomModsDlgModel model(context, *root);
        RecomModsDlg dialog(model, &frame);
        SaveShown(dialog, SiblingFile(file, "reselect"));
    }
    CIdusAssignDlgModel boards(context, app.Document());
    CIdusAssignDlg dialog(boards, &frame);
    SaveShown(dialog, SiblingFile(file, "boards"));
    CProject& project = *app.Document().GetProject();
    {
        // As the command opens it: the lists built afresh from the trees.
        project.m_pPowerSystem->Rebuild();
        CPowerSupplySettingsDlgModel model(context, *project.m_pPowerSystem, app.Document().m_strCurSubsystem);
        CPowerSupplySettingsDlg electrical(model, &frame);
        SaveShown(electrical, SiblingFile(file, "electrical"));
    }
    {
        project.m_pRemoteMonitor->PrepareRows();
        CRemoteMonitorSettingsDlgModel model(context, project.m_pRemoteMonitor->m_settings);
        CRemoteMonitorSettingsDlg monitor(model, &frame);
        SaveShown(monitor, SiblingFile(file, "monitor"));
    }
    // Last: opening the hot-water dialog takes back the subsystem's confirmation.
    if (CDeviceNode* generator = FindKind(root, NODE_HYDROBOX)) {
        CAddHydroBoxDlgModel model(context, *generator, 3);
        CAddHydroBoxDlg hotWater(model, &frame);
        SaveShown(hotWater, SiblingFile(file, "hotwater"));
    }
}

// Pictures the editing windows on the diagram's first joint (or, in a tree without one, its first
// outlet): the context menu with its Add submenu, and the branch, pipe and delete dialogs. Nothing
// is changed: the dialogs are only shown.
void CaptureEditing(CVeliskApp& app, CMainFrame& frame, const QString& file) {
    CVeliskView& view = *frame.View();
    CDeviceNode* root = view.Root();
    if (!root) return;
    CDeviceNode* joint = FindKind(root, NODE_BRANCH2);
    CDeviceNode* node = joint ? joint : root->m_childList.empty() ? root : root->m_childList.front().get();
    CDeviceNode* previous = view.Selected();
    view.SetSelection(node);

    std::unique_ptr<QMenu> menu = view.CreateContextMenu();
    const QPoint at = view.viewport()->mapToGlobal(view.FromCanvas(QPoint(node->m_rcNode.left, node->m_rcNode.bottom)));
    menu->popup(at);
    QApplication::processEvents();
    menu->grab().save(SiblingFile(file, "menu"));
    if (QMenu* add = menu->findChild<QMenu*>("addMenu")) {
        add->popup(at);
        QApplication::processEvents();
        add->grab().save(SiblingFile(file, "menu-add"));
        add->hide();
    }
    menu->hide();

    CAppContext& context = app.Context();
    CAddBranchDlgModel branchModel(context, *node, joint ? 3 : 0);
    CAddBranchDlg branch(branchModel, &frame);
    SaveShown(branch, SiblingFile(file, "branch"));
    if (node->m_pPipe) {
        CEditPipeDlgModel pipeModel(context, *node->m_pPipe);
        CEditPipeDlg pipe(pipeModel, &frame);
        SaveShown(pipe, SiblingFile(file, "pipe"));
    }
    CDelUnitDlgModel deleteModel(context);
    CDelUnitDlg remove(deleteModel, &frame);
    SaveShown(remove, SiblingFile(file, "delete"));
    view.SetSelection(previous);
    CaptureUnitDialogs(app, frame, file);
}
// Pictures the room-schedule import with the shipped sample schedule for the open project.
void CaptureScheduleImport(CVeliskApp& app, CMainFrame& frame, const QString& file) {
    CScheduleImportModel model(app.Document());
    if (!model.Open(app.Context().ProgramDir() + "/Samples/RiversideOffices.csv")) return;
    CScheduleImportDlg dialog(model, frame.Texts(), &frame);
    SaveShown(dialog, SiblingFile(file, "import"));
}
}  // namespace

void ScheduleCapture(CVeliskApp& app, const QString& file) {
    QTimer::singleShot(500, [&app, file] {
        if (CMainFrame* frame = app.MainFrame()) {
            QImage shot = frame->grab().toImage();
            // The floating overview pane goes into the bottom-right corner of the picture.
            QImage overview = frame->OverviewDock()->grab().toImage();
            QPainter p(&shot);
            p.drawImage(shot.width() - overview.width() - 8, shot.height() - overview.height() - 30, overview);
            p.end();
            shot.save(file);
            // The diagram fitted to the window and at the largest zoom.
            frame->View()->ZoomToFit();
            frame->grab().save(SiblingFile(file, "fit"));
            // 400 % about the top-left corner: the outdoor unit and the first joints.
            frame->View()->ZoomActualSize();
            frame->View()->ScrollTo({0, 0});
            const QPoint corner(0, 0);
            frame->View()->SetZoom(CVeliskView::kMaxZoom, &corner);
            frame->grab().save(SiblingFile(file, "zoom400"));
            frame->View()->ZoomActualSize();
            CaptureOutputDialogs(app, *frame, file);
            CaptureEditing(app, *frame, file);
            frame->m_hooks.m_execCustomize = [&file](CToolbarCustomizeDlg& dialog) {
                SaveShown(dialog, SiblingFile(file, "customize"));
                return int(QDialog::Rejected);
            };
            frame->OnCustomizeToolbar();
            frame->m_hooks.m_execOptions = [&file](COptionsDlg& dialog) {
                SaveShown(dialog, SiblingFile(file, "options"));
                return int(QDialog::Rejected);
            };
            frame->OnOptions();
            frame->m_execPageSetup = [&file](CPageSetupDlg& dialog) {
                SaveShown(dialog, SiblingFile(file, "pagesetup"));
                return int(QDialog::Rejected);
            };
            frame->OnPageSetup();
            CaptureScheduleImport(app, *frame, file);
            if (QMenu* menu = frame->findChild<QMenu*>("fileMenu")) {
                menu->popup(frame->mapToGlobal(QPoint(0, 0)));
                QApplication::processEvents();
                menu->grab().save(SiblingFile(file, "filemenu"));
                menu->hide();
            }
            // The subsystem strip with its problem badges.
            if (auto* shortcuts = frame->findChild<QToolBox*>("Shortcuts")) {
                QWidget* shown = shortcuts->currentWidget();
                shortcuts->setCurrentWidget(frame->ProjectPane());
                QApplication::processEvents();
                frame->findChild<QDockWidget*>("ShortcutsDock")->grab().save(SiblingFile(file, "strip"));
                shortcuts->setCurrentWidget(shown);
            }
            frame->SetModified(false);  // nobody is there to answer "save changes?"
        }
        QApplication::quit();
    });
}
