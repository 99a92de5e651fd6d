// The conversion tokens and the custom spreadsheet structure of a page:
// sections, column lines, row lines and their calculation, split mode,
// header and footer bands, tables and page ranges, each position mapped
// between the page's user space and the engine's units.

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvanta {
namespace KWB {

// Expanded at the point of use, so KWB_CALL_SITE is evaluated inside the method that passes it to
// the guard.
#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversionpage")

namespace {

// The answer of SectionContainsHorizontalLine when there is no section or the deciding read
// failed. It has to differ from the section count, which there means a position past the last
// section.
constexpr quint64 kAllBits = std::numeric_limits<quint64>::max();

// Whether a record the caller gave reports an error.
bool Failed(const KWB::Error* error)
{
    // A null record counts as no failure. Code that must stop on a failed read therefore needs a
    // record of its own, as the walk in GetHorizontalLines has. Only the first code in the record
    // is looked at.
    return error && error->GetCount() > 0 && error->GetErrorCode(0) != KWB::ERR_SUCCESS;
}

VUD::VertLine::ColumnType EngineColumnType(CEC::ColumnType type)
{
    // Text and skipped columns are cast by number, so both enums must give these two the same
    // values. Whatever else comes in, a general column included, becomes Default.
    return type == CEC::TextColumn || type == CEC::SkippedColumn ? VUD::VertLine::ColumnType(type)
                                                                : VUD::VertLine::Default;
}

CEC::HorizontalLinesCalcMode ModeFromEngine(VUD::Section::HorLinesCalcMode mode)
{
    // The cast relies on both enums numbering the three modes alike, from 0 to 2. A value outside
    // that range, such as 3, reads as Standard.
    return mode >= 0 && mode <= 2 ? CEC::HorizontalLinesCalcMode(mode) : CEC::Standard;
}

bool KnownMode(CEC::HorizontalLinesCalcMode mode)
{
    // The setters ask this first and leave the engine untouched for an unknown mode, whereas a
    // read through ModeFromEngine replaces an unknown mode with Standard.
    return mode == CEC::Standard || mode == CEC::DocumentHorizontalLines || mode == CEC::KeyColumn;
}

// Toward zero, kept within the 32-bit range.
int Truncated(double v)
{
    // Both tests are negated so that NaN, for which every comparison is false, leaves here with
    // the minimum and does not reach the cast, which is undefined for it. Examples: -2.7 gives -2,
    // and 3e9 gives 2147483647.
    if (!(v > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(v < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(std::trunc(v));
}

} // namespace

// The common frame of the engine operations that return a value. The record is cleared first, then
// a missing engine page returns the neutral value, so that case leaves an empty record and cannot
// be told from success by the record. Otherwise the call runs under Guarded, which gets no
// document here: the callable takes the lock itself through Locked, around as little as it needs.
template <typename Result, typename Call>
Result BasicConversionPage::Structure(const Wrappers::CallSite& site, KWB::Error* error, Result neutral,
                                      Call&& call) const
{
    if (error)
        error->Clear();
    if (!m_vudPage)
        return neutral;
    return Wrappers::Guarded(nullptr, site, error, neutral, std::forward<Call>(call));
}

// The same frame for operations without a result: with no engine page nothing happens and the
// record is left empty.
template <typename Call>
void BasicConversionPage::StructureVoid(const Wrappers::CallSite& site, KWB::Error* error, Call&& call) const
{
    if (error)
        error->Clear();
    if (!m_vudPage)
        return;
    Wrappers::GuardedVoid(nullptr, site, error, std::forward<Call>(call));
}

// The lock lives until the result has been built, so a value returned by copy is complete before
// another thread can enter. A reference or pointer into engine data would outlive the lock, so
// callables should return values.
template <typename Call> auto BasicConversionPage::Locked(Call&& call) const -> decltype(call())
{
    ScopedLock lock(m_conversionDoc);
    return call();
}

// The structure axis. Mapping failures (a page the custom spreadsheet mode
// left without structure) leave as exceptions for the calling operation.

PageGeometry BasicConversionPage::Measured() const
{
    // Reads the engine without locking, so it has to run inside Locked, as every caller here does.
    // If the engine gives no geometry, the page's own GetGeometry stands in.
    PageGeometry geometry;
    if (!EngineGeometry(*m_vudPage, geometry))
        geometry = GetGeometry();
    return geometry;
}

// True when user x runs along engine x, at 0 and 180 degrees. At 90 and 270 the two axes change
// places, and the mapping helpers below use this to decide which user coordinate a position
// belongs to.
bool BasicConversionPage::Upright() const
{
    const quint32 r = Locked([&] { return quint32(m_vudPage->GetPageRotation()); });
    return r == 0 || r == 180;
}

// A row position is a single number: the user's y on an upright page, the user's x on a turned
// one. The engine side is its y in both cases. At 90 degrees, position 120 is mapped as the point
// (120, 0) and the y of the result is taken. The coordinate filled with 0 has no effect on the
// result, because turns by quarter circles do not mix the axes.
int BasicConversionPage::ToEngineY(qint32 p) const
{
    return (Upright() ? MapToVUDFromUserSpace(QPoint(0, p)) : MapToVUDFromUserSpace(QPoint(p, 0))).y;
}

// The counterpart for column positions: at 90 degrees, position 120 is mapped as (0, 120) and the
// x of the result is taken. Upright takes the lock itself, which is why callers map first and lock
// afterwards for the engine call.
int BasicConversionPage::ToEngineX(qint32 p) const
{
    return (Upright() ? MapToVUDFromUserSpace(QPoint(p, 0)) : MapToVUDFromUserSpace(QPoint(0, p))).x;
}

// Builds the transform anew on each call, which suits a single value. For a list, build it once
// and use the overload below, as GetVerticalLines does.
qint32 BasicConversionPage::FromEngine(int v, const PageGeometry& g, bool column)
{
    return FromEngine(v, TransformOf(g, false), g.rotation == 0 || g.rotation == 180, column);
}

qint32 BasicConversionPage::FromEngine(int v, const PageTransform& fromVUD, bool upright, bool column)
{
    // The last flag is true for a column on an upright page or a row on a turned one. Those are
    // the two cases in which ToEngineX and ToEngineY take the position from the user's x, so
    // reading and writing use the same coordinate.
    return MapCoordinateFromVUD(fromVUD, column ? VUD::PointI{v, 0} : VUD::PointI{0, v}, upright == column);
}

qint32 BasicConversionPage::FromEngineY(int v) const
{
    // Only the measuring is locked here, since v was read earlier. Getters that need the value and
    // the geometry to belong together read both inside one Locked call instead.
    return FromEngine(v, Locked([&] { return Measured(); }), false);
}

qint32 BasicConversionPage::FromEngineX(int v) const
{
    return FromEngine(v, Locked([&] { return Measured(); }), true);
}

// Multiplying user positions by this sign lets one comparison serve every rotation: a larger
// product lies further along the engine's axis. At 180, positions 300 and 200 become -300 and
// -200, so 200 comes later.
int BasicConversionPage::AxisSign() const
{
    const quint32 r = GetVUDRotation(nullptr);
    return r == 180 || r == 270 ? -1 : 1;
}

// Tokens

QList<QRectF> BasicConversionPage::GetConversionTokens() const
{
    return m_conversionDoc->GetConversionTokens(GetPageNo(), nullptr);
}

QList<QRectF> BasicConversionPage::GetConversionTokens(const QRectF& rect) const
{
    // Boxes are returned whole, not clipped to the rectangle: one from 90 to 110 is kept for a
    // rectangle ending at 100. Boxes that merely share an edge with it do not intersect in Qt's
    // sense and are left out.
    QList<QRectF> meeting;
    for (const QRectF& box : GetConversionTokens())
        if (box.intersects(rect))
            meeting.append(box);
    return meeting;
}

QRectF BasicConversionPage::GetSelectedTokensBoundingRect(const QRectF& rect) const
{
    // A null QRectF is ignored when united with another, so this start value does not pull the
    // origin into the bounds. With no token in the rectangle the null rectangle itself is the
    // result.
    QRectF bounds(0, 0, 0, 0);
    for (const QRectF& box : GetConversionTokens(rect))
        bounds = bounds | box;
    return bounds;
}

QList<QRectF> BasicConversionPage::GetCECTokens(const QRectF& rect)
{
    return m_conversionDoc->GetSelectedTokens(GetPageNo(), rect);
}

// Starts from the crop box and narrows it to the section along the axis on which rows are stacked,
// leaving the other axis at full width. At 90 degrees, a section from 100 to 300 sets the left
// edge to 100 and the right edge to 300. At 180 and 270 the top has the larger position, so the
// edges are set the other way round.
QRectF BasicConversionPage::GetTokensBoundingRect(quint64 section) const
{
    const qreal top = GetSectionTopPos(section, nullptr);
    const qreal bottom = GetSectionBottomPos(section, nullptr);
    QRectF band = GetCropBox();
    switch (GetVUDRotation(nullptr)) {
    case 0: band.setTop(top), band.setBottom(bottom); break;
    case 90: band.setLeft(top), band.setRight(bottom); break;
    case 180: band.setBottom(top), band.setTop(bottom); break;
    case 270: band.setRight(top), band.setLeft(bottom); break;
    // With any other rotation the section cannot be placed on an axis, so the tokens of the whole
    // crop box are measured.
    default: return GetSelectedTokensBoundingRect(band);
    }
    // Normalizing puts the edges in order if top and bottom came in reversed, since a rectangle of
    // negative size would upset the intersection test.
    return GetSelectedTokensBoundingRect(band.normalized());
}

// Sections

quint64 BasicConversionPage::AddSection(qint32 top, KWB::Error* error)
{
    return Structure(KWB_SITE, error, quint64(0), [&] {
        // Mapped before the lock is taken, because ToEngineY locks for its own rotation read. A
        // mapping that throws is still caught, as it runs inside the guard.
        const int v = ToEngineY(top);
        return quint64(Locked([&] { return m_vudPage->AddSection(v); }));
    });
}

// A deleted table becomes a gap, that is, a skipped section, and is merged with a skipped
// neighbour so that no two gaps are left side by side. Which engine sections go depends on whether
// the neighbours above and below are gaps.
void BasicConversionPage::DeleteSection(quint64 i, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage)
        return;
    const quint64 n = GetNumberOfSections(nullptr);
    // The engine deletions alone report into the caller's record.
    const auto remove = [&](std::initializer_list<quint64> sections) {
        Wrappers::GuardedVoid(m_conversionDoc, KWB_SITE, error, [&] {
            for (const quint64 s : sections)
                m_vudPage->DeleteSection(std::size_t(s));
        });
    };
    // The first section has no neighbour above. A gap below it is removed first, and section 0
    // then becomes the gap. Testing n > 1 first avoids asking about a section that does not exist.
    if (i == 0) {
        if (n > 1 && IsSectionSkipped(1, nullptr))
            remove({1});
        SetSectionSkipped(0, nullptr);
    } else if (i == n - 1) {
        // For the last section, a gap above can take over its place, so the section itself is
        // removed. Without one it has to stay and become the gap.
        if (IsSectionSkipped(i - 1, nullptr))
            remove({i});
        else
            SetSectionSkipped(i, nullptr);
    } else {
        const bool above = IsSectionSkipped(i - 1, nullptr);
        const bool below = IsSectionSkipped(i + 1, nullptr);
        // Gaps on both sides: the section and the gap below go, and the gap above remains. After
        // the first deletion the later sections move up by one, so the second i names the former i
        // + 1. With gaps at 3 and 5, deleting 4 removes index 4 twice and leaves 3.
        if (above && below) {
            remove({i, i});
        } else if (above) {
            remove({i});
        } else if (below) {
            // The gap below is removed before section i is marked. Deleting a later section does
            // not shift i, so the index still fits.
            remove({i + 1});
            SetSectionSkipped(i, nullptr);
        } else {
            SetSectionSkipped(i, nullptr);
        }
    }
}

quint64 BasicConversionPage::GetNumberOfSections(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, quint64(0),
                     [&] { return quint64(Locked([&] { return m_vudPage->GetNumberOfSections(); })); });
}

// The position is a row position in user space, so it is the user's y on an upright page and the
// user's x on a turned one. A result of 0 may be a real position, so a failure shows in the
// record, not in the value.
qint32 BasicConversionPage::GetSectionBottomPos(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(0), [&] {
        // The value and the page's measure under one hold of the lock.
        return Locked([&] { return FromEngine(m_vudPage->GetSectBottomPos(std::size_t(section)), Measured(), false); });
    });
}

qint32 BasicConversionPage::GetSectionTopPos(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(0), [&] {
        // The value and the page's measure under one hold of the lock.
        return Locked([&] { return FromEngine(m_vudPage->GetSectTopPos(std::size_t(section)), Measured(), false); });
    });
}

// The neutral answer is true: without an engine page, or after a failed read, the section counts
// as a gap. The clamping in the position setters is then left out and GetVerticalLeftOffset gives
// 0.
bool BasicConversionPage::IsSectionSkipped(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, true,
                     [&] { return Locked([&] { return m_vudPage->IsSkippedSection(std::size_t(section)); }); });
}

