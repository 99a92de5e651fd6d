// Image, form and PostScript XObjects, transparency group attributes and
// tiling patterns: what each reads and writes, the values it keeps as read,
// and hostile values that end in a kept value or a clean error.

#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Stream_XObject_PostScript.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class XObjectTest : public DocumentTest {};

// One row of a test table. A row with `out` set must load and save as that text. Since members are
// filled by position, a row that sets `whole` to false has to spell out ERR_SUCCESS first.
struct Case {
    const char* in;
    const char* out; // null: refused with `code`
    ErrorCode code = ERR_SUCCESS;
    // Everything of `in` is in `out` (no value normalised or dropped).
    bool whole = true;
};

// Joins the keys in stored order, for example "/Type/Subtype/Width", so that one string comparison
// covers order, extra keys and absent keys.
std::string Keys(const COS::Object& object)
{
    std::string keys;
    for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
        keys += "/" + object.dictionary[i].key;
    return keys;
}

// The same entries in the same order, numbers compared by value.
::testing::AssertionResult Same(const COS::Object& expected, const COS::Object& written)
{
    // Comparing the keys first makes a top-level key that exists only in the written object fail
    // too, and the message shows both lists.
    if (Keys(expected) != Keys(written))
        return ::testing::AssertionFailure() << Keys(written) << " instead of " << Keys(expected);
    // An empty result means nothing was lost; otherwise the text describes the first difference.
    const std::string loss = TypedRoundTrip::FirstLoss(expected, written);
    if (!loss.empty())
        return ::testing::AssertionFailure() << loss;
    return ::testing::AssertionSuccess();
}

// Builds C from each case's stream: its saved dictionary, or its error.
template <typename C> void RunCases(Document& doc, const Case* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.in);
        // The same four bytes of data serve all rows, since the tables are about the dictionary.
        const COS::ObjectPtr raw = Stream(c.in, "data");
        if (!c.out) {
            // The constructor alone must raise the error; nothing is saved for a refused row.
            EXPECT_EQ(CodeOf([&] { C(doc, raw); }), c.code);
            continue;
        }
        const COS::ObjectPtr written = C(doc, raw).SaveSerialize();
        // The expected text is parsed into a stream as well, so the comparison is between objects
        // and spacing in the tables does not matter.
        EXPECT_TRUE(Same(*Stream(c.out, "data"), *written));
        if (c.whole) {
            // Skipped for rows that drop or normalise a value, because their output differs from
            // the input by design and a check for loss would report it.
            EXPECT_TRUE(RoundTrips<C>(doc, raw));
        }
    }
}

// --- Images ---------------------------------------------------------------------------

