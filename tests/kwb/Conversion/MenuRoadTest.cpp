// Converting from the menus of the real main window: the main controller
// opens the report (a Word document written by python3-docx, exported to PDF
// by LibreOffice) in a tab, Edit > Select All selects it, and each convert
// action is triggered with its dialogs and save panel answered as a user
// answers them. Every output is read back by an independent reader; the
// page-file questions and an engine error are shown on the same road.
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Conversion/BatchDriver.h"
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/OutputReaders.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/OnWholePageEditing/WholePageCommands.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/Convert2AutoCADDialog.h"
#include "KWB/Conversion/Convert2ImagesDialog.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/SpinBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include <sys/mount.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QUrl>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::OptionsDialogTest;

const QStringList kReportWords{QStringLiteral("Quarterly"), QStringLiteral("Alpha"), QStringLiteral("Beta"),
                               QStringLiteral("R1C1"), QStringLiteral("R4C3")};
const QStringList kTableWords{QStringLiteral("R1C1"), QStringLiteral("R2C2"), QStringLiteral("R4C3")};

// Presses cell `index` (in the dialog's order) of the next choice dialog.
class Choice {
public:
    explicit Choice(int index)
        : m_once([index](KWB::BasicConversionDialog* dialog) {
              const auto cells = dialog->findChildren<KWB::ConversionDialogCellWidget*>();
              if (index < cells.size())
                  cells[index]->GetButton()->click();
              else
                  dialog->reject();
          })
    {
    }

private:
    ModalOf<KWB::BasicConversionDialog> m_once;
};

// The conversion settings the tests change, given back at the end.
class ConversionSettingsScope {
public:
    ConversionSettingsScope()
        : m_word(Options()->GetMSWordFormat()), m_excel(Options()->GetMSExcelFormat()),
          m_open(Options()->GetOpenFileAfterConversion())
    {
    }
    ~ConversionSettingsScope()
    {
        Options()->SetMSWordFormat(m_word);
        Options()->SetMSExcelFormat(m_excel);
        Options()->SetOpenFileAfterConversion(m_open);
    }
    static KWB::ConversionOptions* Options() { return KWB::ConversionOptions::GetInstance(); }

private:
    KWB::MSWordFormat m_word;
    KWB::MSExcelFormat m_excel;
    bool m_open;
};

class MenuRoad : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!HasPythonModule("docx"))
            GTEST_SKIP() << "python3-docx is missing";
    }
    void TearDown() override
    {
        if (m_doc)
            m_doc->GetAsyncConverter()->wait();
        MainWindowTest::TearDown();
    }
    // Opens `pdf` in the window and selects it all through Edit > Select All.
    bool OpenAndSelectAll(const QString& pdf)
    {
        if (pdf.isEmpty() || !Open(pdf))
            return false;
        m_view = Tabs()->GetCurrentDocView();
        m_doc = m_view ? dynamic_cast<KWB::BasicConversionDocument*>(m_view->GetDoc()) : nullptr;
        if (!m_doc)
            return false;
        A(16)->trigger();
        return m_doc->HasSelectionSet();
    }
    // Triggers the convert action `id` and waits for the job's end (the
    // document back in the conversion mode); false when it did not end.
    bool Convert(unsigned id)
    {
        m_progressSeen = false;
        auto* watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [this] {
            if (m_view && qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog()))
                m_progressSeen = true;
        });
        watch->start(5);
        EXPECT_TRUE(A(id)->isEnabled()) << id;
        A(id)->trigger();
        // The job's progress dialog is in place when the command returns; a
        // short job may end before the watch first looks, when the machine
        // is busy.
        if (m_view && qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog()))
            m_progressSeen = true;
        const bool ended = WaitFor([this] {
            return !m_doc->GetAsyncConverter()->isRunning() &&
                   m_doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion &&
                   m_doc->GetDocumentInteractionSubMode() == KWB::DocumentInteractionSubMode::Conversion;
        });
        QApplication::processEvents();
        delete watch;
        return ended;
    }

    ConversionSettingsScope m_settings;
    KWB::MainDocView* m_view = nullptr;
    KWB::BasicConversionDocument* m_doc = nullptr;
    bool m_progressSeen = false;
};

TEST_F(MenuRoad, WordFromTheMenuReplacesTheChosenFileAndOpensIt)
{
    if (!OpenAndSelectAll(ReportPdf()))
        GTEST_SKIP() << "LibreOffice or python3-docx is missing";
    const QString dir = NewFolder(QStringLiteral("road-word"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
    ASSERT_TRUE(WriteFile(out, "known bytes"));
    ConversionSettingsScope::Options()->SetMSWordFormat(KWB::MSWordFormat2007);
    ConversionSettingsScope::Options()->SetOpenFileAfterConversion(true);
    OpenedFiles opened;
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
    Questions questions(KWB::KWBYes);

    ASSERT_TRUE(Convert(73));
    EXPECT_TRUE(m_progressSeen);
    EXPECT_EQ(panels.Count(), 1);
    EXPECT_EQ(questions.texts.size(), 1);
    const QString text = PythonReader(kDocxReader, out);
    for (const QString& word : kReportWords)
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in\n" << text.toStdString();
    // LibreOffice opens it (its PDF export holds the words).
    const QString office = LibreOfficeText(out);
    for (const QString& word : kReportWords)
        EXPECT_TRUE(office.contains(word)) << word.toStdString();
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("out.docx")});
    EXPECT_EQ(opened.opened, QStringList{out});
    WaitFor([this] { return !m_view->GetOverlay()->GetDialog(); });
    EXPECT_FALSE(m_view->GetOverlay()->GetDialog());
}

