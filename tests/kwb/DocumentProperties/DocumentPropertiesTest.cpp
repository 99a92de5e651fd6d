// Document information and viewer preferences end to end: documents opened
// through the document factory, the controller's dialogs answered by timers,
// the commands run through the view's undo stack, and the saved files judged
// by pdfinfo and qpdf --json.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/DocumentFactory.h"
#include "KWB/DocumentPropertiesEditing/DocumentInformationDialog.h"
#include "KWB/DocumentPropertiesEditing/DocumentPropertiesEditingController.h"
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesDialog.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/TextEdit.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DialogTest::ModalAnswer;

// Contains accented letters and U+2019, which lies outside Latin-1, so a path that narrows the
// text to eight bits would show up in the comparison.
const QString kTitle = QStringLiteral("Caf\u00e9 R\u00e9sum\u00e9 \u00e0 l\u2019\u00e9t\u00e9");
const QString kKeywords = QStringLiteral("alpha, beta\ngamma");

// Writes the text as a PostScript hex string of big-endian UTF-16 with a leading byte order mark.
// Each unit takes four digits: U+00E9 becomes 00E9, so "é" alone gives <FEFF00E9>.
QByteArray Utf16Hex(const QString& text)
{
    QByteArray bytes("FEFF");
    for (QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return "<" + bytes + ">";
}

// Ghostscript: four Letter pages with an information dictionary, and, with
// `openAt`, a document that opens at page 3, XYZ 0 792 at 33.5 %.
QString PropertiesPdf(bool openAt)
{
    const QString name = openAt ? QStringLiteral("props-openat.pdf") : QStringLiteral("props.pdf");
    const QString path = QDir(FixtureDir()).filePath(name);
    // The fixture is made once and reused afterwards. A change to the PostScript below has no
    // effect until the old file is deleted.
    if (QFileInfo::exists(path))
        return path;
    // An empty path means that no fixture could be made, and SetUp() turns it into a skip.
    if (!HasProgram("gs"))
        return QString();
    // The doubled backslash reaches PostScript as \n inside the string, which it reads as a line
    // break. The stored keywords therefore equal kKeywords.
    QByteArray ps = "%!PS\n[ /Title " + Utf16Hex(kTitle) +
                    " /Author (Ann Author) /Subject (A subject) /Keywords (alpha, beta\\ngamma) /DOCINFO pdfmark\n";
    // Zoom is a fraction in the PDF view array: 0.335 is the 33.5 % that the dialog later shows as
    // 33.
    if (openAt)
        ps += "[ /PageMode /UseNone /Page 3 /View [/XYZ 0 792 0.335] /DOCVIEW pdfmark\n";
    for (int n = 1; n <= 4; ++n)
        ps += "<< /PageSize [612 792] >> setpagedevice /Helvetica findfont 30 scalefont setfont 72 700 moveto (Page " +
              QByteArray::number(n) + ") show showpage\n";
    const QString source = WriteFixture(name + QStringLiteral(".ps"), ps);
    // Converts under a temporary name and renames at the end, so an interrupted run leaves nothing
    // that the existence check above would take for a finished fixture.
    const QString temp = path + QStringLiteral(".part");
    if (!PdfFromPostScript(source, temp))
        return QString();
    QFile::rename(temp, path);
    return path;
}

// pdfinfo's value of `key` ("Title"), UTF-8.
QString PdfInfoValue(const QString& path, const QString& key)
{
    QByteArray out;
    // A failed run gives a marker text, not an empty string, so it cannot pass for an entry that
    // is absent.
    if (!RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path}, &out))
        return QStringLiteral("<pdfinfo failed>");
    // Takes the first line that starts with the key and a colon. What follows a line break in a
    // value is not returned, and blanks at both ends are trimmed, so tests that depend on either
    // read the file through qpdf.
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// Follows one level of indirection. A string such as "12 0 R" counts as a reference. If
// QpdfObject() yields nothing for it, the raw "value" of the entry "obj:12 0 R" is used, which
// also serves objects that are arrays. Other values come back unchanged.
QJsonValue Resolve(const QJsonObject& json, const QJsonValue& value)
{
    const QString text = value.toString();
    if (value.isString() && text.endsWith(QLatin1String(" R")))
        return QJsonValue(QpdfObject(json, text)).toObject().isEmpty()
                   ? json.value(QStringLiteral("qpdf")).toArray().at(1).toObject().value(QStringLiteral("obj:") + text)
                         .toObject().value(QStringLiteral("value"))
                   : QJsonValue(QpdfObject(json, text));
    return value;
}

