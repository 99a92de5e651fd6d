/*
 * Makes the tests' PDF files by generating PostScript for Ghostscript, offers copies of fixtures
 * under other names, and watches the running process through its event loop and /proc. An empty
 * path from a fixture maker travels on through NamedCopy to the caller. The /proc readers answer
 * -1 or leave an entry out where something cannot be read.
 */
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace Corvanta {
namespace KWBTest {

QString SeveralPagesPdf(int pages)
{
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int n = 1; n <= pages; ++n) {
        ps += "/Helvetica findfont 48 scalefont setfont 60 700 moveto (Page " + QByteArray::number(n) + ") show\n";
        // showpage resets the colour to black, so the blue of one bar does not reach the next
        // page's text. Page n's bar is 60 * n points wide from x = 60: on page 6 it ends at 420 of
        // 612.
        ps += "0 0 1 setrgbcolor 60 100 " + QByteArray::number(60 * n) + " 40 rectfill showpage\n";
    }
    // The page count is part of the name, so files of different lengths do not share a path.
    return Ghostscript(QStringLiteral("pages-%1.pdf").arg(pages), ps);
}

QString HeavyVectorPdf()
{
    // Each page draws its paths with a seed of its own, so pages differ.
    const QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                          "1 1 300 {\n"
                          "  /pg exch def pg srand\n"
                          "  1 1 1500 {\n"
                          "    pop rand 1000 mod 1000 div rand 1000 mod 1000 div rand 1000 mod 1000 div setrgbcolor\n"
                          "    rand 600 mod rand 780 mod moveto\n"
                          "    rand 80 mod 40 sub rand 80 mod 40 sub rlineto\n"
                          "    rand 80 mod 40 sub rand 80 mod 40 sub rlineto closepath\n"
                          "    rand 2 mod 0 eq { fill } { 0.5 setlinewidth stroke } ifelse\n"
                          "  } for\n"
                          "  /Helvetica findfont 36 scalefont setfont 0 setgray 40 740 moveto pg 10 string cvs show\n"
                          "  showpage\n"
                          "} for\n";
    return Ghostscript(QStringLiteral("heavy-300.pdf"), ps);
}

QString NamedCopy(const QString& name)
{
    const QString path = QDir(FixtureDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Compared in lower case: "notes.TXT" gets the text file, while "image.png" gets the bytes of
    // a PDF.
    const QString source = suffix == QLatin1String("txt") ? TextFile("utf8") : SeveralPagesPdf();
    if (source.isEmpty())
        return QString();
    // Copied under a partial name and renamed last, so a file that the check above finds at `path`
    // is a complete one.
    const QString partial = path + QStringLiteral(".part");
    if (!QFile::copy(source, partial) || !QFile::rename(partial, path))
        return QString();
    return path;
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The condition is asked once more after the time is up, so a result that the last round
        // of events brought still counts.
        if (timer.elapsed() > ms)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents leaves deleteLater() deletions pending when no event loop runs around it,
        // so they are delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

int ThreadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

std::string ThreadNames()
{
    QStringList names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A thread can end between the listing and this open; its name is then left out.
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

} // namespace KWBTest
} // namespace Corvanta
