// Bookmarks, attachments and fonts of PDF documents, judged by qpdf's
// outlines, pdfdetach and pdffonts of the saved file, and hostile outlines
// and attachment names that must end in errors, not loops or stray files.
#include "kwb/Wrappers/EditFixture.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/PreviewPanel/Model/AttachmentTableDataItem.h"
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"
#include "KWB/Wrappers/EmbedFile.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>
#include <future>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

using OutlinesTest = EditTest;
using AttachmentsTest = EditTest;
using FontsTest = EditTest;

// Four empty pages (objects 3 to 6, contents 7) under a catalog with
// `catalogExtra`; further objects are numbered from 8.
QString FourPages(const QString& name, const std::string& catalogExtra, const std::vector<std::string>& extra = {},
                  const std::string& resources = std::string(), const std::string& content = std::string())
{
    // A body's place in the vector fixes its number: index 0 is object 1. The media box and
    // `resources` sit in the page tree's root, from which the four pages inherit them.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>",
                                     "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 "
                                     "/MediaBox [0 0 612 792] " +
                                         resources + " >>"};
    for (int i = 0; i < 4; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>");
    // /Length counts `content` alone, not the line end before endstream; empty content gives
    // /Length 0.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    // Seven objects come before these, so extra[0] is object 8, extra[1] object 9 and so on. The
    // references written out in the tests rely on this; another object above would shift them all.
    objects.insert(objects.end(), extra.begin(), extra.end());
    return WriteFixture(name + QStringLiteral(".pdf"), BuildPdf(objects));
}

// Object 8 is the outline root, 9, 10 and 11 are One, Two and Three, and 12 and 13 the children of
// Two. Pages are objects 3 to 6, so "/Dest [4 0 R /Fit]" leads to page 2. The two children are
// there to show that a top-level listing has 3 entries, not 5.
QString OutlinePdf()
{
    return FourPages(QStringLiteral("outline3"), "/Outlines 8 0 R",
                     {"<< /Type /Outlines /First 9 0 R /Last 11 0 R /Count 3 >>",
                      "<< /Title (One) /Parent 8 0 R /Next 10 0 R /Dest [3 0 R /Fit] >>",
                      "<< /Title (Two) /Parent 8 0 R /Prev 9 0 R /Next 11 0 R /First 12 0 R /Last 13 0 R /Count 2 "
                      "/Dest [4 0 R /Fit] >>",
                      "<< /Title (Three) /Parent 8 0 R /Prev 10 0 R /Dest [5 0 R /Fit] >>",
                      "<< /Title (Two.a) /Parent 10 0 R /Next 13 0 R /Dest [5 0 R /Fit] >>",
                      "<< /Title (Two.b) /Parent 10 0 R /Prev 12 0 R /Dest [6 0 R /Fit] >>"});
}

// The top-level titles of the saved outline, by qpdf.
QStringList QpdfTopTitles(const QString& path)
{
    QStringList titles;
    // Reads the outer array alone, so nested entries don't appear. If qpdf fails the list is
    // empty, which the comparisons in the tests then report.
    for (const QJsonValue& item : QpdfJson(path, {QStringLiteral("outlines")}).value(QStringLiteral("outlines")).toArray())
        titles << item.toObject().value(QStringLiteral("title")).toString();
    return titles;
}

