#pragma once
// Files and helpers of the document-opening and render-thread tests.
//
// The fixture functions write each file once per process into the fixture
// folder (DocumentFixtures.h) and answer its path; those made by Ghostscript
// answer an empty path when it is missing, and the caller skips.

#include "kwb/Wrappers/DocumentFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <string>

namespace Corvanta {
namespace KWBTest {

// Ghostscript: `pages` Letter pages, page n showing "Page n" and a bar whose
// length grows with n.
QString SeveralPagesPdf(int pages = 6);
// Ghostscript: 300 Letter pages, each with 1,500 stroked and filled paths.
QString HeavyVectorPdf();
// Copies of the several-page PDF and of a text file under other names
// ("Report.PDF", "notes.TXT", "image.png"): the suffix decides the kind.
QString NamedCopy(const QString& name);

// Processes the GUI thread's events until `done` answers true or `ms`
// milliseconds passed; answers `done` at the end. The bounds are generous:
// they only keep a broken build from hanging.
bool WaitFor(const std::function<bool()>& done, int ms = 300000);

// The number of threads of this process (from /proc).
int ThreadCount();

// The names of this process's threads, sorted and joined by spaces: what a
// failed thread count shows.
std::string ThreadNames();

} // namespace KWBTest
} // namespace Corvanta
