#pragma once
// The PDF-creation engine's XML document, held in memory: parsed from text,
// turned into text, and reached through its top-level elements. Files, size
// limits and the choice of root element belong to the callers.
//
// The text written is UTF-8: the XML declaration, one element per line
// indented by one tab per level, attributes sorted by name on the start-tag
// line, an element holding only text on one line, an element without content
// as an empty-element tag, and CR LF after every line.

#include "pdfcreator/XML/XMLNode.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace Corvanta {
namespace PCR {

class XMLDocument {
public:
    XMLDocument();
    virtual ~XMLDocument();

    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    // A document is held.
    virtual bool IsValid() const;

    // Parses `text` (external entities are not resolved). On success the new
    // document replaces the held one; on any failure the result is false and
    // the held document stays.
    virtual bool Load(const std::string& text);

    // Replaces `text` by the whole document's text; false on any failure
    // (no document, or text the writer refuses, such as a control character
    // other than tab, line feed and carriage return).
    virtual bool Save(std::string& text);

    // The first top-level element named exactly `name`; empty when there is
    // none, no document, or on any failure.
    virtual XMLNode::Ptr GetNode(const std::string& name);

    // Appends a top-level element `name`; empty when there is no document or
    // on any failure.
    virtual XMLNode::Ptr AddNode(const std::string& name);

private:
    Poco::AutoPtr<Poco::XML::Document> m_Doc;
};

} // namespace PCR
} // namespace Corvanta