// Finds the first section whose bottom lies beyond the position. Tops are not compared, so a
// position in front of the first section is given to section 0. With bottoms at 100 and 250 on an
// unrotated page, 100.4 is floored to 100, is not below 100, and so belongs to section 1.
quint64 BasicConversionPage::SectionContainsHorizontalLine(double position, KWB::Error* error) const
{
    if (error)
        error->Clear();
    const quint64 n = GetNumberOfSections(nullptr);
    if (n == 0)
        return kAllBits;
    const double floored = std::floor(position);
    // Limited before the cast, since converting a double outside the 32-bit range is undefined.
    // The negated comparison sends NaN to the minimum.
    const qint32 f = !(floored > -2147483648.0) ? std::numeric_limits<qint32>::min()
                     : !(floored < 2147483647.0) ? std::numeric_limits<qint32>::max()
                                                 : qint32(floored);
    for (quint64 i = 0; i < n; ++i) {
        const quint32 r = GetVUDRotation(nullptr);
        const qint32 b = GetSectionBottomPos(i, error);
        // At 180 and 270 bottoms shrink from one section to the next, so the comparison turns
        // round. A position equal to a bottom belongs to the next section in either direction.
        const bool past = (r == 0 || r == 90) ? f < b : f > b;
        if (past)
            return Failed(error) ? kAllBits : i;
    }
    // The position lies past the last bottom. The count is returned, one more than the last valid
    // index, so callers must check it before using it as a section.
    return n;
}

