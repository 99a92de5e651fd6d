/*
 * Gives one page of a view its interactive behaviour: layers over the page picture, mouse and key
 * handlers for the current interaction mode, conversion and snapshot selections, and spreadsheet
 * line edits. SetPageInteractionMode finds the mode in a table and sets layers, form controller
 * and handlers from that row. Layers and handlers are made late, so a mode chosen before then is
 * kept as plain state and applied when they are made. Selections are drawn in item pixels, and the
 * Map functions convert between those and the page's user space. Line edits go to the conversion
 * page first and are then announced by signals.
 */
#include "KWB/Views/MainDocViewPageItem.h"

#include "KWB/AcroForms/AcroFormPageItemKeyHandler.h"
#include "KWB/AcroForms/Model/AcroFormsRenderJobInfo.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/CustomGraphicsPathItem.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Token_Editing/BoundingBox.h"
#include "KWB/Token_Editing/PDFPageContentEditor.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Views/LayerItem.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/PageItemHandlers.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// What a mode change does to one layer.
enum LayerChange : char {
    // These letters are what the strings in kModeRows are written in, so changing one here means
    // changing the table too. Keep has no case of its own in the Apply functions and falls to
    // their default, which changes nothing.
    Keep = '-',
    Shown = 's',    // visible, enabled state kept
    Hidden = 'h',   // invisible, enabled state kept
    Off = 'o',      // invisible and disabled
    On = 'n',       // visible and enabled
    Disabled = 'd', // visible and disabled
};

// SelectHandlers turns each value into one of the handlers of the lazy parts. A new value needs a
// case there; without one the earlier mouse handler would stay in use.
enum class Mouse { NoOp, Form, Annotation, Token, CEC };

// Everything a page item does for one mode and sub mode. The layers string must have ten
// characters, because SetPageInteractionMode reads ten without looking for the end of the string.
struct ModeRow {
    DocumentInteractionMode mode;
    quint32 subMode; // 0: any
    // Layers 0, 2, 3, 4, 5, 6, 7, 8, 9, 10.
    const char* layers;
    // Cast to a sub mode and given to the form-fields controller. It need not equal the row's own
    // sub mode: the PDFEdit row for 64 hands the controller 2.
    quint32 formWorkingMode;
    Mouse mouse;
    bool formKeys;
};

using M = DocumentInteractionMode;

// The first matching row wins, so a row with sub mode 0 must come after more specific rows of the
// same mode. Read through kLayerColumns, "doooodh--o" disables layers 0 and 6, turns 2, 3, 4, 5
// and 10 off, hides 7 and leaves 8 and 9 as they were.
const ModeRow kModeRows[] = {
    {M::ReadOnly, 0, "doooodh--o", 2, Mouse::NoOp, false},
    {M::PDFEdit, 16, "doooonssso", 16, Mouse::Form, true},
    {M::PDFEdit, 32, "doooonssso", 32, Mouse::Form, true},
    {M::PDFEdit, 64, "noooodhhsh", 2, Mouse::Annotation, false},
    {M::PDFEdit, 8, "donoodhhso", 2, Mouse::Token, false},
    {M::PDFEdit, 128, "donoodhhso", 128, Mouse::Token, false},
    {M::Conversion, 2, "dnooonhhso", 2, Mouse::NoOp, false},
    {M::Conversion, 4, "ddonndhhhh", 2, Mouse::CEC, false},
    {M::Conversion, 1, "doooonhhsn", 1, Mouse::NoOp, false},
};

// The layer behind each character of a layers string: character 1 stands for layer 2, character 9
// for layer 10. The order must match the strings. Index 1 is left out here and in MakeLayers, so
// no mode touches it.
const int kLayerColumns[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// A layer's state while it is not made yet: what the change does to it.
void Apply(bool& visible, bool& enabled, char change)
{
    // Shown and Hidden leave the enabled flag alone, so a layer that was turned off and is then
    // only shown stays disabled until an On reaches it.
    switch (change) {
    case Shown:
        visible = true;
        break;
    case Hidden:
        visible = false;
        break;
    case Off:
        visible = false;
        enabled = false;
        break;
    case On:
        visible = true;
        enabled = true;
        break;
    case Disabled:
        visible = true;
        enabled = false;
        break;
    default:
        break;
    }
}

// The same changes on a layer that exists. The two overloads must treat every letter alike, or a
// page would look different depending on whether its layers were made before or after the mode
// change.
void Apply(QGraphicsItem* layer, char change)
{
    if (!layer)
        return;
    switch (change) {
    case Shown:
        layer->setVisible(true);
        break;
    case Hidden:
        layer->setVisible(false);
        break;
    case Off:
        layer->setVisible(false);
        layer->setEnabled(false);
        break;
    case On:
        layer->setVisible(true);
        layer->setEnabled(true);
        break;
    case Disabled:
        layer->setVisible(true);
        layer->setEnabled(false);
        break;
    default:
        break;
    }
}

} // namespace

