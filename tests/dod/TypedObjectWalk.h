#pragma once
// The base of the real-file walks over typed classes: raw values read
// through the document, each typed object built by its class's checked
// Create and passed through the round-trip check, and the indirect ones
// kept, written form and all, to be marked changed before a save and
// compared with what the saved file reads back; and the fixture of these
// tests, which need Ghostscript and qpdf.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/StringBuffer.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TypedRoundTrip {

class TypedObjectWalk {
public:
    explicit TypedObjectWalk(ADP::Document& document) : m_doc(document) {}

    // Checked objects by kind.
    std::map<std::string, int> counts;
    // The saved form of every indirect typed object, by number.
    std::map<COS::ObjectNumber, COS::ObjectPtr> written;

    // Marks every indirect typed object changed.
    void MarkAllChanged()
    {
        for (auto& mark : m_marks)
            mark();
    }

protected:
    static COS::ObjectPtr Ref(COS::ObjectNumber n)
    {
        return std::make_shared<COS::Object>(n, COS::GenerationNumber(0));
    }

    // A copy of a direct value, the object a reference leads to, or null.
    COS::ObjectPtr Resolve(const COS::ConstObjectPtr& value)
    {
        if (!value)
            return COS::ObjectPtr();
        if (value->type != COS::OBJ_REFERENCE)
            return std::make_shared<COS::Object>(*value);
        COS::ObjectPtr raw;
        if (m_doc.GetCOSObject(*value, raw).Failed())
            return COS::ObjectPtr();
        return raw;
    }

    // `adjust` turns the file's object into what the class is meant to
    // keep of it.
    template <typename C>
    typename C::Ptr Check(const COS::ConstObjectPtr& value, const std::string& what,
                          const std::function<void(COS::Object&)>& adjust = nullptr)
    {
        using TypedValuesTest::Text;
        SCOPED_TRACE(what);
        typename C::Ptr typed = C::Create(m_doc, value, true);
        const COS::ObjectPtr raw = Resolve(value);
        if (raw && adjust)
            adjust(*raw);
        EXPECT_FALSE(typed.IsEmpty()) << Text(raw);
        if (typed.IsEmpty() || !raw)
            return typed;
        ++counts[what];
        COS::ObjectPtr first;
        try {
            first = typed->SaveSerialize();
        } catch (const Error& e) {
            ADD_FAILURE() << "error " << e.Code() << " writing " << Text(raw);
            return typename C::Ptr();
        }
        EXPECT_TRUE(WrittenAgainTheSame<C>(m_doc, *raw, first));
        if (typed.IsIndirect()) {
            written[typed.GetObjNum()] = first;
            m_marks.push_back([typed]() mutable { typed.MarkModified(); });
        }
        return typed;
    }

    // Whether `value` is met for the first time as `what` (a direct value
    // always is).
    bool First(const COS::ConstObjectPtr& value, const std::string& what)
    {
        return !value || value->type != COS::OBJ_REFERENCE || m_seen.insert({what, value->objNum}).second;
    }

    // `each` on every element of an array (a reference followed), or on a
    // value that is no array.
    void ForElements(const COS::ConstObjectPtr& value, const std::function<void(const COS::ConstObjectPtr&)>& each)
    {
        const COS::ObjectPtr array = Resolve(value);
        if (!array)
            return;
        if (array->type != COS::OBJ_ARRAY) {
            each(value);
            return;
        }
        for (std::size_t i = 0; i < array->array.Size(); ++i)
            each(array->array[i]);
    }

    // `value` checked as C the first time it is met as `what`; its raw
    // object.
    template <typename C> COS::ObjectPtr Found(const COS::ConstObjectPtr& value, const std::string& what)
    {
        if (!value || !First(value, what))
            return COS::ObjectPtr();
        Check<C>(value, what);
        return Resolve(value);
    }

    // `each` on every page of the tree below `value` (a loop or a tree
    // deeper than 32 levels is cut short).
    void ForEachPage(const COS::ConstObjectPtr& value, const std::function<void(const COS::ObjectPtr&)>& each,
                     int depth = 0)
    {
        const COS::ObjectPtr node = Resolve(value);
        if (depth > 32 || !node || node->type != COS::OBJ_DICTIONARY || !First(value, "page tree"))
            return;
        if (node->dictionary.Get("Kids")) {
            ForElements(node->dictionary.Get("Kids"),
                        [&](const COS::ConstObjectPtr& kid) { ForEachPage(kid, each, depth + 1); });
            return;
        }
        each(node);
    }

    ADP::Document& m_doc;

private:
    std::vector<std::function<void()>> m_marks;
    std::set<std::pair<std::string, COS::ObjectNumber>> m_seen;
};

// The typed layer started over a scratch folder; skipped without
// Ghostscript or qpdf.
class GhostscriptQpdfTest : public TypedTest::LayerTest {
protected:
    void SetUp() override
    {
        TypedTest::LayerTest::SetUp();
        for (const char* program : {"gs", "qpdf"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }

    std::string Path(const std::string& name) const { return m_dir / name; }

    // `in` rewritten by qpdf with object streams into `out` (qpdf's status 3
    // is success with warnings, which damaged real files give).
    static TestTools::Result WithObjectStreams(const std::string& in, const std::string& out)
    {
        return TestTools::Run({"qpdf", "--object-streams=generate", in, out});
    }

    // A copy of `path` in the test's folder, where the saves write beside it.
    std::string CopyHere(const std::string& path) const
    {
        const std::string copy = Path("machine.pdf");
        Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(path));
        return copy;
    }

    // The PDF file `name` that Ghostscript makes of `program`.
    ::testing::AssertionResult MakeWithGhostscript(const std::string& program, const std::string& name)
    {
        const std::string ps = Path(name + ".ps");
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result gs = TestTools::PdfFromPostScript(ps, Path(name));
        if (!gs.started || gs.status != 0)
            return ::testing::AssertionFailure() << gs.output;
        return ::testing::AssertionSuccess();
    }

    // `doc`, read from `bytes` (the buffer it writes to), saved
    // incrementally and rewritten whole: each file's path (`path` with
    // ".incremental.pdf" or ".rewritten.pdf") and bytes. A failure of the
    // test when either fails.
    static std::vector<std::pair<std::string, std::string>> SaveBothWays(ADP::Document& doc, const std::string& bytes,
                                                                         const std::string& path)
    {
        std::vector<std::pair<std::string, std::string>> saved;
        try {
            doc.Save();
        } catch (const Error& e) {
            ADD_FAILURE() << "saving: error " << e.Code();
            return saved;
        }
        saved.emplace_back(path + ".incremental.pdf", bytes);
        std::string whole;
        try {
            doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
        } catch (const Error& e) {
            ADD_FAILURE() << "rewriting: error " << e.Code();
            return saved;
        }
        saved.emplace_back(path + ".rewritten.pdf", whole);
        return saved;
    }

    // Every object of `written` reads back from `doc` as written.
    static void ExpectWrittenBack(ADP::Document& doc, const std::map<COS::ObjectNumber, COS::ObjectPtr>& written)
    {
        for (const auto& entry : written) {
            COS::ObjectPtr raw;
            ASSERT_FALSE(doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed()) << entry.first;
            EXPECT_TRUE(NothingLost(*entry.second, *raw)) << entry.first;
            EXPECT_TRUE(NothingLost(*raw, *entry.second)) << entry.first;
        }
    }

    // Whether qpdf --check finds `path` clean; a failure of the test if not.
    bool Clean(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
        return r.status == 0;
    }
};

} // namespace TypedRoundTrip
