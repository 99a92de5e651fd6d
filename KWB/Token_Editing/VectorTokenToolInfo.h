#pragma once
// The record of a path that a vector-drawing tool hands to the page
// (KWB::PdfPage::CreateVectorToken): the kind of token (1 to 6 ask the page
// for a vector token) and the path, subpath by subpath.

#include "KWB/Token_Editing/SubpathInfo.h"
#include "KWB/Token_Editing/ToolInfo.h"

#include <QList>
#include <QtGlobal>

#include <memory>

namespace Corvanta {
namespace KWB {

class VectorTokenToolInfo : public ToolInfo {
public:
    using VectorTokenTemplate = quint32;

    VectorTokenTemplate templateKind = 0;
    QList<SubpathInfoPtr> subpaths;
};

using VectorTokenToolInfoPtr = std::shared_ptr<VectorTokenToolInfo>;

} // namespace KWB
} // namespace Corvanta
