// Creation of annotations through the real wiring: each tool number set on
// the controller installs its tool on page 1, the tool's creation signal
// carries the record its gesture would build, and the controller makes the
// annotation with the defaults of its kind and its pop-up note in one undo
// step. Judged in the saved file (qpdf --check, qpdf --json) and in renders
// of it (pdftoppm, mutool draw).

#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/TextMarkupFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/CreateAnnotation.h"
#include "KWB/Annotations/FreeTextWithCalloutsAnnotationCreationData.h"
#include "KWB/Annotations/InkAnnotationCreationData.h"
#include "KWB/Annotations/LineAnnotationCreationData.h"
#include "KWB/Annotations/PolyLineAnnotationCreationData.h"
#include "KWB/Annotations/PolygonAnnotationCreationData.h"
#include "KWB/Annotations/StickyNoteAnnotationCreationData.h"
#include "KWB/Annotations/FileAttachmentAnnotationCreationData.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/LinkAnnotationCreationData.h"
#include "KWB/Annotations/MovieAnnotationCreationData.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"
#include "KWB/Annotations/SoundAnnotationCreationData.h"
#include "KWB/Annotations/StampAnnotationCreationData.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/PageItemHandlers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using Record = std::function<KWB::AnnotationCreationData*()>;
using Check = std::function<void(const QJsonObject&)>;