// What the viewer preferences of a saved file are: the catalog's
// /ViewerPreferences (resolved), /PageMode, /PageLayout and /OpenAction with
// its page written as the page's index.
struct Preferences {
    QJsonObject viewer;
    QString pageMode, pageLayout;
    QJsonArray openAction;
};

Preferences ReadPreferences(const QString& path)
{
    Preferences result;
    // The "pages" section is requested as well because the loop below needs it to turn object
    // references into page numbers.
    const QJsonObject json = QpdfJson(path, {QStringLiteral("qpdf"), QStringLiteral("pages")});
    const QJsonObject catalog = QpdfCatalog(json);
    result.viewer = Resolve(json, catalog.value(QStringLiteral("/ViewerPreferences"))).toObject();
    result.pageMode = catalog.value(QStringLiteral("/PageMode")).toString();
    result.pageLayout = catalog.value(QStringLiteral("/PageLayout")).toString();
    // With no /OpenAction the value is undefined, Resolve() hands it back and toArray() makes it
    // an empty array, which the cases read as "no destination".
    QJsonArray action = Resolve(json, catalog.value(QStringLiteral("/OpenAction"))).toArray();
    const QJsonArray pages = json.value(QStringLiteral("pages")).toArray();
    if (!action.isEmpty()) {
        for (int i = 0; i < pages.size(); ++i)
            if (pages.at(i).toObject().value(QStringLiteral("object")).toString() == action.at(0).toString())
                action[0] = QStringLiteral("page %1").arg(i + 1);
    }
    result.openAction = action;
    return result;
}

// One document of a fresh copy of a fixture, opened through the factory,
// in a view with the controller bound to it.
class Session {
public:
    explicit Session(const QString& fixture)
    {
        m_path = m_dir.filePath(QStringLiteral("doc.pdf"));
        QFile::copy(fixture, m_path);
        // QFile::copy() carries the permissions over, so a copy of a read-only fixture would be
        // read-only too.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        KWB::DocumentFactory factory(m_path, QString(), QString(), false, nullptr, nullptr);
        m_doc = qobject_cast<KWB::PdfDocument*>(factory.OpenDocument());
        // A failed open, or a document of another type, leaves the view null. Tests therefore
        // assert Ok() before they use Stack() or an edit.
        if (!m_doc)
            return;
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_controller.SetDocView(m_view.get());
    }
    bool Ok() const { return m_doc != nullptr; }
    KWB::PdfDocument* Doc() const { return m_doc; }
    KWB::MainDocView* View() const { return m_view.get(); }
    KWB::DocumentPropertiesEditingController& Controller() { return m_controller; }
    KWB::UndoStack* Stack() const { return m_view->GetUndoStack(); }
    // The document saved to a new file of the session's folder.
    QString Save(const QString& name)
    {
        const QString target = m_dir.filePath(name);
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        // A failed save is recorded but does not stop the test. The path is returned either way,
        // and the checks that follow then read whatever is there.
        EXPECT_TRUE(error.IsEmpty());
        return target;
    }
    // Runs the information command, `edit` working the dialog before OK.
    void EditInformation(const std::function<void(KWB::DocumentInformationDialog*)>& edit)
    {
        // The answer must be in place before the command, which blocks in its modal dialog. The
        // ASSERT inside leaves the lambda, not the calling test.
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::DocumentInformationDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            edit(dialog);
            // `edit` may have closed the dialog itself. OK is pressed when it is still open, so
            // callers normally need not press it.
            if (dialog->isVisible())
                dialog->GetOkButton()->click();
        });
        m_controller.DoPropertiesEditing();
        EXPECT_TRUE(answer.Answered());
    }
    // The same sequence as EditInformation(), for the preferences command and its dialog type.
    void EditPreferences(const std::function<void(KWB::ViewerPreferencesDialog*)>& edit)
    {
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::ViewerPreferencesDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            edit(dialog);
            if (dialog->isVisible())
                dialog->GetOkButton()->click();
        });
        m_controller.DoViewerPreferencesEditing();
        EXPECT_TRUE(answer.Answered());
    }

