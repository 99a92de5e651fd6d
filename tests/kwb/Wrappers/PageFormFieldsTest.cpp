// Form fields through the application's page, judged by qpdf's JSON of the
// form (--json-key=acroform) of the files the tests open and save: the
// count, the model of each field's type, creation at a view rectangle,
// removal by position in any order, and the images of a page render.
#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Model/MessagesLogger.h"

#include <QJsonArray>

#include <typeindex>
#include <typeinfo>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// One widget as qpdf sees it, the yardstick for the page's own answers. A field with two widgets
// gives two entries of the same name.
struct FormEntry {
    QString name, type; // fullname, and "text", "check", "radio", "push", "combo", "list" or "signature"
    QString widget;     // the widget's object
};

// The fields of qpdf's form JSON, one per widget, in page order.
QList<FormEntry> ReadForm(const QString& path)
{
    // For the Ghostscript form the names come out as name, check, radio, radio, push, combo, list,
    // signature. The positions used in the tests below refer to this order.
    QList<FormEntry> entries;
    const QJsonObject json = QpdfJson(path, {QStringLiteral("acroform")});
    for (const QJsonValue& value :
         json.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray()) {
        const QJsonObject f = value.toObject();
        const QString ft = f.value(QStringLiteral("fieldtype")).toString();
        const int flags = f.value(QStringLiteral("fieldflags")).toInt();
        // Any field type other than the three tested below keeps this value, a missing one
        // included.
        QString type = QStringLiteral("signature");
        // Buttons and choices share a field type and differ only in their flag bits. The radio
        // group's 49152 has no 65536 bit but has the 32768 bit, so it is "radio"; a button with
        // neither bit is "check".
        if (ft == QLatin1String("/Tx"))
            type = QStringLiteral("text");
        else if (ft == QLatin1String("/Btn"))
            type = (flags & 65536)   ? QStringLiteral("push")
                   : (flags & 32768) ? QStringLiteral("radio")
                                     : QStringLiteral("check");
        else if (ft == QLatin1String("/Ch"))
            type = (flags & 131072) ? QStringLiteral("combo") : QStringLiteral("list");
        entries << FormEntry{
            f.value(QStringLiteral("fullname")).toString(), type,
            f.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("object")).toString()};
    }
    return entries;
}

// Keeps order and repeats, so comparing two lists also shows which position was removed.
QStringList Names(const QList<FormEntry>& entries)
{
    QStringList names;
    for (const FormEntry& e : entries)
        names << e.name;
    return names;
}

// The model class of each field type.
std::type_index ModelOf(const QString& type)
{
    if (type == QLatin1String("text"))
        return typeid(TextAcroForm);
    if (type == QLatin1String("check"))
        return typeid(CheckBoxAcroForm);
    if (type == QLatin1String("radio"))
        return typeid(RadioButtonAcroForm);
    if (type == QLatin1String("push"))
        return typeid(PushButtonAcroForm);
    if (type == QLatin1String("combo"))
        return typeid(ComboBoxAcroForm);
    // Everything not matched above lands here, "signature" too, so callers have to sort signatures
    // out first.
    return typeid(ListBoxAcroForm);
}

// The position in the list is cast to the enum, so the list must follow the order of the
// FormFieldsTypes values, starting at zero. A type not in it, such as "signature", would become
// -1.
FormFieldsTypes TypeOf(const QString& type)
{
    const QStringList order{"text", "check", "radio", "push", "combo", "list"};
    return FormFieldsTypes(order.indexOf(type));
}

using FormFieldsTest = GhostscriptFixtureTest<FormPdf>;

