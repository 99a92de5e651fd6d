#pragma once
// A page with its conversion side: the owning document and the conversion
// engine's page of the same number. It maps positions between the page's
// user space (PDF user space with y negated, one unit the page's user unit)
// and the engine's space (points on the page as displayed after its engine
// rotation, origin top left, y down). Engine calls run under the owning
// document's lock (none without a document); failures are logged and come
// back through the optional error record with a neutral result.

#include "KWB/Conversion/IPage.h"
#include "KWB/Conversion/PageTransform.h"
#include "KWB/CustomExcelConversion/CECTypes.h"
#include "converter/Document.h"
#include "converter/Page.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"

#include <QList>
#include <QPoint>
#include <QPointF>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class BasicConversionPage : public IPage {
    Q_OBJECT
public:
    BasicConversionPage(BasicConversionDocument* doc, QObject* parent) : IPage(parent), m_conversionDoc(doc) {}
    ~BasicConversionPage() override = default;

    virtual void SetVUDPage(std::shared_ptr<VUD::Page> page) { m_vudPage = std::move(page); }
    std::shared_ptr<VUD::Page> GetVUDPage() const { return m_vudPage; }
    BasicConversionDocument* GetConversionDocument() const { return m_conversionDoc; }

    // The engine page must be set. The record is written on failure only;
    // then 3 (not an image page) and 0.
    VUD::Page::PageKind GetPageKind(KWB::Error* error) const;
    virtual quint32 GetVUDRotation(KWB::Error* error) const;
    // False without engine page or on failure.
    bool IsOcrPage() const;
    // True without engine page and on failure (outside the custom spreadsheet
    // mode the engine refuses to answer).
    bool IsSkipped(KWB::Error* error) const;

    // Coordinate mapping; the transforms are built afresh on every call and
    // need the engine page. A rotation other than 0, 90, 180, 270 gives
    // identities.
    PageTransform MatrixToVUDUserSpace() const;
    PageTransform MatrixFromVUDUserSpace() const;
    VUD::PointI MapToVUDFromUserSpace(const QPoint& point) const;
    VUD::PointF MapToVUDFromUserSpace(const QPointF& point) const;
    VUD::Document::Selection MapToVUDFromUserSpace(const QRectF& rect) const;
    QPoint MapFromVUDToUserSpace(const VUD::PointI& point) const;
    // `point` holds engine coordinates.
    QPointF MapFromVUDToUserSpace(const QPointF& point) const;
    QPointF MapFromVUDToUserSpace(const VUD::PointF& point) const;
    QRectF MapFromVUDToUserSpace(const VUD::TokenInfo& token) const;
    double MapPointsToUserUnits(double points) const;
    double MapUserUnitsToPoints(double units) const;

    // Conversion tokens (word rectangles, user space) and the custom
    // spreadsheet structure of the page. Not built yet: each gives its
    // neutral result (no tokens, 0, false, a negative index) and fills the
    // record with ERR_NOT_IMPLEMENTED.
    virtual QList<QRectF> GetConversionTokens();
    virtual QList<QRectF> GetConversionTokens(const QRectF& rect);
    virtual qint64 AddHorizontalLine(int pos, KWB::Error* error);
    virtual qint64 AddHorizontalLine(quint64 section, int pos, KWB::Error* error);
    virtual void DeleteHorizontalLine(quint64 index, KWB::Error* error);
    virtual int GetHorizontalLinePos(quint64 index, KWB::Error* error);
    virtual unsigned int AddVerticalLine(quint64 section, int pos, CEC::ColumnType type, KWB::Error* error);
    virtual bool DeleteVerticalLine(quint64 section, quint64 index, KWB::Error* error);
    virtual quint64 GetNumberOfVerticalLines(quint64 section, KWB::Error* error);
    virtual CEC::ColumnType GetVerticalLineColumnType(quint64 section, quint64 index, KWB::Error* error);
    virtual int GetSectionTopPos(quint64 section, KWB::Error* error);
    virtual int GetSectionBottomPos(quint64 section, KWB::Error* error);
    virtual bool SetUseHeader(bool use, KWB::Error* error);
    virtual bool SetUseFooter(bool use, KWB::Error* error);

private:
    PageTransform Transform(bool toVUD) const;

    BasicConversionDocument* m_conversionDoc;
    std::shared_ptr<VUD::Page> m_vudPage;
};

} // namespace KWB
} // namespace Corvanta