private:
    // Members are destroyed in reverse order: the controller first, then the view together with
    // its document, and the folder last. The document is gone before its file is deleted.
    QTemporaryDir m_dir;
    QString m_path;
    KWB::PdfDocument* m_doc = nullptr; // owned by the view
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::DocumentPropertiesEditingController m_controller{nullptr};
};

class DocumentPropertiesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // Missing tools skip the test. The skip returns from SetUp(), and googletest then does not
        // run the test body.
        if (!HasProgram("pdfinfo") || !HasProgram("qpdf"))
            GTEST_SKIP() << "pdfinfo or qpdf missing";
        m_fixture = PropertiesPdf(false);
        m_openAt = PropertiesPdf(true);
        if (m_fixture.isEmpty() || m_openAt.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
    }
    QString m_fixture, m_openAt;
    // Constructed before SetUp() and kept until the fixture is destroyed, so every dialog of a
    // test is built at factor 1.0.
    KWB::KitTest::ScopedScale m_scale{1.0};
};

TEST_F(DocumentPropertiesTest, InformationDialogShowsTheEntriesAndOkWithoutChangeMakesNoCommand)
{
    Session session(m_fixture);
    ASSERT_TRUE(session.Ok());
    // The lambda only looks. EditInformation() then presses OK, so the checks after it show what
    // OK does when nothing was edited.
    session.EditInformation([](KWB::DocumentInformationDialog* dialog) {
        EXPECT_EQ(dialog->GetTitleField()->text(), kTitle);
        EXPECT_EQ(dialog->GetAuthorField()->text(), QStringLiteral("Ann Author"));
        EXPECT_EQ(dialog->GetSubjectField()->text(), QStringLiteral("A subject"));
        EXPECT_EQ(dialog->GetKeywordsField()->toPlainText(), kKeywords);
        EXPECT_TRUE(dialog->GetTitleField()->isEnabled());
        EXPECT_TRUE(dialog->GetOkButton()->isDefault());
        KWB::DialogTest::GrabAndKeep(dialog, QStringLiteral("document-information"));
    });
    EXPECT_EQ(session.Stack()->Count(), 0);
    EXPECT_FALSE(session.Doc()->IsModified());
}

TEST_F(DocumentPropertiesTest, ChangedTitleIsWrittenAloneAndUndoAndRedoGoThroughTheSnapshots)
{
    // Each state in its own run: a save starts the library's history anew.
    for (const char* step : {"do", "undo", "redo"}) {
        SCOPED_TRACE(step);
        Session session(m_fixture);
        ASSERT_TRUE(session.Ok());
        session.EditInformation([](KWB::DocumentInformationDialog* dialog) {
            // The trailing blank is deliberate test data: it must survive in the file, although
            // pdfinfo's value comes back without it.
            dialog->GetTitleField()->setText(QStringLiteral("New title "));
        });
        ASSERT_EQ(session.Stack()->Count(), 1);
        // Redo needs an undone command, so the "redo" run undoes first and then redoes. The "do"
        // run skips both.
        if (QByteArray(step) != "do")
            session.Stack()->Undo();
        if (QByteArray(step) == "redo")
            session.Stack()->Redo();
        const QString saved = session.Save(QStringLiteral("saved.pdf"));
        const bool changed = QByteArray(step) != "undo";
        // pdfinfo trims the value: the trailing blank is checked through qpdf.
        EXPECT_EQ(PdfInfoValue(saved, QStringLiteral("Title")), changed ? QStringLiteral("New title") : kTitle);
        EXPECT_EQ(PdfInfoValue(saved, QStringLiteral("Author")), QStringLiteral("Ann Author"));
        EXPECT_EQ(PdfInfoValue(saved, QStringLiteral("Subject")), QStringLiteral("A subject"));
        const QJsonObject json = QpdfJson(saved, {QStringLiteral("qpdf")});
        // Element 1 of the "qpdf" array holds the objects and the trailer. The trailer leads to
        // /Info, which is usually a reference and so goes through Resolve().
        const QJsonObject trailer = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject()
                                        .value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value"))
                                        .toObject();
        const QJsonObject info = Resolve(json, trailer.value(QStringLiteral("/Info"))).toObject();
        // The JSON marks text strings with a prefix such as "u:". section(':', 1) drops everything
        // up to the first colon and keeps later colons that belong to the text.
        EXPECT_EQ(info.value(QStringLiteral("/Title")).toString().section(QLatin1Char(':'), 1),
                  changed ? QStringLiteral("New title ") : kTitle);
        EXPECT_EQ(info.value(QStringLiteral("/Keywords")).toString().section(QLatin1Char(':'), 1), kKeywords);
    }
}

