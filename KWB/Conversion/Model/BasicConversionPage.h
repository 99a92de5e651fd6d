#pragma once
// A page with its conversion side: the owning document and the conversion
// engine's page of the same number. It maps positions between the page's
// user space (PDF user space with y negated, one unit the page's user unit)
// and the engine's space (points on the page as displayed after its engine
// rotation, origin top left, y down). Engine calls run under the owning
// document's lock (none without a document); failures are logged and come
// back through the optional error record with a neutral result.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Conversion/Model/PageTransform.h"
#include "KWB/Wrappers/EngineCall.h"
#include "converter/Document.h"
#include "converter/Page.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QVector>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class ProgressMonitor;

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
    virtual VUD::Page::PageKind GetPageKind(KWB::Error* error) const;
    virtual quint32 GetVUDRotation(KWB::Error* error) const;
    // False without engine page or on failure.
    virtual bool IsOcrPage() const;
    // True without engine page and on failure (outside the custom spreadsheet
    // mode the engine refuses to answer).
    virtual bool IsSkipped(KWB::Error* error) const;

    // Conversion tokens in user space, asked of the document on every call.
    // GetCECTokens lets the document's error through as a KWB::Error.
    virtual QList<QRectF> GetCECTokens(const QRectF& rect);
    virtual QList<QRectF> GetConversionTokens() const;
    // The tokens meeting `rect` (overlapping with positive area).
    virtual QList<QRectF> GetConversionTokens(const QRectF& rect) const;
    // Their union; (0, 0, 0, 0) when none meets `rect`.
    virtual QRectF GetSelectedTokensBoundingRect(const QRectF& rect) const;
    // Of the tokens in the band of section `section` across the crop box.
    virtual QRectF GetTokensBoundingRect(quint64 section) const;

    // The custom spreadsheet structure. Positions are whole user-space units
    // along the structure axis: sections and row lines the user y at engine
    // rotation 0 and 180 and the user x at 90 and 270, column lines the other
    // one. Every operation clears the record first (GetRange excepted) and
    // gives its neutral result without engine page; outside the custom
    // spreadsheet mode the engine refuses with ERR_OBJ_NOT_SUPPORTED_OPERATION.
    // The operations taking a monitor need one; a cancel requested already
    // makes them return neutrally without a record.

    // Sections: the index of the section starting at `top` (added unless
    // one starts there).
    virtual quint64 AddSection(qint32 top, KWB::Error* error);
    // Makes the section skipped, merged with skipped neighbours.
    virtual void DeleteSection(quint64 section, KWB::Error* error);
    virtual quint64 GetNumberOfSections(KWB::Error* error) const;
    virtual qint32 GetSectionBottomPos(quint64 section, KWB::Error* error) const;
    virtual qint32 GetSectionTopPos(quint64 section, KWB::Error* error) const;
    // True without engine page and on failure.
    virtual bool IsSectionSkipped(quint64 section, KWB::Error* error) const;
    // The first section whose bottom lies past `position`; the section count
    // when none, all bits set without sections or on a failure reported.
    virtual quint64 SectionContainsHorizontalLine(double position, KWB::Error* error) const;
    // Ignored for the last section; not past the top of a table below - 1.
    virtual void SetSectionBottomPos(quint64 section, qint32 bottom, KWB::Error* error);
    // Ignored for section 0; not above the bottom of a table above + 1.
    virtual void SetSectionTopPos(quint64 section, qint32 top, KWB::Error* error);
    // Every column line of the section skipped.
    virtual void SetSectionSkipped(quint64 section, KWB::Error* error);

    // Column lines. A type other than 0, 1, 2 is stored as 0.
    virtual quint64 AddVerticalLine(quint64 section, qint32 position, CEC::ColumnType type, KWB::Error* error);
    virtual bool DeleteVerticalLine(quint64 section, quint64 line, KWB::Error* error);
    virtual quint64 GetNumberOfVerticalLines(quint64 section, KWB::Error* error) const;
    virtual CEC::ColumnType GetVerticalLineColumnType(quint64 section, quint64 line, KWB::Error* error) const;
    // The first line that is not skipped; 0 for a skipped section.
    virtual quint64 GetVerticalLeftOffset(quint64 section) const;
    // One past the last line before the last one that is not skipped; 0 when
    // there is none.
    virtual quint64 GetVerticalRightOffset(quint64 section) const;
    // -1 on failure.
    virtual qint32 GetVerticalLinePos(quint64 section, quint64 line, KWB::Error* error) const;
    // Every column line of the section, position and type as the two reads
    // above give them, read under one hold of the lock (no other thread's
    // edit falls between two lines). On failure the list is empty and the
    // record set.
    virtual QVector<CEC::ColumnLine> GetVerticalLines(quint64 section, KWB::Error* error) const;
    virtual void RecalculateVerticalLines(quint64 section, KWB::ProgressMonitor* monitor, KWB::Error* error);
    virtual void SetVerticalLineColumnType(quint64 section, quint64 line, CEC::ColumnType type, KWB::Error* error);
    // Lines first to last, clipped to the section's lines.
    virtual void SetVerticalLineColumnType(quint64 section, quint64 first, quint64 last, CEC::ColumnType type,
                                           KWB::Error* error);
    virtual void SetVerticalLinePos(quint64 section, quint64 line, qint32 position, KWB::Error* error);

    // Row lines: automatic ones, or the custom ones of the page range while
    // they are switched on (edits only then). Indices are page-wide unless a
    // section is given; -1 for a failed add or read.
    virtual qint64 AddHorizontalLine(qint32 position, KWB::Error* error);
    virtual qint64 AddHorizontalLine(quint64 section, qint32 position, KWB::Error* error);
    virtual void DisableCustomHorizontalLines(KWB::Error* error);
    virtual void DeleteHorizontalLine(quint64 line, KWB::Error* error);
    virtual void EnableCustomHorizontalLines(KWB::ProgressMonitor* monitor, KWB::Error* error);
    virtual bool IsCustomHorizontalLinesEnabled(KWB::Error* error) const;
    virtual qint32 GetHorizontalLinePos(quint64 line, KWB::Error* error) const;
    virtual qint32 GetHorizontalLinePos(quint64 section, quint64 line, KWB::Error* error) const;
    // The positions of page-wide lines 0 to count - 1 strictly inside the
    // section; empty at the first failure a given record shows.
    virtual QVector<double> GetHorizontalLines(quint64 count, quint64 section, KWB::Error* error);
    // Row-line calculation of a section (refused with custom row lines on).
    virtual qint64 GetHorizontalLinesCalcKeyColumn(quint64 section, KWB::Error* error) const;
    virtual CEC::HorizontalLinesCalcMode GetHorizontalLinesCalcMode(quint64 section, KWB::Error* error) const;
    virtual void GetHorizontalLinesCalcParams(quint64 section, CEC::HorizontalLinesCalcMode& mode,
                                              quint32& keyColumn, qint32& shift, KWB::Error* error) const;
    virtual qint32 GetHorizontalLinesShift(quint64 section, KWB::Error* error) const;
    // Counting calculates the automatic row lines when needed.
    virtual quint64 GetNumberOfHorizontalLines(quint64 section, KWB::ProgressMonitor* monitor,
                                               KWB::Error* error) const;
    virtual quint64 GetNumberOfHorizontalLines(KWB::ProgressMonitor* monitor, KWB::Error* error);
    virtual void SetHorizontalLinePos(quint64 line, qint32 position, KWB::Error* error);
    virtual void SetHorizontalLinePos(quint64 section, quint64 line, qint32 position, KWB::Error* error);
    virtual void SetHorizontalLinesCalcKeyColumn(quint64 section, quint64 keyColumn, KWB::Error* error);
    // A mode other than 0, 1, 2 changes nothing.
    virtual void SetHorizontalLinesCalcMode(quint64 section, CEC::HorizontalLinesCalcMode mode, KWB::Error* error);
    virtual void SetHorizontalLinesCalcParams(quint64 section, CEC::HorizontalLinesCalcMode mode, quint64 keyColumn,
                                              qint32 shift, KWB::Error* error);
    // The shift is in engine units, passed unchanged.
    virtual void SetHorizontalLinesShift(quint64 section, qint32 shift, KWB::Error* error);
    // The custom row lines of the section calculated by the given rule, on
    // this page or on the whole range.
    virtual void RecalculateCustomHorizontalLines(quint64 section, bool wholeRange, CEC::HorizontalLinesCalcMode mode,
                                                  quint64 keyColumn, quint32 shift, KWB::ProgressMonitor* monitor,
                                                  KWB::Error* error);

    // Split mode, header and footer of the page range. A split mode outside
    // 0 to 4 is ignored. Band positions are truncated toward zero on the way
    // out; without engine page or on failure the header is the crop box's
    // lower edge, the footer its upper edge.
    virtual CEC::SplitMode GetSplitMode(KWB::Error* error) const;
    virtual void SetSplitMode(CEC::SplitMode mode, KWB::Error* error);
    virtual int GetFooterPos(KWB::Error* error) const;
    virtual int GetHeaderPos(KWB::Error* error) const;
    virtual bool GetShowFirstHeader(KWB::Error* error) const;
    virtual bool GetShowLastFooter(KWB::Error* error) const;
    virtual bool GetUseFooter(KWB::Error* error) const;
    virtual bool GetUseHeader(KWB::Error* error) const;
    virtual void SetFooterPos(int position, KWB::Error* error);
    virtual void SetHeaderPos(int position, KWB::Error* error);
    virtual void SetShowLastFooter(bool show, KWB::Error* error);
    virtual void SetShowFirstHeader(bool show, KWB::Error* error);
    // True when the engine took it (also without engine page).
    virtual bool SetUseFooter(bool use, KWB::Error* error);
    virtual bool SetUseHeader(bool use, KWB::Error* error);

    // Tables and page ranges. The edges of AddTable are given along the
    // user axes that turn into the engine's left, top, right and bottom;
    // the new table's section, or -1.
    virtual qint64 AddTable(qint32 left, qint32 top, qint32 right, qint32 bottom, bool calculateColumns,
                            KWB::ProgressMonitor* monitor, KWB::Error* error);
    // Only the page right before or after this one.
    virtual void CopyStructureFrom(const quint32 pageNo, KWB::Error* error);
    virtual void CopyStructureTo(const quint32 pageNo, KWB::Error* error) const;
    // False when the page is alone in its range already.
    virtual bool ExcludeFromTheRange(bool keepStructure, KWB::Error* error);
    virtual bool IsFirstInRange(KWB::Error* error) const;
    virtual bool IsLastInRange(KWB::Error* error) const;
    // Leaves the record as it is on success.
    virtual CEC::PageRange GetRange(KWB::Error* error) const;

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

    // Read through the page's own operations, the engine reads under one lock.
    PageGeometry GetGeometry() const;
    static PageTransform TransformOf(const PageGeometry& geometry, bool toVUD);
    // The `count` user-space rectangles at `rects` through `toVUD`, in place
    // of what `list` held, the corners chosen by `rotation` so that
    // top <= bottom and left <= right.
    static void MapRectangles(const PageTransform& toVUD, unsigned int rotation, const QRectF* rects,
                              std::size_t count, VUD::Document::PageSelections& list);
    // The integer point forms of the mapping through a given transform.
    static QPoint MapPointFromVUD(const PageTransform& fromVUD, const VUD::PointI& point);
    // One coordinate (x, else y) of MapPointFromVUD, the other not computed.
    static qint32 MapCoordinateFromVUD(const PageTransform& fromVUD, const VUD::PointI& point, bool x);
    static VUD::PointI MapPointToVUD(const PageTransform& toVUD, const QPoint& point);
    // The geometry as the engine page holds it, for a page of a PDF (the
    // engine measures the page by the same box and user unit): no page object
    // needed. False for other engine pages. The caller holds the lock.
    static bool EngineGeometry(const VUD::Page& page, PageGeometry& geometry);

