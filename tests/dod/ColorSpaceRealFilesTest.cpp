// Colour spaces, functions, DeviceN attributes and ICC profiles of a real
// file, made in the test by Ghostscript from a small PostScript program:
// every one loads, is written back, loads again to the same form, loses no
// entry of the file, and survives a save of the whole document and a
// reopening. Skipped when Ghostscript is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_Attributes.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/IO/StringBuffer.h"

#include "GhostscriptDocumentTest.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using ADP::ColorSpace;
using ADP::Function;
using ADP::Stream_ICC_Profile;

// DeviceN with attributes, Separation and Indexed spaces, an image, three
// CIE-based spaces (which Ghostscript writes as CalRGB, Lab and an ICC
// profile), and shadings with stitching, exponential and sampled functions;
// the tint transforms become calculator functions.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/DeviceN [/Cyan /Spot1] /DeviceCMYK { 2 copy pop 0 0 4 -1 roll 0.5 mul 3 -1 roll 0.2 mul 0 } bind
  << /Subtype /NChannel /Colorants << /Spot1 [/Separation /Spot1 /DeviceCMYK { 0 exch 0.5 mul 0 0 } bind] >>
     /Process << /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >> >> ] setcolorspace
0.5 0.7 setcolor 10 10 50 50 rectfill
[/Separation /Gold /DeviceRGB { dup 0.8 mul exch 0.6 mul 0 } bind ] setcolorspace
0.9 setcolor 70 10 50 50 rectfill
[/Indexed /DeviceRGB 2 <ff000000ff000000ff>] setcolorspace
1 setcolor 130 10 50 50 rectfill
gsave 190 10 translate 40 40 scale 3 1 8 [3 0 0 1 0 0] {<000102>} image grestore
[/CIEBasedABC << /WhitePoint [0.9505 1 1.089]
  /MatrixLMN [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505]
  /DecodeLMN [{2.2 exp} bind dup dup] >>] setcolorspace
0.2 0.4 0.6 setcolor 10 70 50 50 rectfill
[/CIEBasedA << /WhitePoint [0.9505 1 1.089] /DecodeA {1.8 exp} bind /MatrixA [0.9505 1 1.089] >>] setcolorspace
0.5 setcolor 70 70 50 50 rectfill
[/CIEBasedABC << /RangeABC [0 100 -128 127 -128 127]
  /DecodeABC [{16 add 116 div} bind {500 div} bind {200 div} bind] /MatrixABC [1 1 1 1 0 0 0 0 -1]
  /DecodeLMN [{dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse 0.9505 mul} bind
              {dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse} bind
              {dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse 1.089 mul} bind]
  /WhitePoint [0.9505 1 1.089] >>] setcolorspace
50 20 -30 setcolor 130 70 50 50 rectfill
gsave 10 130 translate
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >> ] >> >>
0 0 100 50 rectclip shfill grestore
gsave 120 130 translate
<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [25 25 0 25 25 25]
   /Function << /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8 /DataSource <00408020> >> >>
0 0 50 50 rectclip shfill grestore
showpage
)";

// Lets RoundTrip pick the colour spaces out of the file's indirect objects by the first element of
// an array: [/ICCBased 10 0 R] is taken, an array of numbers is not. A null pointer gives false,
// so the caller need not test the element first.
bool IsFamilyName(const COS::ConstObjectPtr& o)
{
    // Full names only. The short forms of inline images, such as /G or /RGB, are not in the set,
    // so an array starting with one would be passed over by RoundTrip.
    static const std::set<std::string> names = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray",    "CalRGB", "Lab",
                                                "ICCBased",   "Indexed",   "Pattern",    "Separation", "DeviceN"};
    return o && o->type == COS::OBJ_NAME && names.count(o->value);
}

