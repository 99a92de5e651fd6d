// The form-field models over a form Ghostscript writes, judged by qpdf's
// JSON of the same file (its acroform key and the field objects): every
// getter of every kind; filling and design through setters and property
// maps, saved and read back by qpdf; refused writes with the keys before
// them kept and those after them not; the caller's map left alone.
#include "kwb/AcroForms/FormModelSupport.h"

#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"

#include <QColor>
#include <QJsonArray>

#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// The size and colour of a default appearance text ("/Helv 10 Tf 0 0 1 rg").
struct DA {
    // The zeros stand when an operator is absent: size 0 and black.
    double size = 0;
    double rgb[3] = {0, 0, 0};
};

// Operands come before their operator, so each operator found looks back at the tokens ahead of
// it. In "/Helv 10 Tf 0 0 1 rg" the Tf at index 2 takes the size from index 1, and the rg at index
// 6 takes its colour from 3 to 5. A repeated operator overrides the earlier one; other colour
// operators are passed over.
DA ParseDA(const QString& text)
{
    DA da;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < tokens.size(); ++i) {
        // The index conditions keep an operator without enough operands from reading before the
        // start of the list.
        if (tokens[i] == QLatin1String("Tf") && i >= 1)
            da.size = tokens[i - 1].toDouble();
        else if (tokens[i] == QLatin1String("g") && i >= 1)
            da.rgb[0] = da.rgb[1] = da.rgb[2] = tokens[i - 1].toDouble();
        else if (tokens[i] == QLatin1String("rg") && i >= 3)
            for (int c = 0; c < 3; ++c)
                da.rgb[c] = tokens[i - 3 + c].toDouble();
    }
    return da;
}

// The /DA in force: the field's, its parent's or the form's.
QString DAOf(const QpdfForm& q, const QJsonObject& entry)
{
    // The search goes from the nearest dictionary outwards and the first /DA wins. "plain" has its
    // own, "person.first" takes that of "person", and "agree" falls through to the form's "/Helv 0
    // Tf 0 g", hence size 0.
    const QJsonObject field = q.Field(entry);
    if (field.contains(QStringLiteral("/DA")))
        return JsonText(field.value(QStringLiteral("/DA")));
    // One level of parents is searched, which is as deep as the fixture nests its fields.
    const QJsonObject parent = q.Object(field.value(QStringLiteral("/Parent")).toString());
    if (parent.contains(QStringLiteral("/DA")))
        return JsonText(parent.value(QStringLiteral("/DA")));
    const QJsonObject form = q.Object(QpdfCatalog(q.json).value(QStringLiteral("/AcroForm")).toString());
    return JsonText(form.value(QStringLiteral("/DA")));
}

// The options of /Opt as item texts and exported values.
void OptOf(const QJsonObject& field, QStringList& items, QStringList& values)
{
    // An option that is a pair has the exported value first and the shown text second. "[(a) [(2)
    // (b)]]" gives the items a, b and the values a, 2; a plain string serves as both. The two
    // lists stay the same length, which ItemOf relies on.
    for (const QJsonValue& v : field.value(QStringLiteral("/Opt")).toArray()) {
        if (v.isArray()) {
            values << JsonText(v.toArray().at(0));
            items << JsonText(v.toArray().at(1));
        } else {
            values << JsonText(v);
            items << JsonText(v);
        }
    }
}

// Translates a stored value into the text a user sees: with the combo box's options "2" becomes
// "b". A value outside the options is returned unchanged.
QString ItemOf(const QStringList& items, const QStringList& values, const QString& value)
{
    const int i = values.indexOf(value);
    return i < 0 ? value : items.at(i);
}

// The widget's on-state name: the /N state that is not /Off.
QString OnState(const QJsonObject& widget)
{
    // The choice is unambiguous as long as a widget has one state besides /Off, as those in the
    // fixture do. The slash is cut off, so /B gives "B", the form in which JsonText returns a
    // name.
    const QJsonObject n = widget.value(QStringLiteral("/AP")).toObject().value(QStringLiteral("/N")).toObject();
    for (const QString& key : n.keys())
        if (key != QLatin1String("/Off"))
            return key.mid(1);
    return QString();
}

QStringList Texts(const QJsonValue& value)
{
    // A selection may be stored as one string or as an array; both become a list, and a missing
    // value an empty one.
    QStringList texts;
    if (value.isArray())
        for (const QJsonValue& v : value.toArray())
            texts << JsonText(v);
    else if (!value.isNull() && !value.isUndefined())
        texts << JsonText(value);
    return texts;
}