// A 400 x 400 page with a small grey square in its lower right corner.
QString CreationPagePdf()
{
    return Ghostscript(QStringLiteral("creation-w127.pdf"), QByteArray(R"(%!PS
<< /PageSize [400 400] >> setpagedevice
0.5 setgray 370 10 20 20 rectfill
showpage
)"));
}

QVector<double> Numbers(const QJsonObject& annot, const char* key)
{
    QVector<double> out;
    for (const QJsonValue& v : annot.value(QLatin1String(key)).toArray())
        out.append(v.toDouble());
    return out;
}

void ExpectNumbers(const QVector<double>& actual, const QVector<double>& expected, const QString& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what.toStdString();
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << what.toStdString() << " [" << i << "]";
}

// One row of the table of kinds: the tool, the record its gesture makes,
// what the file then holds.
struct Kind {
    const char* name;
    int tool;
    Record record;
    const char* subtype;
    QVector<double> rect; // PDF /Rect
    bool popUp;
    Check check;
    bool markup = true;
};

// The steps a view's undo stack keeps.
const int kSteps = 10;

void SolidWidthOne(const QJsonObject& a)
{
    const QJsonObject bs = a.value("/BS").toObject();
    EXPECT_NEAR(bs.value("/W").toDouble(), 1.0, 0.01);
    EXPECT_TRUE(!bs.contains("/S") || bs.value("/S").toString() == "/S");
    EXPECT_FALSE(a.contains("/IC"));
}

// No /LE reads as None at both ends.
void EndingsNone(const QJsonObject& a)
{
    if (!a.contains("/LE"))
        return;
    const QJsonArray le = a.value("/LE").toArray();
    ASSERT_EQ(le.size(), 2);
    EXPECT_EQ(le.at(0).toString(), "/None");
    EXPECT_EQ(le.at(1).toString(), "/None");
}

QVector<Kind> Kinds()
{
    auto base = [](KWB::ANNOTATION_TYPE type, QRectF rect) -> Record {
        return [=] { return new KWB::AnnotationCreationData(type, rect); };
    };
    auto quads = [](QVector<double> expected) -> Check {
        return [=](const QJsonObject& a) { ExpectNumbers(Numbers(a, "/QuadPoints"), expected, "/QuadPoints"); };
    };
    return {
        {"sticky note", 38, [] { return new KWB::StickyNoteAnnotationCreationData(QPointF(100, -200)); }, "/Text",
         {91, 191, 109, 209}, true,
         [](const QJsonObject& a) {
             EXPECT_EQ(a.value("/Name").toString(), "/Comment");
             EXPECT_FALSE(a.value("/Open").toBool(false));
         }},
        {"free text", 3, base(KWB::ANNOT_FREE_TEXT, QRectF(50, -150, 100, 50)), "/FreeText",
         {49.5, 99.5, 150.5, 150.5}, false,
         [](const QJsonObject& a) {
             EXPECT_TRUE(a.contains("/AP"));
             EXPECT_FALSE(a.contains("/CL"));
             EXPECT_NEAR(a.value("/BS").toObject().value("/W").toDouble(1.0), 1.0, 0.01);
         }},
        {"free text with callout", 4,
         [] {
             return new KWB::FreeTextWithCalloutsAnnotationCreationData({{180, -100}, {220, -160}},
                                                                         QRectF(220, -180, 100, 50),
                                                                         QRectF(220, -180, 100, 50));
         },
         "/FreeText", {219.5, 129.5, 320.5, 180.5}, false,
         [](const QJsonObject& a) {
             EXPECT_TRUE(a.contains("/AP"));
             ExpectNumbers(Numbers(a, "/CL"), {180, 100, 220, 160}, "/CL");
             EXPECT_EQ(a.value("/LE").toString(), "/OpenArrow");
         }},
        {"line", 7, [] { return new KWB::LineAnnotationCreationData(QLineF(50, -300, 150, -250), QRectF()); }, "/Line",
         {49.5, 249.5, 150.5, 300.5}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/L"), {50, 300, 150, 250}, "/L");
             SolidWidthOne(a);
             EndingsNone(a);
         }},
        {"square", 10, base(KWB::ANNOT_SQUARE, QRectF(10, -380, 100, 50)), "/Square", {8, 328, 112, 382}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/RD"), {2, 2, 2, 2}, "/RD");
             SolidWidthOne(a);
         }},
        {"circle", 5, base(KWB::ANNOT_CIRCLE, QRectF(200, -380, 100, 50)), "/Circle", {198, 328, 302, 382}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/RD"), {2, 2, 2, 2}, "/RD");
             SolidWidthOne(a);
         }},
        {"polygon", 8,
         [] { return new KWB::PolygonAnnotationCreationData(QPolygonF({{50, -50}, {100, -50}, {75, -20}})); },
         "/Polygon", {50, 20, 100, 50}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/Vertices"), {50, 50, 100, 50, 75, 20, 50, 50}, "/Vertices");
             SolidWidthOne(a);
         }},
        {"polyline", 9,
         [] { return new KWB::PolyLineAnnotationCreationData(QPolygonF({{150, -50}, {200, -20}, {250, -50}})); },
         "/PolyLine", {149.5, 19.5, 250.5, 50.5}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/Vertices"), {150, 50, 200, 20, 250, 50}, "/Vertices");
             SolidWidthOne(a);
             EndingsNone(a);
         }},
        {"highlight", 33, base(KWB::ANNOT_HIGHLIGHT, QRectF(20, -240, 60, 12)), "/Highlight", {17, 228, 83, 240},
         true, quads({20, 240, 80, 240, 20, 228, 80, 228})},
        {"underline", 40, base(KWB::ANNOT_UNDERLINE, QRectF(20, -220, 60, 12)), "/Underline", {20, 208, 80, 220},
         true, quads({20, 220, 80, 220, 20, 208, 80, 208})},
        {"squiggly", 37, base(KWB::ANNOT_SQUIGGLY, QRectF(20, -200, 60, 12)), "/Squiggly", {20, 188, 80, 200},
         true, quads({20, 200, 80, 200, 20, 188, 80, 188})},
        {"strike-out", 39, base(KWB::ANNOT_STRIKE_OUT, QRectF(20, -180, 60, 12)), "/StrikeOut",
         {20, 168, 80, 180}, true, quads({20, 180, 80, 180, 20, 168, 80, 168})},
        {"caret", 1, base(KWB::ANNOT_CARET, QRectF(300, -240, 20, 20)), "/Caret", {299, 219, 321, 241}, true,
         [](const QJsonObject& a) {
             ExpectNumbers(Numbers(a, "/RD"), {1, 1, 1, 1}, "/RD");
             EXPECT_EQ(a.value("/Sy").toString(), "/P");
         }},
        {"ink", 6,
         [] { return new KWB::InkAnnotationCreationData(QPolygonF({{300, -100}, {340, -60}, {380, -100}}), QRectF(300, -100, 80, 40)); },
         "/Ink", {300, 60, 380, 100}, true,
         [](const QJsonObject& a) {
             const QJsonArray strokes = a.value("/InkList").toArray();
             ASSERT_EQ(strokes.size(), 1);
             QVector<double> points;
             for (const QJsonValue& v : strokes.at(0).toArray())
                 points.append(v.toDouble());
             ExpectNumbers(points, {300, 100, 340, 60, 380, 100}, "/InkList");
             SolidWidthOne(a);
         }},
    };
}

