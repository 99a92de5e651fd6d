// A typed reference reaches only objects of its own class, also when the
// object it loads is kept in another class: reading an object's own entries
// may load that object through a reference of another class first, and the
// load then keeps that one.

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

using namespace TypedTest;

namespace {

// Reading it reads its own object once more, as a TestDict: the first one
// built is the one the record keeps.
class SelfReading : public ADP::CommonProperties {
public:
    SelfReading(Document& document, const COS::ConstObjectPtr& object)
        : CommonProperties(PRIORITY_STRUCTURE, document, object)
    {
        SwapablePtr<TestDict> self(document.GetObjectPtr(std::make_shared<COS::Object>(4, 0)));
        m_seen = self->Payload();
    }
    COS::ObjectPtr SaveSerialize() const override { return std::make_shared<COS::Object>(); }
    const std::string& Seen() const { return m_seen; }

private:
    std::string m_seen;
};

class ReferenceClassTest : public LayerTest {};

TEST_F(ReferenceClassTest, ALoadThatKeepsAnObjectOfAnotherClassIsRefused)
{
    std::string file;
    auto engine = MakeModelFile(std::make_shared<IO::StringBuffer>(file), 0);
    COS::Object info;
    info.MakeDictionary();
    info.dictionary.Set("V", std::make_shared<COS::Object>("the information", false));
    engine->Put(4, info);
    Document doc(engine, engine->stream, nullptr, nullptr, 0);

    SwapablePtr<SelfReading> reading(doc.GetObjectPtr(std::make_shared<COS::Object>(4, 0)));
    EXPECT_EQ(CodeOf([&] { reading->Seen(); }), ERR_INCONSISTENCY);
    EXPECT_FALSE(reading.IsEmpty());
    // The record holds the object in the class that loaded it, unharmed.
    SwapablePtr<TestDict> dict(doc.GetObjectPtr(std::make_shared<COS::Object>(4, 0)));
    EXPECT_EQ(dict->Payload(), "the information");
    EXPECT_EQ(CodeOf([&] { reading->Seen(); }), ERR_INCONSISTENCY);
}

} // namespace
