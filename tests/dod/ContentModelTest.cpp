// The typed operator list: the CTM it stores at each painting, text, image
// and XObject operator through nested q, Q and cm; compatibility sections
// in strict mode; tolerant loading that keeps failing operators as they
// came; writing back, inline images included; recomputing one CTM.

#include "TypedOperatorTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <iterator>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;

namespace {

class ContentModel : public StdLocaleTest {};

std::unique_ptr<Operators> Load(const std::string& text, bool strict = false, PDFVersion version = PDF_VERSION_1_7)
{
    auto list = std::make_unique<Operators>(version, COS::Compression(), strict);
    list->Load(std::make_shared<IO::ConstStringBuffer>(text));
    return list;
}

ErrorCode LoadError(const std::string& text, bool strict = true)
{
    try {
        Load(text, strict);
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

std::string Save(Operators& list)
{
    std::string out;
    list.Save(std::make_shared<IO::StringBuffer>(out));
    return out;
}

// The raw list's writing of the same content: what an untouched stream
// comes back as, operand text and inline-image bytes as they were.
std::string RawSave(const std::string& text)
{
    RawContent::Operators raw(PDF_VERSION_1_7, false);
    raw.Load(std::make_shared<IO::ConstStringBuffer>(text));
    std::string out;
    raw.Save(std::make_shared<IO::StringBuffer>(out));
    return out;
}

std::vector<std::int32_t> TypeIds(const Operators& list)
{
    std::vector<std::int32_t> ids;
    for (const Operator* op : list.GetOperators())
        ids.push_back(op ? op->GetTypeId() : -1);
    return ids;
}

// The CTMs of the operators that keep one, in list order.
std::vector<Matrix> CTMs(const Operators& list)
{
    std::vector<Matrix> ctms;
    for (const Operator* op : list.GetOperators())
        if (op && op->GetCTM())
            ctms.push_back(op->GetCTM()->GetMatrix());
    return ctms;
}

Operator* At(Operators& list, std::size_t i)
{
    return *std::next(list.GetOperators().begin(), static_cast<long>(i));
}

TEST_F(ContentModel, CTMFollowsNestedSaveRestoreAndConcatenation)
{
    const Matrix identity;
    const struct {
        const char* content;
        std::vector<Matrix> ctms;
    } cases[] = {
        {"q 1 0 0 1 10 20 cm 0 0 m 5 5 l S Q 0 0 m 1 1 l S", {Matrix(1, 0, 0, 1, 10, 20), identity}},
        {"2 0 0 2 0 0 cm 1 0 0 1 5 5 cm 0 0 10 10 re f", {Matrix(2, 0, 0, 2, 10, 10)}},
        {"Q Q 0 0 m 1 1 l S", {identity}},
        // Nested saves: each Q returns to the CTM of its own q.
        {"q 2 0 0 2 0 0 cm q 0 1 -1 0 0 0 cm /Im0 Do Q BT (a) Tj ET Q [(b)] TJ",
         {Matrix(0, 2, -2, 0, 0, 0), Matrix(2, 0, 0, 2, 0, 0), identity}},
        // Every kind that keeps a CTM gets it; the others do not.
        {"3 0 0 3 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID x EI (a) ' 1 2 (b) \" n b* B /S sh",
         {Matrix(3, 0, 0, 3, 0, 0), Matrix(3, 0, 0, 3, 0, 0), Matrix(3, 0, 0, 3, 0, 0), Matrix(3, 0, 0, 3, 0, 0),
          Matrix(3, 0, 0, 3, 0, 0), Matrix(3, 0, 0, 3, 0, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(CTMs(*Load(c.content)), c.ctms);
    }
}

TEST_F(ContentModel, UnbalancedSavesStayOnTheStack)
{
    auto list = Load("q 2 0 0 2 0 0 cm q q 1 0 0 1 1 1 cm");
    EXPECT_EQ(list->GetSavedCTMs().size(), 3u);
    EXPECT_EQ(list->GetCurrentCTM(), Matrix(2, 0, 0, 2, 2, 2));
    // A second load starts from scratch.
    const std::string second = "0 0 m S";
    list->Load(std::make_shared<IO::ConstStringBuffer>(second));
    EXPECT_TRUE(list->GetSavedCTMs().empty());
    EXPECT_TRUE(list->GetCurrentCTM().IsIdentity());
    EXPECT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_m, OP_S}));
}

TEST_F(ContentModel, StrictListsAcceptUnknownOperatorsOnlyInCompatibilitySections)
{
    EXPECT_EQ(LoadError("1 2 xyz", false), ERR_SUCCESS);
    EXPECT_EQ(LoadError("1 2 xyz"), ERR_PDF_STREAM_CORRUPTED);
    EXPECT_EQ(LoadError("BX 1 2 xyz EX"), ERR_SUCCESS);
    EXPECT_EQ(LoadError("BX BX xyz EX xyz EX"), ERR_SUCCESS);
    EXPECT_EQ(LoadError("BX xyz EX xyz"), ERR_PDF_STREAM_CORRUPTED);
    EXPECT_EQ(LoadError("EX xyz"), ERR_PDF_STREAM_CORRUPTED);
    auto open = Load("BX BX EX q", true);
    EXPECT_EQ(open->GetCompatibilityDepth(), 1);
}

TEST_F(ContentModel, StrictListsStopAtTheFirstFailureKeepingWhatCameBefore)
{
    auto list = std::make_unique<Operators>(PDF_VERSION_1_7, COS::Compression(), true);
    const std::string content = "q 0 0 m 1 m S";
    ExpectDODError([&] { list->Load(std::make_shared<IO::ConstStringBuffer>(content)); }, ERR_PDF_SYNTAX);
    EXPECT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_q, OP_m}));
    EXPECT_EQ(LoadError("1 w", true), ERR_SUCCESS);
    Operators old(PDF_VERSION_1_2, COS::Compression(), true);
    const std::string width = "1 w";
    ExpectDODError([&] { old.Load(std::make_shared<IO::ConstStringBuffer>(width)); }, ERR_PDF_UNSUPPORTED_FEATURE);
}