TEST_F(XObjectTest, ImageReadAndWritten)
{
    // These objects must be stored before the tables run, as the rows refer to them by number: 5
    // is an image used as a mask, 6 an optional content group and 7 a membership dictionary.
    Put(5, Stream("<< /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>", "abcd"));
    Put(6, "<< /Type /OCG /Name (layer) >>");
    Put(7, "<< /Type /OCMD /OCGs [6 0 R] /P /AnyOn >>");
    // Sizes are the strict part of the table. An absent or zero size, or 0.5 which truncates to 0,
    // gives ERR_PDF_RESOURCE_DAMAGED. A negative, non-numeric or too large size gives
    // ERR_PDF_SYNTAX: 4294967306 is 2^32 + 10 and would turn into 10 if cut to 32 bits. A wrong
    // /Subtype is a syntax error, while an absent one counts as a damaged object. Flags of the
    // wrong type are refused, unlike a bad /BitsPerComponent, which is kept.
    const Case cases[] = {
        {"<< /Subtype /Image /Width 10 /Height 20 >>",
         "<< /Type /XObject /Subtype /Image /Width 10 /Height 20 /BitsPerComponent 1 >>"},
        // Keys in their fixed order, whatever the file's; /Length dropped,
        // defaults not written.
        {"<< /Length 4 /Interpolate false /ImageMask false /Height 20 /Width 10 /Type /Xobject /Subtype /Image >>",
         "<< /Type /XObject /Subtype /Image /Width 10 /Height 20 /BitsPerComponent 1 >>", ERR_SUCCESS, false},
        {"<< /Subtype /Image /Width 10 /Height 20 /ImageMask true /Decode [1 0] /Interpolate true /Intent /Perceptual "
         "/Name /Im1 /StructParent 4 /ID (id) /SMaskInData 1 /Matte [0.5 0.5 0.5] /My:Key 1 >>",
         "<< /Type /XObject /Subtype /Image /Width 10 /Height 20 /BitsPerComponent 1 /Intent /Perceptual "
         "/ImageMask true /Decode [1 0] /Interpolate true /SMaskInData 1 /Name /Im1 /StructParent 4 /ID (id) "
         "/Matte [0.5 0.5 0.5] /My:Key 1 >>"},
        // A real size is truncated toward zero.
        {"<< /Subtype /Image /Width 10.7 /Height 20.0 >>",
         "<< /Type /XObject /Subtype /Image /Width 10 /Height 20 /BitsPerComponent 1 >>", ERR_SUCCESS, false},
        // Values no member takes are written back as read.
        {"<< /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 300 /Decode 5 >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 300 /Decode 5 >>"},
        {"<< /Subtype /Image /Width 1 /Height 1 /BitsPerComponent /Eight /ColorSpace /CS0 >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent /Eight /ColorSpace /CS0 >>"},
        // Both forms of "Mask", and masks that name the image itself.
        {"<< /Subtype /Image /Width 1 /Height 1 /Mask 5 0 R /SMask 5 0 R >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 /Mask 5 0 R /SMask 5 0 R >>"},
        {"<< /Subtype /Image /Width 1 /Height 1 /Mask [0 10 20 30] >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 /Mask [0 10 20 30] >>"},
        {"<< /Subtype /Image /Width 1 /Height 1 /OC 6 0 R >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 /OC 6 0 R >>"},
        {"<< /Subtype /Image /Width 1 /Height 1 /OC << /Type /OCG /Name (inline) /Intent /View >> >>",
         "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 "
         "/OC << /Type /OCG /Name (inline) /Intent /View >> >>"},
        // Refused.
        {"<< /Width 1 /Height 1 >>", nullptr, ERR_PDF_OBJECT_DAMAGED},
        {"<< /Subtype /Form /Width 1 /Height 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Type /Pattern /Subtype /Image /Width 1 /Height 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Subtype /Image /Width 1 >>", nullptr, ERR_PDF_RESOURCE_DAMAGED},
        {"<< /Subtype /Image /Height 1 >>", nullptr, ERR_PDF_RESOURCE_DAMAGED},
        {"<< /Subtype /Image /Width 0 /Height 1 >>", nullptr, ERR_PDF_RESOURCE_DAMAGED},
        {"<< /Subtype /Image /Width 1 /Height 0.5 >>", nullptr, ERR_PDF_RESOURCE_DAMAGED},
        {"<< /Subtype /Image /Width -1 /Height 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Subtype /Image /Width 4294967306 /Height 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Subtype /Image /Width /Ten /Height 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Subtype /Image /Width 1 /Height 1 /ImageMask 1 >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Subtype /Image /Width 1 /Height 1 /Interpolate /true >>", nullptr, ERR_PDF_SYNTAX},
    };
    RunCases<Stream_XObject_Image>(Doc(), cases, std::size(cases));

    // Each form of a value goes to its own member.
    Stream_XObject_Image masked(Doc(), Stream("<< /Subtype /Image /Width 1 /Height 1 /Mask 5 0 R /OC 7 0 R >>", ""));
    EXPECT_TRUE(masked.mask.IsIndirect());
    EXPECT_TRUE(masked.colorKeyMask.IsEmpty());
    // Going through the pointer reaches object 5, whose width is 2; the image holding the mask has
    // width 1.
    EXPECT_EQ(masked.mask->width, 2u);
    // Object 7 is of /Type /OCMD, so it lands in the membership member and the group member stays
    // empty.
    EXPECT_TRUE(masked.ocGroup.IsEmpty());
    EXPECT_TRUE(masked.ocMembership.IsIndirect());
    // The same two keys in their other forms: an array for /Mask and a group for /OC, so the
    // filled and empty members swap roles.
    Stream_XObject_Image keyed(Doc(), Stream("<< /Subtype /Image /Width 1 /Height 1 /Mask [1 2] /OC 6 0 R >>", ""));
    EXPECT_TRUE(keyed.mask.IsEmpty());
    ASSERT_FALSE(keyed.colorKeyMask.IsEmpty());
    ASSERT_EQ(keyed.colorKeyMask->size(), 2u);
    EXPECT_EQ(keyed.colorKeyMask->at(1)->Value, 2);
    EXPECT_TRUE(keyed.ocGroup.IsIndirect());
    EXPECT_TRUE(keyed.ocMembership.IsEmpty());
    // 4294967295 is the largest 32-bit width and must be accepted without wrapping.
    Stream_XObject_Image big(Doc(),
                             Stream("<< /Subtype /Image /Width 4294967295 /Height 1 /BitsPerComponent 300 >>", ""));
    EXPECT_EQ(big.width, 4294967295u);
    // The member shows 1, the value also written when the key is absent, while the 300 from the
    // file is still written back, as the table above shows. Code that reads the member therefore
    // does not see the odd value.
    EXPECT_EQ(big.bitsPerComponent, 1);
}

