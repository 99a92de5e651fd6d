/*
 * Reads and edits a DOM tree through handles that pair a counted document reference with a plain
 * node pointer. Public operations check the handle first, convert names to UTF-8 and then work on
 * the shared tree, so a change made through one handle shows in the others. GetVar overloads find
 * the child with FindVar and convert its text; AddVar overloads format the value and pass it to
 * AppendVar.
 */
#include "converter/XML/Node.h"

#include "converter/Error.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/XML/DOMCore.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Names.h"

namespace Corvanta {
namespace VUD {
namespace XML {

namespace {

// The node as an element; attributes exist only there.
Poco::XML::Element* AsElement(Poco::XML::Node* node, const char* function, unsigned line)
{
    // The type check must come before the cast, which does no check itself. The function and line
    // come from the caller, so the error names the public method.
    if (node->nodeType() != Poco::XML::Node::ELEMENT_NODE)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    return static_cast<Poco::XML::Element*>(node);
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
    Poco::XML::Element* child = Common::DOM::FirstChildElement(m_Node, ToU8(name));
    // A missing child is not an error here, but the next call on the returned handle throws.
    return child ? Node(m_Doc, child) : Node();
}

Node Node::AddNode(const std::wstring& name)
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    // Checked before the tree is touched, so a refused name adds nothing.
    CheckElementName(u8, CORVANTA_HERE);
    return Node(m_Doc, Common::DOM::AppendElement(*m_Doc, *m_Node, u8));
}

bool Node::GetAttribute(const std::wstring& name, std::wstring& value) const
{
    CheckValid(CORVANTA_HERE);
    Poco::XML::Element* element = AsElement(m_Node, CORVANTA_HERE);
    // Asking for the attribute node tells a missing attribute from one with an empty value.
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
    // Unlike AddVar, this replaces the value when the attribute exists already.
    element->setAttribute(u8, ToU8(value));
}

void Node::ClearAttributes()
{
    CheckValid(CORVANTA_HERE);
    // Other node kinds have no attributes to clear, so this returns quietly where GetAttribute and
    // AddAttribute throw.
    if (m_Node->nodeType() != Poco::XML::Node::ELEMENT_NODE)
        return;
    Common::DOM::RemoveAttributes(*static_cast<Poco::XML::Element*>(m_Node));
}

// The pointer returned is borrowed from the tree: callers must not release it. Null means no such
// child.
Poco::XML::Node* Node::FindVar(const std::wstring& name) const
{
    CheckValid(CORVANTA_HERE);
    return Common::DOM::FirstChildElement(m_Node, ToU8(name));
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
    // Assigned even when the conversion fails, so the caller's old value survives only if the
    // element is missing.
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
    return Common::DOM::ParseBool(var->innerText(), value);
}

bool Node::GetVar(const std::wstring& name, ColorRef& value) const
{
    Poco::XML::Node* var = FindVar(name);
    if (!var)
        return false;
    return Common::DOM::ParseColor(var->innerText(), value);
}

// Adds without looking for an existing element, while FindVar returns the first. After adding "1"
// and then "2" under one name, GetVar still reads 1.
void Node::AppendVar(const std::wstring& name, const std::string& text)
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    CheckElementName(u8, CORVANTA_HERE);
    Common::DOM::AppendTextElement(*m_Doc, *m_Node, u8, text);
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
    AppendVar(name, Common::DOM::FormatBool(value));
}

void Node::AddVar(const std::wstring& name, int value)
{
    AppendVar(name, Common::DOM::FormatNumber(value));
}

void Node::AddVar(const std::wstring& name, double value)
{
    AppendVar(name, Common::DOM::FormatNumber(value));
}

// The argument's type picks the format: a ColorRef is written as a colour, an int of the same
// value as a number.
void Node::AddVar(const std::wstring& name, ColorRef value)
{
    AppendVar(name, Common::DOM::FormatColor(value));
}

void Node::EnumerateNodes(std::vector<Node>& list, const std::wstring& name)
{
    // The cast selects the const overload; without it this method would call itself without end.
    static_cast<const Node*>(this)->EnumerateNodes(list, name);
}

void Node::EnumerateNodes(std::vector<Node>& list, const std::wstring& name) const
{
    CheckValid(CORVANTA_HERE);
    const std::string u8 = ToU8(name);
    // Earlier entries are dropped even when nothing matches.
    list.clear();
    for (Poco::XML::Node* child = m_Node->firstChild(); child; child = child->nextSibling()) {
        // Looks at direct children only. With an empty name the list can also hold text and
        // comment nodes, on which GetAttribute throws.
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
    // The Doc shares this tree, so edits through either are seen by both.
    return Doc(m_Doc);
}

} // namespace XML
} // namespace VUD
} // namespace Corvanta
