// PDF documents and pages over the engines: geometry against pdfinfo and
// qpdf, renders against pdftoppm, opening and saving, undo, and hostile
// files that must end in KWB::Error only.
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Util/Model/AbortEventFactory.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/Geometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

// The rectangle arrives with corners in its fields, so width() and height() hold x2 and y2, not
// sizes. FlipY turns the corners into a scene rectangle with y negated: corners 10 100 510 700
// become x 10, y -700, width 500, height 600. Passing an ordinary x, y, width, height rectangle
// here gives wrong results.
QRectF PdfInfoToScene(const QRectF& box) // x1 y1 x2 y2 packed in a QRectF
{
    DOD::DAL::RectangleDoubles r;
    r.x1 = box.x(), r.y1 = box.y(), r.x2 = box.width(), r.y2 = box.height();
    return Util::FlipY(r);
}

// The margin of 0.01 absorbs the rounding in pdfinfo's printed numbers, which have two decimals.
// The label tells in a failure which box was compared.
void ExpectNear(const QRectF& a, const QRectF& b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), 0.01) << what;
    EXPECT_NEAR(a.y(), b.y(), 0.01) << what;
    EXPECT_NEAR(a.width(), b.width(), 0.01) << what;
    EXPECT_NEAR(a.height(), b.height(), 0.01) << what;
}

TEST_F(DocumentTest, PageGeometryAgreesWithPdfinfoAndQpdf)
{
    // A fixture that could not be built comes back as an empty string, so one missing tool skips
    // the whole test instead of failing it on a bad path.
    const QStringList files{LetterA4Pdf(), RotatedPdf(), CropBoxPdf(), UserUnitPdf()};
    if (files.contains(QString()) || !HasProgram("pdfinfo") || !HasProgram("qpdf"))
        GTEST_SKIP() << "gs, qpdf or pdfinfo missing";
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const auto doc = OpenPdf(path);
        const int count = PdfInfoPageCount(path);
        // This must stop the test when it fails: the loop below takes its page numbers from
        // pdfinfo's count and would otherwise ask for pages the document does not have.
        ASSERT_EQ(int(doc->GetPageCount()), count);
        for (int n = 1; n <= count; ++n) {
            PdfInfoPage info;
            ASSERT_TRUE(PdfInfo(path, n, info));
            const auto page = doc->GetPdfPage(quint32(n));
            ExpectNear(page->GetMediaBox(), PdfInfoToScene(info.media), "media box");
            ExpectNear(page->GetCropBox(), PdfInfoToScene(info.crop), "crop box");
            EXPECT_EQ(int(page->GetRotation()), info.rotation);
            EXPECT_EQ(page->GetPageNo(), quint32(n));
        }
    }
    // The user unit as qpdf reads it.
    QByteArray json;
    ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), UserUnitPdf()}, &json));
    // This checks the fixture, not the library: qpdf confirms that the file holds a user unit of 2
    // before the wrapper is expected to report it.
    ASSERT_TRUE(json.contains("\"/UserUnit\": 2"));
    const auto unitDoc = OpenPdf(UserUnitPdf());
    const auto unit = unitDoc->GetPage(1);
    EXPECT_EQ(unit->GetPointsInUnit(), 2.0);
    // A point is 1/72 inch, so a unit of 2 points is 2/72, about 0.0278 inch.
    EXPECT_DOUBLE_EQ(unit->GetInchesInUnit(), 2.0 / 72);
    // Page 2 of the rotated copy is A4 turned: 90 degrees, boxes unturned.
    const auto rotatedDoc = OpenPdf(RotatedPdf());
    const auto rotated = rotatedDoc->GetPage(2);
    EXPECT_EQ(rotated->GetRotation(), 90u);
}

TEST_F(DocumentTest, PagesCompareByIdentityAndBadNumbersThrowWithTheLockFree)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    // Two requests for page 1 give separate objects, so pointer comparison says nothing about
    // whether two pages are the same one. The operators are called on the pages themselves and
    // have to compare what they stand for.
    const auto a = doc->GetPage(1), b = doc->GetPage(1), c = doc->GetPage(2);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a != *b);
    EXPECT_FALSE(*a == *c);
    EXPECT_TRUE(*a != *c);
    EXPECT_EQ(a->GetPageType(), 0);
    EXPECT_EQ(doc->GetType(), 0);

    // Pages of different document kinds must be unequal although both are page 1. The question is
    // put from both sides, because the comparison may depend on which page stands on the left.
    std::unique_ptr<TextDocument> text(TextDocument::CreateNew(TextFile("tabs"), nullptr));
    const auto t = text->GetPage(1);
    EXPECT_FALSE(*a == *t);
    EXPECT_TRUE(*a != *t);
    EXPECT_FALSE(*t == *a);

    // Pages count from 1, so the numbers just outside the range are 0 and the count plus one,
    // which is 3 for this two-page file.
    for (quint32 bad : {0u, doc->GetPageCount() + 1}) {
        try {
            doc->GetPage(bad);
            ADD_FAILURE() << "page " << bad << " was made";
        } catch (const Error& error) {
            EXPECT_EQ(LastCode(error), ERR_OUT_OF_RANGE) << bad;
        } catch (...) {
            ADD_FAILURE() << "another exception type for page " << bad;
        }
        // A fresh thread finds the lock free.
        PdfDocument* raw = doc.get();
        bool locked = false;
        // The probe needs its own thread, since on this one a nested TryLock could succeed
        // although a throw had left the lock held. The thread that took the lock also gives it
        // back, and join ensures that the result is written before it is read.
        std::thread([&] {
            locked = raw->GetDODDocument()->TryLock();
            if (locked)
                raw->GetDODDocument()->Unlock();
        }).join();
        EXPECT_TRUE(locked);
        EXPECT_FALSE(doc->IsLockedByCurrentThread());
    }
}

