// The XML element of the engine's documents and the template formats read
// from it, apart from the rest of the class so that a program that never
// reads or writes XML does not link the XML library.

#include "converter/Document.h"

#include "converter/Error.h"

namespace Corvanta {
namespace VUD {

XML::Doc Document::CreateVUDDocAndNode(XML::Node& root)
{
    XML::Doc doc(L"VUD");
    root = doc.GetRootNode();
    root.AddAttribute(L"Version", L"8.0");
    return doc;
}

XML::Node Document::CreateVUDNode(XML::Node& parent)
{
    XML::Node node = parent.AddNode(L"VUD");
    node.AddAttribute(L"Version", L"8.0");
    return node;
}

XML::Node Document::ReadVUDNode(const XML::Doc& doc)
{
    XML::Node root = doc.GetRootNode();
    GetTemplateFormat(root);
    return root;
}

Document::TemplateFormat Document::GetTemplateFormat(const XML::Node& root)
{
    const std::wstring name = root.GetName();
    if (name == L"Template")
        return TF_7_0_CL;
    if (name == L"Quorlan") {
        if (root.GetNode(L"Parameters").IsValid())
            return TF_7_0_Server;
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    if (name == L"VUD") {
        std::wstring version;
        if (root.GetAttribute(L"Version", version) && version == L"8.0")
            return TF_8_0;
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
