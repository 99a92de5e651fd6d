/*
 * Draws one page as a square thumbnail cell and turns mouse input on it into calls on the area or
 * signals. Geometry is worked out in two matching forms: GetRenderSize gives the picture's size in
 * device pixels, and GetImageRect gives its place in item units, both from the crop box and the
 * item's scale. The label and margins keep their size on screen, so wherever item units are used
 * they are divided by the scale. Rotation is applied only in paint, and the menus are built by
 * SetupContextMenu before either is opened.
 */
#include "KWB/PreviewPanel/ThumbnailPageItem.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Dialogs/ExtendPageRangeDialog.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/BasicDocView.h"

#include <QFont>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Rounds a half upward, so 94.5 gives 95.
int RoundHalfUp(double x)
{
    return int(std::floor(x + 0.5));
}

} // namespace

ThumbnailPageItem::ThumbnailPageItem(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                                     QGraphicsItem* parent)
    : BasicPageItem(page, view, parent, MeasuredOnFirstNeed()), ModeObjectItem(modeManager), m_view(view)
{
    // The cell is a square whatever the page's size: the page is measured
    // when its image is first asked for, so that a long document's far
    // thumbnails read nothing of their pages.
    if (page) {
        // Reading the number may throw, and an exception leaving here would abort the making of
        // this cell.
        try {
            m_pageNo = page->GetPageNo();
        } catch (...) {
            // Any failure: the cell has no page number; its picture, asked
            // for later, reports what it meets.
            m_pageNo = 0;
        }
    }
    setFlag(ItemIsSelectable, true);
    // Qt reports scale changes to itemChange only with this flag; without it the label would not
    // be placed anew when the thumbnails change size.
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsFocusable, false);
    m_label = new QGraphicsSimpleTextItem(QString::number(m_pageNo, 10), this);
    // The number keeps its size on screen at any item scale, so UpdateLayout has to convert the
    // label's width into item units.
    m_label->setFlag(ItemIgnoresTransformations, true);
    QFont font = m_label->font();
    font.setPixelSize(GetUIScaledSize(11));
    m_label->setFont(font);
    UpdateLayout();
}

// Members are destroyed in reverse order of declaration, so the actions go before the menus that
// list them; they are taken out of the menus first. Each menu is made together with its actions,
// so a menu that exists implies that its actions do too. If no menu was ever asked for, all
// pointers are null and nothing happens.
ThumbnailPageItem::~ThumbnailPageItem()
{
    if (m_cecMenu) {
        m_cecMenu->removeAction(m_copyStructure.get());
        m_cecMenu->removeAction(m_exclude.get());
    }
    if (m_thumbnailMenu) {
        m_thumbnailMenu->removeAction(m_reduce.get());
        m_thumbnailMenu->removeAction(m_enlarge.get());
    }
}

QRectF ThumbnailPageItem::boundingRect() const
{
    const double side = 150.0 * GetUIScaleFactor();
    return QRectF(0, 0, side, side);
}

// The box is refreshed at each call and returned by reference to the member, so a reference held
// by a caller changes with the next call. Its origin is always 0, 0.
const QRectF& ThumbnailPageItem::CropBox() const
{
    // Only the sides' lengths count here; an unreadable box leaves the cell
    // white.
    const QSizeF sides = MeasuredCropBoxSize();
    m_cropBox = QRectF(0, 0, sides.width(), sides.height());
    return m_cropBox;
}