TEST_F(ContentModel, TolerantListsKeepFailingOperatorsAsTheyCame)
{
    const std::string content = "q 1 2 3 4 5 cm 0 0 m 8 Tr 2.5 J /F1 Tf (a) Tj 1 2 sc S Q";
    auto list = Load(content);
    EXPECT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_q, OP_UNDOCUMENTED, OP_m, OP_UNDOCUMENTED, OP_J,
                                                         OP_UNDOCUMENTED, OP_Tj, OP_UNDOCUMENTED, OP_S, OP_Q}));
    // The broken cm does not move the CTM.
    EXPECT_TRUE(static_cast<Operator_S*>(At(*list, 8))->ctm.GetMatrix().IsIdentity());
    // Failing operators are written back with their operands as they stood.
    const std::string saved = Save(*list);
    EXPECT_NE(saved.find("1 2 3 4 5 cm"), std::string::npos) << saved;
    EXPECT_NE(saved.find("8 Tr"), std::string::npos) << saved;
    EXPECT_NE(saved.find("/F1 Tf"), std::string::npos) << saved;
    EXPECT_NE(saved.find("1 2 sc"), std::string::npos) << saved;
    // A second round changes nothing more.
    auto again = Load(saved);
    EXPECT_EQ(Save(*again), saved);
}

TEST_F(ContentModel, ReloadingAndEditingAListKeepsItsOperators)
{
    // The typed list builds its own model: the raw list's storage, which the
    // raw loader sizes for a whole page, stays unused. Loading again replaces
    // the operators; entries inserted and erased afterwards sit where they
    // were put.
    std::string content;
    for (int i = 0; i < 500; ++i)
        content += std::to_string(i) + " 0 m " + std::to_string(i) + " 5 l S\n";
    auto list = Load(content);
    EXPECT_EQ(list->operators.capacity(), 0u);
    ASSERT_EQ(list->GetOperators().size(), 1500u);
    const std::string next = "q 0 0 m 1 1 l S Q";
    list->Load(std::make_shared<IO::ConstStringBuffer>(next));
    EXPECT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_q, OP_m, OP_l, OP_S, OP_Q}));
    auto& ops = list->GetOperators();
    auto extra = Load("0 0 10 10 re f");
    Operator* rect = extra->GetOperators().front();
    extra->GetOperators().front() = nullptr;
    ops.insert(std::next(ops.begin(), 2), rect);
    delete ops.back();
    ops.pop_back();
    EXPECT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_q, OP_m, OP_re, OP_l, OP_S}));
    EXPECT_EQ(TypeIds(*Load(Save(*list))), TypeIds(*list));

    // The raw list keeps every operator it reads.
    RawContent::Operators raw(PDF_VERSION_1_7, false);
    raw.Load(std::make_shared<IO::ConstStringBuffer>(content));
    EXPECT_EQ(raw.operators.size(), 1500u);
}