TEST_F(DocumentTest, LockSignalsOnEveryNestedCall)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    // The document's lock nests, and its signals report calls, not changes of state: two Lock
    // calls and two Unlock calls give two of each signal. A listener that needs the outermost call
    // has to count for itself.
    QSignalSpy about(doc.get(), &PdfDocument::AboutToGetLocked), locked(doc.get(), &PdfDocument::Locked),
        unlocked(doc.get(), &PdfDocument::Unlocked);
    doc->Lock();
    doc->Lock();
    EXPECT_TRUE(doc->IsLockedByCurrentThread());
    doc->Unlock();
    doc->Unlock();
    EXPECT_FALSE(doc->IsLockedByCurrentThread());
    EXPECT_EQ(about.count(), 2);
    EXPECT_EQ(locked.count(), 2);
    EXPECT_EQ(unlocked.count(), 2);
}

TEST_F(DocumentTest, OnlyALockThatWaitsAnnouncesTheWait)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    PdfDocument* raw = doc.get();
    // Counted on the emitting thread (direct connections).
    std::atomic<int> waits{0}, lockedAfterWait{0}, about{0};
    QObject::connect(raw, &PdfDocument::AboutToWaitForLock, [&] { ++waits; });
    QObject::connect(raw, &PdfDocument::LockedAfterWait, [&] { ++lockedAfterWait; });
    QObject::connect(raw, &PdfDocument::AboutToGetLocked, [&] { ++about; });
    // Tells whether another thread could take the library's own lock at this moment. It gives the
    // lock back at once, so asking does not change what the following lines see.
    const auto libraryFree = [&] {
        bool free = false;
        std::thread([&] {
            free = raw->GetDODDocument()->TryLock();
            if (free)
                raw->GetDODDocument()->Unlock();
        }).join();
        return free;
    };

    // Free: taken at once, nested by counting, the library's lock inside.
    doc->Lock();
    doc->Lock();
    EXPECT_FALSE(libraryFree());
    doc->Unlock();
    // One Unlock after two Lock calls leaves the library's lock held; it is released with the last
    // Unlock, as the check after the second one shows.
    EXPECT_FALSE(libraryFree());
    EXPECT_TRUE(doc->IsLockedByCurrentThread());
    doc->Unlock();
    EXPECT_TRUE(libraryFree());
    EXPECT_EQ(about.load(), 2);
    // An uncontended or nested Lock raises AboutToGetLocked but not AboutToWaitForLock, so a
    // listener showing a wait is not disturbed by ordinary locking.
    EXPECT_EQ(waits.load(), 0);

    // Held by another thread: the second thread announces its wait, then
    // gets the lock once the first lets go.
    std::promise<void> held, release;
    std::thread holder([&] {
        raw->Lock();
        held.set_value();
        release.get_future().wait();
        raw->Unlock();
    });
    held.get_future().wait();
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        raw->Lock();
        got = raw->IsLockedByCurrentThread();
        raw->Unlock();
    });
    // The holder may be released only after this. Were it released earlier, the waiter could find
    // the lock free, take it without waiting and leave the count at 0.
    ASSERT_TRUE(WaitFor([&] { return waits.load() == 1; }));
    // The holder still owns the lock here, so the waiter has announced its wait but cannot have
    // come past its Lock call.
    EXPECT_FALSE(got.load());
    release.set_value();
    holder.join();
    waiter.join();
    EXPECT_TRUE(got.load());
    EXPECT_EQ(waits.load(), 1);
    EXPECT_EQ(lockedAfterWait.load(), 1);
    // Two nested calls on the test thread, one by the holder and one by the waiter make four. The
    // waiter's call counts once, whether or not it had to wait.
    EXPECT_EQ(about.load(), 4);
    EXPECT_TRUE(libraryFree());
    EXPECT_FALSE(doc->IsLockedByCurrentThread());
}