// Guards the divisions by width and height in GetRenderSize and GetImageRect; the finite test also
// turns away NaN and infinity.
bool ThumbnailPageItem::HasUsableCropBox() const
{
    const QRectF& box = CropBox();
    const double w = box.width(), h = box.height();
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

// The picture must fit a square whose side is the scaled cell less 11 + 16 interface units. With
// factor, scale and pixel ratio 1 that side is 150 - 27 = 123. A page of 612 by 792 is fitted by
// height, 123 / 792, and its width becomes 95.05, so the result is 95 by 123. With a pixel ratio
// of 2 it is 190 by 246. A cell too small to leave any room asks for a single pixel.
QSize ThumbnailPageItem::GetRenderSize() const
{
    if (!HasUsableCropBox())
        return QSize(1, 1);
    const double u = GetUIScaleFactor();
    const double s = scale();
    const double a = boundingRect().height() * s - 11 * u - 16 * u;
    if (!(a > 0) || !std::isfinite(a))
        return QSize(1, 1);
    const QRectF& box = CropBox();
    // Fits by height first; a page that would then be too wide is fitted by width instead, so
    // neither side exceeds the square.
    double k = a / box.height();
    if (box.width() * k > a)
        k = a / box.width();
    const double dpr = GetDevicePixelRatio();
    const double w = box.width() * k * dpr, h = box.height() * k * dpr;
    // A page of extreme proportions still gets at least one pixel each way.
    return QSize(std::max(1, RoundHalfUp(w)), std::max(1, RoundHalfUp(h)));
}

void ThumbnailPageItem::SetRotation(quint16 degrees)
{
    // Only the image turns, inside the square; the item itself stays.
    m_rotation = quint16(degrees % 360);
    update();
}

ThumbnailViewArea* ThumbnailPageItem::Area() const
{
    // Items are made while the area's base is being built: the area is
    // looked up when it is needed, not kept from then.
    return qobject_cast<ThumbnailViewArea*>(m_view.data());
}

// Adds the view's rotation to the page's own; SetRotation brings the sum below 360, so 270 + 180 =
// 450 becomes 90. A missing view or page counts as 0.
void ThumbnailPageItem::UpdateRotation()
{
    const BasicDocView* view = m_view;
    const quint16 viewRotation = view ? view->GetViewRotation() : 0;
    const quint16 pageRotation = GetPage() ? quint16(GetPage()->GetRotation()) : 0;
    SetRotation(quint16(viewRotation + pageRotation));
}

// Must agree with GetRenderSize, or the picture would be resampled when drawn. At scale 2 and
// factor 1 the side is 150 - 5.5 - 8 = 136.5 item units, which is 273 pixels on screen, the same
// as 150 * 2 - 27 there. The picture is centred in that square, which starts 4 interface units
// below the top edge.
QRectF ThumbnailPageItem::GetImageRect() const
{
    if (!HasUsableCropBox())
        return QRectF();
    const QRectF r = boundingRect();
    const double u = GetUIScaleFactor();
    const double s = scale() > 0 ? scale() : 1.0;
    const double a = r.height() - 11 * u / s - 16 * u / s;
    if (!(a > 0))
        return QRectF();
    const QRectF& box = CropBox();
    double k = a / box.height();
    if (box.width() * k > a)
        k = a / box.width();
    const double width = box.width() * k, height = box.height() * k;
    return QRectF((r.width() - width) * 0.5, 4 * u / s + (a - height) * 0.5, width, height);
}

// Draws from back to front: range frame or selection, focus mark, then the picture. A transparent
// range colour means that the page has none; otherwise the range colour replaces the plain
// selection blue, and selection shows as a faint fill inside the frame.
void ThumbnailPageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    const double s = scale() > 0 ? scale() : 1.0;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    if (m_rangeColor != QColor(Qt::transparent)) {
        QColor frame = m_rangeColor;
        frame.setAlpha(191);
        QPen pen(frame, GetUIScaledSize(2), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter->setPen(pen);
        if (m_selected) {
            QColor fill = m_rangeColor;
            fill.setAlpha(64);
            painter->setBrush(fill);
        }
        // The pen is cosmetic and keeps its width on screen, so the inset is divided by the scale.
        // Half the pen's width plus one unit keeps the outline inside the cell; at factor and
        // scale 1 that is 1 + 1 = 2.
        const double d = (GetUIScaledSize(2) * 0.5 + GetUIScaledSize(1)) / s;
        painter->drawRect(r.adjusted(d, d, -d, -d));
    } else if (m_selected) {
        painter->setBrush(QColor(173, 205, 225));
        const double d = GetUIScaledSize(1) / s;
        painter->drawRect(r.adjusted(d, d, -d, -d));
    }
    if (m_hasFocus) {
        QPen pen(QColor(82, 50, 30), GetUIScaledSize(1), Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const double d = GetUIScaledSize(1) / s * 0.5;
        painter->drawRect(r.adjusted(d, d, -d, -d));
        painter->setRenderHint(QPainter::Antialiasing, true);
    }
    const QRectF target = GetImageRect();
    if (!target.isEmpty()) {
        // Turns the painter about the picture's centre, which is also the centre of the square it
        // was fitted into, so a quarter turn still fits.
        painter->translate(target.center());
        painter->rotate(m_rotation);
        painter->translate(-target.center());
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QImage image = GetImage();
        // Without an image the page's outline is filled white, which keeps the cell's shape.
        if (image.isNull()) {
            painter->fillRect(target, Qt::white);
        } else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(target, image);
        }
    } else {
        // No usable crop box: a white cell in the image's place.
        const double u = GetUIScaleFactor();
        // The same 11 + 16 units as in GetImageRect, so the substitute square fills the place a
        // picture would have.
        const double a = r.height() - 27 * u / s;
        if (a > 0)
            painter->fillRect(QRectF((r.width() - a) * 0.5, 4 * u / s, a, a), Qt::white);
    }
    painter->restore();
}

// Centres the number and sets its top 11 + 8 = 19 interface units above the cell's lower edge. At
// factor and scale 1 that is at 131, while a picture ends at 127 at the latest, which leaves a gap
// of 4.
void ThumbnailPageItem::UpdateLayout()
{
    const QRectF r = boundingRect();
    const double s = scale() > 0 ? scale() : 1.0;
    const double u = GetUIScaleFactor();
    const double labelWidth = m_label->boundingRect().width();
    m_label->setPos((r.width() - labelWidth / s) * 0.5, r.height() - (11 * u + 2 * 4 * u) / s);
}

// Builds both menus and all four actions once; later calls return at the first test. The actions
// have no Qt parent, as the item's smart pointers own them.
void ThumbnailPageItem::SetupContextMenu()
{
    if (m_thumbnailMenu)
        return;
    ModeManager* manager = GetModeManager();
    m_cecMenu = std::make_unique<Menu>(nullptr);
    m_thumbnailMenu = std::make_unique<Menu>(nullptr);
    m_copyStructure = std::make_unique<Action>(manager, 0, nullptr);
    m_copyStructure->setText(tr("Copy Page Structure"));
    m_exclude = std::make_unique<Action>(manager, 0, nullptr);
    m_exclude->setText(tr("Exclude From Range"));
    m_reduce = std::make_unique<Action>(manager, 0, nullptr);
    m_reduce->setText(tr("Reduce Pa&ge Thumbnails"));
    m_enlarge = std::make_unique<Action>(manager, 0, nullptr);
    m_enlarge->setText(tr("En&large Page Thumbnails"));
    m_cecMenu->addAction(m_copyStructure.get());
    m_cecMenu->addAction(m_exclude.get());
    m_thumbnailMenu->addAction(m_reduce.get());
    m_thumbnailMenu->addAction(m_enlarge.get());
    connect(m_copyStructure.get(), &QAction::triggered, this, &ThumbnailPageItem::ShowExtendPageRangeDialog);
    connect(m_exclude.get(), &QAction::triggered, this, &ThumbnailPageItem::EmitCECExcludePageFromRange);
    connect(m_reduce.get(), &QAction::triggered, this, &ThumbnailPageItem::RequestThumbnailReduce);
    connect(m_enlarge.get(), &QAction::triggered, this, &ThumbnailPageItem::RequestThumbnailEnlarge);
}

void ThumbnailPageItem::SetCECRangeBackgroundColor(QColor color)
{
    m_rangeColor = color;
    update();
}

bool ThumbnailPageItem::InCustomSpreadsheetMode() const
{
    const ModeManager* manager = GetModeManager();
    return manager && manager->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion &&
           manager->GetDocumentInteractionSubMode() == DocumentInteractionSubMode::CustomSpreadsheetConversion;
}

// Accepted after the base class has run, whatever it decided: Qt sends the release only to an item
// that took the press, and the selection happens on release.
void ThumbnailPageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mousePressEvent(event);
    event->accept();
}

