#include "pdfcreator/XML/XMLDocument.h"

#include "converter/XML/DOMCore.h"

namespace Corvanta {
namespace PCR {

namespace DOM = ::Corvanta::Common::DOM;

XMLDocument::XMLDocument() = default;

XMLDocument::~XMLDocument() = default;

bool XMLDocument::IsValid() const
{
    return !m_Doc.isNull();
}

bool XMLDocument::Load(const std::string& text)
{
    try {
        DOM::DocumentPtr doc = DOM::Parse(text);
        if (doc.isNull())
            return false;
        m_Doc = doc;
        return true;
    } catch (...) {
        return false;
    }
}

bool XMLDocument::Save(std::string& text)
{
    try {
        text.clear();
        if (m_Doc.isNull())
            return false;
        text = DOM::Serialize(m_Doc);
        return true;
    } catch (...) {
        return false;
    }
}

XMLNode::Ptr XMLDocument::GetNode(const std::string& name)
{
    try {
        if (m_Doc.isNull())
            return XMLNode::Ptr();
        Poco::XML::Element* element = DOM::FirstChildElement(m_Doc, name);
        return element ? std::make_shared<XMLNode>(m_Doc, element) : XMLNode::Ptr();
    } catch (...) {
        return XMLNode::Ptr();
    }
}

XMLNode::Ptr XMLDocument::AddNode(const std::string& name)
{
    try {
        if (m_Doc.isNull())
            return XMLNode::Ptr();
        return std::make_shared<XMLNode>(m_Doc, DOM::AppendElement(*m_Doc, *m_Doc, name));
    } catch (...) {
        return XMLNode::Ptr();
    }
}

} // namespace PCR
} // namespace Corvanta
