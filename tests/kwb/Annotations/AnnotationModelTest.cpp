// The annotation models over a Ghostscript page of every modelled subtype:
// every getter against qpdf's JSON of the file, the setters' protocol
// (compare, write, announce after the lock is released), refused values,
// keys, and the saved file after the edits.
#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/PopUpAnnotation.h"
#include "KWB/Annotations/Model/StickyNoteAnnotation.h"
#include "KWB/Annotations/Model/TextMarkupAnnotation.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Maps the subtype names as qpdf prints them to the model's types. It has twenty names for a
// fixture of 23 entries, so some subtypes occur more than once.
const std::map<QString, ANNOTATION_TYPE> kTypes = {
    {"/Text", ANNOT_STICKY_NOTE},
    {"/Link", ANNOT_LINK},
    {"/FreeText", ANNOT_FREE_TEXT},
    {"/Line", ANNOT_LINE},
    {"/Square", ANNOT_SQUARE},
    {"/Circle", ANNOT_CIRCLE},
    {"/Polygon", ANNOT_POLYGON},
    {"/PolyLine", ANNOT_POLY_LINE},
    {"/Highlight", ANNOT_HIGHLIGHT},
    {"/Underline", ANNOT_UNDERLINE},
    {"/Squiggly", ANNOT_SQUIGGLY},
    {"/StrikeOut", ANNOT_STRIKE_OUT},
    {"/Stamp", ANNOT_STAMP},
    {"/Caret", ANNOT_CARET},
    {"/Ink", ANNOT_INK},
    {"/Popup", ANNOT_POP_UP},
    {"/FileAttachment", ANNOT_FILE_ATTACHMENT},
    {"/Sound", ANNOT_SOUND},
    {"/Movie", ANNOT_MOVIE},
    {"/Screen", ANNOT_SCREEN},
};

// Each value doubles as the mask for its bit in the stored /F number, which is how the getter test
// uses the table. A value that is no entry here, such as 3, is refused by SetFlag and makes
// GetFlag throw.
const Annotation::ANNOTATION_FLAGS kFlags[] = {
    Annotation::Invisible, Annotation::Hidden,   Annotation::Print,  Annotation::NoZoom,       Annotation::NoRotate,
    Annotation::NoView,    Annotation::ReadOnly, Annotation::Locked, Annotation::ToggleNoView, Annotation::LockedContents,
};

// Reads a JSON array as doubles. A missing key gives an undefined value, whose array is empty, so
// callers take an empty result to mean that the entry is absent. An element that is not a number
// becomes 0.
QVector<double> Numbers(const QJsonValue& value)
{
    QVector<double> numbers;
    for (const QJsonValue& n : value.toArray())
        numbers.append(n.toDouble());
    return numbers;
}

// Holds the fixture as qpdf read it next to the models of the opened document, so that tests can
// compare the two before and after edits.
class AnnotationModelTest : public ModelsPageTest {
protected:
    void SetUp() override
    {
        ModelsPageTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the code below would go on to read a fixture that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_saved = ReadPage(m_fixture);
        // The tests address annotations by fixed position (0, 2, 6, 9, 10, 12), so a fixture with
        // another count stops here instead of failing in confusing ways later.
        ASSERT_EQ(m_saved.annots.size(), 23);
    }
    // The model of /Annots entry `index`; the pop-up through its note.
    AnnotationPtr Model(int index) const
    {
        if (index == 1)
            return m_page->GetAnnotation(0)->GetPopUpAnnotation();
        return m_page->GetAnnotation(quint32(index));
    }
    // Entry 0 is the one with known starting values that the setter tests rely on: name "n1",
    // title "Alice", rectangle (10, -70, 100, 50), width 2 and dash 3 2.
    MarkupAnnotationPtr Note() const { return std::dynamic_pointer_cast<MarkupAnnotation>(Model(0)); }

    // The state before any edit. The setter test compares it with the saved file to find entries
    // that should not have changed.
    SavedPage m_saved;
};

