#pragma once
// Documents and oracles of the conversion tests: documents opened through the
// document factory, the report fixture (a Word document written by
// python3-docx and exported to PDF by LibreOffice) and runners of the
// independent readers.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Conversion/BasicConversionDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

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

// A new empty folder below the fixture folder.
QString NewFolder(const QString& name);

} // namespace KWBTest
} // namespace Corvanta