TEST_F(FormFieldsTest, EachWidgetIsCountedAndGivesTheModelOfItsFieldsType)
{
    const QList<FormEntry> form = ReadForm(m_fixture);
    // Seven fields make eight entries, because the radio group has two widgets.
    ASSERT_EQ(form.size(), 8);
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    Error error;
    const quint32 count = page->GetNumberOfFormFields(&error);
    EXPECT_TRUE(error.IsEmpty());
    ASSERT_EQ(count, quint32(form.size()));
    // The page's index i and qpdf's entry i must mean the same widget, so this loop checks the
    // order as well as the types.
    for (quint32 i = 0; i < count; ++i) {
        const FormEntry& entry = form[int(i)];
        Error fieldError;
        // A signature field is counted but has no model: the call throws and also fills the error
        // passed to it. Both ways of reporting are checked.
        if (entry.type == QLatin1String("signature")) {
            EXPECT_THROW(page->GetFormField(i, &fieldError), Error);
            EXPECT_EQ(LastCode(fieldError), ERR_PDF_UNSUPPORTED_FEATURE);
            continue;
        }
        const AcroFormPtr model = page->GetFormField(i, &fieldError);
        ASSERT_TRUE(model) << entry.name.toStdString();
        EXPECT_TRUE(fieldError.IsEmpty());
        // typeid on the dereferenced pointer gives the object's actual class, so a model of a base
        // class or of a sibling would fail.
        EXPECT_EQ(std::type_index(typeid(*model)), ModelOf(entry.type)) << entry.name.toStdString();
        EXPECT_EQ(model->GetType(), TypeOf(entry.type)) << entry.name.toStdString();
        EXPECT_EQ(model->parent(), nullptr);
        // Two calls, two models over one field.
        const AcroFormPtr again = page->GetFormField(i);
        EXPECT_NE(again.get(), model.get());
        EXPECT_EQ(again->GetDODFormField()->GetFieldType(), model->GetDODFormField()->GetFieldType());
    }
    // Valid positions run from 0 to count - 1, so count itself, 8 here, is the first one out of
    // range.
    Error past;
    EXPECT_THROW(page->GetFormField(count, &past), Error);
    EXPECT_EQ(LastCode(past), ERR_OUT_OF_RANGE);
}

TEST_F(FormFieldsTest, ANewFieldsWidgetStandsAtTheViewRectangleFlipped)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    Error error;
    // The view's y axis points down and the page's points up, so a positive y such as 20 lies
    // below the page's lower edge. The rectangles with y = -100 further down would lie on the
    // page.
    page->AddNewFormField(FF_TEXT, QStringLiteral("added"), QRectF(10, 20, 100, 30), &error);
    EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
    // A name the form has is refused; a type without creator does nothing.
    Error taken;
    page->AddNewFormField(FF_CHECK_BOX, QStringLiteral("name"), QRectF(0, -100, 20, 20), &taken);
    EXPECT_FALSE(taken.IsEmpty());
    // One Error collects the outcome of both calls, and it has to stay empty.
    Error none;
    page->AddNewFormField(FF_NONE, QStringLiteral("none"), QRectF(0, -100, 20, 20), &none);
    page->AddNewFormField(FormFieldsTypes(1000), QStringLiteral("none2"), QRectF(0, -100, 20, 20), &none);
    EXPECT_TRUE(none.IsEmpty());
    // The eight widgets of the fixture plus "added": the refused name and the two types without a
    // creator left nothing behind.
    EXPECT_EQ(page->GetNumberOfFormFields(), 9u);

    const QString saved = Save(*doc);
    const QList<FormEntry> form = ReadForm(saved);
    ASSERT_EQ(form.size(), 9);
    // The new field is looked up by name, so the test does not depend on where it was placed.
    // Exactly one match is required.
    const QList<FormEntry> added = [&] {
        QList<FormEntry> out;
        for (const FormEntry& e : form)
            if (e.name == QLatin1String("added"))
                out << e;
        return out;
    }();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].type, QStringLiteral("text"));
    const QJsonArray rect =
        QpdfObject(QpdfJson(saved, {QStringLiteral("qpdf")}), added[0].widget).value(QStringLiteral("/Rect")).toArray();
    ASSERT_EQ(rect.size(), 4);
    // The rectangle spans x 10 to 110 and view y 20 to 50. Negating y gives -50 to -20, and /Rect
    // lists the lower left corner before the upper right one.
    const double expected[] = {10, -50, 110, -20};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(rect[i].toDouble(), expected[i], 0.01) << i;
}