TEST_F(AnnotationModelTest, EveryGetterReadsWhatQpdfSees)
{
    for (int i = 0; i < m_saved.annots.size(); ++i) {
        const QJsonObject& dict = m_saved.annots[i];
        const QString subtype = dict.value(QStringLiteral("/Subtype")).toString();
        // The trace names the subtype and index in every failure message, since all entries share
        // the same expectations.
        SCOPED_TRACE(subtype.toStdString() + " at " + std::to_string(i));
        const AnnotationPtr model = Model(i);
        ASSERT_TRUE(model);
        // Checked before at(), which would throw on an unlisted subtype and end the test without a
        // readable failure.
        ASSERT_EQ(kTypes.count(subtype), 1u);
        EXPECT_EQ(model->GetAnnotationType(), kTypes.at(subtype));
        // Pages count from 1, while annotation indexes count from 0 and follow the order of
        // /Annots.
        EXPECT_EQ(model->GetPageNo(), 1u);
        EXPECT_EQ(model->GetAnnotationIndex(), i);
        const AnnotationInfo key = model->GetAnnotationInfo();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        EXPECT_TRUE((key == AnnotationInfo{1, kTypes.at(subtype), i}));

        const QVector<double> rect = Numbers(dict.value(QStringLiteral("/Rect")));
        ASSERT_EQ(rect.size(), 4);
        // The model flips the y axis: the top edge becomes the negated upper y. A /Rect of 10 20
        // 110 70 reads as x 10, y -70, width 100, height 50.
        EXPECT_EQ(model->GetBoundingRect(), QRectF(rect[0], -rect[3], rect[2] - rect[0], rect[3] - rect[1]));
        // The position is the upper left corner in the page's own coordinates, without the flip:
        // (10, 70) for the rectangle 10 20 110 70.
        EXPECT_EQ(model->GetPosition(), QPointF(rect[0], rect[3]));
        // A pop-up shows its parent's text and colour.
        const int parent = m_saved.annotRefs.indexOf(dict.value(QStringLiteral("/Parent")).toString());
        // An entry without /Parent is not found, indexOf gives -1, and its own dictionary is used.
        // Only contents and colour are taken from the parent; the name below still comes from the
        // entry itself.
        const QJsonObject& shown = parent >= 0 ? m_saved.annots[parent] : dict;
        EXPECT_EQ(model->GetAnnotationContent(), QpdfText(shown, "/Contents"));
        EXPECT_EQ(model->GetAnnotationName(), QpdfText(dict, "/NM"));

        // The number of components in /C selects the colour space: none, one for grey, three for
        // RGB, four for CMYK.
        const QVector<double> c = Numbers(shown.value(QStringLiteral("/C")));
        const QColor color = model->GetColor();
        if (c.isEmpty()) {
            EXPECT_EQ(color, QColor(Qt::transparent));
        } else if (c.size() == 3) {
            EXPECT_EQ(color, QColor::fromRgbF(c[0], c[1], c[2]));
        } else if (c.size() == 1) {
            // Grey is allowed to differ by one step of an 8-bit channel, because the value may be
            // rounded in conversion.
            EXPECT_NEAR(color.redF(), c[0], 1.0 / 255);
            EXPECT_NEAR(color.greenF(), c[0], 1.0 / 255);
            EXPECT_NEAR(color.blueF(), c[0], 1.0 / 255);
        } else { // CMYK black
            EXPECT_EQ(color.alphaF(), 1.0);
            // The converted black is only bounded, not compared with an exact colour: it must be
            // opaque and dark in all three channels.
            EXPECT_LT(std::max({color.redF(), color.greenF(), color.blueF()}), 0.35);
        }

        const QJsonArray border = dict.value(QStringLiteral("/Border")).toArray();
        const DashPattern dash = model->GetBorderDashPattern();
        // The fourth element of /Border is the dash array. Without it the pattern reads as 1 on, 0
        // off, which is a solid line.
        EXPECT_EQ(dash.dashes, border.size() > 3 ? Numbers(border.at(3)) : QVector<double>({1.0, 0.0}));
        EXPECT_EQ(dash.phase, 0.0);
        // The third element of /Border is the width, with 1 as the default when the array is
        // missing or too short.
        EXPECT_EQ(model->GetBorderLineWidth(), border.size() > 2 ? border.at(2).toDouble() : 1.0);

        // A missing /F reads as 0, so every flag is then expected to be off.
        const int f = dict.value(QStringLiteral("/F")).toInt();
        for (const auto flag : kFlags)
            EXPECT_EQ(model->GetFlag(flag), (f & int(flag)) != 0) << flag;

        const auto markup = std::dynamic_pointer_cast<MarkupAnnotation>(model);
        // The four subtypes named here must fail the cast and all others must succeed; the
        // assertion below checks both directions.
        const bool isMarkup = subtype != QLatin1String("/Link") && subtype != QLatin1String("/Popup") &&
                              subtype != QLatin1String("/Movie") && subtype != QLatin1String("/Screen");
        ASSERT_EQ(bool(markup), isMarkup);
        if (markup) {
            EXPECT_EQ(markup->GetTitle(), QpdfText(dict, "/T"));
            EXPECT_EQ(markup->GetSubject(), QpdfText(dict, "/Subj"));
            EXPECT_EQ(markup->GetText(), QpdfText(dict, "/RC"));
            const double ca = dict.contains(QStringLiteral("/CA")) ? dict.value(QStringLiteral("/CA")).toDouble() : 1;
            // A missing /CA means fully opaque, and a stored value above 1 is read as 1.
            EXPECT_EQ(markup->GetOpacity(), std::min(ca, 1.0));
        }
        if (const auto text = std::dynamic_pointer_cast<TextMarkupAnnotation>(model)) {
            const QVector<double> quads = Numbers(dict.value(QStringLiteral("/QuadPoints")));
            QVector<QPointF> expected;
            // Two numbers make one point, so the eight numbers of one quadrilateral give four
            // points. The y values are compared as stored, unlike those of the bounding rectangle.
            for (int q = 0; q + 1 < quads.size(); q += 2)
                expected.append(QPointF(quads[q], quads[q + 1]));
            EXPECT_EQ(text->GetQuadPoints(), expected); // a caret has none
        }
    }
}