TEST_F(MenuRoad, EveryDocumentFormatThroughItsActionReadsBack)
{
    if (!OpenAndSelectAll(ReportPdf()))
        GTEST_SKIP() << "LibreOffice or python3-docx is missing";
    // Results are opened where the format allows: CAD files never are.
    ConversionSettingsScope::Options()->SetOpenFileAfterConversion(true);
    using Read = std::function<QString(const QString&)>;
    const Read lo = [](const QString& p) { return LibreOfficeText(p); };
    struct Case {
        const char* file;
        unsigned action;
        int choice; // cell of the choice dialog, -1 without one
        std::function<void()> settings;
        Read read;
        bool tableOnly;
        const char* module; // Python reader needed, or null
    };
    const auto excel = [](KWB::MSExcelFormat f) { return [f] { ConversionSettingsScope::Options()->SetMSExcelFormat(f); }; };
    const auto word = [](KWB::MSWordFormat f) { return [f] { ConversionSettingsScope::Options()->SetMSWordFormat(f); }; };
    const Case cases[] = {
        {"out.xlsx", 72, 0, excel(KWB::MSExcelFormat2007), [](const QString& p) { return PythonReader(kXlsxReader, p); }, true, "openpyxl"},
        {"out.csv", 72, 0, excel(KWB::MSExcelFormatCSV), ReadText, true, nullptr},
        {"out.ods", 78, 0, nullptr, [](const QString& p) { return PythonReader(kOdfReader, p); }, true, "odf"},
        {"out.odt", 78, 1, nullptr, [](const QString& p) { return PythonReader(kOdfReader, p); }, false, "odf"},
        {"out.odp", 78, 2, nullptr, [](const QString& p) { return PythonReader(kOdfReader, p); }, false, "odf"},
        {"out.pptx", 76, -1, nullptr, lo, false, nullptr},
        {"out.html", 79, -1, nullptr, [](const QString& p) { return PythonReader(kHtmlReader, p); }, false, nullptr},
        {"out.txt", 81, -1, nullptr, ReadText, false, nullptr},
        {"out.rtf", 73, -1, word(KWB::MSWordFormatRTF), lo, false, nullptr},
    };
    const QString dir = NewFolder(QStringLiteral("road-formats"));
    OpenedFiles opened;
    QStringList expectedOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.module && !HasPythonModule(c.module)) {
            ADD_FAILURE() << "python3 module " << c.module << " missing";
            continue;
        }
        if (c.settings)
            c.settings();
        const QString out = QDir(dir).filePath(QLatin1String(c.file));
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        std::unique_ptr<Choice> choice(c.choice >= 0 ? new Choice(c.choice) : nullptr);
        ASSERT_TRUE(Convert(c.action));
        EXPECT_EQ(panels.Count(), 1);
        ASSERT_TRUE(QFileInfo::exists(out));
        const QString text = c.read(out);
        for (const QString& w : c.tableOnly ? kTableWords : kReportWords)
            EXPECT_TRUE(text.contains(w)) << w.toStdString() << " not in\n" << text.toStdString();
        expectedOpened << out;
    }
    EXPECT_EQ(opened.opened, expectedOpened);
    // No staging folder is left behind.
    for (const QString& entry : Entries(dir))
        EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString();

    // Copy as text: no panel, the clipboard holds the text.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    ASSERT_TRUE(Convert(82));
    for (const QString& w : kReportWords)
        EXPECT_TRUE(QApplication::clipboard()->text().contains(w)) << w.toStdString();
}

// A long document to OpenOffice Impress from the window: the job's progress
// bar, sampled while the job runs, moves on the way and never reads 100
// before the output file exists.
TEST_F(MenuRoad, TheBarOfALongImpressConversionReadsFullOnlyOnceTheFileIsThere)
{
    if (!OpenAndSelectAll(SeveralPagesPdf(240)))
        GTEST_SKIP() << "Ghostscript is missing";
    const QString out = QDir(NewFolder(QStringLiteral("road-bar"))).filePath(QStringLiteral("long.odp"));
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
    Choice impress(2);
    QList<QPair<int, bool>> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!m_view)
            return;
        if (auto* dialog = qobject_cast<KWB::MainProgressDialog*>(m_view->GetOverlay()->GetDialog()))
            samples << qMakePair(dialog->GetProgressBar()->value(), QFileInfo::exists(out));
    });
    sampler.start(2);
    ASSERT_TRUE(Convert(78));
    sampler.stop();
    EXPECT_EQ(panels.Count(), 1);
    ASSERT_TRUE(QFileInfo::exists(out));
    ASSERT_FALSE(samples.isEmpty());
    QSet<int> values;
    for (const auto& sample : samples) {
        values << sample.first;
        EXPECT_TRUE(sample.first < 100 || sample.second) << "the bar read " << sample.first << " before the file existed";
    }
    std::printf("%d samples of the bar, %d values\n", int(samples.size()), int(values.size()));
    EXPECT_GE(values.size(), 3) << "the bar did not move";
    EXPECT_TRUE(PythonReader(kOdfReader, out).contains(QStringLiteral("Page 240")));
}