TEST_F(ContentModel, SaveWritesEveryOperatorAndSkipsErasedOnes)
{
    auto list = Load("q 1 0 0 1 5 5 cm 0 0 m 10 10 l S Q");
    EXPECT_EQ(Save(*list), "q 1. 0. 0. 1. 5. 5. cm 0. 0. m 10. 10. l S Q ");
    // The content editor erases by putting a null operator in place.
    auto& ops = list->GetOperators();
    auto it = std::next(ops.begin(), 3);
    delete *it;
    *it = new Operator_Null;
    // A null entry is allowed as well.
    auto second = std::next(ops.begin(), 1);
    delete *second;
    *second = nullptr;
    EXPECT_EQ(Save(*list), "q 0. 0. m S Q ");
}

TEST_F(ContentModel, SaveFailuresCarryTheWritersError)
{
    auto list = Load("q xyz Q");
    auto* unknown = static_cast<Operator_Undocumented*>(At(*list, 1));
    unknown->operands.push_back(nullptr);
    std::string out;
    try {
        list->Save(std::make_shared<IO::StringBuffer>(out));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
        ASSERT_GE(e.count, 2u);
        EXPECT_EQ(e.entries[1].code, ERR_INCONSISTENCY);
    }
    EXPECT_EQ(out, "q ") << "what came before the failure stays";
    ExpectDODError([&] { list->Save(nullptr); }, ERR_WRONG_PARAM);
}