// Control must be the only modifier, so Control with Shift selects the page in the ordinary way,
// as does Control outside the custom spreadsheet mode. Other buttons select nothing.
void ThumbnailPageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mouseReleaseEvent(event);
    if (Area() && event->button() == Qt::LeftButton) {
        if (event->modifiers() == Qt::ControlModifier && InCustomSpreadsheetMode())
            Area()->PageClickedWithModifier(this);
        else
            Area()->SelectPage(m_pageNo, true);
    }
    event->accept();
}

// The label's offsets depend on the scale, so they are worked out again after each scale change.
QVariant ThumbnailPageItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemVisibleHasChanged)
        m_label->setText(QString::number(m_pageNo, 10));
    else if (change == ItemScaleHasChanged)
        UpdateLayout();
    return BasicPageItem::itemChange(change, value);
}

// The menus must exist before the branch, since both handlers use them and their actions
// unchecked.
void ThumbnailPageItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    SetupContextMenu();
    if (InCustomSpreadsheetMode())
        CECContextMenu(event);
    else
        NonCECContextMenu(event);
}

void ThumbnailPageItem::NonCECContextMenu(QGraphicsSceneContextMenuEvent* event)
{
    m_thumbnailMenu->exec(event->screenPos());
}

// A page of another kind gets no menu. In a document of one page both commands stay disabled, as
// there is no other page to copy to or to leave out. Copying needs at least one section that is
// not skipped, and the search stops at the first. Excluding needs a selected page whose range
// covers several pages: 3 to 5 allows it, 3 to 3 does not.
void ThumbnailPageItem::CECContextMenu(QGraphicsSceneContextMenuEvent* event)
{
    auto* page = dynamic_cast<BasicConversionPage*>(GetPage().get());
    if (!page)
        return;
    bool copyEnabled = false, excludeEnabled = false;
    if (!Area() || Area()->GetPageCount() != 1) {
        const quint64 sections = page->GetNumberOfSections(nullptr);
        for (quint64 i = 0; i < sections; ++i) {
            if (!page->IsSectionSkipped(i, nullptr)) {
                copyEnabled = true;
                break;
            }
        }
        auto* document = Area() ? qobject_cast<BasicConversionDocument*>(Area()->GetDoc()) : nullptr;
        if (m_selected && document) {
            const CEC::PageRange range = document->GetPageRange(m_pageNo, nullptr);
            excludeEnabled = range.firstPage != range.lastPage;
        }
    }
    m_copyStructure->SetEnabled(copyEnabled);
    m_exclude->SetEnabled(excludeEnabled);
    m_cecMenu->exec(event->screenPos());
}

// Offers the page's present range as the starting values, within 1 and the page count. The signal
// is sent only when the dialog is accepted, for which exec() returns 1, and names this page as the
// source.
void ThumbnailPageItem::ShowExtendPageRangeDialog()
{
    auto* page = dynamic_cast<BasicConversionPage*>(GetPage().get());
    if (!page || !Area())
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    ExtendPageRangeDialog dialog(range.firstPage, range.lastPage, m_pageNo, 1, Area()->GetPageCount(), Area());
    if (dialog.exec() == 1)
        emit CopyCECStructureOnPageRange(m_pageNo, quint32(dialog.GetStartPage()), quint32(dialog.GetEndPage()));
}

void ThumbnailPageItem::EmitCECExcludePageFromRange()
{
    emit CECExcludePageFromRangeSignal();
}

// Items can be made while the area is still under construction, so the view is handed on as a
// plain BasicDocView and not cast here.
BasicPageItem* ThumbnailPageItemFactory::Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager* modeManager,
                                             QGraphicsItem* parent)
{
    return new ThumbnailPageItem(std::move(page), view, modeManager, parent);
}

} // namespace KWB
} // namespace Corvanta
