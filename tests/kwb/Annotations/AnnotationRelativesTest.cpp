// An annotation's replies, group, pop-up note and review state through the
// models, judged by qpdf's JSON of the saved file; hostile pages (reply
// cycles, long reply chains, an annotation removed under its model, an
// unbound model).
#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Annotations/Model/LineAnnotation.h"
#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include <QJsonArray>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Puts the texts in list order, so one comparison checks count, order and content together. The
// list and its entries are dereferenced unchecked: a null list must be ruled out first.
std::vector<QString> Contents(const std::shared_ptr<QVector<MarkupAnnotationPtr>>& list)
{
    std::vector<QString> texts;
    for (const MarkupAnnotationPtr& model : *list)
        texts.push_back(model->GetAnnotationContent());
    return texts;
}

using AnnotationRelativesTest = ModelsPageTest;

TEST_F(AnnotationRelativesTest, RepliesAndGroupMembersAreModelsOfTheirClasses)
{
    const AnnotationPtr note = m_page->GetAnnotation(0);
    const auto replies = note->GetReplayList();
    // Has to stop the test on a null list, as Contents dereferences it.
    ASSERT_TRUE(replies);
    // /Annots order; the link replying to the note is no markup annotation,
    // and the reply to a reply is one level further down.
    EXPECT_EQ(Contents(replies), (std::vector<QString>{QStringLiteral("reply 1"), QStringLiteral("state")}));
    for (const MarkupAnnotationPtr& reply : *replies) {
        // typeid on the dereferenced model gives its dynamic class, so a subclass of
        // StickyNoteAnnotation would fail here where a dynamic_cast would let it pass.
        EXPECT_EQ(std::type_index(typeid(*reply)), std::type_index(typeid(StickyNoteAnnotation)));
        // The list's shared pointers own the models. A QObject parent would delete them a second
        // time.
        EXPECT_EQ(reply->parent(), nullptr);
        EXPECT_EQ(reply->GetDocument(), m_doc.get());
    }
    EXPECT_EQ(Contents(replies->at(0)->GetReplayList()), (std::vector<QString>{QStringLiteral("reply 2")}));

    const auto group = m_page->GetAnnotation(6)->GetGroupList();
    // Stops before at(0) and at(1) are read from a shorter list.
    ASSERT_EQ(group->size(), 2);
    EXPECT_EQ(std::type_index(typeid(*group->at(0))), std::type_index(typeid(LineAnnotation)));
    EXPECT_EQ(std::type_index(typeid(*group->at(1))), std::type_index(typeid(SquareAnnotation)));
    EXPECT_TRUE(m_page->GetAnnotation(6)->GetReplayList()->isEmpty()) << "group members are no replies";
    EXPECT_TRUE(note->GetGroupList()->isEmpty());
    // A relation kind given as a bare number yields an empty list for this note, not a null one.
    EXPECT_TRUE(note->GetVectorWithRelatives(RelationType(2))->isEmpty());

    // Two calls: two sets of models over the same annotations.
    const auto again = note->GetReplayList();
    // This list was fetched before the title changes, so reading "Carol" through it shows that a
    // model takes its title from the shared annotation and not from a copy made when the list was
    // built.
    ASSERT_EQ(again->size(), 2);
    EXPECT_NE(again->at(0).get(), replies->at(0).get());
    replies->at(0)->SetTitle(QStringLiteral("Carol"), false);
    EXPECT_EQ(again->at(0)->GetTitle(), QStringLiteral("Carol"));
}

TEST_F(AnnotationRelativesTest, PopUpNotes)
{
    const AnnotationPtr note = m_page->GetAnnotation(0);
    const PopUpAnnotationPtr popup = note->GetPopUpAnnotation();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetAnnotationIndex(), 1);
    EXPECT_EQ(popup->GetAnnotationType(), ANNOT_POP_UP);
    // The first model is still held here, so the second cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(note->GetPopUpAnnotation().get(), popup.get()) << "a new model every call";

    // Opened after the calls above, as the check is about the lookup on annotation 9 alone.
    LogTail log;
    EXPECT_FALSE(m_page->GetAnnotation(9)->GetPopUpAnnotation());
    ExpectLogLines(log, 0, "no pop-up is no failure");
}

