#pragma once
// The structure of the custom spreadsheet mode as it stood before an edit
// that may have to be undone: the whole document's structures (the engine's
// template form of them) and a reading of the page's range to tell whether
// anything changed.

#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class CECDocConverter;

namespace CEC {

struct PageStructureSnapshot {
    std::unique_ptr<VUD::XML::Doc> file;
    VUD::XML::Node root;
    QString reading;
    quint64 rowCount = 0;
};

// Sections, column lines and types, row settings and row lines, header and
// footer of the page's range, one line of text.
QString ReadPageStructure(BasicConversionPage& page, CECDocConverter* converter, quint32 pageNo);

// Null when the structures cannot be saved.
std::unique_ptr<PageStructureSnapshot> TakeStructureSnapshot(BasicConversionDocument& doc, BasicConversionPage& page,
                                                             CECDocConverter* converter, quint32 pageNo);

// Puts the structures back when the page's range differs from the snapshot;
// true when it did so.
bool RestoreStructureSnapshot(const PageStructureSnapshot& snapshot, BasicConversionDocument& doc,
                              BasicConversionPage& page, CECDocConverter* converter, quint32 pageNo);

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