TEST_F(AnnotationModelTest, DatesIgnoreTheirOffsetAndMissingOnesAreLogged)
{
    const MarkupAnnotationPtr note = Note();
    // The clock time is taken as written and treated as local time. The creation date is stored as
    // D:20220102030405Z, yet 03:04:05 local time is expected, with no conversion from UTC.
    EXPECT_EQ(note->GetModificationDate(), QDateTime(QDate(2023, 4, 5), QTime(6, 15, 30), Qt::LocalTime));
    EXPECT_EQ(note->GetCreationDate(), QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5), Qt::LocalTime));

    LogTail log;
    // /M as plain text: no date, nothing logged.
    EXPECT_FALSE(Model(6)->GetModificationDate().isValid());
    ExpectLogLines(log, 0);
    // No /M and no creation date: logged, no date.
    const auto doc = OpenCopy(VariantPdf("noM"));
    const auto variant = std::dynamic_pointer_cast<MarkupAnnotation>(doc->GetPdfPage(1)->GetAnnotation(0));
    ASSERT_TRUE(variant);
    // Created only after the variant is open, so that lines logged while opening it are not
    // counted.
    LogTail missing;
    EXPECT_FALSE(variant->GetModificationDate().isValid());
    EXPECT_FALSE(variant->GetCreationDate().isValid());
    // One line for each of the two getters called above.
    ExpectLogLines(missing, 2);
}

// Whether another thread can take the document's lock now (the slot's
// check that signals come after the lock is released). The waits are kept
// for the end of the emitting call, when a held lock is given back.
class LockProbe {
public:
    explicit LockProbe(PdfDocument& doc) : m_doc(doc) {}
    ~LockProbe()
    {
        // The tasks use this object and the document, so the destructor must not finish while one
        // is still waiting for the lock.
        for (auto& wait : m_waits)
            wait.wait();
    }
    bool FreeElsewhere()
    {
        // The future of std::async blocks in its destructor until the task ends. Dropping it
        // inside the slot would deadlock if the emitting thread still held the lock, so it is
        // stored instead. The async policy forces a real thread; a deferred task would never
        // report ready.
        m_waits.push_back(std::async(std::launch::async, [this] {
            m_doc.Lock();
            m_doc.Unlock();
        }));
        // The wait has a limit so that a held lock gives a failed check rather than a hanging
        // test. A free lock normally answers at once.
        return m_waits.back().wait_for(std::chrono::seconds(120)) == std::future_status::ready;
    }

private:
    PdfDocument& m_doc;
    std::vector<std::future<void>> m_waits;
};

