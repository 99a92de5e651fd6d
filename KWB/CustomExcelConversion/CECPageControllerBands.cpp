// The header and footer bands of the custom spreadsheet page controller.

#include "KWB/CustomExcelConversion/CECPageController.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QTransform>

namespace Corvanta {
namespace KWB {

// Creates, places, shows and hides the header and footer bands of a page item and writes their use
// and position to the page. The paired header and footer entry points pass a `header` flag to
// shared helpers: ShowBand for visibility, SwitchBandOn for turning a band on at a position,
// StoreBandPosition for a move and PlaceBand for the layout of a new item. ShowBand and
// StoreBandPosition change the page first and then walk the controllers of the page range. The
// band pointers are QPointers and may be null, so each use checks them.
void CECPageController::SetHeaderVisible(bool visible)
{
    if (m_headerItem)
        m_headerItem->setVisible(visible);
}

void CECPageController::SetFooterVisible(bool visible)
{
    if (m_footerItem)
        m_footerItem->setVisible(visible);
}

// The rotation is read from this controller's own page, not from the page that started a range
// walk, so each band is laid out by the rotation of the page it lies on.
void CECPageController::AddBandItemView(bool header, qreal pos)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    const quint32 rotation = page->GetVUDRotation(&error);
    if (CEC::Failed(&error))
        return;
    KWB_LOG << Message("vudRotation: ") << Message(rotation);
    PlaceBand(header, rotation, pos);
    KWB_LOG << Message("end");
}

void CECPageController::AddHeaderItemView(qreal pos)
{
    AddBandItemView(true, pos);
}

void CECPageController::AddFooterItemView(qreal pos)
{
    AddBandItemView(false, pos);
}

void CECPageController::HeaderPositioning(quint32 vudRotation, qreal headerPosInUserSpace)
{
    PlaceBand(true, vudRotation, headerPosInUserSpace);
}

void CECPageController::FooterPositioning(quint32 vudRotation, qreal footerPosInUserSpace)
{
    PlaceBand(false, vudRotation, footerPosInUserSpace);
}

// `pos` is a user-space y at 0 and 180 degrees and a user-space x at 90 and 270. A replaced band
// takes its signal connections with it, so they are made anew for the item created here.
void CECPageController::PlaceBand(bool header, quint32 vudRotation, qreal pos)
{
    QPointer<CECHeaderFooterItemView>& band = header ? m_headerItem : m_footerItem;
    // A band made for the same rotation is left untouched: `pos` matters only when an item is
    // about to be created. Moves of an existing band go through StoreBandPosition.
    if (band && band->InitialVUDRotation() == vudRotation)
        return;
    // Checked before the old band is deleted, so an unsupported rotation leaves the present band
    // as it was.
    if (!m_item || !(vudRotation == 0 || vudRotation == 90 || vudRotation == 180 || vudRotation == 270))
        return;
    const QRectF r = m_item->boundingRect();
    const bool straight = vudRotation == 0 || vudRotation == 180;
    const double m = straight ? m_item->MapFromUserSpace(QPointF(0, pos)).y() : m_item->MapFromUserSpace(QPointF(pos, 0)).x();
    // The band's area on the page item; the header covers the start of the
    // text, the footer its end.
    const bool startSide = header == (vudRotation == 0 || vudRotation == 90);
    // Example: at 180 degrees `startSide` is false for the header, so with `m` at 700 on an item
    // reaching from 0 to 800 the header covers 700 to 800; a footer with the same `m` would cover
    // 0 to 700.
    QRectF area;
    QPointF corner;
    double angle = 0;
    switch (vudRotation) {
    case 0:
    case 180:
        area = startSide ? QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), m))
                         : QRectF(QPointF(r.left(), m), QPointF(r.right(), r.bottom()));
        corner = r.bottomRight();
        angle = vudRotation == 180 ? -180 : 0;
        break;
    default:
        area = startSide ? QRectF(QPointF(r.left(), r.top()), QPointF(m, r.bottom()))
                         : QRectF(QPointF(m, r.top()), QPointF(r.right(), r.bottom()));
        corner = vudRotation == 90 ? r.bottomLeft() : r.topRight();
        angle = vudRotation == 90 ? -90 : -270;
        break;
    }
    delete band.data();
    auto* created = new CECHeaderFooterItemView(vudRotation, header ? CEC::Header : CEC::Footer, m_item,
                                                m_item->GetLayer(MainDocViewPageItem::CECHeaderFooterLayer));
    band = created;
    // The corner is mapped while the transform is still the identity. QTransform applies the
    // rotation to a point before the translation, so a band whose rectangle starts at 0, 0 turns
    // about its own origin, which then lands on the chosen page corner.
    if (vudRotation != 0) {
        created->setTransform(QTransform());
        const QPointF k = created->mapFromItem(m_item, corner);
        const QPointF b = created->boundingRect().topLeft();
        QTransform transform;
        transform.translate(k.x() - b.x(), k.y() - b.y());
        transform.rotate(angle, Qt::ZAxis);
        created->setTransform(transform, true);
    }
    // This must follow the transform, because the rectangle is wanted in the band's own, possibly
    // turned, coordinates. normalized() covers a position mapped beyond the page item, which would
    // give a negative width or height.
    created->SetBoundingRect(created->mapRectFromItem(m_item, area.normalized()));
    if (header) {
        connect(created, &CECHeaderFooterItemView::HeaderPositionChangeRequest, this,
                &CECPageController::SetHeaderPositionRequest);
        connect(created, &CECHeaderFooterItemView::DisableHeaderRequest, this, &CECPageController::DisableHeaderRequest);
    } else {
        connect(created, &CECHeaderFooterItemView::FooterPositionChangeRequest, this,
                &CECPageController::SetFooterPositionRequest);
        connect(created, &CECHeaderFooterItemView::DisableFooterRequest, this, &CECPageController::DisableFooterRequest);
    }
}