private:
    PageTransform Transform(bool toVUD) const;
    // The structure axis (see above) between user space and engine units.
    // Measured once per operation under the lock the caller holds: from the
    // engine page of a PDF, else through the page's own operations.
    PageGeometry Measured() const;
    bool Upright() const;
    int ToEngineY(qint32 position) const;
    int ToEngineX(qint32 position) const;
    qint32 FromEngineY(int value) const;
    qint32 FromEngineX(int value) const;
    static qint32 FromEngine(int value, const PageGeometry& geometry, bool column);
    // The same through a transform from the engine built once for many values.
    static qint32 FromEngine(int value, const PageTransform& fromVUD, bool upright, bool column);
    // +1 where user positions on the structure axis grow with the engine's
    // (rotation 0 and 90), else -1.
    int AxisSign() const;
    // The engine-call wrapper of the structure operations: the record
    // cleared, the neutral result without engine page, every failure caught,
    // logged at `site` and recorded. `call` takes the lock where it needs it.
    template <typename Result, typename Call>
    Result Structure(const Wrappers::CallSite& site, KWB::Error* error, Result neutral, Call&& call) const;
    template <typename Call> void StructureVoid(const Wrappers::CallSite& site, KWB::Error* error, Call&& call) const;
    // The call under the document lock.
    template <typename Call> auto Locked(Call&& call) const -> decltype(call());

    BasicConversionDocument* m_conversionDoc;
    std::shared_ptr<VUD::Page> m_vudPage;
};

namespace Mapping {

// To the nearest integer, halves upwards (2.5 gives 3, -2.5 gives -2);
// values past the 32-bit range (hostile positions) saturate.
inline std::int32_t RoundHalfUp(double v)
{
    if (!(v < 2147483647.0))
        return std::numeric_limits<std::int32_t>::max();
    if (!(v > -2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= 0)
        return std::int32_t(v + 0.5);
    const double k = std::trunc(v - 1);
    return std::int32_t(std::trunc((v - k) + 0.5) + k);
}

} // namespace Mapping

// Here, so that the loops reading many values inline it.
inline qint32 BasicConversionPage::MapCoordinateFromVUD(const PageTransform& t, const VUD::PointI& point, bool x)
{
    const float vx = float(point.x);
    const float vy = float(point.y);
    // User space has y up: the engine's y is negated on the way.
    if (x)
        return Mapping::RoundHalfUp(double(t.a * vx + t.b * vy + t.c));
    return Mapping::RoundHalfUp(-double(t.d * vx + t.e * vy + t.f));
}

} // namespace KWB
} // namespace Corvanta