TEST_F(DocumentPropertiesTest, EmptiedSubjectAndTwoLineKeywordsAreTheOnlyChanges)
{
    Session session(m_fixture);
    ASSERT_TRUE(session.Ok());
    session.EditInformation([](KWB::DocumentInformationDialog* dialog) {
        // Clears one field and replaces another. Both edits go into one command, so the stack
        // count below is 1 and not 2.
        dialog->GetSubjectField()->clear();
        dialog->GetKeywordsField()->setPlainText(QStringLiteral("one\ntwo"));
    });
    ASSERT_EQ(session.Stack()->Count(), 1);
    const QString saved = session.Save(QStringLiteral("saved.pdf"));
    // An absent entry and an empty one both read as an empty string here, so either form in the
    // file passes.
    EXPECT_EQ(PdfInfoValue(saved, QStringLiteral("Subject")), QString());
    EXPECT_EQ(PdfInfoValue(saved, QStringLiteral("Title")), kTitle);
    const QJsonObject json = QpdfJson(saved, {QStringLiteral("qpdf")});
    const QJsonObject trailer = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject()
                                    .value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
    const QJsonObject info = Resolve(json, trailer.value(QStringLiteral("/Info"))).toObject();
    // Read through qpdf because PdfInfoValue() returns a single line and would lose "two".
    EXPECT_EQ(info.value(QStringLiteral("/Keywords")).toString().section(QLatin1Char(':'), 1), QStringLiteral("one\ntwo"));
}

TEST_F(DocumentPropertiesTest, CustomSpreadsheetModeDisablesTheFieldsAndTextTabOnlyLogs)
{
    Session session(m_fixture);
    ASSERT_TRUE(session.Ok());
    // The mode is set before the command runs, so the dialog is already built for it.
    session.Doc()->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                              KWB::DocumentInteractionSubMode::CustomSpreadsheetConversion);
    session.EditInformation([](KWB::DocumentInformationDialog* dialog) {
        for (QWidget* field : std::initializer_list<QWidget*>{dialog->GetTitleField(), dialog->GetAuthorField(),
                                                              dialog->GetSubjectField(), dialog->GetKeywordsField()})
            EXPECT_FALSE(field->isEnabled());
        // The default moves to Cancel. The helper still clicks OK after these checks, and the
        // count below shows that this makes no command.
        EXPECT_TRUE(dialog->GetCancelButton()->isDefault());
        EXPECT_FALSE(dialog->GetOkButton()->isDefault());
    });
    EXPECT_EQ(session.Stack()->Count(), 0);

    // No view (a text tab leaves the controller without one): no dialog.
    session.Controller().SetDocView(nullptr);
    bool opened = false;
    // Stands by in case a dialog opens after all: it notes that and closes the dialog, so a
    // failure is reported and the test does not block in exec().
    ModalAnswer answer([&](QWidget* modal) {
        opened = true;
        modal->close();
    });
    session.Controller().DoPropertiesEditing();
    session.Controller().DoViewerPreferencesEditing();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

// ------------------------------------------------------- viewer preferences

struct PreferenceCase {
    const char* name;
    bool openAt;                                          // the fixture that opens at page 3, 33.5 %
    std::function<void(KWB::ViewerPreferencesDialog*)> edit;
    // An empty list stands for a case that makes no command. The loop below turns this into an
    // expected stack count of 0, and any other list into 1.
    QStringList keys;                                     // the command's change map
    std::function<void(const Preferences& before, const Preferences& after)> check;
};

// Finds a check box by its key and not by its position, so the cases do not depend on the order of
// the six flags. An unknown key gives null, which the cases do not check for.
KWB::CheckBox* Flag(KWB::ViewerPreferencesDialog* dialog, const char* key)
{
    for (int i = 0; i < 6; ++i)
        if (QByteArray(KWB::ViewerPreferencesDialog::FlagKeys[i]) == key)
            return dialog->GetCheckBox(i);
    return nullptr;
}

