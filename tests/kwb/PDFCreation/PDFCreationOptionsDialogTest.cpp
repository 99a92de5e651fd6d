// The PDF-creation options window, shown for real offscreen and driven
// through its own controls: its three appearances (tabs, "Save as Default",
// stay-on-top) with a grab of every tab, values going from the settings
// records through every tab and back, the enabling rules, the Security tab's
// refusals, and the standard, default and template buttons with the files
// they write judged by xmllint and read back through the engine.
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"

#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/TabWidget.h"
#include "KWB/Widgets/TextEdit.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "pdfcreator/Initialize.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <stdexcept>

namespace Corvanta {
namespace KWB {
namespace {

using OptionsDialogTest::ModalOf;
using OptionsDialogTest::ModalWatch;
using OptionsDialogTest::Panels;
using OptionsDialogTest::ReadFile;
using PCRComp = PCR::Options::Compression;
using PCRView = PCR::Options::View;

// Looks through all descendants by object name and class, so a control of the right name but
// another class counts as missing. It throws with the name instead of returning null, so callers
// can use the result without a check. Where a control is expected to be absent, the tests call
// findChild directly.
template <typename T> T* Find(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return widget;
}

QCheckBox* Check(QWidget* w, const char* name)
{
    return Find<QCheckBox>(w, name);
}
QComboBox* Combo(QWidget* w, const char* name)
{
    return Find<QComboBox>(w, name);
}
QSpinBox* Spin(QWidget* w, const char* name)
{
    return Find<QSpinBox>(w, name);
}
// Asks for the base class QAbstractButton, so one helper serves whatever button class the dialog
// uses. A click through it goes the way of a user's click and does nothing on a disabled button.
QAbstractButton* Button(QWidget* w, const char* name)
{
    return Find<QAbstractButton>(w, name);
}

// The information boxes shown while it lives, answered through OK.
class InfoBoxes {
public:
    // The callback captures this and appends to m_texts, so the object has to stay where it was
    // built. The text is read before OK is clicked, while the box is certain to be still open.
    InfoBoxes()
        : m_watch(
              [this](InfoMessageDialog* box) {
                  // Short messages are padded with a line break.
                  m_texts << box->GetMessageLabel()->text().trimmed();
                  box->GetOkButton()->click();
                  return true;
              },
              0)
    {
    }
    const QStringList& Texts() const { return m_texts; }

private:
    // Declared before m_watch on purpose: members are built in this order and destroyed in
    // reverse, so the list exists for as long as the watch can call back into it.
    QStringList m_texts;
    ModalWatch<InfoMessageDialog> m_watch;
};

// Runs the dialog modally; `inside` works its controls and ends it. A dialog
// left open is rejected, so a failing test cannot hang.
bool ExecWith(PDFCreationOptionsDialog& dialog, const std::function<void(PDFCreationOptionsDialog*)>& inside)
{
    // Has to exist before Exec, which blocks until the dialog ends; the callback runs inside that
    // call. Capturing `inside` by reference is fine because the watch does not outlive this
    // function.
    ModalOf<PDFCreationOptionsDialog> answer([&](PDFCreationOptionsDialog* shown) {
        inside(shown);
        // A click on OK that the dialog refuses leaves it visible, and so does a callback that
        // forgets to end it. Both arrive here and are reported as failures.
        if (shown->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            // The qualified name calls the base class directly and passes by any override in the
            // dialog, so the forced close does not depend on the dialog's own handling of reject.
            shown->QDialog::reject();
        }
    });
    const bool accepted = dialog.Exec();
    // Catches the case where Exec returned without the dialog having been worked at all; the
    // return value alone would look like a plain Cancel.
    EXPECT_TRUE(answer.Answered());
    return accepted;
}

// The engine for the suite (its number locale reads the settings files), a
// user data folder of the test's own, scale 1.
class PDFCreationOptionsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KWBTest::EngineScope::Start();
        s_gs = new QTemporaryDir;
        QDir(s_gs->path()).mkdir(QStringLiteral("gs"));
        // Initialize gives back an error text, and an empty one means success. The outcome is only
        // stored here; SetUp asserts it, so a failed start shows up as a failure of each test.
        s_started = PCR::Initialize(L"", L"", (s_gs->path() + QStringLiteral("/gs/")).toStdWString()).IsEmpty();
    }
    // Undoes SetUpTestSuite in reverse: the engine is shut down while the folder it was given
    // still exists, then the folder is deleted, and the engine scope ends last.
    static void TearDownTestSuite()
    {
        PCR::UnInitialize();
        delete s_gs;
        s_gs = nullptr;
        KWBTest::EngineScope::Stop();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_started);
        ASSERT_TRUE(m_user.isValid());
        // Kept apart from the value because an unset variable and an empty one both read as empty.
        // Without the flag, TearDown would turn an unset variable into one that is set but empty.
        m_hadUser = qEnvironmentVariableIsSet("CORVANTA_USER_DATA_DIR");
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        // Must happen before a test clicks "Save as Default": the default files are then written
        // to this test's folder, where UserFile looks for them, and not to the folder of whoever
        // runs the suite.
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_user.path()));
        m_scale.reset(new KitTest::ScopedScale(1.0));
        // Both records start from the standard values, so a test's expectations don't depend on
        // settings files or on what an earlier test left behind.
        m_options.LoadStandard();
        m_creationOptions.LoadStandard();
        m_errors.reset(new OptionsDialogTest::ErrorBoxes);
    }
    void TearDown() override
    {
        // No setter refused a value the controls gave it.
        EXPECT_EQ(m_errors->Count(), 0) << m_errors->Texts().join(QLatin1Char('|')).toStdString();
        m_errors.reset();
        m_scale.reset();
        if (m_hadUser)
            qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
        else
            qunsetenv("CORVANTA_USER_DATA_DIR");
    }
    QString UserFile(const char* name) const { return m_user.filePath(QString::fromLatin1(name)); }

    // A pointer rather than an object, so that the folder is created and removed at fixed points
    // of the suite, around Initialize and UnInitialize, and not during static construction and
    // destruction.
    static QTemporaryDir* s_gs;
    static bool s_started;
    // GoogleTest builds a new fixture for each test, so each test gets an empty folder. The checks
    // that a settings file does not exist rely on this.
    QTemporaryDir m_user;
    // The dialogs under test work on these two records. Being fixture members, they outlive each
    // dialog, which is a local of a test body.
    PCROptions m_options;
    PDFCreationOptions m_creationOptions;