TEST_F(ContentModel, UnchangedInlineImagesAreWrittenAsTheStreamHeldThem)
{
    const std::string binary =
        std::string("BI /W 2 /H 2 /BPC 8 /CS /DeviceGray ID ") + std::string("\x00\xff\x45\x49", 4) + "\nEI Q";
    const std::string content[] = {
        binary,
        // Filtered data keep their filters.
        "BI /W 4 /H 1 /BPC 8 /CS /RGB /F /AHx ID 00ff00ff00ff00ff00ff00ff> EI",
        // A colour space given by a resource name, and one that fails its
        // checks (the data fall short of its size).
        "BI /W 1 /H 1 /BPC 8 /CS /Cs1 ID x EI",
        "BI /W 3 /H 1 /BPC 8 /CS /RGB ID x EI",
        // An Indexed space in abbreviations, and one whose colour table is
        // shorter than its two RGB entries.
        "BI /W 2 /H 1 /BPC 8 /CS [/I /RGB 1 <FF000000FF00>] ID xy EI",
        "BI /W 2 /H 1 /BPC 8 /CS [/I /RGB 1 <FF0000>] ID xy EI",
    };
    for (const std::string& text : content) {
        SCOPED_TRACE(text);
        auto list = Load(text);
        EXPECT_EQ(Save(*list), RawSave(text));
    }
    // An image that passes its checks is typed, whatever it was written
    // with; one that fails is kept as it came.
    EXPECT_EQ(TypeIds(*Load(binary)), (std::vector<std::int32_t>{OP_BI_ID_EI, OP_Q}));
    EXPECT_EQ(TypeIds(*Load(content[1])), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    EXPECT_EQ(TypeIds(*Load(content[2])), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    EXPECT_EQ(TypeIds(*Load(content[3])), (std::vector<std::int32_t>{OP_UNDOCUMENTED}));
    EXPECT_EQ(TypeIds(*Load(content[4])), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    EXPECT_EQ(TypeIds(*Load(content[5])), (std::vector<std::int32_t>{OP_UNDOCUMENTED}));
    // A strict list stops at the short table.
    EXPECT_EQ(LoadError(content[5]), ERR_PDF_SYNTAX);
}

TEST_F(ContentModel, ChangedIndexedImageKeepsItsColorSpaceArray)
{
    const std::string content = "BI /W 2 /H 1 /BPC 8 /CS [/I /RGB 1 <FF000000FF00>] ID xy EI";
    COS::Compression lossless;
    lossless.imageCompression = 0;
    Operators list(PDF_VERSION_1_7, lossless, false);
    list.Load(std::make_shared<IO::ConstStringBuffer>(content));
    ASSERT_EQ(TypeIds(list), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    static_cast<Operator_BI_ID_EI*>(At(list, 0))->data = std::string("\x01\x00", 2);

    const std::string saved = Save(list);
    EXPECT_NE(saved.find("/I /RGB 1"), std::string::npos) << saved;
    auto again = Load(saved);
    ASSERT_EQ(TypeIds(*again), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    auto* reread = static_cast<Operator_BI_ID_EI*>(At(*again, 0));
    EXPECT_EQ(reread->data, std::string("\x01\x00", 2));
    ASSERT_FALSE(reread->colorSpace.IsEmpty());
    EXPECT_EQ(reread->colorSpace->type, ADP::ColorSpace::TYPE_INDEXED);
    EXPECT_EQ(reread->colorSpace->indexed.lookupString, std::string("\xff\0\0\0\xff\0", 6));
}

TEST_F(ContentModel, FilteredInlineImagesAreDecoded)
{
    // Flate under ASCIIHex, as producers write small images.
    const std::string samples = "abcdef";
    std::string packed(compressBound(samples.size()), '\0');
    uLongf size = packed.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(samples.data()),
                       samples.size()),
              Z_OK);
    packed.resize(size);
    std::string hex;
    for (unsigned char c : packed) {
        const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const std::string content = "BI /W 2 /H 1 /BPC 8 /CS /RGB /F [/AHx /Fl] ID " + hex + "> EI";
    auto list = Load(content);
    ASSERT_EQ(TypeIds(*list), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    EXPECT_EQ(static_cast<Operator_BI_ID_EI*>(At(*list, 0))->data, samples);
    // Unchanged, it goes back with its own filters and bytes.
    EXPECT_EQ(Save(*list), RawSave(content));

    // Data its filters cannot decode keep the image as it came.
    const std::string broken = "BI /W 2 /H 1 /BPC 8 /CS /RGB /F /Fl ID xyz EI";
    auto kept = Load(broken);
    EXPECT_EQ(TypeIds(*kept), (std::vector<std::int32_t>{OP_UNDOCUMENTED}));
    EXPECT_EQ(Save(*kept), RawSave(broken));
    EXPECT_NE(LoadError(broken), ERR_SUCCESS);

    // Whatever code a filter fails with, the image is the damage, not the
    // stream: CCITT data of 8 bits per sample, a width beyond the output
    // cap, DCT data of 4 bits, LZW data libtiff will not take.
    const char lzw[] = "BI /W 2 /H 1 /BPC 8 /CS /G /F /LZW ID \x9c\0\0\0\0\0\n EI";
    for (const std::string& refused :
         {std::string("BI /W 2 /H 1 /BPC 8 /CS /G /F /CCF ID xy EI"), std::string(lzw, sizeof lzw - 1),
          std::string("BI /W 5000000000 /H 1 /IM true /F /CCF ID xy EI"),
          std::string("BI /W 2 /H 1 /BPC 4 /CS /G /F /DCT ID xy EI")}) {
        SCOPED_TRACE(refused);
        auto image = Load(refused + " Q");
        EXPECT_EQ(TypeIds(*image), (std::vector<std::int32_t>{OP_UNDOCUMENTED, OP_Q}));
        EXPECT_EQ(Save(*image), RawSave(refused + " Q"));
        EXPECT_NE(LoadError(refused), ERR_SUCCESS);
    }
}

TEST_F(ContentModel, ChangedInlineImagesAreWrittenFromTheirFields)
{
    const std::string content =
        "BI /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Interpolate false ID ab EI";
    COS::Compression lossless;
    lossless.imageCompression = 0;
    Operators list(PDF_VERSION_1_7, lossless, false);
    list.Load(std::make_shared<IO::ConstStringBuffer>(content));
    auto* image = static_cast<Operator_BI_ID_EI*>(At(list, 0));
    image->data = "cd";
    // A new image made by the editor has no stored form.
    auto* made = new Operator_BI_ID_EI;
    made->imageMask = true;
    made->width = 8;
    made->height = 1;
    made->data = "\x0f";
    list.GetOperators().push_back(made);

    const std::string saved = Save(list);
    EXPECT_EQ(saved.find("/Width"), std::string::npos) << "written from the fields: " << saved;
    auto again = Load(saved);
    ASSERT_EQ(TypeIds(*again), (std::vector<std::int32_t>{OP_BI_ID_EI, OP_BI_ID_EI}));
    auto* reread = static_cast<Operator_BI_ID_EI*>(At(*again, 0));
    EXPECT_EQ(reread->data, "cd");
    EXPECT_EQ(reread->width, 2u);
    auto* mask = static_cast<Operator_BI_ID_EI*>(At(*again, 1));
    EXPECT_TRUE(mask->imageMask);
    EXPECT_EQ(mask->data, "\x0f");

    // Under the default settings an 8-bit gray image may be compressed
    // lossily; its size stays.
    auto lossy = Load(content);
    static_cast<Operator_BI_ID_EI*>(At(*lossy, 0))->data = "cd";
    auto lossyAgain = Load(Save(*lossy));
    ASSERT_EQ(TypeIds(*lossyAgain), (std::vector<std::int32_t>{OP_BI_ID_EI}));
    EXPECT_EQ(static_cast<Operator_BI_ID_EI*>(At(*lossyAgain, 0))->data.size(), 2u);
}

TEST_F(ContentModel, CalcCTMCacheRecomputesOneOperator)
{
    auto list = Load("q 2 0 0 2 0 0 cm Q 3 0 0 3 0 0 cm /F1 9 Tf /Im0 Do");
    auto& ops = list->GetOperators();
    auto doIt = std::prev(ops.end());
    auto* xobject = static_cast<Operator_Do*>(*doIt);
    xobject->ctm = Matrix(9, 9, 9, 9, 9, 9);
    list->CalcCTMCache(doIt);
    EXPECT_EQ(xobject->ctm.GetMatrix(), Matrix(3, 0, 0, 3, 0, 0));

    // An operator inserted by an editor takes the CTM of its place.
    auto fill = ops.insert(std::next(ops.begin(), 2), new Operator_f);
    list->CalcCTMCache(fill);
    EXPECT_EQ(static_cast<Operator_f*>(*fill)->ctm.GetMatrix(), Matrix(2, 0, 0, 2, 0, 0));

    // Operators without a CTM are left alone; the end is refused.
    EXPECT_NO_THROW(list->CalcCTMCache(ops.begin()));
    EXPECT_NO_THROW(list->CalcCTMCache(std::prev(doIt)));
    ExpectDODError([&] { list->CalcCTMCache(ops.end()); }, ERR_WRONG_PARAM);
}

TEST_F(ContentModel, HookCanTakeOperatorsAndEndLoading)
{
    // Takes the first three operators and stops.
    struct FirstThree : Operators {
        FirstThree() : Operators(PDF_VERSION_1_7, COS::Compression(), false) {}
        using Operators::OnOperatorCreated;
        bool OnOperatorCreated(Operator* op) override
        {
            taken.emplace_back(op);
            return taken.size() < 3;
        }
        std::vector<Operator::Ptr> taken;
    } list;
    const std::string content = "q 1 0 0 1 0 0 cm 0 0 m S Q";
    list.Load(std::make_shared<IO::ConstStringBuffer>(content));
    ASSERT_EQ(list.taken.size(), 3u);
    EXPECT_EQ(list.taken[2]->GetTypeId(), OP_m);
    EXPECT_TRUE(list.GetOperators().empty());
}

} // namespace
