// Custom spreadsheet templates through the worker: a saved template read
// back into a fresh document of the same file, saving over an existing
// template (replaced whole, or left byte for byte after a cancel at any
// point or a refused write), and hostile templates that end in a clean error
// with the document's structures and mode as they were.

#include "kwb/CustomExcel/CustomSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionDocument;
using KWB::CECOperationData;
using KWB::ProgressMonitor;
namespace CEC = KWB::CEC;

// Opens the fixture and wraps the worker's requests for the tests below. The requests live on the
// stack, which works because RunRequest returns only after the worker thread has ended.
class CustomTemplateTest : public DocumentTest {
protected:
    // The fixture in the mode (runs of alike pages share a structure), with
    // a split mode and a header band set on the first range.
    std::unique_ptr<BasicConversionDocument> OpenInMode()
    {
        const QString path = CustomPdf();
        if (path.isEmpty())
            return nullptr;
        auto doc = OpenForConversion(path);
        if (!doc)
            return nullptr;
        doc->SelectAllPages();
        KWB::CECActivateCustomSpreadsheetData activate(nullptr);
        activate.requester = CECOperationData::DocumentController;
        if (RunRequest(doc->GetCustomExcelWorker(), &activate).finished != 1)
            return nullptr;
        return doc;
    }
    // Changes settings after activation, through page 1, so that a saved template has a chosen
    // split mode and a header to carry.
    static void Decorate(BasicConversionDocument& doc)
    {
        const auto page = doc.GetConversionPage(1);
        page->SetSplitMode(CEC::SplitOnlyBetweenWords, nullptr);
        page->SetUseHeader(true, nullptr);
    }
    static QByteArray Read(const QString& path)
    {
        // The marker keeps a missing file distinct from an empty one when contents are compared.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList Entries(const QString& dir)
    {
        // Hidden and system entries are included so that a temporary file left beside the template
        // is noticed.
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static Outcome Save(BasicConversionDocument& doc, const QString& path)
    {
        KWB::CECSaveCSTemplateData request(path);
        request.requester = CECOperationData::DocumentController;
        return RunRequest(doc.GetCustomExcelWorker(), &request);
    }
    // Gives "<failed>" for a failed conversion but a null string without openpyxl, so callers
    // check for the module first.
    static QString Xlsx(BasicConversionDocument& doc, const QString& path)
    {
        auto* job = new KWB::CustomExcel2007ConversionOptions;
        job->filePath = path;
        KWB::CECConvertToExcelData request(job);
        request.requester = CECOperationData::DocumentController;
        if (RunRequest(doc.GetCustomExcelWorker(), &request).finished != 1)
            return QStringLiteral("<failed>");
        return XlsxRows(path);
    }
};

// A macro rather than a function, because doc has to live in the test's own scope and GTEST_SKIP
// has to return from the test body.
#define OPEN_OR_SKIP(doc)                                                                                              \
    const auto doc = OpenInMode();                                                                                     \
    if (!doc)                                                                                                          \
        GTEST_SKIP() << "Ghostscript or qpdf is missing";

TEST_F(CustomTemplateTest, ASavedTemplateGivesAFreshDocumentTheSameStructuresAndCells)
{
    OPEN_OR_SKIP(doc);
    Decorate(*doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xml"));
    ASSERT_EQ(Save(*doc, path).finished, 1);
    if (HasProgram("xmllint")) {
        EXPECT_TRUE(RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}));
    }
    QByteArray root;
    // Prints the root as, for example, "VUD 8.0 ['Spreadsheet']". The blank after 8.0 in the check
    // rules out a longer version number, and the quotes match a whole tag name in the Python list.
    ASSERT_TRUE(Python(QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                      "r = E.parse(sys.argv[1]).getroot()\n"
                                      "print(r.tag, r.get('Version'), [c.tag for c in r])\n"),
                       {path}, &root));
    EXPECT_TRUE(root.startsWith("VUD 8.0 ")) << root.toStdString();
    EXPECT_TRUE(root.contains("'Spreadsheet'")) << root.toStdString();