private:
    bool m_hadUser = false;
    QByteArray m_oldUser;
    std::unique_ptr<KitTest::ScopedScale> m_scale;
    std::unique_ptr<OptionsDialogTest::ErrorBoxes> m_errors;
};

QTemporaryDir* PDFCreationOptionsDialogTest::s_gs = nullptr;
bool PDFCreationOptionsDialogTest::s_started = false;

TEST_F(PDFCreationOptionsDialogTest, ThreeAppearancesAndAGrabOfEveryTab)
{
    struct Case {
        PDFCreationOptionsDialog::Appearance appearance;
        QStringList titles;
        bool saveAsDefault;
        bool onTop;
    };
    // The titles are compared character by character, padding blanks included. The doubled
    // ampersand is Qt's way to show a single one; a lone one would mark the next letter as a
    // shortcut.
    const QStringList five = {QStringLiteral(" General "), QStringLiteral(" Security "),
                              QStringLiteral(" Compression "), QStringLiteral("Fonts && Colors"),
                              QStringLiteral("   View   ")};
    const Case cases[] = {{PDFCreationOptionsDialog::Main, five, true, false},
                          {PDFCreationOptionsDialog::Standalone, five + QStringList{QStringLiteral(" Output ")}, true,
                           true},
                          {PDFCreationOptionsDialog::PerJob, five, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.appearance));
        PDFCreationOptionsDialog dialog(c.appearance, m_options, m_creationOptions);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF Creation Options"));
        QStringList titles;
        for (int i = 0; i < dialog.GetTabWidget()->count(); ++i)
            titles << dialog.GetTabWidget()->tabText(i);
        EXPECT_EQ(titles, c.titles);
        // Looked up without Button, since the per-job appearance must not have this control and
        // the helper would throw there.
        EXPECT_EQ(dialog.findChild<QAbstractButton*>(QStringLiteral("setAsDefaultButton")) != nullptr,
                  c.saveAsDefault);
        int contentButtons = 0;
        // Counts just the buttons whose direct parent is the dialog; those lying inside a tab or
        // another container add 0. Each match adds 1, giving 4 with "Save as Default" and 3
        // without it.
        for (StandardButton* button : dialog.findChildren<StandardButton*>())
            contentButtons += button->parentWidget() == &dialog;
        EXPECT_EQ(contentButtons, c.saveAsDefault ? 4 : 3);
        EXPECT_EQ(bool(dialog.windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_FALSE(dialog.GetHelpPage().isEmpty());
        // One appearance is enough for the pictures: the standalone one has the five tabs of the
        // others and the Output tab as well.
        if (c.appearance != PDFCreationOptionsDialog::Standalone)
            continue;
        dialog.Show();
        // Indexed by tab position, so it needs one entry for each standalone tab, in tab order. A
        // tab added or moved there means a change here too.
        const char* names[] = {"general", "security", "compression", "fonts", "view", "output"};
        for (int i = 0; i < dialog.GetTabWidget()->count(); ++i) {
            dialog.GetTabWidget()->setCurrentIndex(i);
            const QImage image =
                DialogTest::GrabAndKeep(&dialog, QStringLiteral("PDFCreationOptions-") + QLatin1String(names[i]));
            EXPECT_FALSE(DialogTest::IsOneFlatColour(image));
        }
        dialog.hide();
    }
}

// Stored values reach the controls (out-of-range ones clamped or ignored),
// and every control's value goes back through OK.
TEST_F(PDFCreationOptionsDialogTest, ValuesGoThroughEveryTabAndBack)
{
    // Markup in the title shows that the text is carried literally and not read as rich text. The
    // line break in the keywords does the same for the multi-line field.
    m_options.GetDocument().SetTitle(QStringLiteral("<b>Report</b>"));
    m_options.GetDocument().SetKeywords(QStringLiteral("one\ntwo"));
    m_options.GetFonts().SetEmbedAllFonts(true);
    m_options.GetFonts().SetSubsetFonts(true);
    m_options.GetFonts().SetPercentage(35);
    // 10 and 2400 are the two ends of the resolution range, as the typed values further down show,
    // so both limits themselves have to load unchanged.
    m_options.GetCompression().GetColorImages().SetResolution(10);
    m_options.GetCompression().GetGreyscaleImages().SetResolution(2400);
    m_options.GetCompression().GetColorImages().SetCompression(PCRComp::CG_COMPRESSION_JPEG);
    m_options.GetCompression().GetColorImages().SetQuality(PCRComp::JPEG_QUALITY_HIGH);
    m_options.GetView().SetPageNumber(1000000);
    m_options.GetView().SetZoomPercentage(800);
    m_creationOptions.SetDefaultFileName(PDFCreationOptions::LastLocationAndName);
    m_creationOptions.SetReplaceExistingAction(PDFCreationOptions::AskForAction);
    m_creationOptions.SetOpenResultAction(PDFCreationOptions::OpenContainingFolder);
    // No control of this test touches the last file path. It is set so that the check after OK can
    // show that accepting the dialog does not wipe it.
    m_creationOptions.SetLastFilePath(QStringLiteral("/tmp/last.pdf"));
    const PCROptions before = m_options;

    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Standalone, m_options, m_creationOptions);
    QSignalSpy changed(&dialog, &PDFCreationOptionsDialog::PDFCreationOptionsChanged);
    const bool accepted = ExecWith(dialog, [&](PDFCreationOptionsDialog* d) {
        EXPECT_EQ(Find<QLineEdit>(d, "titleEdit")->text(), QStringLiteral("<b>Report</b>"));
        EXPECT_EQ(Find<QTextEdit>(d, "keywordsEdit")->toPlainText(), QStringLiteral("one\ntwo"));
        EXPECT_EQ(Spin(d, "percentageSpinBox")->value(), 35);
        EXPECT_EQ(Spin(d, "colorResolutionSpinBox")->value(), 10);
        EXPECT_EQ(Spin(d, "greyscaleResolutionSpinBox")->value(), 2400);
        // The high JPEG quality is the entry at index 3. The list is enabled because the stored
        // compression is JPEG; choosing ZIP further down disables it.
        EXPECT_EQ(Combo(d, "colorQualityComboBox")->currentIndex(), 3);
        EXPECT_TRUE(Combo(d, "colorQualityComboBox")->isEnabled());
        EXPECT_EQ(Spin(d, "pageSpinBox")->value(), 1000000);
        EXPECT_EQ(Spin(d, "zoomSpinBox")->value(), 800);
        // Stored 1 is the third naming button on screen.
        EXPECT_TRUE(Find<QRadioButton>(d, "lastLocationAndNameRadioButton")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "askRadioButton")->isChecked());
        EXPECT_EQ(Combo(d, "openResultComboBox")->currentIndex(), 2);
        // The monochrome list differs in its second and third entries only.
        EXPECT_EQ(Combo(d, "monochromeCompressionComboBox")->itemText(1), QStringLiteral("CCITT"));
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("monochromeQualityComboBox")), nullptr);

        Find<QLineEdit>(d, "authorEdit")->setText(QStringLiteral("Ann Müller"));
        Find<QTextEdit>(d, "keywordsEdit")->setPlainText(QStringLiteral("a\nb\nc"));
        Check(d, "embedCheckBox")->setChecked(false); // subset and percentage still saved
        Combo(d, "colorCompressionComboBox")->setCurrentIndex(3); // ZIP: quality disabled, kept
        EXPECT_FALSE(Combo(d, "colorQualityComboBox")->isEnabled());
        Check(d, "compressTextCheckBox")->setChecked(false);
        Check(d, "hideMenubarCheckBox")->setChecked(true);
        Combo(d, "pageModeComboBox")->setCurrentIndex(1);
        Combo(d, "afterFullScreenComboBox")->setCurrentIndex(2); // greyed out, still saved
        Combo(d, "zoomModeComboBox")->setCurrentIndex(2);
        Spin(d, "pageSpinBox")->setValue(7);
        // Typed beyond the engine's limits, the fields hold their ends.
        Spin(d, "zoomSpinBox")->setValue(0);
        // QSpinBox pulls a value outside its range to the nearer end: 5 becomes 10, 3000 becomes
        // 2400, and 101 percent becomes 100. These ends, not the typed numbers, are expected in
        // the records after OK.
        Spin(d, "colorResolutionSpinBox")->setValue(5);
        Spin(d, "greyscaleResolutionSpinBox")->setValue(3000);
        Spin(d, "percentageSpinBox")->setValue(101);
        Find<QRadioButton>(d, "lastLocationRadioButton")->setChecked(true);
        // Typed with a trailing slash but expected back as "/srv/pdfs", so the path is normalised
        // somewhere between the field and the record.
        Find<QLineEdit>(d, "outputFolderEdit")->setText(QStringLiteral("/srv/pdfs/"));
        Find<QRadioButton>(d, "alterRadioButton")->setChecked(true);
        Check(d, "securePDFCheckBox")->setChecked(false);
        // Set from code, so it works whether or not the field is enabled. With securing switched
        // off the password must still reach the record.
        Find<QLineEdit>(d, "ownerPasswordEdit")->setText(QStringLiteral("kept"));
        Button(d, "okButton")->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("<b>Report</b>"));
    EXPECT_EQ(m_options.GetDocument().GetAuthor(), QStringLiteral("Ann Müller"));
    EXPECT_EQ(m_options.GetDocument().GetKeywords(), QStringLiteral("a\nb\nc"));
    EXPECT_FALSE(m_options.GetFonts().GetEmbedAllFonts());
    EXPECT_TRUE(m_options.GetFonts().GetSubsetFonts());
    EXPECT_EQ(m_options.GetFonts().GetPercentage(), 100);
    EXPECT_EQ(m_options.GetCompression().GetColorImages().GetResolution(), 10);
    EXPECT_EQ(m_options.GetCompression().GetGreyscaleImages().GetResolution(), 2400);
    EXPECT_EQ(m_options.GetCompression().GetColorImages().GetCompression(), PCRComp::CG_COMPRESSION_ZIP);
    // Quality was disabled when ZIP was chosen, yet the stored high setting survives. Going back
    // to JPEG later therefore finds the former choice.
    EXPECT_EQ(m_options.GetCompression().GetColorImages().GetQuality(), PCRComp::JPEG_QUALITY_HIGH);
    EXPECT_FALSE(m_options.GetCompression().GetCompressText());
    EXPECT_TRUE(m_options.GetView().GetHideMenubar());
    EXPECT_EQ(m_options.GetView().GetPageMode(), PCRView::PAGE_MODE_OUTLINES);
    EXPECT_EQ(m_options.GetView().GetPageModeAfterFullScreen(), PCRView::AFTER_FULL_SCREEN_THUMBNAILS);
    EXPECT_EQ(m_options.GetView().GetZoomMode(), PCRView::ZOOM_FIT_WIDTH);
    // The zoom field was set to 0 and held its lower end, 10. The value is stored although the
    // zoom mode is now fit-width and does not use a custom percentage.
    EXPECT_EQ(m_options.GetView().GetZoomPercentage(), 10);
    EXPECT_EQ(m_options.GetView().GetPageNumber(), 7);
    EXPECT_EQ(m_options.GetSecurity().GetPasswordChange(), QStringLiteral("kept"));
    EXPECT_EQ(m_creationOptions.GetDefaultFileName(), PDFCreationOptions::LastLocationDefaultName);
    EXPECT_EQ(m_creationOptions.GetOutputDirPath(), QStringLiteral("/srv/pdfs"));
    EXPECT_EQ(m_creationOptions.GetReplaceExistingAction(), PDFCreationOptions::AlterFileName);
    EXPECT_EQ(m_creationOptions.GetLastFilePath(), QStringLiteral("/tmp/last.pdf"));
    // Shows that the comparison operator really notices differences; the Cancel and refusal tests
    // rely on it to prove that nothing changed.
    EXPECT_FALSE(m_options == before);
    // Nothing reached a file.
    EXPECT_FALSE(QFile::exists(UserFile("Options.PCR.pcrt")));
    EXPECT_FALSE(QFile::exists(UserFile("Options.PDFCreation.xml")));
}