TEST_F(DocumentPropertiesTest, ViewerPreferenceCasesAsSavedFilesShowThem)
{
    const std::vector<PreferenceCase> cases = {
        {"one flag alone", true,
         [](KWB::ViewerPreferencesDialog* d) {
             // What the group shows of 33.5 % at page 3.
             EXPECT_EQ(d->GetStartWithGroup()->GetPageBox()->value(), 3);
             // 33.5 is cut to 33, not rounded to 34. The unchanged open action below shows that
             // this shorter value is not written back.
             EXPECT_EQ(d->GetStartWithGroup()->GetZoomBox()->value(), 33);
             Flag(d, "Hide Menubar")->setChecked(true);
         },
         {QStringLiteral("Hide Menubar")},
         [](const Preferences& before, const Preferences& after) {
             EXPECT_EQ(after.viewer.value(QStringLiteral("/HideMenubar")).toBool(), true);
             EXPECT_FALSE(after.viewer.contains(QStringLiteral("/HideToolbar")));
             EXPECT_EQ(after.openAction, before.openAction) << "the open destination is not rewritten";
             EXPECT_EQ(after.pageMode, before.pageMode);
         }},
        {"full screen with its second list", false,
         [](KWB::ViewerPreferencesDialog* d) {
             EXPECT_FALSE(d->GetNonFullScreenList()->isEnabled());
             // The order matters: index 3 is full screen, and choosing it enables the second list,
             // which is set afterwards. In the file, index 1 of that list reads /UseOutlines and
             // index 3 of the layouts /TwoColumnRight.
             d->GetPageModeList()->setCurrentIndex(3);
             EXPECT_TRUE(d->GetNonFullScreenList()->isEnabled());
             d->GetNonFullScreenList()->setCurrentIndex(1);
             d->GetPageLayoutList()->setCurrentIndex(3);
         },
         {QStringLiteral("Page Layout"), QStringLiteral("Page Mode"), QStringLiteral("Page Mode after Full Screen")},
         [](const Preferences&, const Preferences& after) {
             EXPECT_EQ(after.pageMode, QStringLiteral("/FullScreen"));
             EXPECT_EQ(after.pageLayout, QStringLiteral("/TwoColumnRight"));
             EXPECT_EQ(after.viewer.value(QStringLiteral("/NonFullScreenPageMode")).toString(),
                       QStringLiteral("/UseOutlines"));
         }},
        {"second list changed, then full screen left", false,
         [](KWB::ViewerPreferencesDialog* d) {
             d->GetPageModeList()->setCurrentIndex(3);
             d->GetNonFullScreenList()->setCurrentIndex(2);
             // Leaves full screen after the second list was changed. That list is disabled again
             // but keeps its choice, so its key still belongs to the change, while the saved file
             // has no /NonFullScreenPageMode.
             d->GetPageModeList()->setCurrentIndex(1);
             EXPECT_FALSE(d->GetNonFullScreenList()->isEnabled());
             Flag(d, "Hide Toolbar")->setChecked(true);
         },
         {QStringLiteral("Hide Toolbar"), QStringLiteral("Page Mode"), QStringLiteral("Page Mode after Full Screen")},
         [](const Preferences&, const Preferences& after) {
             // The rest of the change stands; the key the document refuses is skipped.
             EXPECT_EQ(after.pageMode, QStringLiteral("/UseOutlines"));
             EXPECT_EQ(after.viewer.value(QStringLiteral("/HideToolbar")).toBool(), true);
             EXPECT_FALSE(after.viewer.contains(QStringLiteral("/NonFullScreenPageMode")));
         }},
        {"undefined destination made custom", false,
         [](KWB::ViewerPreferencesDialog* d) {
             KWB::StartWithGroupBox* group = d->GetStartWithGroup();
             // Page 0 stands for "no page" and is displayed as "Undefined". Real pages count from
             // 1.
             EXPECT_EQ(group->GetPageBox()->value(), 0);
             EXPECT_EQ(group->GetPageBox()->text(), QStringLiteral("Undefined"));
             EXPECT_EQ(group->GetZoomModeList()->currentText(), QStringLiteral("Undefined"));
             EXPECT_FALSE(group->GetZoomBox()->isEnabled());
             // Index 0 is the custom zoom. Choosing it on an undefined destination fills in page 1
             // and 100 %, and the zoom box gets its value from there, not from the document.
             group->GetZoomModeList()->setCurrentIndex(0);
             EXPECT_EQ(group->GetPageBox()->value(), 1);
             EXPECT_EQ(group->GetZoomBox()->value(), 100);
             group->GetPageBox()->setValue(2);
         },
         {QStringLiteral("Destination")},
         [](const Preferences&, const Preferences& after) {
             // An /XYZ destination has five elements: page, name, left, top and zoom. The zoom at
             // index 4 is a fraction, so 100 % is stored as 1.0.
             ASSERT_EQ(after.openAction.size(), 5);
             EXPECT_EQ(after.openAction.at(0).toString(), QStringLiteral("page 2"));
             EXPECT_EQ(after.openAction.at(1).toString(), QStringLiteral("/XYZ"));
             EXPECT_DOUBLE_EQ(after.openAction.at(4).toDouble(), 1.0);
         }},
        {"undefined, custom and back to undefined is no change", false,
         [](KWB::ViewerPreferencesDialog* d) {
             KWB::StartWithGroupBox* group = d->GetStartWithGroup();
             // Giving a page switches the zoom mode from "Undefined" to custom by itself, and page
             // 0 switches it back. The end state equals the start, so no command is expected.
             group->GetPageBox()->setValue(1);
             EXPECT_EQ(group->GetZoomModeList()->currentIndex(), 0);
             group->GetPageBox()->setValue(0);
             EXPECT_EQ(group->GetZoomModeList()->currentText(), QStringLiteral("Undefined"));
         },
         {},
         [](const Preferences& before, const Preferences& after) { EXPECT_EQ(after.openAction, before.openAction); }},
        {"start page only", true, [](KWB::ViewerPreferencesDialog* d) { d->GetStartWithGroup()->GetPageBox()->setValue(4); },
         {QStringLiteral("Destination")},
         [](const Preferences&, const Preferences& after) {
             ASSERT_EQ(after.openAction.size(), 5);
             EXPECT_EQ(after.openAction.at(0).toString(), QStringLiteral("page 4"));
             // The zoom the user did not touch keeps its fraction.
             EXPECT_NEAR(after.openAction.at(4).toDouble(), 0.335, 1e-9);
         }},
    };
    for (const PreferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fixture = c.openAt ? m_openAt : m_fixture;
        // Read from the fixture itself, before a session copies it, so "before" is free of
        // anything the library does on saving.
        const Preferences before = ReadPreferences(fixture);
        // Checks the premise of the cases: five elements for the document that opens at page 3,
        // none for the other.
        ASSERT_EQ(before.openAction.size(), c.openAt ? 5 : 0) << "the fixture's /OpenAction";
        Session session(fixture);
        ASSERT_TRUE(session.Ok());
        session.EditPreferences(c.edit);
        ASSERT_EQ(session.Stack()->Count(), c.keys.isEmpty() ? 0 : 1);
        // The file is saved even when no command was made, so the "no change" case is also judged
        // by what is on disk.
        c.check(before, ReadPreferences(session.Save(QStringLiteral("saved.pdf"))));
    }
}