TEST_F(AnnotationRelativesTest, RepliesAreAddedAndDeleted)
{
    const AnnotationPtr circle = m_page->GetAnnotation(9);
    MarkupAnnotation* announced = nullptr;
    // The trailing underscore is needed: Qt defines "signals" as a macro.
    int signals_ = 0;
    // The connection has no context object and the lambda refers to locals, so it may fire only
    // while this test body runs. It is called directly from inside AddReplay, before the returned
    // pointer reaches the caller.
    QObject::connect(circle.get(), &Annotation::ReplayAdded, [&](MarkupAnnotation* reply) {
        announced = reply;
        ++signals_;
        // Valid during the emission.
        EXPECT_EQ(reply->GetAnnotationType(), ANNOT_STICKY_NOTE);
    });
    // AddReplay hands back a raw pointer without a parent, so the caller owns the model. It is the
    // same object the signal announced.
    std::unique_ptr<StickyNoteAnnotation> reply(circle->AddReplay());
    ASSERT_TRUE(reply);
    EXPECT_EQ(signals_, 1);
    EXPECT_EQ(announced, reply.get());
    EXPECT_EQ(reply->parent(), nullptr);
    ASSERT_TRUE(reply->GetPopUpAnnotation());
    const qint32 replyIndex = reply->GetAnnotationIndex();
    // The page starts with 23 annotations, indices 0 to 22, so a reply appended to them gets 23 or
    // more.
    ASSERT_GT(replyIndex, 22);
    const auto replies = circle->GetReplayList();
    ASSERT_EQ(replies->size(), 1);
    EXPECT_EQ(replies->at(0)->GetAnnotationIndex(), replyIndex);

    const QString first = Save(*m_doc);
    const SavedPage saved = ReadPage(first);
    const QJsonObject& dict = saved.annots[replyIndex];
    EXPECT_EQ(dict.value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Text"));
    EXPECT_EQ(dict.value(QStringLiteral("/IRT")).toString(), saved.annotRefs[9]);
    // toString falls back to "/R" when the entry is missing, since PDF takes a missing /RT as a
    // reply. A group member, "/Group", would fail.
    EXPECT_EQ(dict.value(QStringLiteral("/RT")).toString(QStringLiteral("/R")), QStringLiteral("/R"));
    // The reply's pop-up is searched by its /Parent reference, because its place in the list is
    // not fixed; -1 stands for not found.
    int popup = -1;
    for (int i = 0; i < saved.annots.size(); ++i)
        if (saved.annots[i].value(QStringLiteral("/Parent")).toString() == saved.annotRefs[replyIndex])
            popup = i;
    ASSERT_GE(popup, 0) << "the reply's own pop-up";
    EXPECT_EQ(saved.annots[popup].value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Popup"));

    // The model passed in comes from the list and is another object than the one in "reply". What
    // counts is the annotation behind it.
    circle->DeleteReplay(replies->at(0));
    EXPECT_EQ(signals_, 1) << "deleting announces nothing";
    EXPECT_TRUE(circle->GetReplayList()->isEmpty());
    const SavedPage after = ReadPage(Save(*m_doc));
    // Back to the original 23: the reply and its pop-up have both gone. The two checks below go by
    // object reference, since an index may belong to another entry after a removal.
    EXPECT_EQ(after.annots.size(), 23);
    EXPECT_FALSE(after.annotRefs.contains(saved.annotRefs[replyIndex]));
    EXPECT_FALSE(after.annotRefs.contains(saved.annotRefs[popup]));

    LogTail log;
    circle->DeleteReplay(MarkupAnnotationPtr());
    ExpectLogLines(log, 1, "an empty reply");
    EXPECT_EQ(ReadPage(Save(*m_doc)).annots.size(), 23);
}

TEST_F(AnnotationRelativesTest, ReviewStates)
{
    const AnnotationPtr note = m_page->GetAnnotation(0);
    EXPECT_EQ(note->GetAnnotationState(), STATE_ACCEPTED) << "read from the reply carrying /State";

    const AnnotationPtr circle = m_page->GetAnnotation(9);
    {
        LogTail log;
        // The circle has no reply with a state yet. Unlike a missing pop-up, this is logged, with
        // one line.
        EXPECT_EQ(circle->GetAnnotationState(), STATE_UNREADABLE);
        ExpectLogLines(log, 1);
    }
    // Connected to the circle alone, so the states set on the square further down are not recorded
    // and the list ends with one entry.
    std::vector<StickyNoteState> states;
    QObject::connect(circle.get(), &Annotation::StateChanged, [&](StickyNoteState s) { states.push_back(s); });
    // A plain reply never holds the state.
    std::unique_ptr<StickyNoteAnnotation> plain(circle->AddReplay());
    ASSERT_TRUE(plain);
    std::unique_ptr<StickyNoteAnnotation> holder(circle->SetAnnotationState(STATE_ACCEPTED));
    ASSERT_TRUE(holder);
    // With a plain reply already there, setting a state must add a second reply and not turn the
    // plain one into the holder.
    EXPECT_NE(holder->GetAnnotationIndex(), plain->GetAnnotationIndex());
    EXPECT_EQ(circle->GetAnnotationState(), STATE_ACCEPTED);
    const SavedPage review = ReadPage(Save(*m_doc));
    const QJsonObject& reviewDict = review.annots[holder->GetAnnotationIndex()];
    EXPECT_EQ(QpdfText(reviewDict, "/State"), QStringLiteral("Accepted"));
    EXPECT_EQ(QpdfText(reviewDict, "/StateModel"), QStringLiteral("Review"));
    EXPECT_EQ(reviewDict.value(QStringLiteral("/IRT")).toString(), review.annotRefs[9]);

    // On the second pass the square already carries the state of the first, so reading back
    // STATE_UNMARKED shows that the later state wins.
    for (const StickyNoteState marked : {STATE_MARKED, STATE_UNMARKED}) {
        const AnnotationPtr square = m_page->GetAnnotation(8);
        std::unique_ptr<StickyNoteAnnotation> mark(square->SetAnnotationState(marked));
        ASSERT_TRUE(mark);
        EXPECT_EQ(square->GetAnnotationState(), marked);
        // A copy, not a reference: the page read here is a temporary that is gone after this
        // statement.
        const QJsonObject dict = ReadPage(Save(*m_doc)).annots[mark->GetAnnotationIndex()];
        EXPECT_EQ(QpdfText(dict, "/StateModel"), QStringLiteral("Marked"));
    }
    EXPECT_EQ(states, (std::vector<StickyNoteState>{STATE_ACCEPTED}));

    LogTail log;
    // Refused as a whole: a null result, one log line and, as the count below shows, no
    // StateChanged.
    EXPECT_EQ(circle->SetAnnotationState(STATE_UNREADABLE), nullptr);
    ExpectLogLines(log, 1, "7 is never written");
    EXPECT_EQ(states.size(), 1u);
}

// Hostile pages.
using AnnotationHostileTest = EditTest;

// Two notes reply to each other. Each call looks one level down, so it ends in spite of the cycle,
// and the walk alternates: from 0 to 1, to 0, to 1, to 0.
TEST_F(AnnotationHostileTest, ReplyCyclesAnswerOneLevelPerCall)
{
    const auto doc = OpenCopy(HostilePdf("irt"));
    const auto page = doc->GetPdfPage(1);
    AnnotationPtr at = page->GetAnnotation(0);
    ASSERT_TRUE(at);
    for (int step = 0; step < 4; ++step) {
        const auto replies = at->GetReplayList();
        ASSERT_EQ(replies->size(), 1) << step;
        EXPECT_EQ(replies->at(0)->GetAnnotationIndex(), (step + 1) % 2);
        // Keeps the reply's model alive after the list that held it goes out of scope.
        at = replies->at(0);
    }
}

TEST_F(AnnotationHostileTest, LongReplyChainsOnABigPage)
{
    // 5,000 sticky notes, each replying to the one before.
    const int count = 5000;
    // Objects are numbered by their place from 1: catalog 1, page tree 2, page 3, and note i is
    // object 4 + i. The /Annots array and the /IRT entries rely on this order.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    std::string annots = "/Annots [";
    for (int i = 0; i < count; ++i)
        annots += std::to_string(4 + i) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] " + annots + "] >>");
    for (int i = 0; i < count; ++i) {
        // The remainder keeps the notes on the 600-unit page: the furthest one spans 499 to 509.
        std::string note = "<< /Type /Annot /Subtype /Text /Rect [" + std::to_string(i % 500) + " 10 " +
                           std::to_string(i % 500 + 10) + " 20] /Contents (n" + std::to_string(i) + ")";
        // The note before note i is object 3 + i: note 1, object 5, replies to object 4, which is
        // note 0. The first note replies to nothing.
        if (i > 0)
            note += " /IRT " + std::to_string(3 + i) + " 0 R";
        objects.push_back(note + " >>");
    }
    const auto doc = OpenCopy(WriteFixture(QStringLiteral("annotchain.pdf"), BuildPdf(objects)));
    const auto page = doc->GetPdfPage(1);
    // Samples the start, the middle and the end. The last index here is 4998, whose one reply is
    // note 4999; that one has no replies, as checked after the loop.
    for (const int i : {0, 1, 2500, count - 2}) {
        const AnnotationPtr model = page->GetAnnotation(quint32(i));
        ASSERT_TRUE(model) << i;
        const auto replies = model->GetReplayList();
        ASSERT_EQ(replies->size(), 1) << i;
        EXPECT_EQ(replies->at(0)->GetAnnotationContent(), QStringLiteral("n%1").arg(i + 1));
        EXPECT_EQ(replies->at(0)->GetAnnotationIndex(), i + 1);
    }
    EXPECT_TRUE(page->GetAnnotation(count - 1)->GetReplayList()->isEmpty());
}

