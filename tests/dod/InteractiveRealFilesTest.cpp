// Destinations, appearances, appearance characteristics, icon fits,
// borders, fixed print, targets and launch parameters of real files:
// Ghostscript writes them from /OUT, /LNK, /DEST and /ANN pdfmarks (links
// and outline items of all eight fit types, named destinations, text
// fields, check boxes with "Yes"/"Off" states, a push button with captions,
// icons and an icon fit, squares, circles and free text with border styles
// and effects, watermarks with fixed print, a chain of three targets and a
// launch action's "Win"); the machine's CUPS form and pdfTeX manuals are
// taken too, and qpdf's rewrite of each file with object streams.
//
// Every such object found in a file loads through its typed class and is
// written back keeping what it read (keys at their PDF default aside);
// every destination agrees with qpdf's JSON of the file. Each is then
// marked changed (one given directly is written into its holder) and the
// file is saved incrementally and rewritten whole: both pass qpdf --check,
// give back what was written, and hold the same destinations, agreeing
// with qpdf's JSON of the saved file. Skipped when Ghostscript or qpdf is
// missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_BorderEffect.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_FixedPrint.h"
#include "DOD/ADP/Dictionary_IconFit.h"
#include "DOD/ADP/Dictionary_Target.h"
#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"
#include "DOD/IO/StringBuffer.h"

#include "MachinePdfs.h"
#include "QpdfJson.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;

// A holder that keeps its dictionary as read: an object that holds one of
// the tested objects directly is loaded through it, so that the tested
// object's written form goes into the file.
#define CORVANTA_FIELDS_RawHolder(F)
// The field list is empty, so the class models no key and the whole dictionary stays in
// Unmodelled.entries. Take relies on that: it looks up a slot there and replaces one nested value,
// while the other entries are saved as they were read.
class RawHolder : public DictionaryBase {
    CORVANTA_TYPED_CLASS(RawHolder, DictionaryBase, CORVANTA_FIELDS_RawHolder)
};
CORVANTA_TYPED_CLASS_DEFINE(RawHolder, DictionaryBase)