TEST_F(DocumentTest, RendersAgreeWithPdftoppm)
{
    const QString rotated = RotatedPdf();
    const QStringList files{LetterA4Pdf(), rotated, CropBoxPdf(), UserUnitPdf()};
    if (files.contains(QString()) || !HasProgram("pdftoppm"))
        GTEST_SKIP() << "gs, qpdf or pdftoppm missing";
    // Render applies no rotation: the reference is the same file turned back.
    const QString unturned = QDir(FixtureDir()).filePath(QStringLiteral("unturned.pdf"));
    // The absolute rotation 0 over pages 1 to z, the last page, clears the page rotation and
    // leaves the content as it is. pdftoppm applies a page's rotation, so the rotated file itself
    // would give turned references that Render does not match.
    ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"), {rotated, QStringLiteral("--rotate=0:1-z"), unturned}));
    // This list runs parallel to the files above and is read with the same index. Only the rotated
    // file has a different reference; a fixture added to one list needs its partner at the same
    // place in the other.
    const QString references[] = {files[0], unturned, files[2], files[3]};
    // The folder has to exist before the loop, because QImage::save does not create folders and a
    // failed comparison would leave no picture to look at.
    QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/kwb-review"));
    for (int f = 0; f < files.size(); ++f) {
        const auto doc = OpenPdf(files[f]);
        for (quint32 n = 1; n <= doc->GetPageCount(); ++n) {
            for (int dpi : {72, 150}) {
                SCOPED_TRACE(files[f].toStdString() + " page " + std::to_string(n) + " dpi " + std::to_string(dpi));
                TestSupport::Image reference;
                ASSERT_TRUE(Pdftoppm(references[f], int(n), dpi, reference));
                // Our image takes its size from the reference, so a different rounding of the page
                // size at 72 or 150 dpi cannot make the two images incomparable.
                const QImage ours = RenderPage(*doc, n, QSize(int(reference.width), int(reference.height)));
                const TestSupport::Comparison c = TestSupport::CompareImages(ToTestImage(ours), reference);
                EXPECT_TRUE(c.agrees) << c.Describe();
                if (!c.agrees)
                    ours.save(
                        QStringLiteral(CORVANTA_BINARY_DIR "/kwb-review/render-%1-%2-%3.png").arg(f).arg(n).arg(dpi));
            }
        }
    }
}

TEST_F(DocumentTest, RenderBoxesDrawOnlyTheirAreas)
{
    const QString path = CropBoxPdf(); // crop 300 x 390: red at its lower left, blue at its upper right
    const auto doc = OpenPdf(path);
    // The image has one pixel for each unit of the crop box, so page coordinates turn into pixels
    // without scaling: column = x - 50 and row = 450 - y.
    const QSize size(300, 390);
    // A colour that the page does not contain. A pixel that still has it after rendering was not
    // drawn, which white could not show, as the paper is white too.
    const QColor marker(10, 200, 30);
    // Each call starts from a fresh marker-filled image and holds the document's lock while
    // rendering. An empty list of boxes stands for the whole page.
    auto render = [&](const QList<QRectF>& boxes) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(marker);
        const auto page = doc->GetPage(1);
        ScopedLock lock(doc.get());
        page->Render(image, nullptr, boxes, false);
        return image;
    };
    // Page space: the crop box is x 50..350, y 60..450; scene y is negated.
    const QImage two = render({QRectF(50, -110, 100, 50), QRectF(300, -450, 50, 50)});
    const QImage whole = render({});
    int changedOutside = 0, markerInside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // The first box covers page x 50 to 150 and y 60 to 110, which is columns 0 to 99 and
            // rows 340 to 389. The second covers x 300 to 350 and y 400 to 450, which is columns
            // 250 to 299 and rows 0 to 49.
            const bool inFirst = x < 100 && y >= 340;
            const bool inSecond = x >= 250 && y < 50;
            const QColor c = two.pixelColor(x, y);
            if (!inFirst && !inSecond && c != marker)
                ++changedOutside;
            // Counts pixels inside the boxes whose colour differs from the whole-page render,
            // whatever that colour is. Drawing by boxes has to give the same picture as drawing
            // everything, apart from the edges.
            if ((inFirst || inSecond) && c != whole.pixelColor(x, y))
                ++markerInside;
        }
    // Box edges may spill into neighbouring pixels, so a limited number of changes is accepted: 2
    // * (300 + 390) = 1380 of the 117000 pixels. Drawing the whole page would go far beyond that.
    EXPECT_LE(changedOutside, 2 * (size.width() + size.height())); // edge pixels of the two boxes
    EXPECT_LE(markerInside, 2 * 300);
    EXPECT_EQ(two.pixelColor(150, 200), marker);
    EXPECT_EQ(two.pixelColor(20, 370), whole.pixelColor(20, 370));
    // These three pixels show that the whole render really has content: red at the lower left,
    // blue at the upper right and white paper between. Without them two equally blank renders
    // would pass the comparison above.
    EXPECT_EQ(whole.pixelColor(20, 370), QColor(255, 0, 0));
    EXPECT_EQ(whole.pixelColor(280, 20), QColor(0, 0, 255));
    EXPECT_EQ(whole.pixelColor(150, 200), QColor(255, 255, 255));
    // A box of zero width but some height is a box, not the whole page.
    const QImage thin = render({QRectF(200, -400, 0, 100)});
    EXPECT_EQ(thin.pixelColor(20, 370), marker);
    EXPECT_EQ(thin.pixelColor(150, 200), marker);
}

