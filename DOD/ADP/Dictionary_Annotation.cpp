/*
 * Turns an annotation dictionary into typed members and back, with the entries read and written
 * chosen by the annotation's subtype. On load the subtype is settled first, because the choice of
 * part and field list hangs on it; the shared markup entries, the subtype's own list and the
 * entries parsed by hand follow. Keys that have found a member are collected in one set, and
 * listed values that no member accepts are noted in Unmodelled. Saving follows the same sequence,
 * then puts refused values back and sorts the keys, which has to come last.
 */
#include "DOD/ADP/Dictionary_Annotation.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Kit/KeyOrder.h"
#include "DOD/ADP/ObjectAccess.h"

#include <memory>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Annotation, DictionaryBase)

namespace {

using Annotation = Dictionary_Annotation;

// Reads the keys `visitAll` visits into `self`, as the kit reads a class's
// list. A listed key whose value no member takes is noted in `kept`, so that
// its value is written back while its members write what the load left.
template <typename Self, typename VisitAll>
void ReadFields(Self& self, VisitAll&& visitAll, Document& document, const COS::Dictionary& raw, Kit::KeySet& taken,
                Kit::RawEntries* kept)
{
    // First pass: reading needs a present value, and a rule flagged IfUntaken also gives way when
    // an earlier entry has taken the same key. A failed read leaves the key out of the set, so a
    // later entry for that key can still try.
    visitAll([&](const char* key, auto member, const auto& rule) {
        const COS::ConstObjectPtr value = raw.Get(key);
        if (!value || ((rule.flags & Kit::IfUntaken) && taken.Has(key)))
            return;
        if (Kit::Detail::Read(document, value, self.*member, rule))
            taken.Add(key);
    });
    // Without a store there is nowhere to note refused values, so the remaining passes are
    // skipped. Markup::Load takes this way out.
    if (!kept)
        return;
    // Second pass: members of refused keys are written to a scratch dictionary, which records what
    // they would save straight after the load. That is the state a later change by a caller
    // differs from.
    COS::Object loaded;
    loaded.MakeDictionary();
    Kit::KeySet refused;
    visitAll([&](const char* key, auto member, const auto& rule) {
        if (!taken.Has(key) && raw.Get(key)) {
            Kit::Detail::Write(loaded, key, self.*member, rule);
            refused.Add(key);
        }
    });
    // The noting waits for a pass of its own because several members can share one key, and the
    // scratch value is complete only once all of them have been written. The IsRefused test keeps
    // such a key from being noted twice.
    visitAll([&](const char* key, auto, const auto&) {
        if (refused.Has(key) && !kept->IsRefused(key))
            kept->NoteRefused(key, loaded.dictionary.Get(key));
    });
}

// Counterpart of ReadFields: it walks the same list, so an entry added to a field list is both
// loaded and saved without a change here.
template <typename Self, typename VisitAll> void WriteFields(const Self& self, VisitAll&& visitAll, COS::Object& out)
{
    visitAll([&](const char* key, auto member, const auto& rule) { Kit::Detail::Write(out, key, self.*member, rule); });
}

// Wraps the static VisitFields of a part as a callable. The visitor type stays generic because
// ReadFields passes a different lambda in each of its passes.
template <typename Part> auto PartFields()
{
    return [](auto&& visit) { Part::VisitFields(visit); };
}

// The entries the annotation holds itself for the subtypes without a part.
template <typename Visit> void VisitOwnFields(Annotation::Subtype subtype, Visit&& visit)
{
    using KitSelf = Annotation;
    // The list macros expand to complete statements, which is why a break can follow them
    // directly. These subtypes do not overlap with those in WithPart, so a given annotation uses
    // at most one of the two.
    switch (subtype) {
    case Annotation::SUBTYPE_POPUP:
        CORVANTA_FIELDS_Annotation_Popup(CORVANTA_KIT_VISIT) break;
    case Annotation::SUBTYPE_MOVIE:
        CORVANTA_FIELDS_Annotation_Movie(CORVANTA_KIT_VISIT) break;
    case Annotation::SUBTYPE_SCREEN:
        CORVANTA_FIELDS_Annotation_Screen(CORVANTA_KIT_VISIT) break;
    case Annotation::SUBTYPE_PRINTER_MARK:
        CORVANTA_FIELDS_Annotation_PrinterMark(CORVANTA_KIT_VISIT) break;
    case Annotation::SUBTYPE_TRAP_NET:
        CORVANTA_FIELDS_Annotation_TrapNet(CORVANTA_KIT_VISIT) break;
    case Annotation::SUBTYPE_WATERMARK:
        CORVANTA_FIELDS_Annotation_Watermark(CORVANTA_KIT_VISIT) break;
    default:
        break;
    }
}

// Calls `fn(part)` with the part of `subtype` that has a list of its own.
template <typename Self, typename Fn> void WithPart(Self& self, Annotation::Subtype subtype, Fn&& fn)
{
    // The parts are of different types, so fn has to be generic; it runs once or, for subtypes not
    // listed here, not at all. Self carries the constness, which lets OnLoad and OnSave share the
    // switch.
    switch (subtype) {
    case Annotation::SUBTYPE_TEXT:
        fn(self.m_Text);
        break;
    case Annotation::SUBTYPE_LINK:
        fn(self.m_Link);
        break;
    case Annotation::SUBTYPE_FREE_TEXT:
        fn(self.m_FreeText);
        break;
    case Annotation::SUBTYPE_LINE:
        fn(self.m_Line);
        break;
    case Annotation::SUBTYPE_SQUARE:
        fn(self.m_Square);
        break;
    case Annotation::SUBTYPE_CIRCLE:
        fn(self.m_Circle);
        break;
    case Annotation::SUBTYPE_POLYGON:
        fn(self.m_Polygon);
        break;
    case Annotation::SUBTYPE_POLY_LINE:
        fn(self.m_PolyLine);
        break;
    case Annotation::SUBTYPE_HIGHLIGHT:
        fn(self.m_Highlight);
        break;
    case Annotation::SUBTYPE_UNDERLINE:
        fn(self.m_Underline);
        break;
    case Annotation::SUBTYPE_SQUIGGLY:
        fn(self.m_Squiggly);
        break;
    case Annotation::SUBTYPE_STRIKE_OUT:
        fn(self.m_StrikeOut);
        break;
    case Annotation::SUBTYPE_STAMP:
        fn(self.m_Stamp);
        break;
    case Annotation::SUBTYPE_CARET:
        fn(self.m_Caret);
        break;
    case Annotation::SUBTYPE_INK:
        fn(self.m_Ink);
        break;
    case Annotation::SUBTYPE_FILE_ATTACHMENT:
        fn(self.m_FileAttachment);
        break;
    case Annotation::SUBTYPE_SOUND:
        fn(self.m_Sound);
        break;
    case Annotation::SUBTYPE_3D:
        fn(self.m_ThreeD);
        break;
    default:
        break;
    }
}

// Maps a line-ending name; false for a name outside the table.
bool LineEnding(const Std::String& name, Annotation::LineEndingStyle& style)
{
    // On a miss, style is left untouched, so the caller's earlier value stands.
    for (const auto& entry : Annotation::kLineEndings) {
        if (name == entry.name) {
            style = entry.value;
            return true;
        }
    }
    return false;
}

// "LE" of a line, polygon or polyline: two names.
void ReadLineEndings(Document& document, const COS::Dictionary& raw, std::array<Annotation::LineEndingStyle, 2>& le,
                     Kit::KeySet& taken)
{
    const COS::ConstObjectPtr value = raw.Get("LE");
    if (!value)
        return;
    std::vector<Std::String> names;
    // Anything but exactly two names leaves both the endings and the set of taken keys as they
    // were.
    if (!GetArrayOfName(document, value, names, false) || names.size() != 2)
        return;
    const bool start = LineEnding(names[0], le[0]);
    const bool end = LineEnding(names[1], le[1]);
    // One recognised name is enough to claim the key. With a known first name and an unknown
    // second one, le[0] is set and le[1] keeps the value it had before the call.
    if (start || end)
        taken.Add("LE");
}

void WriteLineEndings(COS::Object& out, const std::array<Annotation::LineEndingStyle, 2>& le)
{
    // Two plain ends are what a missing "LE" means, so nothing is written for them. If just one
    // end is plain, both names are written, since the array needs two.
    if (le[0] == Annotation::LE_NONE && le[1] == Annotation::LE_NONE)
        return;
    auto array = std::make_shared<COS::Object>();
    array->MakeArray();
    for (Annotation::LineEndingStyle style : le) {
        // The style is used as an index below, so it is checked first. This also means
        // kLineEndings must list its entries in the order of the enum.
        if (style < Annotation::LE_SQUARE || style > Annotation::LE_SLASH)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        array->array.PushBack(MakeName(Annotation::kLineEndings[style].name));
    }
    out.dictionary.Set("LE", array);
}

} // namespace

