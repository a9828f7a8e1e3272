/*
 * Lays out the room-schedule import window and runs the model's proposal behind a progress window.
 * Field values reach the model only through TakeFields, just before proposing; any change merely
 * enables OK, and OK proposes again when the model says its proposal is not current.
 * ProposeWithProgress prepares, runs either inline or on a worker thread polled from the interface
 * thread, then finishes. Fill rebuilds the table, the message and the notes from the model after
 * each proposal and sets OK from CanOK.
 */
#include "ui/ScheduleImportDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include "base/LocaleInfo.h"
#include "design/ScheduleImportModel.h"
#include "dialogs/DialogKit.h"
#include "ui/UiTexts.h"

namespace {
// Subsystem, zone, rooms, units, indoor, outdoor, ratio, longest run, after first, finding.
constexpr int kColumns = 10;
constexpr int kIndoorColumn = 4;
}  // namespace

bool ProposeWithProgress(CScheduleImportModel& model, const CUiTexts& texts, QWidget* parent) {
    // A failed preparation runs nothing and returns false.
    if (!model.PrepareProposal()) return false;
    if (!model.RunsOnItsOwn()) {
        // Run inline with an empty progress callback, so no progress window.
        model.RunPrepared({});
        return model.FinishProposal();
    }
    // A range of 0 to 1 until the worker reports its first count.
    QProgressDialog progress(texts.Text(EUiText::ImportProgress), texts.LanguageText(75), 0, 1, parent);
    progress.setObjectName("proposing");
    progress.setWindowTitle(texts.Text(EUiText::ImportTitle));
    // Window modal: only the parent window is blocked while the proposal runs.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);  // a quick proposal shows no window
    // Without this, reaching the maximum would reset and hide the window while the work still
    // runs.
    progress.setAutoReset(false);
    progress.setValue(0);
    // Shared between the worker and this thread. nAll starts at 1 and is kept at least 1, since a
    // 0 to 0 range turns the progress bar into a busy indicator.
    std::atomic<int> nDone{0}, nAll{1};
    std::atomic<bool> bCancel{false};
    // The model works in a context of its own: the interface goes on while it runs.
    std::future<void> running = std::async(std::launch::async, [&] {
        // The callback publishes the counts and answers true until Cancel was pressed.
        model.RunPrepared([&](int done, int all) {
            nDone = done;
            nAll = std::max(all, 1);
            return !bCancel.load();
        });
    });
    // Polls every 20 ms, pumping events so the progress window paints and its Cancel button works.
    while (running.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        progress.setMaximum(nAll);
        // Clamped to the maximum: done 7 of all 5 shows 5.
        progress.setValue(std::min(nDone.load(), nAll.load()));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (progress.wasCanceled()) bCancel = true;
    }
    // get() rethrows here, on the interface thread, any exception the worker raised.
    running.get();
    progress.close();
    return model.FinishProposal();
}