// Fully qualified names: the child of "person" is reached as "person.first".
const char* const kNames[] = {"plain", "notes",  "secret", "short", "person.first", "agree",
                              "trio",  "sticky", "unison", "combo", "list",         "push"};

// Expected values are worked out from qpdf's JSON and not written out here, so a change to the
// fixture's contents carries over by itself. What is fixed are the field names, the total at the
// end and a few constants.
TEST_F(FormModelTest, GettersAgreeWithQpdf)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    const QpdfForm q(m_fixture);
    int checked = 0;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QList<QJsonObject> entries = q.Entries(QString::fromLatin1(name));
        const QList<AcroFormPtr> models = ModelsNamed(*page, QString::fromLatin1(name));
        // The two lists are paired by index below, which needs equal lengths and the same page
        // order in both.
        ASSERT_EQ(models.size(), entries.size());
        ASSERT_FALSE(entries.isEmpty());
        for (int i = 0; i < entries.size(); ++i) {
            const QJsonObject& e = entries[i];
            const QJsonObject widget = q.Widget(e), field = q.Field(e);
            AcroFormField& m = *models[i];
            // Field flags and annotation flags are separate numbers: the first belong to the field
            // and are shared by its widgets, the second belong to the single widget.
            const int ff = e.value(QStringLiteral("fieldflags")).toInt();
            const int f = e.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("annotationflags")).toInt();
            const QJsonArray r = widget.value(QStringLiteral("/Rect")).toArray();
            // Model geometry has y pointing down, so the top edge is the negated upper /Rect
            // value: [20 460 180 480] becomes x 20, y -480, width 160, height 20.
            const QRectF expected(r[0].toDouble(), -r[3].toDouble(), r[2].toDouble() - r[0].toDouble(),
                                  r[3].toDouble() - r[1].toDouble());
            const QRectF geometry = m.GetGeometry();
            EXPECT_NEAR(geometry.x(), expected.x(), 0.01);
            EXPECT_NEAR(geometry.y(), expected.y(), 0.01);
            EXPECT_NEAR(geometry.width(), expected.width(), 0.01);
            EXPECT_NEAR(geometry.height(), expected.height(), 0.01);
            // Compared after GetGeometry because it is that read which brings the cached rectangle
            // up to date.
            EXPECT_EQ(m.CachedGeometry(), geometry);
            EXPECT_EQ(m.GetFlag(AcroFormField::ReadOnly), bool(ff & 1));
            EXPECT_EQ(m.GetFlag(AcroFormField::Required), bool(ff & 2));
            // Hidden and Locked are looked up among the annotation flags, unlike ReadOnly and
            // Required above.
            EXPECT_EQ(m.GetFlag(AcroFormField::Hidden), bool(f & 1));
            EXPECT_EQ(m.GetFlag(AcroFormField::Locked), bool(f & 128));
            EXPECT_EQ(m.GetToolTip(), JsonText(field.value(QStringLiteral("/TU"))));
            const DA da = ParseDA(DAOf(q, e));
            EXPECT_NEAR(m.GetTextSize(), da.size, 0.01);
            const QColor color = m.GetTextColor();
            // PDF colour components run from 0 to 1 and are scaled to 0 to 255 with rounding.
            EXPECT_EQ(color, QColor(qRound(da.rgb[0] * 255), qRound(da.rgb[1] * 255), qRound(da.rgb[2] * 255)));
            // No fixture field carries a /CorvAPTemplate entry, and a field without one reports
            // Custom.
            EXPECT_EQ(m.GetAppearanceTemplate(), AcroFormField::Custom);
            const QString value = JsonText(e.value(QStringLiteral("value")));
            const QString partial = JsonText(field.value(QStringLiteral("/T")));
            if (auto t = dynamic_cast<TextAcroForm*>(&m)) {
                EXPECT_EQ(t->GetPartialName(), partial);
                EXPECT_EQ(t->GetText(), value);
                EXPECT_EQ(t->GetDefaultText(), JsonText(e.value(QStringLiteral("defaultvalue"))));
                // Zero is expected of each text field here, "short" with its /MaxLen 5 included.
                EXPECT_EQ(t->GetMaxLength(), 0);
                // The loop index is cast to the model's flag type, so these bits have to stand in
                // the order of that enumeration. The same holds for the combo and list box tables
                // below.
                const int bits[] = {4096, 8192, 1048576, 4194304, 8388608};
                for (int b = 0; b < 5; ++b)
                    EXPECT_EQ(t->GetTextSpecificFlag(TextAcroForm::Flags(b)), bool(ff & bits[b])) << b;
            } else if (auto c = dynamic_cast<CheckBoxAcroForm*>(&m)) {
                EXPECT_EQ(c->GetPartialName(), partial);
                EXPECT_EQ(c->GetExportedValue(), OnState(widget));
                // The field has one value for its widgets: "trio" holds B, so its second widget
                // counts as checked and the other two do not.
                EXPECT_EQ(c->IsChecked(), value == OnState(widget));
                EXPECT_FALSE(c->IsCheckedAsDefault());
                QVector<std::shared_ptr<CheckBoxAcroForm>> group;
                c->GetFieldsSameGroup(group);
                // The group leaves out the check box that is asked: none for "agree", two others
                // for "trio".
                EXPECT_EQ(group.size(), entries.size() - 1);
            } else if (auto b = dynamic_cast<RadioButtonAcroForm*>(&m)) {
                EXPECT_EQ(b->GetPartialName(), partial);
                EXPECT_EQ(b->GetExportedValue(), OnState(widget));
                EXPECT_EQ(b->IsChecked(), value == OnState(widget));
                EXPECT_EQ(b->GetRadioSpecificFlag(RadioButtonAcroForm::NoToggleToOff), bool(ff & 16384));
                EXPECT_EQ(b->GetRadioSpecificFlag(RadioButtonAcroForm::RadiosInUnison), bool(ff & 33554432));
            } else if (auto co = dynamic_cast<ComboBoxAcroForm*>(&m)) {
                QStringList items, values, gotItems, gotValues;
                OptOf(field, items, values);
                co->GetOptions(gotItems, gotValues);
                EXPECT_EQ(gotItems, items);
                EXPECT_EQ(gotValues, values);
                // The file stores the exported value while the model answers with the item text,
                // so the expected value is translated first.
                EXPECT_EQ(co->GetSelection(), ItemOf(items, values, value));
                const int bits[] = {262144, 524288, 4194304, 67108864};
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(co->GetComboSpecificFlag(ComboBoxAcroForm::Flags(k)), bool(ff & bits[k])) << k;
            } else if (auto l = dynamic_cast<ListBoxAcroForm*>(&m)) {
                QStringList items, values, gotItems, gotValues, selection, expectedSelection;
                OptOf(field, items, values);
                l->GetOptions(gotItems, gotValues);
                EXPECT_EQ(gotItems, items);
                EXPECT_EQ(gotValues, values);
                l->GetSelection(selection);
                for (const QString& v : Texts(e.value(QStringLiteral("value"))))
                    expectedSelection << ItemOf(items, values, v);
                EXPECT_EQ(selection, expectedSelection);
                const int bits[] = {524288, 2097152, 4194304, 67108864};
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(l->GetListBoxSpecificFlag(ListBoxAcroForm::Flags(k)), bool(ff & bits[k])) << k;
            } else if (auto p = dynamic_cast<PushButtonAcroForm*>(&m)) {
                const QJsonObject mk = widget.value(QStringLiteral("/MK")).toObject();
                EXPECT_EQ(p->GetNormalCaption(), JsonText(mk.value(QStringLiteral("/CA"))));
                EXPECT_EQ(p->GetDownCaption(), JsonText(mk.value(QStringLiteral("/AC"))));
                EXPECT_EQ(p->GetPartialName(), partial);
            } else {
                // Keeps a model of an unexpected type from passing with no checks of its own kind.
                ADD_FAILURE() << "no model of a known kind";
            }
            ++checked;
        }
    }
    // Guards against fields dropping out unnoticed: nine names have one widget, "trio" and
    // "unison" have three each and "sticky" has two, 9 + 6 + 2 = 17.
    EXPECT_EQ(checked, 17);
}

