#pragma once
// A handle on one node of a parsed XML document; keeps the document alive.
// Typed values are stored as "variables": a child element whose text is the
// value.

#include <Poco/AutoPtr.h>

#include <string>
#include <vector>

namespace Poco {
namespace XML {
class Document;
class Node;
} // namespace XML
} // namespace Poco

namespace Corvanta {
namespace VUD {

// A colour with red in the low byte, then green, then blue.
using ColorRef = unsigned long;

namespace XML {

class Doc;

class Node {
public:
    Node();
    Node(const Poco::AutoPtr<Poco::XML::Document>& doc, Poco::XML::Node* node);
    Node(const Node& other);
    Node& operator=(const Node& other);
    virtual ~Node();

    // A document and a node are held.
    bool IsValid() const;

    // Every operation below throws ERR_OBJECT_NOT_FOUND on an invalid node.

    // First child element named `name` (exact match), or an invalid node.
    Node GetNode(const std::wstring& name) const;
    // Appends a new empty child element.
    Node AddNode(const std::wstring& name);

    bool GetAttribute(const std::wstring& name, std::wstring& value) const;
    void AddAttribute(const std::wstring& name, const std::wstring& value);
    void ClearAttributes();

    // Reads the first child element `name`. False (value untouched) when there
    // is none; for numbers false also when the text is not one whole number.
    bool GetVar(const std::wstring& name, int& value) const;
    bool GetVar(const std::wstring& name, std::string& value) const;
    bool GetVar(const std::wstring& name, bool& value) const;
    bool GetVar(const std::wstring& name, double& value) const;
    bool GetVar(const std::wstring& name, std::wstring& value) const;
    bool GetVar(const std::wstring& name, ColorRef& value) const;

    // Appends a child element `name` holding the value's text; an existing
    // element of that name is never replaced.
    void AddVar(const std::wstring& name, int value);
    void AddVar(const std::wstring& name, const std::string& value);
    void AddVar(const std::wstring& name, bool value);
    void AddVar(const std::wstring& name, double value);
    void AddVar(const std::wstring& name, const std::wstring& value);
    void AddVar(const std::wstring& name, ColorRef value);
    // A literal is text, not a truth value.
    void AddVar(const std::wstring& name, const char* value) { AddVar(name, std::string(value)); }
    void AddVar(const std::wstring& name, const wchar_t* value) { AddVar(name, std::wstring(value)); }

    // Children named `name` (all children, of every kind, when `name` is empty).
    void EnumerateNodes(std::vector<Node>& list, const std::wstring& name);
    void EnumerateNodes(std::vector<Node>& list, const std::wstring& name) const;

    std::wstring GetName() const;
    // All text below the node, concatenated.
    std::wstring GetData() const;
    Doc GetDoc() const;

private:
    void CheckValid(const char* function, unsigned line) const;
    Poco::XML::Node* FindVar(const std::wstring& name) const;
    void AppendVar(const std::wstring& name, const std::string& text);

    Poco::AutoPtr<Poco::XML::Document> m_Doc;
    Poco::XML::Node* m_Node;
};

} // namespace XML
} // namespace VUD
} // namespace Corvanta