void BasicConversionPage::SetSectionBottomPos(quint64 i, qint32 bottom, KWB::Error* error)
{
    if (error)
        error->Clear();
    // The bottom of the last section cannot be moved through this method: the call returns with an
    // empty record and changes nothing.
    if (!m_vudPage || i == GetNumberOfSections(nullptr) - 1)
        return;
    // One engine unit short of a table below, compared along the engine's
    // axis: at 180 and 270 user positions shrink where engine ones grow.
    qint32 v = bottom;
    if (!IsSectionSkipped(i + 1, nullptr)) {
        // Computed in 64 bits so that stepping one unit from an extreme 32-bit position cannot
        // overflow. With the next top at 200 on an unrotated page, the limit is 199 and a bottom
        // of 230 becomes 199. At 180 degrees the limit is 201, and a bottom of 150 becomes 201,
        // because -150 is greater than -201.
        const qint64 s = AxisSign();
        const qint64 limit = qint64(GetSectionTopPos(i + 1, nullptr)) - s;
        if (s * qint64(bottom) > s * limit)
            v = qint32(limit);
    }
    StructureVoid(KWB_SITE, error, [&] {
        const int mapped = ToEngineY(v);
        Locked([&] { m_vudPage->SetSectBottomPos(std::size_t(i), mapped); });
    });
}

