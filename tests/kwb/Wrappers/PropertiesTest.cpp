// Document information, viewer preferences, page mode and layout and the
// open destination: what the document reads, and what qpdf and pdfinfo find
// in the saved file after a change.
#include "kwb/Wrappers/EditFixture.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <functional>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

using PropertiesTest = EditTest;

// Four empty pages (objects 3 to 6) under a catalog with `catalogExtra`, and
// an information dictionary with a title and an author.
QString PropsPdf(const QString& name, const std::string& catalogExtra)
{
    // The order in which objects are added fixes the numbers that the strings refer to: catalog 1,
    // page tree 2, pages 3 to 6, content stream 7, information dictionary 8. An object put in
    // anywhere but at the end shifts the later ones and breaks these references, the trailer's
    // "/Info 8 0 R" and the page references in the tests' open actions.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>",
                                     "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 "
                                     "/MediaBox [0 0 612 792] >>"};
    for (int i = 0; i < 4; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>");
    // One empty stream serves all four pages.
    objects.push_back("<< /Length 0 >>\nstream\n\nendstream");
    objects.push_back("<< /Title (Old title) /Author (Old author) /Producer (bytes) >>");
    return WriteFixture(name + QStringLiteral(".pdf"), BuildPdf(objects, "/Info 8 0 R"));
}

// The saved catalog, with its viewer preferences resolved in place.
QJsonObject SavedCatalog(const QString& path)
{
    const QJsonObject json = QpdfJson(path, {QStringLiteral("qpdf")});
    QJsonObject catalog = QpdfCatalog(json);
    // qpdf's JSON gives an indirect reference as a string such as "9 0 R", and a direct dictionary
    // as an object. Only the string needs looking up. A missing entry is not a string either, so
    // the key stays absent and callers can test for it with contains().
    const QJsonValue prefs = catalog.value(QStringLiteral("/ViewerPreferences"));
    if (prefs.isString())
        catalog.insert(QStringLiteral("/ViewerPreferences"), QpdfObject(json, prefs.toString()));
    return catalog;
}

