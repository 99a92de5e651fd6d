// Push buttons: the dictionaries and bevelled streams of a new button,
// captions in the widget's /MK (also for other producers' buttons, with a
// separate widget, or without /MK), a failed drawing that leaves both
// appearances, other producers' shared streams left alone, flags, the action,
// and what Render draws for each kind of widget.

#include "DALAnnotationTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PushButton.h"

#include <clocale>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using PB = DAL::PushButton;

namespace {

// Buttons of another producer: 10 merged, with captions, CMYK background,
// red border and an action, its /N stream 30 shared with 11; 11 without
// /MK; 12 without /AP, its /MK /I the red stream 31; 13 with an empty /MK
// and no /AP; 14 a field whose kid 15 holds /MK; 16 with a /DA that does
// not parse and streams 32, 33 of its own; 17 with a /BG of five
// components and a /Rect of zero width; 18 too small for any caption, with
// streams 32, 33 of its own.
std::string ButtonFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 16 0 R "
                "17 0 R 18 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 40 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 15 0 R 16 0 R 17 0 R 18 0 R] >>");
    const std::string button = "/Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /DA (/Helv 10 Tf 0 g) ";
    b.Object(10, "<< " + button +
                     "/T (go) /Rect [0 0 60 20] /AP << /N 30 0 R >> "
                     "/MK << /CA (Go) /AC (Gone) /BG [0 0 0.4 0] /BC [1 0 0] >> /A << /S /URI /URI (http://x.org/) >> "
                     ">>");
    b.Object(11, "<< " + button + "/T (bare) /Rect [0 30 60 50] /AP << /N 30 0 R >> >>");
    b.Object(12, "<< " + button + "/T (icon) /Rect [0 60 60 80] /MK << /I 31 0 R >> >>");
    b.Object(13, "<< " + button + "/T (empty) /Rect [0 90 60 110] /MK << >> >>");
    b.Object(14, "<< /FT /Btn /Ff 65536 /T (split) /Kids [15 0 R] >>");
    b.Object(15, "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /Rect [0 120 60 140] /MK << /CA (Kid) >> >>");
    b.Object(16, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (garbage) /DA (\\377 Tf Tf) "
                 "/Rect [0 150 60 170] /MK << /CA (x) >> >>");
    b.Object(17, "<< " + button + "/T (hostile) /Rect [0 180 0 200] /MK << /BG [1 0 0 0 0] /CA (h) >> >>");
    b.Object(18, "<< " + button +
                     "/T (tiny) /Rect [0 210 3 213] /CorvAPTemplate /Gray /AP << /N 32 0 R /D 33 0 R >> "
                     "/MK << /CA (x) >> >>");
    b.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 60 20]", "0 0 1 rg 0 0 60 20 re f");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 60 20]", "1 0 0 rg 0 0 60 20 re f");
    b.Stream(32, "/Type /XObject /Subtype /Form /BBox [0 0 60 20]", "% normal");
    b.Stream(33, "/Type /XObject /Subtype /Form /BBox [0 0 60 20]", "% down");
    b.Object(40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 41 /Root 1 0 R");
    return b.data;
}