// --- Markup -----------------------------------------------------------------------------

void Dictionary_Annotation::Markup::Load(Document& document, const COS::ConstObjectPtr& object)
{
    // The set of taken keys is local and dropped on return. The object's dictionary is used
    // directly, so the caller passes the dictionary itself, not a reference to it.
    Kit::KeySet taken;
    ReadFields(*this, PartFields<Markup>(), document, object->dictionary, taken, nullptr);
}

// Adds the markup entries to the dictionary that result already points to and creates no object;
// OnSave relies on this to fill its own output.
void Dictionary_Annotation::Markup::SaveSerialize(COS::ObjectPtr& result) const
{
    WriteFields(*this, PartFields<Markup>(), *result);
}

// --- The annotation ---------------------------------------------------------------------

bool Dictionary_Annotation::IsMarkup(Subtype subtype)
{
    // Depends on the order of the enum: a subtype inserted between SUBTYPE_TEXT and SUBTYPE_INK
    // counts as markup unless excluded here. MarkupPart decides by the type of the part instead,
    // so a new markup subtype has to satisfy both.
    return (subtype >= SUBTYPE_TEXT && subtype <= SUBTYPE_INK && subtype != SUBTYPE_LINK) ||
           subtype == SUBTYPE_FILE_ATTACHMENT || subtype == SUBTYPE_SOUND;
}

