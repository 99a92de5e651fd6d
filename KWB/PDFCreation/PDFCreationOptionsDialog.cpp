/*
 * Builds a tabbed settings window whose pages hold references to m_workingOptions and
 * m_workingCreationOptions, and moves values between three places: the caller's records, the
 * working copies and the controls. Prepare carries them from the records through the copies to the
 * controls; SaveSettings followed by HandOver carries them back. An edit therefore stays in its
 * control until SaveSettings runs and reaches the caller only through HandOver. The paths that
 * store or hand over values call IsValuesValid first, so a refusal leaves both the copies and the
 * records as they were.
 */
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"

#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/PDFCreation/PDFCreationCompressionTabWidget.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialogTabWidget.h"
#include "KWB/PDFCreation/PDFCreationOutputTabWidget.h"
#include "KWB/PDFCreation/PDFCreationSecurityTabWidget.h"
#include "KWB/PDFCreation/PDFCreationViewTabWidget.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/TabWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// Shared by LoadFromFile and SaveToFile, so both file dialogs offer the same kind of file.
const char kTemplateFilter[] = "PDF Creation Template Files (*.pcrt)";

// Returns its argument with the type unchanged, so a control can be created, named and assigned to
// its member in one expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PDFCreationOptionsDialog::PDFCreationOptionsDialog(Appearance appearance, PCROptions& options,
                                                   PDFCreationOptions& creationOptions, QWidget* parent)
    : Dialog("View-PDFCreationOptions.htm", parent), m_options(options), m_creationOptions(creationOptions)
{
    setWindowTitle(tr("PDF Creation Options"));
    // Starts from the flags the window already has, so only the help button and, for Standalone,
    // the stacking order change. Qt hides a visible widget when its window flags are set, so this
    // belongs here, before Show or Exec.
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (appearance == Standalone)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    m_tabWidget = Named(new TabWidget(this), "tabWidget");
    // The tabs get the working copies, not the constructor's arguments. They keep references, so
    // Prepare can assign new values to the copies in place and the tabs see them without being
    // rebuilt.
    m_generalTab = new PDFCreationGeneralTabWidget(m_workingOptions, m_workingCreationOptions);
    m_securityTab = new PDFCreationSecurityTabWidget(m_workingOptions, m_workingCreationOptions);
    m_compressionTab = new PDFCreationCompressionTabWidget(m_workingOptions, m_workingCreationOptions);
    m_fontsAndColorsTab = new PDFCreationFontsAndColorsTabWidget(m_workingOptions, m_workingCreationOptions);
    m_viewTab = new PDFCreationViewTabWidget(m_workingOptions, m_workingCreationOptions);
    m_tabWidget->addTab(m_generalTab, tr(" General "));
    m_tabWidget->addTab(m_securityTab, tr(" Security "));
    m_tabWidget->addTab(m_compressionTab, tr(" Compression "));
    // The doubled ampersand shows as a single one; Qt would take a lone one as the mark of a
    // shortcut key.
    m_tabWidget->addTab(m_fontsAndColorsTab, tr("Fonts && Colors"));
    m_tabWidget->addTab(m_viewTab, tr("   View   "));
    // In the other appearances m_outputTab stays null. The loops over the tabs go through Tabs(),
    // which lists only added pages, and so need no null check.
    if (appearance == Standalone) {
        m_outputTab = new PDFCreationOutputTabWidget(m_workingOptions, m_workingCreationOptions);
        m_tabWidget->addTab(m_outputTab, tr(" Output "));
    }
    m_mainLayout->addWidget(m_tabWidget);

    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addStretch();
    m_restoreStandardButton = Named(new StandardButton(tr("Restore Standard"), this), "restoreStandardButton");
    row->addWidget(m_restoreStandardButton);
    connect(m_restoreStandardButton, &QPushButton::clicked, this,
            &PDFCreationOptionsDialog::RestoreStandardButtonPressed);
    // With PerJob m_setAsDefaultButton stays null, so code that uses it must check first.
    if (appearance != PerJob) {
        m_setAsDefaultButton = Named(new StandardButton(tr("Save as Default"), this), "setAsDefaultButton");
        row->addWidget(m_setAsDefaultButton);
        connect(m_setAsDefaultButton, &QPushButton::clicked, this,
                &PDFCreationOptionsDialog::SetAsDefaultButtonPressed);
    }
    m_loadFromFileButton = Named(new StandardButton(tr("Load from File..."), this), "loadFromFileButton");
    row->addWidget(m_loadFromFileButton);
    connect(m_loadFromFileButton, &QPushButton::clicked, this, &PDFCreationOptionsDialog::LoadFromFile);
    m_saveToFileButton = Named(new StandardButton(tr("Save to File..."), this), "saveToFileButton");
    row->addWidget(m_saveToFileButton);
    connect(m_saveToFileButton, &QPushButton::clicked, this, &PDFCreationOptionsDialog::SaveToFile);
    m_mainLayout->addLayout(row);

    m_okButton = Named(new FooterButton(tr("OK"), this), "okButton");
    m_cancelButton = Named(new FooterButton(tr("Cancel"), this), "cancelButton");
    connect(m_okButton, &QPushButton::clicked, this, &PDFCreationOptionsDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &PDFCreationOptionsDialog::reject);
    FinishLayout(nullptr, m_okButton, m_cancelButton);

    m_tabWidget->setFocus(Qt::OtherFocusReason);
    m_okButton->setDefault(true);
}

