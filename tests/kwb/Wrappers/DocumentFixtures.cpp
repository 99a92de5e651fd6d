/*
 * Starts and stops the engines for the tests, runs outside programs and supplies the files that
 * the tests open. The fixture files share one temporary folder, and a name that already exists
 * there is handed out again instead of being rebuilt. PDFs are either assembled object by object
 * in memory or made by Ghostscript, with qpdf deriving the rotated and encrypted ones from that
 * result. A helper that cannot supply its file returns an empty path, which callers have to test.
 * The folder given to the file system is a separate one that lasts from Start to Stop.
 */
#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Model/FileSystem.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include "support/Ghostscript.h"
#include "support/Soffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Corvanta {
namespace KWBTest {

namespace {

// Created at the first call and removed with its contents at process exit, so fixtures survive
// from one test to the next.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Held by pointer, so that Stop can delete the folder and a later Start can make a fresh one.
std::unique_ptr<QTemporaryDir>& TempBase()
{
    static std::unique_ptr<QTemporaryDir> base;
    return base;
}

} // namespace

void EngineScope::Start()
{
    TDL::Initialize();
    DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                         DOD::DAL::CS_ISO_COATED_V2, true);
    VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
    // The folder has to exist before the file system is given its path on the next line.
    TempBase().reset(new QTemporaryDir);
    KWB::InitFileSystem(TempBase()->path().toStdWString());
}

// Undoes Start in exactly the reverse order: the file system lets go before its folder is deleted,
// and the engines end last to first.
void EngineScope::Stop()
{
    KWB::UnInitFileSystem();
    TempBase().reset();
    VUD::UnInitialize();
    DOD::DAL::UnInitialize();
    TDL::UnInitialize();
}

QString FixtureDir()
{
    return Folder().path();
}

bool HasProgram(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// True only for a normal exit with code 0. The output is also filled when the program ends with
// another code, but stays untouched if it cannot start or runs out of time. The limit covers the
// run, not the start.
bool RunProgram(const QString& program, const QStringList& args, QByteArray* output, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // Keeps error messages out of the output handed to the caller.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

namespace {

QStringList Strings(const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    return list;
}

std::vector<std::string> Strings(const QStringList& args)
{
    std::vector<std::string> list;
    for (const QString& a : args)
        list.push_back(a.toStdString());
    return list;
}

} // namespace

bool PdfFromPostScript(const QString& source, const QString& pdf, const QStringList& options, QByteArray* output)
{
    QStringList command =
        Strings(TestTools::PdfWriteCommand(source.toStdString(), pdf.toStdString(), Strings(options)));
    // The command list holds the program first; taking it off leaves just the arguments.
    const QString program = command.takeFirst();
    return RunProgram(program, command, output);
}

bool RunSoffice(const QString& profile, const QStringList& args, int seconds, QByteArray* output)
{
    QStringList command = Strings(TestTools::SofficeCommand(profile.toStdString(), Strings(args), seconds));
    const QString program = command.takeFirst();
    // The process limit leaves timeout(1) room to end LibreOffice itself:
    // killing timeout would leave LibreOffice running.
    QByteArray said;
    // For 60 seconds the limit is 80 seconds plus the grace time, in milliseconds.
    if (RunProgram(program, command, &said, (seconds + TestTools::kSofficeGraceSeconds + 20) * 1000)) {
        if (output)
            *output = said;
        return true;
    }
    if (output)
        *output = said;
    // A LibreOffice that fails on a known-good file too is no oracle now:
    // the test is skipped. Else the failure is the test's file's.
    const std::string unusable = TestTools::SofficeUnusable(profile.toStdString(), seconds);
    // GTEST_SKIP contains a plain return, which a function returning bool does not accept. Inside
    // the lambda it only leaves the lambda: the test is marked as skipped, and the caller still
    // gets false and must stop by itself.
    if (!unusable.empty())
        [&] { GTEST_SKIP() << unusable; }();
    else
        ADD_FAILURE() << "LibreOffice failed on this test's file but converts a control file: " << said.toStdString();
    return false;
}

// The text at index i becomes object i + 1, and the trailer names object 1 as the root, so the
// catalog must come first.
QByteArray BuildPdf(const std::vector<std::string>& objects, const std::string& trailerExtra)
{
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at its number. The header is
        // 15 bytes long, which makes the first offset 15.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // A cross-reference entry must be exactly 20 bytes: ten digits, a space, five digits, a
        // space, the letter, then a space and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + trailerExtra +
           ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return QByteArray(out.data(), int(out.size()));
}

// The page is object 3 and its content object 4, so the entries passed in must not refer to
// further objects. The length counts the content alone, without the newlines around it.
QByteArray OnePagePdf(const std::string& pageEntries, const std::string& content)
{
    return BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + pageEntries + " >>",
                     "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
}

QString WriteFixture(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(FixtureDir()).filePath(name);
    // An existing file wins and the bytes passed in are ignored, so different content needs a
    // different name.
    if (QFileInfo::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QString PartlyUnreadablePdf(const QString& name)
{
    const std::string bad = std::string("x\x9c not deflate data ") + std::string(40, '\x07');
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R 10 0 R 12 0 R] /Count 5 >>",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    for (int page = 1; page <= 5; ++page) {
        // Pages 1 and 4 carry plain text. Pages 2, 3 and 5 announce deflate data that their bytes
        // are not, so only their content fails while the file's structure stays intact.
        const bool readable = page == 1 || page == 4;
        const std::string content =
            readable ? "BT /F1 12 Tf 72 700 Td (Readable page " + std::to_string(page) + " words) Tj ET" : bad;
        // The page becomes object size + 1 and its stream size + 2. With three objects present,
        // page 1 is object 4 and its content 5, which gives the 4, 6, 8, 10, 12 listed in the page
        // tree.
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(objects.size() + 2) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) +
                          (readable ? std::string() : std::string(" /Filter /FlateDecode")) + " >>\nstream\n" +
                          content + "\nendstream");
    }
    return WriteFixture(name, BuildPdf(objects));
}

