#pragma once
// The pages the annotation, form-field and page-content tests open, written
// once per process into the fixture folder (DocumentFixtures.h). The ones
// Ghostscript makes answer an empty path when it is missing.

#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/EditFixture.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWBTest {

// Ghostscript's pdfwrite output of the PostScript `program`, written once
// per process into the fixture folder under `name` (through a private file
// renamed into place); empty without Ghostscript.
QString Ghostscript(const QString& name, const QByteArray& program);
// A 300 x 300 page with one filled square and no text, annotations or form.
QString BlankPagePdf();
// Annots: a sticky note (0), its pop-up (1), a reply to the note (2), a
// text-field widget of the form (3) and a link (4).
QString NotePagePdf();
// Annots: a sticky note, its pop-up and a reply to it, nothing else.
QString NoteOnlyPdf();
// Ghostscript, /OBJ and /PUT pdfmarks: widgets in form order of a text field
// "name", a check box "check", a radio group "radio" of two widgets, a push
// button "push", a combo box "combo", a list box "list" and a signature
// field "signature".
QString FormPdf();
// Ghostscript: three lines of 12-point Helvetica, "First line of text" at
// (72, 700), "Second line" at (72, 650) and "Third" at (200, 600), on a
// Letter page.
QString TextPdf();
// Hostile pages: non-dictionaries and a missing object in /Annots; two
// notes replying to each other (/IRT cycle); a field whose /Kids hold its
// parent; a widget of the form without /FT.
QString HostilePdf(const char* kind); // "annots", "irt", "kids", "noft"

// The reference of page 1 and the dictionaries of its /Annots, from qpdf's
// JSON (key "qpdf") of `path`.
struct SavedPage {
    QString ref;
    QStringList annotRefs;
    QList<QJsonObject> annots;
};
SavedPage ReadPage(const QString& path);

// An edit test over one of the Ghostscript fixtures above, skipped without
// Ghostscript; its path is m_fixture.
template <QString (*Make)()> class GhostscriptFixtureTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        if (IsSkipped())
            return;
        m_fixture = Make();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
    }
    QString m_fixture;
};

} // namespace KWBTest
} // namespace Corvanta