// Every entry of the file's object is in the written one, equal (streams
// compared by their data, without the keys of their stored form).
::testing::AssertionResult NothingLost(const COS::Object& file, const COS::Object& written)
{
    if (file.type != written.type)
        return ::testing::AssertionFailure() << "kinds " << file.type << " and " << written.type;
    // An array must match as a whole, so an element added, dropped or moved fails. Dictionaries
    // are held to less: below, only the file's own keys are looked up, and the written object may
    // carry more.
    if (file.type == COS::OBJ_ARRAY && !file.IsEqual(written))
        return ::testing::AssertionFailure() << Text(file) << " written as " << Text(written);
    if (file.type == COS::OBJ_STREAM && file.value != written.value)
        return ::testing::AssertionFailure() << "stream data differ";
    for (std::size_t i = 0; i < file.dictionary.Size(); ++i) {
        const std::string& key = file.dictionary[i].key;
        // These keys tell how the bytes were stored, not what they mean, and may rightly differ
        // once the stream is written anew.
        if (key == "Length" || key == "Filter" || key == "DecodeParms")
            continue;
        // A key that was dropped comes back as a null pointer. It is tested first, so that IsEqual
        // is reached only with a value to call it on.
        const COS::ConstObjectPtr value = written.dictionary.Get(key);
        if (!value || !value->IsEqual(*file.dictionary[i].object))
            return ::testing::AssertionFailure()
                   << "/" << key << " " << Text(file.dictionary[i].object) << " written as " << Text(value);
    }
    return ::testing::AssertionSuccess();
}

// RoundTrip works in two passes. The first reads each space and function from Ghostscript's file
// and compares its written form in memory; the second saves those forms through a model engine,
// opens the result as a new file and reads them again with Reload.
class ColorSpaceRealFiles : public GhostscriptDocumentTest {
protected:
    // Keeps one open file together. The stream is built over `bytes`, so the string has to live as
    // long as the engine and the document. Members are destroyed in reverse order, which ends the
    // document first and the bytes last.
    struct Opened {
        std::string bytes;
        ADP::FileEngine::References objects;
        ADP::FileEngine::Ptr engine;
        std::unique_ptr<ADP::Document> document;
    };
    std::unique_ptr<Opened> OpenFile(const std::string& bytes)
    {
        // Made on the heap before the stream is built, so that `bytes` keeps its address when the
        // pointer is handed to the caller. The stream must be built over this copy and not over
        // the parameter, which may be gone after the call.
        auto opened = std::make_unique<Opened>();
        opened->bytes = bytes;
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(opened->bytes);
        opened->engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        opened->engine->GetExistingIndirectObjects(opened->objects);
        opened->document = std::make_unique<ADP::Document>(opened->engine, stream, nullptr, nullptr, 0);
        return opened;
    }