// Takes the text after "field:" from the line of pdfinfo's output that starts with it. The field
// name goes into the pattern unescaped, so it must be a plain word. An empty result means that no
// line matched, which is also what a run without output gives.
QString PdfInfoField(const QString& path, const QString& field)
{
    QByteArray out;
    RunProgram(QStringLiteral("pdfinfo"), {path}, &out);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^") + field + QStringLiteral(": +(.*)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Ties a key of the viewer preferences to its getter and setter, so that one loop can put every
// flag through the same checks.
struct Flag {
    const char* key;
    bool (PdfDocument::*get)() const;
    void (PdfDocument::*set)(bool);
};
const Flag kFlags[] = {
    {"/HideToolbar", &PdfDocument::GetHideToolbar, &PdfDocument::SetHideToolbar},
    {"/HideMenubar", &PdfDocument::GetHideMenubar, &PdfDocument::SetHideMenubar},
    {"/HideWindowUI", &PdfDocument::GetHideWindowUI, &PdfDocument::SetHideWindowUI},
    {"/FitWindow", &PdfDocument::GetFitWindow, &PdfDocument::SetFitWindow},
    {"/CenterWindow", &PdfDocument::GetCenterWindow, &PdfDocument::SetCenterWindow},
    {"/DisplayDocTitle", &PdfDocument::GetDisplayDocTitle, &PdfDocument::SetDisplayDocTitle},
};

TEST_F(PropertiesTest, ViewerPreferenceFlagsAddOnlyTheKeySetTrue)
{
    const QString fixture = PropsPdf(QStringLiteral("props-plain"), "");
    {
        const auto doc = OpenCopy(fixture);
        // False is what an absent key means, so setting it on a document without preferences must
        // not create the dictionary. All the setters run on one document, and a single save then
        // checks them together.
        for (const Flag& flag : kFlags) {
            EXPECT_FALSE(((*doc).*flag.get)()) << flag.key;
            ((*doc).*flag.set)(false);
        }
        EXPECT_EQ(doc->GetNonFullScreenPageMode(), NonFullScreenUseNone);
        EXPECT_FALSE(SavedCatalog(Save(*doc)).contains(QStringLiteral("/ViewerPreferences")));
    }
    for (const Flag& flag : kFlags) {
        SCOPED_TRACE(flag.key);
        // A fresh copy for each flag: on a shared document the keys set in earlier rounds would
        // show up in the key list compared below.
        const auto doc = OpenCopy(fixture);
        ((*doc).*flag.set)(true);
        EXPECT_TRUE(((*doc).*flag.get)());
        const QJsonObject prefs = SavedCatalog(Save(*doc)).value(QStringLiteral("/ViewerPreferences")).toObject();
        // Comparing the whole key list, not just looking for the key, also catches a setter that
        // writes its neighbours.
        EXPECT_EQ(prefs.keys(), QStringList{QString::fromLatin1(flag.key)});
        EXPECT_EQ(prefs.value(QString::fromLatin1(flag.key)), QJsonValue(true));
    }
}

TEST_F(PropertiesTest, ModesAndLayoutsReadAndWriteTheCatalog)
{
    {
        const auto doc = OpenCopy(PropsPdf(QStringLiteral("props-attachments"), "/PageMode /UseAttachments"));
        EXPECT_EQ(doc->GetPageMode(), PageModeUseAttachments);
        // The fixture has no /PageLayout, so this is the default.
        EXPECT_EQ(doc->GetPageLayout(), PageLayoutSinglePage);
        doc->SetPageMode(PageModeUseNone);
        doc->SetPageLayout(PageLayoutTwoColumnRight);
        const QJsonObject catalog = SavedCatalog(Save(*doc));
        // UseNone is the default page mode, so setting it removes the entry instead of writing
        // /UseNone.
        EXPECT_FALSE(catalog.contains(QStringLiteral("/PageMode")));
        EXPECT_EQ(catalog.value(QStringLiteral("/PageLayout")).toString(), QStringLiteral("/TwoColumnRight"));
    }
    {
        const auto doc = OpenCopy(PropsPdf(QStringLiteral("props-fullscreen"), "/PageMode /FullScreen"));
        // This mode says what to show on leaving full screen, and it is accepted here because the
        // catalog's page mode is /FullScreen. The block below has /UseOutlines and expects a
        // refusal.
        doc->SetNonFullScreenPageMode(NonFullScreenUseThumbs);
        EXPECT_EQ(doc->GetNonFullScreenPageMode(), NonFullScreenUseThumbs);
        const QJsonObject catalog = SavedCatalog(Save(*doc));
        EXPECT_EQ(catalog.value(QStringLiteral("/PageMode")).toString(), QStringLiteral("/FullScreen"));
        EXPECT_EQ(catalog.value(QStringLiteral("/ViewerPreferences"))
                      .toObject()
                      .value(QStringLiteral("/NonFullScreenPageMode"))
                      .toString(),
                  QStringLiteral("/UseThumbs"));
    }
    {
        const auto doc = OpenCopy(PropsPdf(QStringLiteral("props-outlines"), "/PageMode /UseOutlines"));
        try {
            doc->SetNonFullScreenPageMode(NonFullScreenUseThumbs);
            ADD_FAILURE() << "no error";
        } catch (const Error& thrown) {
            EXPECT_EQ(LastCode(thrown), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        }
        // The refused call must leave no trace, neither in what the document reads nor in the
        // saved file.
        EXPECT_EQ(doc->GetNonFullScreenPageMode(), NonFullScreenUseNone);
        EXPECT_FALSE(SavedCatalog(Save(*doc)).contains(QStringLiteral("/ViewerPreferences")));
    }
}

TEST_F(PropertiesTest, OpenDestinationsReadAsZoomModePageAndZoom)
{
    const struct {
        const char* name;
        const char* openAction;
        PdfZoomMode mode;
        // Counted from 1 in the order of /Kids: object 5 is the third page, so "[5 0 R /XYZ ...]"
        // reads as page 3. It is 0 where the mode is undefined.
        quint32 page;
        // In percent, so the factor 1.5 of /XYZ reads as 150. Rows without such a factor expect 0.
        double zoom;
    } cases[] = {
        {"props-xyz", "/OpenAction [5 0 R /XYZ 0 792 1.5]", ZoomModeCustom, 3, 150},
        {"props-fith", "/OpenAction [3 0 R /FitH 700]", ZoomModeFitWidth, 1, 0},
        {"props-fit", "/OpenAction << /S /GoTo /D [6 0 R /Fit] >>", ZoomModeFitWindow, 4, 0},
        {"props-fitr", "/OpenAction [4 0 R /FitR 0 0 100 100]", ZoomModeUndefined, 0, 0},
        {"props-uri", "/OpenAction << /S /URI /URI (https://example.org/) >>", ZoomModeUndefined, 0, 0},
        {"props-none", "", ZoomModeUndefined, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = OpenCopy(PropsPdf(QString::fromLatin1(c.name), c.openAction));
        PdfDestination read;
        // No row expects page 99 or zoom 7, so a call that leaves either field untouched fails,
        // even where the document has no destination.
        read.zoomMode = ZoomModeFitWindow;
        read.pageNo = 99;
        read.zoom = 7;
        doc->GetOpenDestination(read);
        EXPECT_EQ(read.zoomMode, c.mode);
        EXPECT_EQ(read.pageNo, c.page);
        EXPECT_DOUBLE_EQ(read.zoom, c.zoom);
    }

    const auto doc = OpenCopy(PropsPdf(QStringLiteral("props-uri"), ""));
    doc->SetOpenDestination(PdfDestination{ZoomModeCustom, 4, 200});
    const QString saved = Save(*doc);
    const QJsonObject json = QpdfJson(saved, {QStringLiteral("pages"), QStringLiteral("qpdf")});
    const QJsonArray open = QpdfCatalog(json).value(QStringLiteral("/OpenAction")).toArray();
    // The fourth page's reference is looked up in the saved file, since saving may renumber
    // objects.
    const QString page4 =
        json.value(QStringLiteral("pages")).toArray().at(3).toObject().value(QStringLiteral("object")).toString();
    // 200 percent is written as the factor 2. The extra parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(open, (QJsonArray{page4, QStringLiteral("/XYZ"), 0, 0, 2}));

    for (const PdfDestination& bad : {PdfDestination{ZoomModeUndefined, 1, 0}, PdfDestination{ZoomModeFitWindow, 5, 0},
                                      PdfDestination{ZoomModeFitWindow, 0, 0}}) {
        try {
            doc->SetOpenDestination(bad);
            ADD_FAILURE() << "no error for page " << bad.pageNo;
        } catch (const Error& thrown) {
            // The page number tells the cases apart: page 1 exists, so only its undefined mode is
            // wrong, while 5 and 0 lie outside the four pages.
            EXPECT_EQ(LastCode(thrown), bad.pageNo == 1 ? ERR_WRONG_PARAM : ERR_OUT_OF_RANGE);
        }
    }
}

TEST_F(PropertiesTest, InformationEntriesAndAnEmptyTitleRemovingItsEntry)
{
    const auto doc = OpenCopy(PropsPdf(QStringLiteral("props-info"), ""));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Old title"));
    EXPECT_EQ(doc->GetAuthor(), QStringLiteral("Old author"));
    EXPECT_EQ(doc->GetSubject(), QString());
    doc->SetTitle(QString());
    // Letters outside ASCII check the text encoding both ways, through the getter and through
    // pdfinfo.
    doc->SetAuthor(QStringLiteral("Zoë Ünal"));
    doc->SetSubject(QStringLiteral("Subject"));
    doc->SetKeywords(QStringLiteral("one, two"));
    doc->SetCreator(QStringLiteral("Creator"));
    EXPECT_EQ(doc->GetTitle(), QString());
    EXPECT_EQ(doc->GetAuthor(), QStringLiteral("Zoë Ünal"));
    const QString saved = Save(*doc);
    // A failed pdfinfo run would also give an empty string. The non-empty fields checked next show
    // that it did run.
    EXPECT_EQ(PdfInfoField(saved, QStringLiteral("Title")), QString());
    EXPECT_EQ(PdfInfoField(saved, QStringLiteral("Author")), QStringLiteral("Zoë Ünal"));
    EXPECT_EQ(PdfInfoField(saved, QStringLiteral("Subject")), QStringLiteral("Subject"));
    EXPECT_EQ(PdfInfoField(saved, QStringLiteral("Keywords")), QStringLiteral("one, two"));
    EXPECT_EQ(PdfInfoField(saved, QStringLiteral("Creator")), QStringLiteral("Creator"));
}

} // namespace