// A second Exec starts from the records again: an edit given up with
// Cancel is gone.
TEST_F(PDFCreationOptionsDialogTest, CancelLeavesTheRecordsAndTheNextRunStartsFromThem)
{
    const PCROptions before = m_options;
    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Main, m_options, m_creationOptions);
    QSignalSpy changed(&dialog, &PDFCreationOptionsDialog::PDFCreationOptionsChanged);
    EXPECT_FALSE(ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
        Find<QLineEdit>(d, "titleEdit")->setText(QStringLiteral("given up"));
        Button(d, "restoreStandardButton")->click();
        // Typed after the standard values were restored, so one edit is still in the controls when
        // Cancel is clicked. The second run looks for exactly this one.
        Find<QLineEdit>(d, "subjectEdit")->setText(QStringLiteral("given up too"));
        Button(d, "cancelButton")->click();
    }));
    EXPECT_TRUE(m_options == before);
    EXPECT_EQ(changed.count(), 0);
    // The same dialog object runs again, so controls still holding the old text would be noticed.
    // The return value is of no interest here.
    ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
        EXPECT_EQ(Find<QLineEdit>(d, "subjectEdit")->text(), QString());
        Button(d, "cancelButton")->click();
    });
}

TEST_F(PDFCreationOptionsDialogTest, EnablingRules)
{
    // Built before the records are changed below. The expectations hold only if the dialog reads
    // the records when it is shown, not when it is constructed.
    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Main, m_options, m_creationOptions);
    m_options.GetFonts().SetEmbedAllFonts(false);
    m_options.GetFonts().SetSubsetFonts(true);
    m_options.GetSecurity().SetSecurePDF(false);
    m_options.GetView().SetPageMode(PCRView::PAGE_MODE_FULL_SCREEN);
    m_options.GetView().SetZoomMode(PCRView::ZOOM_CUSTOM);
    dialog.Show();
    QCheckBox* embed = Check(&dialog, "embedCheckBox");
    QCheckBox* subset = Check(&dialog, "subsetCheckBox");
    QSpinBox* percentage = Spin(&dialog, "percentageSpinBox");
    // Loaded with embedding off: all three disabled though nothing toggled.
    EXPECT_FALSE(subset->isEnabled());
    EXPECT_FALSE(percentage->isEnabled());
    EXPECT_FALSE(Find<QLabel>(&dialog, "percentLabel")->isEnabled());
    embed->setChecked(true);
    EXPECT_TRUE(subset->isEnabled());
    EXPECT_TRUE(percentage->isEnabled());
    embed->setChecked(false);
    EXPECT_TRUE(subset->isChecked()); // disabled, not unchecked
    EXPECT_FALSE(subset->isEnabled());

    QCheckBox* secure = Check(&dialog, "securePDFCheckBox");
    QLineEdit* owner = Find<QLineEdit>(&dialog, "ownerPasswordEdit");
    QCheckBox* print = Check(&dialog, "allowPrintCheckBox");
    EXPECT_FALSE(owner->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    // Two conditions are stacked: the check box opens the password field, and the permissions open
    // only once an owner password is typed as well. Clearing the password has to close them again.
    secure->setChecked(true);
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    // Remembered so that the check after clearing the password can show that greying out a
    // permission does not alter its tick.
    const bool printState = print->isChecked();
    owner->setText(QStringLiteral("x"));
    EXPECT_TRUE(print->isEnabled());
    owner->clear();
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->isChecked(), printState);
    EXPECT_EQ(owner->echoMode(), QLineEdit::Password);

    QComboBox* pageMode = Combo(&dialog, "pageModeComboBox");
    EXPECT_TRUE(Combo(&dialog, "afterFullScreenComboBox")->isEnabled());
    // Index 1 is the outlines mode, as the round-trip test shows. Leaving full screen has to
    // disable both the list for what follows it and that list's label.
    pageMode->setCurrentIndex(1);
    EXPECT_FALSE(Combo(&dialog, "afterFullScreenComboBox")->isEnabled());
    EXPECT_FALSE(Find<QLabel>(&dialog, "afterFullScreenLabel")->isEnabled());
    EXPECT_TRUE(Spin(&dialog, "zoomSpinBox")->isEnabled());
    // Moves away from the custom zoom set before Show, the mode in which the percentage field was
    // enabled.
    Combo(&dialog, "zoomModeComboBox")->setCurrentIndex(1);
    EXPECT_FALSE(Spin(&dialog, "zoomSpinBox")->isEnabled());
    EXPECT_FALSE(Find<QLabel>(&dialog, "zoomPercentLabel")->isEnabled());
    dialog.hide();
}

