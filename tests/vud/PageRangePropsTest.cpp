#include "converter/PageRangeProps.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvanta;
using VUD::PageRangeProps;
using VUD::XML::Doc;
using VUD::XML::Node;

using OptionsTest::ErrorOf;

namespace {

const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

Node Parse(const std::string& inner)
{
    Doc doc("<R>" + inner + "</R>");
    return doc.GetRootNode();
}

std::vector<std::wstring> Children(const Node& node)
{
    std::vector<Node> list;
    node.EnumerateNodes(list, L"");
    std::vector<std::wstring> names;
    for (const Node& n : list)
        names.push_back(n.GetName());
    return names;
}

} // namespace

TEST(PageRangeProps, ConstructionComparisonAndSplitModes)
{
    PageRangeProps p(false);
    EXPECT_FALSE(p.UseHeader || p.UseFooter || p.ShowFirstHeader || p.ShowLastFooter);
    EXPECT_EQ(p.HeaderPos, 12);
    EXPECT_EQ(p.FooterPos, 12);
    EXPECT_EQ(p.ShiftEvenPages, 0);
    EXPECT_EQ(p.SplitKind, 0);
    EXPECT_EQ(p.NumOfSpacesToCutTokens, 1);
    EXPECT_TRUE(p != PageRangeProps(true));
    p.Reset(true);
    EXPECT_TRUE(p == PageRangeProps(true));

    p.SetSplitMode(PageRangeProps::SplitAt2Spaces);
    EXPECT_EQ(p.SplitKind, 1);
    EXPECT_EQ(p.NumOfSpacesToCutTokens, 1);
    EXPECT_EQ(p.GetSplitMode(), PageRangeProps::SplitAt2Spaces);
    p.SetSplitMode(PageRangeProps::SplitAt3Spaces);
    p.SetSplitMode(PageRangeProps::SplitAlways);
    EXPECT_EQ(p.NumOfSpacesToCutTokens, 2); // kept
    EXPECT_EQ(p.GetSplitMode(), PageRangeProps::SplitAlways);
    const VUD::Error bad = ErrorOf([&] { p.SetSplitMode(PageRangeProps::SplitMode(5)); });
    EXPECT_EQ(bad.Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(bad.entries[0].sec, 5);
    EXPECT_EQ(p.SplitKind, 2);

    p.SplitKind = 1;
    p.NumOfSpacesToCutTokens = 3;
    VUD::Error e = ErrorOf([&] { p.GetSplitMode(); });
    EXPECT_EQ(e.Code(), VUD::ERR_INCONSISTENCY);
    EXPECT_EQ(e.entries[0].sec, 3);
    p.SplitKind = 7;
    e = ErrorOf([&] { p.GetSplitMode(); });
    EXPECT_EQ(e.entries[0].sec, 7);
}

TEST(PageRangeProps, XmlSaveLeavesOutDefaultIntegers)
{
    Doc doc(std::wstring(L"R"));
    Node root = doc.GetRootNode();
    Node a = root.AddNode(L"A");
    PageRangeProps(true).Save(a, false);
    EXPECT_EQ(Children(a.GetNode(L"PageRangeProps")),
              (std::vector<std::wstring>{L"UseHeader", L"UseFooter", L"ShowFirstHeader", L"ShowLastFooter"}));

    Node b = root.AddNode(L"B");
    PageRangeProps(true).Save(b, true);
    EXPECT_EQ(Children(b.GetNode(L"PageRangeProps")).size(), 9u);
    int split = -1;
    EXPECT_TRUE(b.GetNode(L"PageRangeProps").GetVar(L"SplitMode", split));
    EXPECT_EQ(split, 0);

    Node c = root.AddNode(L"C");
    PageRangeProps p(false);
    p.SetSplitMode(PageRangeProps::SplitAt2Spaces);
    p.HeaderPos = 30;
    p.Save(c, false);
    EXPECT_EQ(Children(c.GetNode(L"PageRangeProps")),
              (std::vector<std::wstring>{L"UseHeader", L"UseFooter", L"ShowFirstHeader", L"ShowLastFooter",
                                         L"HeaderPos", L"SplitMode"}));
    PageRangeProps back(true);
    EXPECT_TRUE(back.Load(c));
    EXPECT_TRUE(back == p);

    Node invalid;
    EXPECT_EQ(ErrorOf([&] { p.Save(invalid, true); }).Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { p.Load(invalid); }).Code(), VUD::ERR_WRONG_PARAM);
}

