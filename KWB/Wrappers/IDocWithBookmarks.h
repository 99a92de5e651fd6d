#pragma once
// What the bookmarks panel asks of an open document.
#include "KWB/Model/Error.h"

#include <QVector>

namespace Corvanta {
namespace KWB {

class BookmarkItemModel;

class IDocWithBookmarks {
public:
    virtual ~IDocWithBookmarks() = default;
    // One new model per top-level bookmark, in file order, each a child of
    // the document; empty on failure, `error` filled when given.
    virtual QVector<BookmarkItemModel*> GetBookmarks(Error* error) const = 0;
};

} // namespace KWB
} // namespace Corvanta