// The Security tab refuses OK, "Save as Default" and "Save to File..." with
// its message and becomes current; nothing is saved and no panel opens.
TEST_F(PDFCreationOptionsDialogTest, SecurityRefusals)
{
    struct Case {
        const char* user;
        const char* owner;
        const char* message; // null: accepted
    };
    // With both passwords empty they are also equal, yet the message about the empty owner
    // password is expected, so that rule comes first. "Same" and "same" pass because the
    // comparison respects case, and an empty user password is allowed beside a real owner
    // password.
    const Case cases[] = {
        {"", "", "\"Security\": \"Owner\" password must not be empty"},
        {"same", "same", "\"Security\": \"User\" and \"Owner\" passwords must be different"},
        {"Same", "same", nullptr},
        {"", "owner", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        m_options.LoadStandard();
        const PCROptions before = m_options;
        PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Standalone, m_options, m_creationOptions);
        InfoBoxes boxes;
        // No answers are supplied because no file panel may open: "Save to File..." has to refuse
        // before it gets that far, and the count is checked to be 0.
        Panels panels({});
        // Starts at a value no tab has, so a callback that never ran cannot pass for one that
        // ended on the Security tab.
        int currentAfter = -1;
        bool openAfter = false;
        const bool accepted = ExecWith(dialog, [&](PDFCreationOptionsDialog* d) {
            Check(d, "securePDFCheckBox")->setChecked(true);
            Find<QLineEdit>(d, "userPasswordEdit")->setText(QString::fromUtf8(c.user));
            Find<QLineEdit>(d, "ownerPasswordEdit")->setText(QString::fromUtf8(c.owner));
            // Moves to the View tab, away from Security at index 1. Finding index 1 afterwards
            // then proves that the refusal switched the tab.
            d->GetTabWidget()->setCurrentIndex(4);
            // The two saving buttons are clicked in the refused cases alone. In an accepted case
            // they would go through, and the first would want a file panel for which no answer is
            // prepared.
            if (c.message) {
                Button(d, "saveToFileButton")->click();
                Button(d, "setAsDefaultButton")->click();
            }
            Button(d, "okButton")->click();
            currentAfter = d->GetTabWidget()->currentIndex();
            openAfter = d->isVisible();
            // An accepted OK has already closed the dialog, so Cancel is clicked only after a
            // refusal; otherwise ExecWith would report a dialog left open.
            if (openAfter)
                Button(d, "cancelButton")->click();
        });
        if (c.message) {
            EXPECT_FALSE(accepted);
            EXPECT_TRUE(openAfter);
            EXPECT_EQ(currentAfter, 1);
            const QString message = QString::fromUtf8(c.message);
            // The same message is expected three times, one for each refused button. Joining the
            // texts into one string makes a failure print all of them.
            EXPECT_EQ(boxes.Texts().join(QLatin1Char('|')).toStdString(),
                      QStringList({message, message, message}).join(QLatin1Char('|')).toStdString());
            EXPECT_EQ(panels.Count(), 0);
            EXPECT_TRUE(m_options == before);
            EXPECT_FALSE(QFile::exists(UserFile("Options.PCR.pcrt")));
        } else {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(boxes.Texts().isEmpty());
            EXPECT_TRUE(m_options.GetSecurity().GetSecurePDF());
            EXPECT_EQ(m_options.GetSecurity().GetPasswordChange(), QString::fromUtf8(c.owner));
        }
    }
}

