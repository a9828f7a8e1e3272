/*
 * Builds the outdoor-unit dialog: ratio, connected load and model list on the left with the chosen
 * model's name and picture; its data, modules, pipe and identifiers on the right. The model
 * filters the ratio and pipe fields as they are typed; subsystem and name are copied straight in.
 * Recommend, a list choice and Other are each followed by ShowModels, which redraws the chosen
 * model's data and the module list. Module moves go through the model, which returns the row to
 * reselect. A CFieldLeaveWatcher passes the four lower fields to the model's Leave calls.
 */
#include "dialogs/AddODUDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReportFiles.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DialogKit.h"
#include "document/VeliskDoc.h"

namespace {
// Fixed size of the picture frame; ShowModels scales the image to 4 pixels less each way, 126 ×
// 106, so it fits inside the frame's border.
constexpr int kPictureWidth = 130;
constexpr int kPictureHeight = 110;

QPushButton* MakeButton(QWidget* parent, const std::string& text, const char* name) {
    auto* button = new QPushButton(Q(text), parent);
    button->setObjectName(name);
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not press Recommend, Other, the arrows or Parameters.
    button->setAutoDefault(false);
    return button;
}
}  // namespace

CAddODUDlg::CAddODUDlg(CAddODUDlgModel& model, CEditDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_model(model), m_dialogs(dialogs) {
    setObjectName("addODU");
    setWindowTitle(Q(model.Caption()));

    // ---- capacity ratio, connected load and the recommended models ----
    auto* selection = new QGroupBox(this);
    auto* selectionGrid = new QGridLayout(selection);
    m_pRatio = new QComboBox(this);
    m_pRatio->setObjectName("ratio");
    // The ratio can be typed as well as picked; NoInsert keeps typed values out of the list, so
    // the choices stay those from RatioChoices.
    m_pRatio->setEditable(true);
    m_pRatio->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& ratio : model.RatioChoices()) m_pRatio->addItem(Q(ratio));
    m_pRatio->setCurrentIndex(m_pRatio->findText(Q(model.m_strRatio)));
    auto* ratioLabel = FieldLabel(this, model.RatioLabel(), m_pRatio, "ratioLabel");
    auto* percent = FieldLabel(this, "%", nullptr, "percent");
    m_pConnected = FieldEdit(this, "connected", model.ConnectedText(), true);
    m_pModel = new QComboBox(this);
    m_pModel->setObjectName("model");
    m_pModel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pModel->setMinimumWidth(190);
    m_pRecommend = MakeButton(this, model.RecommendText(), "recommend");
    m_pOther = MakeButton(this, model.OtherText(), "other");
    selectionGrid->addWidget(ratioLabel, 0, 0);
    selectionGrid->addWidget(m_pRatio, 0, 1);
    selectionGrid->addWidget(percent, 0, 2);
    selectionGrid->addWidget(FieldLabel(this, model.ConnectedLabel(), m_pConnected), 1, 0);
    selectionGrid->addWidget(m_pConnected, 1, 1);
    selectionGrid->addWidget(FieldLabel(this, model.CapacityUnit()), 1, 2);
    selectionGrid->addWidget(m_pRecommend, 1, 3);
    selectionGrid->addWidget(FieldLabel(this, model.ModelListLabel(), m_pModel), 2, 0);
    selectionGrid->addWidget(m_pModel, 2, 1, 1, 2);
    selectionGrid->addWidget(m_pOther, 2, 3);
    selectionGrid->setColumnStretch(1, 1);
    selectionGrid->setRowStretch(3, 1);
    // The hot-water series chooses by its models' own capacity band, not by a ratio.
    for (QWidget* widget : {static_cast<QWidget*>(m_pRatio), static_cast<QWidget*>(ratioLabel), static_cast<QWidget*>(percent)})
        widget->setVisible(model.ShowsRatio());

    // ---- the selected model: name, description and picture ----
    auto* selected = new QGroupBox(Q(model.SelectedLabel()), this);
    auto* selectedGrid = new QGridLayout(selected);
    m_pSelected = FieldLabel(this, "", nullptr, "selected");
    QFont bold = m_pSelected->font();
    bold.setBold(true);
    m_pSelected->setFont(bold);
    m_pDescription = FieldLabel(this, "", nullptr, "description");
    m_pPicture = FieldLabel(this, "", nullptr, "picture");
    m_pPicture->setFixedSize(kPictureWidth, kPictureHeight);
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPicture->setFrameShape(QFrame::StyledPanel);
    selectedGrid->addWidget(m_pSelected, 0, 0);
    selectedGrid->addWidget(m_pDescription, 1, 0);
    selectedGrid->setRowStretch(2, 1);
    // The picture spans rows 0 to 2 of column 1, beside the name, the description and the
    // stretching row 2.
    selectedGrid->addWidget(m_pPicture, 0, 1, 3, 1);
    selectedGrid->setColumnStretch(0, 1);

    // ---- the model's data and modules ----
    auto* data = new QGroupBox(Q(model.ParametersLabel()), this);
    auto* dataGrid = new QGridLayout(data);
    m_pCooling = FieldEdit(this, "cooling", "", true);
    m_pHeating = FieldEdit(this, "heating", "", true);
    m_pMaxIdus = FieldEdit(this, "maxIdus", "", true);
    m_pModules = new QListWidget(this);
    m_pModules->setObjectName("modules");
    // The list is always four text lines tall plus 8 pixels, so longer module lists scroll.
    m_pModules->setFixedHeight(m_pModules->fontMetrics().height() * 4 + 8);
    m_pUp = MakeButton(this, "<", "up");
    m_pDown = MakeButton(this, ">", "down");
    // Each arrow is as wide as its hinted height plus 8, which keeps it close to square.
    for (QPushButton* button : {m_pUp, m_pDown}) button->setFixedWidth(button->sizeHint().height() + 8);
    m_pParameters = MakeButton(this, model.ParameterTableText(), "parameters");
    auto* moves = new QVBoxLayout;
    moves->addWidget(m_pUp);
    moves->addWidget(m_pDown);
    moves->addStretch();
    dataGrid->addWidget(FieldLabel(this, model.CoolingLabel(), m_pCooling), 0, 0);
    dataGrid->addWidget(m_pCooling, 0, 1);
    dataGrid->addWidget(FieldLabel(this, model.CapacityUnit()), 0, 2);
    dataGrid->addWidget(FieldLabel(this, model.HeatingLabel(), m_pHeating), 1, 0);
    dataGrid->addWidget(m_pHeating, 1, 1);
    dataGrid->addWidget(FieldLabel(this, model.CapacityUnit()), 1, 2);
    dataGrid->addWidget(FieldLabel(this, model.MaxIdusLabel(), m_pMaxIdus), 2, 0);
    dataGrid->addWidget(m_pMaxIdus, 2, 1);
    // Aligned to the top so the label sits by the first module rather than at the list's middle.
    dataGrid->addWidget(FieldLabel(this, model.ModulesLabel(), m_pModules), 3, 0, Qt::AlignTop);
    dataGrid->addWidget(m_pModules, 3, 1);
    dataGrid->addLayout(moves, 3, 2);
    dataGrid->addWidget(m_pParameters, 4, 1, Qt::AlignLeft);
    dataGrid->setColumnStretch(1, 1);

    // ---- main pipe and identifiers ----
    auto* names = new QGroupBox(this);
    auto* namesGrid = new QGridLayout(names);
    m_pLength = FieldEdit(this, "length", model.m_strLength);
    m_pElbows = FieldEdit(this, "elbows", model.m_strElbows);
    m_pSubsystem = FieldEdit(this, "subsystem", model.m_strSubsystem);
    m_pName = FieldEdit(this, "name", model.m_strName);
    namesGrid->addWidget(FieldLabel(this, model.LengthLabel(), m_pLength), 0, 0);
    namesGrid->addWidget(m_pLength, 0, 1);
    namesGrid->addWidget(FieldLabel(this, model.LengthUnit()), 0, 2);
    namesGrid->addWidget(FieldLabel(this, model.ElbowsLabel(), m_pElbows), 1, 0);
    namesGrid->addWidget(m_pElbows, 1, 1);
    namesGrid->addWidget(FieldLabel(this, model.SubsystemLabel(), m_pSubsystem), 2, 0);
    namesGrid->addWidget(m_pSubsystem, 2, 1);
    namesGrid->addWidget(FieldLabel(this, model.NameLabel(), m_pName), 3, 0);
    namesGrid->addWidget(m_pName, 3, 1);
    namesGrid->setColumnStretch(1, 1);
    namesGrid->setRowStretch(4, 1);

    // Choosing on the left, the chosen model's data and the unit's own values on the right.
    auto* columns = new QGridLayout;
    columns->addWidget(selection, 0, 0);
    columns->addWidget(selected, 1, 0);
    columns->addWidget(data, 0, 1);
    columns->addWidget(names, 1, 1);

    const COkCancel buttons = MakeOkCancel(*this, model.OkText(), model.CancelText());
    m_pOk = buttons.m_pOk;
    m_pCancel = buttons.m_pCancel;
    LayOutDialog(*this, columns, buttons.m_pRow);
    // The first redraw runs before any handler is connected, so its list filling sends nothing to
    // the model.
    ShowModels();

    // Typing: the model decides what a field may hold; a refused character empties it.
    connect(m_pRatio, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_model.SetRatioText(text.toStdString());
        // setEditText emits editTextChanged again; the second pass gets back the text the model
        // kept and stops.
        if (Q(m_model.m_strRatio) != text) m_pRatio->setEditText(Q(m_model.m_strRatio));
    });
    // A pick from the list also changes the edit text, so the chosen entry passes through
    // SetRatioText as well as PickRatio.
    connect(m_pRatio, &QComboBox::activated, this, [this] { m_model.PickRatio(m_pRatio->currentText().toStdString()); });
    connect(m_pElbows, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.SetElbowsText(text.toStdString());
        if (Q(m_model.m_strElbows) != text) m_pElbows->setText(Q(m_model.m_strElbows));
    });
    connect(m_pLength, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.SetLengthText(text.toStdString());
        if (Q(m_model.m_strLength) != text) m_pLength->setText(Q(m_model.m_strLength));
    });
    // Unlike the branch dialog, the subsystem here is editable; it is copied unfiltered and
    // checked only when focus leaves it.
    connect(m_pSubsystem, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.m_strSubsystem = text.toStdString(); });
    connect(m_pName, &QLineEdit::textChanged, this, [this](const QString& text) { m_model.m_strName = text.toStdString(); });

    connect(m_pRecommend, &QPushButton::clicked, this, [this] {
        m_model.OnRecommend();
        // The edit text is set from the model's ratio after recommending; that text goes back
        // through SetRatioText, which keeps it.
        m_pRatio->setEditText(Q(m_model.m_strRatio));
        ShowModels();
    });
    connect(m_pModel, &QComboBox::activated, this, [this] {
        m_model.ChooseModel(m_pModel->currentText().toStdString());
        ShowModels();
    });
    connect(m_pOther, &QPushButton::clicked, this, [this] {
        if (m_model.OnOther(m_dialogs)) ShowModels();
    });
    // The parameter sheets: the template when the program folder has one, else the XLSX written here.
    connect(m_pParameters, &QPushButton::clicked, this, [this] {
        CVeliskDoc* pDoc = DocumentOf(m_model.Node().m_pDocument);
        // Nothing opens without a document and a selected model.
        if (pDoc && !m_model.SelectedModel().empty())
            ShowParameterSheets(*pDoc->Engine(), *pDoc, {}, {m_model.SelectedModel()}, 1);
    });
    // Clearing the list, as a redraw does, also fires this, so the arrows are re-checked after
    // every rebuild.
    connect(m_pModules, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveModule(-1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveModule(+1); });

    // Leaving the main pipe's fields notes a change; leaving an identifier checks it.
    auto* watcher = new CFieldLeaveWatcher(m_pOk, m_pCancel, [this](QLineEdit* field, bool bToCancel) {
        // Length and elbows always give true; subsystem and name return the model's check, so a
        // refused identifier reaches the watcher as false.
        if (field == m_pLength) m_model.LeaveLength(bToCancel);
        else if (field == m_pElbows) m_model.LeaveElbows(bToCancel);
        else if (field == m_pSubsystem) return m_model.LeaveSubsystem(bToCancel);
        else if (field == m_pName) return m_model.LeaveName(bToCancel);
        return true;
    }, this);
    watcher->Watch({m_pLength, m_pElbows, m_pSubsystem, m_pName});
    connect(m_pOk, &QPushButton::clicked, this, &CAddODUDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAddODUDlg::ShowModels() {
    m_pConnected->setText(Q(m_model.ConnectedText()));
    m_pModel->clear();
    for (const std::string& name : m_model.Models()) m_pModel->addItem(Q(name));
    // An empty or unlisted selected model leaves the list with no current item, while the bold
    // label still shows the model's text.
    m_pModel->setCurrentIndex(m_pModel->findText(Q(m_model.SelectedModel())));
    m_pSelected->setText(Q(m_model.SelectedModel()));
    m_pDescription->setText(Q(m_model.Description()));
    m_pCooling->setText(Q(m_model.CoolingText()));
    m_pHeating->setText(Q(m_model.HeatingText()));
    m_pMaxIdus->setText(Q(m_model.MaxIdusText()));
    // An empty or unreadable path gives a null pixmap, and the frame is cleared so the previous
    // model's picture does not stay.
    const QPixmap picture(Q(m_model.PicturePath()));
    if (picture.isNull())
        m_pPicture->clear();
    else
        m_pPicture->setPixmap(picture.scaled(kPictureWidth - 4, kPictureHeight - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A full redraw starts the module list with no row selected.
    ShowModules(-1);
}

void CAddODUDlg::ShowModules(int nSelected) {
    m_pModules->clear();
    for (const std::string& module : m_model.Modules()) m_pModules->addItem(Q(module));
    // Only a heat-recovery combination's order is the user's to set.
    m_pModules->setEnabled(m_model.CanReorderModules());
    // -1 leaves no current row, and UpdateButtons then asks CanMoveModule about row -1.
    m_pModules->setCurrentRow(nSelected);
    UpdateButtons();
}

void CAddODUDlg::UpdateButtons() {
    // currentRow is -1 when nothing is selected; the model decides for each direction whether that
    // row can move.
    const int nRow = m_pModules->currentRow();
    m_pUp->setEnabled(m_model.CanMoveModule(nRow, -1));
    m_pDown->setEnabled(m_model.CanMoveModule(nRow, +1));
    m_pParameters->setEnabled(m_model.CanShowParameters());
}

void CAddODUDlg::MoveModule(int nStep) {
    // The model returns the row to select after the move; rebuilding with that row selected lets
    // repeated clicks on an arrow keep acting on the row the model chose.
    ShowModules(m_model.MoveModule(m_pModules->currentRow(), nStep));
}

void CAddODUDlg::OnOK() {
    // A false from the model's OnOK keeps the dialog open.
    if (m_model.OnOK()) accept();
}