// Makes only what must exist from the start; layers, handlers and selection items wait for
// MakeLayers and MakeParts. The form controller and its render info exist for PDF pages only, so
// their users test for null.
MainDocViewPageItem::MainDocViewPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent)
    : BasicPageItem(std::move(page), view, parent), m_basicView(view)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);

    // No layer item exists yet, so the hidden start of these three is written into the state that
    // MakeLayers reads.
    for (int layer : {7, 8, 9})
        m_layerStates[layer].visible = false;

    if (IsPdfPage()) {
        m_formFieldsController = new FormFieldsControler(this);
        m_formRenderInfo = new AcroFormsRenderJobInfo(this);
    }

    if (m_basicView)
        connect(this, &MainDocViewPageItem::CECRangeBackgroundColorChanged, m_basicView,
                &BasicDocView::CECRangeBackgroundColorChanged);
}

MainDocViewPageItem::~MainDocViewPageItem()
{
    // The destructor body runs before members and base classes are destroyed, so the editor, which
    // was given this item, goes while the item is still whole.
    delete m_contentEditor;
}

// Makes the ten layers and gives them the visible and enabled state gathered so far. From then on
// mode changes go straight to the items and m_layerStates is no longer updated. It is const
// because const getters need the layers, hence the cast for the parent pointer.
void MainDocViewPageItem::MakeLayers() const
{
    m_layersMade = true;
    auto* self = const_cast<MainDocViewPageItem*>(this);
    // The order matters: Qt draws siblings of equal Z value in the order they were added, later
    // ones on top. So 8 comes before 7 and 10 before 9, which differs from the column order of the
    // mode table.
    for (int layer : {0, 2, 3, 4, 5, 6, 8, 7, 10, 9}) {
        m_layers[layer] = new LayerItem(self);
        if (!m_layerStates[layer].visible)
            m_layers[layer]->setVisible(false);
        if (!m_layerStates[layer].enabled)
            m_layers[layer]->setEnabled(false);
    }
}

// Makes the handlers, the controllers and the two selection items together, then applies the mode
// chosen earlier. The selection items need their layers, so this also relies on the layers being
// there.
void MainDocViewPageItem::MakeParts() const
{
    m_partsMade = true;
    auto* self = const_cast<MainDocViewPageItem*>(this);
    LazyParts& parts = m_parts;
    parts.m_formMouseHandler = new AcroFormPageItemMouseHandler(self);
    parts.m_formKeyHandler = new AcroFormPageItemKeyHandler(self);
    parts.m_noOpKeyHandler = new NoOpPageItemKeyHandler(self);
    parts.m_cecMouseHandler = new CECPageItemMouseHandler(self);
    parts.m_noOpMouseHandler = new NoOpPageItemMouseHandler(self);
    parts.m_annotationMouseHandler = new AnnotationPageItemMouseHandler(self);
    parts.m_tokenEditMouseHandler = new TokenEditMouseHandler(self);
    // The no-op handlers come first as a default: while no mode has been set, SelectHandlers
    // returns early, and the event methods call the current handlers without a null test.
    parts.m_currentKeyHandler = parts.m_noOpKeyHandler;
    parts.m_currentMouseHandler = parts.m_noOpMouseHandler;

    parts.m_cecController = new CECPageController(self);
    parts.m_editingController = new PageEditingController(self);

    // The only children of their layers: made later, they stack as before.
    parts.m_conversionSelectionItem =
        CustomGraphicsPathItem::CreateConversionSelectionPathItem(Layers()[ConversionSelectionLayer]);
    parts.m_snapshotItem = CustomGraphicsPathItem::CreateConversionSelectionPathItem(Layers()[SnapshotLayer]);
    // Must come last, as it picks among the handlers made above. A mode set before this point left
    // only its row number.
    SelectHandlers();
}

bool MainDocViewPageItem::IsPdfPage() const
{
    return GetPage() && GetPage()->GetPageType() == 0;
}

// Null when there is no view or when it is another kind of BasicDocView, so callers test the
// result before using it.
MainDocView* MainDocViewPageItem::GetDocView() const
{
    return qobject_cast<MainDocView*>(m_basicView);
}

// Null for a page that is not a conversion page. The spreadsheet methods below then do nothing or
// return their failure value, and leave the error object untouched.
BasicConversionPage* MainDocViewPageItem::GetConversionPage() const
{
    return dynamic_cast<BasicConversionPage*>(GetPage().get());
}

BasicConversionDocument* MainDocViewPageItem::GetConversionDocument() const
{
    return m_basicView ? qobject_cast<BasicConversionDocument*>(m_basicView->GetDoc()) : nullptr;
}

QGraphicsItem* MainDocViewPageItem::GetLayer(Layer layer) const
{
    const int index = int(layer);
    if (index < 0 || index > 10)
        return nullptr;
    return Layers()[index];
}

