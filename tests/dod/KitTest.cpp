// The typed-class kit: the metadata and sound streams written with it, and a
// sample dictionary using every kind of entry, its tests and its escape
// hatches; entries a class does not model survive reading, changing and
// saving.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream_Metadata.h"
#include "DOD/ADP/Stream_Sound.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/TextStream.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

namespace Corvanta {
namespace DOD {
namespace ADP {

// Defines three small dictionary classes with the typed-class kit and uses them, with the metadata
// and sound streams, to check loading and saving. A field list gives a class its members and their
// keys. A load fills the members and keeps aside what they refuse or do not model, and a save
// writes the members first and the kept entries after them. The tests follow that path by
// comparing the text of a saved object with the text that was read. Create and the constructors
// are tested side by side, because a wrong type makes the first return an empty pointer and the
// second throw.
enum class SampleStyle { Solid, Dashed, Beveled };

// Each F line gives a member's type, its name, its dictionary key and the rule for reading and
// writing it. The order of the lines is the order in which keys are written, so moving one changes
// the text the round-trip test expects. Two keys appear twice, /L and /F, because either may hold
// one of two kinds of value: a string at /F is refused by firstForm and then read by secondForm.
#define CORVANTA_FIELDS_Dictionary_Sample(F)                                                                           \
    F(NamePtr, subtype, "Subtype", Kit::Ref())                                                                         \
    F(double, width, "W", Kit::Value(1.0))                                                                             \
    F(int, count, "Count", Kit::Value(0, Kit::Always))                                                                 \
    F(bool, open, "Open", Kit::Value(false))                                                                           \
    F(SampleStyle, style, "S", Kit::Enum(SampleStyle::Solid, kStyles))                                                 \
    F(std::vector<double>, dash, "D", Kit::Values<double>())                                                           \
    F(Std::String, title, "T", Kit::StringValue())                                                                     \
    F(Std::String, role, "Role", Kit::NameValue("Default"))                                                            \
    F(Matrix, matrix, "Matrix", Kit::Value(Matrix()))                                                                  \
    F(RectanglePtr, rect, "Rect", Kit::Ref(Kit::Required, ERR_PDF_STRUCTURE))                                          \
    F(Array<NamePtr>, kids, "Kids", Kit::Embedded())                                                                   \
    F(TextStringPtr, label, "L", Kit::Ref(Kit::Check))                                                                 \
    F(TextStreamPtr, labelStream, "L", Kit::Ref(Kit::Check))                                                           \
    F(NamePtr, firstForm, "F", Kit::Ref())                                                                             \
    F(StringPtr, secondForm, "F", Kit::Ref(Kit::IfUntaken))                                                            \
    F(DatePtr, modified, "M", Kit::Ref())

// A dictionary class written as the typed classes are, using every rule.
class Dictionary_Sample : public DictionaryBase {
public:
    // Ties the names found at /S to the enum, in both directions: /D loads as Dashed, and Beveled
    // is saved as /B. An enum value without a row here cannot be saved and makes the save throw.
    static constexpr Kit::EnumName<SampleStyle> kStyles[] = {
        {"S", SampleStyle::Solid}, {"D", SampleStyle::Dashed}, {"B", SampleStyle::Beveled}};

    // The rule for /Type is looser than the list's required /Rect: a dictionary without /Type
    // loads and gets /Type /Sample when saved, while one with another /Type is refused.
    CORVANTA_TYPED_CLASS(Dictionary_Sample, DictionaryBase, CORVANTA_FIELDS_Dictionary_Sample, Kit::TypeName("Sample"))