// Follows one document through listing, adding, refused additions and destruction, to pin down the
// order of bookmarks and who owns the models.
TEST_F(OutlinesTest, TopLevelInFileOrderAndNewBookmarksFirst)
{
    auto doc = OpenCopy(OutlinePdf());
    Error none;
    QVector<BookmarkItemModel*> models = doc->GetBookmarks(&none);
    EXPECT_TRUE(none.IsEmpty());
    ASSERT_EQ(models.size(), 3);
    // The models are QObject children of the document, so the test must not delete them, unlike
    // the rows of GetAttachments.
    for (BookmarkItemModel* model : models) {
        EXPECT_EQ(model->parent(), doc.get());
        EXPECT_EQ(model->GetDoc(), doc.get());
    }
    // A QPointer becomes null when its object is destroyed, which makes the model's end visible
    // without touching freed memory.
    QPointer<BookmarkItemModel> watched = models[1];
    // Pages count from 1 here, so 4 is the last page of this document.
    BookmarkItemModel* added = doc->AddBookmark(QStringLiteral("Zero"), 4, &none);
    ASSERT_TRUE(added) << none.GetErrorMessage(0);
    EXPECT_EQ(doc->GetBookmarks(nullptr).size(), 4);
    EXPECT_EQ(QpdfTopTitles(Save(*doc)),
              (QStringList{QStringLiteral("Zero"), QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));

    // The two ends of the range give different codes: 0 is no page number at all, 5 is a number
    // that this four-page document doesn't have.
    const struct {
        quint32 page;
        ErrorCode code;
    } refused[] = {{0, ERR_WRONG_PARAM}, {5, ERR_OBJECT_NOT_FOUND}};
    for (const auto& r : refused) {
        Error error;
        EXPECT_EQ(doc->AddBookmark(QStringLiteral("No"), r.page, &error), nullptr);
        EXPECT_EQ(LastCode(error), r.code) << r.page;
    }
    // Still the three from the file and Zero: the refused calls left nothing behind. The model
    // from the first listing also outlives the later calls of GetBookmarks.
    EXPECT_EQ(doc->GetBookmarks(nullptr).size(), 4);
    EXPECT_TRUE(watched);
    doc.reset();
    EXPECT_FALSE(watched); // the models go with the document
}

// No outline is a normal state, not an error: the list is empty, the root null and the error
// record stays empty. The first AddBookmark then has to create the root, which qpdf confirms by
// finding the title in the saved file.
TEST_F(OutlinesTest, ADocumentWithoutOutlineGetsARootWithOneChild)
{
    const auto doc = OpenCopy(FourPages(QStringLiteral("nooutline"), ""));
    Error none;
    EXPECT_TRUE(doc->GetBookmarks(&none).isEmpty());
    DOD::DAL::Outline::Ptr root;
    doc->GetBookmarkRoot(root, &none);
    EXPECT_FALSE(root);
    EXPECT_TRUE(none.IsEmpty());
    ASSERT_TRUE(doc->AddBookmark(QStringLiteral("Only"), 1, &none));
    EXPECT_EQ(doc->GetBookmarks(nullptr).size(), 1);
    EXPECT_EQ(QpdfTopTitles(Save(*doc)), QStringList{QStringLiteral("Only")});

    // CreateDestination refuses 0 but accepts 9 in a document of four pages, whereas AddBookmark
    // refuses a page past the end. A caller that needs an existing page has to check that itself.
    Error error;
    EXPECT_FALSE(doc->CreateDestination(0, &error));
    EXPECT_EQ(LastCode(error), ERR_WRONG_PARAM);
    const auto past = doc->CreateDestination(9, nullptr);
    ASSERT_TRUE(past);
    EXPECT_FALSE(past->GetIsRemote());
    const auto remote = doc->CreateRemoteDestination(5, nullptr);
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->GetIsRemote());
}