TEST_F(AnnotationHostileTest, AModelWhoseAnnotationIsGoneAnswersItsFailureValues)
{
    const auto doc = OpenCopy(NoteOnlyPdf());
    const auto page = doc->GetPdfPage(1);
    const auto note = std::dynamic_pointer_cast<MarkupAnnotation>(page->GetAnnotation(0));
    ASSERT_TRUE(note);
    // The shared pointer keeps the model alive while its annotation leaves the page. This is the
    // first of the two models tried below.
    page->RemoveAnnotation(note);
    // The baseline is taken after the removal, so a later difference can only come from the calls
    // made on the two models.
    const int left = ReadPage(Save(*doc)).annots.size();
    const auto unbound = std::make_shared<StickyNoteAnnotation>(nullptr, doc.get(), nullptr);
    const auto base = std::make_unique<Annotation>(nullptr);
    // Both entries need the same type for the braced list, hence the conversion of the unbound
    // note to its base pointer.
    for (const auto& model : {note, MarkupAnnotationPtr(unbound)}) {
        // Counted afresh for each model and connected before the first call. The setters return
        // nothing, so a wrongly announced change would show only here.
        int signals_ = 0;
        QObject::connect(model.get(), &Annotation::AnnotationNameChanged, [&] { ++signals_; });
        QObject::connect(model.get(), &Annotation::AnnotationContentChanged, [&] { ++signals_; });
        QObject::connect(model.get(), &Annotation::ReplayAdded, [&] { ++signals_; });
        QObject::connect(model.get(), &Annotation::StateChanged, [&] { ++signals_; });
        EXPECT_EQ(model->GetAnnotationIndex(), -1);
        EXPECT_EQ(model->GetAnnotationInfo().index, -1);
        EXPECT_TRUE(model->GetAnnotationName().isEmpty());
        EXPECT_TRUE(model->GetAnnotationContent().isEmpty());
        EXPECT_FALSE(model->GetModificationDate().isValid());
        EXPECT_EQ(model->GetBoundingRect(), QRectF(0, 0, 0, 0));
        EXPECT_EQ(model->GetPosition(), QPointF(0, 0));
        EXPECT_EQ(model->GetColor(), QColor(Qt::transparent));
        EXPECT_TRUE(model->GetBorderDashPattern().dashes.isEmpty());
        EXPECT_EQ(model->GetBorderLineWidth(), 1.0);
        // These two throw where the other getters answer with a default, so callers have to be
        // ready to catch Error from them.
        EXPECT_THROW(model->GetFlag(Annotation::Print), Error);
        EXPECT_THROW(model->GetReplayList(), Error);
        EXPECT_FALSE(model->GetPopUpAnnotation());
        EXPECT_EQ(model->AddReplay(), nullptr);
        EXPECT_EQ(model->GetAnnotationState(), STATE_UNREADABLE);
        EXPECT_EQ(model->SetAnnotationState(STATE_ACCEPTED), nullptr);
        model->SetAnnotationName(QStringLiteral("x"), false);
        model->SetAnnotationContent(QStringLiteral("x"), false);
        // The model is passed as its own reply. Having no annotation, it must leave the page and
        // the signal count alone.
        model->DeleteReplay(model);
        EXPECT_TRUE(model->GetTitle().isEmpty());
        EXPECT_EQ(model->GetOpacity(), 1.0);
        EXPECT_FALSE(model->GetCreationDate().isValid());
        EXPECT_EQ(signals_, 0);
    }
    // A plain Annotation without a document still answers. Its editable flag lives in the object,
    // so it can be set and read with no annotation behind it.
    EXPECT_EQ(base->GetAnnotationType(), ANNOT_BASE);
    EXPECT_EQ(base->GetPageNo(), 0u);
    EXPECT_FALSE(base->IsEditable());
    base->SetEditable(true);
    EXPECT_TRUE(base->IsEditable());
    EXPECT_EQ(ReadPage(Save(*doc)).annots.size(), left) << "nothing added for a removed annotation";
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