class PushButtonTest : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        std::setlocale(LC_ALL, "C");
        m_core = OpenCore(ButtonFile());
    }
    void TearDown() override
    {
        m_core.reset();
        DALAnnotationTestBase::TearDown();
    }
    DAL::Page PageOf() { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4)); }
    PB::Ptr Wrap(unsigned field, unsigned widget)
    {
        return std::dynamic_pointer_cast<PB>(
            PageOf().CreateConcreteFormField(Ref<FieldPtr>(*m_core, field), Ref<FieldPtr>(*m_core, widget)));
    }
    static std::string Data(const ADP::Stream_XObject_FormPtr& stream) { return stream->Data; }

    // The widget drawn into an RGB buffer of its size, one pixel a point;
    // row 0 is the top.
    struct Pixels {
        unsigned w = 0, h = 0;
        std::vector<std::uint8_t> rgb;
        const std::uint8_t* At(unsigned x, unsigned y) const { return &rgb[(std::size_t(y) * w + x) * 3]; }
        int Gray(unsigned x, unsigned y) const { return (At(x, y)[0] + At(x, y)[1] + At(x, y)[2]) / 3; }
        bool Blank() const
        {
            return std::all_of(rgb.begin(), rgb.end(), [](std::uint8_t v) { return v == 255; });
        }
    };
    static Pixels Draw(const PB& button, DAL::FormField::Appearance appearance)
    {
        const DAL::RectangleDoubles r = button.GetCoordinates();
        Pixels p;
        p.w = unsigned(r.x2 - r.x1), p.h = unsigned(r.y2 - r.y1);
        p.rgb.assign(std::size_t(p.w) * p.h * 3, 0);
        DAL::Rendering::PixArray pixels(p.rgb.data(), p.w, p.h, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        button.Render(appearance, pixels, 0, p.w, 0, p.h, 0, DAL::Rendering::RenderingOptions());
        return p;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(PushButtonTest, ANewButtonHasItsDictionaryAndBevelledStreams)
{
    DAL::Page page = PageOf();
    const PB::Ptr ok = page.AddPushButton(u"ok", {100, 100, 200, 120});
    const FieldPtr field = ok->GetFieldDictionary();
    ASSERT_EQ(ok->GetWidgetDictionary().GetRef(), field.GetRef());
    const COS::ObjectPtr raw = field->SaveSerialize();
    // The entry as PDF syntax, without the writer's trailing blank.
    const auto text = [&](const char* key) {
        std::string t = Text(raw->dictionary.Get(key));
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return t;
    };
    EXPECT_EQ(text("FT"), "/Btn");
    EXPECT_EQ(text("Ff"), "65536");
    EXPECT_EQ(text("H"), "/P");
    EXPECT_EQ(text("CorvAPTemplate"), "/Gray");
    EXPECT_FALSE(text("DA").empty());
    const ADP::Dictionary_AppearanceCharacteristicsPtr mk = field->m_MK;
    ASSERT_FALSE(mk.IsEmpty());
    EXPECT_EQ(mk->m_TP, ADP::Dictionary_AppearanceCharacteristics::TP_ICON_ONLY);
    EXPECT_EQ(mk->m_CA->Value, u"");
    EXPECT_EQ(mk->m_AC->Value, u"");
    const ADP::Stream_XObject_FormPtr normal = field->m_AP->m_N, down = field->m_AP->m_D;
    ASSERT_TRUE(normal.IsIndirect() && down.IsIndirect());
    EXPECT_EQ(ADP::Stream_XObject_FormPtr(mk->m_I).GetObjNum(), normal.GetObjNum());
    EXPECT_EQ(ADP::Stream_XObject_FormPtr(mk->m_IX).GetObjNum(), down.GetObjNum());
    // Both carry the form's resources, so other readers find the caption's
    // font.
    for (const auto& stream : {normal, down}) {
        ASSERT_FALSE(stream->resources.IsEmpty());
        EXPECT_TRUE(stream->resources->m_Font.Entries.count("F1"));
        EXPECT_EQ(stream->bBox->UpperRightX.GetAsDouble(), 100);
        EXPECT_EQ(stream->bBox->UpperRightY.GetAsDouble(), 20);
    }

    // The frame, fill and bands of each template gray; the dark band is top
    // left when pressed, bottom right when raised.
    const std::string frame = "0 0 100.000 20.000 re \nW n \n";
    const struct {
        DAL::FormField::AppearanceTemplate look;
        const char* gray;
        const char* shadow;
    } looks[] = {{DAL::FormField::TemplateGray, "0.700", "0.467"},
                 {DAL::FormField::TemplateLightGray, "0.800", "0.533"},
                 {DAL::FormField::TemplateDarkGray, "0.600", "0.400"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.gray);
        ok->SetAppearanceTemplate(look.look);
        const FieldPtr f = ok->GetFieldDictionary();
        const std::string n = Data(f->m_AP->m_N), d = Data(f->m_AP->m_D);
        const std::string box = frame + look.gray + " g \n0 0 100.000 20.000 re \nf \n" + look.gray +
                                " G \n1 w \n0.5 0.5 99.000 19.000 re \nS \n";
        const std::string topLeft =
            "1 1 m \n1 19.000 l \n99.000 19.000 l \n98.000 18.000 l \n2 18.000 l \n2 2 l \nf \n";
        const std::string bottomRight =
            "99.000 19.000 m \n99.000 1 l \n1 1 l \n2 2 l \n98.000 2 l \n98.000 18.000 l \nf \n";
        EXPECT_EQ(d.substr(0, box.size()), box);
        EXPECT_EQ(n.substr(0, box.size()), box);
        EXPECT_NE(d.find(std::string(look.shadow) + " g \n" + topLeft + "1 g \n" + bottomRight + "/Tx BMC \n"),
                  std::string::npos)
            << d;
        EXPECT_NE(n.find("1 g \n" + topLeft + look.shadow + " g \n" + bottomRight + "/Tx BMC \n"), std::string::npos)
            << n;
    }

    EXPECT_EQ(CodeOf([&] { page.AddPushButton(u"a.b", {0, 0, 50, 20}); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { page.AddPushButton(u"ok", {0, 0, 50, 20}); }), ERR_WRONG_PARAM);
    // A box the caption cannot fit into is the type setter's error.
    EXPECT_NE(CodeOf([&] { page.AddPushButton(u"tiny", {0, 0, 3, 3}); }), ERR_SUCCESS);
}

TEST_F(PushButtonTest, CaptionsLiveInTheWidgetsMK)
{
    DAL::Page page = PageOf();
    // Read where each producer put them; no /MK or no entry is empty.
    const struct {
        unsigned field, widget;
        const char16_t* normal;
        const char16_t* down;
    } cases[] = {{10, 10, u"Go", u"Gone"}, {11, 11, u"", u""}, {13, 13, u"", u""}, {14, 15, u"Kid", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget);
        const PB::Ptr button = Wrap(c.field, c.widget);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetNormalCaption(), c.normal);
        EXPECT_EQ(button->GetDownCaption(), c.down);
    }

    // A new button's captions, the down one on two centred lines; an
    // accented letter reaches the stream in the font's own code.
    const PB::Ptr cancel = page.AddPushButton(u"cancel", {100, 100, 200, 140});
    cancel->SetNormalCaption(u"Annul\u00e9");
    cancel->SetDownCaption(u"Cancel\nnow");
    EXPECT_EQ(cancel->GetNormalCaption(), u"Annul\u00e9");
    EXPECT_EQ(cancel->GetDownCaption(), u"Cancel\nnow");
    const FieldPtr f = cancel->GetFieldDictionary();
    EXPECT_EQ(f->m_MK->m_CA->Value, u"Annul\u00e9");
    const std::string n = Data(f->m_AP->m_N), d = Data(f->m_AP->m_D);
    EXPECT_NE(n.find("(Annul\351) Tj"), std::string::npos) << n;
    EXPECT_NE(d.find("(Cancel) Tj"), std::string::npos) << d;
    EXPECT_NE(d.find("(now) Tj"), std::string::npos) << d;
    const auto x = [](const std::string& s, const std::string& word) {
        const std::size_t at = s.rfind("1 0 0 1 ", s.find(word));
        return std::stod(s.substr(at + 8));
    };
    EXPECT_LT(x(d, "(Cancel)"), x(d, "(now)")); // the shorter line starts further right

    // A caption given to another producer's button without /MK makes it;
    // the button gets streams of its own and the one it shared stays.
    const PB::Ptr bare = Wrap(11, 11);
    const std::string shared = Data(Ref<ADP::Stream_XObject_FormPtr>(*m_core, 30));
    bare->SetNormalCaption(u"Now");
    EXPECT_EQ(bare->GetNormalCaption(), u"Now");
    const FieldPtr w = bare->GetWidgetDictionary();
    EXPECT_NE(ADP::Stream_XObject_FormPtr(w->m_AP->m_N).GetObjNum(), 30u);
    EXPECT_NE(Data(w->m_AP->m_N).find("(Now) Tj"), std::string::npos);
    EXPECT_FALSE(w->m_AP->m_N->resources.IsEmpty());
    EXPECT_EQ(Data(Ref<ADP::Stream_XObject_FormPtr>(*m_core, 30)), shared);
    EXPECT_EQ(ADP::Stream_XObject_FormPtr(Ref<FieldPtr>(*m_core, 10)->m_AP->m_N).GetObjNum(), 30u);
    // A separate widget takes the caption in its own /MK.
    Wrap(14, 15)->SetDownCaption(u"Down");
    EXPECT_EQ(Ref<FieldPtr>(*m_core, 15)->m_MK->m_AC->Value, u"Down");
    EXPECT_TRUE(Ref<FieldPtr>(*m_core, 14)->m_MK.IsEmpty());
}

TEST_F(PushButtonTest, AFailedDrawingLeavesBothAppearances)
{
    // Too small for the type setter: both appearances stay as they were.
    const PB::Ptr tiny = Wrap(18, 18);
    EXPECT_NE(CodeOf([&] { tiny->SetDownCaption(u"y"); }), ERR_SUCCESS);
    const FieldPtr w = Ref<FieldPtr>(*m_core, 18);
    EXPECT_EQ(ADP::Stream_XObject_FormPtr(w->m_AP->m_N).GetObjNum(), 32u);
    EXPECT_EQ(ADP::Stream_XObject_FormPtr(w->m_AP->m_D).GetObjNum(), 33u);
    EXPECT_EQ(Data(w->m_AP->m_N), "% normal");
    EXPECT_EQ(Data(w->m_AP->m_D), "% down");
    // A /DA that does not parse draws the caption in Helvetica.
    const PB::Ptr garbage = Wrap(16, 16);
    garbage->SetNormalCaption(u"y");
    EXPECT_NE(Data(Ref<FieldPtr>(*m_core, 16)->m_AP->m_N).find("/F1 8.000 Tf"), std::string::npos);
}

TEST_F(PushButtonTest, FlagsAndTheAction)
{
    const PB::Ptr go = Wrap(10, 10);
    const struct {
        DAL::FormField::Flag flag;
        const char* key;
        const char* on;
    } flags[] = {{DAL::FormField::ReadOnly, "Ff", "65537"},
                 {DAL::FormField::Required, "Ff", "65538"},
                 {DAL::FormField::Invisible, "F", "1"},
                 {DAL::FormField::Locked, "F", "128"}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.key);
        EXPECT_FALSE(go->GetFlag(f.flag));
        go->SetFlag(f.flag, true);
        EXPECT_TRUE(go->GetFlag(f.flag));
        EXPECT_EQ(Text(go->GetWidgetDictionary()->SaveSerialize()->dictionary.Get(f.key)), std::string(f.on) + " ");
        go->SetFlag(f.flag, false);
    }
    try {
        go->GetFlag(DAL::FormField::Multiline);
        ADD_FAILURE() << "Multiline accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        EXPECT_EQ(e.entries[0].sec, DAL::FormField::Multiline);
    }

    auto uri = std::dynamic_pointer_cast<DAL::URIAction>(go->GetAction());
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->GetURI(), "http://x.org/");
    // No action to remove: nothing changes.
    auto core = m_core;
    auto bare = std::make_shared<PB>(core, Ref<ADP::Dictionary_PagePtr>(*core, 4), Ref<FieldPtr>(*core, 11),
                                     Ref<FieldPtr>(*core, 11));
    EXPECT_FALSE(bare->GetAction());
    const std::string before = Text(Ref<FieldPtr>(*core, 11)->SaveSerialize());
    bare->SetAction(nullptr);
    EXPECT_EQ(Text(Ref<FieldPtr>(*core, 11)->SaveSerialize()), before);
    bare->SetAction(std::make_shared<DAL::ResetFormAction>());
    EXPECT_EQ(bare->GetAction()->GetType(), DAL::Action::ResetForm);
    bare->SetAction(nullptr);
    EXPECT_TRUE(Ref<FieldPtr>(*core, 11)->m_A.IsEmpty());
}