// One write through a model and what qpdf must show of it in the saved file.
struct Write {
    const char* what;
    // Runs before the save, on the page shared by the whole list of writes.
    std::function<void(PdfPage&)> apply;
    // Runs after the save, when all the writes have been made; a field renamed by a later write
    // must be looked up here under its new name.
    std::function<void(const QpdfForm&)> check;
};

// An unknown name or index gives an empty object, so a check on it fails on its value and reads
// nothing out of range.
QJsonObject FieldNamed(const QpdfForm& q, const char* name, int nth = 0)
{
    const QList<QJsonObject> entries = q.Entries(QString::fromLatin1(name));
    return nth < entries.size() ? q.Field(entries[nth]) : QJsonObject();
}

QJsonObject WidgetNamed(const QpdfForm& q, const char* name, int nth = 0)
{
    const QList<QJsonObject> entries = q.Entries(QString::fromLatin1(name));
    return nth < entries.size() ? q.Widget(entries[nth]) : QJsonObject();
}

int FfOf(const QJsonObject& field)
{
    // A field without /Ff reads as 0, that is, no flag set.
    return field.value(QStringLiteral("/Ff")).toInt();
}

// QVariantMap sorts by key, so the order of the entries in a call has no influence on the order in
// which a model meets them.
QVariantMap Map(std::initializer_list<std::pair<const char*, QVariant>> entries)
{
    QVariantMap map;
    for (const auto& e : entries)
        map.insert(QString::fromLatin1(e.first), e.second);
    return map;
}

