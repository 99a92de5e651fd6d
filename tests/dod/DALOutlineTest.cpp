// Bookmarks: items added as first children and next siblings on pages by
// number, with colours, styles and open states, as qpdf --json lists the
// outlines; destinations and actions replacing each other; Ghostscript's
// outlines read as qpdf reads them; a "Next" chain that loops ends in a
// clean error; destination keys never collide with the document's names.

#include "DALCoreTestSupport.h"
#include "QpdfJson.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Outline.h"
#include "support/Caught.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

Corvanta::DOD::Util::U16String U16(const std::string& text)
{
    return Corvanta::DOD::Util::U16String(text.begin(), text.end());
}

std::string Narrow(const Corvanta::DOD::Util::U16String& text)
{
    return std::string(text.begin(), text.end());
}

class DALOutlineTest : public DALCoreTest {
protected:
    // The outlines qpdf lists, flattened: "depth title page open".
    std::vector<std::string> QpdfOutlines(const std::string& pdf)
    {
        const std::string path = m_temp.Path() + "outlines.pdf";
        const std::string json = m_temp.Path() + "outlines.json";
        WriteFile(path, pdf);
        EXPECT_EQ(TestTools::Run({"qpdf", "--json=2", "--json-key=outlines", path, json}).status, 0);
        const Qpdf::Json root = Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(json)).Read();
        std::vector<std::string> out;
        std::function<void(const Qpdf::Json&, int)> walk = [&](const Qpdf::Json& list, int depth) {
            for (const Qpdf::Json& item : list.items) {
                const Qpdf::Json* page = item.Find("destpageposfrom1");
                const bool kids = !item.Find("kids")->items.empty();
                out.push_back(std::to_string(depth) + " " + item.Find("title")->text + " " +
                              (page && page->kind == Qpdf::Json::Number ? std::to_string(int(page->number)) : "-") +
                              " " +
                              (!kids                        ? "leaf"
                               : item.Find("open")->boolean ? "open"
                                                            : "closed"));
                walk(*item.Find("kids"), depth + 1);
            }
        };
        walk(*root.Find("outlines"), 0);
        return out;
    }

    // The same through the handles (the open state of items with children:
    // qpdf calls every leaf open).
    static void Ours(const DAL::Outline& item, int depth, std::vector<std::string>& out)
    {
        DAL::Outline::Outlines kids;
        item.GetKids(kids);
        for (const DAL::Outline::Ptr& kid : kids) {
            const DAL::Destination::Ptr destination = kid->GetDestination();
            std::uint32_t page = destination ? destination->GetPageNo() : 0;
            if (!destination)
                if (auto goTo = std::dynamic_pointer_cast<DAL::GoToAction>(kid->GetAction()))
                    if (auto d = goTo->GetDestination())
                        page = d->GetPageNo();
            DAL::Outline::Outlines grandchildren;
            kid->GetKids(grandchildren);
            out.push_back(std::to_string(depth) + " " + Narrow(kid->GetTitle()) + " " +
                          (page ? std::to_string(page) : "-") + " " +
                          (grandchildren.empty() ? "leaf"
                           : kid->IsOpen()       ? "open"
                                                 : "closed"));
            Ours(*kid, depth + 1, out);
        }
    }
};

