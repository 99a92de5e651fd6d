// Annotations through the application's page: every kind created, judged by
// qpdf's JSON of the file saved through SaveTo; the page's list, lookup by
// position and removal with replies and pop-up on byte-written pages.
#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/LogTail.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Annotations/Model/CaretAnnotation.h"
#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/Model/CircleAnnotation.h"
#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/Model/PolygonAnnotation.h"
#include "KWB/Annotations/Model/PolyLineAnnotation.h"
#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/Model/HighlightAnnotation.h"
#include "KWB/Annotations/Model/LinkAnnotation.h"
#include "KWB/Annotations/Model/MovieAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/ScreenAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"
#include "KWB/Annotations/Model/SquigglyAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/Model/StrikeOutAnnotation.h"
#include "KWB/Annotations/Model/UnderlineAnnotation.h"
#include "KWB/Model/MessagesLogger.h"

#include <QJsonArray>

#include <typeindex>
#include <typeinfo>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

bool HasObject(const QString& path, const QString& ref)
{
    const QJsonObject json = QpdfJson(path, {QStringLiteral("qpdf")});
    return json.value(QStringLiteral("qpdf")).toArray().at(1).toObject().contains(QStringLiteral("obj:") + ref);
}

struct Kind {
    ANNOTATION_TYPE type;
    const char* subtype;
    bool markup; // gets a creation date
    std::type_index model;
};

const Kind kKinds[] = {
    {ANNOT_STICKY_NOTE, "/Text", true, typeid(StickyNoteAnnotation)},
    {ANNOT_LINK, "/Link", false, typeid(LinkAnnotation)},
    {ANNOT_FREE_TEXT, "/FreeText", true, typeid(FreeTextAnnotation)},
    {ANNOT_LINE, "/Line", true, typeid(LineAnnotation)},
    {ANNOT_SQUARE, "/Square", true, typeid(SquareAnnotation)},
    {ANNOT_CIRCLE, "/Circle", true, typeid(CircleAnnotation)},
    {ANNOT_POLYGON, "/Polygon", true, typeid(PolygonAnnotation)},
    {ANNOT_POLY_LINE, "/PolyLine", true, typeid(PolyLineAnnotation)},
    {ANNOT_HIGHLIGHT, "/Highlight", true, typeid(HighlightAnnotation)},
    {ANNOT_UNDERLINE, "/Underline", true, typeid(UnderlineAnnotation)},
    {ANNOT_SQUIGGLY, "/Squiggly", true, typeid(SquigglyAnnotation)},
    {ANNOT_STRIKE_OUT, "/StrikeOut", true, typeid(StrikeOutAnnotation)},
    {ANNOT_STAMP, "/Stamp", true, typeid(StampAnnotation)},
    {ANNOT_CARET, "/Caret", true, typeid(CaretAnnotation)},
    {ANNOT_INK, "/Ink", true, typeid(InkAnnotation)},
    {ANNOT_POP_UP, "/Popup", false, typeid(PopUpAnnotation)},
    {ANNOT_FILE_ATTACHMENT, "/FileAttachment", false, typeid(FileAttachmentAnnotation)},
    {ANNOT_SOUND, "/Sound", false, typeid(SoundAnnotation)},
    {ANNOT_MOVIE, "/Movie", false, typeid(MovieAnnotation)},
    {ANNOT_SCREEN, "/Screen", false, typeid(ScreenAnnotation)},
};

using AnnotationCreationTest = EditTest;