TEST_F(OutlinesTest, DamagedOutlinesEndInErrors)
{
    // The first root claims three entries but has no /First to start from. In the second, A
    // (object 9) leads to B (object 10), whose /Next leads back to A, so a walk that just follows
    // /Next would not end.
    const struct {
        const char* name;
        std::vector<std::string> objects;
    } cases[] = {
        {"outline-nofirst", {"<< /Type /Outlines /Count 3 >>"}},
        {"outline-cycle",
         {"<< /Type /Outlines /First 9 0 R /Last 10 0 R /Count 2 >>", "<< /Title (A) /Parent 8 0 R /Next 10 0 R >>",
          "<< /Title (B) /Parent 8 0 R /Prev 9 0 R /Next 9 0 R >>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = OpenCopy(FourPages(QString::fromLatin1(c.name), "/Outlines 8 0 R", c.objects));
        // Runs on a second thread so that the wait can have a time limit. The future is declared
        // after `doc` and so destroyed before it; its destructor waits for the task, which keeps
        // the references captured by the lambda valid.
        auto result = std::async(std::launch::async, [&] {
            Error error;
            const int count = doc->GetBookmarks(&error).size();
            return std::make_pair(count, LastCode(error));
        });
        ASSERT_EQ(result.wait_for(std::chrono::seconds(300)), std::future_status::ready);
        const auto got = result.get();
        // A and B can both be read before the cycle closes, yet the count must be 0: a damaged
        // outline gives no partial list.
        EXPECT_EQ(got.first, 0);
        EXPECT_EQ(got.second, ERR_PDF_OBJECT_DAMAGED);
    }
}

// Attachments: note.txt with a description and a date, two of the same
// shown name, and names that point out of a folder.
QString AttachmentPdf(const QString& name, const std::vector<std::pair<std::string, std::string>>& specs)
{
    // Each spec is a key of the name tree and the name entries of its file specification. Entry i
    // takes two objects, the stream 8 + 2i and the specification 9 + 2i: for i = 1 these are 10
    // and 11. PDF wants the keys of a name tree sorted, so pass the specs in ascending order of
    // their keys.
    std::string names;
    std::vector<std::string> objects;
    int number = 8;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // The content tells the entries apart: "data 0\n" for the first, "data 1\n" for the
        // second, 7 bytes each.
        const std::string data = "data " + std::to_string(i) + "\n";
        objects.push_back("<< /Type /EmbeddedFile /Length " + std::to_string(data.size()) + " /Params << /Size " +
                          std::to_string(data.size()) + " /ModDate (D:20130102030405+05'00') >> >>\nstream\n" + data +
                          "\nendstream");
        objects.push_back("<< /Type /Filespec " + specs[i].second + " /EF << /F " + std::to_string(number) +
                          " 0 R >> >>");
        // The tree points to the specification, which is the object after the stream, hence number
        // + 1.
        names += "(" + specs[i].first + ") " + std::to_string(number + 1) + " 0 R ";
        number += 2;
    }
    return FourPages(name, "/Names << /EmbeddedFiles << /Names [" + names + "] >> >>", objects);
}

int AttachmentCount(PdfDocument& doc)
{
    const QVector<AttachmentTableDataItem*> rows = doc.GetAttachments(nullptr);
    // The rows belong to the caller. Deleting them leaves the pointers in the vector, so its size
    // can still be read afterwards.
    qDeleteAll(rows);
    return rows.size();
}

QString Pdfdetach(const QString& path)
{
    QByteArray out;
    // The status is not looked at: a failed run leaves little or no text, and the checks for names
    // in the listing then fail.
    RunProgram(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), path}, &out);
    return QString::fromUtf8(out);
}