TEST_F(XObjectTest, ImageThatIsItsOwnMaskLoadsSavesAndSwaps)
{
    // Both masks refer to object 5 itself, so loading masks eagerly would recurse without end. The
    // test depends on references being followed when they are used.
    Put(5, Stream("<< /Subtype /Image /Width 2 /Height 1 /Mask 5 0 R /SMask 5 0 R /ColorSpace /DeviceGray "
                  "/BitsPerComponent 8 >>",
                  "ab"));
    Put(6, Stream("<< /Subtype /Image /Width 1 /Height 1 >>", "c"));
    Stream_XObject_ImagePtr image = Stream_XObject_Image::Create(Doc(), Parse("5 0 R"), true);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image->mask.GetObjNum(), 5u);
    EXPECT_EQ(image->sMask.GetObjNum(), 5u);
    // Following the soft mask leads back to the same stream, so its data is that of the image.
    EXPECT_EQ(image->sMask->Data, "ab");
    COS::ObjectPtr raw;
    // Fetches the untyped object, because the round trip builds its own typed image from it.
    ASSERT_FALSE(Doc().GetCOSObject(*Parse("5 0 R"), raw).Failed());
    EXPECT_TRUE(RoundTrips<Stream_XObject_Image>(Doc(), raw));
    // Image 6 has no masks and another width, so the two sides of the swap are clearly different.
    EXPECT_TRUE(
        TypedRoundTrip::SwapsBackTheSame(Doc(), image, Stream_XObject_Image::Create(Doc(), Parse("6 0 R"), true)));
}

TEST_F(XObjectTest, ImageMadeInCodeNeedsItsSize)
{
    Stream_XObject_Image image;
    // Saving is refused until both dimensions are set; the width alone, tried next, is not enough.
    EXPECT_EQ(CodeOf([&] { image.SaveSerialize(); }), ERR_INCONSISTENCY);
    image.width = 3;
    EXPECT_EQ(CodeOf([&] { image.SaveSerialize(); }), ERR_INCONSISTENCY);
    image.height = 1;
    image.bitsPerComponent = 8;
    image.colorSpace = ColorSpace::Create(Doc(), Parse("/DeviceRGB"), false);
    // Nine bytes fit the image: 3 pixels by 1 row, 3 components of 8 bits each.
    image.Data = "123456789";
    const COS::ObjectPtr written = image.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("ColorSpace")), "/DeviceRGB");
    EXPECT_EQ(written->value, "123456789");
}

