/*
 * Wraps Poco's DOM so that settings can be built, read and saved through two small handles. A Doc
 * comes from a root name, a file or text; GetRootNode gives the first Node, and GetNode and
 * AddNode lead down from there. The typed GetVar and AddVar overloads convert between values and
 * text, then share FindText and AppendVar. Public Node operations go through CheckValid first,
 * because those two helpers use the pointers unchecked. A failed lookup gives an invalid Node
 * instead of throwing, so test IsValid before taking the next step down.
 */
#include "KWB/Options/Model/XMLDoc.h"

#include "KWB/Model/Error.h"
#include "converter/XML/DOMCore.h"
#include "platform/UserFiles/NewFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace Corvanta {
namespace KWB {
namespace XML {

namespace {

// A name or value as the XML library takes it: UTF-8, ending at a first NUL.
std::string ToLibraryText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData());
}

// The length is passed, so unlike the way in, a NUL inside the text does not cut it short.
QString FromLibraryText(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// ---- Doc --------------------------------------------------------------------

Doc::Doc(const QString& rootName)
{
    // AutoPtr takes over the reference that new and createElement hand out; appendChild adds the
    // tree's own, so the root outlives its local pointer.
    Poco::AutoPtr<Poco::XML::Document> document = new Poco::XML::Document;
    Poco::AutoPtr<Poco::XML::Element> root = document->createElement(ToLibraryText(rootName));
    root->setAttribute("xml:lang", "en-CA");
    document->appendChild(root);
    m_document = document;
}

Doc::Doc(const QString& filePath, int)
{
    // A directory passes this test but fails to open below, which gives the same error code.
    if (filePath.isEmpty() || !QFileInfo::exists(filePath))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const QByteArray bytes = file.readAll();
    file.close();
    // The text ends at a first NUL byte; the parser's exceptions pass on.
    Poco::AutoPtr<Poco::XML::Document> document = Common::DOM::Parse(std::string(bytes.constData()));
    if (document.isNull())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    m_document = document;
}

Doc::Doc(const Poco::AutoPtr<Poco::XML::Document>& document) : m_document(document) {}

// Passing the size lets the parser see bytes after a NUL, where the file constructor would
// silently drop them.
Doc Doc::Parse(const QByteArray& text)
{
    Poco::AutoPtr<Poco::XML::Document> document =
        Common::DOM::Parse(std::string(text.constData(), static_cast<std::size_t>(text.size())));
    if (document.isNull())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return Doc(document);
}

Doc::Doc(const Doc& other) = default;

Doc& Doc::operator=(const Doc& other) = default;

Doc::~Doc() = default;

bool Doc::IsValid() const
{
    return !m_document.isNull();
}

void Doc::Save(const QString& filePath) const
{
    if (m_document.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // exists() follows links and is false for a dangling one, so the link itself needs its own
    // test.
    if (filePath.isEmpty() || QFileInfo::exists(filePath) || QFileInfo(filePath).isSymLink())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::string bytes = Common::DOM::Serialize(m_document);
    Platform::NewFileStep failed = Platform::NewFileStep::None;
    const int err = Platform::WriteNewFile(QFile::encodeName(filePath).toStdString(), bytes, failed);
    if (err == 0)
        return;
    // A path that passed the check above can still fail at the Exists or Create step; it then gets
    // the same code as a refused path. Failures at other steps count as I/O errors, and err
    // travels along in both cases.
    switch (failed) {
    case Platform::NewFileStep::Exists:
    case Platform::NewFileStep::Create:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, err);
    default:
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    }
}

QByteArray Doc::ToText() const
{
    if (m_document.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const std::string bytes = Common::DOM::Serialize(m_document);
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

Node Doc::GetRootNode() const
{
    if (m_document.isNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Poco::XML::Element* root = Common::DOM::FirstChildElement(m_document);
    return root != nullptr ? Node(m_document, root) : Node();
}

// ---- Node -------------------------------------------------------------------

Node::Node() : m_node(nullptr) {}

// The node pointer is borrowed and takes no reference: it must belong to `document`, whose
// reference keeps the tree alive.
Node::Node(const Poco::AutoPtr<Poco::XML::Document>& document, Poco::XML::Node* node)
    : m_document(document), m_node(node)
{
}

Node::Node(const Node& other) = default;

Node& Node::operator=(const Node& other) = default;

Node::~Node() = default;

bool Node::IsValid() const
{
    return !m_document.isNull() && m_node != nullptr;
}

// The caller passes its own position, so the error names the operation that was called and not
// this helper.
void Node::CheckValid(const char* function, unsigned line) const
{
    if (!IsValid())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
}

Node Node::GetNode(const QString& name) const
{
    CheckValid(CORVANTA_HERE);
    Poco::XML::Element* child = Common::DOM::FirstChildElement(m_node, ToLibraryText(name));
    return child != nullptr ? Node(m_document, child) : Node();
}

Node Node::AddNode(const QString& name)
{
    CheckValid(CORVANTA_HERE);
    return Node(m_document, Common::DOM::AppendElement(*m_document, *m_node, ToLibraryText(name)));
}

// The node must already be checked. An empty element counts as found and gives empty text.
// innerText joins the text of nested elements too: <a>1<b>2</b></a> reads as "12".
bool Node::FindText(const QString& name, QString& text) const
{
    Poco::XML::Element* child = Common::DOM::FirstChildElement(m_node, ToLibraryText(name));
    if (child == nullptr)
        return false;
    text = FromLibraryText(child->innerText());
    return true;
}

bool Node::GetVar(const QString& name, QString& value) const
{
    CheckValid(CORVANTA_HERE);
    return FindText(name, value);
}

bool Node::GetVar(const QString& name, int& value) const
{
    CheckValid(CORVANTA_HERE);
    QString text;
    if (!FindText(name, text))
        return false;
    bool ok = false;
    // The value is overwritten even on failure: "1.5" or "3000000000" gives 0 and false, so a
    // default stored there beforehand is lost.
    value = text.toInt(&ok, 10);
    return ok;
}

bool Node::GetVar(const QString& name, bool& value) const
{
    CheckValid(CORVANTA_HERE);
    QString text;
    if (!FindText(name, text))
        return false;
    return Common::DOM::ParseBool(text.toStdString(), value);
}

bool Node::GetVar(const QString& name, double& value) const
{
    CheckValid(CORVANTA_HERE);
    QString text;
    if (!FindText(name, text))
        return false;
    bool ok = false;
    value = text.toDouble(&ok); // QString::toDouble reads the "C" locale
    return ok;
}

// The node must already be checked. Adding a name twice keeps both elements, and GetVar reads the
// first: after adding 1 and then 2, it gives 1.
void Node::AppendVar(const QString& name, const QString& text)
{
    Common::DOM::AppendTextElement(*m_document, *m_node, ToLibraryText(name), ToLibraryText(text));
}

void Node::AddVar(const QString& name, const QString& value)
{
    CheckValid(CORVANTA_HERE);
    AppendVar(name, value);
}

void Node::AddVar(const QString& name, int value)
{
    CheckValid(CORVANTA_HERE);
    AppendVar(name, QString::fromStdString(Common::DOM::FormatNumber(value)));
}

void Node::AddVar(const QString& name, bool value)
{
    CheckValid(CORVANTA_HERE);
    AppendVar(name, QString::fromStdString(Common::DOM::FormatBool(value)));
}

void Node::AddVar(const QString& name, double value)
{
    CheckValid(CORVANTA_HERE);
    AppendVar(name, QString::fromStdString(Common::DOM::FormatNumber(value)));
}

QString Node::GetName() const
{
    CheckValid(CORVANTA_HERE);
    return FromLibraryText(m_node->nodeName());
}

// The result shares this node's DOM, so saving it writes the whole document, not just this
// subtree.
Doc Node::GetDoc() const
{
    CheckValid(CORVANTA_HERE);
    return Doc(m_document);
}

Node GetSettingsSection(const Doc& doc, const QString& section)
{
    const Node root = doc.GetRootNode();
    // Validity is tested first because GetName throws on an invalid node, as GetNode does below. A
    // Doc without a document still throws, from GetRootNode.
    if (!root.IsValid() || root.GetName() != QLatin1String("KWB"))
        return Node();
    const Node options = root.GetNode(QStringLiteral("Options"));
    return options.IsValid() ? options.GetNode(section) : Node();
}

} // namespace XML
} // namespace KWB
} // namespace Corvanta