// A small file of `bytes` under `name` in a folder of this process.
QString SampleFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!QFile::exists(path) && file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The link, stamp, attachment, sound, movie and screen kinds; tool 0: no
// tool makes the record, the request goes to the controller itself. The
// link and screen tools know their rectangle from the gesture.
QVector<Kind> MediaKinds()
{
    auto withRect = [](KWB::AnnotationCreationData* record, QRectF rect) {
        record->rect = rect;
        return record;
    };
    QByteArray wave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
    const QString sound = SampleFile("sound.wav", wave);
    const QString movie = SampleFile("movie.mp4", QByteArray("\0\0\0\x18" "ftypmp42", 12));
    const QString text = SampleFile("notes.txt", "attached text\n");
    return {
        {"link", 34, [=] { return withRect(new KWB::LinkAnnotationCreationData(1, QRectF()), QRectF(40, -300, 60, 20)); },
         "/Link", {40, 280, 100, 300}, false,
         [](const QJsonObject& a) {
             EXPECT_TRUE(a.contains("/A") || a.contains("/Dest"));
             EXPECT_EQ(a.value("/H").toString("/I"), "/I");
         },
         false},
        {"stamp", 11, [] { return new KWB::StampAnnotationCreationData(KWB::STAMP_TYPE(14), QPointF(200, -200)); },
         "/Stamp", {}, true,
         [](const QJsonObject& a) {
             const QRectF box = KWB::StampAnnotation::GetDefaultAP_BBox(KWB::STAMP_TYPE(14));
             const QRectF rect = RectOf(a);
             EXPECT_NEAR(rect.width(), box.width(), 0.01);
             EXPECT_NEAR(rect.height(), box.height(), 0.01);
             EXPECT_NEAR(rect.center().x(), 200, 0.01);
             EXPECT_NEAR(rect.center().y(), 200, 0.01);
         }},
        {"file attachment", 2, [=] { return new KWB::FileAttachmentAnnotationCreationData(text, QPointF(300, -300)); },
         "/FileAttachment", {290, 290, 310, 310}, false,
         [](const QJsonObject& a) { EXPECT_TRUE(a.contains("/FS")); }},
        {"sound", 0, [=] { return new KWB::SoundAnnotationCreationData(sound, QPointF(330, -300)); }, "/Sound",
         {320, 290, 340, 310}, false,
         [](const QJsonObject& a) {
             EXPECT_EQ(a.value("/Name").toString(), "/Ear");
             EXPECT_TRUE(a.contains("/Sound"));
         }},
        {"movie", 0, [=] { return new KWB::MovieAnnotationCreationData(movie, QPointF(360, -300)); }, "/Movie",
         {350, 290, 370, 310}, false, [](const QJsonObject& a) { EXPECT_TRUE(a.contains("/Movie")); }, false},
        {"screen", 36,
         [=] { return withRect(new KWB::ScreenAnnotationCreationData(KWB::SCREEN_MOVIE, movie, "video/mp4", QRectF()), QRectF(120, -300, 80, 60)); },
         "/Screen", {120, 240, 200, 300}, false,
         [](const QJsonObject& a) {
             EXPECT_TRUE(a.contains("/A"));
             const double width = a.contains("/BS") ? a.value("/BS").toObject().value("/W").toDouble()
                                                    : a.value("/Border").toArray().at(2).toDouble();
             EXPECT_NEAR(width, 2.0, 0.01);
         },
         false},
    };
}