TEST_F(DocumentTest, RenderRefusesImagesOfAnotherFormat)
{
    const auto doc = OpenPdf(CropBoxPdf());
    const auto page = doc->GetPage(1);
    // A null image, one with four bytes per pixel and one with a single byte per pixel are refused
    // with the same code. The lock sits inside the try block, so it is released before the error
    // is examined.
    for (QImage image : {QImage(), QImage(20, 20, QImage::Format_ARGB32), QImage(20, 20, QImage::Format_Grayscale8)}) {
        try {
            ScopedLock lock(doc.get());
            page->Render(image, nullptr, {}, false);
            ADD_FAILURE() << "rendered into format " << image.format();
        } catch (const Error& error) {
            EXPECT_EQ(LastCode(error), ERR_WRONG_PARAM);
        }
    }
    // An abort event of the other kind renders without abort.
    QImage image(30, 39, QImage::Format_RGB888);
    image.fill(Qt::black);
    const IAbortEvent::Ptr textEvent = std::make_shared<TextAbortEvent>();
    // The event is signalled before the render starts. Had Render taken notice of it, the call
    // would throw and the check for a white pixel would not be reached.
    textEvent->Signal();
    {
        ScopedLock lock(doc.get());
        page->Render(image, textEvent, {}, false);
    }
    EXPECT_EQ(image.pixelColor(15, 20), QColor(Qt::white));
}

TEST_F(DocumentTest, HeavyRenderAbortsFromAnotherThread)
{
    const auto doc = OpenPdf(HeavyPdf());
    const auto page = doc->GetPage(1);
    const IAbortEvent::Ptr abort(AbortEventFactory::GetAbortEvent(page));
    // The factory has to choose the kind of event that fits the page. A PDF render does not react
    // to another kind, so the rest of this test depends on it.
    ASSERT_TRUE(dynamic_cast<PdfAbortEvent*>(abort.get()));
    std::atomic<bool> started{false};
    // The outcome comes back as one number: -1 for a finished render, -2 for a foreign exception,
    // otherwise the error's last code. The lock is taken and released on the rendering thread
    // itself.
    auto result = std::async(std::launch::async, [&]() -> int {
        QImage image(612, 792, QImage::Format_RGB888);
        try {
            ScopedLock lock(doc.get());
            // Set with the lock held and right before Render. The signal can therefore arrive
            // shortly before drawing begins or in the middle of it, and both must be handled.
            started = true;
            page->Render(image, abort, {}, false);
            return -1;
        } catch (const Error& error) {
            return int(LastCode(error));
        } catch (...) {
            return -2;
        }
    });
    while (!started)
        std::this_thread::yield();
    abort->Signal();
    // The watchdog: a render that never stops fails instead of hanging.
    ASSERT_EQ(result.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    const int code = result.get();
    // A render may finish before the signal lands; it must then have drawn.
    EXPECT_TRUE(code == ERR_ABORTED || code == -1) << code;
    EXPECT_NE(code, -2);
    // Signalled before the start, it always aborts.
    QImage image(612, 792, QImage::Format_RGB888);
    try {
        ScopedLock lock(doc.get());
        page->Render(image, abort, {}, false);
        ADD_FAILURE() << "a signalled event did not abort";
    } catch (const Error& error) {
        EXPECT_EQ(LastCode(error), ERR_ABORTED);
    }
}

TEST_F(DocumentTest, OpeningPathsAndPasswords)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty() || EncryptedPdf("aes256").isEmpty())
        GTEST_SKIP() << "gs or qpdf missing";
    {
        // A file opened in the ordinary way is its own file path, has no source or temporary path
        // and counts as unmodified.
        const auto doc = OpenPdf(path);
        EXPECT_EQ(doc->GetFilePath(), path);
        EXPECT_TRUE(doc->GetSourceFilePath().isEmpty());
        EXPECT_TRUE(doc->GetTempFilePath().isEmpty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetFileName(), QStringLiteral("lettera4.pdf"));
        Error error;
        EXPECT_FALSE(doc->IsEncrypted(&error));
        EXPECT_TRUE(error.IsEmpty());
    }
    {
        // A created document: no probe, no copy.
        const QString made = QDir(FixtureDir()).filePath(QStringLiteral("made.pdf"));
        QFile::remove(made);
        ASSERT_TRUE(QFile::copy(path, made));
        // The non-empty second argument makes this a created document. The PDF on disk is then its
        // temporary file, the file path stays empty until a save, and the document counts as
        // modified before any edit.
        std::unique_ptr<PdfDocument> doc(PdfDocument::CreateNew(made, QStringLiteral("scan.jpg"), QString(), nullptr));
        EXPECT_TRUE(doc->GetFilePath().isEmpty());
        EXPECT_EQ(doc->GetSourceFilePath(), QStringLiteral("scan.jpg"));
        EXPECT_EQ(doc->GetTempFilePath(), made);
        EXPECT_TRUE(doc->IsModified());
    }
    {
        // A missing path creates nothing and fails.
        const QString missing = QDir(FixtureDir()).filePath(QStringLiteral("missing.pdf"));
        EXPECT_THROW(OpenPdf(missing), Error);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    for (const char* kind : {"rc4", "aes128", "aes256"}) {
        SCOPED_TRACE(kind);
        const QString locked = EncryptedPdf(kind);
        // A wrong password and no password give the same code, so a caller can react to both in
        // one place. The code must stay the same for the three kinds of encryption.
        for (const QString& wrong : {QStringLiteral("wrong"), QString()}) {
            try {
                OpenPdf(locked, wrong);
                ADD_FAILURE() << "opened with a wrong password";
            } catch (const Error& error) {
                EXPECT_EQ(LastCode(error), ERR_PDF_WRONG_PASSWORD);
            }
        }
        const auto doc = OpenPdf(locked, QStringLiteral("secret"));
        EXPECT_EQ(doc->GetPageCount(), 2u);
        EXPECT_TRUE(doc->IsEncrypted(nullptr));
    }
}