const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {yes} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 2 2 16 16 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 2 2 16 16 rectstroke [/EP pdfmark
[/_objdef {icon} /BBox [0 0 30 30] /BP pdfmark 1 0 0 setrgbcolor 0 0 30 30 rectfill [/EP pdfmark
[/_objdef {text} /BBox [0 0 100 20] /BP pdfmark 0 setgray 0 0 100 20 rectstroke [/EP pdfmark
[/Rect [10 250 110 270] /Subtype /Widget /FT /Tx /T (name) /V (value) /F 4 /DA (/Helv 10 Tf 0 g)
  /MK << /BC [0 0 1] /BG [1 1 0.8] /R 90 >> /BS << /W 2 /S /D /D [3 2] >> /AP << /N {text} >> /ANN pdfmark
[/Rect [10 220 30 240] /Subtype /Widget /FT /Btn /T (check) /V /Yes /AS /Yes /F 4
  /MK << /BC [0] /BG [1] /CA (4) >> /AP << /N << /Yes {yes} /Off {off} >> /D << /Yes {off} /Off {yes} >> >> /ANN pdfmark
[/Rect [40 220 60 240] /Subtype /Widget /FT /Btn /T (check2) /V /Off /AS /Off /F 4
  /AP << /N << /Yes {yes} /Off {off} >> >> /ANN pdfmark
[/Rect [10 170 80 210] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /F 4
  /MK << /BC [0 0 0 1] /BG [0.75] /CA (Push me) /RC (Over) /AC (Down) /I {icon} /RI {icon} /IX {icon} /TP 2
         /IF << /SW /B /S /A /A [0 1] /FB true >> >>
  /AP << /N {icon} /D {off} /R {yes} >> /ANN pdfmark
[/Rect [100 100 200 150] /Subtype /Square /BS << /W 3 /S /B >> /BE << /S /C /I 1 >> /IC [1 0 0] /ANN pdfmark
[/Rect [100 160 200 200] /Subtype /Circle /BS << /Type /Border /W 0.5 /S /U >> /BE << /S /S >> /ANN pdfmark
[/Rect [100 210 200 240] /Subtype /FreeText /Contents (free) /DA (/Helv 12 Tf 0 g)
  /BS << /W 1 /S /I >> /BE << /S /C /I 2 >> /ANN pdfmark
[/Rect [200 10 290 60] /Subtype /Watermark /AP << /N {text} >>
  /FixedPrint << /Type /FixedPrint /Matrix [1 0 0 1 0 0] /H 0.25 /V 0.5 >> /ANN pdfmark
[/Rect [200 70 290 90] /Subtype /Watermark /FixedPrint << /Type /FixedPrint /Matrix [0.5 0 0 0.5 10 20] >> /ANN pdfmark
[/_objdef {t2} /type /dict /OBJ pdfmark
[{t2} << /R /C /P 0 /A (Attachment1) /T << /R /P >> >> /PUT pdfmark
[/Rect [200 100 290 120] /Subtype /Link
  /A << /S /GoToE /D (chapter1) /T << /R /C /N (embedded.pdf) /T {t2} >> >> /ANN pdfmark
[/Rect [200 130 290 150] /Subtype /Link
  /A << /S /Launch /Win << /F (notepad.exe) /D (C:\\temp) /O (open) /P (readme.txt) >> >> /ANN pdfmark
[/Rect [130 40 180 60] /Subtype /Link /A << /S /URI /URI (http://example.org/a?b=1) >> /ANN pdfmark
[/Rect [130 70 180 90] /Subtype /Link
  /A << /S /Named /N /NextPage /Next << /S /JavaScript /JS (app.beep\(0\)) >> >> /ANN pdfmark
[/Rect [130 100 180 120] /Subtype /Link /A << /S /GoToR /F (other.pdf) /D [0 /Fit] /NewWindow true >> /ANN pdfmark
[/Rect [10 130 80 160] /Subtype /Widget /FT /Btn /Ff 65536 /T (send) /F 4
  /A << /S /SubmitForm /F << /FS /URL /F (http://example.org/submit) >> /Flags 4 >>
  /AA << /Fo << /S /Hide /T (name) >> /D << /S /ResetForm /Fields [(name)] >> >> /ANN pdfmark
[/Rect [10 10 60 30] /Page 2 /View [/XYZ 10 280 2] /LNK pdfmark
[/Rect [10 40 60 60] /Page 2 /View [/Fit] /LNK pdfmark
[/Rect [10 70 60 90] /Page 2 /View [/FitH 200] /LNK pdfmark
[/Rect [10 100 60 120] /Page 2 /View [/FitV 50] /LNK pdfmark
[/Rect [70 10 120 30] /Page 1 /View [/FitR 10 20 200 250.5] /LNK pdfmark
[/Rect [70 40 120 60] /Page 2 /View [/FitB] /LNK pdfmark
[/Rect [70 70 120 90] /Page 2 /View [/FitBH 150] /LNK pdfmark
[/Rect [70 100 120 120] /Page 2 /View [/FitBV 75] /LNK pdfmark
[/Rect [130 10 180 30] /Page 2 /View [/XYZ null null 0] /LNK pdfmark
[/Dest /chapter1 /Page 2 /View [/XYZ 0 300 null] /DEST pdfmark
[/Dest /chapter2 /Page 1 /View [/FitH 100] /DEST pdfmark
[/Dest /chapter3 /Page 2 /View [/FitR 0 0 100 100] /DEST pdfmark
[/Title (First) /Page 1 /View [/XYZ 0 300 1.5] /OUT pdfmark
[/Title (Second) /Page 2 /View [/FitBH 120] /OUT pdfmark
[/Title (Third) /Page 2 /View [/FitV 30.25] /OUT pdfmark
[/Title (Named) /Dest /chapter1 /OUT pdfmark
/Helvetica findfont 12 scalefont setfont 150 280 moveto (page one) show
showpage
150 280 moveto (page two) show
showpage
)";

// The values index kKindNames and m_counts, so they run from 0 and KINDS stays last as the count.
// A new kind also needs a case in the switch of Exercise, whose default does nothing, and a sample
// in kProgram, because a made file must yield at least one object of each kind.
enum Kind { DEST, NAMED_DEST, AP, MK, IF, BS, BE, FIXED_PRINT, TARGET, WIN, ACTION, AA, KINDS };
// In the order of Kind. Take builds its trace text from these entries, so a name left out at the
// end would be a null pointer there.
const char* const kKindNames[KINDS] = {"destination", "named destination", "appearance",    "characteristics",
                                       "icon fit",    "border style",      "border effect", "fixed print",
                                       "target",      "launch parameters", "action",        "additional actions"};

// Where a value lies: in the indirect object `holder`, under `path` (keys,
// and "#i" for array elements).
struct FoundObject {
    Kind kind;
    // 0 when the value is a reference. The object's own number is then in value->objNum and the
    // path is empty, so code that looks a record up tests the holder first.
    COS::ObjectNumber holder;
    // For a direct icon fit of the fourth annotation in a page's own array this is "Annots", "#3",
    // "MK", "IF". JsonAt and Slot follow the same steps, one in qpdf's JSON and the other in the
    // raw dictionary.
    std::vector<std::string> path;
    COS::ObjectPtr value; // as the holder has it: a reference or the value
};

// A value at "A", "D" of object 12 gives "12/A/D". A record found by reference gives just "0",
// whichever object it names, so this text identifies direct values only; Destinations uses the
// text of the reference for the others.
std::string Location(const FoundObject& f)
{
    std::string text = std::to_string(f.holder);
    for (const std::string& key : f.path)
        text += "/" + key;
    return text;
}

// Looks at the entry as it stands, without resolving it: a missing key, a value of another type
// and a name given by reference all return false.
bool IsName(const COS::Object& dictionary, const char* key, std::initializer_list<const char*> names)
{
    const COS::ConstObjectPtr value = dictionary.dictionary.Get(key);
    if (!value || value->type != COS::OBJ_NAME)
        return false;
    for (const char* name : names)
        if (value->value == name)
            return true;
    return false;
}

// The members each fit type reads from its number elements, and whether a
// null there means "not set" (else 0).
struct FitMembers {
    const char* name;
    // The pairs follow the order of the array's elements after the page and the fit name, so pair
    // i belongs to element 2 + i. The flag is true where a null or missing element must read as
    // NaN and false where it must read as 0.
    std::vector<std::pair<double Destination::*, bool>> numbers;
};
// Indexed by Destination's m_Type, so the rows must keep the order of that enumeration. The FitR
// row lists left, bottom, right, top because the array does; sorting the members would compare the
// wrong numbers.
const FitMembers kFitMembers[] = {
    {"XYZ", {{&Destination::m_Left, true}, {&Destination::m_Top, true}, {&Destination::m_Zoom, false}}},
    {"Fit", {}},
    {"FitH", {{&Destination::m_Top, true}}},
    {"FitV", {{&Destination::m_Left, true}}},
    {"FitR",
     {{&Destination::m_Left, false},
      {&Destination::m_Bottom, false},
      {&Destination::m_Right, false},
      {&Destination::m_Top, false}}},
    {"FitB", {}},
    {"FitBH", {{&Destination::m_Top, true}}},
    {"FitBV", {{&Destination::m_Left, true}}},
};

// Whether `d` holds what qpdf shows for the array `json`: the page object
// or number (null as page 1), the fit name, the numbers within 1e-10 (null
// as not set, or 0).
::testing::AssertionResult AgreesWithQpdf(const Destination& d, const Json& json)
{
    // A destination needs at least its page and its fit name. With fewer than two elements, the
    // reads of items[0] and items[1] below would run past the end.
    if (json.kind != Json::Array || json.items.size() < 2)
        return ::testing::AssertionFailure() << "qpdf shows no destination array";
    const Json& page = json.items[0];
    // qpdf shows a reference as a string such as "12 0 R", while a page number or null has another
    // kind. The text compared against is built with generation 0.
    if (page.kind == Json::String) {
        if (d.m_Page.IsEmpty() || std::to_string(d.m_Page.GetObjNum()) + " 0 R" != page.text)
            return ::testing::AssertionFailure() << "page " << page.text;
    } else if (!d.m_Page.IsEmpty() ||
               d.m_PageNumber != (page.kind == Json::Null ? 0u : static_cast<unsigned>(page.number))) {
        return ::testing::AssertionFailure() << "page number " << d.m_PageNumber;
    }
    // The range is tested before the table is indexed, so a type without a row fails the check
    // instead of reading beyond the table. qpdf writes names with their slash, hence "/" before
    // the fit name.
    if (static_cast<std::size_t>(d.m_Type) >= std::size(kFitMembers) ||
        json.items[1].text != std::string("/") + kFitMembers[d.m_Type].name)
        return ::testing::AssertionFailure() << "fit " << json.items[1].text << " read as " << d.m_Type;
    const auto& numbers = kFitMembers[d.m_Type].numbers;
    // For [page /XYZ 10 280 2], i = 0, 1, 2 takes 10, 280 and 2 against left, top and zoom. Where
    // the array ends early the element is a null pointer and is treated like a null in the file.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const double member = d.*numbers[i].first;
        const Json* element = 2 + i < json.items.size() ? &json.items[2 + i] : nullptr;
        if (element && element->kind == Json::Number) {
            // Written as a negated "<=" because a member that is NaN makes each comparison false:
            // this form then reports a failure, whereas a plain ">" would let an unset member pass
            // for a number.
            if (!(std::fabs(member - element->number) <= 1e-10))
                return ::testing::AssertionFailure() << "number " << i << ": " << member << " for " << element->number;
        } else if (numbers[i].second ? !std::isnan(member) : member != 0) {
            return ::testing::AssertionFailure() << "number " << i << ": " << member << " for null";
        }
    }
    return ::testing::AssertionSuccess();
}

// Takes out of a file's object what its class leaves out because it is the
// PDF default, so that the rest must all be written back.
void DropDefaults(Kind kind, COS::Object& object)
{
    COS::Dictionary& d = object.dictionary;
    // Returns false and leaves `value` untouched when the key is missing or not a number. The
    // callers share one variable, so they must test the result before they look at it, or they
    // would see the number of an earlier key.
    const auto number = [&](const char* key, double& value) {
        const COS::ConstObjectPtr v = d.Get(key);
        if (!v || v->type != COS::OBJ_NUMERIC)
            return false;
        value = v->ToDouble();
        return true;
    };
    double v = 0;
    switch (kind) {
    case BS:
        if (IsName(object, "S", {"S"}))
            d.Erase("S");
        break;
    // An entry goes only if it has the right type and exactly the default value. A damaged one,
    // such as "FB" given as a name or an "A" with three numbers, stays in the object and so must
    // come back from the class.
    case IF: {
        if (IsName(object, "SW", {"A"}))
            d.Erase("SW");
        if (IsName(object, "S", {"P"}))
            d.Erase("S");
        const COS::ConstObjectPtr fb = d.Get("FB");
        if (fb && fb->type == COS::OBJ_BOOLEAN && fb->value == "false")
            d.Erase("FB");
        const COS::ConstObjectPtr a = d.Get("A");
        if (a && a->type == COS::OBJ_ARRAY && a->array.Size() == 2 && a->array[0]->type == COS::OBJ_NUMERIC &&
            a->array[1]->type == COS::OBJ_NUMERIC && a->array[0]->ToDouble() == 0.5 && a->array[1]->ToDouble() == 0.5)
            d.Erase("A");
        break;
    }
    case MK:
        // Whole turns count as no rotation: 0, 360 and -360 leave the remainder 0 and are dropped,
        // while 90 or 450 stay and must be written back.
        if (number("R", v) && std::fmod(v, 360) == 0)
            d.Erase("R");
        if (number("TP", v) && v == 0)
            d.Erase("TP");
        // The icon fit inside the characteristics loses its own defaults too, since it is compared
        // as part of them. One given by reference is left alone here: it is compared as a
        // reference, and its object is a record of its own.
        if (const COS::ObjectPtr fit = d.Get("IF"))
            if (fit->type == COS::OBJ_DICTIONARY)
                DropDefaults(IF, *fit);
        break;
    case FIXED_PRINT: {
        const COS::ConstObjectPtr m = d.Get("Matrix");
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        // `same` also guards the loop: it is false for a missing matrix, a value that is no array
        // or one of another length, so no element is read then, and the loop ends at the first
        // number that differs.
        bool same = m && m->type == COS::OBJ_ARRAY && m->array.Size() == 6;
        for (std::size_t i = 0; same && i < 6; ++i)
            same = m->array[i]->type == COS::OBJ_NUMERIC && m->array[i]->ToDouble() == identity[i];
        if (same)
            d.Erase("Matrix");
        for (const char* key : {"H", "V"})
            if (number(key, v) && v == 0)
                d.Erase(key);
        break;
    }
    case NAMED_DEST:
        // Its destination is written in its canonical form; compared on
        // its own.
        d.Erase("D");
        break;
    default:
        break;
    }
}

// Everything of the tested kinds in a file, with what qpdf shows of it.
class Scan : public TypedRoundTrip::TypedObjectWalk {
public:
    Scan(Document& document, COS::ObjectNumber catalog) : TypedObjectWalk(document), m_catalog(catalog) {}

    using TypedObjectWalk::Ref;
    using TypedObjectWalk::Resolve;

    // Filled by All, with a containing value before the ones inside it. Take depends on that order
    // when it writes direct values back into their holder.
    std::vector<FoundObject> found;

    // Visits the indirect objects one by one and hands each dictionary to Dictionary. Since each
    // is reached here by number, Dictionary need not follow references, apart from chains of
    // targets, and references that form circles, such as a kid and its parent, cannot keep it
    // going.
    void All(const FileEngine::References& objects)
    {
        for (const auto& numbers : objects) {
            const COS::ObjectPtr object = Resolve(Scan::Ref(numbers.first));
            if (!object || object->type != COS::OBJ_DICTIONARY)
                continue;
            // A named destination given by reference: its dictionary holds
            // "D" (and "SD") alone.
            bool named = object->dictionary.Get("D") != nullptr;
            // << /D [...] >> and << /D [...] /SD [...] >> count as named destinations; one more
            // key, such as the "S" of an action, makes it an ordinary dictionary.
            for (std::size_t i = 0; named && i < object->dictionary.Size(); ++i)
                named = object->dictionary[i].key == "D" || object->dictionary[i].key == "SD";
            if (named) {
                // Two records come from one object: the dictionary as a reference to itself, and
                // the array under its "D" as a destination, which is compared with qpdf's JSON
                // like the others.
                Add(NAMED_DEST, 0, {}, Scan::Ref(numbers.first));
                Destinations(numbers.first, {"D"}, object->dictionary.Get("D"));
                continue;
            }
            Dictionary(numbers.first, {}, *object, false);
        }
    }

private:
    void Add(Kind kind, COS::ObjectNumber holder, std::vector<std::string> path, const COS::ConstObjectPtr& value)
    {
        // The kind is part of the key, so an object used in two roles is recorded once for each.
        // Direct values skip this test, because holder and path already tell them apart.
        if (value->type == COS::OBJ_REFERENCE) {
            // Found once, by its own number.
            if (!m_seen.insert({kind, value->objNum}).second)
                return;
            holder = 0;
            path.clear();
        }
        found.push_back(FoundObject{kind, holder, path, std::make_shared<COS::Object>(*value)});
    }

    // Only arrays are recorded: a name or string, as in a link to /chapter1, resolves to something
    // else and is passed over. The value is stored unresolved, so a destination given by reference
    // is later loaded through that reference.
    void Destinations(COS::ObjectNumber holder, const std::vector<std::string>& path, const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr resolved = Resolve(value);
        if (resolved && resolved->type == COS::OBJ_ARRAY)
            Add(DEST, holder, path, value);
    }

    // Walks the direct values of `d` and sorts them by key and surroundings. `path` leads from the
    // holder to `d`, and `target` says that `d` is itself a target, in which case its "T" is the
    // next target of the chain; elsewhere "T" can be something quite different, such as a field's
    // name.
    void Dictionary(COS::ObjectNumber holder, const std::vector<std::string>& path, const COS::Object& d, bool target)
    {
        // The "S" of this dictionary decides what its other keys mean: "D" is taken as a
        // destination under GoTo and GoToR, "T" as a target under GoToE, and "Win" as launch
        // parameters under Launch.
        const bool goTo = IsName(d, "S", {"GoTo", "GoToR"});
        const bool goToE = IsName(d, "S", {"GoToE"});
        const bool launch = IsName(d, "S", {"Launch"});
        for (std::size_t i = 0; i < d.dictionary.Size(); ++i) {
            const std::string& key = d.dictionary[i].key;
            const COS::ConstObjectPtr value = d.dictionary[i].object;
            std::vector<std::string> at = path;
            at.push_back(key);
            const COS::ObjectPtr resolved = Resolve(value);
            if (!resolved)
                continue;
            const bool dictionary = resolved->type == COS::OBJ_DICTIONARY;
            // A name under "S" is not enough, as border styles and icon fits have one too; the key
            // must also be a place for actions. Entries of an "AA" dictionary have keys of their
            // own such as "Fo" or "D", so they are recognised by the last step of the path, which
            // is read only if there is one.
            const bool action =
                dictionary && resolved->dictionary.Get("S") && resolved->dictionary.Get("S")->type == COS::OBJ_NAME &&
                (key == "A" || key == "Next" || key == "OpenAction" || (!path.empty() && path.back() == "AA"));
            // Tested before "OpenAction" is considered as a destination, because that key may hold
            // either. The record is added before the walk goes inside, so an action always
            // precedes the "Next" or "D" found within it.
            if (action || (dictionary && key == "AA")) {
                Add(action ? ACTION : AA, holder, at, value);
                if (value->type == COS::OBJ_DICTIONARY)
                    Dictionary(holder, at, *value, false);
            } else if (key == "Dest" || (key == "D" && goTo) || (key == "OpenAction" && holder == m_catalog)) {
                Destinations(holder, at, value);
            } else if (dictionary &&
                       (key == "AP" || key == "MK" || key == "BS" || key == "BE" || key == "FixedPrint")) {
                const Kind kind = key == "AP"   ? AP
                                  : key == "MK" ? MK
                                  : key == "BS" ? BS
                                  : key == "BE" ? BE
                                                : FIXED_PRINT;
                Add(kind, holder, at, value);
                // An icon fit is looked for only here, since the walk does not go into direct
                // characteristics and has no branch for the key "IF".
                if (const COS::ConstObjectPtr fit = kind == MK ? resolved->dictionary.Get("IF") : nullptr) {
                    // If the characteristics are an object of their own, the icon fit lies in that
                    // object, so the holder becomes its number and the path just "IF". Otherwise
                    // the path simply grows by one step within the present holder.
                    if (value->type == COS::OBJ_REFERENCE) {
                        Add(IF, value->objNum, {"IF"}, fit);
                    } else {
                        at.push_back("IF");
                        Add(IF, holder, at, fit);
                    }
                }
            } else if (dictionary && key == "Win" && launch) {
                Add(WIN, holder, at, value);
            } else if (dictionary && key == "T" && (goToE || target)) {
                // In the sample chain the first target is direct in the annotation, the second is
                // {t2} by reference, and the third lies at "T" of that object. Add stops a second
                // record but not a second walk; m_targets does that, so a chain of references
                // leading back to itself ends.
                Add(TARGET, holder, at, value);
                // The rest of the chain; one given by reference is its own
                // object, met once.
                if (value->type != COS::OBJ_REFERENCE || m_targets.insert(value->objNum).second)
                    Dictionary(value->type == COS::OBJ_REFERENCE ? value->objNum : holder,
                               value->type == COS::OBJ_REFERENCE ? std::vector<std::string>() : at, *resolved, true);
            } else if (value->type == COS::OBJ_DICTIONARY) {
                Dictionary(holder, at, *value, false);
            } else if (value->type == COS::OBJ_ARRAY) {
                for (std::size_t j = 0; j < value->array.Size(); ++j) {
                    const COS::ConstObjectPtr element = value->array[j];
                    std::vector<std::string> in = at;
                    // The array index becomes a step such as "#3", so that it cannot be taken for
                    // a key when the path is followed again. Name trees alternate names and
                    // values: in [(a) [...] (b) [...]] the destinations are at 1 and 3, hence the
                    // test for odd indexes.
                    in.push_back("#" + std::to_string(j));
                    // Explicit destinations as values of a name tree.
                    if (key == "Names" && j % 2 == 1)
                        Destinations(holder, in, element);
                    else if (element->type == COS::OBJ_DICTIONARY)
                        Dictionary(holder, in, *element, false);
                }
            }
        }
    }

    COS::ObjectNumber m_catalog;
    std::set<std::pair<Kind, COS::ObjectNumber>> m_seen;
    std::set<COS::ObjectNumber> m_targets;
};

// The value at `path` in qpdf's JSON of an object.
const Json* JsonAt(const Json& objects, COS::ObjectNumber n, const std::vector<std::string>& path)
{
    // qpdf's keys look like "obj:12 0 R", and a stream has "stream" in place of "value". A missing
    // object, a stream or a step that leads nowhere gives null. The result points into `objects`
    // and is usable only as long as that lives.
    const Json* object = objects.Find("obj:" + std::to_string(n) + " 0 R");
    const Json* at = object ? object->Find("value") : nullptr;
    for (const std::string& key : path) {
        if (!at)
            return nullptr;
        if (key[0] == '#') {
            const std::size_t i = std::stoul(key.substr(1));
            at = i < at->items.size() ? &at->items[i] : nullptr;
        } else {
            at = at->Find("/" + key);
        }
    }
    return at;
}

// The place of `path` in a raw dictionary, to be replaced.
COS::ObjectPtr* Slot(COS::Dictionary& entries, const std::vector<std::string>& path)
{
    // The path must have at least one step, which holds for each record with a holder. Get is
    // asked before the subscript, so a missing key yields null and not a place to write to.
    COS::ObjectPtr* at = entries.Get(path[0]) ? &entries[path[0]] : nullptr;
    // Follows direct values only: a reference on the way is neither an array nor a dictionary, so
    // the result is null. Scan builds its paths through direct values in the same way, so the two
    // agree.
    for (std::size_t i = 1; at && i < path.size(); ++i) {
        COS::Object& in = **at;
        if (path[i][0] == '#') {
            const std::size_t j = std::stoul(path[i].substr(1));
            at = in.type == COS::OBJ_ARRAY && j < in.array.Size() ? &in.array[j] : nullptr;
        } else {
            at = in.type == COS::OBJ_DICTIONARY && in.dictionary.Get(path[i]) ? &in.dictionary[path[i]] : nullptr;
        }
    }
    return at;
}

// Exercise drives the rest: it scans a file, checks the destinations, passes each record to Take,
// saves, and reads both results again. The members collect what one file needs, keyed by object
// number, and are not all reset, so a fixture object handles one file and each test calls Exercise
// once.
class InteractiveRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    Json QpdfObjects(const std::string& path)
    {
        const TestTools::Result r =
            TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", "--no-warn", path}, TestTools::ErrorOutput::Passed);
        // Status 3 is qpdf's way of saying that it finished with warnings; its JSON is still
        // usable, so that is accepted beside 0.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        m_json = r.output;
        Json root;
        try {
            root = CorvantaTest::Qpdf::JsonReader(m_json).Read();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "qpdf's JSON: " << e.what();
        }
        const Json* qpdf = root.Find("qpdf");
        // The "qpdf" entry is an array of two: general data about the file, then the map of
        // objects, which is returned. After a failed read the result is an empty value, in which
        // no object is found.
        return qpdf && qpdf->items.size() == 2 ? qpdf->items[1] : Json();
    }

    // The destinations of a file by location, in their written form, each
    // checked against qpdf's JSON of the file.
    std::map<std::string, std::string> Destinations(Document& doc, Scan& scan, const Json& objects)
    {
        std::map<std::string, std::string> result;
        for (const FoundObject& f : scan.found) {
            if (f.kind != DEST)
                continue;
            SCOPED_TRACE(Location(f) + " " + Text(f.value));
            const DestinationPtr typed = Destination::Create(doc, f.value, true);
            EXPECT_FALSE(typed.IsEmpty());
            if (typed.IsEmpty())
                continue;
            // A record with holder 0 is looked up under its own number with an empty path; the
            // others through their holder. The same distinction picks the key of the result, since
            // references would otherwise share the location "0" and overwrite each other.
            const Json* json = f.holder ? JsonAt(objects, f.holder, f.path) : JsonAt(objects, f.value->objNum, {});
            EXPECT_TRUE(json && AgreesWithQpdf(*typed.operator->(), *json));
            result[f.holder ? Location(f) : Text(f.value)] = Text(typed->SaveSerialize());
        }
        return result;
    }

    // An action's kind is the "S" qpdf gives.
    void ExpectKindOfQpdf(Document& doc, const FoundObject& f, const Json& objects)
    {
        const Dictionary_ActionPtr typed = Dictionary_Action::Create(doc, f.value, true);
        std::vector<std::string> path = f.path;
        // For an action at "A" of object 12 the JSON is read at "A", "S" of that object; for one
        // given by reference, at "S" of the action's own object.
        path.push_back("S");
        const Json* json =
            JsonAt(objects, f.holder ? f.holder : f.value->objNum, f.holder ? path : std::vector<std::string>{"S"});
        if (typed.IsEmpty() || !json)
            return ADD_FAILURE() << "no action at " << Location(f);
        // Starts from the name kept by the action and is replaced if the table of kinds has an
        // entry for m_S. An action whose kind is not in the table is thus compared by the name it
        // was read with.
        std::string name = typed->m_SName;
        for (const auto& kind : Dictionary_Action::kKinds)
            if (kind.value == typed->m_S)
                name = kind.name;
        EXPECT_EQ("/" + name, json->text) << Location(f);
    }

    // Loads one record through class C, compares what it writes with what the file holds, and
    // prepares it for saving. An indirect object is marked changed itself; a direct one is put
    // into a RawHolder for the object that contains it.
    template <typename C> void Take(Document& doc, Scan& scan, const FoundObject& f)
    {
        SCOPED_TRACE(std::string(kKindNames[f.kind]) + " at " + Location(f) + " " + Text(f.value));
        typename C::Ptr typed = C::Create(doc, f.value, true);
        EXPECT_FALSE(typed.IsEmpty());
        const COS::ObjectPtr raw = scan.Resolve(f.value);
        if (typed.IsEmpty() || !raw)
            return;
        ++m_counts[f.kind];
        COS::ObjectPtr written;
        try {
            written = typed->SaveSerialize();
        } catch (const Error& e) {
            ADD_FAILURE() << "error " << e.Code();
            return;
        }
        // A destination is written in canonical form, which may differ from the file's array, so
        // it is not compared with the raw value. Instead its written form, read and written again,
        // must stay the same.
        if (f.kind == DEST) {
            EXPECT_EQ(Text(Destination(doc, written).SaveSerialize()), Text(written));
        } else {
            DropDefaults(f.kind, *raw);
            EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<C>(doc, *raw, written));
        }
        if (typed.IsIndirect()) {
            typed.MarkModified();
            m_written[typed.GetObjNum()] = written;
            m_keep.push_back(typed); // changed objects stay loaded until saved
            return;
        }
        // A direct one is written into its holder, unless the holder is
        // itself a tested object or the catalog.
        if (m_tested.count(f.holder) || f.holder == m_catalog)
            return;
        // One holder serves all direct values of an object. Loading it anew for each would lose
        // the values put in before. If it cannot be loaded the entry stays empty, and Exercise
        // passes over it when saving.
        RawHolder::Ptr& holder = m_holders[f.holder];
        if (holder.IsEmpty()) {
            holder = RawHolder::Create(doc, Scan::Ref(f.holder), true);
            if (holder.IsEmpty())
                return;
            holder.MarkModified();
        }
        // Works for nested values because the outer one comes first: "A" is replaced by its
        // written form, then "A", "Next" is found inside that form and replaced in turn. The other
        // way round, the outer value, written from what was read, would undo the inner one.
        COS::ObjectPtr* slot = Slot(holder->Unmodelled.entries, f.path);
        ASSERT_TRUE(slot);
        *slot = written;
    }

    // Reads, checks, marks changed and saves `path` both ways; `made` files
    // must hold every kind.
    void Exercise(const std::string& path, bool made)
    {
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            // A file that cannot be opened skips the test, as the machine's own files may be
            // damaged or need a password.
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            GTEST_SKIP() << "the file does not open: " << e.Code();
        }
        const Json objects = QpdfObjects(path);
        std::map<std::string, std::string> destinations;
        std::vector<std::pair<std::string, std::string>> saved;
        {
            Document doc(engine, stream, nullptr, nullptr, 0);
            m_catalog = engine->GetCatalogObjNum();
            FileEngine::References references;
            engine->GetExistingIndirectObjects(references);
            Scan scan(doc, m_catalog);
            scan.All(references);
            // All references are collected before the first Take, because Take asks whether a
            // holder is itself a tested object, and that object may come later in the list.
            for (const FoundObject& f : scan.found)
                if (f.value->type == COS::OBJ_REFERENCE)
                    m_tested.insert(f.value->objNum);
            // Taken before Take marks anything as changed, so these are the destinations as the
            // file first had them, and the saved files are measured against them.
            destinations = Destinations(doc, scan, objects);
            for (const FoundObject& f : scan.found) {
                switch (f.kind) {
                case DEST:
                    Take<Destination>(doc, scan, f);
                    break;
                case NAMED_DEST:
                    Take<Dictionary_Destination>(doc, scan, f);
                    break;
                case AP:
                    Take<Dictionary_Appearance>(doc, scan, f);
                    break;
                case MK:
                    Take<Dictionary_AppearanceCharacteristics>(doc, scan, f);
                    break;
                case IF:
                    Take<Dictionary_IconFit>(doc, scan, f);
                    break;
                case BS:
                    Take<Dictionary_BorderStyle>(doc, scan, f);
                    break;
                case BE:
                    Take<Dictionary_BorderEffect>(doc, scan, f);
                    break;
                case FIXED_PRINT:
                    Take<Dictionary_FixedPrint>(doc, scan, f);
                    break;
                case TARGET:
                    Take<Dictionary_Target>(doc, scan, f);
                    break;
                case WIN:
                    Take<Dictionary_WindowsLaunchParameter>(doc, scan, f);
                    break;
                case ACTION:
                    Take<Dictionary_Action>(doc, scan, f);
                    ExpectKindOfQpdf(doc, f, objects);
                    break;
                case AA:
                    Take<Dictionary_AdditionalActions>(doc, scan, f);
                    break;
                default:
                    break;
                }
            }
            // Guards against a scan that finds nothing and so passes without testing anything.
            // Files of the machine need not contain each kind, so they are exempt.
            if (made) {
                for (int kind = 0; kind < KINDS; ++kind)
                    EXPECT_GT(m_counts[kind], 0) << "no " << kKindNames[kind];
            }
            // Done after the last Take, since each may still put another value into the same
            // holder. Only now is its written form final and fit to be compared with the saved
            // file.
            for (const auto& holder : m_holders)
                if (!holder.second.IsEmpty())
                    m_written[holder.first] = holder.second->SaveSerialize();
            saved = SaveBothWays(doc, bytes, path);
            // Releases the typed objects inside the block, while the document they were created
            // from still exists.
            m_holders.clear();
            m_keep.clear();
        }
        for (auto& file : saved) {
            SCOPED_TRACE(file.first);
            Corvanta::TestSupport::WriteFile(file.first, file.second);
            // A file that does not pass is not examined further, but the loop goes on, so the
            // result of the other way of saving is still checked.
            if (!Clean(file.first))
                continue;
            const Json again = QpdfObjects(file.first);
            IO::Stream::Ptr in = std::make_shared<IO::StringBuffer>(file.second);
            FileEngine::Ptr reopened = COSFileEngine::Open(in, nullptr, 0, COS::Options());
            Document doc(reopened, in, nullptr, nullptr, 0);
            // What was written is what the file gives back.
            ExpectWrittenBack(doc, m_written);
            FileEngine::References references;
            reopened->GetExistingIndirectObjects(references);
            Scan scan(doc, reopened->GetCatalogObjNum());
            scan.All(references);
            // The keys contain object numbers and paths, so equal maps mean more than equal
            // destinations: each must still be in the same object and at the same place after
            // saving.
            EXPECT_EQ(Destinations(doc, scan, again), destinations);
        }
    }

    std::string m_json;
    COS::ObjectNumber m_catalog = 0;
    // Numbers of the objects that are recorded by reference. Take writes nothing into these
    // through a RawHolder, so one object is not changed through two different typed objects.
    std::set<COS::ObjectNumber> m_tested;
    std::map<COS::ObjectNumber, RawHolder::Ptr> m_holders;
    // The expected contents of the saved files by object number: the written forms of the indirect
    // objects tested and of the holders.
    std::map<COS::ObjectNumber, COS::ObjectPtr> m_written;
    std::vector<Memory::SwapablePtrBase> m_keep;
    int m_counts[KINDS] = {};
};

TEST_F(InteractiveRealFiles, GhostscriptPdfmarks)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "interactive.pdf"));
    Exercise(Path("interactive.pdf"), true);
}

TEST_F(InteractiveRealFiles, GhostscriptPdfmarksRewrittenByQpdf)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "interactive.pdf"));
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = WithObjectStreams(Path("interactive.pdf"), streams);
    // The file comes from kProgram, so not even a warning from qpdf is accepted; for the machine's
    // files status 3 passes as well.
    ASSERT_TRUE(qpdf.started && qpdf.status == 0) << qpdf.output;
    Exercise(streams, true);
}

class MachineInteractive : public InteractiveRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineInteractive, ReadCheckedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    // Works on a copy of the machine's file, and with `made` false, as no particular kind can be
    // expected in it.
    Exercise(CopyHere(GetParam()), false);
}

TEST_P(MachineInteractive, RewrittenByQpdfReadCheckedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = WithObjectStreams(GetParam(), streams);
    // Failure to rewrite says something about the input and not about the typed classes, so the
    // test is skipped and does not fail.
    if (!qpdf.started || (qpdf.status != 0 && qpdf.status != 3))
        GTEST_SKIP() << "qpdf does not rewrite the file: " << qpdf.output;
    Exercise(streams, false);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineInteractive, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a parameterised test, so the path cannot be used as it is.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
