#pragma once
// The page item of the main document view.
//
// On top of the basic page item it carries one invisible layer per
// component that places items over the page, in a fixed stacking order
// (bottom to top: annotations 0, conversion selection 2, page content 3,
// spreadsheet tables 4, header and footer bands 5, form fields 6, field
// outlines 8, field predictions 7, snapshot 10, field rubber band 9; there
// is no layer 1), the per-page controllers of form fields, custom
// spreadsheet tables and page-content editing, the drawing of the
// conversion selection and of the snapshot rectangle, and the mouse and key
// handlers that turn Qt events into the actions of the current interaction
// mode. A mode change shows, hides, enables and disables the layers and
// picks the handlers from one table.
//
// User space here means page units with the page's own axis directions (no
// flip): item coordinates divided by the pixels per unit. The custom
// spreadsheet structure of the page changes through the operations below,
// which keep the document's row-divider count and emit the signals the table
// items and panels listen to. GUI thread only.

#include "KWB/CustomExcelConversion/Model/CECTypes.h"
#include "KWB/Model/Error.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Views/BasicPageItem.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTimer>
#include <QTransform>

#include <memory>

namespace Corvanta {
namespace KWB {

class AbstractPageItemKeyHandler;
class AbstractPageItemMouseHandler;
class AcroFormPageItemKeyHandler;
class AcroFormPageItemMouseHandler;
class AcroFormsRenderJobInfo;
class AnnotationPageItemMouseHandler;
class BasicConversionDocument;
class BasicConversionPage;
class BoundingBox;
class CECPageController;
class CECPageItemMouseHandler;
class CustomGraphicsPathItem;
class FormFieldsControler;
class MainDocView;
class NoOpPageItemKeyHandler;
class NoOpPageItemMouseHandler;
class PageEditingController;
class PDFPageContentEditor;
class TokenEditMouseHandler;

class MainDocViewPageItem : public BasicPageItem {
    Q_OBJECT

public:
    enum Layer {
        AnnotationsLayer = 0,
        ConversionSelectionLayer = 2,
        PageContentLayer = 3,
        CECTablesLayer = 4,
        CECHeaderFooterLayer = 5,
        FormFieldsLayer = 6,
        FormFieldPredictionsLayer = 7,
        FormFieldBordersLayer = 8,
        FormFieldRubberBandLayer = 9,
        SnapshotLayer = 10,
    };

    enum MouseHandler {
        AnnotationHandler = 0,
        CECHandler = 1,
        TokenEditHandler = 3,
    };

    MainDocViewPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent = nullptr);
    ~MainDocViewPageItem() override;

    // Mode and layers.
    void SetPageInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    // Null for 1 and values above 10.
    QGraphicsItem* GetLayer(Layer layer) const;
    QGraphicsItem* GetLayer(int layer) const { return GetLayer(Layer(layer)); }
    MainDocView* GetDocView() const;

    // Handlers.
    AbstractPageItemMouseHandler* GetCurrentMouseHandler() const { return Parts().m_currentMouseHandler; }
    AbstractPageItemKeyHandler* GetCurrentKeyHandler() const { return Parts().m_currentKeyHandler; }
    AnnotationPageItemMouseHandler* GetAnnotationMouseHandler() const { return Parts().m_annotationMouseHandler; }
    CECPageItemMouseHandler* GetCECPageItemMouseHandler() const { return Parts().m_cecMouseHandler; }
    TokenEditMouseHandler* GetTokenEditMouseHandler() const { return Parts().m_tokenEditMouseHandler; }
    AcroFormPageItemMouseHandler* GetFormMouseHandler() const { return Parts().m_formMouseHandler; }
    AcroFormPageItemKeyHandler* GetFormKeyHandler() const { return Parts().m_formKeyHandler; }
    NoOpPageItemMouseHandler* GetNoOpMouseHandler() const { return Parts().m_noOpMouseHandler; }
    NoOpPageItemKeyHandler* GetNoOpKeyHandler() const { return Parts().m_noOpKeyHandler; }
    // Null for values other than 0, 1 and 3.
    AbstractPageItemMouseHandler* GetMouseHandler(MouseHandler handler) const;

    // Controllers.
    CECPageController* GetCECController() const { return Parts().m_cecController; }
    PageEditingController* GetEditingController() const { return Parts().m_editingController; }
    // Null for pages that are not PDF pages.
    FormFieldsControler* GetFormFieldsControler() const { return m_formFieldsController; }
    // Replaces the form fields controller (the item owns it); for PDF pages.
    void SetFormFieldsControler(FormFieldsControler* controller);
    PDFPageContentEditor* GetContentEditor();
    void LoadContentEditor();
    void InsertAcroForms();
    bool DoFormFieldsdHaveToBeRendered() const override;
    AcroFormsRenderJobInfo* GetFormRenderInfo() const { return m_formRenderInfo; }