// Gives a particular handler whatever the current mode is; it does not make that handler current.
// A value without a case here gives null.
AbstractPageItemMouseHandler* MainDocViewPageItem::GetMouseHandler(MouseHandler handler) const
{
    switch (handler) {
    case AnnotationHandler:
        return Parts().m_annotationMouseHandler;
    case CECHandler:
        return Parts().m_cecMouseHandler;
    case TokenEditHandler:
        return Parts().m_tokenEditMouseHandler;
    }
    return nullptr;
}

// Switches the page to a mode. A pair that matches no row changes nothing at all: layers, form
// controller and handlers keep the earlier mode.
void MainDocViewPageItem::SetPageInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    const ModeRow* row = nullptr;
    for (const ModeRow& candidate : kModeRows)
        if (candidate.mode == mode && (candidate.subMode == 0 || candidate.subMode == quint32(subMode))) {
            row = &candidate;
            break;
        }
    if (!row)
        return;
    for (int column = 0; column < 10; ++column) {
        const int layer = kLayerColumns[column];
        // Changes build on the state left by the mode before. After PDFEdit 64 layer 8 is hidden
        // and layer 9 visible; ReadOnly then has "-" for both and keeps them so. That is why each
        // change is also recorded while the layers are not made.
        if (m_layersMade)
            Apply(m_layers[layer], row->layers[column]);
        else
            Apply(m_layerStates[layer].visible, m_layerStates[layer].enabled, row->layers[column]);
    }
    if (m_formFieldsController)
        m_formFieldsController->SetWorkingMode(DocumentInteractionSubMode(row->formWorkingMode));
    // Kept as an index into kModeRows, for instance 3 for PDFEdit 64, so that MakeParts can select
    // the handlers later. A negative index means that no mode has been set.
    m_parts.m_modeRow = int(row - kModeRows);
    if (m_partsMade)
        SelectHandlers();
    if (mode == DocumentInteractionMode::Conversion && subMode == DocumentInteractionSubMode::Snapshot)
        ClearSearchRect();
}

// Makes the handlers of the stored row current. It reads the lazy parts directly, so it may run
// only after they are made: at the end of MakeParts, or from SetPageInteractionMode once
// m_partsMade is true.
void MainDocViewPageItem::SelectHandlers() const
{
    LazyParts& parts = m_parts;
    if (parts.m_modeRow < 0)
        return;
    const ModeRow& row = kModeRows[parts.m_modeRow];
    switch (row.mouse) {
    case Mouse::NoOp:
        parts.m_currentMouseHandler = parts.m_noOpMouseHandler;
        break;
    case Mouse::Form:
        parts.m_currentMouseHandler = parts.m_formMouseHandler;
        break;
    case Mouse::Annotation:
        parts.m_currentMouseHandler = parts.m_annotationMouseHandler;
        break;
    case Mouse::Token:
        parts.m_currentMouseHandler = parts.m_tokenEditMouseHandler;
        break;
    case Mouse::CEC:
        parts.m_currentMouseHandler = parts.m_cecMouseHandler;
        break;
    }
    parts.m_currentKeyHandler = row.formKeys ? static_cast<AbstractPageItemKeyHandler*>(parts.m_formKeyHandler)
                                             : static_cast<AbstractPageItemKeyHandler*>(parts.m_noOpKeyHandler);
}

// Replaces the controller and takes ownership of the new one. Null is allowed and leaves the page
// without a controller. The new one gets its working mode from the next SetPageInteractionMode.
void MainDocViewPageItem::SetFormFieldsControler(FormFieldsControler* controller)
{
    // Without this test, setting the same controller again would delete it and then store the dead
    // pointer.
    if (controller == m_formFieldsController)
        return;
    delete m_formFieldsController;
    m_formFieldsController = controller;
    if (controller)
        controller->setParent(this);
}

// Makes the editor on first use and returns the same one afterwards. For a page that is not a PDF
// page the result is null.
PDFPageContentEditor* MainDocViewPageItem::GetContentEditor()
{
    if (!m_contentEditor && IsPdfPage())
        m_contentEditor = new PDFPageContentEditor(this, nullptr);
    return m_contentEditor;
}

// Starts again with a fresh editor, even if one exists. A pointer obtained earlier from
// GetContentEditor is invalid after this call.
void MainDocViewPageItem::LoadContentEditor()
{
    if (!IsPdfPage())
        return;
    // The earlier editor goes: nothing else holds it.
    delete m_contentEditor;
    m_contentEditor = new PDFPageContentEditor(this, nullptr);
}

void MainDocViewPageItem::InsertAcroForms()
{
    if (m_formFieldsController)
        m_formFieldsController->InsertAcroForms(false, true);
}

bool MainDocViewPageItem::DoFormFieldsdHaveToBeRendered() const
{
    if (!IsPdfPage() || !m_formRenderInfo)
        return false;
    return m_formRenderInfo->AreFormsRenderedForCurrentSize(scale(), GetRenderSize());
}

void MainDocViewPageItem::PaintFormFields(ImageVector images)
{
    KWB_LOG << Message(QStringLiteral("MainDocViewPageItem::PaintFormFields page number %1").arg(GetPageNo()));
    if (m_formFieldsController)
        m_formFieldsController->PaintFormFields(images);
}

void MainDocViewPageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    BasicPageItem::paint(painter, option, widget);
}

// Takes a newly rendered picture and brings along what depends on it: form render size,
// annotations, conversion tokens and the selection.
void MainDocViewPageItem::SetImage(QImage image, std::shared_ptr<IPage> page, RenderJob job)
{
    // The page is passed on as a copy because it is still needed below for the tokens. The base
    // class runs first, so the calls that follow work on an item that already has the new picture.
    BasicPageItem::SetImage(std::move(image), page, job);
    MainDocView* view = GetDocView();
    IReadOnlyDoc* doc = m_basicView ? m_basicView->GetDoc() : nullptr;
    if (doc && doc->GetType() == 0) {
        if (m_formRenderInfo)
            m_formRenderInfo->SetNewRenderedSize(scale(), GetRenderSize());
        if (view)
            if (AnnotationController* annotations = view->GetAnnotationController())
                if (!annotations->AreAnnotationsLoaded(GetPageNo()))
                    annotations->LoadAnnotationsForPage(GetPageNo());
    }
    // Only remembers the page. The tokens are read when GetConversionTokensList is first called,
    // so a picture whose tokens nobody asks for costs nothing here.
    if (auto conversionPage = std::dynamic_pointer_cast<BasicConversionPage>(page))
        m_tokensToRead = std::move(conversionPage);
    // A whole-page selection is built from the token list, which the new page may have changed, so
    // it is rebuilt and announced again. A selection by rectangles is not rebuilt here.
    if (BasicConversionDocument* document = GetConversionDocument())
        if (document->IsWholePageSelected(GetPageNo()))
            OnPageConversionSelectionChanged();
    if (view && GetPageNo() == 1 && view->GetBubbleHintStep2Visibility())
        view->ShowBubbleHintStep2Slot();
}

void MainDocViewPageItem::UpdateConversionTokens(const QList<QRectF>& tokens)
{
    // Drops a page still waiting to be read; otherwise the next GetConversionTokensList would
    // overwrite the list given here.
    m_tokensToRead.reset();
    m_conversionTokens = tokens;
}

// Reads the waiting page at most once and then serves the stored list. The result is a reference
// to a member, so it changes with the next picture or UpdateConversionTokens; copy it to keep it.
const QList<QRectF>& MainDocViewPageItem::GetConversionTokensList() const
{
    if (const std::shared_ptr<BasicConversionPage> page = std::move(m_tokensToRead)) {
        m_tokensToRead.reset();
        m_conversionTokens = page->GetConversionTokens();
    }
    return m_conversionTokens;
}

// Scales a token from page units to item pixels, each axis by its own factor. At 2 pixels per unit
// on both axes the token (10, 20, 30, 8) becomes (20, 40, 60, 16).
QRectF MainDocViewPageItem::TokenToItem(const QRectF& token) const
{
    const double x = GetPixelsPerUnitX();
    const double y = GetPixelsPerUnitY();
    return QRectF(token.x() * x, token.y() * y, token.width() * x, token.height() * y);
}

// Redraws the selection from both sources, the committed tokens and those under the current drag.
// Every change to either path must end here, since the item shows only the merged copy.
void MainDocViewPageItem::ShowConversionSelection()
{
    // Each rectangle is clipped to the page; the winding fill shows their
    // union.
    QPainterPath shown;
    const QRectF bounds = boundingRect();
    for (const QPainterPath* part : {&m_selectedTokenPath, &m_interactivePath})
        for (const QPolygonF& polygon : part->toSubpathPolygons()) {
            // On a page 100 pixels wide a rectangle from 90 to 120 is cut to 90 to 100. One that
            // lies wholly outside has no width or height left and is skipped below.
            const QRectF rect = polygon.boundingRect().intersected(bounds);
            if (rect.width() > 0 && rect.height() > 0)
                shown.addRect(rect);
        }
    Parts().m_conversionSelectionItem->SetWindingFillPath(shown);
}

QPainterPath MainDocViewPageItem::GetConversionSelectionPath() const
{
    return Parts().m_conversionSelectionItem->path();
}

// Rebuilds the committed part from the document's selection. For a whole page it takes all tokens
// in the stored list; otherwise it asks the page for the tokens of each selected rectangle. With
// nothing selected the path stays empty, which clears the display, and the signal is sent all the
// same.
void MainDocViewPageItem::OnPageConversionSelectionChanged()
{
    m_selectedTokenPath = QPainterPath();
    BasicConversionDocument* document = GetConversionDocument();
    BasicConversionPage* page = GetConversionPage();
    const quint32 pageNo = GetPageNo();
    if (document && document->IsWholePageSelected(pageNo)) {
        for (const QRectF& token : GetConversionTokensList())
            m_selectedTokenPath.addRect(TokenToItem(token));
    } else if (document && page) {
        const QList<QRectF> rects = document->GetConversionSelectionFromPage(pageNo);
        for (const QRectF& rect : rects)
            for (const QRectF& token : page->GetConversionTokens(rect))
                m_selectedTokenPath.addRect(TokenToItem(token));
    }
    ShowConversionSelection();
    emit ConversionSelectionChanged();
}