    // Returns void because the ASSERT macros leave a function with a plain return. An Error raised
    // on the way is not caught here but in the test body.
    void RoundTrip()
    {
        const std::string file = Ghostscript(kProgram);
        ASSERT_FALSE(file.empty());
        std::unique_ptr<Opened> opened = OpenFile(file);
        ADP::Document& doc = *opened->document;

        // Families and function types met on the way are collected here and compared with the
        // expected lists after the loop. Without that, a file holding no spaces at all would pass
        // every check.
        std::set<int> families;
        std::set<int> functionTypes;
        bool attributes = false;
        // The saved form of every indirect object read, by number.
        std::map<COS::ObjectNumber, COS::ObjectPtr> saved;
        // Profiles are reached through their ICCBased space: the loop over the objects does not
        // recognise a profile stream by itself. They are kept here and join `saved` after the
        // loop.
        std::vector<Stream_ICC_Profile::Ptr> profiles;

        // Checks one typed space against the object it came from: nothing of the file is lost in
        // the written form, and that form read again is written the same. An ASSERT in here leaves
        // the lambda alone, and the loop over the objects goes on.
        const auto checkSpace = [&](const ADP::ColorSpacePtr& cs, const COS::Object& raw) {
            families.insert(cs->type);
            const COS::ObjectPtr written = cs->SaveSerialize();
            EXPECT_TRUE(NothingLost(raw, *written));
            EXPECT_TRUE(ColorSpace(doc, written).SaveSerialize()->IsEqual(*written)) << Text(written);
            if (cs->type == ColorSpace::TYPE_ICCBASED) {
                Stream_ICC_Profile::Ptr profile = cs->iccBased.profile;
                // One minimum and one maximum for each component: a profile with n = 3 has six
                // numbers.
                EXPECT_EQ(profile->range.size(), 2u * profile->n);
                EXPECT_FALSE(profile->Data.empty());
                // The array of an ICCBased space holds just a reference to the profile, so
                // comparing the arrays says nothing about the stream. The stream is fetched by its
                // own number and compared separately.
                COS::ObjectPtr rawProfile;
                ASSERT_FALSE(
                    doc.GetCOSObject(COS::Object(profile.GetObjNum(), profile.GetGenNum()), rawProfile).Failed());
                EXPECT_TRUE(NothingLost(*rawProfile, *profile->SaveSerialize()));
                profiles.push_back(profile);
            }
            if (cs->type == ColorSpace::TYPE_DEVICE_N && !cs->deviceN.attributes.IsEmpty()) {
                attributes = true;
                // The expected types are those kProgram gives: /Spot1 under /Colorants is a
                // Separation space, and the /ColorSpace of /Process is DeviceCMYK.
                EXPECT_EQ(cs->deviceN.attributes->colorants->Entries.at("Spot1")->type, ColorSpace::TYPE_SEPARATION);
                EXPECT_EQ(cs->deviceN.attributes->process->colorSpace->type, ColorSpace::TYPE_DEVICE_CMYK);
            }
        };

        for (const auto& ref : opened->objects) {
            const COS::Object reference(ref.first, ref.second);
            COS::ObjectPtr raw;
            // An object that cannot be read, or reads as nothing, is passed over. The lists
            // checked after the loop show whether enough was left to test.
            if (doc.GetCOSObject(reference, raw).Failed() || !raw)
                continue;
            const auto referenceObject = std::make_shared<COS::Object>(reference);
            if (raw->type == COS::OBJ_ARRAY && raw->array.Size() > 0 && IsFamilyName(raw->array[0])) {
                SCOPED_TRACE(Text(raw));
                // Given the reference and not the loaded array, so the space is read as an
                // indirect object. With true as the last argument a target of the wrong kind comes
                // back as an empty pointer, which the next line catches.
                ADP::ColorSpacePtr cs = ColorSpace::Create(doc, referenceObject, true);
                ASSERT_FALSE(cs.IsEmpty());
                checkSpace(cs, *raw);
                // Keyed by object number alone; Reload later asks for generation 0.
                saved[ref.first] = cs->SaveSerialize();
            } else if ((raw->type == COS::OBJ_DICTIONARY || raw->type == COS::OBJ_STREAM) &&
                       raw->dictionary.Get("FunctionType")) {
                SCOPED_TRACE(ref.first);
                // Functions are told by /FunctionType and not by their kind, since sampled and
                // calculator functions are streams while exponential and stitching ones are plain
                // dictionaries.
                ADP::FunctionPtr f = Function::Create(doc, referenceObject, true);
                ASSERT_FALSE(f.IsEmpty());
                functionTypes.insert(f->type);
                const COS::ObjectPtr written = f->SaveSerialize();
                EXPECT_TRUE(NothingLost(*raw, *written));
                EXPECT_TRUE(Function(doc, written).SaveSerialize()->IsEqual(*written));
                // The parts of a stitching function may stand directly inside it and then have no
                // number of their own, so the loop over the objects would not meet them. Their
                // types are counted here.
                for (const ADP::FunctionPtr& part : f->stitching.Functions)
                    functionTypes.insert(part->type);
                saved[ref.first] = written;
            }
            // Spaces given directly in dictionaries (shadings, images).
            if (raw->type == COS::OBJ_DICTIONARY || raw->type == COS::OBJ_STREAM) {
                const COS::ConstObjectPtr direct = raw->dictionary.Get("ColorSpace");
                // A reference is left alone, since its target has its own turn in the loop. Bare
                // names such as /DeviceRGB are met here, as the branch above takes arrays only.
                // These spaces have no object number and so do not enter `saved`.
                if (direct && direct->type != COS::OBJ_REFERENCE) {
                    SCOPED_TRACE(Text(direct));
                    ADP::ColorSpacePtr cs = ColorSpace::Create(doc, direct, false);
                    ASSERT_FALSE(cs.IsEmpty());
                    checkSpace(cs, *direct);
                }
            }
        }

        // DeviceCMYK and CalGray are not asked for here. DeviceCMYK is checked inside the DeviceN
        // attributes instead.
        for (int family : {ColorSpace::TYPE_DEVICE_GRAY, ColorSpace::TYPE_DEVICE_RGB, ColorSpace::TYPE_CAL_RGB,
                           ColorSpace::TYPE_LAB, ColorSpace::TYPE_ICCBASED, ColorSpace::TYPE_INDEXED,
                           ColorSpace::TYPE_PATTERN, ColorSpace::TYPE_SEPARATION, ColorSpace::TYPE_DEVICE_N})
            EXPECT_TRUE(families.count(family)) << "no colour space of family " << family;
        // Sampled, exponential, stitching and calculator functions, in that order.
        for (int type : {0, 2, 3, 4})
            EXPECT_TRUE(functionTypes.count(type)) << "no function of type " << type;
        EXPECT_TRUE(attributes) << "no DeviceN attributes";

        // A profile shared by several spaces is in the list more than once; its entry is then
        // simply set again under the same number.
        for (Stream_ICC_Profile::Ptr& p : profiles)
            saved[p.GetObjNum()] = p->SaveSerialize();

        // The file's objects in the model engine, which writes a complete
        // file on saving: every object read above is marked changed there
        // and saved; the written file, opened by the file engine, gives the
        // same objects.
        std::string modelBytes;
        // The engine's stream writes into modelBytes, which is opened as a file further down. The
        // string therefore has to outlive the engine.
        auto model = std::make_shared<TypedTest::ModelEngine>(std::make_shared<IO::StringBuffer>(modelBytes), 0);
        // All readable objects are copied, not just those in `saved`: spaces refer to tint
        // transforms, profiles and other objects, and these references must still resolve in the
        // model.
        for (const auto& ref : opened->objects) {
            COS::ObjectPtr raw;
            if (!doc.GetCOSObject(COS::Object(ref.first, ref.second), raw).Failed() && raw)
                model->Put(ref.first, *raw);
        }
        // The catalog and info numbers have to be set before WriteFile, which needs them to write
        // a file with the same roots. The document below is then opened on that first file.
        model->catalogNum = opened->engine->GetCatalogObjNum();
        model->infoNum = opened->engine->GetDocInfoObjNum();
        model->WriteFile();
        {
            ADP::Document edited(model, model->stream, nullptr, nullptr, 0);
            // Marks each object changed and checks that its form is still the same before anything
            // is saved. A failure here lies in reading from the model, one after the reopening in
            // the saving.
            for (const auto& entry : saved)
                EXPECT_TRUE(Reload(edited, entry.first, *entry.second, true)->IsEqual(*entry.second));
            edited.Save();
        }
        // At least one write for each object marked changed. More are allowed, since saving may
        // write other objects too.
        EXPECT_GE(model->writes, static_cast<int>(saved.size()));

        // Parsed afresh from the bytes by the file engine, so the comparison rests on what was
        // written and not on objects the edited document still held.
        std::unique_ptr<Opened> reopened = OpenFile(modelBytes);
        for (const auto& entry : saved) {
            SCOPED_TRACE(entry.first);
            const COS::ObjectPtr reread = Reload(*reopened->document, entry.first, *entry.second, false);
            // The value holds a stream's data, so a stream whose bytes changed is reported by
            // itself, apart from its entries.
            EXPECT_EQ(reread->value, entry.second->value);
            EXPECT_TRUE(reread->IsEqual(*entry.second)) << Text(reread) << " and " << Text(entry.second);
        }
    }