// Takes one document through listing, adding, deleting, saving and exporting. The steps build on
// each other, so the counts further down depend on each step above them.
TEST_F(AttachmentsTest, AddListDeleteAndExport)
{
    // The fixture's SetUp checks for other programs, not for this one.
    if (!HasProgram("pdfdetach"))
        GTEST_SKIP() << "pdfdetach missing";
    const auto doc = OpenCopy(
        AttachmentPdf(QStringLiteral("attach-note"), {{"a", "/F (note.txt) /UF (note.txt) /Desc (A short note)"}}));
    QVector<AttachmentTableDataItem*> rows = doc->GetAttachments(nullptr);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->GetColumData(0).toString(), QStringLiteral("note.txt"));
    EXPECT_EQ(rows[0]->GetColumData(1).toString(), QStringLiteral("A short note"));
    // The file says 03:04:05 at +05'00', and the row is expected to show the same clock time as
    // local time, with the offset not applied.
    EXPECT_EQ(rows[0]->GetColumData(2).toDateTime(), QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
    // The length of "data 0\n".
    EXPECT_EQ(rows[0]->GetColumData(3).toLongLong(), 7);
    EXPECT_EQ(rows[0]->GetColumData(4).toUInt(), 0u);
    EXPECT_FALSE(rows[0]->GetColumData(5).isValid());
    qDeleteAll(rows);

    // 7 and 256 have no common factor, so i * 7 runs through all 256 byte values, zero and line
    // ends among them. Anything that treats the data as text would damage it.
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(char(i * 7));
    // Two folders, because both files must have the same name: an attachment is known by its file
    // name without the folder.
    const QString first = m_dir.filePath(QStringLiteral("one/added.bin")),
                  second = m_dir.filePath(QStringLiteral("two/added.bin"));
    for (const QString& path : {first, second}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == first ? bytes : QByteArray("other"));
    }
    bool changed = false;
    Error error;
    doc->AddAttachment(first, changed, &error);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(error.IsEmpty());
    // Reset before each call, so that a true afterwards comes from that call.
    changed = false;
    doc->AddAttachment(second, changed, &error);
    EXPECT_TRUE(changed);
    // The second file is refused because of its name, yet `changed` is true. The flag alone does
    // not tell that something was added; the error record has to be read too.
    EXPECT_EQ(LastCode(error), ERR_OBJECT_ALREADY_EXISTS);
    changed = false;
    QString missing = QStringLiteral("missing.txt");
    Error deleteError;
    // Deleting a name that isn't there is no error and sets `changed` as well.
    doc->DeleteAttachment(missing, changed, &deleteError);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(deleteError.IsEmpty());

    const QString saved = Save(*doc);
    const QString listing = Pdfdetach(saved);
    // note.txt and one added.bin: neither the refused addition nor the deletion of an unknown name
    // altered the set.
    EXPECT_TRUE(listing.contains(QStringLiteral("2 embedded files"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("added.bin")));
    EXPECT_TRUE(listing.contains(QStringLiteral("note.txt")));
    const QString out = m_dir.filePath(QStringLiteral("detached"));
    QDir().mkpath(out);
    ASSERT_TRUE(RunProgram(QStringLiteral("pdfdetach"), {QStringLiteral("-saveall"), QStringLiteral("-o"), out, saved}));
    QFile back(QDir(out).filePath(QStringLiteral("added.bin")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Equal to the content of the first file, not "other", so the refused addition did not replace
    // the data either.
    EXPECT_EQ(back.readAll(), bytes);

    // An export over an existing file replaces it.
    const QString target = m_dir.filePath(QStringLiteral("export.bin"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 20,000 bytes are longer than the 5,000 of the attachment: an export that wrote over the
        // start without shortening the file would leave a tail of x and fail the comparison. The
        // block closes the file before the export opens it.
        old.write(QByteArray(20000, 'x'));
    }
    doc->ExportAttachment(QStringLiteral("added.bin"), target, false, nullptr);
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), bytes);

    QString name = QStringLiteral("note.txt");
    doc->DeleteAttachment(name, changed, nullptr);
    // Of the two attachments, added.bin remains.
    EXPECT_EQ(AttachmentCount(*doc), 1);
}

TEST_F(AttachmentsTest, ExportsPickTheFirstNameAndStayInTheTemporaryFolder)
{
    const QString temp = GetTempDirPath();
    const QString outside = QDir::cleanPath(temp + QStringLiteral("/../x"));
    // A file left by an earlier run would make the check at the end fail for the wrong reason.
    QFile::remove(outside);
    const QString temporaryCopy = temp + QStringLiteral("~same.txt");
    {
        // The document lives in a block of its own because the checks after it look at what its
        // destruction removes. The third entry has different /F and /UF names, the others just /F.
        const auto doc = OpenCopy(AttachmentPdf(QStringLiteral("attach-hostile"),
                                                {{"1", "/F (same.txt)"},
                                                 {"2", "/F (same.txt)"},
                                                 {"3", "/F (x) /UF (../../x)"},
                                                 {"4", "/F (a/b)"}}));
        const QStringList names = [&] {
            QStringList list;
            for (AttachmentTableDataItem* row : doc->GetAttachments(nullptr)) {
                list << row->GetColumData(0).toString();
                delete row;
            }
            return list;
        }();
        // The list shows /UF where there is one and /F otherwise. Names come out as stored, with
        // duplicates and path parts, so they must not be used as file names unchecked.
        EXPECT_EQ(names, (QStringList{QStringLiteral("same.txt"), QStringLiteral("same.txt"),
                                      QStringLiteral("../../x"), QStringLiteral("a/b")}));
        doc->ExportAttachment(QStringLiteral("same.txt"), temporaryCopy, true, nullptr);
        QFile copy(temporaryCopy);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // Both attachments called same.txt match; the content shows that the first in the list was
        // taken, as the second holds "data 1\n".
        EXPECT_EQ(copy.readAll(), QByteArray("data 0\n"));
        // Both names do exist in the document, so the error is about the name itself and not about
        // a failed search.
        for (const QString& hostile : {QStringLiteral("../../x"), QStringLiteral("a/b")}) {
            Error error;
            doc->ExportAttachment(hostile, temp + hostile, true, &error);
            EXPECT_EQ(LastCode(error), ERR_WRONG_PARAM) << hostile.toStdString();
        }
        Error none;
        // An unknown name gives neither an error nor a file, so a caller learns of it by looking
        // for the target.
        doc->ExportAttachment(QStringLiteral("absent"), temp + QStringLiteral("absent"), true, &none);
        EXPECT_TRUE(none.IsEmpty());
        EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("absent")));

        // A target that cannot be written: a folder stands there.
        ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("~folder")));
        Error error;
        doc->ExportAttachment(QStringLiteral("same.txt"), temp + QStringLiteral("~folder"), true, &error);
        EXPECT_FALSE(error.IsEmpty());

        // Embedding: not an attachment; a missing file gives an empty handle.
        Error embedError;
        // The returned object is there even on failure; what tells success is GetFile() and the
        // error record, not the pointer.
        EmbedFile* missing = doc->EmbeddFileIntoDoc(m_dir.filePath(QStringLiteral("nothing.bin")), &embedError);
        ASSERT_TRUE(missing);
        EXPECT_FALSE(missing->GetFile());
        EXPECT_FALSE(embedError.IsEmpty());
        EmbedFile* embedded = doc->EmbeddFileIntoDoc(temporaryCopy, nullptr);
        EXPECT_TRUE(embedded->GetFile());
        EXPECT_EQ(embedded->parent(), doc.get());
        // Still the four from the file: an embedded file has no entry in the attachment list.
        EXPECT_EQ(AttachmentCount(*doc), 4);
    }
    // The copy was exported with `true` as third argument and goes when the document is destroyed,
    // so whoever opens such a copy has to keep the document alive.
    EXPECT_FALSE(QFileInfo::exists(temporaryCopy)); // removed with the document
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("a/b")));
}

