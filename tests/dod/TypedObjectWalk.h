#pragma once
// The base of the real-file walks over typed classes: raw values read
// through the document, each typed object built by its class's checked
// Create and passed through the round-trip check, and the indirect ones
// kept, written form and all, to be marked changed before a save and
// compared with what the saved file reads back; and the fixture of these
// tests, which need Ghostscript and qpdf.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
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

    ADP::Document& m_doc;

private:
    std::vector<std::function<void()>> m_marks;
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

    // Whether qpdf --check finds `path` clean; a failure of the test if not.
    bool Clean(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
        return r.status == 0;
    }
};

} // namespace TypedRoundTrip