TEST_F(DocumentPropertiesTest, OneUndoRestoresEveryPreferenceAndRedoAppliesThemAgain)
{
    const Preferences before = ReadPreferences(m_openAt);
    // Filled by the "do" run and compared in the "redo" run, so "do" has to come first in the
    // list.
    Preferences changed;
    for (const char* step : {"do", "undo", "redo"}) {
        SCOPED_TRACE(step);
        Session session(m_openAt);
        ASSERT_TRUE(session.Ok());
        session.EditPreferences([](KWB::ViewerPreferencesDialog* d) {
            Flag(d, "Center Window")->setChecked(true);
            Flag(d, "Show Document Title")->setChecked(true);
            // These indexes appear in the file as /UseThumbs for the page mode, /OneColumn for the
            // layout and /FitH for the zoom mode.
            d->GetPageModeList()->setCurrentIndex(2);
            d->GetPageLayoutList()->setCurrentIndex(1);
            d->GetStartWithGroup()->GetZoomModeList()->setCurrentIndex(2);
        });
        // Five edits in three areas of the dialog give a single command, which is why one Undo()
        // is enough to restore all of them.
        ASSERT_EQ(session.Stack()->Count(), 1);
        if (QByteArray(step) != "do")
            session.Stack()->Undo();
        if (QByteArray(step) == "redo")
            session.Stack()->Redo();
        const Preferences after = ReadPreferences(session.Save(QStringLiteral("saved.pdf")));
        if (QByteArray(step) == "undo") {
            EXPECT_EQ(after.viewer, before.viewer);
            EXPECT_EQ(after.pageMode, before.pageMode);
            EXPECT_EQ(after.pageLayout, before.pageLayout);
            EXPECT_EQ(after.openAction, before.openAction);
            // Skips the checks below, which describe the changed state and do not hold after an
            // undo.
            continue;
        }
        EXPECT_EQ(after.viewer.value(QStringLiteral("/CenterWindow")).toBool(), true);
        EXPECT_EQ(after.viewer.value(QStringLiteral("/DisplayDocTitle")).toBool(), true);
        EXPECT_EQ(after.pageMode, QStringLiteral("/UseThumbs"));
        EXPECT_EQ(after.pageLayout, QStringLiteral("/OneColumn"));
        // Two elements are enough for the name at index 1. The check does not fix how many
        // arguments follow /FitH.
        ASSERT_GE(after.openAction.size(), 2);
        EXPECT_EQ(after.openAction.at(1).toString(), QStringLiteral("/FitH"));
        if (QByteArray(step) == "do")
            changed = after;
        else
            EXPECT_EQ(after.openAction, changed.openAction);
    }
}