TEST_F(AnnotationCreationTest, EveryKindIsAppendedInCallOrderAsTheModelOfItsRow)
{
    const auto doc = OpenCopy(BlankPagePdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    // A record holding an earlier failure keeps it through successful calls.
    Error earlier(ERR_OUT_OF_RANGE, "earlier", 1);
    for (const Kind& kind : kKinds) {
        const AnnotationPtr model = page->AddAnnotation(kind.type, &earlier);
        ASSERT_TRUE(model) << kind.subtype;
        EXPECT_EQ(std::type_index(typeid(*model)), kind.model) << kind.subtype;
        EXPECT_EQ(model->GetAnnotationType(), kind.type);
        EXPECT_EQ(model->parent(), nullptr);
        EXPECT_EQ(model->GetAnnotationIndex(), qint32(&kind - kKinds));
    }
    ASSERT_EQ(earlier.GetCount(), 1u);
    EXPECT_EQ(LastCode(earlier), ERR_OUT_OF_RANGE);

    const SavedPage saved = ReadPage(Save(*doc));
    ASSERT_EQ(saved.annots.size(), int(std::size(kKinds)));
    for (int i = 0; i < saved.annots.size(); ++i) {
        const QJsonObject& annot = saved.annots[i];
        const Kind& kind = kKinds[i];
        EXPECT_EQ(annot.value(QStringLiteral("/Subtype")).toString(), QLatin1String(kind.subtype));
        EXPECT_EQ(annot.value(QStringLiteral("/P")).toString(), saved.ref) << kind.subtype;
        EXPECT_FALSE(annot.contains(QStringLiteral("/NM"))) << kind.subtype;
        EXPECT_EQ(annot.contains(QStringLiteral("/CreationDate")), kind.markup) << kind.subtype;
        // A new pop-up belongs to no annotation; nothing else is set.
        EXPECT_FALSE(annot.contains(QStringLiteral("/Parent"))) << kind.subtype;
        EXPECT_FALSE(annot.contains(QStringLiteral("/Popup"))) << kind.subtype;
        EXPECT_FALSE(annot.contains(QStringLiteral("/Contents"))) << kind.subtype;
    }
    EXPECT_EQ(saved.annots[ANNOT_FREE_TEXT].value(QStringLiteral("/DA")).toString(),
              QStringLiteral("u:0 0 0 rg /Helv 12 Tf"));
}

TEST_F(AnnotationCreationTest, KindsWithoutModelCreateNothingAndReportNothing)
{
    const auto doc = OpenCopy(NoteOnlyPdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    Error earlier(ERR_OUT_OF_RANGE, "earlier", 1);
    for (const quint32 value : {19u, 21u, 22u, 24u, 25u, 26u, 27u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(page->AddAnnotation(ANNOTATION_TYPE(value), &earlier)) << value;
        EXPECT_FALSE(page->AddAnnotation(ANNOTATION_TYPE(value))) << value;
    }
    ASSERT_EQ(earlier.GetCount(), 1u);
    EXPECT_EQ(LastCode(earlier), ERR_OUT_OF_RANGE);
    const SavedPage saved = ReadPage(Save(*doc));
    EXPECT_EQ(saved.annotRefs.size(), 3);
}

using AnnotationListTest = EditTest;

TEST_F(AnnotationListTest, ThePageListsItsOwnAnnotationsOnlyAndLooksUpEveryEntry)
{
    const auto doc = OpenCopy(NotePagePdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    Error error;
    const auto list = page->GetAnnotations(&error);
    ASSERT_TRUE(list);
    EXPECT_TRUE(error.IsEmpty());
    // Neither the pop-up, nor the reply, nor the widget.
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(std::type_index(typeid(*list->at(0))), std::type_index(typeid(StickyNoteAnnotation)));
    EXPECT_EQ(std::type_index(typeid(*list->at(1))), std::type_index(typeid(LinkAnnotation)));
    EXPECT_EQ(list->at(0)->GetAnnotationIndex(), 0);
    EXPECT_EQ(list->at(1)->GetAnnotationIndex(), 4);
    // Every call makes new models over the same annotations.
    const auto again = page->GetAnnotations();
    ASSERT_EQ(again->size(), 2);
    EXPECT_NE(again->at(0).get(), list->at(0).get());
    EXPECT_EQ(again->at(0)->GetDODAnnotation()->GetContents(), list->at(0)->GetDODAnnotation()->GetContents());

    // By position: the pop-up (1) and the widget (3) have no model and are
    // no failure; the reply (2) is a sticky note.
    for (const quint32 index : {1u, 3u}) {
        EXPECT_FALSE(page->GetAnnotation(index, &error)) << index;
        EXPECT_TRUE(error.IsEmpty()) << index;
    }
    const AnnotationPtr reply = page->GetAnnotation(2, &error);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(dynamic_cast<StickyNoteAnnotation*>(reply.get()));
    const AnnotationInfo info = reply->GetAnnotationInfo();
    EXPECT_EQ(info.pageNo, 1u);
    EXPECT_EQ(info.type, ANNOT_STICKY_NOTE);
    EXPECT_EQ(info.index, 2);
    // Past the end: nothing, and the object-not-found error.
    for (const quint32 index : {5u, 10u}) {
        Error past;
        EXPECT_FALSE(page->GetAnnotation(index, &past)) << index;
        EXPECT_EQ(LastCode(past), ERR_OBJECT_NOT_FOUND) << index;
    }
}

TEST_F(AnnotationListTest, RemovingANoteTakesItsPopUpAndRepliesAlong)
{
    struct Case {
        QString fixture;
        int left; // entries of /Annots after the removal
    };
    for (const Case& c : {Case{NoteOnlyPdf(), 0}, Case{NotePagePdf(), 2}}) {
        const auto doc = OpenCopy(c.fixture);
        ASSERT_TRUE(doc);
        const auto page = doc->GetPdfPage(1);
        const SavedPage before = ReadPage(c.fixture);
        const AnnotationPtr note = page->GetAnnotations()->at(0);
        Error error;
        page->RemoveAnnotation(note, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        const QString saved = Save(*doc);
        const SavedPage after = ReadPage(saved);
        EXPECT_EQ(after.annotRefs.size(), c.left);
        for (const QJsonObject& annot : after.annots)
            EXPECT_NE(annot.value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Text"));
        // Note, pop-up and reply are gone from the file, not only from /Annots.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(HasObject(saved, before.annotRefs[i])) << before.annotRefs[i].toStdString();

        Error again;
        page->RemoveAnnotation(note, &again);
        EXPECT_EQ(LastCode(again), ERR_OBJECT_NOT_FOUND);
    }
}

TEST_F(AnnotationListTest, AnEmptyModelIsLoggedAndChangesNothing)
{
    const auto doc = OpenCopy(NoteOnlyPdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    LogTail log;
    Error earlier(ERR_OUT_OF_RANGE, "earlier", 1);
    page->RemoveAnnotation(AnnotationPtr(), &earlier);
    ASSERT_EQ(earlier.GetCount(), 1u);
    EXPECT_EQ(LastCode(earlier), ERR_OUT_OF_RANGE);
    if (log.Available()) {
        EXPECT_TRUE(log.Text().contains(QStringLiteral("Error! NULL pointer received.")));
    }
    EXPECT_EQ(ReadPage(Save(*doc)).annotRefs.size(), 3);
}

TEST_F(AnnotationListTest, AListedFreeTextKnowsTheRectangleItsTextIsEditedIn)
{
    // /RD is left, top, right, bottom.
    const QString path = WriteFixture(
        QStringLiteral("freetext.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
                  "<< /Type /Annot /Subtype /FreeText /Rect [10 10 110 60] /RD [1 2 3 4] /DA (0 g /Helv 9 Tf) >>"}));
    const auto doc = OpenCopy(path);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    const auto list = page->GetAnnotations();
    ASSERT_EQ(list->size(), 1);
    const auto* freeText = dynamic_cast<FreeTextAnnotation*>(list->at(0).get());
    ASSERT_TRUE(freeText);
    EXPECT_EQ(freeText->GetCachedTextEditRect(), QRectF(11, -58, 96, 44));
    // Looked up by position, it is not initialised.
    const AnnotationPtr looked = page->GetAnnotation(0);
    EXPECT_EQ(static_cast<FreeTextAnnotation*>(looked.get())->GetCachedTextEditRect(), QRectF(0, 0, 0, 0));
}

TEST_F(AnnotationListTest, APageWithoutAnnotationsListsNone)
{
    const auto doc = OpenCopy(BlankPagePdf());
    ASSERT_TRUE(doc);
    Error error;
    const auto list = doc->GetPdfPage(1)->GetAnnotations(&error);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(error.IsEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