// Mirrors SetSectionBottomPos: the top of the first section is fixed, and any other top must stay
// one unit past the bottom of a table above. With that bottom at 200 on an unrotated page, a top
// of 180 becomes 201. A gap above sets no limit, and the section's own bottom is not compared
// here.
void BasicConversionPage::SetSectionTopPos(quint64 i, qint32 top, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage || i == 0)
        return;
    qint32 v = top;
    if (!IsSectionSkipped(i - 1, nullptr)) {
        const qint64 s = AxisSign();
        const qint64 limit = qint64(GetSectionBottomPos(i - 1, nullptr)) + s;
        if (s * qint64(top) < s * limit)
            v = qint32(limit);
    }
    StructureVoid(KWB_SITE, error, [&] {
        const int mapped = ToEngineY(v);
        Locked([&] { m_vudPage->SetSectTopPos(std::size_t(i), mapped); });
    });
}

// Skipping is expressed through the column lines: each one is given the skipped type. A section
// without column lines therefore stays as it is.
void BasicConversionPage::SetSectionSkipped(quint64 section, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage)
        return;
    const quint64 n = GetNumberOfVerticalLines(section, error);
    if (Failed(error) || n == 0)
        return;
    for (quint64 j = 0; j < n; ++j) {
        // Each call clears the record before it works, so it must be checked at once: a later
        // success would wipe out the error of an earlier line.
        SetVerticalLineColumnType(section, j, CEC::SkippedColumn, error);
        if (Failed(error))
            return;
    }
}

// Column lines

quint64 BasicConversionPage::AddVerticalLine(quint64 section, qint32 position, CEC::ColumnType type,
                                             KWB::Error* error)
{
    // The type is translated as SetVerticalLineColumnType does: the engine
    // never holds one it does not know.
    return Structure(KWB_SITE, error, quint64(0), [&] {
        const int v = ToEngineX(position);
        return quint64(
            Locked([&] { return m_vudPage->AddVertLine(std::size_t(section), v, EngineColumnType(type)); }));
    });
}

bool BasicConversionPage::DeleteVerticalLine(quint64 section, quint64 line, KWB::Error* error)
{
    return Structure(KWB_SITE, error, false, [&] {
        // True means the engine call came through. Both a missing page and a failure give false,
        // and the record tells them apart.
        Locked([&] { m_vudPage->DeleteVertLine(std::size_t(section), std::size_t(line)); });
        return true;
    });
}

quint64 BasicConversionPage::GetNumberOfVerticalLines(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, quint64(0), [&] {
        return quint64(Locked([&] { return m_vudPage->GetNumberOfVertLines(std::size_t(section)); }));
    });
}

CEC::ColumnType BasicConversionPage::GetVerticalLineColumnType(quint64 section, quint64 line,
                                                               KWB::Error* error) const
{
    return Structure(KWB_SITE, error, CEC::GeneralColumn, [&] {
        const auto type =
            Locked([&] { return m_vudPage->GetVertLineColumnType(std::size_t(section), std::size_t(line)); });
        // An engine type outside 0 to 2 is shown as a general column, the counterpart of the
        // Default that EngineColumnType writes.
        return type >= 0 && type <= 2 ? CEC::ColumnType(type) : CEC::GeneralColumn;
    });
}

// Counts the skipped columns at the left edge, which is also the index of the first line whose
// column is used. The types skipped, skipped, text give 2. A gap section gives 0 without a look at
// its lines.
quint64 BasicConversionPage::GetVerticalLeftOffset(quint64 section) const
{
    if (IsSectionSkipped(section, nullptr) || GetNumberOfVerticalLines(section, nullptr) == 0)
        return 0;
    quint64 j = 0;
    while (GetVerticalLineColumnType(section, j, nullptr) == CEC::SkippedColumn) {
        ++j;
        // Without this test a section whose lines are all skipped would be read past its last
        // line. The result is then the number of lines.
        if (j >= GetNumberOfVerticalLines(section, nullptr))
            return j;
    }
    return j;
}

// Gives the index of the line that closes the last used column. The type of line k - 1 describes
// the column that ends at line k, so the type of the last line is not consulted. For text,
// general, text, skipped, general the search starts at 4, finds column 3 skipped, and returns 3.
// The result is 0 when there is no used column.
quint64 BasicConversionPage::GetVerticalRightOffset(quint64 section) const
{
    // The early return is needed because the count is unsigned: 0 - 1 would wrap and start the
    // loop at a huge index.
    if (GetNumberOfVerticalLines(section, nullptr) == 0)
        return 0;
    for (quint64 k = GetNumberOfVerticalLines(section, nullptr) - 1; k > 0; --k)
        if (GetVerticalLineColumnType(section, k - 1, nullptr) != CEC::SkippedColumn)
            return k;
    return 0;
}

