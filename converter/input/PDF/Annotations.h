#pragma once
// The web links of one PDF page: every link annotation of the page's
// "Annots" whose action opens a URI, with its rectangle in page coordinates
// (page units from the top left corner of the unrotated page box, y growing
// downwards). The PDF page builds the list when it is loaded and keeps it in
// the conversion page's LinkAnnotations; layout analysis asks it which link
// covers a glyph (FindHyperLink) to attach that link to the glyph's token.
//
// A link's URI is taken from its "PA" action when it has one (then "A" is
// not looked at), else from an "A" action of the URI type; go-to, launch,
// named and other actions give no link, and so does an address that
// DOD/Util/SafeUri.h does not let a reader follow (javascript:, data:,
// file:, an unknown scheme): only http, https and mailto addresses and
// places inside the document ("#name") are links. Its rectangle is the first two
// points of the first quadrilateral of "QuadPoints" when it has any, else
// "Rect", in either corner order.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;

class AnnotationHyperLink {
public:
    using Ptr = std::shared_ptr<AnnotationHyperLink>;
    using ConstPtr = std::shared_ptr<const AnnotationHyperLink>;

    // The link of `annotation` on a page of unrotated length `pageLength`
    // (page units), user unit `userUnit` and box origin (`originX`,
    // `originY`) times the user unit. The URI stays empty for an annotation
    // that is no web link. ERR_WRONG_PARAM for a null document or an empty
    // annotation.
    AnnotationHyperLink(Document* document, DOD::ADP::Dictionary_AnnotationPtr annotation, const double pageLength,
                        const double userUnit, const double originX, const double originY);
    // A link given by its URI and its rectangle in page coordinates (left,
    // top, right, bottom as the members below), for links that come from
    // elsewhere than an annotation dictionary.
    AnnotationHyperLink(std::string uri, double left, double top, double right, double bottom)
        : m_URI(std::move(uri)), m_Left(left), m_Right(right), m_Top(top), m_Bottom(bottom)
    {
    }
    virtual ~AnnotationHyperLink() = default;

    // Whether (x, y) lies in the link: left and right edges inclusive, top
    // and bottom edges exclusive.
    bool Contains(double x, double y) const;

    // The URI as the action stores it (bytes up to the first zero byte, not
    // decoded).
    std::string m_URI;
    double m_Left = 0.0;
    double m_Right = 0.0;
    double m_Top = 0.0;    // the smaller y
    double m_Bottom = 0.0; // the larger y
};

class Annotations {
public:
    using Ptr = std::shared_ptr<Annotations>;
    using ConstPtr = std::shared_ptr<const Annotations>;
    using AnnotsPtr = DOD::ADP::Dictionary_Page::Annotations::Ptr;

    // The web links of the page's "Annots" (may be empty), in array order;
    // the four numbers as for AnnotationHyperLink. Elements that are no link
    // annotation, links without URI or with one a reader may not follow
    // (see above) and links of optional content that the
    // document's default configuration hides are passed over.
    Annotations(Document* document, AnnotsPtr annots, double pageLength, double userUnit, double originX,
                double originY);
    virtual ~Annotations() = default;

    // The first link, in list order, that contains the point (x, y) in page
    // coordinates (AnnotationHyperLink::Contains); null when none does.
    AnnotationHyperLink::ConstPtr FindHyperLink(double x, double y) const;

    std::vector<AnnotationHyperLink::Ptr> m_HyperLinks;
    // The object number (0 for a direct one) and the failure of every
    // element passed over because it could not be read.
    std::vector<std::pair<std::uint32_t, std::exception_ptr>> m_Unreadable;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
