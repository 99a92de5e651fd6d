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
        return TemplateFormat_7_0_CL;
    if (name == L"Quorlan") {
        if (root.GetNode(L"Parameters").IsValid())
            return TemplateFormat_7_0_Server;
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    if (name == L"VUD") {
        std::wstring version;
        if (root.GetAttribute(L"Version", version) && version == L"8.0")
            return TemplateFormat_8_0;
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
