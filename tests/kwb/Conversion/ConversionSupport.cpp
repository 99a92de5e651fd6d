#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/DocumentFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace Corvanta {
namespace KWBTest {

std::unique_ptr<KWB::BasicConversionDocument> OpenForConversion(const QString& path)
{
    KWB::DocumentFactory factory(path, QString(), QString(), true, nullptr, nullptr);
    KWB::IReadOnlyDoc* doc = factory.OpenDocument();
    auto* conversion = dynamic_cast<KWB::BasicConversionDocument*>(doc);
    if (!conversion)
        delete doc;
    return std::unique_ptr<KWB::BasicConversionDocument>(conversion);
}

bool Python(const QString& script, const QStringList& args, QByteArray* output)
{
    return RunProgram(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args, output);
}

bool HasPythonModule(const char* module)
{
    return Python(QStringLiteral("import %1").arg(QLatin1String(module)), {}, nullptr);
}

QString NewFolder(const QString& name)
{
    const QString path =
        QDir(FixtureDir()).filePath(name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(path);
    return path;
}

namespace {

// LibreOffice headless with a profile of its own, so that runs in parallel
// never share one.
bool Soffice(const QStringList& args)
{
    const QString profile = QDir(FixtureDir()).filePath(QStringLiteral("lo-profile-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
    return RunProgram(QStringLiteral("soffice"),
                      QStringList{QStringLiteral("-env:UserInstallation=file://") + profile,
                                  QStringLiteral("--headless"), QStringLiteral("--norestore")} +
                          args,
                      nullptr, 240000);
}

} // namespace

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
    if (!QFile::rename(QDir(work).filePath(QStringLiteral("report.pdf")), path) && !QFileInfo::exists(path))
        return QString();
    return path;
}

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

} // namespace KWBTest
} // namespace Corvanta
