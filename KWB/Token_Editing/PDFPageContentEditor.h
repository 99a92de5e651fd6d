#pragma once
// The token editor of one PDF page.
//
// Placeholder: knows its page item only; the page-content editing component
// fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class PDFPageContentEditor : public QObject {
    Q_OBJECT
public:
    PDFPageContentEditor(MainDocViewPageItem* item, QObject* parent) : QObject(parent), m_item(item) {}
    ~PDFPageContentEditor() override = default;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

private:
    MainDocViewPageItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
