#pragma once
// One element of a PDF-creation XML document (see XMLDocument.h), with the
// typed values the settings files store as child elements.
//
// A node shares the document it belongs to, so the document stays alive as
// long as any node of it does. Names are byte strings; text in the document is
// UTF-8, and wide strings pass to and from it as NUL-terminated UTF-8, so a
// wide value ends at its first NUL character.
//
// Text forms of the values: an int in decimal ("C" locale); a bool as "true"
// or "false" (read: either in any letter case, or "1" or "0"); a double in the
// stream's default six-digit form ("C" locale); a byte string as it is; a wide
// string as UTF-8; a colour 0x00BBGGRR as the six hexadecimal digits RRGGBB.
// Numbers are read with the engine's "C" locale (ERR_NOT_INITIALIZED before the
// engine is started); leading blanks and a sign are accepted, trailing
// characters are not, an empty text reads as 0, and integers beyond 32 bits
// saturate.
//
// Nothing here catches: an operation on a node without document or element
// throws Poco::NullPointerException, other refusals of the DOM its own
// exception, and text that is not UTF-8 PCR::Error ERR_WRONG_PARAM.

#include <Poco/AutoPtr.h>

#include <memory>
#include <string>

namespace Poco {
namespace XML {
class Document;
class Node;
} // namespace XML
} // namespace Poco

namespace Corvanta {
namespace PCR {

class XMLNode {
public:
    using Ptr = std::shared_ptr<XMLNode>;

    XMLNode();
    XMLNode(const Poco::AutoPtr<Poco::XML::Document>& doc, Poco::XML::Node* node);
    XMLNode(const XMLNode& other);
    virtual ~XMLNode();

    virtual XMLNode& operator=(const XMLNode& other);

    // A document and a node are held.
    virtual bool IsValid() const;

    // The first direct child element named exactly `name`, in document order;
    // empty when there is none.
    virtual Ptr GetNode(const std::string& name) const;
    // Appends a new empty element as the last child.
    virtual Ptr AddNode(const std::string& name);

    // The attribute's value; empty when the node has no such attribute.
    virtual std::wstring GetAttributeValue(const std::string& name) const;
    // Sets the attribute, replacing one of the same name; true.
    virtual bool AddAttribute(const std::string& name, const std::wstring& value);
    // Removes every attribute; false for an invalid node.
    virtual bool ClearAttributes();

    // Appends a child element `name` holding the value's text and returns
    // true. An existing element of that name is never replaced: writing a name
    // twice gives two elements, and reading finds the first.
    virtual bool AddVar(const std::string& name, int value);
    virtual bool AddVar(const std::string& name, bool value);
    virtual bool AddVar(const std::string& name, double value);
    virtual bool AddVar(const std::string& name, const std::string& value);
    virtual bool AddVar(const std::string& name, const std::wstring& value);
    virtual bool AddVar(const std::string& name, unsigned long value);
    // A literal is text, not a truth value.
    bool AddVar(const std::string& name, const char* value) { return AddVar(name, std::string(value)); }
    bool AddVar(const std::string& name, const wchar_t* value) { return AddVar(name, std::wstring(value)); }

    // Reads the text of the first child element `name`. False, `value` left
    // as it was, when there is none or its text is no value of the type.
    virtual bool GetVar(const std::string& name, int& value) const;
    virtual bool GetVar(const std::string& name, bool& value) const;
    virtual bool GetVar(const std::string& name, double& value) const;
    virtual bool GetVar(const std::string& name, std::string& value) const;
    virtual bool GetVar(const std::string& name, std::wstring& value) const;
    virtual bool GetVar(const std::string& name, unsigned long& value) const;

private:
    // The node, or Poco::NullPointerException when there is none.
    Poco::XML::Node& Checked() const;

    Poco::AutoPtr<Poco::XML::Document> m_Doc;
    Poco::XML::Node* m_Node;
};

} // namespace PCR
} // namespace Corvanta