// One setter through its protocol: the current value with and without an
// announcement, for the announce-only setters a different value announced
// only, then a new value written.
template <typename Model, typename Value, typename Signal>
void CheckSetter(const char* what, PdfDocument& doc, Model& model, Signal signal,
                 std::function<void(const Value&, bool)> set, std::function<Value()> get, const Value& current,
                 const Value& next, bool announceOnly)
{
    SCOPED_TRACE(what);
    LockProbe probe(doc);
    std::vector<Value> emitted;
    std::vector<bool> lockFree;
    // Without a receiver object the lambda runs directly inside the emitting setter, so the probe
    // sees the lock exactly as it is at the moment of the signal.
    QMetaObject::Connection connection = QObject::connect(&model, signal, [&](Value value) {
        emitted.push_back(value);
        lockFree.push_back(probe.FreeElsewhere());
    });
    const QDateTime stamp = model.GetModificationDate();
    // The caller must pass the value the model holds now. Calls on the same annotation therefore
    // depend on the edits made before them.
    ASSERT_EQ(get(), current);

    set(current, false);
    EXPECT_TRUE(emitted.empty()) << "an unchanged value is not announced";
    set(current, true);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted.back(), current);
    // For these setters the second argument turns a different value into a mere announcement: the
    // signal carries the new value while the getter keeps the old one.
    if (announceOnly) {
        set(next, true);
        ASSERT_EQ(emitted.size(), 2u);
        EXPECT_EQ(emitted.back(), next);
        EXPECT_EQ(get(), current) << "announced only, not written";
    }
    EXPECT_EQ(model.GetModificationDate(), stamp) << "nothing written";

    // One or two signals have arrived by now, depending on announceOnly, so the write is counted
    // relative to that.
    const size_t before = emitted.size();
    set(next, false);
    ASSERT_EQ(emitted.size(), before + 1);
    EXPECT_EQ(emitted.back(), next);
    EXPECT_EQ(get(), next);
    // Covers every signal of this run, both the announcements without a write and the one that
    // follows the write.
    for (const bool free : lockFree)
        EXPECT_TRUE(free) << "signalled under the document's lock";
    // The model outlives this function, but the lambda refers to its local variables, so the
    // connection must not survive the return.
    QObject::disconnect(connection);
}