    // The object `number` of `document` read with the class `form` was
    // written by, and written again; marked changed first when asked.
    static COS::ObjectPtr Reload(ADP::Document& document, COS::ObjectNumber number, const COS::Object& form,
                                 bool change)
    {
        const auto reference = std::make_shared<COS::Object>(number, COS::GenerationNumber(0));
        // A generic lambda, because the three Create functions below return different pointer
        // types that share the same calls.
        const auto reload = [&](auto typed) {
            EXPECT_FALSE(typed.IsEmpty()) << number;
            // Comes before the form is written, so that the Save in RoundTrip finds the object
            // changed and writes it.
            if (change)
                typed.MarkModified();
            return typed->SaveSerialize();
        };
        // The class is chosen by the shape of the saved form. Being a stream matters as much as
        // having /N: an exponential function has an /N too, its exponent, but is a dictionary.
        // Sampled and calculator functions are streams without /N and fall through to the last
        // line.
        if (form.type == COS::OBJ_STREAM && form.dictionary.Get("N"))
            return reload(Stream_ICC_Profile::Create(document, reference, true));
        // A space read from an array may be written as a bare name, as device spaces are, so both
        // kinds lead to ColorSpace.
        if (form.type == COS::OBJ_ARRAY || form.type == COS::OBJ_NAME)
            return reload(ColorSpace::Create(document, reference, true));
        return reload(Function::Create(document, reference, true));
    }
};

TEST_F(ColorSpaceRealFiles, GhostscriptSpacesAndFunctionsRoundTrip)
{
    // Turns an Error of the library into a test failure that names the function and line of its
    // first entry, which an exception escaping the test would not show.
    try {
        RoundTrip();
    } catch (const Error& e) {
        ADD_FAILURE() << "error " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
}

} // namespace
} // namespace TypedValuesTest