TEST(PageRangeProps, XmlLoad)
{
    PageRangeProps p(true);
    p.HeaderPos = 99;
    EXPECT_FALSE(p.Load(Parse("<Other/>")));
    EXPECT_EQ(p.HeaderPos, 99);

    EXPECT_TRUE(p.Load(Parse("<PageRangeProps><UseHeader>false</UseHeader><UseFooter>false</UseFooter>"
                             "<ShowFirstHeader>false</ShowFirstHeader><ShowLastFooter>false</ShowLastFooter>"
                             "</PageRangeProps>")));
    EXPECT_TRUE(p == PageRangeProps(false));

    // An unreadable switch stays on; positions equal with both bands on
    // switch both off.
    EXPECT_TRUE(p.Load(Parse("<PageRangeProps><UseHeader>maybe</UseHeader><HeaderPos>40</HeaderPos>"
                             "<FooterPos>40</FooterPos></PageRangeProps>")));
    EXPECT_FALSE(p.UseHeader);
    EXPECT_FALSE(p.UseFooter);
    EXPECT_TRUE(p.ShowFirstHeader);

    EXPECT_EQ(ErrorOf([&] {
                  p.Load(Parse("<PageRangeProps><HeaderPos>40</HeaderPos><FooterPos>30</FooterPos></PageRangeProps>"));
              }).Code(),
              VUD::ERR_WRONG_FORMAT);

    const VUD::Error shift =
        ErrorOf([&] { p.Load(Parse("<PageRangeProps><ShiftEvenPages>201</ShiftEvenPages></PageRangeProps>")); });
    EXPECT_EQ(shift.Code(), VUD::ERR_OUT_OF_RANGE);
    EXPECT_EQ(shift.entries[0].sec, 201);
    for (int ok : {200, -500}) {
        EXPECT_TRUE(p.Load(
            Parse("<PageRangeProps><ShiftEvenPages>" + std::to_string(ok) + "</ShiftEvenPages></PageRangeProps>")));
        EXPECT_EQ(p.ShiftEvenPages, ok);
    }
    EXPECT_TRUE(p.Load(Parse("<PageRangeProps><ShiftEvenPages>x</ShiftEvenPages></PageRangeProps>")));
    EXPECT_EQ(p.ShiftEvenPages, 0);
}

TEST(PageRangeProps, OldDialects)
{
    PageRangeProps p(false);
    EXPECT_TRUE(p.Load_7_0_VORN(Parse("<YHLine1>10</YHLine1><XShiftEvenPages>5</XShiftEvenPages>"
                                      "<iVLinesSplit>1</iVLinesSplit><iKSpacesToCutTokens>2</iKSpacesToCutTokens>")));
    EXPECT_TRUE(p.UseHeader);
    EXPECT_FALSE(p.UseFooter);
    EXPECT_EQ(p.HeaderPos, 10);
    EXPECT_EQ(p.ShiftEvenPages, 5);
    EXPECT_EQ(p.GetSplitMode(), PageRangeProps::SplitAt3Spaces);
    EXPECT_TRUE(p.ShowFirstHeader && p.ShowLastFooter);

    EXPECT_EQ(ErrorOf([&] { p.Load_7_0_VORN(Parse("<XShiftEvenPages>300</XShiftEvenPages>")); }).Code(),
              VUD::ERR_OUT_OF_RANGE);
    EXPECT_TRUE(p.Load_7_0_CL(Parse("<XShiftEvenPages>300</XShiftEvenPages>")));
    EXPECT_EQ(p.ShiftEvenPages, 300);
    EXPECT_TRUE(
        p.Load_7_0_Server(Parse("<YHLine1>5</YHLine1><YHLine2>5</YHLine2><XShiftEvenPages>3</XShiftEvenPages>")));
    EXPECT_FALSE(p.UseHeader || p.UseFooter);
    EXPECT_EQ(p.ShiftEvenPages, 0);
    EXPECT_EQ(ErrorOf([&] { p.Load_7_0_CL(Parse("<YHLine1>50</YHLine1><YHLine2>5</YHLine2>")); }).Code(),
              VUD::ERR_WRONG_FORMAT);
    EXPECT_EQ(ErrorOf([&] { p.Load_7_0_CL(Node()); }).Code(), VUD::ERR_WRONG_PARAM);
}