TEST_F(AnnotationModelTest, SettersCompareWriteAndAnnounceAfterTheLock)
{
    const MarkupAnnotationPtr note = Note();
    MarkupAnnotation& m = *note;
    PdfDocument& doc = *m_doc;
    CheckSetter<MarkupAnnotation, QString>(
        "name", doc, m, &Annotation::AnnotationNameChanged, [&](const QString& v, bool a) { m.SetAnnotationName(v, a); },
        [&] { return m.GetAnnotationName(); }, QStringLiteral("n1"), QStringLiteral("n2"), false);
    CheckSetter<MarkupAnnotation, QString>(
        "contents", doc, m, &Annotation::AnnotationContentChanged,
        [&](const QString& v, bool a) { m.SetAnnotationContent(v, a); }, [&] { return m.GetAnnotationContent(); },
        QStringLiteral("note text"), QStringLiteral("changed text"), true);
    CheckSetter<MarkupAnnotation, QRectF>(
        "rectangle", doc, m, &Annotation::AnnotationCoordinatesChanged,
        [&](const QRectF& v, bool a) { m.SetBoundingRect(v, a); }, [&] { return m.GetBoundingRect(); },
        QRectF(10, -70, 100, 50), QRectF(15, -80, 50, 40), true);
    CheckSetter<MarkupAnnotation, QColor>(
        "colour", doc, m, &Annotation::AnnotationColorChanged, [&](const QColor& v, bool a) { m.SetColor(v, a); },
        [&] { return m.GetColor(); }, QColor(Qt::red), QColor(Qt::blue), false);
    CheckSetter<MarkupAnnotation, DashPattern>(
        "dash", doc, m, &Annotation::AnnotationBorderDashPatternChanged,
        [&](const DashPattern& v, bool a) { m.SetBorderDashPattern(v, a); }, [&] { return m.GetBorderDashPattern(); },
        DashPattern{{3, 2}, 0}, DashPattern{{4, 1}, 0}, false);
    CheckSetter<MarkupAnnotation, qreal>(
        "width", doc, m, &Annotation::AnnotationBorderLineWidthChanged,
        [&](const qreal& v, bool a) { m.SetBorderLineWidth(v, a); }, [&] { return m.GetBorderLineWidth(); }, 2.0, 3.5,
        false);
    // The new title holds a character outside Latin-1, so it survives the save only if /T is
    // written as Unicode text.
    CheckSetter<MarkupAnnotation, QString>(
        "title", doc, m, &MarkupAnnotation::TitleChanged, [&](const QString& v, bool a) { m.SetTitle(v, a); },
        [&] { return m.GetTitle(); }, QStringLiteral("Alice"), QString::fromUtf8("\xc3\x85lice \xe2\x98\x83"), false);
    // 0.25 has an exact binary form, so the signal, the getter and the saved /CA can be compared
    // with plain equality.
    CheckSetter<MarkupAnnotation, double>(
        "opacity", doc, m, &MarkupAnnotation::OpacityChanged, [&](const double& v, bool a) { m.SetOpacity(v, a); },
        [&] { return double(m.GetOpacity()); }, 1.0, 0.25, false);
    CheckSetter<MarkupAnnotation, QString>(
        "rich text", doc, m, &MarkupAnnotation::TextChanged, [&](const QString& v, bool a) { m.SetText(v, a); },
        [&] { return m.GetText(); }, QStringLiteral("<body>rich</body>"), QStringLiteral("<body>new</body>"), false);
    CheckSetter<MarkupAnnotation, QString>(
        "subject", doc, m, &MarkupAnnotation::SubjectChanged, [&](const QString& v, bool a) { m.SetSubject(v, a); },
        [&] { return m.GetSubject(); }, QStringLiteral("Subject"), QStringLiteral("Thema"), false);

    // The flag's signal carries the flag and its state.
    std::vector<std::pair<Annotation::ANNOTATION_FLAGS, bool>> flags;
    // This signal has two arguments and does not fit the single-value slot of CheckSetter, so the
    // same protocol is checked by hand.
    QObject::connect(&m, &Annotation::AnnotationFlagChanged,
                     [&](Annotation::ANNOTATION_FLAGS flag, bool state) { flags.emplace_back(flag, state); });
    // Print is already set on the note, so this changes nothing and stays silent. The next call
    // repeats it with the announcement requested and yields the first recorded pair.
    m.SetFlag(Annotation::Print, true, false);
    EXPECT_TRUE(flags.empty());
    m.SetFlag(Annotation::Print, true, true);
    m.SetFlag(Annotation::Print, false, false);
    m.SetFlag(Annotation::Locked, true, false);
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[1], std::make_pair(Annotation::Print, false));
    EXPECT_EQ(flags[2], std::make_pair(Annotation::Locked, true));

    // A rectangle within Qt's fuzzy comparison is unchanged.
    int moved = 0;
    QObject::connect(&m, &Annotation::AnnotationCoordinatesChanged, [&] { ++moved; });
    // Qt compares the coordinates with a relative tolerance of about 1e-12. The difference of
    // 1e-13 at 15 is a distinct double but falls well within it, so nothing is written or
    // signalled.
    m.SetBoundingRect(QRectF(15 + 1e-13, -80, 50, 40), false);
    EXPECT_EQ(moved, 0);

    // Saved: the new values, the private key and every untouched entry.
    const SavedPage saved = ReadPage(Save(*m_doc));
    // From here on qpdf reads the saved file, so the results do not depend on the models' own
    // getters.
    const QJsonObject& dict = saved.annots[0];
    EXPECT_EQ(QpdfText(dict, "/NM"), QStringLiteral("n2"));
    EXPECT_EQ(QpdfText(dict, "/Contents"), QStringLiteral("changed text"));
    // The flip in reverse: QRectF(15, -80, 50, 40) has its upper y at 80, its lower y at 80 - 40 =
    // 40 and its right edge at 15 + 50 = 65.
    EXPECT_EQ(Numbers(dict.value(QStringLiteral("/Rect"))), QVector<double>({15, 40, 65, 80}));
    // Print was cleared and Locked set, which leaves only the Locked bit, 128.
    EXPECT_EQ(dict.value(QStringLiteral("/F")).toInt(), 128);
    EXPECT_EQ(Numbers(dict.value(QStringLiteral("/C"))), QVector<double>({0, 0, 1}));
    const QJsonArray border = dict.value(QStringLiteral("/Border")).toArray();
    // Dash and width share this one array and were set by separate calls. Both new values must be
    // present, so the later width write must have kept the dash.
    ASSERT_EQ(border.size(), 4);
    EXPECT_EQ(border.at(2).toDouble(), 3.5);
    EXPECT_EQ(Numbers(border.at(3)), QVector<double>({4, 1}));
    EXPECT_EQ(QpdfText(dict, "/T"), QString::fromUtf8("\xc3\x85lice \xe2\x98\x83"));
    EXPECT_EQ(dict.value(QStringLiteral("/CA")).toDouble(), 0.25);
    EXPECT_EQ(QpdfText(dict, "/RC"), QStringLiteral("<body>new</body>"));
    EXPECT_EQ(QpdfText(dict, "/Subj"), QStringLiteral("Thema"));
    EXPECT_EQ(QpdfText(dict, "/PrivKey"), QStringLiteral("keep me"));
    EXPECT_EQ(QpdfText(dict, "/CreationDate"), QStringLiteral("D:20220102030405Z"));
    // Compared with the reference in the saved file, not in the original, because saving may
    // renumber objects.
    EXPECT_EQ(dict.value(QStringLiteral("/Popup")).toString(), saved.annotRefs[1]);
    // Compares the number of keys in each other entry, which shows a key that was added or lost
    // but not a changed value.
    for (int i = 1; i < saved.annots.size(); ++i)
        EXPECT_EQ(saved.annots[i].size(), m_saved.annots[i].size()) << "untouched entry " << i;
}