TEST_F(DocumentPropertiesTest, StartWithGroupShowsCutValuesWithoutCountingThemAsChanges)
{
    struct Row {
        KWB::PdfDestination stored;
        int page, zoom;
    };
    // Each row gives a stored destination and what a document of four pages shows: 33.5 is cut to
    // 33, 9000 is held at 6400, page 40 becomes page 4, and Fit Width with a zoom of 0 shows 0.
    const Row rows[] = {
        {{KWB::ZoomModeCustom, 3, 33.5}, 3, 33},
        {{KWB::ZoomModeCustom, 2, 9000}, 2, 6400},
        {{KWB::ZoomModeCustom, 40, 100}, 4, 100},
        {{KWB::ZoomModeFitWidth, 1, 0}, 1, 0},
    };
    for (const Row& row : rows) {
        KWB::StartWithGroupBox group(4);
        group.Initialize(row.stored);
        EXPECT_EQ(group.GetPageBox()->value(), row.page);
        EXPECT_EQ(group.GetZoomBox()->value(), row.zoom);
        EXPECT_FALSE(group.InformationChanged()) << "untouched";
        // Picks a page that differs from the one shown, because setting a spin box to its present
        // value signals no change.
        group.GetPageBox()->setValue(row.page == 1 ? 2 : 1);
        EXPECT_TRUE(group.InformationChanged());
        QMap<QString, QVariant> changes;
        group.GetChanges(changes);
        const auto destination = changes.value(QStringLiteral("Destination")).value<KWB::PdfDestination>();
        // Compares with the stored number, not the displayed one: in the second row the box shows
        // 6400 and the change map still carries 9000.
        EXPECT_DOUBLE_EQ(destination.zoom, row.stored.zoom) << "an untouched zoom keeps its stored value";
    }
    // One page: the box runs from 1 to 1.
    KWB::StartWithGroupBox single(1);
    EXPECT_EQ(single.GetPageBox()->minimum(), 1);
    EXPECT_EQ(single.GetPageBox()->maximum(), 1);
    // Fit Width after page 5 of an undefined destination puts the page back to 1.
    KWB::StartWithGroupBox undefined(9);
    // A default-constructed destination is the undefined one. Setting page 5 next makes it custom,
    // and index 2, Fit Width, then resets the page and disables the zoom box.
    undefined.Initialize(KWB::PdfDestination());
    undefined.GetPageBox()->setValue(5);
    undefined.GetZoomModeList()->setCurrentIndex(2);
    EXPECT_EQ(undefined.GetPageBox()->value(), 1);
    EXPECT_FALSE(undefined.GetZoomBox()->isEnabled());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