// Has the tool of the row (installed on page 1 by its number) or, for
// tool 0, the controller itself take the record.
bool Emit(ControllerView& cv, const Kind& kind)
{
    if (kind.tool == 0) {
        cv.Controller()->ProcessAddAnnotationRequest(kind.record(), cv.Page());
        return true;
    }
    cv.Controller()->SetTool(KWB::AnnotToolSelection);
    cv.Controller()->SetTool(KWB::ANNOTATION_TOOL(kind.tool));
    auto* creation = qobject_cast<KWB::CreateAnnotation*>(cv.Page()->GetAnnotationMouseHandler()->GetAnnotationTool());
    if (!creation)
        return false;
    emit creation->CreateAnnotationSignal(kind.record(), cv.Page());
    return true;
}

class AnnotationCreationByKindTest : public DocumentTest {
protected:
    bool Open()
    {
        const QString pdf = CreationPagePdf();
        return !pdf.isEmpty() && m_dir.isValid() && m_cv.Open(pdf, m_dir) && m_cv.WaitLoaded();
    }
    KWB::UndoStack* Stack() { return m_cv.View()->GetUndoStack(); }
    // Sets the tool (the selection tool first, so that a tool set twice is
    // installed again) and has the tool on page 1 hand over the record.
    bool Create(int tool, KWB::AnnotationCreationData* record)
    {
        m_cv.Controller()->SetTool(KWB::AnnotToolSelection);
        m_cv.Controller()->SetTool(KWB::ANNOTATION_TOOL(tool));
        auto* creation =
            qobject_cast<KWB::CreateAnnotation*>(m_cv.Page()->GetAnnotationMouseHandler()->GetAnnotationTool());
        if (!creation) {
            delete record;
            return false;
        }
        emit creation->CreateAnnotationSignal(record, m_cv.Page());
        return true;
    }
    // The saved annotations that are no pop-up notes, in their order.
    static QVector<int> Owners(const SavedAnnots& saved)
    {
        QVector<int> owners;
        for (int i = 0; i < saved.annots.size(); ++i)
            if (saved.annots[i].value("/Subtype").toString() != "/Popup")
                owners.append(i);
        return owners;
    }
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

TEST_F(AnnotationCreationByKindTest, EveryKindGetsTheDefaultsOfItsKindAndItsPopUpInOneStep)
{
    if (!Open())
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const QVector<Kind> kinds = Kinds() + MediaKinds();
    int items = m_cv.Controller()->GetAnnotationItemList().size();
    for (int i = 0; i < kinds.size(); ++i) {
        ASSERT_TRUE(Emit(m_cv, kinds[i])) << kinds[i].name;
        // One step each; the view keeps the last ten.
        EXPECT_EQ(Stack()->Count(), std::min(i + 1, kSteps)) << kinds[i].name;
        // Its page item, made and in the controller's list.
        EXPECT_EQ(m_cv.Controller()->GetAnnotationItemList().size(), ++items) << kinds[i].name;
    }
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<int> owners = Owners(saved);
    ASSERT_EQ(owners.size(), kinds.size());
    int popUps = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        const QJsonObject a = saved.annots[owners[i]];
        EXPECT_EQ(a.value("/Subtype").toString(), kinds[i].subtype);
        if (!kinds[i].rect.isEmpty())
            ExpectNumbers(Numbers(a, "/Rect"), kinds[i].rect, "/Rect");
        // The library keeps a free text's fill, white here, in /C.
        if (QByteArray(kinds[i].subtype) == "/FreeText")
            ExpectNumbers(Numbers(a, "/C"), {1, 1, 1}, "/C");
        else
            ExpectNumbers(Numbers(a, "/C"), {0, 0, 1}, "/C");
        if (kinds[i].markup) {
            EXPECT_NEAR(a.value("/CA").toDouble(1.0), 1.0, 0.01);
        }
        kinds[i].check(a);
        EXPECT_EQ(a.contains("/Popup"), kinds[i].popUp);
        if (!a.contains("/Popup"))
            continue;
        ++popUps;
        const int note = saved.IndexOf(a.value("/Popup").toString());
        ASSERT_GE(note, 0);
        EXPECT_EQ(saved.annots[note].value("/Parent").toString(), saved.refs[owners[i]]);
        const QRectF r = RectOf(saved.annots[note]);
        EXPECT_NEAR(r.width(), 250, 0.01);
        EXPECT_NEAR(r.height(), 250, 0.01);
    }
    EXPECT_EQ(saved.annots.size(), kinds.size() + popUps);
}

