/*
 * Builds the three wizard pages from the model and binds each widget to a model field, so the
 * model holds the values. Text edits go through BindFilter, whose callback stores the typed text
 * in the model and returns the model's version to show. The series page reloads its lists from the
 * model each time it is entered and lets the model refuse Next. The confirmation page rebuilds its
 * text on entry. Signal blockers keep list refills from feeding back into the model's selection.
 */
#include "ui/ProjWizard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/DialogKit.h"

using W = CProjWizardModel;

namespace {
// A page whose Next asks the wizard first.
class CCheckedPage : public QWizardPage {
public:
    // Runs each time the wizard enters the page, so the page picks up the model's current state.
    std::function<void()> m_init;
    std::function<bool()> m_validate;
    void initializePage() override {
        if (m_init) m_init();
    }
    // A page without a validator lets Next through.
    bool validatePage() override { return !m_validate || m_validate(); }
};

QDate ToQDate(const COleDate& date) {
    int y = 0, m = 0, d = 0, h = 0, min = 0, s = 0;
    // A date that cannot be split into parts shows as today.
    return date.GetParts(y, m, d, h, min, s) ? QDate(y, m, d) : QDate::currentDate();
}
}  // namespace

CProjWizard::CProjWizard(CProjWizardModel& model, QWidget* parent) : QWizard(parent), m_model(model) {
    setObjectName("projWizard");
    setWindowTitle(Q(model.Caption()));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    // The button captions come from the model's text table, like the page labels.
    setButtonText(QWizard::BackButton, Q(model.Text(323)));
    setButtonText(QWizard::NextButton, Q(model.Text(324)));
    setButtonText(QWizard::FinishButton, Q(model.Text(325)));
    setButtonText(QWizard::CancelButton, Q(model.Text(75)));
    setPage(InfoPage, MakeInfoPage());
    setPage(SeriesPage, MakeSeriesPage());
    setPage(ConfirmationPage, MakeConfirmationPage());
}

QWizardPage* CProjWizard::MakeInfoPage() {
    auto* page = new CCheckedPage;
    page->setObjectName("infoPage");
    page->setTitle(Q(m_model.Text(13)));
    // Entry i names m_info[i] and that edit binds to info field i, so this order must follow the
    // model's info field order.
    const char* const names[W::kInfoCount] = {"projectName", "location", "contractNo", "custName", "custTitle",
                                              "custCompany", "custAddress", "custPhone", "custFax", "desName",
                                              "desTitle", "desCompany", "desAddress", "desPhone", "desFax"};
    for (int i = 0; i < W::kInfoCount; ++i) {
        m_info[i] = FieldEdit(page, names[i], m_model.m_info[i]);
        m_info[i]->setMinimumWidth(160);
        // The filter stores the typed text and returns what the model kept, which the edit then
        // shows.
        BindFilter(m_info[i], [this, i](const std::string& s) {
            m_model.SetInfoText(i, s);
            return m_model.m_info[i];
        });
    }
    m_pDate = new QDateEdit(ToQDate(m_model.m_dtDesign), page);
    m_pDate->setObjectName("designDate");
    m_pDate->setCalendarPopup(true);
    m_pDate->setDisplayFormat("yyyy-MM-dd");
    connect(m_pDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // The time of day already in the model is carried over and only year, month and day come
        // from the picker, so 14:30 on the old date stays 14:30 on the new one.
        int h = 0, min = 0, s = 0, y = 0, m = 0, d = 0;
        m_model.m_dtDesign.GetParts(y, m, d, h, min, s);
        m_model.m_dtDesign = COleDate::FromParts(date.year(), date.month(), date.day(), h, min, s);
    });

    // Project name and location go on the first row, date and contract number on the second, each
    // label in the column before its field.
    auto* top = new QGridLayout;
    top->addWidget(FieldLabel(page, m_model.InfoLabel(W::ProjectName), m_info[W::ProjectName]), 0, 0);
    top->addWidget(m_info[W::ProjectName], 0, 1);
    top->addWidget(FieldLabel(page, m_model.InfoLabel(W::Location), m_info[W::Location]), 0, 2);
    top->addWidget(m_info[W::Location], 0, 3);
    top->addWidget(FieldLabel(page, m_model.Text(17), m_pDate), 1, 0);
    top->addWidget(m_pDate, 1, 1);
    top->addWidget(FieldLabel(page, m_model.InfoLabel(W::ContractNo), m_info[W::ContractNo]), 1, 2);
    top->addWidget(m_info[W::ContractNo], 1, 3);

    // Lays out six consecutive info fields starting at nFirst in one titled box, each label beside
    // its field.
    auto group = [this, page](int nTitle, int nFirst) {
        auto* box = new QGroupBox(Q(m_model.Text(nTitle)), page);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 6; ++i) {
            grid->addWidget(FieldLabel(box, m_model.InfoLabel(nFirst + i), m_info[nFirst + i]), i, 0);
            grid->addWidget(m_info[nFirst + i], i, 1);
        }
        return box;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(group(19, W::CustName));
    groups->addWidget(group(20, W::DesName));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(groups);
    return page;
}