TEST_F(AnnotationModelTest, ColoursAreReplacedRemovedAndMadeOpaque)
{
    const AnnotationPtr circle = Model(9);
    int count = 0;
    QObject::connect(circle.get(), &Annotation::AnnotationColorChanged, [&] { ++count; });
    // /C has no place for alpha, so half-transparent red is stored and read back as opaque red.
    circle->SetColor(QColor(255, 0, 0, 128), false);
    EXPECT_EQ(circle->GetColor(), QColor(Qt::red)) << "the alpha is dropped";
    const AnnotationPtr polygon = Model(10);
    polygon->SetColor(Qt::transparent, false);
    EXPECT_EQ(count, 1) << "no colour stays no colour";
    const AnnotationPtr note = Model(0);
    // Transparent stands for no colour at all: setting it takes the colour away instead of storing
    // a black one.
    note->SetColor(Qt::transparent, false);
    EXPECT_EQ(note->GetColor(), QColor(Qt::transparent));

    const SavedPage saved = ReadPage(Save(*m_doc));
    EXPECT_EQ(Numbers(saved.annots[9].value(QStringLiteral("/C"))), QVector<double>({1, 0, 0}));
    EXPECT_TRUE(Numbers(saved.annots[0].value(QStringLiteral("/C"))).isEmpty()) << "/C removed";
    EXPECT_FALSE(saved.annots[10].contains(QStringLiteral("/C")));

    // A damaged /C of two numbers reads as no colour and can be replaced.
    const auto doc = OpenCopy(VariantPdf("c2"));
    const AnnotationPtr damaged = doc->GetPdfPage(1)->GetAnnotation(0);
    LogTail log;
    EXPECT_EQ(damaged->GetColor(), QColor(Qt::transparent));
    ExpectLogLines(log, 1);
    // Starts as an invalid colour, so the comparison below also proves that the slot was called.
    QColor announced;
    QObject::connect(damaged.get(), &Annotation::AnnotationColorChanged, [&](QColor c) { announced = c; });
    damaged->SetColor(QColor(Qt::green), false);
    EXPECT_EQ(announced, QColor(Qt::green));
    EXPECT_EQ(damaged->GetColor(), QColor(Qt::green));
    EXPECT_EQ(Numbers(ReadPage(Save(*doc)).annots[0].value(QStringLiteral("/C"))), QVector<double>({0, 1, 0}));
}