// Undo leaves the file as it was; redo brings the annotations, their notes
// and their page items back. Each history is saved once, at its end.
TEST_F(AnnotationCreationByKindTest, UndoRemovesTheAnnotationAndItsNoteAndRedoBringsThemBack)
{
    const QVector<Kind> all = Kinds() + MediaKinds();
    // Batches that the view's ten steps hold.
    const QVector<QVector<Kind>> batches = {all.mid(0, 7), all.mid(7, 7), all.mid(14)};
    for (const QVector<Kind>& kinds : batches) {
        for (const bool redo : {false, true}) {
            SCOPED_TRACE(redo ? "redo" : "undo");
            QTemporaryDir dir;
            ControllerView cv;
            const QString pdf = CreationPagePdf();
            if (pdf.isEmpty() || !cv.Open(pdf, dir) || !cv.WaitLoaded())
                GTEST_SKIP() << "Ghostscript or qpdf missing";
            const int items = cv.Controller()->GetAnnotationItemList().size();
            for (const Kind& kind : kinds)
                ASSERT_TRUE(Emit(cv, kind)) << kind.name;
            KWB::UndoStack* stack = cv.View()->GetUndoStack();
            ASSERT_EQ(stack->Count(), kinds.size());
            // A note opened from a new annotation closes with its undo.
            KWB::AnnotationViewItem* owner = cv.Controller()->GetAnnotationItemList().last();
            cv.Controller()->ShowPopUp(owner);
            for (int i = 0; i < kinds.size(); ++i)
                stack->Undo();
            EXPECT_TRUE(cv.Controller()->GetOpenPopUps().isEmpty());
            EXPECT_EQ(cv.Controller()->GetAnnotationItemList().size(), items);
            if (redo)
                for (int i = 0; i < kinds.size(); ++i)
                    stack->Redo();
            const SavedAnnots saved = cv.Save(dir);
            if (!redo) {
                EXPECT_TRUE(saved.annots.isEmpty());
                continue;
            }
            EXPECT_EQ(cv.Controller()->GetAnnotationItemList().size(), items + kinds.size());
            const QVector<int> owners = Owners(saved);
            ASSERT_EQ(owners.size(), kinds.size());
            for (int i = 0; i < kinds.size(); ++i) {
                EXPECT_EQ(saved.annots[owners[i]].value("/Subtype").toString(), kinds[i].subtype) << kinds[i].name;
                EXPECT_EQ(saved.annots[owners[i]].contains("/Popup"), kinds[i].popUp) << kinds[i].name;
            }
        }
    }
}