// Two pages of 500 x 400 with a line of text each; text fields "name"
// (empty) on page 1 and "city" ("Oslo") on page 2, neither with an
// appearance of its own.
const char kTwoFieldForm[] = R"(%!PS
<< /PageSize [500 400] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
/Helvetica findfont 14 scalefont setfont 30 350 moveto (Application form first page) show
[/_objdef {name} /Rect [30 250 330 280] /Subtype /Widget /FT /Tx /T (name) /F 4 /DA (/Helv 14 Tf 0 g)
  /MK << /BC [0] >> /ANN pdfmark
showpage
/Helvetica findfont 14 scalefont setfont 30 350 moveto (Application form second page) show
[/_objdef {city} /Rect [30 250 330 280] /Subtype /Widget /FT /Tx /T (city) /V (Oslo) /F 4
  /DA (/Helv 14 Tf 0 g) /MK << /BC [0] >> /ANN pdfmark
[{Catalog} << /AcroForm << /Fields [{name} {city}] /DA (/Helv 0 Tf 0 g)
  /DR << /Font << /Helv {helv} >> >> >> >> /PUT pdfmark
showpage
)";

QByteArray FileHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The first field of page `page` clicked and typed into as a user types:
// the value replaces what the field held, Tab leaves the field.
void FillTextField(KWB::MainDocView* m_view, quint32 page, const QString& text)
{
    KWB::ProxyFormFieldItem* item = nullptr;
    WaitFor([&] {
        KWB::MainDocViewPageItem* pageItem = m_view->GetPageItem(page);
        KWB::FormFieldsControler* fields = pageItem ? pageItem->GetFormFieldsControler() : nullptr;
        if (fields && !fields->GetFormFieldItems().isEmpty())
            item = fields->GetFormFieldItems().first();
        return item != nullptr;
    });
    ASSERT_NE(item, nullptr) << page;
    QGraphicsView* view = m_view->GetGraphicsView();
    QPoint point;
    WaitFor([&] {
        point = view->mapFromScene(item->mapToScene(item->boundingRect().center()));
        if (view->viewport()->rect().contains(point))
            return true;
        KWB::MainDocViewPageItem* pageItem = m_view->GetPageItem(page);
        const QRectF user = pageItem->MapToUserSpace(item->mapRectToItem(pageItem, item->boundingRect()));
        m_view->GoTo(page, QPointF(0, std::max(user.top(), user.bottom()) + 20));
        QApplication::processEvents();
        return false;
    });
    ASSERT_TRUE(view->viewport()->rect().contains(point))
        << point.x() << "," << point.y() << " in " << view->viewport()->width() << "x" << view->viewport()->height();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view->viewport();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Tab);
    QApplication::processEvents();
}

// A form filled in and not saved converts as the view shows it on every
// road: each format's action, Copy as text, Convert to Images and the
// custom spreadsheet mode read the typed values (and not the value the
// file holds), while the file stays byte for byte as saved and the
// document stays modified; saving afterwards still writes the values.
TEST_F(MenuRoad, UnsavedFormValuesReachEveryConversionRoad)
{
    const QString fixture = Ghostscript(QStringLiteral("two-field-form.pdf"), kTwoFieldForm);
    if (fixture.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    for (const char* module : {"openpyxl", "odf", "pypdf"})
        if (!HasPythonModule(module))
            GTEST_SKIP() << "python3 module " << module << " missing";
    const QString dir = NewFolder(QStringLiteral("road-unsaved-form"));
    const QString pdf = QDir(dir).filePath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(QFile::copy(fixture, pdf));
    // The writers write a field as a control holding its value, which every
    // reader reads as text.
    VUD::Options& options = KWB::VUDOptions::GetInstance()->GetOptions();
    const auto method = options.GetFormConversionMethod1();
    options.SetFormConversionMethod1(VUD::Options::FormConversionControlTokens);
    struct Restore {
        VUD::Options& options;
        VUD::Options::FormConversionMethod method;
        ~Restore() { options.SetFormConversionMethod1(method); }
    } restore{options, method};
    Window()->resize(1000, 900);
    Window()->show();
    ASSERT_TRUE(OpenAndSelectAll(pdf));
    auto* document = qobject_cast<KWB::PdfDocument*>(m_view->GetDoc());
    ASSERT_NE(document, nullptr);

    FillTextField(m_view, 1, QStringLiteral("Ada Lovelace"));
    FillTextField(m_view, 2, QStringLiteral("Paris"));
    ASSERT_TRUE(document->IsModified());
    const QByteArray saved = FileHash(pdf);

    using Read = std::function<QString(const QString&)>;
    struct Case {
        const char* file;
        unsigned action;
        int choice; // cell of the choice dialog, -1 without one
        std::function<void()> settings;
        Read read;
        bool fields; // the format carries form fields (the spreadsheets carry none)
    };
    const auto excel = [](KWB::MSExcelFormat f) {
        return [f] { ConversionSettingsScope::Options()->SetMSExcelFormat(f); };
    };
    const auto word = [](KWB::MSWordFormat f) {
        return [f] { ConversionSettingsScope::Options()->SetMSWordFormat(f); };
    };
    const Read odf = [](const QString& p) { return PythonReader(kOdfReader, p); };
    const Read lo = [](const QString& p) { return LibreOfficeText(p); };
    const Case cases[] = {
        {"out.txt", 81, -1, nullptr, ReadText, true},
        {"out.docx", 73, -1, word(KWB::MSWordFormat2007), [](const QString& p) { return PythonReader(kDocxReader, p); },
         true},
        {"out.rtf", 73, -1, word(KWB::MSWordFormatRTF), lo, true},
        {"out.xlsx", 72, 0, excel(KWB::MSExcelFormat2007),
         [](const QString& p) { return PythonReader(kXlsxReader, p); }, false},
        {"out.csv", 72, 0, excel(KWB::MSExcelFormatCSV), ReadText, false},
        {"out.ods", 78, 0, nullptr, odf, false},
        {"out.odt", 78, 1, nullptr, odf, true},
        {"out.odp", 78, 2, nullptr, odf, true},
        {"out.pptx", 76, -1, nullptr, lo, true},
        {"out.html", 79, -1, nullptr, [](const QString& p) { return PythonReader(kHtmlReader, p); }, true},
    };
    ConversionSettingsScope::Options()->SetOpenFileAfterConversion(false);
    // What each road gives, read back: the formats, then Copy as text.
    const auto convertAll = [&](const QString& folder) {
        QStringList texts;
        for (const Case& c : cases) {
            if (c.settings)
                c.settings();
            const QString out = QDir(folder).filePath(QLatin1String(c.file));
            Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
            std::unique_ptr<Choice> choice(c.choice >= 0 ? new Choice(c.choice) : nullptr);
            EXPECT_TRUE(Convert(c.action)) << c.file;
            EXPECT_TRUE(QFileInfo::exists(out)) << c.file;
            texts << c.read(out);
        }
        QApplication::clipboard()->setText(QStringLiteral("old"));
        EXPECT_TRUE(Convert(82));
        texts << QApplication::clipboard()->text();
        return texts;
    };
    const QStringList unsaved = convertAll(NewFolder(QStringLiteral("road-unsaved")));
    ASSERT_EQ(unsaved.size(), int(std::size(cases)) + 1);
    for (int i = 0; i < unsaved.size(); ++i) {
        SCOPED_TRACE(i < int(std::size(cases)) ? cases[i].file : "clipboard");
        EXPECT_FALSE(unsaved[i].contains(QStringLiteral("Oslo"))) << unsaved[i].toStdString();
        if (i == int(std::size(cases)) || cases[i].fields) {
            EXPECT_TRUE(unsaved[i].contains(QStringLiteral("Ada Lovelace"))) << unsaved[i].toStdString();
            EXPECT_TRUE(unsaved[i].contains(QStringLiteral("Paris"))) << unsaved[i].toStdString();
        }
    }
    // Convert to Images and the custom spreadsheet mode take the same road
    // (their writers draw no form fields).
    {
        Panels panels(
            {[&](QFileDialog* p) { Panels::TypeAndAccept(p, QDir(dir).filePath(QStringLiteral("page.png"))); }});
        ModalOf<KWB::Convert2ImagesDialog> dialog([&](KWB::Convert2ImagesDialog* d) {
            d->GetFormatButton(2)->click();
            d->GetConvertButton()->click();
        });
        ASSERT_TRUE(Convert(83));
        EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("page_1.png"))));
    }

    // A batch that lists the open document converts it as its view shows
    // it, whole, and gives the document its own selection back.
    m_doc->DeselectAll();
    m_doc->SelectPage(2);
    for (const auto& batch : {std::make_pair(KWB::BatchConversionDialog::PlainText, "txt"),
                              std::make_pair(KWB::BatchConversionDialog::WordStandard, "docx")}) {
        SCOPED_TRACE(batch.second);
        ConversionSettingsScope::Options()->SetMSWordFormat(KWB::MSWordFormat2007);
        const QString folder = NewFolder(QStringLiteral("road-batch"));
        BatchDriver driver({pdf}, folder, batch.first);
        A(84)->trigger();
        const QString out = QDir(folder).filePath(QStringLiteral("form.") + QLatin1String(batch.second));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(out); }));
        QTest::qWait(200);
        const QString text = batch.second == std::string("txt") ? ReadText(out) : PythonReader(kDocxReader, out);
        EXPECT_TRUE(text.contains(QStringLiteral("Ada Lovelace"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Paris"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Oslo"))) << text.toStdString();
    }
    EXPECT_FALSE(m_doc->IsWholePageSelected(1));
    EXPECT_TRUE(m_doc->IsWholePageSelected(2));
    A(16)->trigger();

    // The file is as saved, the document still modified.
    EXPECT_EQ(FileHash(pdf), saved);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(A(1)->isEnabled()) << "Save";

    // Saved now: the file holds the values, and every road gives what it
    // gave before the save.
    A(1)->trigger();
    ASSERT_TRUE(WaitFor([&] { return !document->IsModified(); }));
    QByteArray fields;
    ASSERT_TRUE(Python(QStringLiteral("import sys\nfrom pypdf import PdfReader\n"
                                      "for n, f in sorted(PdfReader(sys.argv[1]).get_fields().items()): "
                                      "print(n, f.get('/V'))\n"),
                       {pdf}, &fields));
    EXPECT_EQ(fields.toStdString(), "city Paris\nname Ada Lovelace\n");
    const QStringList after = convertAll(NewFolder(QStringLiteral("road-saved")));
    ASSERT_EQ(after.size(), unsaved.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(unsaved[i].toStdString(), after[i].toStdString())
            << (i < int(std::size(cases)) ? cases[i].file : "clipboard");
}