QWizardPage* CProjWizard::MakeSeriesPage() {
    auto* page = new CCheckedPage;
    page->setObjectName("seriesPage");
    page->setTitle(Q(m_model.Text(249)));
    // OpenSeriesPage runs before the lists are filled, so they show the model's series and range
    // for this visit.
    page->m_init = [this] {
        m_model.OpenSeriesPage();
        FillSeries();
    };
    page->m_validate = [this] { return ValidateSeries(); };

    m_pSeries = new QComboBox(page);
    m_pSeries->setObjectName("series");
    m_pRange = new QComboBox(page);
    m_pRange->setObjectName("range");
    m_pRange->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A new series reloads the ranges, since the range list depends on it.
    connect(m_pSeries, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.SelectSeries(index);
        FillRanges();
    });
    connect(m_pRange, &QComboBox::currentIndexChanged, this, [this](int index) { m_model.SelectRange(index); });
    auto* lists = new QGridLayout;
    lists->addWidget(FieldLabel(page, m_model.Text(27), m_pSeries), 0, 0);
    lists->addWidget(m_pSeries, 0, 1);
    lists->addWidget(FieldLabel(page, m_model.Text(28), m_pRange), 1, 0);
    lists->addWidget(m_pRange, 1, 1);
    lists->setColumnStretch(1, 1);

    auto* basis = new QGroupBox(Q(m_model.Text(3)), page);
    m_pCooling = new QRadioButton(Q(m_model.Text(4)), basis);
    m_pCooling->setObjectName("coolingLoad");
    m_pHeating = new QRadioButton(Q(m_model.Text(5)), basis);
    m_pHeating->setObjectName("heatingLoad");
    auto* basisRow = new QHBoxLayout(basis);
    basisRow->addWidget(m_pCooling);
    basisRow->addWidget(m_pHeating);
    basisRow->addStretch();
    (m_model.IsCoolingLoad() ? m_pCooling : m_pHeating)->setChecked(true);
    // Only the cooling radio is connected: both radios share the group box, so checking heating
    // unchecks cooling and this fires with false. The initial check above happens before this
    // connection, so it does not write back to the model.
    connect(m_pCooling, &QRadioButton::toggled, this, [this](bool bChecked) {
        m_model.SetCoolingLoad(bChecked);
        ShowLoadBasis();
    });

    const char* const names[W::kTempCount] = {"inCoolDry", "inCoolWet", "outCoolDry", "inHeatDry", "outHeatDry", "outHeatWet"};
    for (int i = 0; i < W::kTempCount; ++i) {
        m_temps[i] = FieldEdit(page, names[i], m_model.TempText(i));
        m_temps[i]->setMinimumWidth(70);
        // Each temperature change also refreshes both humidity fields, which the model derives
        // from the temperatures. The humidity edits are created just below, before any edit can
        // run this filter.
        BindFilter(m_temps[i], [this, i](const std::string& s) {
            m_model.SetTempText(i, s);
            m_pInCoolRH->setText(Q(m_model.InCoolRH()));
            m_pOutHeatRH->setText(Q(m_model.OutHeatRH()));
            return m_model.TempText(i);
        });
    }
    m_pInCoolRH = FieldEdit(page, "inCoolRH", m_model.InCoolRH(), true);
    m_pOutHeatRH = FieldEdit(page, "outHeatRH", m_model.OutHeatRH(), true);
    for (QLineEdit* edit : {m_pInCoolRH, m_pOutHeatRH}) edit->setMinimumWidth(70);

    // Each season: label, field, unit; a humidity's unit is "%".
    const std::string strRH = m_model.Text(11);
    // Captures by reference and is called only within this function. Each edit moves into the
    // season's box; humidity rows get the "%" unit, the others the model's temperature unit.
    auto season = [&](int nTitle, std::initializer_list<std::pair<std::string, QLineEdit*>> rows) {
        auto* box = new QGroupBox(Q(m_model.Text(nTitle)), page);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const auto& [text, edit] : rows) {
            edit->setParent(box);
            grid->addWidget(FieldLabel(box, text, edit), row, 0);
            grid->addWidget(edit, row, 1);
            grid->addWidget(new QLabel(edit == m_pInCoolRH || edit == m_pOutHeatRH ? QString("%") : Q(m_model.TempUnit()), box),
                            row, 2);
            ++row;
        }
        return box;
    };
    // The humidity rows are labelled with a season text joined to the humidity word by a hyphen.
    m_pCoolingGroup = season(29, {{m_model.TempLabel(W::InCoolDry), m_temps[W::InCoolDry]},
                                  {m_model.TempLabel(W::InCoolWet), m_temps[W::InCoolWet]},
                                  {m_model.Text(8) + "-" + strRH, m_pInCoolRH},
                                  {m_model.TempLabel(W::OutCoolDry), m_temps[W::OutCoolDry]}});
    m_pHeatingGroup = season(30, {{m_model.TempLabel(W::InHeatDry), m_temps[W::InHeatDry]},
                                  {m_model.TempLabel(W::OutHeatDry), m_temps[W::OutHeatDry]},
                                  {m_model.TempLabel(W::OutHeatWet), m_temps[W::OutHeatWet]},
                                  {m_model.Text(12) + "-" + strRH, m_pOutHeatRH}});
    m_pCoolingGroup->setObjectName("coolingGroup");
    m_pHeatingGroup->setObjectName("heatingGroup");
    auto* conditions = new QGroupBox(Q(m_model.Text(7)), page);
    auto* seasons = new QHBoxLayout(conditions);
    seasons->addWidget(m_pCoolingGroup);
    seasons->addWidget(m_pHeatingGroup);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists);
    layout->addWidget(basis);
    layout->addWidget(conditions);
    // Enables the season box that matches the model's load basis before the page is first shown.
    ShowLoadBasis();
    return page;
}

