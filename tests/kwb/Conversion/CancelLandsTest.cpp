// A cancel lands in the middle of any page's work: renders (dodrender) and
// conversions (vudconvert, and kwbconvert as the application runs them)
// of pages whose objects each take long are cancelled 100 ms after the
// program can take the cancel, by the cancel of its own (a deadline, the
// Cancel of the progress) and by SIGTERM, and each ends with its cancel
// result, its output unwritten. The pages: one glyph under a scale of
// 1e15, which the renderer once flattened at its full device size for
// minutes without looking at the abort; and 200,000 fills each under a
// clip of its own. The bound each run is given is generous: a cancel that
// only lands when the work is done takes minutes on the glyph's pages.
#include "kwb/Conversion/ConversionSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Corvanta {
namespace KWBTest {
namespace {

// A PDF of `pages` pages of US Letter sharing one content stream, with
// Helvetica as /F1.
QByteArray SharedContentPdf(const QByteArray& content, int pages)
{
    std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray kids;
    for (int i = 0; i < pages; ++i) {
        kids += QByteArray::number(5 + i) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> "
                          ">> /Contents 3 0 R >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<int> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(int(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(int(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(int(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray HugeGlyphPages()
{
    return SharedContentPdf("q 1000000000000000 0 0 1 0 0 cm BT /F1 15 Tf 72 720 Td (O) Tj ET Q", 2000);
}

QByteArray ClippedFillsPage()
{
    QByteArray content;
    content.reserve(200000 * 60);
    for (int i = 0; i < 200000; ++i) {
        const int x = (i * 7) % 560, y = (i * 13) % 740;
        content += "q " + QByteArray::number(x) + ' ' + QByteArray::number(y) + " m " + QByteArray::number(x + 40) +
                   ' ' + QByteArray::number(y) + " l " + QByteArray::number(x + 20) + ' ' + QByteArray::number(y + 40) +
                   " l h W n " + QByteArray::number(x + 5) + ' ' + QByteArray::number(y + 5) + " 30 30 re f Q\n";
    }
    return SharedContentPdf(content, 1);
}

// Whether process `pid` has SIGTERM blocked (a thread of its own waits for
// it) or caught in its main thread: from then on it takes the signal as a
// cancel.
bool TakesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (SIGTERM - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigBlk:") && !line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        if (ok && (mask & bit))
            return true;
    }
    return false;
}

struct Case {
    const char* name;
    // dodrender, vudconvert or kwbconvert.
    const char* program;
    // The program's arguments before the input and the output.
    QStringList arguments;
    // Sent 100 ms after the program takes it; 0 for a program that
    // cancels itself.
    int signal;
    int exitCode;
    const char* stdoutLine;
};

// The generous bound of one run, against minutes without the cancel.
constexpr int kBoundMs = 60000;

TEST(CancelLandsTest, RendersAndConversionsEndWithTheirCancelResultInTheMiddleOfLongObjects)
{
    const QString dir = NewFolder(QStringLiteral("cancel"));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"glyph", HugeGlyphPages()}, {"fills", ClippedFillsPage()}};
    const Case cases[] = {
        {"dodrender deadline", DODRENDER_PATH, {"-r", "72", "-cancel-after", "100"}, 0, 3, nullptr},
        {"dodrender SIGTERM", DODRENDER_PATH, {"-r", "72"}, SIGTERM, 3, nullptr},
        {"vudconvert png SIGTERM", VUDCONVERT_PATH, {"png"}, SIGTERM, 1, "ERR_ABORTED"},
        {"vudconvert html SIGTERM", VUDCONVERT_PATH, {"html"}, SIGTERM, 1, "ERR_ABORTED"},
        {"kwbconvert png Cancel", KWBCONVERT_PATH, {"--cancel-after", "1", "png"}, 0, 2, "cancelled"},
        {"kwbconvert png SIGTERM", KWBCONVERT_PATH, {"png"}, SIGTERM, 2, "cancelled"},
        {"kwbconvert html SIGTERM", KWBCONVERT_PATH, {"html"}, SIGTERM, 2, "cancelled"},
    };
    for (const auto& file : files) {
        const QString pdf = QDir(dir).filePath(QLatin1String(file.name) + QStringLiteral(".pdf"));
        {
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(file.bytes) == file.bytes.size());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file.name) + ": " + c.name);
            const QString folder = NewFolder(QStringLiteral("out"));
            const QString output = QDir(folder).filePath(QStringLiteral("page"));
            QProcess process;
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.start(QString::fromUtf8(c.program), QStringList(c.arguments) << pdf << output);
            ASSERT_TRUE(process.waitForStarted());
            QElapsedTimer clock;
            clock.start();
            if (c.signal) {
                while (!TakesTermination(process.processId()) && process.state() == QProcess::Running &&
                       clock.elapsed() < kBoundMs)
                    QThread::msleep(5);
                QThread::msleep(100);
                ::kill(pid_t(process.processId()), c.signal);
            }
            if (!process.waitForFinished(kBoundMs)) {
                process.kill();
                process.waitForFinished();
                ADD_FAILURE() << "still running after " << kBoundMs << " ms: the cancel did not land";
                continue;
            }
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), c.exitCode) << process.readAllStandardError().toStdString();
            if (c.stdoutLine) {
                EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                          QString::fromUtf8(c.stdoutLine));
            } else {
                EXPECT_TRUE(process.readAllStandardError().contains(": cancelled\n"));
            }
            // A conversion cancelled writes nothing; a render stops at the
            // page it was cancelled in.
            if (QString::fromUtf8(c.program) != QStringLiteral(DODRENDER_PATH)) {
                EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            }
        }
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