// A failure or a missing page gives -1, which may also be a real user position, so callers should
// judge by the record.
qint32 BasicConversionPage::GetVerticalLinePos(quint64 section, quint64 line, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(-1), [&] {
        // The value and the page's measure under one hold of the lock.
        return Locked([&] { return FromEngine(m_vudPage->GetVertLinePos(std::size_t(section), std::size_t(line)), Measured(), true); });
    });
}

QVector<CEC::ColumnLine> BasicConversionPage::GetVerticalLines(quint64 section, KWB::Error* error) const
{
    QVector<CEC::ColumnLine> lines;
    StructureVoid(KWB_SITE, error, [&] {
        Locked([&] {
            // The engine's own list read: the same positions and types as
            // its single reads, in one call.
            const std::vector<VUD::Page::VertLineExch> read = m_vudPage->GetVertLines(std::size_t(section));
            // Geometry, transform and orientation are worked out once for the whole list and under
            // the same lock as the read, so every line is mapped alike.
            const PageGeometry geometry = Measured();
            const PageTransform fromVUD = TransformOf(geometry, false);
            const bool upright = geometry.rotation == 0 || geometry.rotation == 180;
            // The list gets its full size first, because the loop writes through a plain pointer
            // and must not run past the end.
            lines.resize(int(read.size()));
            CEC::ColumnLine* out = lines.data();
            for (const VUD::Page::VertLineExch& engineLine : read) {
                out->position = FromEngine(engineLine.Pos, fromVUD, upright, true);
                const auto type = engineLine.Type;
                out->columnType = type >= 0 && type <= 2 ? CEC::ColumnType(type) : CEC::GeneralColumn;
                ++out;
            }
        });
    });
    return lines;
}

void BasicConversionPage::RecalculateVerticalLines(quint64 section, KWB::ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    // The monitor is used without a null test once an engine page exists, so callers must supply
    // one. An interruption requested beforehand leaves the record empty: it is not reported as an
    // error. The other methods here that take a monitor follow the same rule.
    if (!m_vudPage || monitor->InterruptionRequested())
        return;
    StructureVoid(KWB_SITE, error,
                  [&] { Locked([&] { m_vudPage->RecalculateVertLines(std::size_t(section), monitor); }); });
}

void BasicConversionPage::SetVerticalLineColumnType(quint64 section, quint64 line, CEC::ColumnType type,
                                                    KWB::Error* error)
{
    const VUD::VertLine::ColumnType engine = EngineColumnType(type);
    StructureVoid(KWB_SITE, error, [&] {
        Locked([&] { m_vudPage->SetVertLineColumnType(std::size_t(section), std::size_t(line), engine); });
    });
}

// Sets the type of an inclusive run of lines. The run is cut at the last existing line, and one
// that is reversed or starts past the end changes nothing. Since the single writes get no record,
// the caller's record tells only about reading the count.
void BasicConversionPage::SetVerticalLineColumnType(quint64 section, quint64 first, quint64 last,
                                                    CEC::ColumnType type, KWB::Error* error)
{
    bool read = false;
    const quint64 n = Structure(KWB_SITE, error, quint64(0), [&] {
        const quint64 count = Locked([&] { return quint64(m_vudPage->GetNumberOfVertLines(std::size_t(section))); });
        read = true;
        return count;
    });
    if (!read || first > last || n <= first)
        return;
    // With 5 lines and a run from 2 to 9, the end becomes 4. As the end is below the count, ++j
    // cannot wrap and the loop terminates.
    const quint64 end = n > last ? last : n - 1;
    for (quint64 j = first; j <= end; ++j)
        SetVerticalLineColumnType(section, j, type, nullptr);
}

// Neighbouring lines are not compared here, in contrast to the section setters, which keep their
// distance from the adjoining table.
void BasicConversionPage::SetVerticalLinePos(quint64 section, quint64 line, qint32 position, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        const int v = ToEngineX(position);
        Locked([&] { m_vudPage->SetVertLinePos(std::size_t(section), std::size_t(line), v); });
    });
}

// Row lines

qint64 BasicConversionPage::AddHorizontalLine(qint32 position, KWB::Error* error)
{
    // Here -1 stands for a missing page or a failure. Otherwise the value is the engine's own
    // answer, passed on as a signed number.
    return Structure(KWB_SITE, error, qint64(-1), [&] {
        const int v = ToEngineY(position);
        return qint64(Locked([&] { return m_vudPage->AddHorLine(v); }));
    });
}

qint64 BasicConversionPage::AddHorizontalLine(quint64 section, qint32 position, KWB::Error* error)
{
    return Structure(KWB_SITE, error, qint64(-1), [&] {
        const int v = ToEngineY(position);
        return qint64(Locked([&] { return m_vudPage->AddHorLine(std::size_t(section), v); }));
    });
}

void BasicConversionPage::DisableCustomHorizontalLines(KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->DisableCustHorLines(); }); });
}

void BasicConversionPage::DeleteHorizontalLine(quint64 line, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->DeleteHorLine(std::size_t(line)); }); });
}

void BasicConversionPage::EnableCustomHorizontalLines(KWB::ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage || monitor->InterruptionRequested())
        return;
    StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->EnableCustHorLines(monitor); }); });
}

bool BasicConversionPage::IsCustomHorizontalLinesEnabled(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->IsCustHorLinesEnabled(); }); });
}