void CECPageController::ShowBand(bool header, bool show, bool updatePreview)
{
    KWB_LOG;
    const auto page = Page();
    if (!page || !m_item)
        return;
    KWB::Error error;
    if (header)
        m_item->SetUseHeader(show, &error);
    else
        m_item->SetUseFooter(show, &error);
    if (CEC::Failed(&error))
        Signal(error);
    // A failed use flag is reported but does not end the call; without the clearing it would be
    // taken for a failure of the range read.
    error.Clear();
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error)) {
        // The range read names no pages: nothing is walked.
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    if (show) {
        ForEachControllerOfRange(range, [&](CECPageController* controller) {
            CECHeaderFooterItemView* band = header ? controller->m_headerItem.data() : controller->m_footerItem.data();
            if (band) {
                band->show();
                return;
            }
            // The position comes from the page that got the request, so new bands across the range
            // start at one user-space value. A failed read skips this page and the walk goes on.
            KWB::Error read;
            const int pos = header ? page->GetHeaderPos(&read) : page->GetFooterPos(&read);
            if (CEC::Failed(&read)) {
                Signal(read);
                return;
            }
            controller->AddBandItemView(header, pos);
        });
        if (CECDocController* docController = DocController())
            docController->SetTool(docController->GetCurrentTool());
    } else {
        // Hidden rather than deleted: StoreBandPosition moves hidden bands too, so a later show()
        // needs no new position.
        ForEachControllerOfRange(range, [&](CECPageController* controller) {
            if (CECHeaderFooterItemView* band = header ? controller->m_headerItem.data() : controller->m_footerItem.data())
                band->hide();
        });
    }
    if (updatePreview && PreviewVisible())
        RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

void CECPageController::ShowHeader(bool show, bool updatePreview)
{
    ShowBand(true, show, updatePreview);
}

void CECPageController::ShowFooter(bool show)
{
    ShowBand(false, show, true);
}

void CECPageController::DisableHeaderRequest()
{
    ShowHeader(false, true);
}

void CECPageController::DisableFooterRequest()
{
    ShowFooter(false);
}

// int() cuts towards zero: a position of 71.9 is stored as 71, while the item created here is
// placed at 71.9.
void CECPageController::SwitchBandOn(bool header, qreal pos)
{
    KWB_LOG;
    const auto page = Page();
    if (!page || !m_item)
        return;
    if (header) {
        m_item->SetUseHeader(true, nullptr);
        page->SetHeaderPos(int(pos), nullptr);
    } else {
        m_item->SetUseFooter(true, nullptr);
        page->SetFooterPos(int(pos), nullptr);
    }
    AddBandItemView(header, pos);
    if (PreviewVisible())
        RefreshRangePreview(page->GetRange(nullptr));
    KWB_LOG << Message("end");
}

void CECPageController::AddNewHeaderRequest(qreal headerPosInUserSpace)
{
    SwitchBandOn(true, headerPosInUserSpace);
}

void CECPageController::AddNewFooterRequest(qreal footerPosInUserSpace)
{
    SwitchBandOn(false, footerPosInUserSpace);
}

void CECPageController::StoreBandPosition(bool header, qreal pos)
{
    KWB_LOG;
    const auto page = Page();
    if (!page)
        return;
    KWB::Error error;
    if (header)
        page->SetHeaderPos(int(pos), &error);
    else
        page->SetFooterPos(int(pos), &error);
    if (CEC::Failed(&error)) {
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    const CEC::PageRange range = page->GetRange(&error);
    if (CEC::Failed(&error)) {
        Signal(error);
        KWB_LOG << Message("end-err");
        return;
    }
    // The header ends at `pos`, so its bottom moves; the footer begins there, so its top moves.
    // Pages without the band are skipped, and ShowBand later builds theirs from the stored
    // position.
    ForEachControllerOfRange(range, [&](CECPageController* controller) {
        if (header && controller->m_headerItem)
            controller->m_headerItem->SetBottom(pos);
        else if (!header && controller->m_footerItem)
            controller->m_footerItem->SetTop(pos);
    });
    if (PreviewVisible())
        RefreshRangePreview(range);
    KWB_LOG << Message("end");
}

void CECPageController::SetHeaderPositionRequest(qreal headerPosInUserSpace)
{
    StoreBandPosition(true, headerPosInUserSpace);
}

void CECPageController::SetFooterPositionRequest(qreal footerPosInUserSpace)
{
    StoreBandPosition(false, footerPosInUserSpace);
}

} // namespace KWB
} // namespace Corvanta
