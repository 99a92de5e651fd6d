#pragma once
// The files the document tests open, made by the tests themselves in a
// folder of this process, and the engines they need.
//
// EngineScope starts the text layer, the PDF library, the conversion engine
// and the application's temporary folder (below a folder of the test) for
// the life of a test suite. The fixture functions write each file once per
// process and answer its path; the ones made by outside programs answer an
// empty path when the program is missing, and the caller skips.

#include "support/Soffice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {

class EngineScope {
public:
    static void Start();
    static void Stop();
};

// The process's fixture folder.
QString FixtureDir();

// True when `program` is on the PATH.
bool HasProgram(const char* program);
// Runs a program; false unless it ends with status 0. Its standard output
// goes to `output` when given.
bool RunProgram(const QString& program, const QStringList& args, QByteArray* output = nullptr, int timeoutMs = 120000);
// Ghostscript's PDF of the PostScript file `source`, by the command line
// every test uses (support/Ghostscript.h) with `options` added; false unless
// it succeeded.
bool PdfFromPostScript(const QString& source, const QString& pdf, const QStringList& options = {},
                       QByteArray* output = nullptr);
// LibreOffice without a window in the user profile folder `profile`, bounded
// as support/Soffice.h bounds every run (`seconds`, then a kill); false
// unless it ended with status 0. A failed run is a test failure, unless
// LibreOffice fails on a known-good control file too: the test is then
// marked skipped (the caller ends it).
bool RunSoffice(const QString& profile, const QStringList& args, int seconds = TestTools::kSofficeSeconds,
                QByteArray* output = nullptr);

// A PDF whose objects are the given bodies ("<< ... >>" or stream objects,
// numbered from 1, object 1 the catalog), with a correct cross-reference
// table and trailer.
QByteArray BuildPdf(const std::vector<std::string>& objects, const std::string& trailerExtra = std::string());
// One page of `content` with the given page-dictionary entries.
QByteArray OnePagePdf(const std::string& pageEntries, const std::string& content);
QString WriteFixture(const QString& name, const QByteArray& bytes);

// Ghostscript: page 1 Letter, page 2 A4, each with text at its top and a
// mark in its lower left corner, so that a flipped or mirrored render shows.
QString LetterA4Pdf();
// qpdf copies of it: page 2 turned 90 degrees; encrypted with RC4-128,
// AES-128 and AES-256, user password "secret".
QString RotatedPdf();
QString EncryptedPdf(const char* kind); // "rc4", "aes128", "aes256"
// Byte-written pages: a crop box inside the media box; /UserUnit 2; 20,000
// filled paths.
QString CropBoxPdf();
QString UserUnitPdf();
QString HeavyPdf();

// A five-page document whose pages 2, 3 and 5 have content streams that do
// not inflate (pdftotext reads pages 1 and 4 only), written as `name`.
QString PartlyUnreadablePdf(const QString& name);

// Text files: UTF-8 with its mark, UTF-16 LE with its mark, tabs, one very
// long line, an empty file.
QString TextFile(const char* kind); // "utf8", "utf16", "tabs", "long", "empty"

} // namespace KWBTest
} // namespace Corvanta
