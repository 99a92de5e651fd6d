#pragma once
// A shared XML document of the conversion engine (options files, templates).
// Copies share one DOM.

#include "converter/XML/Node.h"

#include <string>

namespace Corvanta {
namespace VUD {
namespace XML {

class Doc {
public:
    Doc();
    // A new document holding one empty root element `rootName` with
    // xml:lang="en-CA".
    explicit Doc(const std::wstring& rootName);
    // Parses XML text.
    explicit Doc(const std::string& xmlText);
    // Reads and parses the file at `filePath`; the number only selects this form.
    Doc(const std::wstring& filePath, unsigned);
    explicit Doc(const Poco::AutoPtr<Poco::XML::Document>& doc);
    Doc(const Doc& other);
    Doc& operator=(const Doc& other);
    virtual ~Doc();

    // Parse errors are ERR_WRONG_FORMAT; the held document stays as it was.
    void Load(const std::string& xmlText);
    void Load(const std::wstring& filePath);

    bool IsValid() const;

    // Serialises: XML declaration, one tab per level, CR LF line ends.
    void Save(std::string& xmlText) const;
    // Writes a new file; an existing path (file or folder) is refused with
    // ERR_WRONG_PARAM and left as it was.
    void Save(const std::wstring& filePath) const;

    // The first child element of the document, or an invalid node.
    Node GetRootNode() const;

private:
    Poco::AutoPtr<Poco::XML::Document> m_Doc;
};

} // namespace XML

// Escapes & < > ' and " for XML text assembled by hand.
std::string ToXMLFriendlyString(const std::string& s);

} // namespace VUD
} // namespace Corvanta