TEST_F(DocumentTest, SaveToReplacesOnlyWhenComplete)
{
    const QString source = LetterA4Pdf();
    if (source.isEmpty() || !HasProgram("qpdf") || !HasProgram("pdfinfo"))
        GTEST_SKIP() << "gs, qpdf or pdfinfo missing";
    const QString dir = FixtureDir();
    const QString made = QDir(dir).filePath(QStringLiteral("created.pdf"));
    QFile::remove(made);
    ASSERT_TRUE(QFile::copy(source, made));
    std::unique_ptr<PdfDocument> doc(PdfDocument::CreateNew(made, QStringLiteral("image.png"), QString(), nullptr));
    QSignalSpy renamed(doc.get(), &PdfDocument::FilePathNameChanged);

    // Below a regular file: fails, nothing changes.
    const QString below = QDir(dir).filePath(QStringLiteral("lettera4.pdf/x.pdf"));
    Error error;
    doc->SaveTo(below, &error);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(renamed.count(), 0);
    EXPECT_TRUE(doc->GetFilePath().isEmpty());
    // After the failure the temporary file is still the document's only storage. It must stay on
    // disk and stay known to the document, or a second attempt would have nothing to save from.
    EXPECT_EQ(doc->GetTempFilePath(), made);
    EXPECT_EQ(doc->GetSourceFilePath(), QStringLiteral("image.png"));
    EXPECT_TRUE(QFileInfo::exists(made));

    // To a new path.
    const QString target = QDir(dir).filePath(QStringLiteral("saved.pdf"));
    QFile::remove(target);
    Error none;
    doc->SaveTo(target, &none);
    ASSERT_TRUE(none.IsEmpty()) << KWB::Util::GetCompleteErrorDescription(none, true).toStdString();
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), target);
    // A successful first save turns the created document into an ordinary one: the target becomes
    // its file path, the source and temporary paths are cleared, and the temporary file is
    // deleted.
    EXPECT_EQ(doc->GetFilePath(), target);
    EXPECT_TRUE(doc->GetSourceFilePath().isEmpty());
    EXPECT_TRUE(doc->GetTempFilePath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}));
    EXPECT_EQ(PdfInfoPageCount(target), 2);
    QByteArray encryption;
    RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), target}, &encryption);
    EXPECT_TRUE(encryption.contains("File is not encrypted")) << encryption.constData();
    // The names start with a dot, so QDir leaves them out unless Hidden is given, and the check
    // would then pass with such files still lying there.
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral(".~saved.pdf.*")}, QDir::Hidden | QDir::Files).isEmpty());

    // A following edit and Save change that file.
    Error rotateError;
    doc->GetPage(1)->SetRotation(90, &rotateError);
    EXPECT_TRUE(rotateError.IsEmpty());
    doc->Save();
    PdfInfoPage info;
    ASSERT_TRUE(PdfInfo(target, 1, info));
    EXPECT_EQ(info.rotation, 90);

    // Onto its own file.
    doc->SaveTo(target, &none);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}));
    EXPECT_EQ(PdfInfoPageCount(target), 2);
    ASSERT_TRUE(PdfInfo(target, 1, info));
    EXPECT_EQ(info.rotation, 90);
    EXPECT_EQ(doc->GetPageCount(), 2u);
}