TEST_F(PushButtonTest, RenderDrawsEachKindOfWidget)
{
    DAL::Page page = PageOf();
    const PB::Ptr ok = page.AddPushButton(u"ok", {100, 100, 160, 120});
    // Pressed: the band top left dark, bottom right white; raised the
    // other way round.
    const Pixels down = Draw(*ok, DAL::FormField::AppearanceDown);
    const Pixels up = Draw(*ok, DAL::FormField::AppearanceNormal);
    EXPECT_LT(down.Gray(1, 1), 140);
    EXPECT_GT(down.Gray(58, 18), 240);
    EXPECT_GT(up.Gray(1, 1), 240);
    EXPECT_LT(up.Gray(58, 18), 140);
    EXPECT_TRUE(Draw(*ok, DAL::FormField::Appearance(3)).Blank());

    // /MK /I without /AP, for every appearance.
    const PB::Ptr icon = Wrap(12, 12);
    for (auto appearance : {DAL::FormField::AppearanceNormal, DAL::FormField::AppearanceDown}) {
        const Pixels p = Draw(*icon, appearance);
        EXPECT_EQ(p.At(30, 10)[0], 255);
        EXPECT_EQ(p.At(30, 10)[2], 0);
    }
    // An empty /MK: no background, no border, no caption.
    EXPECT_TRUE(Draw(*Wrap(13, 13), DAL::FormField::AppearanceNormal).Blank());
    // Drawn anew from /MK: the CMYK background, inverted when pressed, and
    // the red border.
    const PB::Ptr go = Wrap(10, 10);
    go->RegenerateAP();
    const Pixels goUp = Draw(*go, DAL::FormField::AppearanceNormal);
    const Pixels goDown = Draw(*go, DAL::FormField::AppearanceDown);
    EXPECT_GT(goUp.At(4, 10)[0], 200);
    EXPECT_LT(goUp.At(4, 10)[2], 200);
    EXPECT_LT(goDown.At(4, 10)[0], 60);
    EXPECT_GT(goDown.At(4, 10)[2], 60);
    EXPECT_GT(goUp.At(0, 10)[0], 200);
    EXPECT_LT(goUp.At(0, 10)[1], 60);
    EXPECT_NE(Data(go->GetWidgetDictionary()->m_AP->m_N).find(" k\n"), std::string::npos);
    // A /BG of five components paints no background; a box of no width
    // is a clean error or nothing.
    const PB::Ptr hostile = Wrap(17, 17);
    const ErrorCode code = CodeOf([&] { Draw(*hostile, DAL::FormField::AppearanceNormal); });
    EXPECT_TRUE(code == ERR_SUCCESS || code == ERR_WRONG_PARAM || code == ERR_OUT_OF_RANGE) << code;
}

TEST_F(PushButtonTest, SavedButtonsReadBack)
{
    std::string& file = NewFile(ButtonFile());
    {
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
        DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
        const PB::Ptr ok = page.AddPushButton(u"ok", {100, 100, 160, 120});
        ok->SetNormalCaption(u"OK");
        ok->SetAction(std::make_shared<DAL::URIAction>("http://example.com/"));
        core->Save();
    }
    ExpectQpdfClean(file, m_temp);
    auto core = OpenCore(file);
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    std::size_t buttons = 0;
    for (const auto& field : page.EnumerateFormFields()) {
        auto button = std::dynamic_pointer_cast<PB>(field);
        ASSERT_TRUE(button) << "every field here is a push button";
        ++buttons;
        if (button->GetName() == u"ok") {
            EXPECT_EQ(button->GetNormalCaption(), u"OK");
            EXPECT_EQ(button->GetAction()->GetType(), DAL::Action::URI);
        }
    }
    EXPECT_EQ(buttons, 9u);
}

} // namespace
