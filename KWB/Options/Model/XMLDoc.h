#pragma once
// The small XML document model of the application's own settings files: a
// document with one root element, elements found and added by name, and
// typed values kept as child elements whose text is the value. Copies of a
// document or a node share one DOM; a node keeps its document alive. Names and
// values cross as UTF-8 and end at a first NUL character.
//
// Failures of the model itself are thrown as KWB::Error; errors of the XML
// library (text that is not well-formed) pass as its own exceptions.

#include <Poco/AutoPtr.h>

#include <QByteArray>
#include <QString>

namespace Poco {
namespace XML {
class Document;
class Node;
} // namespace XML
} // namespace Poco

namespace Corvanta {
namespace KWB {
namespace XML {

class Node;

class Doc {
public:
    // A new document whose root element `rootName` carries xml:lang="en-CA".
    explicit Doc(const QString& rootName);
    // Loads the file at `filePath`, up to a first NUL byte; the number only
    // selects this form. ERR_WRONG_PARAM when there is no readable file.
    Doc(const QString& filePath, int);
    explicit Doc(const Poco::AutoPtr<Poco::XML::Document>& document);
    // Parses `text` whole (a NUL byte is no part of XML text); the parser's
    // exceptions pass on.
    static Doc Parse(const QByteArray& text);
    Doc(const Doc& other);
    Doc& operator=(const Doc& other);
    virtual ~Doc();

    bool IsValid() const;
    // Writes the document as a new file: UTF-8 with a declaration, one tab per
    // level, CR LF after every line. An existing path is refused with
    // ERR_WRONG_PARAM and left as it is; a failed write is ERR_FILE_IO and
    // leaves no file behind.
    void Save(const QString& filePath) const;
    // The text Save writes; ERR_OBJECT_NOT_FOUND without a document.
    QByteArray ToText() const;
    // The first child element of the document, or an invalid node.
    Node GetRootNode() const;

private:
    Poco::AutoPtr<Poco::XML::Document> m_document;
};

class Node {
public:
    Node();
    Node(const Poco::AutoPtr<Poco::XML::Document>& document, Poco::XML::Node* node);
    Node(const Node& other);
    Node& operator=(const Node& other);
    virtual ~Node();

    bool IsValid() const;

    // Every operation below throws ERR_OBJECT_NOT_FOUND on an invalid node.

    // The first direct child element named exactly `name`, or an invalid node.
    Node GetNode(const QString& name) const;
    // Appends a new empty child element.
    Node AddNode(const QString& name);

    // Read the first child element `name`; false, the value left alone, when
    // there is none. A number that does not read gives 0 and false; a text
    // that is not true, false, 1 or 0 (in any case) leaves a bool alone.
    bool GetVar(const QString& name, QString& value) const;
    bool GetVar(const QString& name, int& value) const;
    bool GetVar(const QString& name, bool& value) const;
    bool GetVar(const QString& name, double& value) const;

    // Append a child element `name` holding the value's text; nothing is
    // ever replaced.
    void AddVar(const QString& name, const QString& value);
    void AddVar(const QString& name, int value);
    void AddVar(const QString& name, bool value);
    void AddVar(const QString& name, double value);
    // A literal is text, not a truth value.
    void AddVar(const QString& name, const char* value) { AddVar(name, QString::fromUtf8(value)); }

    QString GetName() const;
    Doc GetDoc() const;

private:
    void CheckValid(const char* function, unsigned line) const;
    // The text of the first child element `name`; false when there is none.
    bool FindText(const QString& name, QString& text) const;
    void AppendVar(const QString& name, const QString& text);

    Poco::AutoPtr<Poco::XML::Document> m_document;
    Poco::XML::Node* m_node;
};

// The element Options/`section` of a settings file whose root is "KWB"; an
// invalid node when the document has no such element.
Node GetSettingsSection(const Doc& doc, const QString& section);

} // namespace XML
} // namespace KWB
} // namespace Corvanta
