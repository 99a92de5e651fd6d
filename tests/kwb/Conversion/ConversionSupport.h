#pragma once
// Documents and oracles of the conversion tests: documents opened through the
// document factory, the report fixture (a Word document written by
// python3-docx and exported to PDF by LibreOffice) and runners of the
// independent readers.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Model/StagedOutput.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace KWBTest {

// Opened synchronously by the document factory (which also prepares it for
// conversion); null when it fails.
std::unique_ptr<KWB::BasicConversionDocument> OpenForConversion(const QString& path);

// The report: heading "Quarterly Report", the paragraphs "Alpha paragraph
// text here." and "Beta paragraph text follows.", then a table of 4 rows
// and 3 columns whose cells read "R1C1" to "R4C3". Empty when python3-docx
// or LibreOffice is missing.
QString ReportPdf();

// Runs /usr/bin/python3 with `script` and `args`; its standard output in
// `output`. False when it fails.
bool Python(const QString& script, const QStringList& args, QByteArray* output);
bool HasPythonModule(const char* module);

// The text LibreOffice reads from `path` (exported to PDF, then pdftotext),
// empty when it cannot open the file.
QString LibreOfficeText(const QString& path);

// The grid document (Ghostscript, Letter): page 1 the title "Quarterly
// Grid" at PDF y 740, a ruled grid of 4 columns (x 72, 172, 272, 372, 472)
// and 5 rows (y 700, 670, 640, 610, 580, 550) whose cells read, row by row,
// kGridCells, and the footer "Page footer text" at y 500; page 2 two ruled
// tables one above the other; page 3 a copy of page 1; pages 4 to 6 the
// same as 1 to 3. Empty without Ghostscript.
QString GridPdf();
extern const char* const kGridCells[5][4];
// The PostScript of one grid page (page 1 above) and of one page with the
// two ruled tables of 3 by 3 cells "T1R1C1" to "T2R3C3" (page 2).
QByteArray GridPagePostScript();
QByteArray TwoTablesPagePostScript();
// `source` turned by qpdf (0 gives `source`), and `source` with page 1 (or
// every page) given /UserUnit 2 by our own writer; empty when a program is
// missing.
QString TurnedCopy(const QString& source, int degrees);
QString UnitTwo(const QString& source, bool everyPage = false);

// The first sheet of a spreadsheet as LibreOffice headless exports it to
// CSV; empty when LibreOffice is missing or cannot read it.
QString LibreOfficeCsv(const QString& path);

// A new empty folder below the fixture folder.
QString NewFolder(const QString& name);

// A private folder on the memory file system at /dev/shm (mode 0700), made
// the user's runtime folder (XDG_RUNTIME_DIR) while the object lives, so
// that a test sees what outputs written in memory leave there. Not valid
// where /dev/shm is no memory file system.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    bool IsValid() const { return m_valid; }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    bool m_hadValue = false;
    QByteArray m_previous;
};

// The steps of the commits made while the object lives, in their order
// (from any thread).
class CommitSteps {
public:
    using Step = std::pair<KWB::StagedOutput::Step, QString>;
    CommitSteps();
    ~CommitSteps();
    CommitSteps(const CommitSteps&) = delete;
    CommitSteps& operator=(const CommitSteps&) = delete;
    std::vector<Step> Get() const;
};

} // namespace KWBTest
} // namespace Corvanta