Dictionary_Annotation::Markup* Dictionary_Annotation::MarkupPart()
{
    // Casting constness away is valid because this overload runs on a non-const object, and the
    // part found is a member of it.
    return const_cast<Markup*>(static_cast<const Dictionary_Annotation*>(this)->MarkupPart());
}

const Dictionary_Annotation::Markup* Dictionary_Annotation::MarkupPart() const
{
    // Stays null when the subtype has no part, or when its part does not derive from Markup. The
    // test is made at compile time because the pointer conversion would not compile for an
    // unrelated part type.
    const Markup* part = nullptr;
    WithPart(*this, m_Subtype, [&](const auto& p) {
        if constexpr (std::is_base_of<Markup, std::decay_t<decltype(p)>>::value)
            part = &p;
    });
    return part;
}

// Expects the members for "M" and "OC" to be filled already, since it empties one of a pair where
// both were bound. Whatever is handled here is added to taken.
void Dictionary_Annotation::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;

    // "Subtype": a name; one outside the table is kept under its own name.
    const COS::ConstObjectPtr subtype = raw.Get("Subtype");
    Std::String name;
    if (!subtype || !GetName(document, subtype, name, true))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    // Widgets are not accepted by this class; OnSave refuses the same name when writing.
    if (name == "Widget")
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    // Set before the search so that a name without a match can be told apart. Only then is the
    // name itself stored, and OnSave needs it to write the subtype back.
    m_Subtype = SUBTYPE_UNKNOWN;
    for (const auto& entry : kSubtypes)
        if (name == entry.name)
            m_Subtype = entry.value;
    if (m_Subtype == SUBTYPE_UNKNOWN)
        m_SubtypeName = name;
    taken.Add("Subtype");

    // "Rect": required; one that is not four numbers leaves zeros and is
    // written back as read while the rectangle stays so.
    const COS::ConstObjectPtr rect = raw.Get("Rect");
    if (!rect)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    taken.Add("Rect");
    // Read into a local array so that a failed read cannot leave m_Rect half filled. The corners
    // are then ordered: [100 200 50 80] becomes [50 80 100 200], with the lower left corner first.
    std::array<double, 4> r{};
    if (Kit::UnlessDamaged([&] { return GetArrayOfDouble(document, rect, r.data(), r.size(), false); })) {
        if (r[0] > r[2])
            std::swap(r[0], r[2]);
        if (r[1] > r[3])
            std::swap(r[1], r[3]);
        m_Rect = r;
    } else {
        m_keptRect = std::make_shared<COS::Object>(*rect);
    }

    // "Border": a direct array of three numbers and an optional dash array.
    if (const COS::ConstObjectPtr border = raw.Get("Border")) {
        // Marked as taken before parsing, because either the members or m_keptBorder will hold the
        // value in the end.
        taken.Add("Border");
        bool read = false;
        if (border->type == COS::OBJ_ARRAY && (border->array.Size() == 3 || border->array.Size() == 4)) {
            // Works on a copy, as the dash array is cut off to leave the three plain numbers. For
            // [0 0 2 [3 1]] the dash becomes {3, 1} and the rest is read as {0, 0, 2}.
            auto numbers = std::make_shared<COS::Object>(*border);
            std::vector<double> dash;
            bool dashRead = true;
            if (numbers->array.Size() == 4) {
                dashRead =
                    Kit::UnlessDamaged([&] { return GetArrayOfDouble(document, numbers->array[3], dash, false); });
                numbers->array.Erase(3);
            }
            std::array<double, 3> b{};
            // All or nothing: a dash array that cannot be read also keeps the three numbers out of
            // the members, and the whole value is kept as read.
            if (dashRead &&
                Kit::UnlessDamaged([&] { return GetArrayOfDouble(document, numbers, b.data(), 3, false); })) {
                m_Border = b;
                m_BorderDash = dash;
                read = true;
            }
        }
        if (!read)
            m_keptBorder = std::make_shared<COS::Object>(*border);
    }

    // "M" and "OC" given by reference are bound to one class only: one
    // object cannot be loaded as two.
    if (const COS::ConstObjectPtr m = raw.Get("M")) {
        // The date wins when both members could be bound. A direct value has no shared object
        // behind it and is left alone.
        if (m->type == COS::OBJ_REFERENCE && !m_MDate.IsEmpty())
            m_MText = TextStringPtr();
    }
    if (const COS::ConstObjectPtr oc = raw.Get("OC")) {
        // Only a referenced value that filled both members needs a decision. The target's /Type
        // settles it: "OCMD" keeps the membership, while another type, a missing one or an
        // unreadable target keeps the group.
        if (oc->type == COS::OBJ_REFERENCE && !m_OCGroup.IsEmpty() && !m_OCMembership.IsEmpty()) {
            Std::String type;
            const COS::ConstObjectPtr target = Kit::UnlessDamaged([&] { return ReadObject(document, oc, false); });
            const COS::ConstObjectPtr typeValue = target ? target->dictionary.Get("Type") : COS::ConstObjectPtr();
            if (typeValue && typeValue->type == COS::OBJ_NAME && typeValue->value == "OCMD")
                m_OCGroup = Dictionary_OC_GroupPtr();
            else
                m_OCMembership = Dictionary_OC_MembershipPtr();
        }
    }

    // All three calls share taken, so a rule flagged IfUntaken in a later list respects what an
    // earlier list has read. For an unknown subtype none of them reads anything.
    if (Markup* markup = MarkupPart())
        ReadFields(*markup, PartFields<Markup>(), document, raw, taken, &Unmodelled);
    WithPart(*this, m_Subtype, [&](auto& part) {
        using Part = std::decay_t<decltype(part)>;
        ReadFields(part, PartFields<Part>(), document, raw, taken, &Unmodelled);
    });
    ReadFields(
        *this, [&](auto&& visit) { VisitOwnFields(m_Subtype, visit); }, document, raw, taken, &Unmodelled);

    switch (m_Subtype) {
    case SUBTYPE_FREE_TEXT:
        if (const COS::ConstObjectPtr q = raw.Get("Q")) {
            int64 v = 0;
            // The range check comes before the cast to the enum. A "Q" of 5 changes nothing and is
            // not marked as taken.
            if (Kit::UnlessDamaged([&] { return GetInteger(document, q, v, false); }) && v >= 0 && v <= 2) {
                m_FreeText.m_Q = static_cast<FreeText::Q>(v);
                taken.Add("Q");
            }
        }
        break;
    case SUBTYPE_LINE:
        if (const COS::ConstObjectPtr l = raw.Get("L")) {
            // Not wrapped in UnlessDamaged, unlike the reads of "Rect" and "Border", so an error
            // raised here ends the load.
            GetArrayOfDouble(document, l, m_Line.m_L.data(), m_Line.m_L.size(), true);
            m_Line.m_HasL = true;
            taken.Add("L");
        }
        ReadLineEndings(document, raw, m_Line.m_LE, taken);
        break;
    case SUBTYPE_POLYGON:
        ReadLineEndings(document, raw, m_Polygon.m_LE, taken);
        break;
    case SUBTYPE_POLY_LINE:
        ReadLineEndings(document, raw, m_PolyLine.m_LE, taken);
        break;
    case SUBTYPE_INK: {
        const COS::ConstObjectPtr list = raw.Get("InkList");
        if (!list)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        // The list may be given by reference, so it is resolved before its type is checked.
        const COS::ConstObjectPtr strokes = ReadObject(document, list, true);
        if (!strokes || strokes->type != COS::OBJ_ARRAY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // One vector is appended per stroke, in file order: [[10 10 20 20] [5 5 5 9]] gives two
        // vectors of four numbers. An empty list is accepted and gives none.
        for (std::size_t i = 0; i < strokes->array.Size(); ++i) {
            m_Ink.m_InkList.emplace_back();
            GetArrayOfDouble(document, strokes->array[i], m_Ink.m_InkList.back(), true);
        }
        taken.Add("InkList");
        break;
    }
    default:
        break;
    }
}