TEST_F(FormFieldsTest, RemovalTakesTheChosenPositionsWhateverTheirOrder)
{
    const QStringList before = Names(ReadForm(m_fixture));
    // Positions 2 (the first radio widget) and 5 (the combo box).
    QStringList expected = before;
    // The higher position goes first. Removing 2 first would move the combo box to 4, and
    // removeAt(5) would then take the list box.
    expected.removeAt(5);
    expected.removeAt(2);
    // The repeated 2 must count once: a second removal at that position would take the other radio
    // widget as well. Each list gets a fresh copy, so no case sees the removals of another.
    for (const QList<quint32>& positions : {QList<quint32>{2, 5}, QList<quint32>{5, 2}, QList<quint32>{2, 2, 5}}) {
        const auto doc = OpenCopy(m_fixture);
        ASSERT_TRUE(doc);
        Error error;
        doc->GetPdfPage(1)->RemoveFormFields(positions, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        EXPECT_EQ(Names(ReadForm(Save(*doc))), expected) << positions.size();
    }
    const auto doc = OpenCopy(m_fixture);
    // The error starts with one entry. An empty list must neither clear it nor add to it, and the
    // form stays as it was.
    Error earlier(ERR_OUT_OF_RANGE, "earlier", 1);
    doc->GetPdfPage(1)->RemoveFormFields({}, &earlier);
    EXPECT_EQ(earlier.GetCount(), 1u);
    EXPECT_EQ(Names(ReadForm(Save(*doc))), before);
    // A position past the last fails after the ones before it.
    const auto partial = OpenCopy(m_fixture);
    Error failed;
    // Position 0 is removed and stays removed although 50 fails, so the saved form lacks just its
    // first name. The failure arrives through the error argument; an exception here would fail the
    // test.
    partial->GetPdfPage(1)->RemoveFormFields({0, 50}, &failed);
    EXPECT_EQ(LastCode(failed), ERR_OUT_OF_RANGE);
    EXPECT_EQ(Names(ReadForm(Save(*partial))), before.mid(1));
}

TEST_F(FormFieldsTest, APageRenderGetsThreeImagesPerFieldInFieldOrder)
{
    // The blank page replaces the form fixture so that the field count starts at zero. The fixture
    // class still skips this test when Ghostscript is missing.
    const auto doc = OpenCopy(BlankPagePdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);

    MessagesLogger* logger = MessagesLogger::GetInstance();
    std::FILE* log = logger->GetMessagesLogger();
    QFile file(MessagesLogger::GetLogFilePath());
    // Without a log stream or a readable log file the log checks drop out, while the image checks
    // still run.
    const bool haveLog = log && file.open(QIODevice::ReadOnly);
    // The log is written through a buffered stream and read through a separate file handle, so it
    // must be flushed before each read or recent lines would be missing. Call this only when
    // haveLog is true, which guarantees a non-null stream.
    auto logged = [&](qint64 from) {
        std::fflush(log);
        file.seek(from);
        return QString::fromUtf8(file.readAll());
    };
    if (log)
        std::fflush(log);
    // The size after the flush marks where this test's messages begin, so text logged earlier
    // cannot satisfy or upset the checks.
    const qint64 start = haveLog ? file.size() : 0;
    EXPECT_EQ(page->GetNumberOfFormFields(), 0u);
    // With no fields the render returns nothing and does not log a start.
    EXPECT_TRUE(page->RenderFormFields(1.0, 1.0, 1.0, QSize(300, 300)).isEmpty());
    if (haveLog) {
        EXPECT_FALSE(logged(start).contains(QStringLiteral("Render form fields")));
    }

    // Flipped, the three fields stand at page y 20 to 40, 60 to 80 and 100 to 160, inside the
    // 300-point page and clear of each other.
    page->AddNewFormField(FF_TEXT, QStringLiteral("a"), QRectF(10, -40, 100, 20));
    page->AddNewFormField(FF_CHECK_BOX, QStringLiteral("b"), QRectF(10, -80, 20, 20));
    page->AddNewFormField(FF_LIST_BOX, QStringLiteral("c"), QRectF(10, -160, 100, 60));
    // The first factor and the size double together: 300 points at 2.0 make 600 pixels.
    const ImageVector images = page->RenderFormFields(2.0, 1.0, 1.0, QSize(600, 600));
    ASSERT_EQ(images.size(), 3);
    for (const QVector<QImage>& field : images)
        EXPECT_EQ(field.size(), 3);
    if (haveLog) {
        // Reading again from the same offset is enough, since the check above found no render
        // message up to that point.
        const QString text = logged(start);
        EXPECT_TRUE(text.contains(QStringLiteral("Render form fields started for page 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Render form fields is finished for page 1")));
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
