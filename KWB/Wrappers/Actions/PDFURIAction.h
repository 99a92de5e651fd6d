#pragma once
// A URI action. Running it hands the address to the desktop only in the safe
// form of KWB::Util::OpenPdfUri (http, https, mailto without attachments);
// any other address is named in a message and not opened. The map flag is
// kept; no click position is appended.

#include "KWB/Wrappers/Actions/PDFAction.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class PDFURIAction : public PDFAction {
    Q_OBJECT
public:
    explicit PDFURIAction(QObject* parent);
    // A new library URI action over the address's UTF-8 bytes. A library
    // refusal (an empty address) passes to the caller.
    PDFURIAction(const QString& url, bool isMap, QObject* parent);
    PDFURIAction(std::shared_ptr<DOD::DAL::URIAction> action, PdfDocument* document, QObject* parent);

    QString GetURL() const { return m_url; }
    bool IsMap() const { return m_isMap; }
    // Whether the address was handed to the desktop.
    bool ExecuteAction(MainDocView* view) override;

private:
    QString m_url;
    bool m_isMap = false;
    std::shared_ptr<DOD::DAL::URIAction> m_uri;
};

} // namespace KWB
} // namespace Corvanta