TEST(PageRangeProps, NameValueForm)
{
    for (const char* locale : OptionsTest::kLocales) {
        OptionsTest::ScopedUserLocale scoped(locale);
        if (!scoped.Active())
            GTEST_SKIP() << locale << " cannot be had";
        PageRangeProps p(true);
        p.HeaderPos = 1234567;
        p.FooterPos = -3;
        std::vector<std::wstring> names{L"junk"}, values{L"junk"};
        std::vector<bool> first{false}, second{true};
        p.Save(names, values, first, second, false);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"UseHeader", L"UseFooter", L"ShowFirstHeader", L"ShowLastFooter",
                                                    L"HeaderPos", L"FooterPos", L"ShiftEvenPages", L"SplitMode",
                                                    L"NumOfSpacesToCutTokens"}));
        EXPECT_EQ(values,
                  (std::vector<std::wstring>{L"true", L"true", L"true", L"true", L"1234567", L"-3", L"0", L"0", L"1"}))
            << locale;
        // The flag lists are only appended to.
        ASSERT_EQ(first.size(), 10u);
        EXPECT_FALSE(first[0]);
        EXPECT_TRUE(first[9]);
        EXPECT_FALSE(second[9]);

        PageRangeProps back(false);
        back.Load(names, values);
        EXPECT_TRUE(back == p);
    }
}

TEST(PageRangeProps, NameValueLoadChecks)
{
    PageRangeProps p(false);
    p.Load(L"UseHeader", L"TRUE");
    EXPECT_TRUE(p.UseHeader);
    p.Load(L"Unknown", L"whatever");
    EXPECT_TRUE(p == [] {
        PageRangeProps q(false);
        q.UseHeader = true;
        return q;
    }());
    const VUD::Error cases[] = {
        ErrorOf([&] { p.Load(L"UseHeader", L"yes"); }),
        ErrorOf([&] { p.Load(L"useheader", L""); }),
        ErrorOf([&] { p.Load(L"", L"true"); }),
        ErrorOf([&] { p.Load(L"HeaderPos", L"12a"); }),
        ErrorOf([&] { p.Load(L"HeaderPos", L"12 "); }),
        ErrorOf([&] {
            p.Load(std::vector<std::wstring>{L"HeaderPos", L"FooterPos"}, {L"1"});
        }),
    };
    for (const VUD::Error& e : cases)
        EXPECT_EQ(e.Code(), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(p.HeaderPos, 12);

    // No range checks beyond the one the XML reader would refuse.
    p.Load(L"SplitMode", L"9");
    EXPECT_EQ(p.SplitKind, 9);
    p.Load(L"ShiftEvenPages", L"-900");
    EXPECT_EQ(p.ShiftEvenPages, -900);
    EXPECT_EQ(ErrorOf([&] { p.Load(L"ShiftEvenPages", L"201"); }).Code(), VUD::ERR_OUT_OF_RANGE);
    EXPECT_EQ(p.ShiftEvenPages, -900);
}