    // This document is opened without activating the mode. The dump begins with the mode, so equal
    // dumps also require the load to have switched it on.
    const auto fresh = OpenForConversion(CustomPdf());
    ASSERT_TRUE(fresh);
    KWB::CECLoadTemplateData load(path);
    load.requester = CECOperationData::DocumentController;
    const Outcome outcome = RunRequest(fresh->GetCustomExcelWorker(), &load);
    EXPECT_EQ(outcome.finished, 1) << LastCode(load.error);
    EXPECT_EQ(StructureDump(*fresh).toStdString(), StructureDump(*doc).toStdString());
    EXPECT_EQ(NormalFormFault(*fresh).toStdString(), "");
    if (HasPythonModule("openpyxl")) {
        const QString cells = Xlsx(*doc, dir.filePath(QStringLiteral("a.xlsx")));
        // Without this check two failed conversions would compare equal, as both give the same
        // marker text.
        EXPECT_TRUE(cells.contains(QStringLiteral("Charlie")));
        EXPECT_EQ(Xlsx(*fresh, dir.filePath(QStringLiteral("b.xlsx"))).toStdString(), cells.toStdString());
    }
}

TEST_F(CustomTemplateTest, SavingOverATemplateReplacesItWholeOrLeavesItAsItWas)
{
    OPEN_OR_SKIP(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xml"));
    const QByteArray old = "<old template the user keeps/>\n";
    auto reset = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(old);
    };
    // A cancel at every question the save asks: the old file or the new one,
    // never anything else beside it.
    bool completed = false;
    // Run n cancels at the n-th question. If a save asks 7 questions, runs 1 to 7 are cancelled
    // and run 8 ends with Asked() at 7, below 8, which marks it as complete. The bound of 50 only
    // stops the search; the check after the loop fails if no run got through.
    for (int n = 1; n < 50 && !completed; ++n) {
        SCOPED_TRACE(n);
        // Each run starts from the old content, so what is read afterwards is the work of this run
        // alone.
        reset();
        CancelAtQuestion monitor(n);
        KWB::Error error;
        doc->SaveCustomExcelTemplate(path, &monitor, &error);
        completed = monitor.Asked() < n;
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("t.xml")});
        if (completed) {
            EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
            EXPECT_TRUE(Read(path).contains("<VUD")) << "replaced";
        } else {
            EXPECT_EQ(Read(path), old) << "a cancelled save keeps the old file";
        }
    }
    EXPECT_TRUE(completed);
    // Through the worker, over the existing file.
    reset();
    EXPECT_EQ(Save(*doc, path).finished, 1);
    EXPECT_TRUE(Read(path).contains("<VUD"));
    // A folder as the name, and a folder the user may not write.
    KWB::Error error;
    ProgressMonitor monitor(ProgressMonitor::Converting);
    doc->SaveCustomExcelTemplate(dir.path(), &monitor, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
    // Root may write regardless of permission bits, so the refusal cannot be provoked there.
    if (::geteuid() != 0) {
        reset();
        // Without the write bit on the folder no entry can be created, renamed or removed in it.
        // The template itself stays readable, which the comparison below needs.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        doc->SaveCustomExcelTemplate(path, &monitor, &error);
        // Restored before the checks, so that the temporary folder can be emptied when the test
        // ends, whatever they find.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("t.xml")});
    }
}