qint32 BasicConversionPage::GetHorizontalLinePos(quint64 line, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(-1), [&] {
        // The value and the page's measure under one hold of the lock.
        return Locked([&] { return FromEngine(m_vudPage->GetHorLinePos(std::size_t(line)), Measured(), false); });
    });
}

qint32 BasicConversionPage::GetHorizontalLinePos(quint64 section, quint64 line, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(-1), [&] {
        // The value and the page's measure under one hold of the lock.
        return Locked([&] { return FromEngine(m_vudPage->GetHorLinePos(std::size_t(section), std::size_t(line)), Measured(), false); });
    });
}

// Walks the lines by their page-wide index and keeps those strictly between the section's top and
// bottom, so a line lying on a border is left out. For a section from 100 to 300 on an unrotated
// page, lines at 100, 150, 300 and 420 give just 150.
QVector<double> BasicConversionPage::GetHorizontalLines(quint64 count, quint64 section, KWB::Error* error)
{
    if (error)
        error->Clear();
    QVector<double> lines;
    const qint32 top = GetSectionTopPos(section, error);
    // The next read clears the record, so a failure to read the top has to be caught before the
    // bottom is asked for.
    if (Failed(error))
        return {};
    const qint32 bottom = GetSectionBottomPos(section, error);
    if (Failed(error))
        return {};
    // The count is only the caller's bound: the walk ends at the first read
    // that fails, with a record the list then empty and the error kept;
    // without one the lines found so far are the result (a hostile count
    // never walks on).
    for (quint64 i = 0; i < count; ++i) {
        // When the caller gave no record, a local one is needed to notice the failing read that
        // ends the walk, because Failed answers false for null.
        KWB::Error own;
        KWB::Error* const record = error ? error : &own;
        const qint32 p = GetHorizontalLinePos(i, record);
        // The page is tested as well, because without one each read returns -1 and leaves the
        // record empty, which looks like success.
        if (Failed(record) || !m_vudPage)
            return error || !m_vudPage ? QVector<double>() : lines;
        const quint32 r = GetVUDRotation(nullptr);
        // At 180 and 270 the top has the larger position, so the two bounds change places.
        const bool inside = (r == 0 || r == 90) ? top < p && p < bottom : bottom < p && p < top;
        if (inside)
            lines.append(double(p));
    }
    return lines;
}

quint64 BasicConversionPage::GetNumberOfHorizontalLines(quint64 section, KWB::ProgressMonitor* monitor,
                                                        KWB::Error* error) const
{
    if (error)
        error->Clear();
    // An interruption returns 0 with an empty record, the same as a section without row lines.
    // Callers who need the difference must ask the monitor.
    if (!m_vudPage || monitor->InterruptionRequested())
        return 0;
    return Structure(KWB_SITE, error, quint64(0), [&] {
        return quint64(Locked([&] { return m_vudPage->GetNumberOfHorLines(std::size_t(section), monitor); }));
    });
}

quint64 BasicConversionPage::GetNumberOfHorizontalLines(KWB::ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage || monitor->InterruptionRequested())
        return 0;
    return Structure(KWB_SITE, error, quint64(0),
                     [&] { return quint64(Locked([&] { return m_vudPage->GetNumberOfHorLines(monitor); })); });
}

void BasicConversionPage::SetHorizontalLinePos(quint64 line, qint32 position, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        const int v = ToEngineY(position);
        Locked([&] { m_vudPage->SetHorLinePos(std::size_t(line), v); });
    });
}

void BasicConversionPage::SetHorizontalLinePos(quint64 section, quint64 line, qint32 position, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        const int v = ToEngineY(position);
        Locked([&] { m_vudPage->SetHorLinePos(std::size_t(section), std::size_t(line), v); });
    });
}

qint64 BasicConversionPage::GetHorizontalLinesCalcKeyColumn(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint64(-1), [&] {
        const std::size_t key = Locked([&] { return m_vudPage->GetHorLinesCalcKeyColumn(std::size_t(section)); });
        // The engine's key is unsigned. Cast directly, the largest value would turn into -1, which
        // here means failure, so anything too big is held at the largest signed value.
        return key > std::size_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(key);
    });
}

CEC::HorizontalLinesCalcMode BasicConversionPage::GetHorizontalLinesCalcMode(quint64 section,
                                                                             KWB::Error* error) const
{
    return Structure(KWB_SITE, error, CEC::Standard, [&] {
        return ModeFromEngine(Locked([&] { return m_vudPage->GetHorLinesCalcMode(std::size_t(section)); }));
    });
}

void BasicConversionPage::GetHorizontalLinesCalcParams(quint64 section, CEC::HorizontalLinesCalcMode& mode,
                                                       quint32& keyColumn, qint32& shift, KWB::Error* error) const
{
    if (error)
        error->Clear();
    // The outputs get their defaults before the engine is asked, and the real values are copied
    // over only after its call has returned. A missing page or a failure in that call therefore
    // leaves Standard, 0 and 0, not a mixture.
    mode = CEC::Standard;
    keyColumn = 0;
    shift = 0;
    StructureVoid(KWB_SITE, error, [&] {
        VUD::Section::HorLinesCalcMode m = VUD::Section::Standard;
        std::size_t key = 0;
        int s = 0;
        Locked([&] { m_vudPage->GetHorLinesCalcParams(std::size_t(section), m, key, s); });
        mode = ModeFromEngine(m);
        keyColumn = quint32(key);
        shift = s;
    });
}

