#pragma once
// The conversion document.

#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

namespace Corvanta {
namespace VUD {

class Document {
public:
    // The dialect of a settings or template document, by its root element.
    enum TemplateFormat {
        TemplateFormat_7_0_CL = 1,     // root "Template"
        TemplateFormat_7_0_Server = 2, // root "Quorlan" with a child "Parameters"
        TemplateFormat_8_0 = 3,        // root "VUD", attribute Version "8.0"
    };

    // A new document with the root "VUD" (Version "8.0"); `root` is set to it.
    static XML::Doc CreateVUDDocAndNode(XML::Node& root);
    // The root element of `doc` after the format check.
    static XML::Node ReadVUDNode(const XML::Doc& doc);
    // ERR_WRONG_FORMAT for any root that is none of the three dialects.
    static TemplateFormat GetTemplateFormat(const XML::Node& root);
};

} // namespace VUD
} // namespace Corvanta
