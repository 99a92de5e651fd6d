#include "converter/XML/Node.h"

#include "converter/Error.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Names.h"

#include <Poco/DOM/Attr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Text.h>

#include <cstdio>
#include <sstream>

namespace Corvanta {
namespace VUD {
namespace XML {

namespace {

Poco::XML::Element* FirstChildElement(Poco::XML::Node* parent, const std::string& name)
{
    for (Poco::XML::Node* child = parent->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == Poco::XML::Node::ELEMENT_NODE && child->nodeName() == name)
            return static_cast<Poco::XML::Element*>(child);
    }
    return nullptr;
}

// The node as an element; attributes exist only there.
Poco::XML::Element* AsElement(Poco::XML::Node* node, const char* function, unsigned line)
{
    if (node->nodeType() != Poco::XML::Node::ELEMENT_NODE)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    return static_cast<Poco::XML::Element*>(node);
}

bool ParseHexPair(const std::string& text, std::size_t pos, int& value)
{
    std::int32_t v = 0;
    if (!Str2Int(text.substr(pos, 2), true, 16, v) || v < 0 || v > 255)
        return false;
    value = v;
    return true;
}

} // namespace

Node::Node() : m_Node(nullptr) {}

Node::Node(const Poco::AutoPtr<Poco::XML::Document>& doc, Poco::XML::Node* node) : m_Doc(doc), m_Node(node) {}

Node::Node(const Node& other) = default;

Node& Node::operator=(const Node& other) = default;

Node::~Node() = default;

bool Node::IsValid() const
{
    return !m_Doc.isNull() && m_Node != nullptr;
}

void Node::CheckValid(const char* function, unsigned line) const
{
    if (!IsValid())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
}

Node Node::GetNode(const std::wstring& name) const
{
    CheckValid(CORVANTA_HERE);
    Poco::XML::Element* child = FirstChildElement(m_Node, ToU8(name));
    return child ? Node(m_Doc, child) : Node();
}

Node Node::AddNode(const std::wstring& name)
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    CheckElementName(u8, CORVANTA_HERE);
    Poco::AutoPtr<Poco::XML::Element> element = m_Doc->createElement(u8);
    m_Node->appendChild(element);
    return Node(m_Doc, element.get());
}

bool Node::GetAttribute(const std::wstring& name, std::wstring& value) const
{
    CheckValid(CORVANTA_HERE);
    Poco::XML::Element* element = AsElement(m_Node, CORVANTA_HERE);
    Poco::XML::Attr* attr = element->getAttributeNode(ToU8(name));
    if (!attr)
        return false;
    value = ToWStr(attr->getValue());
    return true;
}

void Node::AddAttribute(const std::wstring& name, const std::wstring& value)
{
    CheckValid(CORVANTA_HERE);
    Poco::XML::Element* element = AsElement(m_Node, CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    CheckElementName(u8, CORVANTA_HERE);
    element->setAttribute(u8, ToU8(value));
}

void Node::ClearAttributes()
{
    CheckValid(CORVANTA_HERE);
    if (m_Node->nodeType() != Poco::XML::Node::ELEMENT_NODE)
        return;
    Poco::XML::Element* element = static_cast<Poco::XML::Element*>(m_Node);
    Poco::AutoPtr<Poco::XML::NamedNodeMap> attributes = element->attributes();
    while (attributes->length() > 0)
        element->removeAttributeNode(static_cast<Poco::XML::Attr*>(attributes->item(0)));
}

Poco::XML::Node* Node::FindVar(const std::wstring& name) const
{
    CheckValid(CORVANTA_HERE);
    return FirstChildElement(m_Node, ToU8(name));
}

bool Node::GetVar(const std::wstring& name, std::string& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    value = var->innerText();
    return true;
}

bool Node::GetVar(const std::wstring& name, std::wstring& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    value = ToWStr(var->innerText());
    return true;
}

bool Node::GetVar(const std::wstring& name, int& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    std::int32_t v = 0;
    const bool ok = Str2Int(var->innerText(), true, 10, v);
    value = v;
    return ok;
}

bool Node::GetVar(const std::wstring& name, double& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    return Str2Double(var->innerText(), true, value);
}

bool Node::GetVar(const std::wstring& name, bool& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    const std::string text = var->innerText();
    if (text == "1" || CompareNoCaseASCII(text, std::string("true"))) {
        value = true;
        return true;
    }
    if (text == "0" || CompareNoCaseASCII(text, std::string("false"))) {
        value = false;
        return true;
    }
    return false;
}

bool Node::GetVar(const std::wstring& name, ColorRef& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    const std::string text = var->innerText();
    int red = 0, green = 0, blue = 0;
    if (text.size() != 6 || !ParseHexPair(text, 0, red) || !ParseHexPair(text, 2, green) ||
        !ParseHexPair(text, 4, blue))
        return false;
    value = ColorRef(red) + ColorRef(green) * 256 + ColorRef(blue) * 65536;
    return true;
}

void Node::AppendVar(const std::wstring& name, const std::string& text)
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    CheckElementName(u8, CORVANTA_HERE);
    Poco::AutoPtr<Poco::XML::Element> element = m_Doc->createElement(u8);
    Poco::AutoPtr<Poco::XML::Text> content = m_Doc->createTextNode(text);
    element->appendChild(content);
    m_Node->appendChild(element);
}

void Node::AddVar(const std::wstring& name, const std::string& value)
{
    AppendVar(name, value);
}

void Node::AddVar(const std::wstring& name, const std::wstring& value)
{
    AppendVar(name, ToU8(value));
}

void Node::AddVar(const std::wstring& name, bool value)
{
    AppendVar(name, value ? "true" : "false");
}

void Node::AddVar(const std::wstring& name, int value)
{
    std::ostringstream out;
    InitStreamStdLocale(out);
    out << value;
    AppendVar(name, out.str());
}

void Node::AddVar(const std::wstring& name, double value)
{
    std::ostringstream out;
    InitStreamStdLocale(out);
    out << value;
    AppendVar(name, out.str());
}

void Node::AddVar(const std::wstring& name, ColorRef value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", unsigned(value & 0xFF), unsigned((value >> 8) & 0xFF),
                  unsigned((value >> 16) & 0xFF));
    AppendVar(name, text);
}

void Node::EnumerateNodes(std::vector<Node>& list, const std::wstring& name)
{
    static_cast<const Node*>(this)->EnumerateNodes(list, name);
}

void Node::EnumerateNodes(std::vector<Node>& list, const std::wstring& name) const
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    list.clear();
    for (Poco::XML::Node* child = m_Node->firstChild(); child; child = child->nextSibling()) {
        if (u8.empty() || child->nodeName() == u8)
            list.push_back(Node(m_Doc, child));
    }
}

std::wstring Node::GetName() const
{
    CheckValid(CORVANTA_HERE);
    return ToWStr(m_Node->nodeName());
}

std::wstring Node::GetData() const
{
    CheckValid(CORVANTA_HERE);
    return ToWStr(m_Node->innerText());
}

Doc Node::GetDoc() const
{
    CheckValid(CORVANTA_HERE);
    return Doc(m_Doc);
}

} // namespace XML
} // namespace VUD
} // namespace Corvanta