// The shift passes between caller and engine unchanged in both directions. It does not go through
// the mapping that positions need.
qint32 BasicConversionPage::GetHorizontalLinesShift(quint64 section, KWB::Error* error) const
{
    return Structure(KWB_SITE, error, qint32(0),
                     [&] { return Locked([&] { return m_vudPage->GetHorLinesShift(std::size_t(section)); }); });
}

void BasicConversionPage::SetHorizontalLinesCalcKeyColumn(quint64 section, quint64 keyColumn, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        Locked([&] { m_vudPage->SetHorLinesCalcKeyColumn(std::size_t(section), std::size_t(keyColumn)); });
    });
}

void BasicConversionPage::SetHorizontalLinesCalcMode(quint64 section, CEC::HorizontalLinesCalcMode mode,
                                                     KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        // An unknown mode is ignored without an error: the engine keeps the mode it had and the
        // record stays empty.
        if (KnownMode(mode))
            Locked([&] {
                m_vudPage->SetHorLinesCalcMode(std::size_t(section), VUD::Section::HorLinesCalcMode(mode));
            });
    });
}

void BasicConversionPage::SetHorizontalLinesCalcParams(quint64 section, CEC::HorizontalLinesCalcMode mode,
                                                       quint64 keyColumn, qint32 shift, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        // An unknown mode drops the whole call, so the key column and the shift are not stored
        // either.
        if (KnownMode(mode))
            Locked([&] {
                m_vudPage->SetHorLinesCalcParams(std::size_t(section), VUD::Section::HorLinesCalcMode(mode),
                                                 std::size_t(keyColumn), shift);
            });
    });
}

void BasicConversionPage::SetHorizontalLinesShift(quint64 section, qint32 shift, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error,
                  [&] { Locked([&] { m_vudPage->SetHorLinesShift(std::size_t(section), shift); }); });
}

void BasicConversionPage::RecalculateCustomHorizontalLines(quint64 section, bool wholeRange,
                                                           CEC::HorizontalLinesCalcMode mode, quint64 keyColumn,
                                                           quint32 shift, KWB::ProgressMonitor* monitor,
                                                           KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage || monitor->InterruptionRequested())
        return;
    StructureVoid(KWB_SITE, error, [&] {
        // The engine takes lists of sections and of parameters. One section is recalculated here,
        // so each list holds a single entry.
        const std::vector<std::size_t> sections{std::size_t(section)};
        VUD::Page::HorLineCustCalcParam param;
        param.Mode = VUD::Section::HorLinesCalcMode(mode);
        param.KeyColumn = std::size_t(keyColumn);
        param.Shift = int(shift);
        const VUD::Page::HorLineCustCalcParams params{param};
        Locked([&] { m_vudPage->RecalculateCustHorLines(wholeRange, sections, params, monitor); });
    });
}

// Split mode, header and footer

CEC::SplitMode BasicConversionPage::GetSplitMode(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, CEC::NeverSplit, [&] {
        const int mode = int(Locked([&] { return m_vudPage->GetSplitMode(); }));
        // The modes are matched by number, 0 to 4, and a value outside that range reads as
        // NeverSplit. The setter uses the same range but ignores what lies outside it.
        return mode >= 0 && mode <= 4 ? CEC::SplitMode(mode) : CEC::NeverSplit;
    });
}

void BasicConversionPage::SetSplitMode(CEC::SplitMode mode, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (int(mode) < 0 || int(mode) > 4)
        return;
    StructureVoid(KWB_SITE, error,
                  [&] { Locked([&] { m_vudPage->SetSplitMode(VUD::PageRangeProps::SplitMode(int(mode))); }); });
}

// Name serves as both the method and the engine call it wraps. The engine's value is mapped as a
// row position, user y when upright and user x when turned, and cut toward zero, so 12.9 becomes
// 12. The flag read separates a real 0 from a missing page or a failure. In those cases a crop box
// edge is returned instead, through Guarded directly, since Structure would return before running
// the callable when there is no page.
#define KWB_BAND_GETTER(Name, Fallback)                                                                               \
    int BasicConversionPage::Name(KWB::Error* error) const                                                             \
    {                                                                                                                  \
        bool read = false;                                                                                             \
        const int p = Structure(KWB_SITE, error, 0, [&] {                                                              \
            const int v = Locked([&] { return m_vudPage->Name(); });                                                   \
            const QPointF user = MapFromVUDToUserSpace(QPointF(0, v));                                                 \
            const int result = Truncated(Upright() ? user.y() : user.x());                                             \
            read = true;                                                                                               \
            return result;                                                                                             \
        });                                                                                                            \
        if (read)                                                                                                      \
            return p;                                                                                                  \
        /* The crop box fallback, caught like the rest. */                                                            \
        return Wrappers::Guarded(nullptr, KWB_SITE, error, 0, [&] {                                                    \
            const QRectF crop = GetCropBox();                                                                          \
            return Truncated(Fallback);                                                                                \
        });                                                                                                            \
    }

// Without an engine value the header falls back to the far end of the crop box and the footer to
// its start. For a crop box at y 10 with height 780, these are 790 and 10.
KWB_BAND_GETTER(GetHeaderPos, crop.y() + crop.height())
KWB_BAND_GETTER(GetFooterPos, crop.y())

