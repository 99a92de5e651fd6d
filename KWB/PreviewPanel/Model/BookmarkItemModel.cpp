/*
 * Runs the calls on the outline item as lambdas inside Wrappers::Guarded or GuardedVoid, which
 * take the document, the call site and an optional error record; Guarded also takes the result to
 * give on failure. Most setters let the lambda return true, so a fallback of false tells them to
 * skip their signal. Titles are converted on the way in and out, and related items come back as
 * new models owned through a QObject parent.
 */
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"

#include "KWB/Wrappers/Actions/PDFAction.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/ADP/ChainWalk.h"

namespace Corvanta {
namespace KWB {

#define KWB_BOOKMARK_SITE KWB_CALL_SITE("KWB/PreviewPanel/bookmarkitemmodel")

BookmarkItemModel::BookmarkItemModel(DOD::DAL::Outline::Ptr item, PdfDocument* doc, QObject* parent)
    : QObject(parent), m_item(std::move(item)), m_doc(doc)
{
}

BookmarkItemModel::~BookmarkItemModel() = default;

quint64 BookmarkItemModel::GetKey() const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, nullptr, quint64(0), [&] {
        const DOD::ADP::ChainKey key = DOD::ADP::ChainKeyOf(m_item->GetOutlinePtr());
        // The object number sits above the low 16 bits, which hold the generation: object 12,
        // generation 1 gives 12 * 65536 + 1 = 786433. The mask keeps a larger second value from
        // spilling into the object number.
        return (quint64(key.first) << 16) | quint64(key.second & 0xffff);
    });
}

QString BookmarkItemModel::GetTitle() const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(m_item->GetTitle()); });
}

quint32 BookmarkItemModel::GetDestinationPageNo(Error* error) const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, quint32(0), [&] {
        const DOD::DAL::Destination::Ptr destination = m_item->GetDestination();
        // A bookmark without a destination and a failed read both give 0; only the error record
        // tells them apart.
        return destination ? quint32(destination->GetPageNo()) : quint32(0);
    });
}

std::shared_ptr<IPage> BookmarkItemModel::GetDestinationPage() const
{
    const quint32 pageNo = GetDestinationPageNo(nullptr);
    if (pageNo == 0 || !m_doc)
        return nullptr;
    // The page number was read in a guarded call of its own, which has ended. This guard gets no
    // document, so it takes no lock around GetPage but still turns a failure into null.
    return Wrappers::Guarded(nullptr, KWB_BOOKMARK_SITE, nullptr, std::shared_ptr<IPage>(),
                             [&] { return m_doc->GetPage(pageNo); });
}

PDFAction* BookmarkItemModel::GetAction() const
{
    const DOD::DAL::Action::Ptr action = Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, nullptr, DOD::DAL::Action::Ptr(),
                                                           [&] { return m_item->GetAction(); });
    if (!action)
        return nullptr;
    // Only the read of the library's action is guarded; the wrapper is made after that call has
    // ended.
    return PDFActionFactory::CreateAction(action, m_doc);
}

QVector<BookmarkItemModel*> BookmarkItemModel::GetKids() const
{
    DOD::DAL::Outline::Outlines kids;
    // A damaged chain ends the list where the library stopped.
    Wrappers::GuardedVoid(m_doc, KWB_BOOKMARK_SITE, nullptr, [&] { m_item->GetKids(kids); });
    QVector<BookmarkItemModel*> models;
    // A QObject parent must be non-const. The cast lets this const method own the new models,
    // which therefore die with this one.
    auto* self = const_cast<BookmarkItemModel*>(this);
    for (const DOD::DAL::Outline::Ptr& kid : kids)
        if (kid)
            models.append(new BookmarkItemModel(kid, m_doc, self));
    return models;
}

BookmarkItemModel* BookmarkItemModel::GetParent() const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, nullptr, static_cast<BookmarkItemModel*>(nullptr), [&] {
        const DOD::DAL::Outline::Ptr parent = m_item->GetParent();
        // Ownership runs against the outline here: the model of the parent item is a QObject child
        // of this model and is deleted with it, so it must not be kept longer.
        return parent ? new BookmarkItemModel(parent, m_doc, const_cast<BookmarkItemModel*>(this)) : nullptr;
    });
}

bool BookmarkItemModel::IsItalic(Error* error) const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] { return m_item->IsItalic(); });
}

bool BookmarkItemModel::IsBold(Error* error) const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] { return m_item->IsBold(); });
}

bool BookmarkItemModel::IsOpen(Error* error) const
{
    return Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] { return m_item->IsOpen(); });
}

void BookmarkItemModel::SetTitle(const QString& title, Error* error)
{
    if (Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] {
            m_item->SetTitle(Util::ToPDLU16(title));
            return true;
        }))
        emit TitleChanged(title);
}

void BookmarkItemModel::SetDestinationPageNo(quint32 pageNo, Error* error)
{
    Wrappers::GuardedVoid(m_doc, KWB_BOOKMARK_SITE, error, [&] {
        if (!m_doc)
            return;
        // CreateDestination reports into this local record. Throwing it leaves the lambda before
        // SetDestination and hands the failure to the guard, as with an error from the library.
        Error made;
        // The old destination stays when the new one cannot be made.
        const DOD::DAL::Destination::Ptr destination = m_doc->CreateDestination(pageNo, &made);
        if (!made.IsEmpty())
            throw made;
        if (!destination)
            return;
        m_item->SetDestination(destination);
        // Emitted inside the lambda, so the early returns above send no signal. Connected slots
        // run before the guarded call ends.
        emit DestinationPageNoChanged(pageNo);
    });
}

void BookmarkItemModel::SetItalic(bool italic, Error* error)
{
    if (Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] {
            m_item->SetItalic(italic);
            return true;
        }))
        emit ItalicChanged(italic);
}

void BookmarkItemModel::SetBold(bool bold, Error* error)
{
    if (Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] {
            m_item->SetBold(bold);
            return true;
        }))
        emit BoldChanged(bold);
}

void BookmarkItemModel::Open(bool open, Error* error)
{
    if (Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, false, [&] {
            if (open)
                m_item->Open();
            else
                m_item->Close();
            return true;
        }))
        emit OpenChanged(open);
}

BookmarkItemModel* BookmarkItemModel::AddKid(quint32 pageNo, const QString& title, Error* error)
{
    const DOD::DAL::Outline::Ptr added =
        Wrappers::Guarded(m_doc, KWB_BOOKMARK_SITE, error, DOD::DAL::Outline::Ptr(),
                          [&] { return m_item->AddKid(std::uint32_t(pageNo), Util::ToPDLU16(title)); });
    // The new model is made after the guarded call and belongs to this one. A failure and an empty
    // result both give null.
    return added ? new BookmarkItemModel(added, m_doc, this) : nullptr;
}

} // namespace KWB
} // namespace Corvanta