// Previews a drag; the rectangle is in item pixels. A token that is touched is taken whole: one
// from 20 to 80 is shown in full when the drag covers 70 to 100 on its line. Each call replaces
// the last preview and leaves the committed selection and the document alone.
void MainDocViewPageItem::SetInteractiveConversionSelection(QRectF rect)
{
    m_interactivePath = QPainterPath();
    for (const QRectF& token : GetConversionTokensList()) {
        const QRectF item = TokenToItem(token);
        // QRectF::intersects is false when either rectangle has no width or no height, so a drag
        // that has not opened up yet selects nothing.
        if (item.intersects(rect))
            m_interactivePath.addRect(item);
    }
    ShowConversionSelection();
}

void MainDocViewPageItem::ClearInteractiveConversionSelection()
{
    m_interactivePath = QPainterPath();
    ShowConversionSelection();
}

// Switches only the display. Both selection paths are kept, so showing it again needs no rebuild.
void MainDocViewPageItem::SetConversionSelectionVisible(bool visible)
{
    Parts().m_conversionSelectionItem->SetSelectionVisible(visible);
    Parts().m_conversionSelectionItem->update();
}

// Changes the document only; the paths of this item stay as they are until
// OnPageConversionSelectionChanged runs.
void MainDocViewPageItem::ClearSelection()
{
    if (BasicConversionDocument* document = GetConversionDocument())
        document->DeselectAllFromPage(GetPageNo());
}

// Replaces the snapshot rectangle, in item pixels. A null rectangle, with width and height both
// zero, leaves an empty path and so removes it.
void MainDocViewPageItem::SetSnapshotSelection(QRectF rect)
{
    QPainterPath path;
    if (!rect.isNull())
        path.addRect(rect);
    Parts().m_snapshotItem->setPath(path);
}

QRectF MainDocViewPageItem::GetSnapshotSelection()
{
    return Parts().m_snapshotItem->path().boundingRect();
}