// Applies `map` through the model's SetProperties and checks that the
// caller's map is unchanged.
template <typename Model> void Apply(PdfPage& page, const char* name, int nth, QVariantMap map)
{
    // ASSERT ends this helper and not the test when no model of the type Model exists at that
    // index; the failure is still recorded.
    const std::shared_ptr<Model> m = ModelNamed<Model>(page, QString::fromLatin1(name), nth);
    ASSERT_TRUE(m) << name;
    // The copy is taken before the call, so an entry added, removed or converted in the map handed
    // to SetProperties shows up in the comparison.
    const QVariantMap before = map;
    m->SetProperties(map);
    EXPECT_EQ(map, before);
}

// The prefix is joined to the text at compile time, so the argument has to be a string literal.
// Comparing with the prefix also proves that the value is a text string and not a name.
#define U(text) QStringLiteral("u:" text)

// The writes run in list order on one open document and are checked together after a single save.
// They therefore have to get along: a write that renames a field comes after those that use its
// old name, and a check sees the final state of its field.
TEST_F(FormModelTest, FillingAndDesignAreSavedAsQpdfReadsThem)
{
    const std::vector<Write> writes{
        {"text value", [](PdfPage& p) { ModelNamed<TextAcroForm>(p, "plain")->SetText("filled"); },
         [](const QpdfForm& q) { EXPECT_EQ(FieldNamed(q, "plain").value("/V").toString(), U("filled")); }},
        {"text cut to /MaxLen", [](PdfPage& p) { ModelNamed<TextAcroForm>(p, "short")->SetText("abcdefgh"); },
         [](const QpdfForm& q) { EXPECT_EQ(FieldNamed(q, "short").value("/V").toString(), U("abcde")); }},
        {"password value", [](PdfPage& p) { ModelNamed<TextAcroForm>(p, "secret")->SetText("hunter2"); },
         [](const QpdfForm& q) { EXPECT_EQ(FieldNamed(q, "secret").value("/V").toString(), U("hunter2")); }},
        {"text default", [](PdfPage& p) { ModelNamed<TextAcroForm>(p, "person.first")->SetDefaultText("dflt"); },
         [](const QpdfForm& q) { EXPECT_EQ(FieldNamed(q, "person.given").value("/DV").toString(), U("dflt")); }},
        {"text property map",
         [](PdfPage& p) {
             // TextSize is given as text and TextColor as a colour; both end up in the one /DA
             // string that is parsed in the check.
             Apply<TextAcroForm>(p, "notes", 0,
                                 Map({{"GraphicsTemplates", uint(AcroFormField::Gray)},
                                      {"LimitCharacters", true},
                                      {"MultilineText", true},
                                      {"NumberOfLimitedCharacters", 10},
                                      {"Scrolltext", true},
                                      {"Text", QStringLiteral("two words")},
                                      {"TextColor", QColor(255, 0, 128)},
                                      {"TextSize", QStringLiteral("12")},
                                      {"ToolTip", QStringLiteral("Notes tip")},
                                      {"Locked", true},
                                      {"Orientation", QStringLiteral("90")}}));
         },
         [](const QpdfForm& q) {
             const QJsonObject f = FieldNamed(q, "notes");
             EXPECT_EQ(f.value("/V").toString(), U("two words"));
             // The exact comparison also rules out extra bits. 4096 was in the fixture already and
             // 8388608 comes from the "Scrolltext" key.
             EXPECT_EQ(FfOf(f), 4096 | 8388608);
             EXPECT_EQ(f.value("/TU").toString(), U("Notes tip"));
             // The template is stored in the field as a name under a key of the library's own.
             EXPECT_EQ(f.value("/CorvAPTemplate").toString(), QStringLiteral("/Gray"));
             // The two keys about limited characters leave no /MaxLen behind.
             EXPECT_FALSE(f.contains("/MaxLen"));
             EXPECT_EQ(f.value("/F").toInt(), 4) << "Locked is not written by the map";
             const DA da = ParseDA(JsonText(f.value("/DA")));
             EXPECT_NEAR(da.size, 12, 1e-6);
             EXPECT_NEAR(da.rgb[0], 1, 1e-6);
             EXPECT_NEAR(da.rgb[1], 0, 1e-6);
             EXPECT_NEAR(da.rgb[2], 128 / 255.0, 1e-6);
         }},
        {"text renamed, hidden, \"Auto\" size",
         [](PdfPage& p) {
             // From here on "person.first" is "person.given", which is why the check of the
             // default text written earlier looks for the new name.
             Apply<TextAcroForm>(p, "person.first", 0,
                                 Map({{"Name", QStringLiteral("given")},
                                      {"Visibility", true},
                                      {"TextSize", QStringLiteral("Auto")},
                                      {"Required", true}}));
         },
         [](const QpdfForm& q) {
             const QJsonObject f = FieldNamed(q, "person.given");
             EXPECT_EQ(f.value("/T").toString(), U("given"));
             // Masked because the fixture's annotation flag 4 is set beside the bit under test.
             EXPECT_EQ(f.value("/F").toInt() & 1, 1);
             EXPECT_EQ(FfOf(f) & 2, 2);
             EXPECT_FALSE(f.contains("/DA")) << "\"Auto\" leaves the size as it was";
         }},
        {"check box on, default on",
         [](PdfPage& p) {
             // State and default are separate entries in the file, /V and /DV; the state also has
             // to reach the widget's /AS, or viewers would draw the old picture.
             const auto c = ModelNamed<CheckBoxAcroForm>(p, "agree");
             c->SetState(true);
             c->SetDefaultState(true);
         },
         [](const QpdfForm& q) {
             EXPECT_EQ(FieldNamed(q, "agree").value("/V").toString(), QStringLiteral("/On"));
             EXPECT_EQ(FieldNamed(q, "agree").value("/DV").toString(), QStringLiteral("/On"));
             EXPECT_EQ(WidgetNamed(q, "agree").value("/AS").toString(), QStringLiteral("/On"));
         }},
        {"group keys through one widget of three, third widget checked",
         [](PdfPage& p) {
             // The keys go through the second widget, yet they belong to the field, so the check
             // expects them for all three.
             Apply<CheckBoxAcroForm>(p, "trio", 1,
                                     Map({{"ReadOnly", true},
                                          {"Required", true},
                                          {"ToolTip", QStringLiteral("trio tip")},
                                          {"CheckBoxExportedValue", QStringLiteral("ignored")}}));
             // The field was made read-only a moment ago; that flag does not stop a write through
             // the model.
             Apply<CheckBoxAcroForm>(p, "trio", 2, Map({{"CheckBoxChecked", true}}));
         },
         [](const QpdfForm& q) {
             const QList<QJsonObject> entries = q.Entries("trio");
             ASSERT_EQ(entries.size(), 3);
             // The fixture starts with the second widget on B. Checking the third has to move /V
             // to C and also switch the second widget's /AS to Off.
             const char* states[] = {"/Off", "/Off", "/C"};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(entries[i].value("fieldflags").toInt() & 3, 3) << i;
                 EXPECT_EQ(q.Field(entries[i]).value("/TU").toString(), U("trio tip")) << i;
                 EXPECT_EQ(q.Widget(entries[i]).value("/AS").toString(), QString::fromLatin1(states[i])) << i;
             }
             EXPECT_EQ(FieldNamed(q, "trio").value("/V").toString(), QStringLiteral("/C"));
             // The exported value in the map must leave no /Opt in the field.
             EXPECT_FALSE(FieldNamed(q, "trio").contains("/Opt"));
         }},
        {"second radio button switches the first off",
         [](PdfPage& p) { Apply<RadioButtonAcroForm>(p, "sticky", 1, Map({{"RadioChecked", true}})); },
         [](const QpdfForm& q) {
             EXPECT_EQ(FieldNamed(q, "sticky").value("/V").toString(), QStringLiteral("/Y"));
             // The first button was on with X; with the second switched on, its /AS has to follow
             // the field's value to Off.
             EXPECT_EQ(WidgetNamed(q, "sticky", 0).value("/AS").toString(), QStringLiteral("/Off"));
             EXPECT_EQ(WidgetNamed(q, "sticky", 1).value("/AS").toString(), QStringLiteral("/Y"));
         }},
        {"radios in unison switch on together, group flag through one button",
         [](PdfPage& p) {
             // The first two buttons share the on-state name Same and the third has Other. In a
             // group in unison equal names switch together, hence the states Same, Same, Off in
             // the check.
             ModelNamed<RadioButtonAcroForm>(p, "unison", 0)->SetState(true);
             Apply<RadioButtonAcroForm>(p, "unison", 2,
                                        Map({{"RadioNoToggleOff", true}, {"RadioExportedValue", QStringLiteral("x")}}));
             // Read through another button than the one written, which shows that the flag lies in
             // the common field.
             EXPECT_TRUE(ModelNamed<RadioButtonAcroForm>(p, "unison", 1)
                             ->GetRadioSpecificFlag(RadioButtonAcroForm::NoToggleToOff));
         },
         [](const QpdfForm& q) {
             EXPECT_EQ(FieldNamed(q, "unison").value("/V").toString(), QStringLiteral("/Same"));
             const char* states[] = {"/Same", "/Same", "/Off"};
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(WidgetNamed(q, "unison", i).value("/AS").toString(), QString::fromLatin1(states[i])) << i;
             // The fixture's flags must survive, with 16384, the no-toggle-to-off bit, added to
             // them.
             EXPECT_EQ(FfOf(FieldNamed(q, "unison")), 33587200 | 16384);
         }},
        {"combo options, selection by item text, flags",
         [](PdfPage& p) {
             // The selection "c" is an item that exists only through this map, so the new options
             // have to be in place before the selection is set. By key, ComboBoxExportedValues and
             // ComboBoxItems sort before ComboBoxSelection.
             Apply<ComboBoxAcroForm>(p, "combo", 0,
                                     Map({{"ComboBoxItems", QStringList{"a", "b", "c"}},
                                          {"ComboBoxExportedValues", QStringList{"a", "2", "3"}},
                                          {"ComboBoxSelection", QStringLiteral("c")},
                                          {"SortComboBox", true},
                                          {"ComboBoxSpellChecking", true},
                                          {"CommitOnCombotBoxSelectionChange", true}}));
             EXPECT_EQ(ModelNamed<ComboBoxAcroForm>(p, "combo")->GetSelection(), QStringLiteral("c"));
         },
         [](const QpdfForm& q) {
             const QJsonObject f = FieldNamed(q, "combo");
             // Selected by its text "c", stored as the exported value 3 that stands at the same
             // index.
             EXPECT_EQ(f.value("/V").toString(), U("3"));
             QStringList items, values, pairs;
             OptOf(f, items, values);
             for (int i = 0; i < items.size(); ++i)
                 pairs << items[i] + QLatin1Char('=') + values.value(i);
             // Pairs are sorted before the comparison so that the test holds each item to its
             // value without depending on the order of the saved options.
             pairs.sort();
             EXPECT_EQ(pairs, (QStringList{"a=a", "b=2", "c=3"})) << "in the library's sorted order";
             EXPECT_EQ(FfOf(f), 393216 | 524288 | 4194304 | 67108864);
         }},
        {"list selection of two, default selection with multiple selection switched on in the same map",
         [](PdfPage& p) {
             const auto l = ModelNamed<ListBoxAcroForm>(p, "list");
             // Switched off first, so that two default texts can be accepted only if the map's own
             // Multiselection key takes effect before them, although ListBoxSelection sorts ahead
             // of it.
             l->SetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect, false);
             Apply<ListBoxAcroForm>(p, "list", 0,
                                    Map({{"ListBoxSelection", QStringList{"y", "zed"}},
                                         {"Multiselection", true},
                                         {"CommitOnListBoxSelectionChange", true}}));
             // The map's ListBoxSelection sets the default selection, while this call sets the
             // current one; the different texts keep the two apart in the check.
             l->SetSelection({"x", "zed"});
             QStringList selection;
             l->GetSelection(selection);
             EXPECT_EQ(selection, (QStringList{"x", "zed"}));
         },
         [](const QpdfForm& q) {
             const QJsonObject f = FieldNamed(q, "list");
             // Exported values again: "zed" is stored as 3, and "x" has no separate value and
             // stays x.
             EXPECT_EQ(Texts(f.value("/V")), (QStringList{"x", "3"}));
             EXPECT_EQ(Texts(f.value("/DV")), (QStringList{"y", "3"}));
             // /I holds the zero-based positions of the selected options, x at 0 and zed at 2, and
             // has to agree with /V.
             EXPECT_EQ(f.value("/I").toArray(), (QJsonArray{0, 2}));
             EXPECT_EQ(FfOf(f), 2097152 | 67108864);
         }},
        {"push button captions and name",
         [](PdfPage& p) {
             Apply<PushButtonAcroForm>(p, "push", 0,
                                       Map({{"ButtonNormalCaption", QStringLiteral("Send")},
                                            {"ButtonDownCaption", QStringLiteral("Sending")},
                                            {"Name", QStringLiteral("sendbtn")}}));
         },
         [](const QpdfForm& q) {
             // Looked up by the new name; the captions are in the widget's /MK dictionary.
             const QJsonObject w = WidgetNamed(q, "sendbtn");
             const QJsonObject mk = w.value("/MK").toObject();
             EXPECT_EQ(mk.value("/CA").toString(), U("Send"));
             EXPECT_EQ(mk.value("/AC").toString(), U("Sending"));
             EXPECT_EQ(w.value("/T").toString(), U("sendbtn"));
         }},
    };
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // A write that throws is reported under its own name, and the remaining writes are still
        // made and checked.
        try {
            w.apply(*page);
        } catch (const Error& e) {
            ADD_FAILURE() << e.GetErrorMessage(0);
        }
    }
    // Values stay pending until the save, and read back as written.
    EXPECT_EQ(ModelNamed<TextAcroForm>(*page, "plain")->GetText(), QStringLiteral("filled"));
    // The fixture file must still hold the old value: the document under test is a copy, and its
    // changes do not reach the original.
    EXPECT_EQ(QpdfForm(m_fixture).Entries("plain").value(0).value("value").toString(), U("hello"));
    const QString saved = Save(*doc);
    const QpdfForm q(saved);
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        w.check(q);
    }
}