PDFCreationOptionsDialog::~PDFCreationOptionsDialog() = default;

// Collects the pages in tab order, which is also the order in which IsValuesValid asks them. The
// cast skips a page of another type, so such a page could be added without taking part in loading
// and saving.
QList<PDFCreationOptionsDialogTabWidget*> PDFCreationOptionsDialog::Tabs() const
{
    QList<PDFCreationOptionsDialogTabWidget*> tabs;
    for (int i = 0; i < m_tabWidget->count(); ++i)
        if (auto* tab = qobject_cast<PDFCreationOptionsDialogTabWidget*>(m_tabWidget->widget(i)))
            tabs.append(tab);
    return tabs;
}

// The copies must be assigned before LoadSettings, because the tabs fill their controls from them.
// This also drops what an earlier, cancelled run left in the copies.
void PDFCreationOptionsDialog::Prepare()
{
    m_workingOptions = m_options;
    m_workingCreationOptions = m_creationOptions;
    LoadSettings();
}

// Emits only after both records are assigned, so a directly connected slot reads the new values
// from either. The signal can come more than once per showing: "Save as Default" followed by OK
// emits it twice.
void PDFCreationOptionsDialog::HandOver()
{
    m_options = m_workingOptions;
    m_creationOptions = m_workingCreationOptions;
    emit PDFCreationOptionsChanged();
}

// Returns at once, so a caller learns of new values through PDFCreationOptionsChanged and not from
// a result.
void PDFCreationOptionsDialog::Show()
{
    Prepare();
    show();
}

bool PDFCreationOptionsDialog::Exec()
{
    Prepare();
    return exec() == QDialog::Accepted;
}

void PDFCreationOptionsDialog::LoadSettings()
{
    for (PDFCreationOptionsDialogTabWidget* tab : Tabs())
        tab->LoadSettings();
}

// Overwrites the working copies from the controls. Callers run IsValuesValid first, since nothing
// is checked here.
void PDFCreationOptionsDialog::SaveSettings()
{
    for (PDFCreationOptionsDialogTabWidget* tab : Tabs())
        tab->SaveSettings();
}

bool PDFCreationOptionsDialog::IsValuesValid()
{
    for (PDFCreationOptionsDialogTabWidget* tab : Tabs())
        if (!tab->IsValuesValid()) {
            m_tabWidget->setCurrentWidget(tab);
            return false;
        }
    return true;
}

void PDFCreationOptionsDialog::MetricsUnitChanged(const QString&) {}

// Changes the working copies and the controls only. Cancel still discards the standard values, and
// OK is needed to pass them on.
void PDFCreationOptionsDialog::RestoreStandardButtonPressed()
{
    m_workingOptions.LoadStandard();
    m_workingCreationOptions.LoadStandard();
    LoadSettings();
}

void PDFCreationOptionsDialog::SetAsDefaultButtonPressed()
{
    if (!IsValuesValid())
        return;
    // The controls must be written to the copies first, because SaveDefault stores the copies.
    // HandOver follows whatever the outcome of the writing, and the window stays open; a later
    // Cancel does not take back what was handed over here.
    SaveSettings();
    m_workingOptions.SaveDefault();
    ErrorMessageDialog::ReportFailure(m_workingCreationOptions.SaveDefault(), this);
    HandOver();
}

void PDFCreationOptionsDialog::LoadFromFile()
{
    const QString path = FileDialog::GetOpenFileDialog(this, tr(kTemplateFilter));
    // An empty path means that no file was chosen; the copies and the controls then stay as they
    // are.
    if (path.isEmpty())
        return;
    m_workingOptions.Load(path);
    LoadSettings();
}

void PDFCreationOptionsDialog::SaveToFile()
{
    if (!IsValuesValid())
        return;
    const QString path = FileDialog::GetSaveAsDialog(this, QString(), tr(kTemplateFilter));
    if (path.isEmpty())
        return;
    // The template is replaced by a complete new file only (never removed
    // first), so a failed write keeps the old one.
    SaveSettings();
    m_workingOptions.Save(path);
}

// Returning early without QDialog::accept keeps the window open on the refusing tab. HandOver
// comes before QDialog::accept, so the records are already up to date when Exec returns true.
void PDFCreationOptionsDialog::accept()
{
    if (!IsValuesValid())
        return;
    SaveSettings();
    HandOver();
    QDialog::accept();
}

// Needs no undo, since edits touch only the controls and the working copies, and the next Prepare
// overwrites both. Escape and the window's close button also end here through QDialog.
void PDFCreationOptionsDialog::reject()
{
    QDialog::reject();
}

} // namespace KWB
} // namespace Corvanta
