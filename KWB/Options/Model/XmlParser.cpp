#include "KWB/Options/Model/XmlParser.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomText>
#include <QFileDevice>
#include <QStringList>

#include <utility>
#include <vector>

namespace Corvanta {
namespace KWB {

const QString XmlParser::s_numberTagPrefix = QStringLiteral("_number_");

namespace {

const QString kRootName = QStringLiteral("KWBSettings");

// True when every character of `text` is one XML 1.0 can carry.
bool IsXmlText(const QString& text)
{
    const int length = text.size();
    for (int i = 0; i < length; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < 0x20) {
            if (c != 0x09 && c != 0x0A && c != 0x0D)
                return false;
        } else if (c == 0xFFFE || c == 0xFFFF) {
            return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= length || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QString ElementName(const QString& component)
{
    if (!component.isEmpty() && component.at(0).isDigit())
        return XmlParser::s_numberTagPrefix + component;
    return component;
}

QString KeyComponent(const QString& nodeName)
{
    if (nodeName.startsWith(XmlParser::s_numberTagPrefix))
        return nodeName.mid(XmlParser::s_numberTagPrefix.size());
    return nodeName;
}

} // namespace

bool XmlParser::ReadXmlSettingsFile(QIODevice& device, QMap<QString, QVariant>& map)
{
    QDomDocument document;
    // A document that is not well-formed keeps what was built before the
    // fault; its keys are taken as they are.
    document.setContent(&device, false);
    VisitNodeRead(document, document.documentElement(), map);
    return true;
}

bool XmlParser::ParseXmlSettings(const QByteArray& text, QMap<QString, QVariant>& map)
{
    QDomDocument document;
    if (!document.setContent(text, false) || document.documentElement().tagName() != kRootName)
        return false;
    QMap<QString, QVariant> read;
    VisitNodeRead(document, document.documentElement(), read);
    map.swap(read);
    return true;
}

// Walks the tree below the root depth first, in document order, without
// recursion: a text node gives the key made of the components of its
// ancestors below the root.
void XmlParser::VisitNodeRead(const QDomDocument&, const QDomNode& root, QMap<QString, QVariant>& map)
{
    if (root.isNull())
        return;
    QStringList path;
    std::vector<QDomNode> stack;
    stack.push_back(root.firstChild());
    while (!stack.empty()) {
        QDomNode node = stack.back();
        if (node.isNull()) {
            stack.pop_back();
            if (!path.isEmpty() && !stack.empty())
                path.removeLast();
            continue;
        }
        stack.back() = node.nextSibling();
        if (node.isText()) {
            map.insert(path.join(QLatin1Char('/')), QVariant(node.nodeValue()));
        } else if (node.isElement()) {
            path.append(KeyComponent(node.nodeName()));
            stack.push_back(node.firstChild());
        }
    }
}

bool XmlParser::WriteXmlSettingsFile(QIODevice& device, const QMap<QString, QVariant>& map)
{
    QDomDocument document;
    VisitNodeWrite(document, map);
    const QByteArray bytes = document.toByteArray(4);
    if (device.write(bytes) != bytes.size())
        return false;
    // The store commits a file whose buffered tail failed to reach the disk
    // unless the failure shows here.
    if (QFileDevice* file = qobject_cast<QFileDevice*>(&device))
        return file->flush();
    return true;
}

void XmlParser::VisitNodeWrite(QDomDocument& document, const QMap<QString, QVariant>& map)
{
    QDomElement root = document.createElement(kRootName);
    document.appendChild(root);
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const QString text = entry.value().toString();
        // A value XML cannot carry would make the whole file unreadable: that
        // key alone is left out.
        if (!IsXmlText(text))
            continue;
        QDomElement current = root;
        for (const QString& component : entry.key().split(QLatin1Char('/'))) {
            const QString name = ElementName(component);
            QDomElement child = current.firstChildElement(name);
            if (child.isNull()) {
                child = document.createElement(name);
                current.appendChild(child);
            }
            current = child;
        }
        if (!current.hasChildNodes()) {
            current.appendChild(document.createTextNode(text));
        } else {
            QDomNode first = current.firstChild();
            if (first.isText())
                first.setNodeValue(text);
        }
    }
}

} // namespace KWB
} // namespace Corvanta