// A map whose key is refused: the error's mapped code, what was written
// before the key and what after it.
struct Refusal {
    const char* what;
    // Brings the document into the state the refusal needs, outside the try block, so an error
    // here is not taken for the refusal.
    std::function<void(PdfPage&)> prepare;
    std::function<void(PdfPage&, QVariantMap&)> apply;
    QVariantMap map;
    // Compared with the code drawn from the caught error.
    ErrorCode code;
    // Looks at the open document after the refusal; nothing is saved in these cases.
    std::function<void(PdfPage&)> check;
};

// A refused map is not rolled back. The keys are taken in sorted order up to the refused one, so
// each map has a refused key with at least one key after it that must stay unwritten; three of the
// four also have one before it that must have been written.
TEST_F(FormModelTest, RefusedKeysStopTheMapWithTheMappedCode)
{
    const std::vector<Refusal> refusals{
        {"a name with a full stop", [](PdfPage&) {},
         [](PdfPage& p, QVariantMap& m) { ModelNamed<TextAcroForm>(p, "plain")->SetProperties(m); },
         Map({{"MultilineText", true}, {"Name", QStringLiteral("a.b")}, {"Password", true},
              {"ToolTip", QStringLiteral("never")}}),
         ERR_WRONG_PARAM,
         [](PdfPage& p) {
             // Sorted, the keys are MultilineText, Name, Password, ToolTip. The refusal comes at
             // Name, so the field is still found as "plain", is multi-line, and has neither the
             // password flag nor the new tip.
             const auto t = ModelNamed<TextAcroForm>(p, "plain");
             ASSERT_TRUE(t);
             EXPECT_TRUE(t->GetTextSpecificFlag(TextAcroForm::Multiline));
             EXPECT_FALSE(t->GetTextSpecificFlag(TextAcroForm::Password));
             EXPECT_EQ(t->GetToolTip(), QStringLiteral("Plain tip"));
         }},
        {"switching off a no-toggle-to-off button", [](PdfPage&) {},
         [](PdfPage& p, QVariantMap& m) { ModelNamed<RadioButtonAcroForm>(p, "sticky", 0)->SetProperties(m); },
         Map({{"Name", QStringLiteral("stuck")}, {"RadioChecked", false}, {"RadioUnison", true}}),
         ERR_OBJ_NOT_SUPPORTED_OPERATION,
         [](PdfPage& p) {
             // Found under the new name because Name sorts before RadioChecked. The button stays
             // on, and RadioUnison, which comes later, was not reached.
             const auto r = ModelNamed<RadioButtonAcroForm>(p, "stuck", 0);
             ASSERT_TRUE(r);
             EXPECT_TRUE(r->IsChecked());
             EXPECT_FALSE(r->GetRadioSpecificFlag(RadioButtonAcroForm::RadiosInUnison));
         }},
        {"two texts on a single-selection list",
         [](PdfPage& p) { ModelNamed<ListBoxAcroForm>(p, "list")->SetListBoxSpecificFlag(ListBoxAcroForm::MultiSelect, false); },
         [](PdfPage& p, QVariantMap& m) { ModelNamed<ListBoxAcroForm>(p, "list")->SetProperties(m); },
         Map({{"CommitOnListBoxSelectionChange", true}, {"ListBoxSelection", QStringList{"x", "y"}},
              {"SortListBox", true}, {"Required", true}}),
         ERR_OBJ_NOT_SUPPORTED_OPERATION,
         [](PdfPage& p) {
             const auto l = ModelNamed<ListBoxAcroForm>(p, "list");
             ASSERT_TRUE(l);
             // The order is CommitOnListBoxSelectionChange, ListBoxSelection, Required,
             // SortListBox: the first is written, the second refused, the last two not reached.
             // Without a Multiselection key in the map the list stays single-selection.
             EXPECT_TRUE(l->GetListBoxSpecificFlag(ListBoxAcroForm::CommitOnSelChange));
             EXPECT_FALSE(l->GetListBoxSpecificFlag(ListBoxAcroForm::Sort));
             EXPECT_FALSE(l->GetFlag(AcroFormField::Required));
             QStringList selection;
             l->GetDefaultSelection(selection);
             // Refused as a whole: not even the first of the two texts became the default.
             EXPECT_TRUE(selection.isEmpty());
         }},
        {"options with an item twice", [](PdfPage&) {},
         [](PdfPage& p, QVariantMap& m) { ModelNamed<ComboBoxAcroForm>(p, "combo")->SetProperties(m); },
         Map({{"ComboBoxItems", QStringList{"q", "q"}}, {"EditComboBox", false}}), ERR_WRONG_PARAM,
         [](PdfPage& p) {
             const auto c = ModelNamed<ComboBoxAcroForm>(p, "combo");
             ASSERT_TRUE(c);
             QStringList items, values;
             c->GetOptions(items, values);
             // The check for duplicates comes before the old options are replaced, so the
             // fixture's a and b are still there.
             EXPECT_EQ(items, (QStringList{"a", "b"}));
             EXPECT_TRUE(c->GetComboSpecificFlag(ComboBoxAcroForm::Edit));
         }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // A fresh copy for each case, because a refused map leaves its first keys written:
        // "sticky", for one, is called "stuck" afterwards.
        const auto doc = OpenCopy(m_fixture);
        const auto page = doc->GetPdfPage(1);
        r.prepare(*page);
        // The model gets a working copy, so that r.map stays as the reference for the comparison
        // after the error.
        QVariantMap map = r.map;
        try {
            r.apply(*page, map);
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_EQ(LastCode(e), r.code);
        }
        EXPECT_EQ(map, r.map);
        r.check(*page);
        // An error thrown halfway through a map must not leave the document locked for this
        // thread.
        EXPECT_FALSE(doc->IsLockedByCurrentThread());
    }
}

// One field is moved step by step, each expected rectangle building on the one before, and the
// last is compared with the saved /Rect.
TEST_F(FormModelTest, GeometryMovesInPdfUnits)
{
    const auto doc = OpenCopy(m_fixture);
    const auto t = ModelNamed<TextAcroForm>(*doc->GetPdfPage(1), "plain");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetGeometry(), QRectF(20, -480, 160, 20));
    // The rectangle lies above the 500 unit page; it is taken as given and not clipped to the
    // page.
    t->SetGeometry(QRectF(100, -720, 100, 20));
    EXPECT_EQ(t->GetGeometry(), QRectF(100, -720, 100, 20));
    t->Shift(10, 0);
    EXPECT_EQ(t->CachedGeometry(), QRectF(100, -720, 100, 20)) << "stale until read";
    EXPECT_EQ(t->GetGeometry(), QRectF(110, -720, 100, 20));
    // -1 keeps the width. The top edge stays at 720, so the field grows downwards.
    t->Resize(-1, 30);
    EXPECT_EQ(t->GetGeometry(), QRectF(110, -720, 100, 30));
    t->SetXPosition(5);
    // The y position is the lower edge in PDF units: 50 plus the height of 30 puts the top at 80,
    // which the model reports as -80.
    t->SetYPosition(50);
    EXPECT_EQ(t->GetGeometry(), QRectF(5, -80, 100, 30));
    t->SetColor(QColor(255, 0, 128));
    EXPECT_EQ(t->GetTextColor(), QColor(255, 0, 128));
    // A value that names no template is expected to read back as Custom.
    t->SetAppearanceTemplate(AcroFormField::GraphicsTemplates(7));
    EXPECT_EQ(t->GetAppearanceTemplate(), AcroFormField::Custom);
    for (AcroFormField::GraphicsTemplates g : {AcroFormField::DarkGray, AcroFormField::LightGray, AcroFormField::Gray}) {
        t->SetAppearanceTemplate(g);
        EXPECT_EQ(t->GetAppearanceTemplate(), g);
    }
    const QString saved = Save(*doc);
    const QJsonArray rect = FieldNamed(QpdfForm(saved), "plain").value("/Rect").toArray();
    // Left 5, bottom 50, right 5 + 100 = 105, top 50 + 30 = 80: the file has y pointing up,
    // without the model's change of sign.
    EXPECT_EQ(rect, (QJsonArray{5, 50, 105, 80}));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
