#include "pdfcreator/XML/XMLNode.h"

#include "converter/XML/DOMCore.h"
#include "pdfcreator/Util/Numbers.h"
#include "pdfcreator/Util/StringConv.h"

#include <Poco/Exception.h>

#include <cstdint>

namespace Corvanta {
namespace PCR {

namespace DOM = ::Corvanta::Common::DOM;

namespace {

// UTF-8 text as it passes through a C string: up to its first NUL byte.
std::string UpToNul(const std::string& text)
{
    return std::string(text.c_str());
}

// Decimal integer text: leading white space and a sign allowed, nothing after
// the digits; empty text is 0, and a number beyond 32 bits saturates.
bool ReadInt(const std::string& text, int& value)
{
    std::int32_t number = 0;
    if (text.empty()) {
        GetStdLocale(); // the same failure as for any other text
    } else if (!Str2Int(text, true, 10, number)) {
        // Only the clamped value of a number out of range is taken.
        if (number != INT32_MAX && number != INT32_MIN)
            return false;
        std::size_t digits = text.find_first_not_of(" \t\n\v\f\r");
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        if (digits >= text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
    }
    value = number;
    return true;
}

// Real number text, read as integers are; empty text is 0.
bool ReadDouble(const std::string& text, double& value)
{
    double number = 0;
    if (text.empty())
        GetStdLocale();
    else if (!Str2Double(text, true, number))
        return false;
    value = number;
    return true;
}

} // namespace

XMLNode::XMLNode() : m_Node(nullptr) {}

XMLNode::XMLNode(const Poco::AutoPtr<Poco::XML::Document>& doc, Poco::XML::Node* node) : m_Doc(doc), m_Node(node) {}

XMLNode::XMLNode(const XMLNode& other) = default;

XMLNode::~XMLNode() = default;

XMLNode& XMLNode::operator=(const XMLNode& other)
{
    if (this != &other) {
        m_Doc = other.m_Doc;
        m_Node = other.m_Node;
    }
    return *this;
}

bool XMLNode::IsValid() const
{
    return !m_Doc.isNull() && m_Node != nullptr;
}

Poco::XML::Node& XMLNode::Checked() const
{
    if (!IsValid())
        throw Poco::NullPointerException();
    return *m_Node;
}

XMLNode::Ptr XMLNode::GetNode(const std::string& name) const
{
    Poco::XML::Element* child = DOM::FirstChildElement(&Checked(), name);
    return child ? std::make_shared<XMLNode>(m_Doc, child) : Ptr();
}

XMLNode::Ptr XMLNode::AddNode(const std::string& name)
{
    Poco::XML::Node& node = Checked();
    return std::make_shared<XMLNode>(m_Doc, DOM::AppendElement(*m_Doc, node, name));
}

std::wstring XMLNode::GetAttributeValue(const std::string& name) const
{
    Poco::XML::Node& node = Checked();
    if (node.nodeType() != Poco::XML::Node::ELEMENT_NODE)
        return std::wstring();
    const Poco::XML::Attr* attribute = static_cast<Poco::XML::Element&>(node).getAttributeNode(name);
    return attribute ? ToWStr(UpToNul(attribute->getValue())) : std::wstring();
}

bool XMLNode::AddAttribute(const std::string& name, const std::wstring& value)
{
    Poco::XML::Node& node = Checked();
    if (node.nodeType() != Poco::XML::Node::ELEMENT_NODE)
        throw Poco::NullPointerException();
    static_cast<Poco::XML::Element&>(node).setAttribute(name, UpToNul(ToU8(value)));
    return true;
}

bool XMLNode::ClearAttributes()
{
    if (!IsValid())
        return false;
    if (m_Node->nodeType() == Poco::XML::Node::ELEMENT_NODE)
        DOM::RemoveAttributes(*static_cast<Poco::XML::Element*>(m_Node));
    return true;
}

bool XMLNode::AddVar(const std::string& name, const std::string& value)
{
    Poco::XML::Node& node = Checked();
    DOM::AppendTextElement(*m_Doc, node, name, value);
    return true;
}

bool XMLNode::AddVar(const std::string& name, const std::wstring& value)
{
    return AddVar(name, UpToNul(ToU8(value)));
}

bool XMLNode::AddVar(const std::string& name, int value)
{
    return AddVar(name, DOM::FormatNumber(value));
}

bool XMLNode::AddVar(const std::string& name, bool value)
{
    return AddVar(name, DOM::FormatBool(value));
}

bool XMLNode::AddVar(const std::string& name, double value)
{
    return AddVar(name, DOM::FormatNumber(value));
}

bool XMLNode::AddVar(const std::string& name, unsigned long value)
{
    return AddVar(name, DOM::FormatColor(value));
}

bool XMLNode::GetVar(const std::string& name, std::string& value) const
{
    const Poco::XML::Element* var = DOM::FirstChildElement(&Checked(), name);
    if (!var)
        return false;
    value = var->innerText();
    return true;
}

bool XMLNode::GetVar(const std::string& name, std::wstring& value) const
{
    std::string text;
    if (!GetVar(name, text))
        return false;
    value = ToWStr(UpToNul(text));
    return true;
}

bool XMLNode::GetVar(const std::string& name, int& value) const
{
    std::string text;
    return GetVar(name, text) && ReadInt(text, value);
}

bool XMLNode::GetVar(const std::string& name, bool& value) const
{
    std::string text;
    return GetVar(name, text) && DOM::ParseBool(text, value);
}

bool XMLNode::GetVar(const std::string& name, double& value) const
{
    std::string text;
    return GetVar(name, text) && ReadDouble(text, value);
}

bool XMLNode::GetVar(const std::string& name, unsigned long& value) const
{
    std::string text;
    return GetVar(name, text) && DOM::ParseColor(text, value);
}

} // namespace PCR
} // namespace Corvanta
