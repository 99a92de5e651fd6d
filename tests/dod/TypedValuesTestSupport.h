#pragma once
// Shared pieces of the typed value, container and kit tests: a typed
// document over the model engine, holding whatever raw objects a test puts
// into its "file", and raw objects written as PDF text.

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"

#include "TypedTestSupport.h"

#include <memory>
#include <string>

namespace TypedValuesTest {

using namespace Corvanta;
using namespace Corvanta::DOD;
using TypedTest::CodeOf;

// A raw object from its PDF text ("<< /A 1 >>", "5 0 R", "[1 2]").
inline COS::ObjectPtr Parse(const std::string& text)
{
    std::string bytes = text + " ";
    auto buffer = std::make_shared<IO::StringBuffer>(bytes);
    COS::ReaderWriter reader(buffer, nullptr, PDF_VERSION_1_7, true);
    return reader.ReadObject(false, true);
}

// The PDF text of a raw object as the syntax writer writes it, with the
// blanks around delimiters dropped ("<</A[1 2]>>"), so tests can spell the
// objects they expect compactly.
inline std::string Text(const COS::Object& object)
{
    const std::string written = TypedTest::Serialize(object);
    const auto delimiter = [](char c) { return c == '[' || c == ']' || c == '<' || c == '>' || c == '/' || c == '('; };
    std::string text;
    int depth = 0; // inside a literal string
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (depth > 0) {
            text += c;
            if (c == '\\' && i + 1 < written.size())
                text += written[++i];
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            continue;
        }
        if (c == '(')
            ++depth;
        if (c == ' ') {
            const bool afterDelimiter = text.empty() || text.back() == ' ' || text.back() == '[' ||
                                        text.back() == '<' || text.back() == '>' || text.back() == ']' ||
                                        text.back() == ')';
            const bool beforeDelimiter = i + 1 >= written.size() || written[i + 1] == ' ' || delimiter(written[i + 1]);
            if (afterDelimiter || beforeDelimiter)
                continue;
        }
        text += c;
    }
    return text;
}
inline std::string Text(const COS::ConstObjectPtr& object)
{
    return object ? Text(*object) : std::string("<none>");
}

// The PDF text of a stream's dictionary.
inline std::string DictText(const COS::ObjectPtr& stream)
{
    COS::Object dictionary;
    dictionary.MakeDictionary();
    dictionary.dictionary = stream->dictionary;
    return Text(dictionary);
}

inline COS::ObjectPtr Stream(const std::string& dictionary, const std::string& data)
{
    COS::ObjectPtr stream = Parse(dictionary);
    const COS::Dictionary entries = stream->dictionary;
    stream->MakeStream(data);
    stream->dictionary = entries;
    return stream;
}

// The typed layer started, and a typed document whose file holds the
// objects a test puts into it before calling Open.
class DocumentTest : public TypedTest::LayerTest {
protected:
    void Put(COS::ObjectNumber n, const std::string& text) { Put(n, Parse(text)); }
    void Put(COS::ObjectNumber n, const COS::ObjectPtr& object)
    {
        m_engine->Put(n, *object);
        m_engine->WriteFile();
    }

    ADP::Document& Doc()
    {
        if (!m_document)
            m_document = std::make_unique<ADP::Document>(m_engine, m_stream, nullptr, nullptr, 0);
        return *m_document;
    }

    void SetUp() override
    {
        TypedTest::LayerTest::SetUp();
        m_engine = TypedTest::MakeModelFile(m_stream, 0);
    }

    void TearDown() override
    {
        m_document.reset();
        TypedTest::LayerTest::TearDown();
    }

    std::string m_bytes;
    IO::Stream::Ptr m_stream = std::make_shared<IO::StringBuffer>(m_bytes);
    std::shared_ptr<TypedTest::ModelEngine> m_engine;
    std::unique_ptr<ADP::Document> m_document;
};

} // namespace TypedValuesTest