// The library drops its redo steps when a conversion writes the unsaved
// form values into the document: the view's undo stack drops the undone
// commands too, so that Redo is off rather than failing (a failing redo
// closes the document). Undo still undoes the earlier command.
TEST_F(MenuRoad, AConversionAfterAnUndoDropsTheRedoOfTheUndoneCommand)
{
    const QString fixture = Ghostscript(QStringLiteral("two-field-form.pdf"), kTwoFieldForm);
    if (fixture.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("road-unsaved-redo"));
    const QString pdf = QDir(dir).filePath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(QFile::copy(fixture, pdf));
    Window()->resize(1000, 900);
    Window()->show();
    ASSERT_TRUE(OpenAndSelectAll(pdf));
    auto* document = qobject_cast<KWB::PdfDocument*>(m_view->GetDoc());
    ASSERT_NE(document, nullptr);
    KWB::UndoStack* stack = m_view->GetUndoStack();
    ASSERT_NE(stack, nullptr);
    // Two rotations, the second undone; then a field filled.
    for (int i = 0; i < 2; ++i)
        m_view->ExecuteCommand(new KWB::RotatePagesCommand(m_view, nullptr, document, 2, 2, 90));
    ASSERT_EQ(m_doc->GetPage(2)->GetRotation(), 180u);
    stack->Undo();
    ASSERT_TRUE(stack->CanRedo());
    FillTextField(m_view, 1, QStringLiteral("Ada Lovelace"));
    A(16)->trigger();
    const QString out = QDir(dir).filePath(QStringLiteral("out.txt"));
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        ASSERT_TRUE(Convert(81));
    }
    EXPECT_TRUE(ReadText(out).contains(QStringLiteral("Ada Lovelace")));
    QApplication::processEvents();
    EXPECT_FALSE(stack->CanRedo());
    ASSERT_TRUE(stack->CanUndo());
    stack->Undo();
    EXPECT_EQ(Tabs()->count(), 1) << "the document stays open";
    EXPECT_EQ(m_doc->GetPage(2)->GetRotation(), 0u);
    EXPECT_TRUE(document->IsModified());
}

// Presses the radio button of the dialog whose text (without the mnemonic)
// starts with `text`.
void ClickRadio(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().remove(QLatin1Char('&')).startsWith(text)) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The DXF's units, the colours used and the right-most text insertion point.
const char* const kDxfFacts = "import sys, ezdxf\n"
                              "d = ezdxf.readfile(sys.argv[1])\n"
                              "ts = list(d.modelspace().query('TEXT MTEXT'))\n"
                              "print(d.header.get('$INSUNITS', -1))\n"
                              "print(max(e.dxf.insert[0] for e in ts) if ts else 0)\n"
                              "print(any(e.dxf.hasattr('true_color') for e in d.modelspace()))\n";