// Save As through a link (from another folder, or to a file not there
// yet) replaces or makes the file the link leads to, in that file's folder,
// and the link stays a link; the old file's permission bits stay, a new file
// gets the umask's; no other entry appears in either folder, and the next
// Save goes to the same file. A Save As that fails (a folder at the path)
// leaves every file as it was, names why, and the document on its own file,
// where the next Save writes.
TEST_F(DocumentTest, SaveAsFollowsLinksKeepsModesAndAFailureLeavesTheDocumentOnItsFile)
{
    const QString source = LetterA4Pdf();
    if (source.isEmpty() || !HasProgram("qpdf") || !HasProgram("pdfinfo"))
        GTEST_SKIP() << "gs, qpdf or pdfinfo missing";
    // System is needed for the case of a link to no file yet: QDir counts a dangling link as a
    // system entry and would otherwise omit it from the listing.
    const auto listing = [](const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Case {
        const char* name;
        const char* chosen; // the path given to Save As, below the case's folder
        // The link text is relative and is resolved from the link's own folder: there/link.pdf
        // holding ../here/target.pdf leads to here/target.pdf. Code resolving it from the current
        // folder would miss the target.
        const char* link;   // what `chosen` holds as a link, empty for none
        bool exists;        // here/target.pdf is there before
    };
    const Case cases[] = {
        {"a link from another folder", "there/link.pdf", "../here/target.pdf", true},
        {"a link to no file yet", "there/link.pdf", "../here/target.pdf", false},
        {"a new file", "here/target.pdf", "", false},
        {"an existing file", "here/target.pdf", "", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = QDir(FixtureDir()).filePath(QStringLiteral("save-as-%1").arg(round++));
        QDir(base).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/here")));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/there")));
        const QString opened = base + QStringLiteral("/opened.pdf");
        ASSERT_TRUE(QFile::copy(source, opened));
        const QString target = base + QStringLiteral("/here/target.pdf");
        const QString chosen = base + QLatin1Char('/') + QLatin1String(c.chosen);
        if (c.exists) {
            ASSERT_TRUE(QFile::copy(source, target));
            // 0640 differs from the 0644 that a new file gets under the common umask 022, so a
            // replacement that forgot the old mode would show.
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        }
        if (*c.link) {
            ASSERT_EQ(::symlink(c.link, QFile::encodeName(chosen).constData()), 0);
        }
        // Stays zeroed when the target does not exist, since stat then fails. It is read below
        // only in the cases that put a file there.
        struct stat old {};
        ::stat(QFile::encodeName(target).constData(), &old);
        const QStringList hereBefore = listing(base + QStringLiteral("/here"));
        const QStringList thereBefore = listing(base + QStringLiteral("/there"));

        std::unique_ptr<PdfDocument> doc(PdfDocument::CreateNew(opened, QString(), QString(), nullptr));
        Error rotateError;
        // The rotation marks the document's content: finding 90 degrees in the target later proves
        // that the edited document was written and not the source copied again.
        doc->GetPage(1)->SetRotation(90, &rotateError);
        ASSERT_TRUE(rotateError.IsEmpty());
        Error error;
        doc->SaveTo(chosen, &error);
        ASSERT_TRUE(error.IsEmpty()) << KWB::Util::GetCompleteErrorDescription(error, true).toStdString();
        // The document keeps the path the user chose, even when that is a link, and not the path
        // of the file behind it.
        EXPECT_EQ(doc->GetFilePath(), chosen);
        struct stat now {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &now), 0);
        // The mask 07777 strips the file type from st_mode and leaves the permission bits. With
        // umask 022 a new file is expected to have 0666 & ~022 = 0644.
        EXPECT_EQ(now.st_mode & 07777, c.exists ? 0640u : (0666u & ~mask));
        if (c.exists) {
            // A different inode number shows that a new file took the old one's place. Writing
            // into the existing file would have kept the number.
            EXPECT_NE(now.st_ino, old.st_ino);
        }
        EXPECT_EQ(QFileInfo(chosen).isSymLink(), *c.link != '\0');
        PdfInfoPage info;
        // pdfinfo reads the target by its own path, not through the chosen one, so a link replaced
        // by a regular file cannot hide that the target was left unchanged.
        ASSERT_TRUE(PdfInfo(target, 1, info));
        EXPECT_EQ(info.rotation, 90);
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}));
        // The expected listing is the one from before plus the target if it was new. A leftover
        // temporary file, hidden or not, would make the comparison fail.
        QStringList hereAfter = hereBefore;
        if (!hereAfter.contains(QStringLiteral("target.pdf")))
            hereAfter << QStringLiteral("target.pdf");
        EXPECT_EQ(listing(base + QStringLiteral("/here")), hereAfter);
        EXPECT_EQ(listing(base + QStringLiteral("/there")), thereBefore);

        // The next Save goes to the same file, by the same rules.
        doc->GetPage(1)->SetRotation(180, &rotateError);
        doc->Save();
        ASSERT_TRUE(PdfInfo(target, 1, info));
        EXPECT_EQ(info.rotation, 180);
        EXPECT_EQ(QFileInfo(chosen).isSymLink(), *c.link != '\0');
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, c.exists ? 0640u : (0666u & ~mask));
        EXPECT_EQ(listing(base + QStringLiteral("/here")), hereAfter);
        EXPECT_EQ(listing(base + QStringLiteral("/there")), thereBefore);
    }

    // A folder at the path: refused with its reason, nothing changed, and
    // the document still saves into its own file.
    const QString base = QDir(FixtureDir()).filePath(QStringLiteral("save-as-folder"));
    QDir(base).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/taken.pdf")));
    const QString opened = base + QStringLiteral("/opened.pdf");
    ASSERT_TRUE(QFile::copy(source, opened));
    QFile original(opened);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The bytes are taken before the document opens the file, so the later comparison finds even a
    // change that leaves the PDF readable.
    const QByteArray bytes = original.readAll();
    original.close();
    std::unique_ptr<PdfDocument> doc(PdfDocument::CreateNew(opened, QString(), QString(), nullptr));
    QSignalSpy renamed(doc.get(), &PdfDocument::FilePathNameChanged);
    Error rotateError;
    doc->GetPage(1)->SetRotation(90, &rotateError);
    Error error;
    doc->SaveTo(base + QStringLiteral("/taken.pdf"), &error);
    ASSERT_FALSE(error.IsEmpty());
    EXPECT_TRUE(KWB::Util::GetCompleteErrorDescription(error, true).contains(base + QStringLiteral("/taken.pdf")))
        << KWB::Util::GetCompleteErrorDescription(error, true).toStdString();
    EXPECT_EQ(renamed.count(), 0);
    EXPECT_EQ(doc->GetFilePath(), opened);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
    original.close();
    EXPECT_EQ(listing(base), (QStringList{QStringLiteral("opened.pdf"), QStringLiteral("taken.pdf")}));
    EXPECT_TRUE(listing(base + QStringLiteral("/taken.pdf")).isEmpty());
    // The rotation was made before the failed SaveTo and has to survive it. This Save writes it
    // into the document's own file, which shows that the failure did not switch the document to
    // the other path.
    doc->Save();
    PdfInfoPage info;
    ASSERT_TRUE(PdfInfo(opened, 1, info));
    EXPECT_EQ(info.rotation, 90);
    EXPECT_EQ(listing(base), (QStringList{QStringLiteral("opened.pdf"), QStringLiteral("taken.pdf")}));
}

