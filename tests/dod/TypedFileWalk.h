#pragma once
// What the real-file tests of the typed classes share while they walk a
// file's raw objects: a raw value with its reference followed, and the check
// of each object found. The check builds the object through its class's
// checked Create, writes it, passes the round-trip check, counts it by kind
// and, for an indirect object, keeps what it wrote and a way to mark it
// changed, so that the test can save every object found. The fixture of
// these tests needs Ghostscript and qpdf, and checks saved files with qpdf.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TypedFileWalk {

using namespace Corvanta;
using namespace Corvanta::DOD;

class Checker {
public:
    explicit Checker(ADP::Document& document) : m_doc(document) {}

    // Objects checked, by the kind the test names them with.
    std::map<std::string, int> counts;
    // The saved form of every indirect typed object, by number.
    std::map<COS::ObjectNumber, COS::ObjectPtr> written;

    void MarkAllChanged()
    {
        for (auto& mark : m_marks)
            mark();
    }

    static COS::ObjectPtr Ref(COS::ObjectNumber n)
    {
        return std::make_shared<COS::Object>(n, COS::GenerationNumber(0));
    }

    // A copy of a direct value, or the object a reference leads to (null
    // when it cannot be read).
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

    // `value` through C, as said above; `adjust` turns the file's object
    // into what the class is meant to keep of it.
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
        EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<C>(m_doc, *raw, first));
        if (typed.IsIndirect()) {
            written[typed.GetObjNum()] = first;
            m_marks.push_back([typed]() mutable { typed.MarkModified(); });
        }
        return typed;
    }

protected:
    ADP::Document& m_doc;

private:
    std::vector<std::function<void()>> m_marks;
};

// The typed layer started; skipped without Ghostscript or qpdf.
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

    // Whether qpdf --check finds `path` clean (a failure of the test if not).
    bool Clean(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
        return r.status == 0;
    }
};

} // namespace TypedFileWalk