// The note is 250 x 250 page-item units and 20 units off the annotation's
// corner towards the page centre, at any zoom (the zoom scales the page
// item, whose units stay those of the page).
TEST_F(AnnotationCreationByKindTest, PopUpNotesFaceThePageCentreAtEveryZoom)
{
    if (!Open())
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    const struct {
        double zoom;
        QRectF record; // model space
        bool right;    // the note right of the square (else left)
        bool below;    // below it (else above)
    } cases[] = {
        {1.0, {20, -380, 40, 30}, true, true},   // upper left quarter
        {2.0, {20, -380, 40, 30}, true, true},
        {1.0, {330, -60, 40, 30}, false, false}, // lower right quarter
        {2.0, {330, -60, 40, 30}, false, false},
    };
    for (const auto& c : cases) {
        m_cv.View()->SetZoomDouble(c.zoom);
        // The page item is scaled; its own units stay one point each.
        ASSERT_DOUBLE_EQ(m_cv.Page()->scale(), c.zoom);
        ASSERT_TRUE(Create(10, new KWB::AnnotationCreationData(KWB::ANNOT_SQUARE, c.record)));
    }
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<int> owners = Owners(saved);
    ASSERT_EQ(owners.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const int note = saved.IndexOf(saved.annots[owners[i]].value("/Popup").toString());
        ASSERT_GE(note, 0);
        const QRectF n = RectOf(saved.annots[note]);
        const double side = 250, gap = 20;
        // PDF space: the record's square spans x [l, r], y [b, t].
        const double l = c.record.left(), r = c.record.right(), t = -c.record.top(), b = -c.record.bottom();
        EXPECT_NEAR(n.width(), side, 0.01);
        EXPECT_NEAR(n.height(), side, 0.01);
        EXPECT_NEAR(c.right ? n.left() : n.right(), c.right ? r + gap : l - gap, 0.01);
        EXPECT_NEAR(c.below ? n.bottom() : n.top(), c.below ? b - gap : t + gap, 0.01);
    }
}

// Records with nothing to draw make what the table says, without a crash;
// a kind the page cannot add makes nothing and keeps no step.
TEST_F(AnnotationCreationByKindTest, DegenerateRecordsCreateWithoutCrashing)
{
    if (!Open())
        GTEST_SKIP() << "Ghostscript or qpdf missing";
    ASSERT_TRUE(Create(10, new KWB::AnnotationCreationData(KWB::ANNOT_SQUARE, QRectF())));
    ASSERT_TRUE(Create(7, new KWB::LineAnnotationCreationData(QLineF(100, -100, 100, -100), QRectF())));
    ASSERT_TRUE(Create(8, new KWB::PolygonAnnotationCreationData(QPolygonF({{60, -60}}))));
    ASSERT_TRUE(Create(6, new KWB::InkAnnotationCreationData(QPolygonF(), QRectF())));
    EXPECT_EQ(Stack()->Count(), 4);
    m_cv.Controller()->ProcessAddAnnotationRequest(new KWB::AnnotationCreationData(KWB::ANNOTATION_TYPE(19), QRectF()),
                                                   m_cv.Page());
    EXPECT_EQ(Stack()->Count(), 4);
    m_cv.TakeErrors();
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QVector<int> owners = Owners(saved);
    ASSERT_EQ(owners.size(), 4);
    const char* subtypes[] = {"/Square", "/Line", "/Polygon", "/Ink"};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject a = saved.annots[owners[i]];
        EXPECT_EQ(a.value("/Subtype").toString(), subtypes[i]);
        for (const double v : Numbers(a, "/Rect"))
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_TRUE(a.contains("/Popup")) << subtypes[i];
    }
    ExpectNumbers(Numbers(saved.annots[owners[1]], "/L"), {100, 100, 100, 100}, "/L");
    // One stroke, the record's, without points.
    const QJsonArray strokes = saved.annots[owners[3]].value("/InkList").toArray();
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_TRUE(strokes.at(0).toArray().isEmpty());
}