QStringList PdffontsNames(const QString& path)
{
    QByteArray out;
    RunProgram(QStringLiteral("pdffonts"), {path}, &out);
    QStringList names;
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    // pdffonts prints a line of headings and a line of dashes first, so the fonts start at index
    // 2. The name is the first column.
    for (int i = 2; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            names << lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // Sorted because the test compares lists, and the document's own list is expected in sorted
    // order, not in the order of pdffonts.
    names.sort();
    return names;
}

std::string ReadAll(const char* path)
{
    QFile file(QString::fromLatin1(path));
    // A file that can't be opened and an empty one give the same answer, on which the test skips.
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    // Passes the size, since a font has zero bytes and a string built from the pointer alone would
    // end at the first.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

TEST_F(FontsTest, DocumentFontsMatchPdffontsAndDamagedFontsGiveEmptyNames)
{
    if (!HasProgram("pdffonts"))
        GTEST_SKIP() << "pdffonts missing";
    const std::string sans = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                      serif = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    if (sans.empty() || serif.empty())
        GTEST_SKIP() << "DejaVu fonts missing";
    // The second argument of this and of the next function is the object number of the part it
    // refers to, so it has to agree with the place in the list below.
    auto trueType = [](const std::string& name, int descriptor) {
        return "<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
               " /FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding /FontDescriptor " +
               std::to_string(descriptor) + " 0 R >>";
    };
    auto descriptor = [](const std::string& name, int file) {
        return "<< /Type /FontDescriptor /FontName /" + name +
               " /Flags 32 /FontBBox [-1000 -400 2000 1200] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight "
               "700 /StemV 80 /FontFile2 " +
               std::to_string(file) + " 0 R >>";
    };
    auto program = [](const std::string& bytes) {
        // The font is stored without a filter, so /Length and /Length1, the size after decoding,
        // are the same.
        return "<< /Length " + std::to_string(bytes.size()) + " /Length1 " + std::to_string(bytes.size()) +
               " >>\nstream\n" + bytes + "\nendstream";
    };
    const std::string content = "BT /F1 12 Tf 72 700 Td (Helvetica) Tj /F2 12 Tf (Sans) Tj /F3 12 Tf (Serif) Tj ET";
    const std::string resources = "/Resources << /Font << /F1 8 0 R /F2 9 0 R /F3 12 0 R >> >>";
    // Numbered from 8: Helvetica is 8, DejaVuSans 9 with descriptor 10 and program 11, DejaVuSerif
    // 12 with 13 and 14. That is why /F3 in the resources points to object 12.
    const QString good = FourPages(
        QStringLiteral("fonts3"), "",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", trueType("DejaVuSans", 10),
         descriptor("DejaVuSans", 11), program(sans), trueType("DejaVuSerif", 13), descriptor("DejaVuSerif", 14),
         program(serif)},
        resources, content);
    {
        const auto doc = OpenCopy(good);
        Error none;
        const QStringList names = doc->GetDocumentFonts(&none);
        EXPECT_TRUE(none.IsEmpty());
        EXPECT_EQ(names, PdffontsNames(good));
        EXPECT_EQ(names.size(), 3);
    }
    // Objects 8 to 11 are as before, but 12 is now a Type0 font without /BaseFont, its descendant
    // 13 has none either, and 14, given as /CIDSystemInfo, is a stream of 400 equal bytes.
    const QString damaged = FourPages(
        QStringLiteral("fonts-damaged"), "",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", trueType("DejaVuSans", 10),
         descriptor("DejaVuSans", 11), program(sans), "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [13 0 R] >>",
         "<< /Type /Font /Subtype /CIDFontType2 /CIDSystemInfo 14 0 R >>",
         program(std::string(400, '\x17'))},
        resources, content);
    const auto doc = OpenCopy(damaged);
    Error error;
    const QStringList names = doc->GetDocumentFonts(&error);
    // The damaged font still counts and has an empty name, which sorts before the others. The two
    // good fonts keep their names, and the error record tells that something went wrong.
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QString());
    EXPECT_EQ(names.mid(1), (QStringList{QStringLiteral("DejaVuSans"), QStringLiteral("Helvetica")}));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(FontsTest, SystemFontsAreLoggedOneLineEachInOrder)
{
    const auto doc = OpenCopy(FourPages(QStringLiteral("nofonts"), ""));
    MessagesLogger* logger = MessagesLogger::GetInstance();
    std::FILE* log = logger->GetMessagesLogger();
    if (!log)
        GTEST_SKIP() << "no log file";
    // The log is written through a buffered C stream. Flushing first puts older lines into the
    // file, so that the size taken below marks where this test's lines begin.
    std::fflush(log);
    QFile file(MessagesLogger::GetLogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 start = file.size();
    Error none;
    const QStringList names = doc->GetSystemFonts(&none);
    EXPECT_TRUE(none.IsEmpty());
    // Without this the last lines could still be in the buffer, and the list read from the file
    // would be too short.
    std::fflush(log);
    file.seek(start);
    QStringList logged;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const int at = line.indexOf(QStringLiteral("Font, Name: "));
        // Other lines may be logged in between and are passed over. The name ends at the two
        // spaces before "Path: ", so a name with single spaces stays whole.
        if (at >= 0)
            logged << line.mid(at + 13).section(QStringLiteral("  Path: "), 0, 0);
    }
    // Two empty lists would be equal, so the comparison below proves something only if there are
    // names.
    EXPECT_FALSE(names.isEmpty());
    EXPECT_EQ(logged, names);
}

} // namespace