TEST_F(XObjectTest, CreateTellsImagesApart)
{
    // Objects 5 and 6 are streams that are not images, one by its /Subtype and one for lack of it.
    // They are tried both directly and through references.
    Put(5, Stream("<< /Subtype /Form >>", "q Q"));
    Put(6, Stream("<< /Width 1 /Height 1 >>", "x"));
    // Undecodable data: telling what it is reads only the dictionary.
    Put(7, Stream("<< /Subtype /Image /Width 1 /Height 1 /Filter /FlateDecode >>", "not flate data"));
    // Create answers a mismatch with an empty pointer, whereas the constructor raises an error for
    // the same dictionaries. For a direct object this holds even with the last argument false.
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Stream("<< /Subtype /Form >>", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Stream("<< /Width 1 /Height 1 >>", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Parse("5 0 R"), true).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Parse("6 0 R"), true).IsEmpty());
    // A dictionary with the right /Subtype is still no image, since it is not a stream.
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Parse("<< /Subtype /Image >>"), false).IsEmpty());
    // Declared outside the lambda so that the result can be examined after CodeOf has confirmed
    // that no error was raised.
    Stream_XObject_Image::Ptr broken;
    EXPECT_EQ(CodeOf([&] { broken = Stream_XObject_Image::Create(Doc(), Parse("7 0 R"), true); }), ERR_SUCCESS);
    EXPECT_FALSE(broken.IsEmpty());

    // Unchecked, a reference is taken unseen and fails when first reached.
    Stream_XObject_Image::Ptr form = Stream_XObject_Image::Create(Doc(), Parse("5 0 R"), false);
    ASSERT_FALSE(form.IsEmpty());
    // The first member access loads the target, and the error is the one the constructor gives for
    // /Subtype /Form.
    EXPECT_EQ(CodeOf([&] { (void)form->width; }), ERR_PDF_SYNTAX);
    // The same object passes the checked path of its real type, so the failures above come from
    // the type and not from the stream.
    EXPECT_FALSE(Stream_XObject_Form::Create(Doc(), Parse("5 0 R"), true).IsEmpty());
}

// --- Forms ---------------------------------------------------------------------------

