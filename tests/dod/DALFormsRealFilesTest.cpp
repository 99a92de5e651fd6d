// Text fields, check boxes and radio buttons of a form Ghostscript makes
// (an AcroForm put into the catalog, widgets by /ANN pdfmarks, parent
// fields by /OBJ): every field binds through the page's field list and reads
// as qpdf reads it; filled in and switched (values pending, and written at
// once), saved, the file passes qpdf --check and qpdf shows the new values;
// in a copy whose /NeedAppearances is cleared pdftotext shows every value
// (asterisks for the password), and pdftoppm, mutool and Render agree
// inside every widget, also for the buttons other producers drew as a cross,
// a square and a star. Skipped when gs, qpdf, pdftoppm, pdftotext or mutool
// is missing.

#include "DALCoreTestSupport.h"
#include "FormRealFilesSupport.h"
#include "QpdfJson.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/Text.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::CompareImages;
using Corvanta::TestSupport::Image;
using CorvantaTest::Qpdf::Json;

namespace {

// Page 400 x 400. Text: "plain" (merged, sharing the blank stream with the
// next three), "parent.kid" (/DA, /Q 1, /MaxLen 6 from the parent),
// "secret" (password), "notes" (multiline), "nofont" (/DA font missing from
// /DR), "mk1", "mk3", "mk4" (/MK colours of 1, 3 and 4 components),
// "rotated" (its stored appearance turned by /Matrix, with a font of its
// own). Buttons: "agree" (/On), "pair" (kids /A and /B, export values in /Opt), "plainbox" (/MK
// without /CA), "radio" (/Left, /Middle, /Right drawn as cross, square,
// star), "unison" (two kids sharing /Same), "sticky" (NoToggleToOff).
const char kProgram[] = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {zadb} /type /dict /OBJ pdfmark
[{zadb} << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> /PUT pdfmark
[/_objdef {blank} /BBox [0 0 100 20] /BP pdfmark [/EP pdfmark
[/_objdef {cross} /BBox [0 0 20 20] /BP pdfmark 1 0 0 setrgbcolor 2 setlinewidth
  3 3 moveto 17 17 lineto 3 17 moveto 17 3 lineto stroke [/EP pdfmark
[/_objdef {square} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 5 5 10 10 rectfill [/EP pdfmark
[/_objdef {star} /BBox [0 0 20 20] /BP pdfmark 0 0.6 0 setrgbcolor 10 18 moveto 12 12 lineto 18 12 lineto
  13 8 lineto 15 2 lineto 10 6 lineto 5 2 lineto 7 8 lineto 2 12 lineto 8 12 lineto closepath fill [/EP pdfmark
[/_objdef {off20} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {rot} /BBox [0 0 100 20] /BP pdfmark 0 0 1 setrgbcolor 0 0 50 20 rectfill
  /Helvetica findfont 12 scalefont setfont 0 setgray 55 5 moveto (Rot) show [/EP pdfmark
[{rot} << /Matrix [0 1 -1 0 0 0] >> /PUT pdfmark
[/_objdef {parent} /type /dict /OBJ pdfmark
[/_objdef {pair} /type /dict /OBJ pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {unison} /type /dict /OBJ pdfmark
[/_objdef {sticky} /type /dict /OBJ pdfmark
[/_objdef {form} /type /dict /OBJ pdfmark
[/_objdef {t1} /Rect [10 370 110 390] /Subtype /Widget /FT /Tx /T (plain) /V (old) /F 4
  /DA (/Helv 10 Tf 0 g) /AP << /N {blank} >> /ANN pdfmark
[/_objdef {t2} /Rect [10 340 130 360] /Subtype /Widget /Parent {parent} /T (kid) /F 4 /AP << /N {blank} >> /ANN pdfmark
[/_objdef {t3} /Rect [10 310 110 330] /Subtype /Widget /FT /Tx /Ff 8192 /T (secret) /F 4
  /DA (/Helv 10 Tf 0 g) /AP << /N {blank} >> /ANN pdfmark
[/_objdef {t4} /Rect [10 250 110 300] /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /F 4
  /DA (/Helv 9 Tf 0 g) /AP << /N {blank} >> /ANN pdfmark
[/_objdef {t5} /Rect [150 370 250 390] /Subtype /Widget /FT /Tx /T (nofont) /F 4 /DA (/Missing 10 Tf 0 g) /ANN pdfmark
[/_objdef {t6} /Rect [150 340 250 360] /Subtype /Widget /FT /Tx /T (mk1) /F 4 /DA (/Helv 10 Tf 0 g)
  /MK << /BG [0.8] /BC [0] >> /ANN pdfmark
[/_objdef {t7} /Rect [150 310 250 330] /Subtype /Widget /FT /Tx /T (mk3) /F 4 /DA (/Helv 10 Tf 0 0 1 rg)
  /MK << /BG [1 1 0.6] /BC [1 0 0] >> /ANN pdfmark
[/_objdef {t8} /Rect [150 280 250 300] /Subtype /Widget /FT /Tx /T (mk4) /F 4 /DA (/Helv 10 Tf 0 g)
  /MK << /BG [0 0 0.4 0] /BC [0 0 0 1] >> /ANN pdfmark
[/_objdef {t9} /Rect [300 250 320 350] /Subtype /Widget /FT /Tx /T (rotated) /V (Rot) /F 4
  /DA (/Helv 10 Tf 0 g) /AP << /N {rot} >> /ANN pdfmark
[/_objdef {b1} /Rect [10 200 30 220] /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /F 4
  /AP << /N << /On {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {b2} /Rect [40 200 60 220] /Subtype /Widget /Parent {pair} /AS /Off /F 4
  /AP << /N << /A {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {b3} /Rect [70 200 90 220] /Subtype /Widget /Parent {pair} /AS /B /F 4
  /AP << /N << /B {star} /Off {off20} >> >> /ANN pdfmark
[/_objdef {b4} /Rect [100 200 120 220] /Subtype /Widget /FT /Btn /T (plainbox) /V /Off /AS /Off /F 4
  /DA (/ZaDb 0 Tf 0 g) /MK << /BG [1] /BC [0] >> /AP << /N << /Yes {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r1} /Rect [10 150 30 170] /Subtype /Widget /Parent {radio} /AS /Off /F 4
  /AP << /N << /Left {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [40 150 60 170] /Subtype /Widget /Parent {radio} /AS /Middle /F 4
  /AP << /N << /Middle {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {r3} /Rect [70 150 90 170] /Subtype /Widget /Parent {radio} /AS /Off /F 4
  /AP << /N << /Right {star} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u1} /Rect [10 100 30 120] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Same {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u2} /Rect [40 100 60 120] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Same {square} /Off {off20} >> >> /ANN pdfmark
[/_objdef {u3} /Rect [70 100 90 120] /Subtype /Widget /Parent {unison} /AS /Off /F 4
  /AP << /N << /Other {cross} /Off {off20} >> >> /ANN pdfmark
[/_objdef {s1} /Rect [10 50 30 70] /Subtype /Widget /Parent {sticky} /AS /X /F 4
  /AP << /N << /X {star} /Off {off20} >> >> /ANN pdfmark
[/_objdef {s2} /Rect [40 50 60 70] /Subtype /Widget /Parent {sticky} /AS /Off /F 4
  /AP << /N << /Y {cross} /Off {off20} >> >> /ANN pdfmark
[{parent} << /FT /Tx /T (parent) /DA (/Helv 9 Tf 0 0 1 rg) /Q 1 /MaxLen 6 /Ff 0 /Kids [{t2}] >> /PUT pdfmark
[{pair} << /FT /Btn /T (pair) /V /B /Opt [(first) (second)] /Kids [{b2} {b3}] >> /PUT pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /V /Middle /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{unison} << /FT /Btn /Ff 33587200 /T (unison) /V /Off /Kids [{u1} {u2} {u3}] >> /PUT pdfmark
[{sticky} << /FT /Btn /Ff 49152 /T (sticky) /V /X /Kids [{s1} {s2}] >> /PUT pdfmark
[{form} << /Fields [{t1} {parent} {t3} {t4} {t5} {t6} {t7} {t8} {t9} {b1} {pair} {b4} {radio} {unison} {sticky}]
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} /ZaDb {zadb} >> >> >> /PUT pdfmark
[{Catalog} << /AcroForm {form} >> /PUT pdfmark
showpage
)";

// What the test fills in, by full name.
const std::map<std::u16string, std::u16string> kTexts = {
    {u"plain", u"Hello"},       {u"parent.kid", u"centred text"},
    {u"secret", u"p\u00e4ss"},  {u"notes", u"line one\nZo\u00eb \u20ac"},
    {u"nofont", u"font"},       {u"mk1", u"gray"},
    {u"mk3", u"\u00c9t\u00e9"}, {u"mk4", u"cmyk"},
};
// What pdftotext shows of them (the kid cut at /MaxLen 6).
const char* const kShown[] = {
    "Hello", "centre", "****", "line one", "Zo\xc3\xab \xe2\x82\xac", "font", "gray", "\xc3\x89t\xc3\xa9", "cmyk"};

// Compares the library with outside readers. Open loads bytes into m_core and Fields lists the
// bound fields of a page of that document, so the helpers that call Open (ClearedCopy and
// ExpectRendersAgree) replace the document that later Fields calls see. Acroform and Objects only
// run qpdf on the bytes passed in. An ASSERT inside a helper ends that helper alone; the calling
// test goes on.
class FormFieldsRealFiles : public FormRealFilesTest {
protected:
    // qpdf's acroform fields of `pdf`, by widget object number.
    std::map<unsigned, Json> Acroform(const std::string& pdf)
    {
        // The file name is fixed, so a second call overwrites the first file. Callers keep the
        // returned map, not the file.
        const std::string path = Path("acro.pdf");
        WriteFile(path, pdf);
        std::string out;
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        // After a failed run the code goes on with whatever output there is.
        EXPECT_TRUE(Run({"qpdf", "--json", "--json-key=acroform", path}, &out));
        const Json json = Qpdf::JsonReader(out).Read();
        std::map<unsigned, Json> fields;
        // Without an acroform or its field list the map stays empty, which callers notice through
        // the sizes they assert or the widget numbers they look up.
        const Json* form = json.Find("acroform");
        const Json* list = form ? form->Find("fields") : nullptr;
        if (!list)
            return fields;
        // qpdf lists a field once per widget, so the key is the widget's object number and a field
        // with three kids gives three entries. stoul stops at the first character that is not a
        // digit: "12 0 R" becomes key 12.
        for (const Json& field : list->items)
            if (const Json* annotation = field.Find("annotation"))
                if (const Json* object = annotation->Find("object"))
                    fields[unsigned(std::stoul(object->text))] = field;
        return fields;
    }

    // qpdf's value of a text string as "u:" and UTF-8 (it gives a string of
    // PDFDocEncoding bytes as "b:" and hex, which for the letters used here
    // are Latin-1, the euro sign aside).
    static std::string QpdfText(const std::string& value)
    {
        // rfind from position 0 tests for a prefix only. Names such as "/A" and strings already
        // given as "u:" pass through unchanged, so the function can be used on button values as
        // well as on text.
        if (value.rfind("b:", 0) != 0)
            return value;
        std::u16string text;
        for (std::size_t i = 2; i + 1 < value.size(); i += 2) {
            const char16_t byte = char16_t(std::stoi(value.substr(i, 2), nullptr, 16));
            text += byte == 0xA0 ? u'\u20ac' : byte; // PDFDocEncoding puts the euro sign there
        }
        return "u:" + Utf8(text);
    }
    // qpdf's objects of `pdf` ("obj:N G R" to its entry).
    std::map<std::string, Json> Objects(const std::string& pdf)
    {
        const std::string path = Path("objects.pdf");
        WriteFile(path, pdf);
        std::string out;
        EXPECT_TRUE(Run({"qpdf", "--json", "--json-key=qpdf", path}, &out));
        const Json json = Qpdf::JsonReader(out).Read();
        const Json* list = json.Find("qpdf");
        // The "qpdf" key holds an array of two: a header first, then the objects by name. Any
        // other shape gives an empty map, in which later lookups find nothing. The members are
        // returned by value because the parsed tree ends with this call.
        return list && list->items.size() == 2 ? list->items[1].members : std::map<std::string, Json>();
    }
    // A value of qpdf's objects with a reference followed (a stream's
    // dictionary for a stream).
    static const Json* Resolve(const std::map<std::string, Json>& objects, const Json* value)
    {
        // Only a string that ends in " R" counts as a reference; a direct dictionary, array or
        // name comes back as it is. Null passes through, so a caller can hand over the result of
        // Find without testing it first.
        if (!value || value->kind != Json::String || value->text.size() < 3 ||
            value->text.compare(value->text.size() - 2, 2, " R") != 0)
            return value;
        // One step is followed: "7 0 R" looks up "obj:7 0 R". A reference to an object that is not
        // in the map gives null, as a missing key does.
        const auto it = objects.find("obj:" + value->text);
        if (it == objects.end())
            return nullptr;
        // An entry holds either "value" or "stream". For a stream its dictionary stands in, so
        // callers can search the keys of both kinds in the same way.
        if (const Json* direct = it->second.Find("value"))
            return direct;
        const Json* stream = it->second.Find("stream");
        return stream ? stream->Find("dict") : nullptr;
    }
    static const Json* Object(const std::map<std::string, Json>& objects, unsigned n)
    {
        // Builds the reference text with generation 0, so an object of another generation is not
        // found. The local ref is never what comes back: its text ends in " R", so Resolve returns
        // either null or a pointer into `objects`, valid as long as that map lives.
        Json ref;
        ref.kind = Json::String;
        ref.text = std::to_string(n) + " 0 R";
        return Resolve(objects, &ref);
    }
    // The on-state name a button widget's /AP /N gives, as qpdf reads it;
    // empty without /N states.
    static std::string OnStateOf(const std::map<std::string, Json>& objects, unsigned widget)
    {
        // The widget, its /AP and the /N below may each be a reference or direct, so Resolve runs
        // at every step, and a gap at any of them ends in the empty name.
        const Json* w = Object(objects, widget);
        const Json* ap = w ? Resolve(objects, w->Find("/AP")) : nullptr;
        const Json* n = ap ? Resolve(objects, ap->Find("/N")) : nullptr;
        if (!n || n->kind != Json::Object)
            return std::string();
        // The first key other than /Off is the on state, without its slash: a /N with /Off and /On
        // gives "On". With more than one on state the smallest name by byte order wins.
        for (const auto& entry : n->members) // in ascending order
            if (entry.first != "/Off")
                return entry.first.substr(1);
        return std::string();
    }
    // The export value qpdf's objects give a button: the /Opt entry of the
    // widget's place (the field's or an ancestor's), else its on state.
    static std::string ExportOf(const std::map<std::string, Json>& objects, unsigned field, std::size_t index,
                                unsigned widget)
    {
        // Climbs from the field through /Parent and stops at the nearest /Opt; a missing /Parent
        // resolves to null and ends the loop. For "pair", index 1 gives "u:second", and substr(2)
        // leaves "second". An index past the end of /Opt gives "?", which stands out in the failed
        // comparison. Without any /Opt the on state is the export value.
        for (const Json* f = Object(objects, field); f; f = Resolve(objects, f->Find("/Parent")))
            if (const Json* opt = Resolve(objects, f->Find("/Opt")))
                return index < opt->items.size() ? QpdfText(opt->items[index].text).substr(2) : "?";
        return OnStateOf(objects, widget);
    }

    // Fills every text field, checks the boxes, selects /Right and changes
    // two export values.
    void Fill()
    {
        for (const DAL::FormField::Ptr& field : Fields()) {
            if (auto text = std::dynamic_pointer_cast<DAL::Text>(field)) {
                // "rotated" has no entry in kTexts, so its text is not set and its stored
                // appearance with /Matrix is what the later rendering comparison sees.
                const auto it = kTexts.find(text->GetName());
                if (it != kTexts.end())
                    text->SetText(it->second);
            } else if (auto box = std::dynamic_pointer_cast<DAL::CheckBox>(field)) {
                // The name is read before the state or export value changes, because setting an
                // export value can give the on state another name.
                const std::string on = DAL::CheckBox::GetOnStateName(box->GetWidgetDictionary());
                // "pair" starts with /B selected. Checking /A must switch /B off, so /B is left
                // out here; checking it afterwards would take the selection back.
                if (on != "B")
                    box->SetState(DAL::CheckBox::StateChecked);
                if (on == "On")
                    box->SetExportedValue(u"agreed");
            } else if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field)) {
                const std::string on = DAL::RadioButton::GetOnStateName(radio->GetWidgetDictionary());
                // "Same" matches two kids of "unison", whose flags are Radio plus RadiosInUnison
                // (32768 + 33554432 = 33587200): both must end up on together. "Right" and "Y"
                // move the selection away from /Middle and /X, which the file starts with; in
                // those two groups the flags are Radio plus NoToggleToOff (32768 + 16384 = 49152).
                if (on == "Right" || on == "Same" || on == "Y")
                    radio->SetState(DAL::RadioButton::StateChecked);
            }
        }
        // The export value of the selected button: its state stays selected.
        for (const DAL::FormField::Ptr& field : Fields())
            if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field))
                if (radio->GetName() == u"radio" && radio->GetState() == DAL::RadioButton::StateChecked)
                    radio->SetExportedValue(u"right");
    }

    // The states the buttons must show after Fill, by widget's place.
    void ExpectFilledStates()
    {
        // The states of one field are collected in the order Fields returns its widgets, and the
        // expected lists below rely on it: for "radio" that is /Left, /Middle, /Right.
        std::map<std::u16string, std::vector<int>> states;
        for (const DAL::FormField::Ptr& field : Fields()) {
            if (auto box = std::dynamic_pointer_cast<DAL::CheckBox>(field))
                states[box->GetName()].push_back(box->GetState());
            else if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field))
                states[radio->GetName()].push_back(radio->GetState());
        }
        // The radio buttons are compared with the check box constants too, so both classes must
        // use the same numbers for checked and unchecked.
        const int on = DAL::CheckBox::StateChecked, off = DAL::CheckBox::StateUnchecked;
        EXPECT_EQ(states[u"agree"], (std::vector<int>{on}));
        // /A was checked by Fill and /B was not touched, so the second entry proves that the field
        // allows one selected kid at a time.
        EXPECT_EQ(states[u"pair"], (std::vector<int>{on, off}));
        EXPECT_EQ(states[u"plainbox"], (std::vector<int>{on}));
        EXPECT_EQ(states[u"radio"], (std::vector<int>{off, off, on}));
        // The two kids named /Same switch together, while the third, /Other, stays off although it
        // belongs to the same group.
        EXPECT_EQ(states[u"unison"], (std::vector<int>{on, on, off}));
        EXPECT_EQ(states[u"sticky"], (std::vector<int>{off, on}));
    }

    // Every field of page `page` binds and reads as qpdf reads it.
    void ExpectBindsAsQpdf(const std::map<unsigned, Json>& before, const std::map<std::string, Json>& objects,
                           std::uint32_t page = 1)
    {
        const std::vector<DAL::FormField::Ptr> fields = Fields(page);
        for (const DAL::FormField::Ptr& field : fields) {
            // The widget's object number is the link to qpdf's entry, since several widgets share
            // one full name. The lookup is asserted first because at() throws on a missing key.
            const unsigned widget = field->GetWidgetDictionary().GetObjNum();
            ASSERT_TRUE(before.count(widget)) << widget;
            const Json& q = before.at(widget);
            // The flags are looked up through the ancestors, since a kid such as those of "radio"
            // has no /Ff of its own and takes 49152 from its parent. The cast makes them
            // comparable with the number parsed from JSON.
            EXPECT_EQ(double(DAL::FormField::GetInheritedFlags(field->GetFieldDictionary())),
                      q.Find("fieldflags")->number)
                << widget;
            if (auto text = std::dynamic_pointer_cast<DAL::Text>(field)) {
                EXPECT_EQ(Utf8(text->GetName()), q.Find("fullname")->text);
                const Json* value = q.Find("value");
                // qpdf reports null for a field without /V, where GetText gives an empty string,
                // so null is compared as "u:". "secret" is such a field before it is filled.
                EXPECT_EQ("u:" + Utf8(text->GetText()), value->kind == Json::Null ? "u:" : QpdfText(value->text));
                // For "parent.kid" this checks inheritance: /Q 1 stands in the parent only.
                EXPECT_EQ(double(text->GetTextQuadding()), q.Find("quadding")->number);
            } else if (auto box = std::dynamic_pointer_cast<DAL::CheckBox>(field)) {
                EXPECT_EQ(Utf8(box->GetName()), q.Find("fullname")->text);
                const bool checked = box->GetState() == DAL::CheckBox::StateChecked;
                // A box counts as checked when its own /AS names its on state. "agree" starts with
                // /AS /Off, which is not "/On", so both sides are false; the second kid of "pair"
                // has /AS /B, so both are true.
                EXPECT_EQ(q.Find("annotation")->Find("appearancestate")->text ==
                              "/" + box->GetOnStateName(box->GetWidgetDictionary()),
                          checked);
                const std::string on = OnStateOf(objects, widget);
                // A widget without any on state in /N is expected to report "Yes"; this fallback
                // applies to check boxes, not to the radio buttons below.
                EXPECT_EQ(box->GetOnStateName(box->GetWidgetDictionary()), on.empty() ? "Yes" : on) << widget;
                // A field with a single widget takes place 0 in /Opt without asking for an index;
                // with several kids the index picks the entry, 0 for "first" and 1 for "second" in
                // "pair".
                const std::size_t index = box->GetNumberOfWidgets() == 1 ? 0 : box->GetWidgetIndex();
                EXPECT_EQ(Utf8(box->GetExportedValue()),
                          ExportOf(objects, field->GetFieldDictionary().GetObjNum(), index, widget))
                    << widget;
            } else if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field)) {
                EXPECT_EQ(Utf8(radio->GetName()), q.Find("fullname")->text);
                // Radio buttons are judged by the field's /V and not by the widget's /AS. With /V
                // /Middle only the second kid of "radio" may read as checked, and kids that share
                // a name must read alike.
                EXPECT_EQ(q.Find("value")->text == "/" + DAL::RadioButton::GetOnStateName(radio->GetWidgetDictionary()),
                          radio->GetState() == DAL::RadioButton::StateChecked);
                EXPECT_EQ(DAL::RadioButton::GetOnStateName(radio->GetWidgetDictionary()), OnStateOf(objects, widget));
                EXPECT_EQ(Utf8(radio->GetExportedValue()),
                          ExportOf(objects, field->GetFieldDictionary().GetObjNum(), radio->GetWidgetIndex(), widget))
                    << widget;
            } else {
                // A field that is none of the three classes fails here instead of being passed
                // over, so a new kind of field in a form needs a branch of its own.
                ADD_FAILURE() << "field of widget " << widget << " has no class";
            }
        }
    }

    // No widget's appearance state, as qpdf reads it, names a state its
    // /AP /N lacks.
    void ExpectEveryStateShown(const std::string& saved, const std::map<unsigned, Json>& acroform)
    {
        const std::map<std::string, Json> objects = Objects(saved);
        for (const auto& entry : acroform) {
            // Text widgets have no /AS and come as an empty string; they are skipped, as they have
            // no states to look up.
            const std::string as = entry.second.Find("annotation")->Find("appearancestate")->text;
            if (as.empty())
                continue;
            const Json* w = Object(objects, entry.first);
            const Json* ap = w ? Resolve(objects, w->Find("/AP")) : nullptr;
            const Json* n = ap ? Resolve(objects, ap->Find("/N")) : nullptr;
            ASSERT_TRUE(n && n->kind == Json::Object) << entry.first;
            // The name keeps its slash, as the keys of /N do. /Off is looked up like an on state,
            // so a widget that is off must have an /Off appearance too.
            EXPECT_TRUE(n->Find(as)) << entry.first << " shows " << as;
        }
    }

    // A copy of `saved` whose /NeedAppearances is cleared, so that no reader
    // rebuilds the appearances; written to `name` too.
    std::string& ClearedCopy(const std::string& saved, const std::string& name)
    {
        // Replaces m_core, so fields taken from the document opened before must not be used as
        // part of this one.
        Open(saved, true);
        ADP::Dictionary_InteractiveFormPtr form = m_core->Catalog->m_AcroForm;
        // The form dictionary may be an object of its own or lie directly in the catalog. In the
        // second case it has no object number to be written under, so the catalog is the object to
        // mark as changed.
        if (form.IsIndirect())
            form.MarkModified();
        else
            m_core->Catalog.MarkModified();
        form->m_NeedAppearances = false;
        // The edited document is saved into a new buffer, and the same bytes go to disk: Open
        // reads the returned string, while the outside programs read the file `name`.
        std::string& copy = NewFile();
        m_core->SaveTo(Over(copy));
        WriteFile(Path(name), copy);
        return copy;
    }

    std::string PdfToText(const std::string& name)
    {
        // Takes the file name and not a full path, and overwrites out.txt on each call. No page
        // range is given, so the text of all pages comes back.
        EXPECT_TRUE(Run({"pdftotext", "-layout", Path(name), Path("out.txt")}));
        return Corvanta::TestSupport::ReadFile(Path("out.txt"));
    }

    // pdftoppm and mutool agree inside every widget of page `page` of the
    // file `name` (the bytes `copy`), at 72 and 144 dpi, with each other and
    // with Render of the widget (unless `withRender` is false: page content
    // under the widgets, which Render does not draw).
    void ExpectRendersAgree(const std::string& copy, const std::string& name, std::uint32_t page = 1,
                            bool withRender = true)
    {
        const std::string copyPath = Path(name);
        // Render works on the bytes and the two programs on the file, so `copy` and `name` must
        // hold the same document.
        Open(copy, true);
        // PDF counts y upward from the bottom and images count rows downward, so cropping a widget
        // needs the page height. A page without its own /MediaBox is taken as 792 points, which is
        // 11 inches. Only the upper edge is read, so the box is expected to start at 0.
        const double pageHeight = [&] {
            ADP::Dictionary_PagePtr dictionary = m_core->FindPage(page);
            return dictionary->m_MediaBox.IsEmpty() ? 792.0 : dictionary->m_MediaBox->UpperRightY.GetAsDouble();
        }();
        const std::string number = std::to_string(page);
        // At 72 dpi a point is one pixel, at 144 two, so a 20 point button is compared at 20 and
        // at 40 pixels.
        for (int dpi : {72, 144}) {
            SCOPED_TRACE(dpi);
            const double scale = dpi / 72.0;
            const std::string poppler = Path("p" + std::to_string(dpi)), mupdf = Path("m" + std::to_string(dpi));
            // With -singlefile pdftoppm adds ".png" itself and leaves out the page number, so it
            // gets the bare name, while mutool below gets the full file name. Both then end as
            // names that ReadPng can rebuild.
            ASSERT_TRUE(Run({"pdftoppm", "-r", std::to_string(dpi), "-f", number, "-l", number, "-png", "-singlefile",
                             copyPath, poppler}));
            ASSERT_TRUE(
                Run({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", mupdf + ".png", copyPath, number}));
            Image pImage, mImage;
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(poppler + ".png", pImage));
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(mupdf + ".png", mImage));
            ASSERT_EQ(pImage.channels, 3u);
            for (const DAL::FormField::Ptr& field : Fields(page)) {
                // The same widget is cut out of both page images and drawn by Render, and comes
                // with the limits for comparing it, so the three pictures below show the same
                // area.
                const WidgetImages images = CropWidget(*field, scale, pageHeight, pImage, mImage);
                const Image &ours = images.ours, &p = images.poppler, &m = images.mupdf;
                const double region = images.region, share = images.share;
                const unsigned widget = field->GetWidgetDictionary().GetObjNum();
                const bool cmyk = images.cmyk;
                // Readers turn CMYK into RGB in different ways, so the two programs are not held
                // to agree with each other on such a widget ("mk4" has colours of four
                // components).
                if (!cmyk) {
                    const auto pm = CompareImages(p, m, 48, share, region);
                    EXPECT_TRUE(pm.agrees) << "pdftoppm/mutool, widget " << widget << ": " << pm.Describe();
                }
                // With this variable set to a directory, the three pictures are written there
                // under names such as 72-15-ours.png (dpi, widget number, source). This comes
                // before the withRender test, so the pictures are also written when Render is not
                // compared.
                if (getenv("CORVANTA_DEBUG_WIDGETS")) {
                    const std::string base = std::string(getenv("CORVANTA_DEBUG_WIDGETS")) + "/" + std::to_string(dpi) +
                                             "-" + std::to_string(widget);
                    Corvanta::TestSupport::WritePng(base + "-ours.png", ours);
                    Corvanta::TestSupport::WritePng(base + "-poppler.png", p);
                    Corvanta::TestSupport::WritePng(base + "-mupdf.png", m);
                }
                if (!withRender)
                    continue;
                const auto op = CompareImages(ours, p, 48, share, region);
                const auto om = CompareImages(ours, m, 48, share, region);
                // Render has to match pdftoppm. For a CMYK widget a match with either program is
                // enough; for the others mutool is covered by the comparison of the two programs
                // above.
                EXPECT_TRUE(op.agrees || (cmyk && om.agrees))
                    << "Render/pdftoppm, widget " << widget << ": " << op.Describe();
            }
        }
    }
};

TEST_F(FormFieldsRealFiles, FieldsBindFillSaveAndShowInEveryReader)
{
    const std::string original = MakeForm(kProgram);
    ASSERT_FALSE(original.empty());
    const std::map<unsigned, Json> before = Acroform(original);
    // Nine text widgets, four check boxes, three kids of "radio", three of "unison" and two of
    // "sticky" make 21. A widget added to kProgram changes this number.
    ASSERT_EQ(before.size(), 21u);

    // Both passes start from the same bytes, so the pending and the direct way of writing must
    // reach the same expected values.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        Open(original, direct);

        // Every field binds and reads as qpdf reads it.
        ASSERT_EQ(Fields().size(), before.size());
        ExpectBindsAsQpdf(before, Objects(original));

        Fill();
        // The states are checked in memory before saving and again after reopening, which tells a
        // wrong switch from a wrong save.
        ExpectFilledStates();
        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);

        // qpdf shows the new values; each widget shows its own on state or
        // /Off, and no /AS names a state its /N lacks.
        const std::map<unsigned, Json> after = Acroform(saved);
        // Keyed by full name, so the kids of one field fall into one entry. That loses nothing,
        // because the value belongs to the field and the kids share it.
        std::map<std::string, std::string> values;
        for (const auto& entry : after)
            values[entry.second.Find("fullname")->text] = QpdfText(entry.second.Find("value")->text);
        ExpectEveryStateShown(saved, after);
        EXPECT_EQ(values["plain"], "u:Hello");
        // "centred text" is cut to the six characters of the parent's /MaxLen, and the cut text is
        // what is stored, not only what is drawn.
        EXPECT_EQ(values["parent.kid"], "u:centre");
        EXPECT_EQ(values["secret"], "u:p\xc3\xa4ss");
        EXPECT_EQ(values["mk3"], "u:\xc3\x89t\xc3\xa9");
        // Setting an export value names the on state after the widget's place, counted from 0:
        // "agree" becomes /0, and the third kid of "radio" /2 further down. "pair", whose export
        // values were not set, keeps /A.
        EXPECT_EQ(values["agree"], "/0");
        EXPECT_EQ(values["pair"], "/A");
        EXPECT_EQ(values["plainbox"], "/Yes");
        EXPECT_EQ(values["radio"], "/2");
        EXPECT_EQ(values["unison"], "/Same");
        EXPECT_EQ(values["sticky"], "/Y");

        // Read back.
        Open(saved, direct);
        for (const DAL::FormField::Ptr& field : Fields())
            if (auto text = std::dynamic_pointer_cast<DAL::Text>(field)) {
                const auto it = kTexts.find(text->GetName());
                if (it != kTexts.end()) {
                    EXPECT_EQ(text->GetText(), text->GetName() == u"parent.kid" ? u"centre" : it->second);
                }
            }
        ExpectFilledStates();

        // A copy no reader rebuilds: the stored appearances must show all.
        const std::string name = direct ? "copy-direct.pdf" : "copy-pending.pdf";
        const std::string& copy = ClearedCopy(saved, name);
        const std::string copyPath = Path(name);
        const std::string text = PdfToText(name);
        for (const char* shown : kShown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
        // The password is stored readable, as checked above, but the page may only show one
        // asterisk per character: four for this one.
        EXPECT_EQ(text.find("p\xc3\xa4ss"), std::string::npos);
        std::string mutoolText;
        // A second reader extracts the text from the same copy, so an appearance that only
        // pdftotext can decode does not pass.
        ASSERT_TRUE(Run({"mutool", "draw", "-q", "-F", "txt", "-o", Path("copy-mu.txt"), copyPath}));
        mutoolText = Corvanta::TestSupport::ReadFile(Path("copy-mu.txt"));
        for (const char* shown : {"Hello", "centre", "****", "\xc3\x89t\xc3\xa9"})
            EXPECT_NE(mutoolText.find(shown), std::string::npos) << shown << " in\n" << mutoolText;

        // The centred field's text lies in the middle of its box (10..130).
        std::string bbox;
        ASSERT_TRUE(Run({"pdftotext", "-bbox", copyPath, Path("bbox.html")}));
        bbox = Corvanta::TestSupport::ReadFile(Path("bbox.html"));
        // The angle brackets make this match a whole word of the -bbox output. The search back
        // from there finds the opening tag of that same word, which holds its coordinates.
        const std::size_t at = bbox.find(">centre<");
        ASSERT_NE(at, std::string::npos) << bbox;
        const std::size_t line = bbox.rfind("<word", at);
        // The 6 skips the characters of xMin=" and stod stops at the closing quote.
        const double xMin = std::stod(bbox.substr(bbox.find("xMin=\"", line) + 6));
        const double xMax = std::stod(bbox.substr(bbox.find("xMax=\"", line) + 6));
        // The widget runs from x = 10 to 130, so its middle is (10 + 130) / 2 = 70. Text set from
        // the left edge would have its middle far below that, so the 2 points of tolerance still
        // prove the inherited /Q 1.
        EXPECT_NEAR((xMin + xMax) / 2, 70, 2) << xMin << " " << xMax;

        ExpectRendersAgree(copy, name);
    }
}

TEST_F(FormFieldsRealFiles, TheMachinesCupsFormFillsAndShowsEveryValue)
{
    const std::string path = "/usr/share/cups/data/form_english.pdf";
    // The form belongs to the CUPS package, so a machine without it skips the test instead of
    // failing.
    if (!std::ifstream(path))
        GTEST_SKIP() << path << " is not on this machine";
    const std::string original = Corvanta::TestSupport::ReadFile(path);
    const std::map<unsigned, Json> before = Acroform(original);
    ASSERT_EQ(before.size(), 17u);
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        Open(original, direct);
        ASSERT_EQ(Fields().size(), before.size());
        ExpectBindsAsQpdf(before, Objects(original));
        std::vector<std::string> shown;
        int n = 0;
        for (const DAL::FormField::Ptr& field : Fields()) {
            auto text = std::dynamic_pointer_cast<DAL::Text>(field);
            ASSERT_TRUE(text);
            // The last letter counts up from a, so the 17 fields get distinct values ending in a
            // to q. With equal values, one filled field would satisfy the checks for all.
            const std::u16string value = u"Zo\u00eb \u20ac" + Util::U16String(1, char16_t(u'a' + n++));
            text->SetText(value);
            // Keeps what the field reports and not what was passed in, so a field that shortens
            // its text is compared with the text it really holds.
            shown.push_back(Utf8(text->GetText()));
        }
        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);
        std::vector<std::string> values;
        // Every field has been filled, so its value is a string and begins with "u:" after
        // QpdfText; substr(2) removes that prefix.
        for (const auto& entry : Acroform(saved))
            values.push_back(QpdfText(entry.second.Find("value")->text).substr(2));
        // Searched without regard to order: Acroform sorts by object number, while `shown` follows
        // the order of the page's fields.
        for (const std::string& value : shown)
            EXPECT_NE(std::find(values.begin(), values.end(), value), values.end()) << value;
        Open(saved, direct);
        // Counts the fields whose text is among the values written; each comparison adds 0 or 1,
        // so equality with shown.size() means that none was lost or altered on reading back.
        std::size_t read = 0;
        for (const DAL::FormField::Ptr& field : Fields())
            read += std::find(shown.begin(), shown.end(),
                              Utf8(std::dynamic_pointer_cast<DAL::Text>(field)->GetText())) != shown.end();
        EXPECT_EQ(read, shown.size());

        const std::string name = direct ? "cups-direct.pdf" : "cups-pending.pdf";
        const std::string& copy = ClearedCopy(saved, name);
        const std::string text = PdfToText(name);
        for (const std::string& value : shown)
            EXPECT_NE(text.find(value), std::string::npos) << value << " in\n" << text;
        ExpectRendersAgree(copy, name, 1, false); // the form's rules run under its fields
    }
}

TEST_F(FormFieldsRealFiles, FieldsMadeOnNewPagesShowTheSame)
{
    // Two empty pages and a catalog without /AcroForm, so adding the first field also has to bring
    // the form into being. /Size 5 counts objects 0 to 4.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    b.ClassicXRef("/Size 5 /Root 1 0 R");
    const std::string blank = b.data;
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        Open(blank, direct);
        DAL::Page one(m_core, m_core->FindPage(1)), two(m_core, m_core->FindPage(2));
        one.AddText(u"name", {10, 260, 150, 280})->SetText(u"Zo\u00eb \u20ac");
        auto centred = one.AddText(u"centred", {10, 230, 150, 250});
        centred->SetTextQuadding(DAL::FormField::QuaddingCentered);
        centred->SetText(u"mid");
        auto secret = one.AddText(u"secret", {10, 200, 150, 220});
        // The flag is set before the text, so the word is handled as a password from the start.
        // Its six letters must later show as six asterisks.
        secret->SetFlag(DAL::FormField::Password, true);
        secret->SetText(u"hidden");
        auto box = one.AddCheckBox(u"agree", {10, 150, 30, 170});
        // Passing an existing button adds a widget to that button's field instead of making a new
        // field, here on the other page.
        auto more = two.AddCheckBox(box, {40, 150, 60, 170});
        auto radio = one.AddRadioButton(u"group", {10, 100, 30, 120});
        auto second = one.AddRadioButton(radio, {40, 100, 60, 120});
        // The third widget of "group", so its place is 2. Passing `second` and not `radio` shows
        // that any widget of the field can serve to extend it.
        auto third = two.AddRadioButton(second, {70, 100, 90, 120});
        box->SetState(DAL::CheckBox::StateChecked);
        third->SetState(DAL::RadioButton::StateChecked);
        // Set after `third` was selected: changing one button's export value may give the on
        // states new names, and the selection has to follow. `third` must still read as checked,
        // and the saved value is its place, /2.
        second->SetExportedValue(u"two");
        EXPECT_EQ(third->GetState(), DAL::RadioButton::StateChecked);
        // Only `box` was checked. `more` belongs to the same field with the same on state, so it
        // has to switch along although it lies on another page.
        EXPECT_EQ(more->GetState(), DAL::CheckBox::StateChecked);

        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);
        std::map<std::string, std::string> values;
        for (const auto& entry : Acroform(saved))
            values[entry.second.Find("fullname")->text] = QpdfText(entry.second.Find("value")->text);
        EXPECT_EQ(values["name"], "u:Zo\xc3\xab \xe2\x82\xac");
        EXPECT_EQ(values["agree"], "/Yes");
        EXPECT_EQ(values["group"], "/2");
        const std::map<unsigned, Json> after = Acroform(saved);
        ExpectEveryStateShown(saved, after);
        Open(saved, direct);
        // qpdf's map covers the whole document and Fields a single page, so both pages are
        // compared with the same map.
        for (std::uint32_t page : {1u, 2u})
            ExpectBindsAsQpdf(after, Objects(saved), page);

        const std::string name = direct ? "new-direct.pdf" : "new-pending.pdf";
        const std::string& copy = ClearedCopy(saved, name);
        const std::string text = PdfToText(name);
        for (const char* shown : {"Zo\xc3\xab \xe2\x82\xac", "mid", "******"})
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
        EXPECT_EQ(text.find("hidden"), std::string::npos);
        for (std::uint32_t page : {1u, 2u})
            ExpectRendersAgree(copy, name, page);
    }
}

} // namespace