// pdftoppm and mutool draw show each kind inside its /Rect and nothing in
// the band around it; no note is drawn (they are closed).
TEST_F(AnnotationCreationByKindTest, RendersOfTheSavedPageShowEachKindInsideItsRectangle)
{
    if (!HasProgram("pdftoppm") || !HasProgram("mutool"))
        GTEST_SKIP() << "pdftoppm or mutool missing";
    const QString pdf = CreationPagePdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript missing";
    const QImage bareP = PopplerGray(pdf, m_dir.path(), "bare-p");
    const QImage bareM = MutoolGray(pdf, m_dir.path(), "bare-m");
    ASSERT_FALSE(bareP.isNull() || bareM.isNull());
    // Each kind alone on the page (readers differ on overlapping ones).
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir dir;
        ControllerView cv;
        ASSERT_TRUE(cv.Open(pdf, dir) && cv.WaitLoaded());
        ASSERT_TRUE(Emit(cv, kind));
        const SavedAnnots saved = cv.Save(dir);
        const QString file = dir.filePath("saved1.pdf");
        const QVector<int> owners = Owners(saved);
        ASSERT_EQ(owners.size(), 1);
        const QRectF rect = RectOf(saved.annots[owners[0]]);
        QVector<QPair<const char*, QImage>> renders;
        // Sticky notes are drawn at a fixed size by poppler; mutool draws
        // carets, poppler does not.
        if (QByteArray(kind.subtype) != "/Text" && QByteArray(kind.subtype) != "/Caret")
            renders.append({"pdftoppm", PopplerGray(file, dir.path(), "p")});
        renders.append({"mutool", MutoolGray(file, dir.path(), "m")});
        for (const auto& render : renders) {
            ASSERT_FALSE(render.second.isNull()) << render.first;
            const ChangedPixels changed = CountChanged(
                render.second, QByteArray(render.first) == "mutool" ? bareM : bareP, rect, 400);
            EXPECT_GT(changed.inside, 10) << render.first;
            EXPECT_EQ(changed.band, 0) << render.first;
            EXPECT_EQ(changed.beyond, 0) << render.first;
        }
    }
}

// A file whose page 1 is a place of the page tree that holds no readable
// page (`kids` of the root, page 2 object 3): folivex shows it as an empty
// page, and what the user adds there is saved on a page written in its
// place.
QString UnreadableFirstPagePdf(const QString& name, const std::string& kids, const std::string& more)
{
    std::vector<std::pair<int, std::string>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [" + kids + "] /Count 2 /MediaBox [0 0 400 400] >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
    };
    if (!more.empty())
        objects.push_back({5, more});
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets(6, 0);
    for (const auto& o : objects) {
        offsets[o.first] = pdf.size();
        pdf += std::to_string(o.first) + " 0 obj\n" + o.second + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (int n = 1; n < 6; ++n) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu %05d %c \n", offsets[n], offsets[n] ? 0 : 1, offsets[n] ? 'n' : 'f');
        pdf += line;
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return SampleFile(name, QByteArray::fromStdString(pdf));
}

TEST_F(AnnotationCreationByKindTest, AnAnnotationOnAnUnreadablePageIsSaved)
{
    const struct {
        const char* name;
        std::string kids;
        std::string more;
    } cases[] = {
        {"a dictionary of another kind", "5 0 R 3 0 R", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {"a root whose only kid is itself", "2 0 R", ""},
        {"a number", "7 3 0 R", ""},
    };
    QVector<Kind> kinds = MediaKinds();
    const auto stamp = std::find_if(kinds.begin(), kinds.end(), [](const Kind& k) { return k.name == QString("stamp"); });
    ASSERT_NE(stamp, kinds.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ControllerView cv;
        const QString pdf = UnreadableFirstPagePdf(QStringLiteral("unreadable-%1.pdf").arg(int(&c - cases)), c.kids, c.more);
        if (!cv.Open(pdf, dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(cv.WaitLoaded());
        ASSERT_TRUE(Emit(cv, *stamp));
        const SavedAnnots saved = cv.Save(dir, true);
        ASSERT_EQ(saved.annots.size(), 2);
        const QVector<int> owners = Owners(saved);
        ASSERT_EQ(owners.size(), 1);
        EXPECT_EQ(saved.annots[owners[0]].value("/Subtype").toString(), "/Stamp");
        stamp->check(saved.annots[owners[0]]);
        EXPECT_TRUE(cv.TakeErrors().isEmpty());
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
