/*
 * Holds one reference-counted Poco document and turns text into a tree and back. The constructors
 * and Load fill m_Doc; Save and GetRootNode throw while it is null. A Node from GetRootNode takes
 * its own reference, so it stays usable after this Doc is gone or has loaded other text.
 */
#include "converter/XML/Doc.h"

#include "converter/Error.h"
#include "converter/Util/StringConv.h"
#include "converter/XML/DOMCore.h"
#include "converter/XML/Names.h"

#include <Poco/Exception.h>

namespace Corvanta {
namespace VUD {
namespace XML {

Doc::Doc() = default;

Doc::Doc(const std::wstring& rootName)
{
    const std::string name = ToU8(rootName);
    CheckElementName(name, CORVANTA_HERE);
    Poco::AutoPtr<Poco::XML::Document> doc = new Poco::XML::Document;
    // createElement hands over a reference the caller must release; the AutoPtr does that, while
    // appendChild gives the tree its own.
    Poco::AutoPtr<Poco::XML::Element> root = doc->createElement(name);
    root->setAttribute("xml:lang", "en-CA");
    doc->appendChild(root);
    m_Doc = doc;
}

Doc::Doc(const std::string& xmlText)
{
    Load(xmlText);
}

Doc::Doc(const Poco::AutoPtr<Poco::XML::Document>& doc) : m_Doc(doc) {}

Doc::Doc(const Doc& other) = default;

Doc& Doc::operator=(const Doc& other) = default;

Doc::~Doc() = default;

void Doc::Load(const std::string& xmlText)
{
    // Parsed into a local first, so a throw below leaves m_Doc as it was.
    Poco::AutoPtr<Poco::XML::Document> doc;
    try {
        doc = Common::DOM::Parse(xmlText);
    } catch (const Poco::Exception& e) {
        // Malformed text is a damaged file to the engine's callers.
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0, e.displayText());
    }
    if (doc.isNull())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    m_Doc = doc;
}

bool Doc::IsValid() const
{
    return !m_Doc.isNull();
}

void Doc::Save(std::string& xmlText) const
{
    if (m_Doc.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    xmlText = Common::DOM::Serialize(m_Doc);
}

Node Doc::GetRootNode() const
{
    if (m_Doc.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Poco::XML::Element* root = Common::DOM::FirstChildElement(m_Doc);
    // A document without a root element gives an invalid Node, not an error.
    return root ? Node(m_Doc, root) : Node();
}

} // namespace XML

// Works byte by byte, so multi-byte UTF-8 passes unchanged. Text that is already escaped is
// escaped again: "&lt;" becomes "&amp;lt;".
std::string ToXMLFriendlyString(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace VUD
} // namespace Corvanta