TEST_F(XObjectTest, FormReadAndWritten)
{
    Put(5, "<< /Type /OCMD /OCGs [] >>");
    // A matrix stored as an object of its own, for the row that refers to it.
    Put(6, "[2 0 0 2 10 10]");
    // Unlike an image, a form may lack /Subtype, which is then added on writing. The identity
    // matrix is dropped even when spelled with 1.0, but a given /FormType 1 is kept. A
    // transparency group gains /Type /Group when saved, while a group of another kind is written
    // back without any addition, which shows that it was not parsed into the typed member.
    const Case cases[] = {
        {"<< /Subtype /Form /BBox [0 0 100 50] >>", "<< /Type /XObject /Subtype /Form /BBox [0 0 100 50] >>"},
        {"<< >>", "<< /Type /XObject /Subtype /Form >>"},
        {"<< /Type /Xobject /Matrix [1.0 0 0 1.0 0 0] /FormType 1 >>",
         "<< /Type /XObject /Subtype /Form /FormType 1 >>", ERR_SUCCESS, false},
        {"<< /Name /F1 /OC 5 0 R /StructParents 4 /StructParent 3 /Matrix [2 0 0 2 10 10] /BBox [0 0 1 1] "
         "/FormType 2 /LastModified (D:20240101000000Z) /Group << /S /Transparency /I true >> /Resources << >> >>",
         "<< /Type /XObject /Subtype /Form /FormType 2 /BBox [0 0 1 1] /Matrix [2 0 0 2 10 10] /Resources << >> "
         "/Group << /Type /Group /S /Transparency /I true >> /LastModified (D:20240101000000Z) /StructParent 3 "
         "/StructParents 4 /OC 5 0 R /Name /F1 >>"},
        // A matrix given through a reference is written as a direct array.
        {"<< /Matrix 6 0 R >>", "<< /Type /XObject /Subtype /Form /Matrix [2 0 0 2 10 10] >>", ERR_SUCCESS, false},
        // Kept as read: a matrix or box of another form, a group that is no
        // transparency group, a format type given as a name.
        {"<< /Matrix [1 0 0 1 0] /BBox [0 0 1] /FormType /One >>",
         "<< /Type /XObject /Subtype /Form /Matrix [1 0 0 1 0] /BBox [0 0 1] /FormType /One >>"},
        {"<< /Matrix /Identity /Group << /Type /Group >> >>",
         "<< /Type /XObject /Subtype /Form /Matrix /Identity /Group << /Type /Group >> >>"},
        {"<< /Group << /S /Knockout /CS /DeviceRGB >> >>",
         "<< /Type /XObject /Subtype /Form /Group << /S /Knockout /CS /DeviceRGB >> >>"},
        {"<< /Subtype /Image >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Type /Pattern >>", nullptr, ERR_PDF_SYNTAX},
    };
    RunCases<Stream_XObject_Form>(Doc(), cases, std::size(cases));

    Stream_XObject_Form form(Doc(), Stream("<< /Matrix [2 0 0 2 10 10] /Group << /S /Transparency >> >>", ""));
    // Fill writes the six matrix numbers in array order, so the first is 2 and the last is 10.
    double m[6];
    form.matrix.Fill(m);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[5], 10);
    ASSERT_FALSE(form.group.IsEmpty());
    EXPECT_EQ(form.group->subtype, Dictionary_GroupAttributes::SUBTYPE_TRANSPARENCY);
    // What is kept for writing does not appear in the typed members: a group of another kind and a
    // box of three numbers both leave them empty. An empty member thus does not mean the key was
    // absent from the file.
    Stream_XObject_Form kept(Doc(), Stream("<< /Group << /S /Knockout >> /BBox [1 2 3] >>", ""));
    EXPECT_TRUE(kept.group.IsEmpty());
    EXPECT_TRUE(kept.bBox.IsEmpty());

    // A form made in code can be saved with nothing set, where an image first needs its size.
    EXPECT_EQ(Text(Stream_XObject_Form().SaveSerialize()->dictionary.Get("Subtype")), "/Form");
}

TEST_F(XObjectTest, FormNamingItselfLoadsAndSaves)
{
    // The form lists itself among its own resources, so loading or saving must not walk into the
    // referenced XObject, or it would not end.
    Put(5, Stream("<< /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /X 5 0 R >> >> >>", "/X Do"));
    Stream_XObject_Form::Ptr form = Stream_XObject_Form::Create(Doc(), Parse("5 0 R"), true);
    ASSERT_FALSE(form.IsEmpty());
    EXPECT_EQ(form->Data, "/X Do");
    COS::ObjectPtr raw;
    ASSERT_FALSE(Doc().GetCOSObject(*Parse("5 0 R"), raw).Failed());
    // The self-reference has to come out as a reference again and not as an expanded copy.
    EXPECT_TRUE(RoundTrips<Stream_XObject_Form>(Doc(), raw));
}

// --- Transparency groups --------------------------------------------------------------