TEST_F(MenuRoad, CadFilesTakeTheDialogsChoicesAndAreNeverOpened)
{
    if (!OpenAndSelectAll(ReportPdf()))
        GTEST_SKIP() << "LibreOffice or python3-docx is missing";
    ConversionSettingsScope::Options()->SetOpenFileAfterConversion(true);
    const QString dir = NewFolder(QStringLiteral("road-cad"));
    OpenedFiles opened;
    struct Case {
        const char* file;
        const char* format;
        const char* palette;
        const char* units;
        const char* scale;
    };
    const Case cases[] = {
        {"plain.dxf", "DXF", "Standard", "Millimeters", "1"},
        {"scaled.dxf", "DXF", "RGB", "Inches", "2"},
        {"out.dwg", "DWG", "Standard", "Millimeters", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const bool dxf = QLatin1String(c.format) == QLatin1String("DXF");
        if (dxf ? !HasPythonModule("ezdxf") : !HasProgram("ogrinfo")) {
            ADD_FAILURE() << (dxf ? "python3-ezdxf" : "ogrinfo (gdal-bin)") << " missing";
            continue;
        }
        const QString out = QDir(dir).filePath(QLatin1String(c.file));
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        ModalOf<KWB::Convert2AutoCADDialog> dialog([&](KWB::Convert2AutoCADDialog* d) {
            for (const char* choice : {c.format, c.palette, c.units})
                ClickRadio(d, QLatin1String(choice));
            d->GetScaleEdit()->setText(QLatin1String(c.scale));
            d->GetConvertButton()->click();
        });
        ASSERT_TRUE(Convert(80));
        EXPECT_TRUE(dialog.Answered());
        ASSERT_TRUE(QFileInfo::exists(out)) << Entries(dir).join(' ').toStdString();
        const QString text = dxf ? PythonReader(kDxfReader, out) : OgrinfoText(out);
        for (const QString& w : kReportWords)
            EXPECT_TRUE(text.contains(w)) << w.toStdString() << " not in\n" << text.left(2000).toStdString();
    }
    if (HasPythonModule("ezdxf")) {
        const QStringList plain = PythonReader(kDxfFacts, QDir(dir).filePath(QStringLiteral("plain.dxf"))).split('\n');
        const QStringList scaled = PythonReader(kDxfFacts, QDir(dir).filePath(QStringLiteral("scaled.dxf"))).split('\n');
        ASSERT_GE(plain.size(), 3);
        ASSERT_GE(scaled.size(), 3);
        // Units: 4 millimetres, 1 inches. The scale doubles the drawing in
        // its units; inches against millimetres divide it by 25.4.
        EXPECT_EQ(plain[0].trimmed(), QStringLiteral("4"));
        EXPECT_EQ(scaled[0].trimmed(), QStringLiteral("1"));
        EXPECT_NEAR(scaled[1].toDouble() / plain[1].toDouble(), 2.0 / 25.4, 0.01)
            << plain[1].toStdString() << " " << scaled[1].toStdString();
        // The RGB palette writes true colours, the standard one none.
        EXPECT_EQ(plain[2].trimmed(), QStringLiteral("False"));
        EXPECT_EQ(scaled[2].trimmed(), QStringLiteral("True"));
    }
    EXPECT_TRUE(opened.opened.isEmpty()) << opened.opened.join(' ').toStdString();
}

class MenuRoadImages : public MenuRoad {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!HasPythonModule("PIL"))
            GTEST_SKIP() << "python3-pil is missing";
    }
};

TEST_F(MenuRoadImages, PageFilesMultiPageFilesAndDelays)
{
    if (!OpenAndSelectAll(SeveralPagesPdf(3)))
        GTEST_SKIP() << "Ghostscript is missing";
    ConversionSettingsScope::Options()->SetOpenFileAfterConversion(true);
    OpenedFiles opened;
    struct Case {
        const char* chosen;
        std::function<void(KWB::Convert2ImagesDialog*)> answer;
        QStringList files;
        const char* expected; // the reader's line of the first file (after the size)
        int width;
    };
    const Case cases[] = {
        {"page.png",
         [](KWB::Convert2ImagesDialog* d) {
             d->GetFormatButton(2)->click();
             d->GetSizeByButton(0)->click();
             d->GetDimensionButton(0)->click();
             d->GetWidthBox()->setValue(800);
         },
         {"page_1.png", "page_2.png", "page_3.png"}, " 1 0", 800},
        {"all.tif",
         [](KWB::Convert2ImagesDialog* d) {
             d->GetFormatButton(4)->click();
             d->GetMultipageBox()->setChecked(true);
         },
         {"all.tif"}, " 3 0", 0},
        {"all.gif",
         [](KWB::Convert2ImagesDialog* d) {
             d->GetFormatButton(3)->click();
             d->GetMultipageBox()->setChecked(true);
             d->GetSpeedBox()->setValue(3);
         },
         {"all.gif"}, " 3 3000", 0},
    };
    const QString dir = NewFolder(QStringLiteral("road-images"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, QDir(dir).filePath(QLatin1String(c.chosen))); }});
        ModalOf<KWB::Convert2ImagesDialog> dialog([&](KWB::Convert2ImagesDialog* d) {
            c.answer(d);
            d->GetConvertButton()->click();
        });
        ASSERT_TRUE(Convert(83));
        EXPECT_TRUE(dialog.Answered());
        QStringList paths;
        for (const QString& f : c.files) {
            paths << QDir(dir).filePath(f);
            EXPECT_TRUE(QFileInfo::exists(paths.last())) << f.toStdString();
        }
        const QStringList lines = PythonReader(kImageReader, paths).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), paths.size());
        for (const QString& line : lines) {
            // Every page file is exactly as wide as asked.
            if (c.width) {
                EXPECT_EQ(line.section(' ', 0, 0).toInt(), c.width) << line.toStdString();
            }
            EXPECT_TRUE(line.endsWith(QLatin1String(c.expected))) << line.toStdString();
        }
    }
    if (HasProgram("tiffinfo")) {
        QByteArray info;
        RunProgram(QStringLiteral("tiffinfo"), {QDir(dir).filePath(QStringLiteral("all.tif"))}, &info);
        EXPECT_EQ(info.count("TIFF Directory"), 3);
    }
    EXPECT_TRUE(opened.opened.isEmpty());
}