CScheduleImportDlg::CScheduleImportDlg(CScheduleImportModel& model, const CUiTexts& texts, QWidget* parent)
    : QDialog(parent), m_model(model), m_texts(texts) {
    using T = EUiText;
    setObjectName("scheduleImport");
    setWindowTitle(texts.Text(T::ImportTitle));
    const QString unit = Q(model.LengthUnit());
    m_pRatio = FieldEdit(this, "ratio", model.RatioText());
    m_pDefaultLength = FieldEdit(this, "defaultLength", model.DefaultLengthText());
    m_pMainLength = FieldEdit(this, "mainLength", model.MainLengthText());
    m_pJointLength = FieldEdit(this, "jointLength", model.JointLengthText());
    m_pIndoorType = new QComboBox(this);
    m_pIndoorType->setObjectName("indoorType");
    for (const std::string& type : model.IndoorTypes()) {
        m_pIndoorType->addItem(texts.TypeLabel(type), Q(type));
        // Falls back to "Duct" when the model names no type. Item data holds the raw type, the
        // visible text its label.
        if (type == (model.IndoorType().empty() ? "Duct" : model.IndoorType())) m_pIndoorType->setCurrentIndex(m_pIndoorType->count() - 1);
    }
    m_pPropose = new QPushButton(texts.Text(T::ImportPropose), this);
    m_pPropose->setObjectName("propose");
    m_pPropose->setAutoDefault(false);

    auto* options = new QGridLayout;
    const std::pair<QString, QWidget*> fields[] = {
        {texts.Text(T::ImportRatio), m_pRatio},
        {texts.Text(T::ImportIndoorType), m_pIndoorType},
        {texts.Text(T::ImportDefaultLength).arg(unit), m_pDefaultLength},
        {texts.Text(T::ImportMainLength).arg(unit), m_pMainLength},
        {texts.Text(T::ImportJointLength).arg(unit), m_pJointLength},
    };
    // Two columns of label and field, the button after the last.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(fields[i].first, this);
        label->setBuddy(fields[i].second);
        // Row i % 3, column pair (i / 3) * 2: fields 0 to 2 fill columns 0 and 1, fields 3 and 4
        // columns 2 and 3 in rows 0 and 1, which leaves row 2 column 3 for the button.
        options->addWidget(label, i % 3, (i / 3) * 2);
        options->addWidget(fields[i].second, i % 3, (i / 3) * 2 + 1);
    }
    options->addWidget(m_pPropose, 2, 3, Qt::AlignLeft);
    options->setHorizontalSpacing(12);
    options->setColumnStretch(4, 1);  // the fields keep their width; the room is left over on the right
    // Rows naming an indoor type the range lacks: left out, or another type for them.
    int nRow = 3;
    for (const std::string& type : model.MissingTypes()) {
        auto* choice = new QComboBox(this);
        choice->setObjectName(Q("substitute-" + type));
        // The first entry carries empty data, which TakeFields passes on for leaving the rows out.
        choice->addItem(texts.Text(T::ImportLeaveOut), QString());
        for (const std::string& offered : model.IndoorTypes()) {
            choice->addItem(texts.TypeLabel(offered), Q(offered));
            // Preselects the model's current substitute; otherwise the leave-out entry stays
            // selected.
            if (offered == model.Substitute(type)) choice->setCurrentIndex(choice->count() - 1);
        }
        auto* label = new QLabel(texts.Text(T::ImportSubstitute).arg(Q(type)), this);
        label->setBuddy(choice);
        // The label spans columns 0 to 2, right aligned against its box in column 3.
        options->addWidget(label, nRow, 0, 1, 3, Qt::AlignRight);
        options->addWidget(choice, nRow, 3);
        m_substitutes.emplace_back(type, choice);
        ++nRow;
    }

    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName("subsystems");
    m_pTable->setColumnCount(kColumns);
    SetUpRowTable(*m_pTable, {texts.Text(T::ImportSubsystem).toStdString(), texts.Text(T::ImportZone).toStdString(),
                              texts.Text(T::ImportRooms).toStdString(), texts.Text(T::ImportUnits).toStdString(),
                              texts.Text(T::ImportIndoor).toStdString(), texts.Text(T::ImportOutdoor).toStdString(),
                              texts.Text(T::ImportRatioColumn).toStdString(), texts.Text(T::ImportLongestRun).arg(unit).toStdString(),
                              texts.Text(T::ImportAfterFirst).arg(unit).toStdString(), texts.Text(T::ImportFinding).toStdString()});
    // Long model lists stay readable: each column as wide as its contents, the indoor units the rest.
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This overrides the ResizeToContents set for all columns just above, for the indoor column
    // only.
    m_pTable->horizontalHeader()->setSectionResizeMode(kIndoorColumn, QHeaderView::Stretch);
    // One line a subsystem: what does not fit ends in "…" and shows whole as the cell's tip.
    m_pTable->setWordWrap(false);
    m_pTable->setTextElideMode(Qt::ElideRight);
    m_pTable->setMinimumSize(1160, 260);

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName("totals");
    m_pMessage->setWordWrap(true);
    m_pLeftOutLabel = new QLabel(texts.Text(T::ImportLeftOut), this);
    m_pLeftOut = new QPlainTextEdit(this);
    m_pLeftOut->setObjectName("leftOut");
    m_pLeftOut->setReadOnly(true);
    m_pLeftOut->setMaximumHeight(90);

    // OK and Cancel carry texts from the language table.
    const COkCancel buttons = MakeOkCancel(*this, texts.LanguageText(74).toStdString(), texts.LanguageText(75).toStdString());
    m_pOk = buttons.m_pOk;
    connect(m_pOk, &QPushButton::clicked, this, &CScheduleImportDlg::OnOK);
    connect(buttons.m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pPropose, &QPushButton::clicked, this, &CScheduleImportDlg::OnPropose);
    // A changed field makes OK propose again, so OK is there to press.
    for (QLineEdit* field : {m_pRatio, m_pDefaultLength, m_pMainLength, m_pJointLength})
        connect(field, &QLineEdit::textEdited, m_pOk, [this] { m_pOk->setEnabled(true); });
    // A new indoor type or substitute enables OK just as an edited field does.
    connect(m_pIndoorType, &QComboBox::currentIndexChanged, m_pOk, [this] { m_pOk->setEnabled(true); });
    for (const auto& substitute : m_substitutes)
        connect(substitute.second, &QComboBox::currentIndexChanged, m_pOk, [this] { m_pOk->setEnabled(true); });

    auto* file = new QLabel(texts.Text(T::ImportFile).arg(Q(model.FileName())), this);
    file->setObjectName("file");
    auto* contents = new QVBoxLayout;
    contents->addWidget(file);
    contents->addLayout(options);
    contents->addWidget(m_pTable, 1);
    contents->addWidget(m_pMessage);
    contents->addWidget(m_pLeftOutLabel);
    contents->addWidget(m_pLeftOut);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contents, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons.m_pRow);
    // An empty model error counts as a proposal to show; otherwise the error text is shown.
    Fill(model.ErrorText().empty());
}