TEST_F(XObjectTest, GroupReadAndWritten)
{
    // The subtype name is stored as an object so that one row can give /S through a reference; it
    // is written back as a direct name.
    Put(5, "/Transparency");
    // Groups are plain dictionaries, so this table has its own loop instead of RunCases, which
    // wraps its input in a stream. The refused rows show that the subtype name is case-sensitive,
    // is required and cannot be a string, while a number for /I is simply kept.
    const struct {
        const char* in;
        const char* out;
        ErrorCode code;
    } cases[] = {
        {"<< /S /Transparency >>", "<< /Type /Group /S /Transparency >>", ERR_SUCCESS},
        {"<< /K false /I true /CS /DeviceRGB /S /Transparency /Type /Group >>",
         "<< /Type /Group /S /Transparency /CS /DeviceRGB /I true /K false >>", ERR_SUCCESS},
        {"<< /S 5 0 R >>", "<< /Type /Group /S /Transparency >>", ERR_SUCCESS},
        {"<< /S /Transparency /I 1 /X 2 >>", "<< /Type /Group /S /Transparency /I 1 /X 2 >>", ERR_SUCCESS},
        {"<< /S /transparency >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /CS /DeviceRGB >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /S (Transparency) >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Type /Pattern /S /Transparency >>", nullptr, ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const COS::ObjectPtr raw = Parse(c.in);
        if (!c.out) {
            EXPECT_EQ(CodeOf([&] { Dictionary_GroupAttributes(Doc(), raw); }), c.code);
            continue;
        }
        Dictionary_GroupAttributes group(Doc(), raw);
        EXPECT_EQ(group.subtype, Dictionary_GroupAttributes::SUBTYPE_TRANSPARENCY);
        // Compared as text, so key order and the spelling of values must match, not just their
        // meaning.
        EXPECT_EQ(Text(group.SaveSerialize()), Text(Parse(c.out)));
    }
    // With no subtype set, just /Type is written: the isolated flag is set here, yet no /I comes
    // out.
    Dictionary_GroupAttributes made;
    made.isolated = Boolean::Create(Doc(), Parse("true"), false);
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/Group>>");
    // The checked call turns the wrong /Type into an empty pointer. The unchecked call below
    // raises the error for a direct dictionary without /S, unlike Stream_XObject_Image::Create,
    // which returns empty in the same position.
    EXPECT_TRUE(
        Dictionary_GroupAttributes::Create(Doc(), Parse("<< /Type /Pattern /S /Transparency >>"), true).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_GroupAttributes::Create(Doc(), Parse("<< >>"), false); }), ERR_PDF_SYNTAX);
}

// --- PostScript XObjects ----------------------------------------------------------------

TEST_F(XObjectTest, PostScriptReadAndWritten)
{
    // The stream that /Level1 refers to; its dictionary is empty because the content is what the
    // last check reads.
    Put(5, Stream("<< >>", "level 1 code"));
    // A /Level1 that is no stream is kept for writing and not refused. As with images, an absent
    // /Subtype is a damaged object and a wrong one a syntax error.
    const Case cases[] = {
        {"<< /Type /Xobject /Subtype /PS >>", "<< /Type /XObject /Subtype /PS >>", ERR_SUCCESS, false},
        {"<< /Subtype /PS /Level1 5 0 R >>", "<< /Type /XObject /Subtype /PS /Level1 5 0 R >>"},
        {"<< /Subtype /PS /Level1 (not a stream) >>", "<< /Type /XObject /Subtype /PS /Level1 (not a stream) >>"},
        {"<< /Type /XObject /Subtype /Form >>", nullptr, ERR_PDF_SYNTAX},
        {"<< /Type /XObject >>", nullptr, ERR_PDF_OBJECT_DAMAGED},
        {"<< /Type /Pattern /Subtype /PS >>", nullptr, ERR_PDF_SYNTAX},
    };
    RunCases<Stream_XObject_PostScript>(Doc(), cases, std::size(cases));
    // The constructor gives different codes for these two dictionaries, but the checked Create
    // reports both as an empty pointer.
    for (const char* refused : {"<< /Type /XObject /Subtype /Form >>", "<< /Type /XObject >>"})
        EXPECT_TRUE(Stream_XObject_PostScript::Create(Doc(), Stream(refused, ""), true).IsEmpty()) << refused;
    Stream_XObject_PostScript ps(Doc(), Stream("<< /Subtype /PS /Level1 5 0 R >>", "code"));
    // Must be the data of object 5 and not "code", the data of the stream that refers to it.
    EXPECT_EQ(ps.level1->Data, "level 1 code");
}