TEST_F(MenuRoadImages, ElevenPageFilesAreListedAsTenNamesAndMore)
{
    if (!OpenAndSelectAll(SeveralPagesPdf(11)))
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("road-eleven"));
    // Page numbers in the names take as many digits as the last page's.
    const auto name = [](int n) { return QStringLiteral("shot_%1.png").arg(n, 2, 10, QLatin1Char('0')); };
    for (int n = 1; n <= 11; ++n)
        ASSERT_TRUE(WriteFile(QDir(dir).filePath(name(n)), QByteArray::number(n)));
    const QStringList before = Entries(dir);
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, QDir(dir).filePath(QStringLiteral("shot.png"))); },
                   [](QFileDialog* p) { Panels::Cancel(p); }});
    ModalOf<KWB::Convert2ImagesDialog> dialog([](KWB::Convert2ImagesDialog* d) {
        d->GetFormatButton(2)->click();
        d->GetConvertButton()->click();
    });
    Questions questions(KWB::KWBNo);
    ASSERT_TRUE(Convert(83));
    EXPECT_EQ(panels.Count(), 2); // No reopens the panel
    ASSERT_EQ(questions.texts.size(), 1);
    const QStringList lines = questions.texts.first().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12) << questions.texts.first().toStdString();
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(lines.contains(name(n))) << n;
    EXPECT_FALSE(lines.contains(name(11)));
    EXPECT_EQ(lines.last(), QStringLiteral("..."));
    EXPECT_EQ(Entries(dir), before);
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(ReadFile(QDir(dir).filePath(name(n))), QByteArray::number(n));
}

TEST_F(MenuRoadImages, YesThenCancelLeavesEveryPageFileAsItWas)
{
    if (!OpenAndSelectAll(SeveralPagesPdf(400)))
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("road-cancel"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath(QStringLiteral("shot_001.png")), "one"));
    ASSERT_TRUE(WriteFile(QDir(dir).filePath(QStringLiteral("shot_003.png")), "three"));
    const QStringList before = Entries(dir);
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, QDir(dir).filePath(QStringLiteral("shot.png"))); }});
    ModalOf<KWB::Convert2ImagesDialog> dialog([](KWB::Convert2ImagesDialog* d) {
        d->GetFormatButton(2)->click();
        d->GetSizeByButton(0)->click();
        d->GetWidthBox()->setValue(200);
        d->GetConvertButton()->click();
    });
    Questions questions(KWB::KWBYes);
    InfoBoxes info;
    QStringList& infos = info.texts;
    bool pressed = false;
    CancelAtFirstProgress(m_doc->GetAsyncConverter(), m_view, pressed);
    ASSERT_TRUE(Convert(83));
    WaitFor([&] { return !infos.isEmpty(); });
    EXPECT_TRUE(pressed);
    ASSERT_EQ(questions.texts.size(), 1);
    EXPECT_TRUE(questions.texts.first().contains(QStringLiteral("shot_001.png")));
    EXPECT_TRUE(questions.texts.first().contains(QStringLiteral("shot_003.png")));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos.first().startsWith(QStringLiteral("Conversion cancelled for document: ")));
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(ReadFile(QDir(dir).filePath(QStringLiteral("shot_001.png"))), "one");
    EXPECT_EQ(ReadFile(QDir(dir).filePath(QStringLiteral("shot_003.png"))), "three");
}

TEST_F(MenuRoad, AnEngineErrorIsShownAndTheChosenFileKept)
{
    if (!OpenAndSelectAll(SeveralPagesPdf(2)))
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("road-error"));
    const QString out = QDir(dir).filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteFile(out, "known bytes"));
    const QStringList before = Entries(dir);
    // The selection goes while the panel is open: the engine then has
    // nothing to convert and refuses.
    Panels panels({[&](QFileDialog* p) {
        m_doc->DeselectAll();
        Panels::TypeAndAccept(p, out);
    }});
    Questions questions(KWB::KWBYes);
    ErrorBoxes errors;
    ASSERT_TRUE(Convert(81));
    WaitFor([&] { return errors.Count() > 0; });
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Texts().first().contains(QStringLiteral("ERR_NO_SELECTION"))) << errors.Texts().first().toStdString();
    EXPECT_EQ(ReadFile(out), "known bytes");
    EXPECT_EQ(Entries(dir), before);
}


// One output format as the menus reach it: the action, the cell of its
// choice dialog, the settings it reads, the answer to its options dialog,
// and how its names are made.
struct MenuFormat {
    const char* name;
    unsigned action;
    int choice;
    int word;  // Word format setting, 0 to leave
    int excel; // Excel format setting, 0 to leave
    const char* cad;   // "DXF" or "DWG" for the CAD dialog
    int image;         // format button of the image dialog, -1 without
    bool multipage;
    const char* extension;
    bool pageFiles;
    bool padded;
    bool companion;
};

class MenuReplace : public MenuRoad, public ::testing::WithParamInterface<MenuFormat> {
protected:
    // Triggers the format's action with its dialogs answered.
    bool ConvertFormat(const MenuFormat& f)
    {
        if (f.word)
            ConversionSettingsScope::Options()->SetMSWordFormat(KWB::MSWordFormat(f.word));
        if (f.excel)
            ConversionSettingsScope::Options()->SetMSExcelFormat(KWB::MSExcelFormat(f.excel));
        std::unique_ptr<Choice> choice(f.choice >= 0 ? new Choice(f.choice) : nullptr);
        std::unique_ptr<ModalOf<KWB::Convert2AutoCADDialog>> cad;
        if (f.cad)
            cad.reset(new ModalOf<KWB::Convert2AutoCADDialog>([&](KWB::Convert2AutoCADDialog* d) {
                ClickRadio(d, QLatin1String(f.cad));
                d->GetConvertButton()->click();
            }));
        std::unique_ptr<ModalOf<KWB::Convert2ImagesDialog>> images;
        if (f.image >= 0)
            images.reset(new ModalOf<KWB::Convert2ImagesDialog>([&](KWB::Convert2ImagesDialog* d) {
                d->GetFormatButton(f.image)->click();
                d->GetSizeByButton(0)->click();
                d->GetWidthBox()->setValue(200);
                if (d->GetMultipageBox()->isEnabled())
                    d->GetMultipageBox()->setChecked(f.multipage);
                d->GetConvertButton()->click();
            }));
        return Convert(f.action);
    }
};

