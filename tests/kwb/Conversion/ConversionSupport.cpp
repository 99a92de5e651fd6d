/*
 * Builds what the conversion tests run on: fixture PDFs generated on demand, documents opened for
 * conversion, output files read back as text, and scoped guards for process-wide state. The PDF
 * builders keep their results under fixed names and return an existing file at once, so the costly
 * external programs run only when the file is absent. They report failure as an empty path, which
 * the builders of derived copies pass on, so calls can be nested. The two guard classes change the
 * environment or the commit observer in the constructor and put it back or detach it in the
 * destructor.
 */
#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/DocumentFactory.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <linux/magic.h>

namespace Corvanta {
namespace KWBTest {

// The caller owns the result, which is null when opening fails or yields another kind of document.
// In the second case the raw pointer is still held here and has to be deleted; deleting null after
// a failed open does nothing.
std::unique_ptr<KWB::BasicConversionDocument> OpenForConversion(const QString& path)
{
    KWB::DocumentFactory factory(path, QString(), QString(), true, nullptr, nullptr);
    KWB::IReadOnlyDoc* doc = factory.OpenDocument();
    auto* conversion = dynamic_cast<KWB::BasicConversionDocument*>(doc);
    if (!conversion)
        delete doc;
    return std::unique_ptr<KWB::BasicConversionDocument>(conversion);
}

// With -c the interpreter places the arguments after the script in sys.argv from index 1, so the
// first entry of args is sys.argv[1].
bool Python(const QString& script, const QStringList& args, QByteArray* output)
{
    return RunProgram(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args, output);
}

// The name is pasted into the script text, so it must be a plain module name. The import itself is
// the test: a missing module makes the interpreter exit with an error.
bool HasPythonModule(const char* module)
{
    return Python(QStringLiteral("import %1").arg(QLatin1String(module)), {}, nullptr);
}

// The random suffix gives each call a folder of its own, so equal output names from different runs
// do not collide.
QString NewFolder(const QString& name)
{
    const QString path =
        QDir(FixtureDir()).filePath(name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(path);
    return path;
}

RuntimeFolder::RuntimeFolder() : m_dir(QStringLiteral("/dev/shm/kwb-tests-runtime-XXXXXX"))
{
    // The environment is touched only once the folder exists, /dev/shm is confirmed to be tmpfs
    // and the mode is 0700, owner access only. If one of these fails the constructor returns
    // early, and the destructor then has nothing to restore.
    struct statfs fs;
    if (!m_dir.isValid() || statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC ||
        chmod(QFile::encodeName(m_dir.path()).constData(), 0700) != 0)
        return;
    m_valid = true;
    // Recorded separately because an unset variable and one set to an empty string both read back
    // as empty, yet must be restored differently.
    m_hadValue = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
}

// The body runs before the members are destroyed, so the variable has stopped naming the folder by
// the time m_dir goes away.
RuntimeFolder::~RuntimeFolder()
{
    if (!m_valid)
        return;
    if (m_hadValue)
        qputenv("XDG_RUNTIME_DIR", m_previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

namespace {

std::mutex g_stepsLock;
std::vector<CommitSteps::Step> g_steps;

// The observer is a plain function with no object to write to, hence the file-level list. The lock
// lets steps arrive from one thread while another reads them.
void RecordStep(KWB::StagedOutput::Step step, const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_stepsLock);
    g_steps.emplace_back(step, QFile::decodeName(QByteArray::fromStdString(path)));
}

} // namespace

// Steps left by an earlier recorder are dropped before the observer is attached. List and observer
// are shared by the whole process, so two recorders must not overlap: the second would clear the
// first one's steps, and whichever ends first would detach both.
CommitSteps::CommitSteps()
{
    {
        std::lock_guard<std::mutex> lock(g_stepsLock);
        g_steps.clear();
    }
    KWB::StagedOutput::SetStepObserver(&RecordStep);
}

CommitSteps::~CommitSteps()
{
    KWB::StagedOutput::SetStepObserver(nullptr);
}

// Returns a copy made under the lock, so the caller can walk it while further steps are being
// recorded.
std::vector<CommitSteps::Step> CommitSteps::Get() const
{
    std::lock_guard<std::mutex> lock(g_stepsLock);
    return g_steps;
}

namespace {

// LibreOffice headless with a profile of its own, so that runs in parallel
// never share one.
bool Soffice(const QStringList& args)
{
    const QString profile = QDir(FixtureDir()).filePath(QStringLiteral("lo-profile-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
    return RunSoffice(profile, QStringList{QStringLiteral("--norestore")} + args);
}

} // namespace

// An empty result can mean a missing program, a failed conversion or an empty sheet.
QString LibreOfficeCsv(const QString& path)
{
    if (!HasProgram("soffice"))
        return QString();
    const QString folder = NewFolder(QStringLiteral("csv"));
    if (!Soffice({QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"), folder, path}))
        return QString();
    // Only the last suffix is replaced: "a.b.xlsx" is looked up as "a.b.csv".
    QFile file(QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ReportPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("report.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("soffice") || !HasPythonModule("docx"))
        return QString();
    // Built in a folder of its own and renamed into place whole.
    const QString work = NewFolder(QStringLiteral("report"));
    const QString docx = QDir(work).filePath(QStringLiteral("report.docx"));
    const QString script = QStringLiteral("import sys, docx\n"
                                          "d = docx.Document()\n"
                                          "d.add_heading('Quarterly Report', 0)\n"
                                          "d.add_paragraph('Alpha paragraph text here.')\n"
                                          "d.add_paragraph('Beta paragraph text follows.')\n"
                                          "t = d.add_table(rows=4, cols=3)\n"
                                          "t.style = 'Table Grid'\n"
                                          "for r in range(4):\n"
                                          "    for c in range(3):\n"
                                          "        t.cell(r, c).text = 'R%dC%d' % (r + 1, c + 1)\n"
                                          "d.save(sys.argv[1])\n");
    if (!Python(script, {docx}, nullptr) ||
        !Soffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), work, docx}))
        return QString();
    // QFile::rename does not overwrite. If a parallel run has put its report in place first, the
    // rename fails but the file exists, and that one is used.
    if (!QFile::rename(QDir(work).filePath(QStringLiteral("report.pdf")), path) && !QFileInfo::exists(path))
        return QString();
    return path;
}

// Goes through PDF: the file is converted first, then pdftotext writes the text to standard output
// because of the "-" argument.
QString LibreOfficeText(const QString& path)
{
    const QString work = NewFolder(QStringLiteral("lo-read"));
    if (!Soffice({QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), work, path}))
        return QString();
    const QString pdf = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    QByteArray text;
    if (!QFileInfo::exists(pdf) || !RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &text))
        return QString();
    return QString::fromUtf8(text);
}

// Cells are pasted between PostScript parentheses, so they must not hold unbalanced parentheses or
// backslashes. The leading zeros are part of the text.
const char* const kGridCells[5][4] = {
    {"007", "15", "Alpha", "Red"},   {"012", "27", "Bravo", "Green"}, {"033", "39", "Charlie", "Blue"},
    {"104", "41", "Delta", "Cyan"},  {"250", "53", "Echo", "Gray"},
};

// Draws a ruled grid from x 72 to 472 and y 700 down to 550, with rows 30 high and columns 100
// wide. The cell in row 2, column 1 (from 0), "39", starts at (182, 620), between the lines at 640
// and 610. The 550 in the column lines is 700 - 30 * 5 and must follow any change in the number of
// rows.
QByteArray GridPagePostScript()
{
    QByteArray ps = "/Helvetica findfont 14 scalefont setfont 72 740 moveto (Quarterly Grid) show\n"
                    "/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
    for (int row = 0; row <= 5; ++row)
        ps += "72 " + QByteArray::number(700 - 30 * row) + " moveto 472 " + QByteArray::number(700 - 30 * row) +
              " lineto stroke\n";
    for (int col = 0; col <= 4; ++col)
        ps += QByteArray::number(72 + 100 * col) + " 550 moveto " + QByteArray::number(72 + 100 * col) +
              " 700 lineto stroke\n";
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            ps += QByteArray::number(82 + 100 * col) + " " + QByteArray::number(680 - 30 * row) + " moveto (" +
                  kGridCells[row][col] + ") show\n";
    ps += "72 500 moveto (Page footer text) show\nshowpage\n";
    return ps;
}

// Two ruled 3 by 3 tables, with top edges at y 720 and 420 and each 90 high. Labels count from 1:
// "T2R3C3" is drawn at (282, 340).
QByteArray TwoTablesPagePostScript()
{
    QByteArray ps = "/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
    for (int table = 0; table < 2; ++table) {
        const int top = 720 - 300 * table;
        for (int row = 0; row <= 3; ++row)
            ps += "72 " + QByteArray::number(top - 30 * row) + " moveto 372 " + QByteArray::number(top - 30 * row) +
                  " lineto stroke\n";
        for (int col = 0; col <= 3; ++col)
            ps += QByteArray::number(72 + 100 * col) + " " + QByteArray::number(top - 90) + " moveto " +
                  QByteArray::number(72 + 100 * col) + " " + QByteArray::number(top) + " lineto stroke\n";
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                ps += QByteArray::number(82 + 100 * col) + " " + QByteArray::number(top - 20 - 30 * row) +
                      " moveto (T" + QByteArray::number(table + 1) + "R" + QByteArray::number(row + 1) + "C" +
                      QByteArray::number(col + 1) + ") show\n";
    }
    return ps + "showpage\n";
}

QString GridPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("grid.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    // Gives six pages, with the two-table page as pages 2 and 5 and the grid on the others.
    for (int copy = 0; copy < 2; ++copy)
        ps += GridPagePostScript() + TwoTablesPagePostScript() + GridPagePostScript();
    const QString source = WriteFixture(QStringLiteral("grid.ps"), ps);
    const QString partial = path + QStringLiteral(".part");
    // Converting to a ".part" name first means the final name, which the check above trusts, never
    // belongs to a half-written file.
    if (!PdfFromPostScript(source, partial) || !QFile::rename(partial, path))
        return QString();
    return path;
}

// The plus sign makes qpdf add the angle to the rotation a page already has. Zero degrees returns
// the source itself, not a copy; 90 turns "grid.pdf" into "grid-turned-90.pdf" beside it.
QString TurnedCopy(const QString& source, int degrees)
{
    if (source.isEmpty() || degrees == 0)
        return source;
    const QFileInfo info(source);
    const QString path = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-turned-%1.pdf").arg(degrees));
    if (QFileInfo::exists(path))
        return path;
    const QString partial = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("qpdf"), {source, QStringLiteral("--rotate=+%1").arg(degrees), partial}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

QString UnitTwo(const QString& source, bool everyPage)
{
    if (source.isEmpty())
        return source;
    const QFileInfo info(source);
    const QString path = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-unit2.pdf"));
    if (QFileInfo::exists(path))
        return path;
    const auto doc = OpenForConversion(source);
    // A borrowed view: doc keeps ownership. The cast gives null both when opening failed and when
    // the document is not a PDF.
    auto* pdf = dynamic_cast<KWB::PdfDocument*>(doc.get());
    if (!pdf)
        return QString();
    // Pages count from 1; without everyPage the loop ends after page 1 and the rest keep their
    // unit.
    for (quint32 n = 1; n <= (everyPage ? pdf->GetPageCount() : 1u); ++n)
        pdf->GetPdfPage(n)->SetPointsInUnit(2);
    KWB::Error error;
    // The save writes a private file and renames it into place.
    pdf->SaveTo(path, &error);
    return error.IsEmpty() ? path : QString();
}

} // namespace KWBTest
} // namespace Corvanta