// "Save as Default" writes both default files and hands the values over at
// once (Cancel afterwards keeps them); a template saved to a file holds the
// engine settings only, is read by xmllint and the engine, and changes the
// records only through "Load from File..." and OK.
TEST_F(PDFCreationOptionsDialogTest, DefaultsAndTemplates)
{
    // One dialog object serves all four runs below, so each run also checks that nothing given up
    // in the one before it is left in the controls.
    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Standalone, m_options, m_creationOptions);
    QSignalSpy changed(&dialog, &PDFCreationOptionsDialog::PDFCreationOptionsChanged);
    EXPECT_FALSE(ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
        Find<QLineEdit>(d, "titleEdit")->setText(QStringLiteral("Default title"));
        Check(d, "promptCheckBox")->setChecked(true);
        Button(d, "setAsDefaultButton")->click();
        Button(d, "cancelButton")->click();
    }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("Default title"));
    EXPECT_TRUE(m_creationOptions.GetPromptDestination());
    // Read back into fresh records, so the values can come only from the files and not from what
    // the dialog holds in memory.
    PCROptions storedPCR;
    storedPCR.Load(UserFile("Options.PCR.pcrt"));
    EXPECT_EQ(storedPCR.GetDocument().GetTitle(), QStringLiteral("Default title"));
    PDFCreationOptions storedCreation;
    storedCreation.Load(UserFile("Options.PDFCreation.xml"));
    EXPECT_TRUE(storedCreation.GetPromptDestination());
    // Kept as raw bytes, so that even a rewrite with equal values but different text would be
    // noticed after the template has been loaded and cancelled.
    const QByteArray defaultsBefore = ReadFile(UserFile("Options.PCR.pcrt"));

    QTemporaryDir folder;
    const QString templatePath = folder.filePath(QStringLiteral("Mine.pcrt"));
    {
        // The block limits the watch's life to this run; the runs that load the template set up
        // their own.
        Panels panels({[&](QFileDialog* panel) { Panels::TypeAndAccept(panel, templatePath); }});
        EXPECT_FALSE(ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
            Find<QLineEdit>(d, "titleEdit")->setText(QStringLiteral("Template title"));
            Spin(d, "monochromeResolutionSpinBox")->setValue(600);
            Button(d, "saveToFileButton")->click();
            Button(d, "cancelButton")->click();
        }));
        EXPECT_EQ(panels.Count(), 1);
    }
    EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("Default title"));
    ASSERT_TRUE(QFile::exists(templatePath));
    // The mask leaves just the read bits of group and others, and both must be clear. The engine
    // settings record also has fields for the PDF passwords.
    EXPECT_EQ(QFileInfo(templatePath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    if (KWBTest::HasProgram("xmllint")) {
        EXPECT_TRUE(KWBTest::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), templatePath}));
    }
    PCROptions read;
    read.Load(templatePath);
    EXPECT_EQ(read.GetDocument().GetTitle(), QStringLiteral("Template title"));
    EXPECT_EQ(read.GetCompression().GetMonochromeImages().GetResolution(), 600);

    // Loaded and cancelled: records and default files as they were.
    {
        Panels panels({[&](QFileDialog* panel) { Panels::TypeAndAccept(panel, templatePath); }});
        EXPECT_FALSE(ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
            Button(d, "loadFromFileButton")->click();
            // Loading fills the controls at once, before OK. The records must not follow until OK
            // is clicked, which the check after this block confirms.
            EXPECT_EQ(Find<QLineEdit>(d, "titleEdit")->text(), QStringLiteral("Template title"));
            Button(d, "cancelButton")->click();
        }));
    }
    EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("Default title"));
    EXPECT_EQ(ReadFile(UserFile("Options.PCR.pcrt")), defaultsBefore);
    // Loaded and accepted: the template's values, the application-side ones
    // untouched.
    {
        Panels panels({[&](QFileDialog* panel) { Panels::TypeAndAccept(panel, templatePath); }});
        EXPECT_TRUE(ExecWith(dialog, [](PDFCreationOptionsDialog* d) {
            Button(d, "loadFromFileButton")->click();
            Button(d, "okButton")->click();
        }));
    }
    EXPECT_EQ(m_options.GetDocument().GetTitle(), QStringLiteral("Template title"));
    EXPECT_TRUE(m_creationOptions.GetPromptDestination());
    // The first signal came from "Save as Default", the second from the OK just above. Saving a
    // template and loading one before Cancel added none.
    EXPECT_EQ(changed.count(), 2);
}