// Copies every field on each call; the model judges the texts.
void CScheduleImportDlg::TakeFields() {
    m_model.SetRatioText(m_pRatio->text().toStdString());
    m_model.SetDefaultLengthText(m_pDefaultLength->text().toStdString());
    m_model.SetMainLengthText(m_pMainLength->text().toStdString());
    m_model.SetJointLengthText(m_pJointLength->text().toStdString());
    // currentData gives the raw type, not the shown label.
    m_model.SetIndoorType(m_pIndoorType->currentData().toString().toStdString());
    for (const auto& [type, choice] : m_substitutes) m_model.SetSubstitute(type, choice->currentData().toString().toStdString());
}

void CScheduleImportDlg::OnPropose() {
    TakeFields();
    const bool bProposed = ProposeWithProgress(m_model, m_texts, this);
    // Cancelled: the proposal shown before stays.
    if (!bProposed && m_model.ErrorText().empty() && m_model.CanOK()) return;
    Fill(bProposed);
}

void CScheduleImportDlg::OnOK() {
    TakeFields();
    // Proposes again only when the model finds its proposal out of date with the fields just
    // taken.
    if (!m_model.IsCurrent()) {
        const bool bProposed = ProposeWithProgress(m_model, m_texts, this);
        // The extra IsCurrent check tells a cancel from a failure that left a usable, current
        // proposal.
        if (!bProposed && m_model.ErrorText().empty() && m_model.CanOK() && !m_model.IsCurrent()) return;  // cancelled
        Fill(bProposed);
        // A failed proposal keeps the window open with its error shown.
        if (!bProposed) return;
    }
    // Even after a fresh proposal, the window closes only when the model allows it.
    if (m_model.CanOK()) accept();
}

void CScheduleImportDlg::Fill(bool bProposed) {
    // Rows are taken as a copy; setItem below replaces and deletes any item from an earlier fill.
    const std::vector<CScheduleImportModel::CRow> rows = m_model.Rows();
    m_pTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CScheduleImportModel::CRow& row = rows[static_cast<size_t>(r)];
        const std::string* cells[kColumns] = {&row.m_strSubsystem, &row.m_strZone,  &row.m_strRooms,      &row.m_strUnits,
                                              &row.m_strIndoor,    &row.m_strOutdoor, &row.m_strRatio,      &row.m_strLongestRun,
                                              &row.m_strAfterFirst, &row.m_strFinding};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(*cells[c]));
            item->setToolTip(Q(*cells[c]));
            // Counts and figures line up on the right.
            if (c == 2 || c == 3 || (c >= 6 && c <= 8)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pTable->setItem(r, c, item);
        }
    }
    const CProposal& proposal = m_model.Proposal();
    // Three cases: the model's error, an empty proposal, or the totals.
    if (!bProposed) {
        m_pMessage->setText(Q(m_model.ErrorText()));
    } else if (proposal.m_subsystems.empty()) {
        m_pMessage->setText(m_texts.Text(EUiText::ImportNothing));
    } else {
        const CLocaleInfo& locale = m_model.Locale();
        const QString capacity = Q(locale.GetUnitLabels().m_strCapacity);
        // Placeholders in order: subsystem count, total load in display units to two decimals, the
        // capacity unit, the ratio percent, the largest outdoor unit to two decimals, the lower
        // bound.
        m_pMessage->setText(m_texts.Text(EUiText::ImportTotals)
                                .arg(proposal.m_subsystems.size())
                                .arg(locale.CapacityToDisplay(proposal.m_dTotalLoad), 0, 'f', 2)
                                .arg(capacity)
                                .arg(proposal.m_nRatioPercent)
                                .arg(locale.CapacityToDisplay(proposal.m_dLargestOutdoor), 0, 'f', 2)
                                .arg(proposal.LowerBound()));
    }
    // Tinted only when there is an error; an empty style sheet clears the tint again.
    m_pMessage->setStyleSheet(bProposed ? QString() : "color: #b00020;");
    QStringList leftOut;
    for (const std::string& text : m_model.FindingTexts()) leftOut << Q(text);
    const std::vector<std::string> changed = m_model.SubstitutionTexts();
    for (const std::string& text : changed) leftOut << Q(text);
    // The heading changes when substitutions are among the lines.
    m_pLeftOutLabel->setText(m_texts.Text(changed.empty() ? EUiText::ImportLeftOut : EUiText::ImportNotes));
    m_pLeftOut->setPlainText(leftOut.join('\n'));
    // Label and box are hidden together when there is nothing to list.
    m_pLeftOutLabel->setVisible(!leftOut.isEmpty());
    m_pLeftOut->setVisible(!leftOut.isEmpty());
    // This can also disable OK after a proposal the model will not take.
    m_pOk->setEnabled(m_model.CanOK());
}