// Subtypes of the table are written by using m_Subtype as an index, so kSubtypes must follow the
// order of the enum. An unknown subtype without a usable stored name throws instead of producing a
// dictionary that reads back as something else.
void Dictionary_Annotation::OnSave(COS::Object& out) const
{
    // An annotation without a /Subtype reads back as a form field.
    if (m_Subtype >= SUBTYPE_TEXT && m_Subtype <= SUBTYPE_3D)
        out.dictionary.Set("Subtype", MakeName(kSubtypes[m_Subtype].name));
    else if (m_Subtype == SUBTYPE_UNKNOWN && !m_SubtypeName.empty() && m_SubtypeName != "Widget")
        out.dictionary.Set("Subtype", MakeName(m_SubtypeName));
    else
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);

    // A rectangle assigned since the load takes precedence over the kept value, as soon as one of
    // its numbers is not zero.
    if (m_keptRect && m_Rect == std::array<double, 4>{})
        out.dictionary.Set("Rect", std::make_shared<COS::Object>(*m_keptRect));
    else
        out.dictionary.Set("Rect", MakeArrayOfDouble(m_Rect.data(), m_Rect.size()));

    // A solid border of width 1 with square corners is what a missing "Border" means. It is
    // therefore omitted, unless a value that could not be read is waiting to be written back.
    const bool defaultBorder = m_Border == std::array<double, 3>{{0, 0, 1.0}} && m_BorderDash.empty();
    if (m_keptBorder && defaultBorder) {
        out.dictionary.Set("Border", std::make_shared<COS::Object>(*m_keptBorder));
    } else if (!defaultBorder) {
        COS::ObjectPtr border = MakeArrayOfDouble(m_Border.data(), m_Border.size());
        // The dash pattern goes in as a nested fourth element, the form OnLoad splits off again.
        if (!m_BorderDash.empty())
            border->array.PushBack(MakeArrayOfDouble(m_BorderDash));
        out.dictionary.Set("Border", border);
    }

    // SaveSerialize wants a shared pointer, but out belongs to the caller. The empty deleter lends
    // it without ownership; a normal one would delete the caller's object on return.
    COS::ObjectPtr result(&out, [](COS::Object*) {});
    if (const Markup* markup = MarkupPart())
        markup->SaveSerialize(result);
    WithPart(*this, m_Subtype, [&](const auto& part) {
        using Part = std::decay_t<decltype(part)>;
        WriteFields(part, PartFields<Part>(), out);
    });
    WriteFields(
        *this, [&](auto&& visit) { VisitOwnFields(m_Subtype, visit); }, out);

    switch (m_Subtype) {
    case SUBTYPE_FREE_TEXT:
        // Left justified is the default and is expressed by leaving "Q" out. A value outside the
        // three enumerators throws.
        if (m_FreeText.m_Q == FreeText::Q_CENTERED || m_FreeText.m_Q == FreeText::Q_RIGHT_JUSTIFIED)
            out.dictionary.Set("Q", MakeInteger(static_cast<int64>(m_FreeText.m_Q)));
        else if (m_FreeText.m_Q != FreeText::Q_LEFT_JUSTIFIED)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        break;
    case SUBTYPE_LINE:
        out.dictionary.Set("L", MakeArrayOfDouble(m_Line.m_L.data(), m_Line.m_L.size()));
        WriteLineEndings(out, m_Line.m_LE);
        break;
    case SUBTYPE_POLYGON:
        WriteLineEndings(out, m_Polygon.m_LE);
        break;
    case SUBTYPE_POLY_LINE:
        WriteLineEndings(out, m_PolyLine.m_LE);
        break;
    case SUBTYPE_INK: {
        auto strokes = std::make_shared<COS::Object>();
        strokes->MakeArray();
        for (const std::vector<double>& stroke : m_Ink.m_InkList) {
            // An empty stroke still yields an array of its own, so the number and positions of the
            // strokes stay the same.
            if (stroke.empty()) {
                auto empty = std::make_shared<COS::Object>();
                empty->MakeArray();
                strokes->array.PushBack(empty);
            } else {
                strokes->array.PushBack(MakeArrayOfDouble(stroke));
            }
        }
        out.dictionary.Set("InkList", strokes);
        break;
    }
    default:
        break;
    }

    // An icon name a caller emptied is left out rather than written as an
    // empty name.
    if ((m_Subtype == SUBTYPE_TEXT && m_Text.m_Name.empty()) || (m_Subtype == SUBTYPE_STAMP && m_Stamp.m_Name.empty()))
        out.dictionary.Erase("Name");

    // Part values the members refused go back in their places.
    Unmodelled.RestoreRefused(out.dictionary);
    // The keys written by hand go to their places among the listed ones.
    std::vector<const char*> order = {"Type", "Subtype", "Rect", "Contents", "P", "NM",           "M",
                                      "F",    "AP",      "AS",   "Border",   "C", "StructParent", "OC"};
    // The order is put together from the common keys, the markup keys and those of the subtype.
    // Subtypes without a case below have no handwritten keys beyond the common ones; a new
    // handwritten key needs a place in these lists.
    if (IsMarkup(m_Subtype))
        order.insert(order.end(), {"T", "Popup", "CA", "RC", "CreationDate", "IRT", "Subj", "RT", "IT", "ExData"});
    switch (m_Subtype) {
    case SUBTYPE_FREE_TEXT:
        order.insert(order.end(), {"DA", "Q", "DS", "CL", "BE", "RD", "BS", "LE"});
        break;
    case SUBTYPE_LINE:
        order.insert(order.end(), {"L", "BS", "LE", "IC", "LL", "LLE", "Cap", "LLO", "CP", "Measure", "CO"});
        break;
    case SUBTYPE_POLYGON:
    case SUBTYPE_POLY_LINE:
        order.insert(order.end(), {"Vertices", "LE", "BS", "IC", "BE", "Measure"});
        break;
    case SUBTYPE_INK:
        order.insert(order.end(), {"InkList", "BS"});
        break;
    default:
        break;
    }
    // Runs after the last change to the dictionary, as keys set or restored later would miss their
    // places.
    Kit::OrderKeys(out.dictionary, order);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