// --- Tiling patterns -----------------------------------------------------------------

TEST_F(XObjectTest, TilingPatternReadAndWritten)
{
    // The required keys apart from /BBox. The text built from it is left open, so each use has to
    // append a box and the closing ">>".
    const std::string keys = "/PatternType 1 /PaintType 1 /TilingType 1 /XStep 10 /YStep 10 /Resources << >> ";
    const std::string in = "<< " + keys;
    // A named variable is needed because the table stores just the character pointer, which must
    // stay valid until RunCases has finished.
    const std::string scaled = in + "/BBox [0 0 1 1] /Matrix [2 0 0 2 0 0] >>";
    // The steps may be zero or negative, and a box with its corners in reverse order is written as
    // given. /Resources must be present but need not be a dictionary, as the 7 shows. Reals such
    // as 1.0 become integers and an identity matrix is dropped, so that row skips the round trip.
    const Case cases[] = {
        {"<< /Resources << >> /YStep 5 /XStep 0 /BBox [10 10 0 0] /TilingType 3 /PaintType 2 /PatternType 1 >>",
         "<< /Type /Pattern /PatternType 1 /PaintType 2 /TilingType 3 /BBox [10 10 0 0] /XStep 0 /YStep 5 "
         "/Resources << >> >>"},
        {"<< /Type /Pattern /PatternType 1.0 /PaintType 2.0 /TilingType 2 /BBox [0 0 1 1] /XStep -1 /YStep 1 "
         "/Resources 7 /Matrix [1 0 0 1 0 0] >>",
         "<< /Type /Pattern /PatternType 1 /PaintType 2 /TilingType 2 /BBox [0 0 1 1] /XStep -1 /YStep 1 "
         "/Resources 7 >>",
         ERR_SUCCESS, false},
        {scaled.c_str(),
         "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 10 /YStep 10 "
         "/Resources << >> /Matrix [2 0 0 2 0 0] >>"},
        {"<< /Type /XObject /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
         "/Resources << >> >>",
         nullptr, ERR_PDF_SYNTAX},
    };
    RunCases<Stream_Pattern_Type1>(Doc(), cases, std::size(cases));

    // Each required key missing or out of range; 257 is not taken for 1.
    const std::string bad[] = {
        "<< /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 2 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 257 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 3 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 257 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 0 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 4 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1 1] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 /a] /XStep 1 /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /YStep 1 /Resources << >> >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 >>",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >> "
        "/Matrix [1 0 0 1 0] >>",
    };
    // All these rows end in the same code, whether a key is absent, out of range or malformed. 257
    // is 256 + 1 and would pass as 1 if it were cut to a byte before the range check. A box or
    // matrix of the wrong length is refused here, whereas a form keeps it as read.
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CodeOf([&] { Stream_Pattern_Type1(Doc(), Stream(text, "")); }), ERR_PDF_SYNTAX);
    }
    Stream_Pattern_Type1 cell(Doc(), Stream(in + "/BBox [10 10 0 0] >>", "0 0 5 5 re f"));
    EXPECT_EQ(cell.paintType, Stream_Pattern_Type1::PAINT_COLOURED);
    EXPECT_EQ(cell.tilingType, Stream_Pattern_Type1::TILING_CONSTANT_SPACING);
    // The corners stay in file order and are not sorted, so code using the box cannot assume that
    // the first corner is the lower left one.
    EXPECT_EQ(cell.bBox, (std::vector<double>{10, 10, 0, 0}));
    EXPECT_EQ(cell.Data, "0 0 5 5 re f");
    // The wrong /Type, an error in the constructor, gives an empty pointer from the checked
    // Create.
    EXPECT_TRUE(Stream_Pattern_Type1::Create(Doc(), Stream("<< /Type /XObject >>", ""), true).IsEmpty());
}

} // namespace
} // namespace TypedValuesTest