QWizardPage* CProjWizard::MakeConfirmationPage() {
    auto* page = new CCheckedPage;
    page->setObjectName("confirmationPage");
    page->setTitle(Q(m_model.Text(248)));
    m_pConfirmation = new QPlainTextEdit(page);
    m_pConfirmation->setObjectName("confirmation");
    m_pConfirmation->setReadOnly(true);
    // Rebuilt on each entry, so changes made after going Back show up.
    page->m_init = [this] {
        // Shown with plain line breaks; the model's lines end with "\r\n".
        m_pConfirmation->setPlainText(Q(m_model.ConfirmationText()).remove('\r'));
    };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FieldLabel(page, m_model.Text(250), m_pConfirmation));
    layout->addWidget(m_pConfirmation);
    return page;
}

void CProjWizard::FillSeries() {
    {
        // Blocked so clearing and refilling do not call SelectSeries, since the index comes from
        // the model. The block ends before FillRanges, which blocks the range box itself.
        const QSignalBlocker block(m_pSeries);
        m_pSeries->clear();
        for (const std::string& name : m_model.SeriesNames()) m_pSeries->addItem(Q(name));
        m_pSeries->setCurrentIndex(m_model.SeriesIndex());
    }
    FillRanges();
}

void CProjWizard::FillRanges() {
    const QSignalBlocker block(m_pRange);
    m_pRange->clear();
    for (const std::string& name : m_model.RangeNames()) m_pRange->addItem(Q(name));
    m_pRange->setCurrentIndex(m_model.RangeIndex());
}

void CProjWizard::ShowLoadBasis() {
    // Only the season that matches the load basis can be edited.
    m_pCoolingGroup->setEnabled(m_model.IsCoolingLoad());
    m_pHeatingGroup->setEnabled(!m_model.IsCoolingLoad());
}

bool CProjWizard::ValidateSeries() {
    if (m_model.OnSeriesNext()) return true;
    // When the model refuses Next it names the temperature field at fault, or gives a negative
    // index for none, and the focus goes to that field.
    if (m_model.FocusField() >= 0) m_temps[m_model.FocusField()]->setFocus();
    return false;
}
