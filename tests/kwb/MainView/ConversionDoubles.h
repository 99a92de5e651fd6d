/*
 * Tests fill the public fields of the page and document classes, hand the document to the code
 * under test, then read back what it changed or asked for. The document builds its pages in its
 * constructor and gives out the same shared objects through GetPage and Page, so both sides work
 * on one state. Structure calls read and edit the page's lists, while Search consumes a queue of
 * prepared results. Locking does nothing and there is no renderer, so nothing here guards against
 * use from several threads.
 */
#pragma once
// A conversion document of given page sizes whose pages are doubles: their
// conversion tokens, the custom spreadsheet structure (sections with
// horizontal and vertical lines), the engine rotation and the text search
// are scripted by the test. Pages are shared, so what a test sets on a page
// is what the view's items see. No render thread.

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"

#include <QList>
#include <QRectF>
#include <QVector>

#include <functional>
#include <utility>
#include <memory>

namespace Corvanta {
namespace KWBTest {

class ConversionDocDouble;

class ConversionPageDouble : public KWB::BasicConversionPage {
public:
    ConversionPageDouble(ConversionDocDouble* doc, quint32 no, QSizeF size);

    bool operator==(const KWB::IPage& other) const override
    {
        // Identity is the number plus the document's address, so page 1 of two documents with
        // equal sizes still compares unequal.
        return other.GetPageNo() == m_no && other.GetDoc() == GetDoc();
    }
    bool operator!=(const KWB::IPage& other) const override { return !(*this == other); }
    KWB::IReadOnlyDoc* GetDoc() const override;
    int GetPageType() const override { return 1; }
    quint32 GetPageNo() const override { return m_no; }
    quint32 GetRotation() const override { return 0; }
    void SetRotation(quint16, KWB::Error*) override {}
    QRectF GetMediaBox() const override { return QRectF(QPointF(0, 0), m_size); }
    QRectF GetCropBox() const override { return QRectF(QPointF(0, 0), m_size); }
    // One page unit is one point: a width of 612 gives 612 / 72 = 8.5 inches.
    qreal GetInchesInUnit() const override { return 1.0 / 72.0; }
    qreal GetPointsInUnit() const override { return 1.0; }
    void Render(QImage& image, KWB::IAbortEvent::Ptr, const QList<QRectF>&, bool) override { image.fill(Qt::white); }

    // Tokens: all of them, and those a selection rectangle gets (the
    // tokens that intersect it).
    QList<QRectF> GetConversionTokens() const override { return tokens; }
    QList<QRectF> GetConversionTokens(const QRectF& rect) const override
    {
        QList<QRectF> hit;
        for (const QRectF& token : tokens)
            if (token.intersects(rect))
                hit << token;
        return hit;
    }

    // The structure: sections (top, bottom), the page's horizontal line
    // positions in order, each section's vertical line types.
    struct Section {
        int top, bottom;
        QList<KWB::CEC::ColumnType> columns;
    };
    quint32 GetVUDRotation(KWB::Error*) const override { return vudRotation; }
    qint32 GetSectionTopPos(quint64 s, KWB::Error* e) const override { return Valid(s, e) ? sections[int(s)].top : 0; }
    qint32 GetSectionBottomPos(quint64 s, KWB::Error* e) const override
    {
        return Valid(s, e) ? sections[int(s)].bottom : 0;
    }
    qint32 GetHorizontalLinePos(quint64 i, KWB::Error*) const override { return i < quint64(lines.size()) ? lines[int(i)] : 0; }
    void DeleteHorizontalLine(quint64 i, KWB::Error*) override
    {
        deletedLines << lines.value(int(i));
        if (i < quint64(lines.size()))
            lines.removeAt(int(i));
    }
    qint64 AddHorizontalLine(int pos, KWB::Error* e) override { return Add(0, pos, e, false); }
    qint64 AddHorizontalLine(quint64 s, int pos, KWB::Error* e) override { return Add(s, pos, e, true); }
    quint64 AddVerticalLine(quint64 s, qint32, KWB::CEC::ColumnType type, KWB::Error* e) override
    {
        // failAdds is tested first, so a scripted failure returns 0 and leaves the error
        // untouched; only a bad section sets it.
        if (failAdds || !Valid(s, e))
            return 0;
        sections[int(s)].columns << type;
        return 1;
    }
    bool DeleteVerticalLine(quint64 s, quint64 i, KWB::Error* e) override
    {
        if (!Valid(s, e) || i >= quint64(sections[int(s)].columns.size()))
            return false;
        // Unlike deletedLines, this notes the index, not the value, and only for deletions that
        // succeed.
        deletedVertical << int(i);
        sections[int(s)].columns.removeAt(int(i));
        return true;
    }
    quint64 GetNumberOfVerticalLines(quint64 s, KWB::Error* e) const override
    {
        return Valid(s, e) ? quint64(sections[int(s)].columns.size()) : 0;
    }
    KWB::CEC::ColumnType GetVerticalLineColumnType(quint64 s, quint64 i, KWB::Error* e) const override
    {
        // A valid section with an index past its columns gives GeneralColumn without an error.
        return Valid(s, e) ? sections[int(s)].columns.value(int(i), KWB::CEC::GeneralColumn) : KWB::CEC::GeneralColumn;
    }
    // Returns whether the setting changed: from false, a first call with true returns true and a
    // second one returns false.
    bool SetUseHeader(bool use, KWB::Error*) override { return std::exchange(header, use) != use; }
    bool SetUseFooter(bool use, KWB::Error*) override { return std::exchange(footer, use) != use; }