TEST_F(CustomTemplateTest, HostileTemplatesEndInACleanErrorWithTheDocumentAsItWas)
{
    OPEN_OR_SKIP(doc);
    Decorate(*doc);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.xml"));
    ASSERT_EQ(Save(*doc, good).finished, 1);
    const QString text = QString::fromUtf8(Read(good));
    // A second structure to load: every range its own, no header.
    const auto other = OpenInMode();
    ASSERT_TRUE(other);
    // Splits pages 2 and 3 off their shared range. This document is also not decorated, so its
    // dump differs from that of doc, which the cancel runs below depend on.
    other->ExcludePagesFromTheRange({2, 3}, true, nullptr);

    QString nested;
    // The elements are all closed again, so the text is well-formed and the depth alone is what
    // the loader has to cope with.
    for (int i = 0; i < 10000; ++i)
        nested += QStringLiteral("<a>");
    for (int i = 0; i < 10000; ++i)
        nested += QStringLiteral("</a>");
    // Entity a holds 20 characters and each of b to l repeats the one before it ten times, so &l;
    // would expand to 20 * 10^11 characters.
    QString bomb = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE VUD [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">");
    for (int i = 1; i < 12; ++i)
        bomb += QStringLiteral("<!ENTITY %1 \"%2\">").arg(QChar('a' + i)).arg(QString("&%1;").arg(QChar('a' + i - 1)).repeated(10));
    bomb += QStringLiteral("]>\n<VUD Version=\"8.0\">&l;</VUD>\n");
    QString beyond = text;
    beyond.replace(QStringLiteral("<PageRange>4-4</PageRange>"), QStringLiteral("<PageRange>4-99</PageRange>"));
    QString negative = text;
    negative.replace(QStringLiteral("<PosTop>1</PosTop>"), QStringLiteral("<PosTop>-40</PosTop>"));
    QString huge = text;
    // The value is far above 2147483647, the largest number a 32-bit signed integer holds.
    huge.replace(QStringLiteral("<Pos>70</Pos>"), QStringLiteral("<Pos>99999999999999</Pos>"));
    QString number = text;
    // 1 << 20 is 1,048,576 digits in a single element.
    number.replace(QStringLiteral("<Pos>70</Pos>"), QStringLiteral("<Pos>") + QString(1 << 20, QChar('7')) +
                                                      QStringLiteral("</Pos>"));
    // A replacement that found nothing would leave the good template and test nothing. The 1 MB
    // number replaces the same element as the huge one, so the check on huge covers it as well.
    ASSERT_NE(beyond, text);
    ASSERT_NE(negative, text);
    ASSERT_NE(huge, text);
    // The engine's loader clamps pages past the end and reads out-of-range
    // numbers leniently: those may load, but then into the normal form.
    struct Case {
        const char* what;
        QString content;
        // If set, both a load and a clean error are accepted; otherwise the request has to fail.
        bool mayLoad = false;
    } const cases[] = {
        {"not well-formed", QStringLiteral("<VUD Version=\"8.0\"><Spreadsheet>")},
        {"version 7.0", QString(text).replace(QStringLiteral("Version=\"8.0\""), QStringLiteral("Version=\"7.0\""))},
        {"Quorlan without Parameters", QStringLiteral("<?xml version=\"1.0\"?><Quorlan><Other/></Quorlan>")},
        {"pages beyond the document", beyond, true},
        {"negative positions", negative, true},
        {"huge positions", huge, true},
        {"a number of 1 MB", number, true},
        {"10,000 nested elements", QStringLiteral("<VUD Version=\"8.0\"><Spreadsheet>") + nested +
                                       QStringLiteral("</Spreadsheet></VUD>")},
        {"entity expansion", bomb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = StructureDump(*doc);
        const QString path = dir.filePath(QStringLiteral("hostile.xml"));
        QFile::remove(path);
        {
            // The inner scope closes the file, and so flushes it, before the worker reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content.toUtf8());
        }
        KWB::CECLoadTemplateData load(path);
        load.requester = CECOperationData::DocumentController;
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome = RunRequest(doc->GetCustomExcelWorker(), &load);
        // A hang bound, far beyond the moment a load takes.
        EXPECT_LT(timer.elapsed(), 120000) << "the hostile template's load did not end";
        // One outcome in total: neither silence nor, say, an error followed by a finish.
        EXPECT_EQ(outcome.Total(), 1);
        if (c.mayLoad && outcome.finished == 1) {
            EXPECT_EQ(NormalFormFault(*doc).toStdString(), "");
            // A variant that did load has changed the document, so the good template is loaded
            // again to give the next case a known start.
            KWB::CECLoadTemplateData back(good);
            back.requester = CECOperationData::DocumentController;
            ASSERT_EQ(RunRequest(doc->GetCustomExcelWorker(), &back).finished, 1);
            continue;
        }
        EXPECT_EQ(outcome.failed, 1) << "finished " << outcome.finished;
        EXPECT_FALSE(load.error.IsEmpty());
        // The dump holds the mode as well as the structures, so this shows that the failed load
        // changed neither.
        EXPECT_EQ(StructureDump(*doc).toStdString(), before.toStdString());
    }

    // A cancel at each question of a good load: all of the template, or the
    // document as it was.
    const QString otherPath = dir.filePath(QStringLiteral("other.xml"));
    ProgressMonitor plain(ProgressMonitor::Converting);
    other->SaveCustomExcelTemplate(otherPath, &plain, nullptr);
    const QString loadedDump = StructureDump(*other);
    const QString before = StructureDump(*doc);
    // With equal dumps the loop below could not tell a cancelled load from a finished one.
    ASSERT_NE(loadedDump, before);
    bool completed = false;
    // Works like the cancel loop of the save test. The document needs no reset between runs,
    // because each cancelled load has to leave it at before; the first run that is not cancelled
    // ends the loop with the other template in place.
    for (int n = 1; n < 200 && !completed; ++n) {
        SCOPED_TRACE(n);
        CancelAtQuestion monitor(n);
        KWB::Error error;
        doc->LoadCustomExcelTemplate(otherPath, &monitor, &error);
        completed = monitor.Asked() < n;
        if (!completed) {
            EXPECT_EQ(StructureDump(*doc).toStdString(), before.toStdString());
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(StructureDump(*doc).toStdString(), loadedDump.toStdString());
    EXPECT_EQ(NormalFormFault(*doc).toStdString(), "");

    // The same into a document whose mode is off: a cancel leaves it off.
    const auto off = OpenForConversion(CustomPdf());
    ASSERT_TRUE(off);
    completed = false;
    for (int n = 1; n < 5000 && !completed; ++n) {
        SCOPED_TRACE(n);
        CancelAtQuestion monitor(n);
        off->LoadCustomExcelTemplate(otherPath, &monitor, nullptr);
        completed = monitor.Asked() < n;
        if (!completed) {
            // An ASSERT, because once the mode is on, later runs would no longer start from a
            // document with the mode off.
            ASSERT_FALSE(off->IsInCustomSpreadsheetMode(nullptr));
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(off->IsInCustomSpreadsheetMode(nullptr));
    EXPECT_EQ(NormalFormFault(*off).toStdString(), "");
}

// Each run is a process of its own, so the second one gets the structures through the template
// file and not from memory.
TEST_F(CustomTemplateTest, KwbconvertSavesAndLoadsTemplatesForEqualCells)
{
    const QString pdf = CustomPdf();
    if (pdf.isEmpty() || !HasPythonModule("openpyxl"))
        GTEST_SKIP() << "Ghostscript, qpdf or python3-openpyxl is missing";
    QTemporaryDir dir;
    const QString t = dir.filePath(QStringLiteral("t.xml"));
    const QString a = dir.filePath(QStringLiteral("a.xlsx")), b = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(RunProgram(QStringLiteral(KWBCONVERT_PATH),
                           {QStringLiteral("--custom"), QStringLiteral("--save-template"), t, QStringLiteral("xlsx"), pdf, a}));
    ASSERT_TRUE(RunProgram(QStringLiteral(KWBCONVERT_PATH),
                           {QStringLiteral("--custom"), QStringLiteral("--load-template"), t, QStringLiteral("xlsx"), pdf, b}));
    const QString cells = XlsxRows(a);
    // Looks for a known cell first, since two empty or unreadable results would also be equal.
    EXPECT_TRUE(cells.contains(QStringLiteral("T1R1C1")));
    EXPECT_EQ(XlsxRows(b).toStdString(), cells.toStdString());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