// Cuts the part of the page picture under an item rectangle. The rectangle is first made relative
// to the item's top left corner, which need not be at 0, 0.
QImage MainDocViewPageItem::GetSnapshot(const QRectF& rect) const
{
    const QImage image = GetImage();
    const QPointF corner = boundingRect().topLeft();
    const double u = rect.x() - corner.x();
    const double v = rect.y() - corner.y();
    const int left = int(std::trunc(u));
    const int top = int(std::trunc(v));
    const double r = u + rect.width();
    const double b = v + rect.height();
    // A partly covered pixel is included inside the picture, but no extra one is added past its
    // edge. In a picture 100 wide, a start of 10.4 and an end of 30.7 give left 10 and right 31;
    // an end of 100.5 gives right 100.
    const int right = r < image.width() ? int(std::ceil(r)) : int(std::floor(r));
    const int bottom = b < image.height() ? int(std::ceil(b)) : int(std::floor(b));
    // QRect takes its second corner as included, hence the minus one: left 10 and right 31 copy
    // columns 10 to 30, which is 21 pixels.
    return image.copy(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

// Mapping.

double MainDocViewPageItem::MapToUserSpaceX(double x) const
{
    return x / GetPixelsPerUnitX();
}

double MainDocViewPageItem::MapToUserSpaceY(double y) const
{
    return y / GetPixelsPerUnitY();
}

double MainDocViewPageItem::MapFromUserSpaceX(double x) const
{
    return x * GetPixelsPerUnitX();
}

double MainDocViewPageItem::MapFromUserSpaceY(double y) const
{
    return y * GetPixelsPerUnitY();
}

QPointF MainDocViewPageItem::MapToUserSpace(const QPointF& point) const
{
    return QPointF(MapToUserSpaceX(point.x()), MapToUserSpaceY(point.y()));
}

QPointF MainDocViewPageItem::MapFromUserSpace(const QPointF& point) const
{
    return QPointF(MapFromUserSpaceX(point.x()), MapFromUserSpaceY(point.y()));
}

QRectF MainDocViewPageItem::MapToUserSpace(const QRectF& rect) const
{
    return QRectF(MapToUserSpaceX(rect.x()), MapToUserSpaceY(rect.y()), MapToUserSpaceX(rect.width()),
                  MapToUserSpaceY(rect.height()));
}

QRectF MainDocViewPageItem::MapFromUserSpace(const QRectF& rect) const
{
    return QRectF(MapFromUserSpaceX(rect.x()), MapFromUserSpaceY(rect.y()), MapFromUserSpaceX(rect.width()),
                  MapFromUserSpaceY(rect.height()));
}

QTransform MainDocViewPageItem::MapToUserSpace(const QTransform& transform) const
{
    // Qt applies the left factor first, so a point goes through the given transform in item pixels
    // and is scaled to user space afterwards. With a shift of 10 and 2 pixels per unit, 30 becomes
    // 40 and then 20. Swapping the factors would scale the point before the shift.
    return transform * QTransform::fromScale(1.0 / GetPixelsPerUnitX(), 1.0 / GetPixelsPerUnitY());
}

QTransform MainDocViewPageItem::MapFromUserSpace(const QTransform& transform) const
{
    return transform * QTransform::fromScale(GetPixelsPerUnitX(), GetPixelsPerUnitY());
}

QPolygonF MainDocViewPageItem::MapToUserSpace(const QPolygonF& polygon) const
{
    QPolygonF result;
    result.reserve(polygon.size());
    for (const QPointF& point : polygon)
        result.append(MapToUserSpace(point));
    return result;
}

QPolygonF MainDocViewPageItem::MapFromUserSpace(const QPolygonF& polygon) const
{
    QPolygonF result;
    result.reserve(polygon.size());
    for (const QPointF& point : polygon)
        result.append(MapFromUserSpace(point));
    return result;
}

QPainterPath::Element MainDocViewPageItem::MapToUserSpace(const QPainterPath::Element& element) const
{
    QPainterPath::Element result = element;
    result.x = MapToUserSpaceX(element.x);
    result.y = MapToUserSpaceY(element.y);
    return result;
}

QPainterPath::Element MainDocViewPageItem::MapFromUserSpace(const QPainterPath::Element& element) const
{
    QPainterPath::Element result = element;
    result.x = MapFromUserSpaceX(element.x);
    result.y = MapFromUserSpaceY(element.y);
    return result;
}

namespace {

// Rebuilds a path element by element through `map`: cubic segments from a
// curve element and two data elements, quadratic ones from a curve element
// and one data element followed by another kind; a curve element without
// two following elements is dropped.
template <typename Map> QPainterPath RebuildPath(const QPainterPath& path, Map map)
{
    QPainterPath result;
    // A new path starts with the odd-even rule, so without this a winding path would show holes
    // where its parts overlap.
    result.setFillRule(path.fillRule());
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            result.moveTo(map(QPointF(e.x, e.y)));
            break;
        case QPainterPath::LineToElement:
            result.lineTo(map(QPointF(e.x, e.y)));
            break;
        case QPainterPath::CurveToElement: {
            // A cubic curve at index 1 of a path with 4 elements has its data at 2 and 3 and
            // passes; with 3 elements it would be read past the end.
            if (i + 2 >= count)
                break; // dropped
            const QPainterPath::Element d1 = path.elementAt(i + 1);
            const QPainterPath::Element d2 = path.elementAt(i + 2);
            if (d1.type == QPainterPath::CurveToDataElement && d2.type == QPainterPath::CurveToDataElement) {
                result.cubicTo(map(QPointF(e.x, e.y)), map(QPointF(d1.x, d1.y)), map(QPointF(d2.x, d2.y)));
                // Skips the data elements just used; the loop's own step then moves on to the next
                // real element.
                i += 2;
            } else if (d1.type == QPainterPath::CurveToDataElement) {
                result.quadTo(map(QPointF(e.x, e.y)), map(QPointF(d1.x, d1.y)));
                i += 1;
            }
            break;
        }
        // Reached only by a data element that no curve took up, which is left out of the result.
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return result;
}

} // namespace

QPainterPath MainDocViewPageItem::MapToUserSpace(const QPainterPath& path)
{
    return RebuildPath(path, [this](const QPointF& p) { return MapToUserSpace(p); });
}

QPainterPath MainDocViewPageItem::MapFromUserSpace(const QPainterPath& path) const
{
    return RebuildPath(path, [this](const QPointF& p) { return MapFromUserSpace(p); });
}

// Kept for the tools.

void MainDocViewPageItem::DeleteSelectedBox()
{
    delete m_selectedBox;
    // Cleared because IsPolylineVectorEmpty tests this pointer, and because a second call would
    // otherwise delete the box twice. Deleting null does nothing, so the call is fine without a
    // box.
    m_selectedBox = nullptr;
}

void MainDocViewPageItem::DeleteSelectionBox()
{
    delete m_selectionBox;
    m_selectionBox = nullptr;
}

// Tells a drag from a click by the straight distance between press and release. A move by (1, 1)
// is about 1.41 and counts as a click, one by (2, 0) as a drag. The line is also stored in
// m_dragLine, although the method is const.
bool MainDocViewPageItem::IsMouseDragged() const
{
    m_dragLine = QLineF(m_pressPoint, m_releasePoint);
    return m_dragLine.length() >= 2;
}

void MainDocViewPageItem::StartClickEventTimer()
{
    m_clickTimer.setSingleShot(true);
    // Half the double-click time plus 20 milliseconds: 400 gives 220. Starting a timer that is
    // already running begins the wait again.
    m_clickTimer.setInterval(QApplication::doubleClickInterval() / 2 + 20);
    m_clickTimer.start();
}

void MainDocViewPageItem::StopClickEventTimer()
{
    m_clickTimer.stop();
}

bool MainDocViewPageItem::IsPolylineVectorEmpty() const
{
    // The stored flag counts only while a box is selected. Without one the flag is set to true as
    // well, so an old value cannot come back when the next box is selected.
    if (m_selectedBox)
        return m_polylineVectorEmpty;
    m_polylineVectorEmpty = true;
    return true;
}

void MainDocViewPageItem::UpdatePageArea(QList<QRectF> rects)
{
    emit PageContentChanged(GetPageNo(), rects);
}

// Events.

void MainDocViewPageItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    BasicPageItem::hoverEnterEvent(event);
    Parts().m_currentMouseHandler->OnMouseHoverEnter(event);
    event->accept();
}

void MainDocViewPageItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    BasicPageItem::hoverMoveEvent(event);
    Parts().m_currentMouseHandler->OnMouseHoverMove(event);
    event->accept();
}

void MainDocViewPageItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    BasicPageItem::hoverLeaveEvent(event);
    Parts().m_currentMouseHandler->OnMouseHoverLeave(event);
    event->accept();
}

void MainDocViewPageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mousePressEvent(event);
    Parts().m_currentMouseHandler->OnMousePress(event);
    // Stored after the handler has run, so during OnMousePress this member still holds the
    // position of the press before. The view is told last, when both the handler and the position
    // are done.
    m_lastMousePressPos = event->pos();
    if (MainDocView* view = GetDocView())
        view->OnPageClicked();
}

void MainDocViewPageItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mouseMoveEvent(event);
    Parts().m_currentMouseHandler->OnMouseMove(event);
}

void MainDocViewPageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mouseReleaseEvent(event);
    Parts().m_currentMouseHandler->OnMouseRelease(event);
}

void MainDocViewPageItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    BasicPageItem::mouseDoubleClickEvent(event);
    Parts().m_currentMouseHandler->OnMouseDoubleClick(event);
}

void MainDocViewPageItem::keyPressEvent(QKeyEvent* event)
{
    // For keys the handler comes first and the base class second, the reverse of the mouse events.
    // Whatever the base class does to the accepted state of the event is therefore what remains.
    Parts().m_currentKeyHandler->OnKeyPress(this, event);
    BasicPageItem::keyPressEvent(event);
}

void MainDocViewPageItem::keyReleaseEvent(QKeyEvent* event)
{
    Parts().m_currentKeyHandler->OnKeyRelease(this, event);
    BasicPageItem::keyReleaseEvent(event);
}

void MainDocViewPageItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // As with the keys, the handler sees the event before the base class does.
    Parts().m_currentMouseHandler->OnContextMenuEvent(event);
    BasicPageItem::contextMenuEvent(event);
}

// The custom spreadsheet structure.

unsigned int MainDocViewPageItem::AddVerticalLine(quint64 sectionNum, int posInUserSpace,
                                                  CEC::ColumnType columnType, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (!page)
        return 0;
    // The result 0 means that no line was added, and only a real addition is announced. Horizontal
    // lines differ: there 0 is a success and a negative value the failure.
    const unsigned int result = page->AddVerticalLine(sectionNum, posInUserSpace, columnType, error);
    if (result != 0)
        emit CECNewVerticalLineAdded(sectionNum, columnType, posInUserSpace);
    return result;
}

void MainDocViewPageItem::DeleteVerticalLine(quint64 sectionNum, quint64 lineIndex, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (page && page->DeleteVerticalLine(sectionNum, lineIndex, error))
        emit CECLineDeleted(sectionNum, CEC::VerticalLine, lineIndex);
}

void MainDocViewPageItem::DeleteColumn(quint64 sectionNum, quint64 columnIndex)
{
    BasicConversionPage* page = GetConversionPage();
    if (!page)
        return;
    const quint64 count = page->GetNumberOfVerticalLines(sectionNum, nullptr);
    auto type = [&](quint64 index) { return page->GetVerticalLineColumnType(sectionNum, index, nullptr); };
    if (columnIndex == 0) {
        if (type(1) != CEC::SkippedColumn)
            DeleteVerticalLine(sectionNum, 1, nullptr);
    } else if (count > 0 && columnIndex == count - 1) {
        if (type(columnIndex - 1) != CEC::SkippedColumn)
            DeleteVerticalLine(sectionNum, columnIndex, nullptr);
    } else {
        // The higher line goes first, so that removing it does not move the lower one to another
        // index.
        if (type(columnIndex + 1) != CEC::SkippedColumn)
            DeleteVerticalLine(sectionNum, columnIndex + 1, nullptr);
        if (type(columnIndex) != CEC::SkippedColumn)
            DeleteVerticalLine(sectionNum, columnIndex, nullptr);
    }
    emit CECColumnDeleted(sectionNum, columnIndex);
}