// For a one-page and a twelve-page document: with a file of the user's at
// every name the job writes, the question names them (ten, then "..."), No
// leaves every byte as it was, Yes replaces exactly those names.
TEST_P(MenuReplace, TheQuestionNamesWhatIsWrittenAndYesReplacesExactlyThat)
{
    const MenuFormat f = GetParam();
    for (int pages : {1, 12}) {
        SCOPED_TRACE(pages);
        ASSERT_TRUE(OpenAndSelectAll(SeveralPagesPdf(pages)));
        const QString dir = NewFolder(QStringLiteral("replace"));
        const QString chosen = QDir(dir).filePath(QStringLiteral("out.") + QLatin1String(f.extension));
        QStringList names;
        if (f.pageFiles && pages > 1) {
            for (int n = 1; n <= pages; ++n)
                names << QStringLiteral("out_%1.%2").arg(n, f.padded ? 2 : 1, 10, QLatin1Char('0')).arg(QLatin1String(f.extension));
        } else {
            names << QFileInfo(chosen).fileName();
        }
        if (f.companion)
            names << QStringLiteral("out_files");
        for (const QString& name : names) {
            const QString path = QDir(dir).filePath(name);
            if (name.endsWith(QLatin1String("_files"))) {
                ASSERT_TRUE(QDir().mkdir(path));
            } else {
                ASSERT_TRUE(WriteFile(path, "user's " + name.toUtf8()));
            }
        }
        ASSERT_TRUE(WriteFile(QDir(dir).filePath(QStringLiteral("unrelated.txt")), "unrelated"));
        const QMap<QString, QByteArray> before = Tree(dir);

        {
            Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, chosen); },
                           [](QFileDialog* p) { Panels::Cancel(p); }});
            Questions questions(KWB::KWBNo);
            ASSERT_TRUE(ConvertFormat(f));
            EXPECT_EQ(panels.Count(), 2);
            ASSERT_EQ(questions.texts.size(), 1);
            const QStringList lines = questions.texts.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (names.size() == 1) {
                EXPECT_EQ(lines, (QStringList{names.first() + QStringLiteral(" already exists."),
                                              QStringLiteral("Do you want to replace it?")}));
            } else {
                QStringList expected{QStringLiteral("Folowing files already exists. Do you want to replace them?")};
                expected << names.mid(0, 10);
                if (names.size() > 10)
                    expected << QStringLiteral("...");
                EXPECT_EQ(lines, expected);
            }
            EXPECT_EQ(Tree(dir), before);
        }
        {
            Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, chosen); }});
            Questions questions(KWB::KWBYes);
            ErrorBoxes errors;
            ASSERT_TRUE(ConvertFormat(f));
            EXPECT_EQ(questions.texts.size(), 1);
            EXPECT_EQ(errors.Count(), 0) << errors.Texts().join(' ').toStdString();
            QStringList expected = names;
            expected << QStringLiteral("unrelated.txt");
            expected.sort();
            EXPECT_EQ(Entries(dir), expected);
            for (const QString& name : names) {
                if (!name.endsWith(QLatin1String("_files"))) {
                    EXPECT_NE(ReadFile(QDir(dir).filePath(name)), "user's " + name.toUtf8()) << name.toStdString();
                }
            }
            EXPECT_EQ(ReadFile(QDir(dir).filePath(QStringLiteral("unrelated.txt"))), "unrelated");
        }
    }
}

// Twelve pages of words that compress little, so that every format's output
// outgrows a few kilobytes.
QString DenseTextPdf()
{
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 9 scalefont setfont\n";
    unsigned seed = 7;
    for (int page = 1; page <= 12; ++page) {
        for (int line = 0; line < 60; ++line) {
            QByteArray words;
            for (int w = 0; w < 9; ++w) {
                QByteArray word;
                for (int k = 0; k < 6; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    word += char('a' + (seed >> 16) % 26);
                }
                words += word + ' ';
            }
            ps += "40 " + QByteArray::number(760 - line * 12) + " moveto (" + words + ") show\n";
        }
        ps += "showpage\n";
    }
    return Ghostscript(QStringLiteral("dense-12.pdf"), ps);
}

// A full disk under the chosen folder, for every format: the box says in a
// sentence that the file could not be written for lack of space and names
// it where the user chose it (a page file or an HTML file's folder by its
// place there, never by the hidden staging folder's name), and nothing is
// left in the folder.
TEST_P(MenuReplace, AFullDiskIsToldInASentenceThatNamesTheChosenFile)
{
    const MenuFormat f = GetParam();
    ASSERT_TRUE(OpenAndSelectAll(DenseTextPdf()));
    const QString dir = NewFolder(QStringLiteral("full-") + QLatin1String(f.name));
    const QByteArray native = QFile::encodeName(dir);
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no right to mount a small file system";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{native};
    // Room for the staging folder's lock file and little more.
    {
        QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        ASSERT_TRUE(filler.resize(filler.size() - 3 * 4096));
    }
    const QStringList before = Entries(dir);
    const QString chosen = QDir(dir).filePath(QStringLiteral("out.") + QLatin1String(f.extension));
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, chosen); }});
    Questions questions(KWB::KWBYes);
    ErrorBoxes errors;
    ASSERT_TRUE(ConvertFormat(f));
    WaitFor([&] { return errors.Count() > 0; });
    ASSERT_EQ(errors.Count(), 1);
    const QString text = errors.Texts().first();
    const QString sentence = text.left(text.indexOf(QStringLiteral("\n\n")));
    EXPECT_TRUE(sentence.contains(QStringLiteral("\"") + QDir(dir).filePath(QStringLiteral("out"))))
        << text.toStdString();
    EXPECT_FALSE(sentence.contains(QLatin1String(KWB::StagedOutput::StagingPrefix()))) << text.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("No space left on device"))) << text.toStdString();
    EXPECT_EQ(Entries(dir), before);
}