    // Conversion selection and snapshot.
    // The page's tokens (user space), read from the conversion engine when
    // first needed after each new image of the page (a page pass of the
    // engine, on this thread: not before the image is on the screen, and
    // not at all for a page nobody selects on), or as last set.
    void UpdateConversionTokens(const QList<QRectF>& tokens);
    const QList<QRectF>& GetConversionTokensList() const;
    QPainterPath GetConversionSelectionPath() const;
    CustomGraphicsPathItem* GetConversionSelectionItem() const { return Parts().m_conversionSelectionItem; }
    CustomGraphicsPathItem* GetSnapshotItem() const { return Parts().m_snapshotItem; }
    QImage GetSnapshot(const QRectF& rect) const;

    // Between item coordinates and page user space.
    QPointF MapToUserSpace(const QPointF& point) const;
    QRectF MapToUserSpace(const QRectF& rect) const;
    QTransform MapToUserSpace(const QTransform& transform) const;
    QPolygonF MapToUserSpace(const QPolygonF& polygon) const;
    QPainterPath MapToUserSpace(const QPainterPath& path);
    QPainterPath::Element MapToUserSpace(const QPainterPath::Element& element) const;
    double MapToUserSpaceX(double x) const;
    double MapToUserSpaceY(double y) const;
    QPointF MapFromUserSpace(const QPointF& point) const;
    QRectF MapFromUserSpace(const QRectF& rect) const;
    QTransform MapFromUserSpace(const QTransform& transform) const;
    QPolygonF MapFromUserSpace(const QPolygonF& polygon) const;
    QPainterPath MapFromUserSpace(const QPainterPath& path) const;
    QPainterPath::Element MapFromUserSpace(const QPainterPath::Element& element) const;
    double MapFromUserSpaceX(double x) const;
    double MapFromUserSpaceY(double y) const;

    // Kept for the editing and annotation tools.
    QPointF GetLastMousePressPos() const { return m_lastMousePressPos; }
    bool AreaSelection() const { return m_areaSelection; }
    bool ClickSelection() const { return m_clickSelection; }
    void SetAreaSelection(bool on) { m_areaSelection = on; }
    void SetClickSelection(bool on) { m_clickSelection = on; }
    BoundingBox* SelectedBox() const { return m_selectedBox; }
    BoundingBox* SelectionBox() const { return m_selectionBox; }
    void SetSelectedBox(BoundingBox* box) { m_selectedBox = box; }
    void SetSelectionBox(BoundingBox* box) { m_selectionBox = box; }
    void SetSelectedBoxNull() { m_selectedBox = nullptr; }
    void SetSelectionBoxNull() { m_selectionBox = nullptr; }
    void DeleteSelectedBox();
    void DeleteSelectionBox();
    bool IsDoubleClickEvent() const { return m_doubleClick; }
    void SetDoubleClickEvent(bool on) { m_doubleClick = on; }
    void SetPressPoint(QPointF point) { m_pressPoint = point; }
    void SetReleasePoint(QPointF point) { m_releasePoint = point; }
    QPointF GetMousePressPoint() const { return m_pressPoint; }
    QPointF GetMouseReleasePoint() const { return m_releasePoint; }
    bool IsMouseDragged() const;
    void StartClickEventTimer();
    void StopClickEventTimer();
    bool IsClickEventTimerActive() const { return m_clickTimer.isActive(); }
    bool IsPolylineVectorEmpty() const;
    void SetPolylineVectorIsEmpty(bool empty) { m_polylineVectorEmpty = empty; }
    bool IsPolylineCommandActive() const { return m_polylineCommandActive; }
    void SetPolylineCommandActive(bool active) { m_polylineCommandActive = active; }
    void UpdatePageArea(QList<QRectF> rects);
    bool IsOcrPage() const { return false; }