TEST_F(AnnotationModelTest, RefusedValuesAreLoggedAndChangeNothing)
{
    const MarkupAnnotationPtr note = Note();
    // Gives another annotation on the page the name that the note is refused further down, so it
    // has to come first.
    Model(2)->SetAnnotationName(QStringLiteral("taken"), false);
    int count = 0;
    // These two signals have the same signature and fit in one list. The others differ in their
    // arguments and are connected one by one; all of them raise the same counter.
    for (const auto signal : {&Annotation::AnnotationNameChanged, &Annotation::AnnotationContentChanged})
        QObject::connect(note.get(), signal, [&] { ++count; });
    QObject::connect(note.get(), &Annotation::AnnotationBorderLineWidthChanged, [&] { ++count; });
    QObject::connect(note.get(), &Annotation::AnnotationFlagChanged, [&] { ++count; });
    QObject::connect(note.get(), &Annotation::AnnotationBorderDashPatternChanged, [&] { ++count; });
    QObject::connect(note.get(), &MarkupAnnotation::OpacityChanged, [&] { ++count; });

    struct Case {
        const char* what;
        std::function<void()> call;
        // An opacity outside 0 to 1 is dropped without a log line, while each of the other
        // refusals logs exactly one.
        int logLines;
    };
    const Case cases[] = {
        {"empty name", [&] { note->SetAnnotationName(QString(), false); }, 1},
        {"taken name", [&] { note->SetAnnotationName(QStringLiteral("taken"), false); }, 1},
        {"negative width", [&] { note->SetBorderLineWidth(-1, false); }, 1},
        {"flag outside the table", [&] { note->SetFlag(Annotation::ANNOTATION_FLAGS(3), true, false); }, 1},
        {"dash of four values", [&] { note->SetBorderDashPattern(DashPattern{{1, 2, 3, 4}, 0}, false); }, 1},
        {"opacity above 1", [&] { note->SetOpacity(1.5, false); }, 0},
        {"opacity not a number", [&] { note->SetOpacity(std::nan(""), false); }, 0},
        {"width not a number", [&] { note->SetBorderLineWidth(std::nan(""), false); }, 1},
        {"infinite width", [&] { note->SetBorderLineWidth(HUGE_VAL, false); }, 1},
        {"dash not a number", [&] { note->SetBorderDashPattern(DashPattern{{1, std::nan("")}, 0}, false); }, 1},
        {"infinite rectangle", [&] { note->SetBoundingRect(QRectF(0, 0, HUGE_VAL, 5), false); }, 1},
        {"negative opacity", [&] { note->SetOpacity(-0.5, false); }, 0},
    };
    for (const Case& c : cases) {
        // A new tail for each case keeps its count apart from the lines of the cases before it.
        LogTail log;
        c.call();
        ExpectLogLines(log, c.logLines, c.what);
    }
    EXPECT_EQ(count, 0);
    // An unknown flag is handled differently on reading: the getter throws where the setter only
    // logs.
    EXPECT_THROW(note->GetFlag(Annotation::ANNOTATION_FLAGS(3)), Error);
    // With the announcement requested, the value 1.5 is still signalled, though the opacity read
    // below remains 1.
    note->SetOpacity(1.5, true);
    EXPECT_EQ(count, 1) << "an unwritable opacity is announced when asked";
    EXPECT_EQ(note->GetAnnotationName(), QStringLiteral("n1"));
    EXPECT_EQ(note->GetBorderLineWidth(), 2.0);
    EXPECT_EQ(note->GetBorderDashPattern(), (DashPattern{{3, 2}, 0}));
    EXPECT_EQ(note->GetOpacity(), 1.0);
    EXPECT_EQ(note->GetBoundingRect(), QRectF(10, -70, 100, 50));
    const QString saved = Save(*m_doc);
    EXPECT_EQ(ReadPage(saved).annots[0].value(QStringLiteral("/Border")).toArray().at(2).toDouble(), 2.0);

    // A phase is never stored: such a pattern is written and announced every time.
    int dashes = 0;
    QObject::connect(note.get(), &Annotation::AnnotationBorderDashPatternChanged, [&] { ++dashes; });
    // The stored dashes are 3 2 and a phase always reads back as 0, so {3 2, phase 2} differs from
    // the stored pattern on the second call as well, which gives two signals.
    note->SetBorderDashPattern(DashPattern{{3, 2}, 2}, false);
    note->SetBorderDashPattern(DashPattern{{3, 2}, 2}, false);
    EXPECT_EQ(dashes, 2);
}

TEST_F(AnnotationModelTest, QuadPointsAreWrittenAsWholeQuadrilaterals)
{
    const auto highlight = std::dynamic_pointer_cast<TextMarkupAnnotation>(Model(12));
    ASSERT_TRUE(highlight);
    std::vector<QVector<QPointF>> emitted;
    QObject::connect(highlight.get(), &TextMarkupAnnotation::QuadPointsChanged,
                     [&](QVector<QPointF> points) { emitted.push_back(points); });
    const QVector<QPointF> old = highlight->GetQuadPoints();
    LogTail log;
    // Three points do not fill a quadrilateral of four. The next call has four points but one is
    // not a number. Each is refused as a whole and logs one line.
    highlight->SetQuadPoints({{1, 2}, {3, 4}, {5, 6}});
    highlight->SetQuadPoints({{1, 2}, {3, 4}, {5, 6}, {std::nan(""), 0}});
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(highlight->GetQuadPoints(), old);
    ExpectLogLines(log, 2);
    // This setter has no announce argument and does not compare: even the current points are
    // accepted and signalled.
    highlight->SetQuadPoints(old);
    ASSERT_EQ(emitted.size(), 1u) << "announced even when equal";
    // The points run upper left, upper right, lower left, lower right, and are saved in that order
    // as eight plain numbers.
    const QVector<QPointF> next{{150, 95}, {260, 95}, {150, 70}, {260, 70}};
    highlight->SetQuadPoints(next);
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted.back(), next);
    EXPECT_EQ(Numbers(ReadPage(Save(*m_doc)).annots[12].value(QStringLiteral("/QuadPoints"))),
              QVector<double>({150, 95, 260, 95, 150, 70, 260, 70}));
}