qint64 MainDocViewPageItem::AddHorizontalLine(int posInUserSpace, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (!page)
        return -1;
    const qint64 result = page->AddHorizontalLine(posInUserSpace, error);
    // The converter keeps its own count of horizontal lines for each page, which has to follow
    // every line added. This overload sends no signal; the one with a section does.
    if (result >= 0)
        if (BasicConversionDocument* document = GetConversionDocument())
            if (CECDocConverter* converter = document->GetCECDocConverter())
                converter->IncreaseNumberOfHorizontalLinesOnPageByOne(GetPageNo());
    return result;
}

qint64 MainDocViewPageItem::AddHorizontalLine(quint64 sectionNum, int posInUserSpace, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (!page)
        return -1;
    const qint64 result = page->AddHorizontalLine(sectionNum, posInUserSpace, error);
    if (result >= 0) {
        if (BasicConversionDocument* document = GetConversionDocument())
            if (CECDocConverter* converter = document->GetCECDocConverter())
                converter->IncreaseNumberOfHorizontalLinesOnPageByOne(GetPageNo());
        emit CECNewHorizontalLineAdded(sectionNum, posInUserSpace);
    }
    return result;
}

// Deletes a line given by its place within a section. The page numbers its lines across all
// sections, so this walks the first lineCount of them and counts those inside the section. If the
// section has no such line, nothing happens and nothing is reported.
void MainDocViewPageItem::DeleteHorizontalLine(quint64 lineCount, quint64 sectionNum, quint64 lineIndex,
                                               bool notify, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (!page)
        return;
    // An old error left in the object would make the first failed() test stop the work. With a
    // null error object failed() is always false, so failures of the page go unnoticed here.
    if (error)
        error->Clear();
    auto failed = [error] { return error && !error->IsEmpty(); };
    const int top = page->GetSectionTopPos(sectionNum, error);
    if (failed())
        return;
    const int bottom = page->GetSectionBottomPos(sectionNum, error);
    if (failed())
        return;
    const quint32 rotation = page->GetVUDRotation(error);
    if (failed())
        return;
    // For the other rotations the section's top has the larger position, so the comparison is
    // turned round. A line exactly on the top or bottom edge does not count as inside.
    const bool upright = rotation == 0 || rotation == 90;
    quint64 k = 0;
    for (quint64 i = 0; i < lineCount; ++i) {
        const int pos = page->GetHorizontalLinePos(i, error);
        if (failed())
            return;
        const bool inside = upright ? (top < pos && pos < bottom) : (bottom < pos && pos < top);
        if (!inside)
            continue;
        if (k == lineIndex) {
            page->DeleteHorizontalLine(i, error);
            if (failed())
                return;
            // Without notify, neither the converter's count nor the line signal is touched.
            // DeleteRow uses this and sends one signal for the whole row.
            if (notify) {
                if (BasicConversionDocument* document = GetConversionDocument())
                    if (CECDocConverter* converter = document->GetCECDocConverter())
                        converter->ReduceNumberOfHorizontalLinesOnPageByOne(GetPageNo());
                emit CECLineDeleted(sectionNum, CEC::HorizontalLine, lineIndex);
            }
            return;
        }
        ++k;
    }
}

void MainDocViewPageItem::DeleteRow(quint64 lineCount, quint64 sectionNum, quint64 rowIndex)
{
    // Without horizontal lines there is no row to take out, and no signal is sent.
    if (lineCount == 0)
        return;
    if (rowIndex == 0) {
        DeleteHorizontalLine(lineCount, sectionNum, 0, false, nullptr);
    } else if (rowIndex == lineCount + 1) {
        DeleteHorizontalLine(lineCount, sectionNum, rowIndex + 1, false, nullptr);
    } else {
        DeleteHorizontalLine(lineCount, sectionNum, rowIndex, false, nullptr);
        DeleteHorizontalLine(lineCount, sectionNum, rowIndex - 1, false, nullptr);
    }
    emit CECRowDeleted(sectionNum, rowIndex);
}

void MainDocViewPageItem::SetUseHeader(bool use, KWB::Error* error)
{
    // The signal is sent only if the page reports success, so listeners are not told of a change
    // that did not happen. The footer works the same way.
    BasicConversionPage* page = GetConversionPage();
    if (page && page->SetUseHeader(use, error))
        emit CECHeaderUsageChanged(use);
}

void MainDocViewPageItem::SetUseFooter(bool use, KWB::Error* error)
{
    BasicConversionPage* page = GetConversionPage();
    if (page && page->SetUseFooter(use, error))
        emit CECFooterUsageChanged(use);
}

void MainDocViewPageItem::SetCECRangeBackgroundColor(const QColor& color)
{
    m_rangeBackgroundColor = color;
    // Sent on every call, even for the same colour. The constructor connects it to the view's
    // signal of the same name, so listeners need to watch only the view and can tell pages apart
    // by the number.
    emit CECRangeBackgroundColorChanged(GetPageNo(), color);
}

} // namespace KWB
} // namespace Corvanta