    QList<QRectF> tokens;
    quint32 vudRotation = 0;
    QList<Section> sections;
    QList<int> lines;
    QList<int> deletedLines;
    QList<int> deletedVertical;
    bool failAdds = false;
    bool header = false, footer = false;

private:
    // Range check for section indexes. The error is written only on failure, so one already in *e
    // survives a successful call; e may be null.
    bool Valid(quint64 s, KWB::Error* e) const
    {
        if (s < quint64(sections.size()))
            return true;
        if (e)
            *e = KWB::Error(KWB::ERR_OUT_OF_RANGE, __PRETTY_FUNCTION__, __LINE__);
        return false;
    }
    qint64 Add(quint64, int pos, KWB::Error* e, bool)
    {
        if (failAdds) {
            if (e)
                *e = KWB::Error(KWB::ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            return -1;
        }
        lines << pos;
        // The new line goes to the end whatever its position, so its index is the new size less
        // one: the third line added returns 2.
        return lines.size() - 1;
    }

    // Not owned. The document holds the pages, so a page pointer kept beyond the document's life
    // must not be used to reach it.
    ConversionDocDouble* m_doc;
    quint32 m_no;
    QSizeF m_size;
};

class ConversionDocDouble : public KWB::BasicConversionDocument {
public:
    explicit ConversionDocDouble(QVector<QSizeF> sizes) : KWB::BasicConversionDocument(QString(), nullptr)
    {
        for (int i = 0; i < sizes.size(); ++i)
            m_pages << std::make_shared<ConversionPageDouble>(this, quint32(i + 1), sizes[i]);
        // Called once the list is full and from this class's own constructor body, where
        // GetPageCount and GetPage already resolve to the overrides below.
        InitializeForConversion();
    }
    quint32 GetPageCount() const override { return quint32(m_pages.size()); }
    std::shared_ptr<KWB::IPage> GetPage(quint32 n) const override
    {
        // Page numbers start at 1 and list indexes at 0; 0 or a number past the count gives null.
        return n >= 1 && n <= GetPageCount() ? m_pages[int(n) - 1] : nullptr;
    }
    // For tests that need the double's own fields. The number must be within 1 to GetPageCount,
    // and the document keeps ownership.
    ConversionPageDouble* Page(quint32 n) const { return m_pages[int(n) - 1].get(); }
    KWB::Renderer* GetRenderer() const override { return nullptr; }
    int GetType() const override { return 1; }
    bool IsLockedByCurrentThread() const override { return true; }
    void Lock() override {}
    void Unlock() override {}

    // The search: scripted results, one per call; resets are counted.
    struct Hit {
        bool found;
        unsigned page;
        QRectF rect;
    };
    bool Search(unsigned& pageNo, const QString& text, bool, bool, VUD::ProgressMonitor*, QRectF& rect,
                KWB::Error* error) override
    {
        // Noted before pageNo is overwritten, so the entry holds the page the caller passed in,
        // even for a search that finds nothing.
        searches << qMakePair(pageNo, text);
        if (hits.isEmpty())
            return false;
        const Hit hit = hits.takeFirst();
        if (!hit.found) {
            // failWith takes effect only through a queued Hit with found false; an empty queue
            // reports "not found" without an error. In both cases pageNo and rect stay as they
            // were.
            if (failWith && error)
                *error = KWB::Error(KWB::ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__);
            return false;
        }
        pageNo = hit.page;
        rect = hit.rect;
        return true;
    }
    void ResetSearch(KWB::Error*) override { ++resets; }

    QList<Hit> hits;
    QList<QPair<unsigned, QString>> searches;
    int resets = 0;
    bool failWith = false;

private:
    QList<std::shared_ptr<ConversionPageDouble>> m_pages;
};

inline ConversionPageDouble::ConversionPageDouble(ConversionDocDouble* doc, quint32 no, QSizeF size)
    : KWB::BasicConversionPage(doc, nullptr), m_doc(doc), m_no(no), m_size(size)
{
}

// Defined after the document class because turning m_doc into a base class pointer needs the
// complete type.
inline KWB::IReadOnlyDoc* ConversionPageDouble::GetDoc() const
{
    return m_doc;
}

} // namespace KWBTest
} // namespace Corvanta