    // The custom spreadsheet structure of the page.
    unsigned int AddVerticalLine(quint64 sectionNum, int posInUserSpace, CEC::ColumnType columnType,
                                 KWB::Error* error);
    void DeleteVerticalLine(quint64 sectionNum, quint64 lineIndex, KWB::Error* error);
    void DeleteColumn(quint64 sectionNum, quint64 columnIndex);
    qint64 AddHorizontalLine(int posInUserSpace, KWB::Error* error);
    qint64 AddHorizontalLine(quint64 sectionNum, int posInUserSpace, KWB::Error* error);
    void DeleteHorizontalLine(quint64 lineCount, quint64 sectionNum, quint64 lineIndex, bool notify,
                              KWB::Error* error);
    void DeleteRow(quint64 lineCount, quint64 sectionNum, quint64 rowIndex);
    void SetUseHeader(bool use, KWB::Error* error);
    void SetUseFooter(bool use, KWB::Error* error);
    QColor GetCECRangeBackgroundColor() const { return m_rangeBackgroundColor; }
    void SetCECRangeBackgroundColor(const QColor& color);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void SetImage(QImage image, std::shared_ptr<IPage> page, RenderJob job) override;

public slots:
    void SetSnapshotSelection(QRectF rect);
    QRectF GetSnapshotSelection();
    void ClearInteractiveConversionSelection();
    void SetConversionSelectionVisible(bool visible);
    void SetInteractiveConversionSelection(QRectF rect);
    void OnPageConversionSelectionChanged();
    void PaintFormFields(ImageVector images);
    void ClearSelection();

signals:
    void ConversionSelectionChanged();
    void CECNewVerticalLineAdded(quint64 sectionNum, Corvanta::KWB::CEC::ColumnType columnType, int posInUserSpace);
    void CECLineDeleted(quint64 sectionNumber, Corvanta::KWB::CEC::LineType linetype, quint64 lineIndex);
    void CECColumnDeleted(quint64 sectionNum, quint64 columnIndex);
    void CECNewHorizontalLineAdded(quint64 sectionNum, int posInUserSpace);
    void CECRowDeleted(quint64 sectionNum, quint64 rowIndex);
    void CECRangeBackgroundColorChanged(quint32 pageNo, QColor color);
    void CECFooterUsageChanged(bool use);
    void CECHeaderUsageChanged(bool use);
    void PageContentChanged(quint32 pageNo, QList<QRectF> rectList);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    // The mouse and key handlers, the spreadsheet and editing controllers
    // and the drawings of the conversion selection and of the snapshot:
    // made when first asked for (a mode taken before is applied then), so
    // that the items of a long document's far pages cost little before and
    // after its first page shows.
    struct LazyParts {
        AbstractPageItemKeyHandler* m_currentKeyHandler = nullptr;
        AbstractPageItemMouseHandler* m_currentMouseHandler = nullptr;
        AcroFormPageItemKeyHandler* m_formKeyHandler = nullptr;
        AcroFormPageItemMouseHandler* m_formMouseHandler = nullptr;
        CECPageItemMouseHandler* m_cecMouseHandler = nullptr;
        NoOpPageItemMouseHandler* m_noOpMouseHandler = nullptr;
        NoOpPageItemKeyHandler* m_noOpKeyHandler = nullptr;
        AnnotationPageItemMouseHandler* m_annotationMouseHandler = nullptr;
        TokenEditMouseHandler* m_tokenEditMouseHandler = nullptr;
        CECPageController* m_cecController = nullptr;
        PageEditingController* m_editingController = nullptr;
        CustomGraphicsPathItem* m_conversionSelectionItem = nullptr;
        CustomGraphicsPathItem* m_snapshotItem = nullptr;
        // The row of the mode the page took last (-1: none yet); its
        // handlers are picked when the parts are made.
        int m_modeRow = -1;
    };
    const LazyParts& Parts() const
    {
        if (!m_partsMade)
            MakeParts();
        return m_parts;
    }
    LazyParts& Parts()
    {
        if (!m_partsMade)
            MakeParts();
        return m_parts;
    }
    void MakeParts() const;
    // The current handlers by the mode row taken last.
    void SelectHandlers() const;

    bool IsPdfPage() const;
    BasicConversionPage* GetConversionPage() const;
    BasicConversionDocument* GetConversionDocument() const;
    QRectF TokenToItem(const QRectF& token) const;
    void ShowConversionSelection();

    BoundingBox* m_selectedBox = nullptr;
    BoundingBox* m_selectionBox = nullptr;
    bool m_areaSelection = false;
    bool m_clickSelection = false;
    bool m_polylineCommandActive = false;
    mutable bool m_polylineVectorEmpty = true;
    QPointF m_pressPoint{0, 0};
    QPointF m_releasePoint{0, 0};
    mutable QLineF m_dragLine;
    QTimer m_clickTimer;
    bool m_doubleClick = false;
    // The layers, made together on first need (in their stacking order);
    // until then the mode changes are kept in their states.
    struct LayerState {
        bool visible = true;
        bool enabled = true;
    };
    QGraphicsItem* const* Layers() const
    {
        if (!m_layersMade)
            MakeLayers();
        return m_layers;
    }
    void MakeLayers() const;
    mutable QGraphicsItem* m_layers[11] = {};
    LayerState m_layerStates[11];
    mutable bool m_layersMade = false;
    mutable LazyParts m_parts;
    mutable bool m_partsMade = false;
    QPointF m_lastMousePressPos{0, 0};
    QColor m_rangeBackgroundColor = Qt::transparent;
    mutable QList<QRectF> m_conversionTokens;
    // The page whose tokens the next GetConversionTokensList reads first.
    mutable std::shared_ptr<BasicConversionPage> m_tokensToRead;
    QPainterPath m_selectedTokenPath;
    QPainterPath m_interactivePath;
    FormFieldsControler* m_formFieldsController = nullptr;
    AcroFormsRenderJobInfo* m_formRenderInfo = nullptr;
    PDFPageContentEditor* m_contentEditor = nullptr;
    BasicDocView* m_basicView;
};

} // namespace KWB
} // namespace Corvanta