TEST_F(DALOutlineTest, BookmarksBuiltOnPagesAsQpdfListsThem)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    doc.AddPage(2);
    doc.AddPage(3);
    EXPECT_EQ(doc.GetOutlineRoot(), nullptr);
    DAL::Outline::Ptr root = doc.AddOutlineRoot();
    DAL::Outline::Ptr a = root->AddKid(1, U16("A"));
    DAL::Outline::Ptr b = root->AddKid(doc.GetPage(2), U16("B")); // now first
    DAL::Outline::Ptr c = b->AddNext(3, U16("C"));                // between B and A
    DAL::Outline::Ptr d = a->AddNext(1, U16("D"));                // last
    DAL::Outline::Ptr b1 = b->AddKid(3, U16("B1"));
    b->AddKid(2, U16("B0"));
    b1->AddKid(1, U16("B1a"));
    b->Close();
    EXPECT_EQ(root->GetOutlinePtr()->m_Count->Value, 4);
    EXPECT_EQ(b->GetOutlinePtr()->m_Count->Value, -2);
    b->AddKid(1, U16("Bfirst")); // a closed item stays closed
    EXPECT_EQ(b->GetOutlinePtr()->m_Count->Value, -3);
    EXPECT_EQ(root->GetOutlinePtr()->m_Count->Value, 4);
    EXPECT_EQ(root->GetOutlinePtr()->m_Last.GetRef(), d->GetOutlinePtr().GetRef());
    c->SetBold(true);
    c->SetItalic(true);
    c->SetRGBColor({1, 0, 0.5});
    c->SetRGBColor({0, 0.25, 1});
    std::vector<double> color;
    c->GetRGBColor(color);
    EXPECT_EQ(color, (std::vector<double>{0, 0.25, 1}));
    EXPECT_TRUE(c->IsBold() && c->IsItalic());
    c->SetItalic(false);
    EXPECT_FALSE(c->IsItalic());
    EXPECT_EQ(c->GetParent()->GetOutlinePtr().GetRef(), root->GetOutlinePtr().GetRef());
    a->SetTitle(U16("A renamed"));

    // Errors before anything changes.
    EXPECT_EQ(Caught([&] { root->AddNext(1, U16("x")); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(Caught([&] { root->AddKid(0, U16("x")); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(Caught([&] { root->AddKid(9, U16("x")); }).Code(), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(Caught([&] { root->AddKid(DAL::Page::Ptr(), U16("x")); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(Caught([&] { c->SetRGBColor({1, 2}); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(root->GetOutlinePtr()->m_Count->Value, 4);

    std::vector<std::string> mine;
    Ours(*root, 0, mine);
    const std::vector<std::string> expected = {"0 B 2 closed", "1 Bfirst 1 leaf", "1 B0 2 leaf",        "1 B1 3 open",
                                               "2 B1a 1 leaf", "0 C 3 leaf",      "0 A renamed 1 leaf", "0 D 1 leaf"};
    EXPECT_EQ(mine, expected);
    if (!TestTools::HaveProgram("qpdf"))
        return;
    std::string saved;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
    ExpectQpdfClean(saved, m_temp);
    EXPECT_EQ(QpdfOutlines(saved), expected);
    const std::string path = m_temp.Path() + "outlines.pdf";
    const TestTools::Result shown =
        TestTools::Run({"qpdf", "--show-object=" + std::to_string(c->GetOutlinePtr().GetObjNum()), path});
    EXPECT_NE(shown.output.find("/F 2"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("/C [ 0. 0.25 1. ]"), std::string::npos) << shown.output;
}

TEST_F(DALOutlineTest, DestinationAndActionReplaceEachOther)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    DAL::Outline::Ptr item = doc.AddOutlineRoot()->AddKid(1, U16("item"));
    ASSERT_NE(item->GetDestination(), nullptr);
    EXPECT_EQ(item->GetAction(), nullptr);
    // A named destination that cannot be stored leaves the item as it was.
    DAL::Core::Ptr core = doc.GetCore();
    item->SetDestination(std::make_shared<DAL::Destination>(core, false, "chapter", true));
    EXPECT_EQ(item->GetDestination()->GetName(), "chapter");
    item->SetDestination(std::make_shared<DAL::Destination>(core, false, "by string", false));
    EXPECT_EQ(item->GetDestination()->GetString(), "by string");
    EXPECT_TRUE(item->GetOutlinePtr()->m_DestName.IsEmpty());

    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OpenAction << /S /URI /URI (http://example.com/) >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.ClassicXRef("/Size 5 /Root 1 0 R");
    DAL::Document other(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
    item->SetAction(other.GetOpenAction());
    EXPECT_EQ(item->GetDestination(), nullptr);
    ASSERT_NE(item->GetAction(), nullptr);
    item->SetDestination(std::make_shared<DAL::Destination>(doc.GetPage(1), false));
    EXPECT_EQ(item->GetAction(), nullptr);
    item->SetDestination(nullptr);
    EXPECT_EQ(item->GetDestination(), nullptr);
}

TEST_F(DALOutlineTest, ALoopingNextChainEndsInACleanError)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(5, "<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>");
    b.Object(6, "<< /Title (one) /Parent 5 0 R /Next 7 0 R /Dest [4 0 R /Fit] >>");
    b.Object(7, "<< /Title (two) /Parent 5 0 R /Prev 6 0 R /Next 6 0 R /Dest [4 0 R /Fit] >>");
    b.ClassicXRef("/Size 8 /Root 1 0 R");
    DAL::Document doc(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
    DAL::Outline::Outlines kids(1);
    EXPECT_EQ(Caught([&] { doc.GetOutlineRoot()->GetKids(kids); }).Code(), ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(kids.size(), 1u);
}

TEST_F(DALOutlineTest, GhostscriptOutlinesReadAsQpdfReadsThem)
{
    for (const char* program : {"gs", "qpdf"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    const std::string ps = m_temp.Path() + "o.ps";
    const std::string pdf = m_temp.Path() + "o.pdf";
    WriteFile(ps, R"(%!PS
[/Title (Introduction) /Page 1 /OUT pdfmark
[/Count -2 /Title (Chapter) /Page 2 /OUT pdfmark
[/Title (Section one) /Page 2 /View [/XYZ 0 500 0] /OUT pdfmark
[/Count 1 /Title (Section two) /Page 3 /OUT pdfmark
[/Title (Deep) /Page 3 /OUT pdfmark
[/Title (Appendix) /Page 3 /OUT pdfmark
showpage showpage showpage
)");
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
    const std::string bytes = Corvanta::TestSupport::ReadFile(pdf);
    DAL::Document doc(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
    ASSERT_NE(doc.GetOutlineRoot(), nullptr);
    std::vector<std::string> mine;
    Ours(*doc.GetOutlineRoot(), 0, mine);
    EXPECT_EQ(mine.size(), 6u);
    EXPECT_EQ(mine, QpdfOutlines(bytes));
}

TEST_F(DALOutlineTest, DestinationKeysAvoidTheDocumentsNames)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    const std::string key = doc.AddOutlineRoot()->GenerateNewKeyCatalogDests();
    EXPECT_EQ(key.compare(0, 5, "corv_"), 0);
    EXPECT_EQ(key.find(' '), std::string::npos);
    EXPECT_NE(key.back(), '\n');
    const std::string names = doc.GetOutlineRoot()->GenerateNewKeyNamesDests();
    EXPECT_EQ(names.compare(0, 5, "corv "), 0);
    EXPECT_EQ(names.back(), '\n');

    // A document that holds the key already gets another one.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Dests << /" + key + " [4 0 R /Fit] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(5, "<< /Type /Outlines >>");
    b.ClassicXRef("/Size 6 /Root 1 0 R");
    DAL::Document taken(Over(NewFile(b.data)), nullptr, DAL::DocumentOptions{10, false});
    EXPECT_NE(taken.GetOutlineRoot()->GenerateNewKeyCatalogDests(), key);
}

} // namespace