// Page 1 is 612 by 792 points, page 2 is 595 by 842. Callers with sizes per page rely on this
// order.
QString LetterA4Pdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("lettera4.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    const QByteArray ps = "%!PS\n"
                          "<< /PageSize [612 792] >> setpagedevice\n"
                          "/Helvetica findfont 40 scalefont setfont 40 730 moveto (Letter top) show\n"
                          "1 0 0 setrgbcolor 30 30 120 60 rectfill 0 0 1 setrgbcolor 30 90 30 100 rectfill\n"
                          "showpage\n"
                          "<< /PageSize [595 842] >> setpagedevice\n"
                          "/Helvetica findfont 40 scalefont setfont 40 780 moveto (A4 top) show\n"
                          "0 0.6 0 setrgbcolor 30 30 150 40 rectfill 0 0 0 setrgbcolor 30 70 20 120 rectfill\n"
                          "showpage\n";
    const QString source = WriteFixture(QStringLiteral("lettera4.ps"), ps);
    if (!PdfFromPostScript(source, path))
        return QString();
    return path;
}

namespace {

QString QpdfCopy(const QString& name, const QStringList& args)
{
    const QString path = QDir(FixtureDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    const QString source = LetterA4Pdf();
    if (source.isEmpty() || !HasProgram("qpdf"))
        return QString();
    // The options go between the source and the target path. An earlier copy is returned before
    // qpdf is even looked for.
    if (!RunProgram(QStringLiteral("qpdf"), QStringList{source} + args + QStringList{path}))
        return QString();
    return path;
}

} // namespace

QString RotatedPdf()
{
    // Turns page 2 by a further 90 degrees and leaves page 1 as it is.
    return QpdfCopy(QStringLiteral("rotated.pdf"), {QStringLiteral("--rotate=+90:2")});
}

// Knows "rc4" and "aes128"; any other kind gets a 256 bit key. The kind is part of the file name,
// so the variants do not replace each other.
QString EncryptedPdf(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    QStringList args{QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner")};
    if (k == QLatin1String("rc4"))
        args << QStringLiteral("128") << QStringLiteral("--use-aes=n");
    if (k == QLatin1String("rc4"))
        args.prepend(QStringLiteral("--allow-weak-crypto"));
    else if (k == QLatin1String("aes128"))
        args << QStringLiteral("128") << QStringLiteral("--use-aes=y");
    else
        args << QStringLiteral("256");
    args << QStringLiteral("--");
    return QpdfCopy(QStringLiteral("locked-%1.pdf").arg(k), args);
}

QString CropBoxPdf()
{
    // The crop box measures 300 by 390 within a page of 400 by 500. The red rectangle starts at
    // its lower left corner and the blue one ends at its upper right, so a wrong offset shows at
    // either end.
    return WriteFixture(QStringLiteral("cropbox.pdf"),
                        OnePagePdf("/MediaBox [0 0 400 500] /CropBox [50 60 350 450]",
                                   "1 0 0 rg 50 60 100 50 re f 0 0 1 rg 300 400 50 50 re f"));
}

QString UserUnitPdf()
{
    // A unit of 2 doubles the page: 300 by 200 units are 600 by 400 points.
    return WriteFixture(QStringLiteral("userunit.pdf"),
                        OnePagePdf("/MediaBox [0 0 300 200] /UserUnit 2", "0 0 1 rg 10 10 100 50 re f"));
}

QString HeavyPdf()
{
    std::string content;
    content.reserve(20000 * 40);
    for (int i = 0; i < 20000; ++i) {
        // The remainders keep each triangle on the page: x + 30 reaches at most 609 of 612 and y +
        // 25 at most 784 of 792.
        const int x = (i * 37) % 580, y = (i * 53) % 760;
        content += "0." + std::to_string(i % 10) + " 0 0 rg " + std::to_string(x) + " " + std::to_string(y) + " m " +
                   std::to_string(x + 30) + " " + std::to_string(y + 5) + " l " + std::to_string(x + 10) + " " +
                   std::to_string(y + 25) + " l f\n";
    }
    return WriteFixture(QStringLiteral("heavy.pdf"), OnePagePdf("/MediaBox [0 0 612 792]", content));
}

QString TextFile(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    QByteArray bytes;
    if (k == QLatin1String("utf8")) {
        // The literal is split after the byte order mark because the F of "First" is a hex digit
        // and would be drawn into the last escape.
        bytes = "\xEF\xBB\xBF"
                "First line \xC3\xA4\xC3\xB6\xC3\xBC\nSecond line\n";
        for (int i = 0; i < 150; ++i)
            bytes += "Line " + QByteArray::number(i) + "\n";
    } else if (k == QLatin1String("utf16")) {
        const QString text = QStringLiteral("UTF-16 text \u00e9\nSecond line\n");
        // Both lengths are given explicitly: UTF-16 text contains zero bytes, and each of its
        // units takes two bytes.
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else if (k == QLatin1String("tabs")) {
        bytes = "a\tb\tc\n\tindented\n";
    } else if (k == QLatin1String("long")) {
        bytes = "short\n" + QByteArray(300, 'x') + "\nshort again\n";
    }
    // An unknown kind leaves the bytes empty and yields an empty file under its own name.
    return WriteFixture(QStringLiteral("text-%1.txt").arg(k), bytes);
}

} // namespace KWBTest
} // namespace Corvanta