    // Hand-written: /Extra holds twice the value kept in `extra`.
    long long extra = 0;
    // Runs as part of a load, for keys the field list cannot express. With /Extra 42, extra
    // becomes 21 and the key is reported in taken.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
    {
        long long v = 0;
        // Presence is tested first, since a sample without /Extra is normal. A value GetInteger
        // does not accept leaves extra at 0 and the key out of taken.
        if (object->dictionary.Get("Extra") && GetInteger(document, object->dictionary.Get("Extra"), v, false)) {
            extra = v / 2;
            // Marks the key as handled here, so it is not also kept among the unmodelled entries,
            // where it would compete with the value OnSave writes.
            taken.Add("Extra");
        }
    }
    // The counterpart of OnLoad: 21 is written as 42. The expected round-trip text has /Extra
    // after the listed keys and before the kept /Private.
    void OnSave(COS::Object& out) const
    {
        // Zero counts as absent, so a sample that never had /Extra does not gain one.
        if (extra != 0)
            out.dictionary.Set("Extra", MakeInteger(2 * extra));
    }
    // Create refuses dictionaries marked /Refuse true.
    static bool OnAccept(Document&, const COS::ConstObjectPtr& object)
    {
        // A missing /Refuse accepts the dictionary, so the null pointer has to be tested before
        // ToBoolean is called on it.
        const COS::ConstObjectPtr refuse = object->dictionary.Get("Refuse");
        return !refuse || !refuse->ToBoolean();
    }
};

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Sample, DictionaryBase)

#define CORVANTA_FIELDS_Dictionary_PageLike(F) F(IntegerPtr, rotate, "Rotate", Kit::Ref())

// A class told by GetDictionaryType rather than by its /Type alone.
class Dictionary_PageLike : public DictionaryBase {
    // FixedName writes /Type /Page on a save whatever /Type was read, and KindCheck leaves the
    // decision about what to accept to the document's own classification.
    CORVANTA_TYPED_CLASS(Dictionary_PageLike, DictionaryBase, CORVANTA_FIELDS_Dictionary_PageLike,
                         Kit::FixedName("Type", "Page"), Kit::KindCheck(DTG_PAGE_TREE, DT_PAGE))
};

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_PageLike, DictionaryBase)

#define CORVANTA_FIELDS_Dictionary_Holder(F)                                                                           \
    F(Dictionary_Sample::Ptr, child, "Child", Kit::Ref())                                                              \
    F(Array<Dictionary_Sample::Ptr>, list, "List", Kit::Embedded())                                                    \
    F(Dictionary<Dictionary_Sample::Ptr>, map, "Map", Kit::Embedded())                                                 \
    F(Dictionary_Sample::Ptr, needed, "Needed", Kit::Ref(Kit::Required, ERR_PDF_RESOURCE_DAMAGED))

// A holder of samples, directly, in an array and in a dictionary.
class Dictionary_Holder : public DictionaryBase {
    // No type name is given here, so a holder is told by its contents alone. The child, list and
    // map members may lose a damaged sample and still load; needed may not.
    CORVANTA_TYPED_CLASS(Dictionary_Holder, DictionaryBase, CORVANTA_FIELDS_Dictionary_Holder)
};

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Holder, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta

namespace TypedValuesTest {
namespace {

using namespace ADP;

// Adds nothing to DocumentTest; it gives these tests their own suite name. googletest builds a new
// fixture object for every test.
class KitTest : public DocumentTest {};

// --- Metadata stream --------------------------------------------------------------------

TEST_F(KitTest, MetadataStream)
{
    // /Length says 5 but the data has 4 bytes. The data comes back whole, and the save below
    // writes two keys, so the stale length is not carried over.
    const COS::ObjectPtr good = Stream("<< /Type /Metadata /Subtype /XML /Length 5 >>", "<x/>");
    Stream_Metadata::Ptr metadata = Stream_Metadata::Create(Doc(), good, false);
    ASSERT_FALSE(metadata.IsEmpty());
    EXPECT_EQ(metadata->Data, "<x/>");
    COS::ObjectPtr written = metadata->SaveSerialize();
    EXPECT_EQ(written->type, COS::OBJ_STREAM);
    // Printing, parsing and printing again brings the value to one spelling before it is compared.
    EXPECT_EQ(Text(Parse(Text(written->dictionary.Get("Type")))), "/Metadata");
    EXPECT_EQ(written->dictionary.Size(), 2u);
    EXPECT_EQ(written->dictionary[0].key, "Type");
    EXPECT_EQ(written->dictionary[1].key, "Subtype");

    // A missing key gives ERR_PDF_OBJECT_DAMAGED, while a key that is present with the wrong value
    // or the wrong kind of value gives ERR_PDF_SYNTAX. The string (Metadata) belongs to the second
    // group, since a name is required.
    const struct {
        const char* dictionary;
        ErrorCode load;
    } refused[] = {
        {"<< /Type /Metadata >>", ERR_PDF_OBJECT_DAMAGED},        {"<< /Subtype /XML >>", ERR_PDF_OBJECT_DAMAGED},
        {"<< /Type /Metadata /Subtype /Text >>", ERR_PDF_SYNTAX}, {"<< /Type /Other /Subtype /Text >>", ERR_PDF_SYNTAX},
        {"<< /Type (Metadata) /Subtype /XML >>", ERR_PDF_SYNTAX},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.dictionary);
        const COS::ObjectPtr stream = Stream(r.dictionary, "<x/>");
        // The same fault shows in two ways: Create answers with an empty pointer and the
        // constructor throws the code from the table.
        EXPECT_TRUE(Stream_Metadata::Create(Doc(), stream, false).IsEmpty());
        EXPECT_EQ(CodeOf([&] { Stream_Metadata(Doc(), stream); }), r.load);
    }
    // Both keys are right here, but the object is a plain dictionary and not a stream.
    EXPECT_TRUE(Stream_Metadata::Create(Doc(), Parse("<< /Type /Metadata /Subtype /XML >>"), false).IsEmpty());