const MenuFormat kMenuFormats[] = {
    // name          act ch word excel cad    img  multi ext     pages  padded companion
    {"docx",         73, -1, 2, 0, nullptr, -1, false, "docx", false, false, false},
    {"docx_frames",  75, -1, 2, 0, nullptr, -1, false, "docx", false, false, false},
    {"rtf",          73, -1, 1, 0, nullptr, -1, false, "rtf",  false, false, false},
    {"rtf_frames",   75, -1, 1, 0, nullptr, -1, false, "rtf",  false, false, false},
    {"xlsx",         72, 0, 0, int(KWB::MSExcelFormat2007), nullptr, -1, false, "xlsx", false, false, false},
    {"csv",          72, 0, 0, int(KWB::MSExcelFormatCSV), nullptr, -1, false, "csv", false, false, false},
    {"ods",          78, 0, 0, 0, nullptr, -1, false, "ods",  false, false, false},
    {"odt",          78, 1, 0, 0, nullptr, -1, false, "odt",  false, false, false},
    {"odp",          78, 2, 0, 0, nullptr, -1, false, "odp",  false, false, false},
    {"pptx",         76, -1, 0, 0, nullptr, -1, false, "pptx", false, false, false},
    {"html",         79, -1, 0, 0, nullptr, -1, false, "html", false, false, true},
    {"txt",          81, -1, 0, 0, nullptr, -1, false, "txt",  false, false, false},
    {"dxf",          80, -1, 0, 0, "DXF", -1, false, "dxf", true, false, false},
    {"dwg",          80, -1, 0, 0, "DWG", -1, false, "dwg", true, true, false},
    {"bmp",          83, -1, 0, 0, nullptr, 0, false, "bmp", true, true, false},
    {"jpg",          83, -1, 0, 0, nullptr, 1, false, "jpg", true, true, false},
    {"png",          83, -1, 0, 0, nullptr, 2, false, "png", true, true, false},
    {"gif",          83, -1, 0, 0, nullptr, 3, false, "gif", true, true, false},
    {"tif",          83, -1, 0, 0, nullptr, 4, false, "tif", true, true, false},
    {"gif_all",      83, -1, 0, 0, nullptr, 3, true, "gif", false, false, false},
    {"tif_all",      83, -1, 0, 0, nullptr, 4, true, "tif", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, MenuReplace, ::testing::ValuesIn(kMenuFormats),
                         [](const ::testing::TestParamInfo<MenuFormat>& info) { return std::string(info.param.name); });

TEST_F(MenuRoad, TheDocumentAndAFolderOfTheUsersAreNeverOutputs)
{
    // A text document converted to text under its own name: refused, the
    // panel reopens, the file stays as it was.
    const QString dir = NewFolder(QStringLiteral("road-own"));
    const QString notes = QDir(dir).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteFile(notes, "Some notes of the user\nline two\n"));
    ASSERT_TRUE(OpenAndSelectAll(notes));
    const QMap<QString, QByteArray> before = Tree(dir);
    {
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, notes); }, [](QFileDialog* p) { Panels::Cancel(p); }});
        Questions questions(KWB::KWBYes);
        ErrorBoxes errors;
        ASSERT_TRUE(Convert(81));
        EXPECT_EQ(panels.Count(), 2);
        EXPECT_TRUE(questions.texts.isEmpty());
        ASSERT_EQ(errors.Count(), 1);
        EXPECT_EQ(errors.Texts().first().trimmed().toStdString(),
                  ("The document cannot be converted into its own file: " + notes).toStdString());
        EXPECT_EQ(Tree(dir), before);
    }

    // An HTML file's folder that holds a file of the user's: refused with
    // its reason, nothing written, the user's file kept.
    ASSERT_TRUE(OpenAndSelectAll(SeveralPagesPdf(2)));
    const QString folder = QDir(dir).filePath(QStringLiteral("page_files"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(WriteFile(QDir(folder).filePath(QStringLiteral("mine.txt")), "mine"));
    const QMap<QString, QByteArray> withFolder = Tree(dir);
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, QDir(dir).filePath(QStringLiteral("page.html"))); },
                   [](QFileDialog* p) { Panels::Cancel(p); }});
    Questions questions(KWB::KWBYes);
    ErrorBoxes errors;
    ASSERT_TRUE(Convert(79));
    EXPECT_EQ(panels.Count(), 2);
    EXPECT_TRUE(questions.texts.isEmpty());
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Texts().first().startsWith(QStringLiteral("The folder ") + folder + QStringLiteral(" holds other files.")))
        << errors.Texts().first().toStdString();
    EXPECT_EQ(Tree(dir), withFolder);
}

// Closing the tab, or the window, while the document converts: the job is
// cancelled as by its Cancel button and waited for, nothing is put in place,
// and nothing more is shown about the closed document.
TEST_F(MenuRoad, ClosingWhileConvertingCancelsAndKeepsEveryFile)
{
    for (const bool wholeWindow : {false, true}) {
        SCOPED_TRACE(wholeWindow);
        ASSERT_TRUE(OpenAndSelectAll(SeveralPagesPdf(400)));
        const QString dir = NewFolder(QStringLiteral("road-close"));
        const QString out = QDir(dir).filePath(QStringLiteral("out.docx"));
        ASSERT_TRUE(WriteFile(out, "known bytes"));
        const QMap<QString, QByteArray> before = Tree(dir);
        ConversionSettingsScope::Options()->SetMSWordFormat(KWB::MSWordFormat2007);
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, out); }});
        Questions questions(KWB::KWBYes);
        InfoBoxes info;
        QStringList& infos = info.texts;
        QPointer<KWB::AsyncDocumentConverter> thread = m_doc->GetAsyncConverter();
        // Watched in the job's own thread: at the first progress with its
        // staging folder in place the job waits there until it is cancelled,
        // so that the close always meets a running job, however the machine
        // shares its time between the job and the window.
        std::atomic<bool> staged{false};
        KWB::ProgressMonitor* monitor = thread->GetMonitor();
        QObject::connect(
            monitor, &KWB::ProgressMonitor::Progress, monitor,
            [&staged, &dir, monitor] {
                if (staged || Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix())).isEmpty())
                    return;
                staged = true;
                QElapsedTimer held;
                held.start();
                while (!monitor->InterruptionRequested() && held.elapsed() < 300000)
                    QThread::msleep(5);
            },
            Qt::DirectConnection);
        A(73)->trigger();
        ASSERT_TRUE(WaitFor([&] { return staged.load(); }));
        ASSERT_TRUE(thread->isRunning());
        const int tabs = Tabs()->count();
        if (wholeWindow) {
            EXPECT_TRUE(Window()->close());
        } else {
            EXPECT_TRUE(Tabs()->CloseTab(Tabs()->indexOf(m_view), false));
        }
        // Cancelled and waited for before the tab went.
        if (thread) {
            EXPECT_FALSE(thread->isRunning());
        }
        m_doc = nullptr;
        m_view = nullptr;
        QApplication::processEvents();
        WaitFor([] { return false; }, 300);
        EXPECT_TRUE(infos.isEmpty()) << infos.join(' ').toStdString();
        EXPECT_EQ(Tree(dir), before);
        if (wholeWindow)
            break;
        EXPECT_EQ(Tabs()->count(), tabs - 1);
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

