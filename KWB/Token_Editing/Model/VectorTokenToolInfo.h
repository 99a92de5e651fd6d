#pragma once
// The record of a path that a vector-drawing tool hands to the page
// (KWB::PdfPage::CreateVectorToken): the kind of token (the page makes a
// vector token for the kinds 1 to 6 only) and the path, subpath by subpath,
// in the page's user space with y pointing down.

#include "KWB/Token_Editing/Model/SubpathInfo.h"
#include "KWB/Token_Editing/Model/ToolInfo.h"

#include <QList>
#include <QtGlobal>

#include <memory>

namespace Corvanta {
namespace KWB {

class VectorTokenToolInfo : public ToolInfo {
public:
    enum VectorTokenTemplate : quint32 {
        NoTemplate = 0,
        LineTemplate = 1,
        PolylineTemplate = 2,
        CircleTemplate = 3,
        TriangleTemplate = 4,
        RectangleTemplate = 5,
        FreePathTemplate = 6,
    };

    VectorTokenTemplate templateKind = NoTemplate;
    QList<SubpathInfoPtr> subpaths;
};

using VectorTokenToolInfoPtr = std::shared_ptr<VectorTokenToolInfo>;

} // namespace KWB
} // namespace Corvanta