    // Only Data is set. That the saved stream can be read again shows that the save supplies the
    // /Type and /Subtype the constructor insists on.
    Stream_Metadata made;
    made.Data = "<xmp/>";
    written = made.SaveSerialize();
    EXPECT_EQ(written->value, "<xmp/>");
    Stream_Metadata again(Doc(), written);
    EXPECT_EQ(again.Data, "<xmp/>");
}

TEST_F(KitTest, MetadataStreamThroughReferences)
{
    Put(70, Stream("<< /Type /Metadata /Subtype /XML >>", "<a/>"));
    Put(71, Stream("<< /Type /Metadata >>", "<b/>"));
    // With true as the last argument the referenced stream is tested at once, so the one without
    // /Subtype gives an empty pointer here instead of an error at first use.
    EXPECT_FALSE(Stream_Metadata::Create(Doc(), Parse("70 0 R"), true).IsEmpty());
    EXPECT_TRUE(Stream_Metadata::Create(Doc(), Parse("71 0 R"), true).IsEmpty());
    // Unchecked, the fault shows only when the stream is reached.
    Stream_Metadata::Ptr unchecked = Stream_Metadata::Create(Doc(), Parse("71 0 R"), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    // The member access is what makes the pointer load its object, so the error is raised inside
    // the lambda and not by the Create call above.
    EXPECT_EQ(CodeOf([&] { unchecked->Data; }), ERR_PDF_OBJECT_DAMAGED);
}

// --- Sound stream ----------------------------------------------------------------------

TEST_F(KitTest, SoundStream)
{
    // /Type may be missing from a sound. The save adds it, which makes two keys in all: /Type and
    // /R.
    Stream_Sound sparse(Doc(), Stream("<< /R 8000 >>", "samples"));
    EXPECT_EQ(sparse.samplingRate->GetAsInt(), 8000);
    EXPECT_TRUE(sparse.channels.IsEmpty() && sparse.bitsPerSample.IsEmpty() && sparse.encodingFormat.IsEmpty());
    EXPECT_EQ(Text(sparse.SaveSerialize()->dictionary.Get("Type")), "/Sound");
    COS::ObjectPtr written = sparse.SaveSerialize();
    EXPECT_EQ(written->dictionary.Size(), 2u) << "no default is written for an absent key";
    EXPECT_EQ(written->value, "samples");

    Stream_Sound none(Doc(), Stream("<< /Type /Sound >>", ""));
    EXPECT_TRUE(none.samplingRate.IsEmpty());

    Stream_Sound full(Doc(), Stream("<< /Type /Sound /R 44100 /C 2 /B 16 /E /Signed /CO /Whatever >>", "x"));
    EXPECT_EQ(full.encodingFormat->Value, "Signed");
    // Saves, loads and saves again, so that the two saved texts can be compared and /CO is seen to
    // survive the second trip as well.
    Stream_Sound again(Doc(), full.SaveSerialize());
    EXPECT_EQ(Text(again.SaveSerialize()->dictionary.Get("CO")), "/Whatever");
    EXPECT_EQ(Text(Parse(Text(*again.SaveSerialize()))), Text(Parse(Text(*full.SaveSerialize()))));

    // A wrong /Type refuses the stream, a missing one does not, and a dictionary that is not a
    // stream is refused even when its /Type is right.
    EXPECT_EQ(CodeOf([&] { Stream_Sound(Doc(), Stream("<< /Type /Movie >>", "")); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(Stream_Sound::Create(Doc(), Stream("<< /Type /Movie >>", ""), false).IsEmpty());
    EXPECT_FALSE(Stream_Sound::Create(Doc(), Stream("<< >>", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_Sound::Create(Doc(), Parse("<< /Type /Sound >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Stream_Sound(Doc(), Parse("<< /Type /Sound >>")); }), ERR_PDF_SYNTAX);
}

TEST_F(KitTest, RefusedFormsAndUnknownKeysAreKept)
{
    // /C as a name is a form the class refuses; /Private is unknown. Both
    // are written back after the modelled keys; the stored form is not.
    Stream_Sound sound(Doc(), Stream("<< /Length 3 /Filter /FlateDecode /C /Two /R 8000 /Private [1 2] >>", "abc"));
    EXPECT_TRUE(sound.channels.IsEmpty());
    const COS::ObjectPtr written = sound.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("C")), "/Two");
    EXPECT_EQ(Text(written->dictionary.Get("Private")), "[1 2]");
    EXPECT_EQ(written->dictionary.Get("Length"), nullptr);
    EXPECT_EQ(written->dictionary.Get("Filter"), nullptr);
    // The four are /Type, /R, /C and /Private. /R comes before /C although it was read after it,
    // because /C was refused and is now written with the kept entries.
    ASSERT_EQ(written->dictionary.Size(), 4u);
    EXPECT_EQ(written->dictionary[0].key, "Type");
    EXPECT_EQ(written->dictionary[1].key, "R");

    // Setting the refused key's member replaces the kept raw value.
    sound.channels = IntegerPtr(new Integer(2));
    EXPECT_EQ(Text(sound.SaveSerialize()->dictionary.Get("C")), "2");
    // Users may drop a kept entry.
    sound.Unmodelled.entries.Erase("Private");
    EXPECT_EQ(sound.SaveSerialize()->dictionary.Get("Private"), nullptr);
}

// --- The sample dictionary ----------------------------------------------------------------------

TEST_F(KitTest, EveryKindOfEntryRoundTrips)
{
    // The label is put in the document as an indirect stream, so that /L 80 0 R makes the kit look
    // at the target to choose between the text string and the text stream member.
    Put(80, Stream("<< >>", "stream label"));
    const char* text = "<< /Type /Sample /Subtype /Kind /W 2.5 /Count 0 /Open true /S /D /D [3 1.5] /T (title)"
                       " /Role /Main /Matrix [2 0 0 2 10 20] /Rect [10 10 0 0] /Kids [/a 7 /b] /L 80 0 R"
                       " /F (second) /M (D:20040115) /Extra 42 /Private << /Deep [1 (x)] >> >>";
    Dictionary_Sample sample(Doc(), Parse(text));
    EXPECT_EQ(sample.subtype->Value, "Kind");
    EXPECT_EQ(sample.width, 2.5);
    EXPECT_TRUE(sample.open);
    EXPECT_EQ(sample.style, SampleStyle::Dashed);
    EXPECT_EQ(sample.dash, (std::vector<double>{3, 1.5}));
    EXPECT_EQ(sample.title, "title");
    EXPECT_EQ(sample.role, "Main");
    EXPECT_EQ(sample.matrix, Matrix(2, 0, 0, 2, 10, 20));
    // The rectangle was given as [10 10 0 0]. Its corners are put in order on loading, so the
    // upper right is 10 and the save writes [0 0 10 10].
    EXPECT_EQ(sample.rect->UpperRightX.GetAsInt(), 10);
    // The 7 is not a name, yet it still takes up a place in the array. Its position is what lets
    // the save write [/a 7/b] again.
    EXPECT_EQ(sample.kids.size(), 3u);
    EXPECT_TRUE(sample.label.IsEmpty());
    EXPECT_FALSE(sample.labelStream.IsEmpty()) << "a checked reference goes to the form it names";
    EXPECT_TRUE(sample.firstForm.IsEmpty());
    EXPECT_EQ(sample.secondForm->Value, "second");
    EXPECT_EQ(sample.modified->Day, 15);
    EXPECT_EQ(sample.extra, 21);

    const COS::ObjectPtr written = sample.SaveSerialize();
    // The expected text fixes the order: /Type, the listed keys, /Extra from OnSave, then the
    // unmodelled /Private. It also shows values brought to one form, such as the reals 3. and 1.5
    // and the date filled out to seconds with a zone.
    EXPECT_EQ(Text(written), "<</Type/Sample/Subtype/Kind/W 2.5/Count 0/Open true/S/D/D[3. 1.5]/T(title)/Role/Main"
                             "/Matrix[2. 0. 0. 2. 10. 20.]/Rect[0 0 10 10]/Kids[/a 7/b]/L 80 0 R/F(second)"
                             "/M(D:20040115000000Z)/Extra 42/Private<</Deep[1(x)]>>>>");
    // Written, read again and written: the same.
    Dictionary_Sample again(Doc(), written);
    EXPECT_EQ(Text(again.SaveSerialize()), Text(written));
}

TEST_F(KitTest, DefaultsAreNotWrittenButTypeIs)
{
    // /W, /S and /Role are given exactly their default values and so vanish on saving. /Count 0 is
    // a default too but is marked to be written always, and the embedded /Kids array is written
    // even when empty.
    Dictionary_Sample defaults(Doc(), Parse("<< /Rect [0 0 1 1] /W 1 /S /S /Role /Default >>"));
    EXPECT_EQ(Text(defaults.SaveSerialize()), "<</Type/Sample/Count 0/Rect[0 0 1 1]/Kids[]>>");

    Dictionary_Sample made;
    EXPECT_EQ(made.width, 1.0);
    EXPECT_EQ(made.role, "Default");
    made.rect = RectanglePtr(new Rectangle(0LL, 0LL, 5LL, 5LL));
    made.style = SampleStyle::Beveled;
    // Only the first of the two members sharing /L is set, and its value is the one written under
    // the key.
    made.label = TextStringPtr(new TextString(u"l"));
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/Sample/Count 0/S/B/Rect[0 0 5 5]/Kids[]/L(l)>>");

    // 17 has no row in kStyles, so there is no name to write. The save throws, and the first error
    // entry carries the number 17.
    made.style = static_cast<SampleStyle>(17);
    Error error;
    try {
        made.SaveSerialize();
    } catch (const Error& e) {
        error = e;
    }
    EXPECT_EQ(error.Code(), ERR_INCONSISTENCY);
    EXPECT_EQ(error.entries[0].sec, 17);
}

TEST_F(KitTest, RequiredKeysTestsAndAcceptance)
{
    // /Rect is required, and a value that is not a rectangle counts the same as none. The third
    // case has a good /Rect, so its code comes from /Type alone.
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample(Doc(), Parse("<< >>")); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample(Doc(), Parse("<< /Rect /NotARect >>")); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample(Doc(), Parse("<< /Type /Other /Rect [0 0 1 1] >>")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample(Doc(), Parse("[1]")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample(Doc(), COS::ConstObjectPtr()); }), ERR_WRONG_PARAM);

    EXPECT_FALSE(Dictionary_Sample::Create(Doc(), Parse("<< /Rect [0 0 1 1] >>"), false).IsEmpty());
    // This dictionary also lacks /Rect, but the type is tested before the members are loaded, so
    // Create returns empty and does not throw for the missing key.
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Parse("<< /Type /Other >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Parse("<< /Refuse true /Rect [0 0 1 1] >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Parse("(x)"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Stream("<< >>", ""), false).IsEmpty());

    Put(90, "<< /Type /Other >>");
    Put(91, "<< /Rect [0 0 1 1] >>");
    // A checked Create follows the reference: object 90 has the wrong type and object 99 was never
    // put in the document, so both give an empty pointer. Unchecked, the same reference to 90 is
    // accepted without a look at its target.
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Parse("90 0 R"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Sample::Create(Doc(), Parse("99 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Sample::Create(Doc(), Parse("90 0 R"), false).IsEmpty());
    Dictionary_Sample::Ptr checked = Dictionary_Sample::Create(Doc(), Parse("91 0 R"), true);
    ASSERT_FALSE(checked.IsEmpty());
    EXPECT_EQ(checked->rect->UpperRightY.GetAsInt(), 1);

    // The kind test.
    EXPECT_FALSE(Dictionary_PageLike::Create(Doc(), Parse("<< /Type /Page >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_PageLike::Create(Doc(), Parse("<< /Type /Pages /Kids [] >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_PageLike(Doc(), Parse("<< /Type /Pages /Kids [] >>")); }), ERR_INCONSISTENCY);
    // The real 90.0 is accepted for an integer member and saved as 90.
    Dictionary_PageLike page(Doc(), Parse("<< /Type /Page /Rotate 90.0 /Contents 5 0 R >>"));
    EXPECT_EQ(page.rotate->Value, 90);
    // The kind-tested class writes its /Type first; /Contents it does not
    // model is kept.
    EXPECT_EQ(Text(page.SaveSerialize()), "<</Type/Page/Rotate 90/Contents 5 0 R>>");
    // /Type /Pages does not refuse this dictionary, though it did with /Kids above, so the kind
    // test looks at more than /Type. The save then writes the fixed /Page.
    Dictionary_PageLike oddType(Doc(), Parse("<< /Type /Pages /Contents 5 0 R >>"));
    EXPECT_EQ(Text(oddType.SaveSerialize()), "<</Type/Page/Contents 5 0 R>>");
}

TEST_F(KitTest, UnreadableValuesLeaveTheObjectReadable)
{
    // A date no reader takes, a malformed text and a value of the wrong
    // kind: the members stay empty, the values are kept as they were.
    Dictionary_Sample sample(
        Doc(), Parse("<< /Rect [0 0 1 1] /M (D:garbage) /L <FEFF0041 00> /W /Wide /S /Unknown /Count (x) >>"));
    EXPECT_TRUE(sample.modified.IsEmpty());
    EXPECT_TRUE(sample.label.IsEmpty());
    EXPECT_EQ(sample.width, 1.0);
    const COS::ObjectPtr written = sample.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("M")), "(D:garbage)");
    // The text is five bytes: the byte order mark, one UTF-16 unit and a lone byte that completes
    // no character. The length is passed because the third byte is zero and would otherwise end
    // the C string early.
    EXPECT_EQ(written->dictionary.Get("L")->value, std::string("\xFE\xFF\x00\x41\x00", 5));
    EXPECT_EQ(Text(written->dictionary.Get("W")), "/Wide");
    EXPECT_EQ(Text(written->dictionary.Get("S")), "/Unknown");
    // /Count is written always, yet while the member holds the default the
    // refused load left in it, the value read stands.
    EXPECT_EQ(Text(written->dictionary.Get("Count")), "(x)");
}

TEST_F(KitTest, DamagedDirectChildrenAreKeptInPlace)
{
    // Each sample without /Rect fails its own load (a required key).
    const char* text = "<< /Child << /Type /Sample /W 2 >> /List [<< /Rect [0 0 1 1] >> << /X 1 >>]"
                       " /Map << /a << /Y 2 >> /b << /Rect [0 0 2 2] >> >> /Needed << /Rect [0 0 3 3] >> >>";
    Dictionary_Holder holder(Doc(), Parse(text));
    EXPECT_TRUE(holder.child.IsEmpty());
    // The damaged element leaves an empty pointer in its place, so the size stays 2 and the good
    // sample keeps index 0. A map has no positions to hold, so there the damaged key is simply
    // absent from Entries.
    ASSERT_EQ(holder.list.size(), 2u);
    EXPECT_FALSE(holder.list[0].IsEmpty());
    EXPECT_TRUE(holder.list[1].IsEmpty());
    EXPECT_EQ(holder.map.Entries.count("a"), 0u);
    EXPECT_EQ(holder.map.Entries.count("b"), 1u);
    const COS::ObjectPtr written = holder.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("Child")), "<</Type/Sample/W 2>>");
    EXPECT_EQ(Text(written->dictionary.Get("List")->array[1]), "<</X 1>>");
    EXPECT_EQ(Text(written->dictionary.Get("Map")->dictionary.Get("a")), "<</Y 2>>");

    // The holder's own required key still fails it, with its own code; a
    // sample read alone still refuses.
    EXPECT_EQ(CodeOf([&] { Dictionary_Holder(Doc(), Parse("<< /Needed << /W 1 >> >>")); }), ERR_PDF_RESOURCE_DAMAGED);
    // Create returns empty for an object of the wrong type. An accepted object whose load then
    // fails throws, as here.
    EXPECT_EQ(CodeOf([&] { Dictionary_Sample::Create(Doc(), Parse("<< /W 1 >>"), false); }), ERR_PDF_STRUCTURE);
}

TEST_F(KitTest, CheckedCreateReadsNoStreamData)
{
    // Flate data that cannot be decoded: telling the stream's class needs
    // only its dictionary.
    COS::ObjectPtr broken = Stream("<< /Type /Sound /Filter /FlateDecode /R 8000 >>", "not flate data at all");
    Put(60, broken);
    Stream_Sound::Ptr sound;
    // CodeOf gives ERR_SUCCESS when nothing is thrown. The pointer is declared outside the lambda
    // so that it can still be examined afterwards.
    EXPECT_EQ(CodeOf([&] { sound = Stream_Sound::Create(Doc(), Parse("60 0 R"), true); }), ERR_SUCCESS);
    EXPECT_FALSE(sound.IsEmpty());
    // The class is refused on the dictionary's /Type, again without an error from the data.
    EXPECT_TRUE(Stream_Metadata::Create(Doc(), Parse("60 0 R"), true).IsEmpty());
}

TEST_F(KitTest, RefusedPlainValuesAreWrittenBackAsRead)
{
    // Every row holds a value its member cannot fully take. For /D the member gets 1 and 0 and
    // stops at the string, and 4294967296 is 2 to the power 32, one past the largest unsigned
    // 32-bit number. The save must give back the value read, not the partial or default one in the
    // member.
    const struct {
        const char* in;
        const char* key;
        const char* out; // the key's value after a save
    } cases[] = {
        {"/D [1 0 (x)]", "D", "[1 0(x)]"},            // vector cut short by a bad element
        {"/Count (x)", "Count", "(x)"},               // written always, refused
        {"/Count 4294967296", "Count", "4294967296"}, // outside an int
        {"/W /Wide", "W", "/Wide"},
        {"/S /Unknown", "S", "/Unknown"},
        {"/Open 1", "Open", "1"},
        {"/Kids 5", "Kids", "5"}, // an embedded container of the wrong kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // /Rect is added to every case because without it the load would fail before the value
        // under test mattered.
        const COS::ObjectPtr raw = Parse(std::string("<< /Rect [0 0 1 1] ") + c.in + " >>");
        Dictionary_Sample sample(Doc(), raw);
        EXPECT_EQ(Text(sample.SaveSerialize()->dictionary.Get(c.key)), c.out);
        // A second load and save shows that the value written back is refused and kept in the same
        // way again.
        Dictionary_Sample again(Doc(), sample.SaveSerialize());
        EXPECT_EQ(Text(again.SaveSerialize()->dictionary.Get(c.key)), c.out);
    }
    // A member changed since the load is written instead.
    Dictionary_Sample changed(Doc(), Parse("<< /Rect [0 0 1 1] /D [1 0 (x)] /Count (x) >>"));
    EXPECT_EQ(changed.dash, (std::vector<double>{1, 0}));
    // The load left 1 and 0 in dash. Once the member differs from that, it replaces the raw array,
    // and the bad element goes with it.
    changed.dash = {2};
    changed.count = 3;
    const COS::ObjectPtr written = changed.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("D")), "[2.]");
    EXPECT_EQ(Text(written->dictionary.Get("Count")), "3");
}

TEST_F(KitTest, ChangedIndirectObjectsKeepTheirUnknownKeysThroughASave)
{
    Put(100, "<< /Type /Sample /Rect [0 0 1 1] /W 3 /PrivateKey (secret) /App << /Data [1 2 3] >> >>");
    Put(101, Stream("<< /Type /Sound /R 8000 /Vendor /X >>", "pcm"));
    {
        // The inner block ends the life of both pointers before the document is dropped, so
        // neither outlives the document it came from.
        Dictionary_Sample::Ptr sample = Dictionary_Sample::Create(Doc(), Parse("100 0 R"), false);
        Stream_Sound::Ptr sound = Stream_Sound::Create(Doc(), Parse("101 0 R"), false);
        // Both objects are marked and changed before the single SaveObjects call, which has to
        // come last to store the new width and channel count.
        sample.MarkModified();
        sample->width = 4;
        sound.MarkModified();
        sound->channels = IntegerPtr(new Integer(2));
        Doc().SaveObjects(false);
    }
    // Dropping the document makes the checks below work from what was stored, not from the objects
    // changed above.
    m_document.reset();

    Dictionary_Sample::Ptr sample = Dictionary_Sample::Create(Doc(), Parse("100 0 R"), false);
    EXPECT_EQ(sample->width, 4.0);
    const COS::ObjectPtr raw = sample->SaveSerialize();
    EXPECT_EQ(Text(raw->dictionary.Get("PrivateKey")), "(secret)");
    EXPECT_EQ(Text(raw->dictionary.Get("App")), "<</Data[1 2 3]>>");

    Stream_Sound::Ptr sound = Stream_Sound::Create(Doc(), Parse("101 0 R"), false);
    EXPECT_EQ(sound->channels->Value, 2);
    // Only a dictionary entry was changed, so the sound data must come through the save untouched.
    EXPECT_EQ(sound->Data, "pcm");
    EXPECT_EQ(Text(sound->SaveSerialize()->dictionary.Get("Vendor")), "/X");
}

} // namespace
} // namespace TypedValuesTest