// The dialog's help page ships in the data directory, is well-formed HTML
// (xmllint) and names every tab, check box, choice and list entry the dialog
// shows, so a control added or renamed without the page fails here.
TEST_F(PDFCreationOptionsDialogTest, TheHelpPageNamesEveryControl)
{
    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::Standalone, m_options, m_creationOptions);
    const QString path = GetDataDirPath(true) + QStringLiteral("Help/KWBS/html/") + dialog.GetHelpPage();
    EXPECT_EQ(dialog.GetHelpPage(), QStringLiteral("View-PDFCreationOptions.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    // The skip leaves the test at this point, so without xmllint the comparison of labels further
    // down does not run either.
    if (!KWBTest::HasProgram("xmllint"))
        GTEST_SKIP() << "xmllint is missing";
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0);
    // xmllint can print a warning and still exit with 0, so its error output has to be empty as
    // well.
    EXPECT_TRUE(lint.readAllStandardError().isEmpty());

    // The page's text: tags dropped, blanks joined, the one entity decoded.
    QString text = html;
    // Tags vanish without leaving a blank, so a label with inline markup in the middle still
    // matches. The later simplified() turns line breaks into single blanks, which lets a label
    // wrapped over two lines match too.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text = text.simplified();
    // Brings a label into the form of the page's text: "Fonts && Colors" becomes "Fonts & Colors",
    // " General " loses its padding, and a closing colon is dropped. The parameter is taken by
    // value because it is changed in place.
    const auto shown = [](QString label) {
        label.replace(QStringLiteral("&&"), QStringLiteral("&"));
        label = label.simplified();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        return label;
    };
    QStringList labels;
    for (int i = 0; i < dialog.GetTabWidget()->count(); ++i)
        labels << shown(dialog.GetTabWidget()->tabText(i));
    // Only check boxes, radio buttons and the dialog's standard buttons count. Others, such as the
    // tool buttons a Qt tab bar creates for scrolling, have no name the page should mention.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button) ||
            qobject_cast<const StandardButton*>(button))
            labels << shown(button->text());
    for (const QComboBox* box : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            labels << shown(box->itemText(i));
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (!box->title().isEmpty())
            labels << shown(box->title());
    // An empty label would be found in any text and prove nothing. With duplicates gone as well,
    // the count below is one of distinct names.
    labels.removeAll(QString());
    labels.removeDuplicates();
    // Guards the loop that follows: if the lookups above found few or no controls, it would pass
    // without having compared much.
    EXPECT_GT(labels.size(), 60);
    // Uses EXPECT rather than ASSERT, so one run lists all the labels the page lacks.
    for (const QString& label : labels)
        EXPECT_TRUE(text.contains(label, Qt::CaseSensitive)) << label.toStdString();
}

} // namespace
} // namespace KWB
} // namespace Corvanta
