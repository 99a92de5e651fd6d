#pragma once
// The XML handling shared by the conversion engine's and the PDF-creation
// engine's document wrappers: parsing and writing whole documents over POCO's
// DOM, finding and appending elements, and the text forms of typed values.
// Each engine keeps its own interface and error reporting over it; this core
// speaks only POCO's exceptions and plain results. Header-only, so that each
// engine's library carries it without linking the other's.
//
// The text form written is UTF-8 with an XML declaration, one element per
// line indented by one tab per level, attributes sorted by name, an element
// holding only text on one line, an element without content as an
// empty-element tag, and CR LF after every line. The writer refuses (with
// Poco::XML::XMLException) text holding a control character other than tab,
// line feed and carriage return, since no XML reader would take it back.

#include "DOD/Util/Locale.h"
#include "DOD/Util/StringConv.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Attr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Text.h>
#include <Poco/XML/XMLWriter.h>

#include <cstdio>
#include <new>
#include <sstream>
#include <string>

namespace Corvanta {
namespace Common {
namespace DOM {

using DocumentPtr = Poco::AutoPtr<Poco::XML::Document>;

// Parses XML text with the parser's defaults (external entities are not
// resolved). Malformed text throws Poco::Exception.
inline DocumentPtr Parse(const std::string& text)
{
    Poco::XML::DOMParser parser;
    return parser.parseMemory(text.data(), text.size());
}

// Writes the whole document (or any node) in the text form above. Memory
// that runs out while it is written is thrown as std::bad_alloc: the
// writer's string stream keeps only its bad state, and the text would come
// back cut short.
inline std::string Serialize(const Poco::XML::Node* node)
{
    Poco::XML::DOMWriter writer;
    writer.setOptions(Poco::XML::XMLWriter::WRITE_XML_DECLARATION | Poco::XML::XMLWriter::PRETTY_PRINT);
    writer.setNewLine(Poco::XML::XMLWriter::NEWLINE_CRLF);
    writer.setIndent("\t");
    std::ostringstream out;
    writer.writeNode(out, node);
    // A string stream goes bad only for the memory it could not get.
    if (!out.good())
        throw std::bad_alloc();
    return out.str();
}

// The first direct child of `parent` that is an element named exactly `name`
// (byte comparison), in document order; null when there is none.
inline Poco::XML::Element* FirstChildElement(const Poco::XML::Node* parent, const std::string& name)
{
    for (Poco::XML::Node* child = parent->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == Poco::XML::Node::ELEMENT_NODE && child->nodeName() == name)
            return static_cast<Poco::XML::Element*>(child);
    }
    return nullptr;
}

// The first direct child of `parent` that is an element, whatever its name.
inline Poco::XML::Element* FirstChildElement(const Poco::XML::Node* parent)
{
    for (Poco::XML::Node* child = parent->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == Poco::XML::Node::ELEMENT_NODE)
            return static_cast<Poco::XML::Element*>(child);
    }
    return nullptr;
}

// Appends a new empty element `name` as the last child of `parent`; the
// document owns it.
inline Poco::XML::Element* AppendElement(Poco::XML::Document& doc, Poco::XML::Node& parent, const std::string& name)
{
    Poco::AutoPtr<Poco::XML::Element> element = doc.createElement(name);
    parent.appendChild(element);
    return element.get();
}

// Appends an element `name` whose only content is one text node `text` (an
// empty text writes as an empty-element tag). An existing element of that
// name is never replaced.
inline Poco::XML::Element* AppendTextElement(Poco::XML::Document& doc, Poco::XML::Node& parent, const std::string& name,
                                             const std::string& text)
{
    Poco::XML::Element* element = AppendElement(doc, parent, name);
    Poco::AutoPtr<Poco::XML::Text> content = doc.createTextNode(text);
    element->appendChild(content);
    return element;
}

// Removes every attribute of `element`.
inline void RemoveAttributes(Poco::XML::Element& element)
{
    Poco::AutoPtr<Poco::XML::NamedNodeMap> attributes = element.attributes();
    while (attributes->length() > 0)
        element.removeAttributeNode(static_cast<Poco::XML::Attr*>(attributes->item(0)));
}

// Text forms of typed values, the same in every settings file of the system.

// A number as the stream writes it in the "C" locale: an integer as an
// optional "-" and digits, without grouping; a real number in the default
// format of six significant digits, in exponent form when very large or small
// (0.5, 612, 1.23457e+06, 1e-07).
template <typename Number> std::string FormatNumber(Number value)
{
    std::ostringstream out;
    DOD::Util::ImbueClassicLocale(out);
    out << value;
    return out.str();
}

inline std::string FormatBool(bool value)
{
    return value ? "true" : "false";
}

// "true" or "false" in any letter case, or exactly "1" or "0"; anything else
// (blanks included) is no truth value and leaves `value` alone.
inline bool ParseBool(const std::string& text, bool& value)
{
    if (text == "1" || DOD::Util::EqualNoCaseASCII(text, std::string("true"))) {
        value = true;
        return true;
    }
    if (text == "0" || DOD::Util::EqualNoCaseASCII(text, std::string("false"))) {
        value = false;
        return true;
    }
    return false;
}

// A colour held as 0x00BBGGRR is written as the six lower-case hexadecimal
// digits RRGGBB. Bits above the 24 colour bits are no part of a colour and
// are not written.
inline std::string FormatColor(unsigned long value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", unsigned(value & 0xFF), unsigned((value >> 8) & 0xFF),
                  unsigned((value >> 16) & 0xFF));
    return text;
}

// Exactly six hexadecimal digits RRGGBB, in either letter case, give
// 0x00BBGGRR; anything else leaves `value` alone.
inline bool ParseColor(const std::string& text, unsigned long& value)
{
    if (text.size() != 6)
        return false;
    unsigned long rgb = 0;
    for (char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return false;
        rgb = rgb * 16 + digit;
    }
    value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

} // namespace DOM
} // namespace Common
} // namespace Corvanta