TEST_F(AnnotationModelTest, VariantsReadAsStored)
{
    const auto doc = OpenCopy(VariantPdf("dash5"));
    const AnnotationPtr note = doc->GetPdfPage(1)->GetAnnotation(0);
    // Reading is more lenient than writing: five stored values are returned in full, although the
    // setter refuses a pattern of four.
    EXPECT_EQ(note->GetBorderDashPattern().dashes, QVector<double>({1, 2, 3, 4, 5}));
    EXPECT_EQ(note->GetBorderLineWidth(), 1.0);
    // Five stored values never equal the solid pattern, which replaces them.
    note->SetBorderDashPattern(DashPattern{{1, 0}, 0}, false);
    EXPECT_EQ(note->GetBorderDashPattern().dashes, QVector<double>({1, 0}));
}

TEST_F(AnnotationModelTest, SignalsTravelThroughQueuedConnections)
{
    const MarkupAnnotationPtr note = Note();
    // Serves as the context of the queued slots, which run in the event loop of the thread it
    // belongs to, here the test's own.
    QObject receiver;
    DashPattern dash;
    // Starts with a value other than the expected one, so that a lost signal cannot pass
    // unnoticed.
    std::pair<Annotation::ANNOTATION_FLAGS, bool> flag{Annotation::Invisible, false};
    QObject::connect(
        note.get(), &Annotation::AnnotationBorderDashPatternChanged, &receiver, [&](DashPattern p) { dash = p; },
        Qt::QueuedConnection);
    QObject::connect(
        note.get(), &Annotation::AnnotationFlagChanged, &receiver,
        [&](Annotation::ANNOTATION_FLAGS f, bool state) { flag = {f, state}; }, Qt::QueuedConnection);
    // A queued connection keeps copies of the arguments until delivery, so Qt must know
    // DashPattern and the flag enumeration as meta-types. Otherwise the slots would not be called.
    note->SetBorderDashPattern(DashPattern{{2, 2}, 0}, false);
    note->SetFlag(Annotation::NoZoom, true, false);
    EXPECT_TRUE(dash.dashes.isEmpty()) << "not delivered before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(dash, (DashPattern{{2, 2}, 0}));
    EXPECT_EQ(flag, std::make_pair(Annotation::NoZoom, true));
}

TEST(AnnotationKeyTest, KeysOrderByPageThenIndexThenType)
{
    // The members are page, type, index, but the comparison takes the index before the type. Keep
    // this in mind when reading the cases below.
    const AnnotationInfo a{1, ANNOT_LINE, 4};
    struct Case {
        AnnotationInfo b;
        bool aLess, bLess;
    };
    // The cases isolate one level at a time. At index 4 the type decides; a note at index 5
    // follows the line at 4 although its type is lower; index -1 comes first on its page; and page
    // 0 precedes page 1 even with index 100.
    const Case cases[] = {
        {{1, ANNOT_LINE, 4}, false, false},
        {{1, ANNOT_SQUARE, 4}, true, false},
        {{1, ANNOT_STICKY_NOTE, 4}, false, true},
        {{1, ANNOT_STICKY_NOTE, 5}, true, false},
        {{1, ANNOT_SCREEN, -1}, false, true},
        {{2, ANNOT_STICKY_NOTE, 0}, true, false},
        {{0, ANNOT_SCREEN, 100}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a < c.b, c.aLess) << c.b.pageNo << " " << c.b.type << " " << c.b.index;
        EXPECT_EQ(c.b < a, c.bLess) << c.b.pageNo << " " << c.b.type << " " << c.b.index;
        // Equality has to agree with the ordering: two keys are equal exactly when neither is less
        // than the other, as an ordered container expects.
        EXPECT_EQ(a == c.b, !c.aLess && !c.bLess);
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