TEST_F(DocumentTest, SnapshotUndoAndRedoOfARotation)
{
    const QString source = LetterA4Pdf();
    if (source.isEmpty())
        GTEST_SKIP() << "gs missing";
    const QString copy = QDir(FixtureDir()).filePath(QStringLiteral("undo.pdf"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(source, copy));
    // QFile::copy carries the source's permissions over, so the copy of a read-only fixture would
    // be read-only too. The owner's write bit is added because this test edits the document.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    const auto doc = OpenPdf(copy);
    try {
        doc->Undo(true);
        ADD_FAILURE() << "undo with nothing to undo";
    } catch (const Error& error) {
        EXPECT_FALSE(error.IsEmpty());
    }
    // The snapshot comes before the edit, as it is the state Undo goes back to. The page is
    // fetched anew at each step, so the angle is read from the document and not from a page object
    // made earlier.
    doc->TakeSnapshot();
    doc->GetPage(1)->SetRotation(180, nullptr);
    EXPECT_EQ(doc->GetPage(1)->GetRotation(), 180u);
    doc->Undo(true);
    EXPECT_EQ(doc->GetPage(1)->GetRotation(), 0u);
    doc->Redo();
    EXPECT_EQ(doc->GetPage(1)->GetRotation(), 180u);
    // A rotation that is no multiple of 90 fills the record.
    Error error;
    // An angle that cannot be used is reported through the error record; an exception here would
    // fail the test.
    doc->GetPage(2)->SetRotation(45, &error);
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(DocumentTest, BoxAndUserUnitSettersWriteThroughTheFlip)
{
    const QString copy = QDir(FixtureDir()).filePath(QStringLiteral("setters.pdf"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(CropBoxPdf(), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    {
        const auto doc = OpenPdf(copy);
        const auto page = doc->GetPdfPage(1);
        page->SetMediaBox(QRectF(0, -792, 612, 792));
        // The setters take scene rectangles. Top -700 and height 600 reach down to -100, so the
        // file must receive y from 100 to 700, and x from 10 to 510, as pdfinfo confirms below.
        page->SetCropBox(QRectF(10, -700, 500, 600));
        page->SetPointsInUnit(3);
        EXPECT_EQ(page->GetMediaBox(), QRectF(0, -792, 612, 792));
        EXPECT_EQ(page->GetCropBox(), QRectF(10, -700, 500, 600));
        EXPECT_EQ(page->GetPointsInUnit(), 3.0);
        doc->Save();
    }
    PdfInfoPage info;
    if (!PdfInfo(copy, 1, info))
        GTEST_SKIP() << "pdfinfo missing";
    EXPECT_EQ(info.media, QRectF(0, 0, 612, 792)); // x1 y1 x2 y2
    EXPECT_EQ(info.crop, QRectF(10, 100, 510, 700));
}

// Files a hostile or broken producer might write.
std::vector<std::pair<const char*, QByteArray>> HostileFiles()
{
    const QByteArray good = OnePagePdf("/MediaBox [0 0 200 200]", "0 0 1 rg 10 10 50 50 re f");
    std::vector<std::pair<const char*, QByteArray>> files;
    files.push_back({"not a pdf", "This is plain text, not a PDF at all.\n"});
    files.push_back({"empty", QByteArray()});
    files.push_back({"cut in half", good.left(good.size() / 2)});
    QByteArray badXref = good;
    // This entry is for an object starting at byte 9, right behind the header; the new offset
    // points elsewhere. If the text is not found, replace changes nothing and the case would
    // silently test a good file.
    badXref.replace("0000000009 00000 n", "0000009999 00000 n");
    files.push_back({"wrong cross-reference table", badXref});
    // Node 2 lists itself among its own children, so a walk through the tree that does not
    // remember visited nodes would not end.
    files.push_back({"page-tree cycle",
                     BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"})});
    // The tree claims a million pages but has one, so code that trusts the count would reserve
    // space for, or ask for, pages that do not exist.
    files.push_back({"count of a million",
                     BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1000000 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"})});
    files.push_back({"rotate 45", OnePagePdf("/MediaBox [0 0 200 200] /Rotate 45", "0 0 1 rg 10 10 50 50 re f")});
    files.push_back({"media box of strings", OnePagePdf("/MediaBox [(a) (b) (c) (d)]", "0 0 1 rg 10 10 50 50 re f")});
    files.push_back({"user unit 0", OnePagePdf("/MediaBox [0 0 200 200] /UserUnit 0", "0 0 1 rg 10 10 50 50 re f")});
    files.push_back({"user unit -1", OnePagePdf("/MediaBox [0 0 200 200] /UserUnit -1", "0 0 1 rg 10 10 50 50 re f")});
    // The length claims 2 to the power of 30 bytes where two follow, and those two are not valid
    // compressed data. Reserving memory by the claim, or reading that far, must not bring the
    // program down.
    files.push_back({"stream claiming a gigabyte",
                     BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                               "<< /Length 1073741824 /Filter /FlateDecode >>\nstream\nxx\nendstream"})});
    return files;
}

TEST_F(DocumentTest, HostileFilesEndInKWBErrorsOnly)
{
    int i = 0;
    for (const auto& file : HostileFiles()) {
        SCOPED_TRACE(file.first);
        const QString path = WriteFixture(QStringLiteral("hostile-%1.pdf").arg(i++), file.second);
        const auto start = std::chrono::steady_clock::now();
        // Runs one step and accepts either success or a KWB error, since both are proper answers
        // to a damaged file. Another exception type fails the test and names the step, and the
        // remaining steps still run.
        auto guarded = [&](const char* step, const std::function<void()>& call) {
            try {
                call();
            } catch (const Error&) {
            } catch (...) {
                ADD_FAILURE() << step << ": an exception of another type";
            }
        };
        std::unique_ptr<PdfDocument> doc;
        guarded("open", [&] { doc.reset(PdfDocument::CreateNew(path, QString(), QString(), nullptr)); });
        // Refusing the file at opening is a valid result, and there is then no document to try the
        // other calls on.
        if (!doc)
            continue;
        Error error;
        // This call and the page count below run without the guard: once a document is open they
        // have to answer without throwing, whatever the file contains.
        doc->IsEncrypted(&error);
        const quint32 count = doc->GetPageCount();
        // At most three pages are tried, so a file that claims a million pages does not stretch
        // the loop. A count of 0 skips it.
        for (quint32 n = 1; n <= std::min<quint32>(count, 3); ++n) {
            std::shared_ptr<IPage> page;
            guarded("page", [&] { page = doc->GetPage(n); });
            if (!page)
                continue;
            page->GetPageNo();
            page->GetRotation();
            page->GetPointsInUnit();
            page->GetInchesInUnit();
            QRectF crop;
            guarded("media box", [&] { page->GetMediaBox(); });
            guarded("crop box", [&] { crop = page->GetCropBox(); });
            guarded("render", [&] {
                QImage image(100, 100, QImage::Format_RGB888);
                // The lock lives inside the guarded call, so a render that throws releases it
                // before the next step needs the document.
                ScopedLock lock(doc.get());
                page->Render(image, nullptr, {}, false);
            });
            Error rotation;
            page->SetRotation(90, &rotation);
        }
        guarded("page past the count", [&] { doc->GetPage(count + 1); });
        guarded("snapshot", [&] { doc->TakeSnapshot(); });
        // Undo follows the snapshot even if taking that failed, so it may find nothing to go back
        // to; a KWB error is accepted for that as well.
        guarded("undo", [&] { doc->Undo(false); });
        Error saveError;
        // The counter was already raised when the file was written, so hostile-0.pdf is saved as
        // hostile-saved-1.pdf. The error record is not examined, because a damaged document may
        // fail to save.
        doc->SaveTo(QDir(FixtureDir()).filePath(QStringLiteral("hostile-saved-%1.pdf").arg(i)), &saveError);
        // A hang bound, far beyond the seconds a hostile file takes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(300))
            << "the calls on a hostile file did not end";
    }
}

} // namespace