void BasicConversionPage::SetHeaderPos(int position, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        const int v = ToEngineY(position);
        Locked([&] { m_vudPage->SetHeaderPos(v); });
    });
}

void BasicConversionPage::SetFooterPos(int position, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] {
        const int v = ToEngineY(position);
        Locked([&] { m_vudPage->SetFooterPos(v); });
    });
}

// Makes a getter and setter pair, with the names passed in also being the names of the engine
// calls. The getter gives false when there is no page, and the setter then does nothing.
#define KWB_FLAG(Getter, Setter)                                                                                      \
    bool BasicConversionPage::Getter(KWB::Error* error) const                                                          \
    {                                                                                                                  \
        return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->Getter(); }); });         \
    }                                                                                                                  \
    void BasicConversionPage::Setter(bool value, KWB::Error* error)                                                    \
    {                                                                                                                  \
        StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->Setter(value); }); });                           \
    }

KWB_FLAG(GetShowFirstHeader, SetShowFirstHeader)
KWB_FLAG(GetShowLastFooter, SetShowLastFooter)

bool BasicConversionPage::GetUseHeader(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->GetUseHeader(); }); });
}

bool BasicConversionPage::GetUseFooter(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->GetUseFooter(); }); });
}

bool BasicConversionPage::SetUseHeader(bool use, KWB::Error* error)
{
    // A missing page is handled before Structure, whose neutral value would be false. Here it
    // counts as done, so false is left to mean that the engine call failed.
    if (!m_vudPage) {
        if (error)
            error->Clear();
        return true;
    }
    return Structure(KWB_SITE, error, false, [&] {
        Locked([&] { m_vudPage->SetUseHeader(use); });
        return true;
    });
}

bool BasicConversionPage::SetUseFooter(bool use, KWB::Error* error)
{
    // As in SetUseHeader, a missing page answers true, so the two switches behave alike.
    if (!m_vudPage) {
        if (error)
            error->Clear();
        return true;
    }
    return Structure(KWB_SITE, error, false, [&] {
        Locked([&] { m_vudPage->SetUseFooter(use); });
        return true;
    });
}

// Tables and page ranges

qint64 BasicConversionPage::AddTable(qint32 left, qint32 top, qint32 right, qint32 bottom, bool calculateColumns,
                                     KWB::ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudPage || monitor->InterruptionRequested())
        return -1;
    // The rotation is read once and shared by both local mappings, so the four edges are converted
    // with one orientation. ToEngineX and ToEngineY would read it again for each edge.
    const quint32 r = GetVUDRotation(nullptr);
    return Structure(KWB_SITE, error, qint64(-1), [&] {
        const bool upright = r == 0 || r == 180;
        const auto x = [&](qint32 p) {
            return (upright ? MapToVUDFromUserSpace(QPoint(p, 0)) : MapToVUDFromUserSpace(QPoint(0, p))).x;
        };
        const auto y = [&](qint32 p) {
            return (upright ? MapToVUDFromUserSpace(QPoint(0, p)) : MapToVUDFromUserSpace(QPoint(p, 0))).y;
        };
        // The edges are named in the engine's sense. At 90 degrees a left of 50 is mapped as the
        // user point (0, 50) and a top of 100 as (100, 0). They are passed on in the order given,
        // without sorting.
        const int l = x(left), t = y(top), rt = x(right), b = y(bottom);
        return qint64(Locked([&] { return m_vudPage->AddTable(l, t, rt, b, calculateColumns, monitor); }));
    });
}

void BasicConversionPage::CopyStructureFrom(const quint32 pageNo, KWB::Error* error)
{
    StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->CopyStructureFrom(pageNo); }); });
}

void BasicConversionPage::CopyStructureTo(const quint32 pageNo, KWB::Error* error) const
{
    StructureVoid(KWB_SITE, error, [&] { Locked([&] { m_vudPage->CopyStructureTo(pageNo); }); });
}

bool BasicConversionPage::ExcludeFromTheRange(bool keepStructure, KWB::Error* error)
{
    // False can be the engine's own answer, a missing page or a failure. The record is filled only
    // in the last case.
    return Structure(KWB_SITE, error, false,
                     [&] { return Locked([&] { return m_vudPage->ExcludeFromTheRange(keepStructure); }); });
}

bool BasicConversionPage::IsFirstInRange(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->IsFirstInRange(); }); });
}

bool BasicConversionPage::IsLastInRange(KWB::Error* error) const
{
    return Structure(KWB_SITE, error, false, [&] { return Locked([&] { return m_vudPage->IsLastInRange(); }); });
}

CEC::PageRange BasicConversionPage::GetRange(KWB::Error* error) const
{
    if (!m_vudPage)
        return {};
    // The engine document answers for the page's number.
    return Wrappers::Guarded(nullptr, KWB_SITE, error, CEC::PageRange{}, [&] {
        // The page number and the range it belongs to are read under one lock, so the number
        // cannot change between the two engine calls.
        const VUD::PageRange range =
            Locked([&] { return m_vudPage->OwnerDocument->GetPageRange(m_vudPage->GetPageNo()); });
        return CEC::PageRange{range.first, range.last};
    });
}

} // namespace KWB
} // namespace Corvanta
