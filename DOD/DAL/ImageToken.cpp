/*
 * Turns the operator that paints an image into an image object and back, and answers geometry
 * questions about where that image lies. The constructor admits image-showing operators only, and
 * the later casts of the key operator rest on that check. Reading and writing both split two ways:
 * an XObject goes through the content's resources by name, while inline samples travel in the
 * operator itself. The geometry methods read the cached CTM and map the unit square through it.
 */
#include "DOD/DAL/ImageToken.h"

#include "DOD/DAL/ColorSpaceMatch.h"
#include "DOD/Util/Error.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;

ImageToken::ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : Token(TOKEN_IMAGE, std::move(core), std::move(content), keyOperator)
{
    // The end test must come first, since the end iterator may not be dereferenced.
    if (keyOperator == List().end() || !*keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (!(*keyOperator)->IsImageShowingOperator())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, (*keyOperator)->GetTypeId());
}

Image::Ptr ImageToken::GetImage() const
{
    const Operator& op = KeyOperator();
    if (op.GetTypeId() == OP_Do) {
        const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
        if (resources.IsEmpty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const auto& images = resources->m_XObject.Entries1;
        auto it = images.find(static_cast<const Operator_Do&>(op).name);
        if (it == images.end() || it->second.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        if (it->second->imageMask)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        return std::make_shared<Image>(GetCore(), it->second);
    }
    const auto& inline_ = static_cast<const Operator_BI_ID_EI&>(op);
    if (inline_.imageMask)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    ADP::ColorSpacePtr space = inline_.colorSpace;
    // An inline image carries its colour space either directly or as a name into the resources.
    // Absent resources count here as a colour space not found, while the Do branch above reports
    // ERR_INCONSISTENCY for them.
    if (space.IsEmpty()) {
        const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
        if (resources.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        const auto& spaces = resources->m_ColorSpace.Entries;
        auto it = spaces.find(inline_.colorSpaceName);
        if (it == spaces.end() || it->second.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        space = it->second;
    }
    return std::make_shared<Image>(GetCore(), inline_.width, inline_.height, inline_.bitsPerComponent, space,
                                   inline_.decode, inline_.data);
}

void ImageToken::SetImage(Image::ConstPtr image)
{
    // All refusals come before the first AddResourceIfNotExists, so a rejected image leaves no new
    // entry in the resources.
    CheckKeyOperator();
    if (!image)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (image->m_stream.IsEmpty() && image->m_width == 0)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Content& content = *GetContent();
    ADP::Document& document = GetCore()->TypedDocument;
    if (!image->m_stream.IsEmpty()) {
        // The name goes in as a prefix and is read back as the key under which the resource is
        // entered.
        Std::String name = "IMG";
        content.AddResourceIfNotExists(document, image->m_stream, name);
        content.ReplaceOperator(GetKeyOperator(), new Operator_Do(name));
        return;
    }
    auto op = std::make_unique<Operator_BI_ID_EI>();
    op->width = image->m_width;
    op->height = image->m_height;
    op->bitsPerComponent = image->m_bpc;
    // An inline image cannot hold an indirect reference, so even a device space goes through the
    // resources when it is indirect.
    if (IsDeviceColorSpace(image->m_colorSpace) && !image->m_colorSpace.IsIndirect()) {
        op->colorSpace = image->m_colorSpace;
    } else {
        Std::String name = "CS";
        content.AddResourceIfNotExists(document, image->m_colorSpace, name);
        op->colorSpaceName = name;
    }
    op->decode = image->m_decode;
    op->data = image->m_samples;
    // Exactly the samples the sizes call for: short data padded with zeros.
    const std::uint64_t rowBytes =
        Colors::CalcMinStride(op->width, Colors::GetNumberOfComponents(image->m_colorSpace), op->bitsPerComponent);
    op->data.resize(static_cast<std::size_t>(rowBytes * op->height), '\0');
    content.ReplaceOperator(GetKeyOperator(), op.release());
}

RectangleDoubles ImageToken::UnitSquareBounds(const Matrix& m)
{
    return BoundsOf(m, 0, 0, 1, 1);
}

bool ImageToken::IsInside(double x, double y) const
{
    const Matrix m = GetCTMCacheRef().GetMatrix();
    if (m.IsBad())
        return false;
    // The point is carried back into the unit square, which also handles rotation and skew. With a
    // CTM scaling by 200 and 100 and moving by (50, 50), the point (150, 100) becomes (0.5, 0.5),
    // a hit. Points on the edges count as inside.
    m.Inverted().TransformPoint(x, y);
    return x >= 0 && x <= 1 && y >= 0 && y <= 1;
}

void ImageToken::GetBoundingRectangle(RectangleDoubles& rect) const
{
    rect = UnitSquareBounds(GetCTMCacheRef().GetMatrix());
}

void ImageToken::GetBoundingArea(RectangleDoubles& rect, Matrix& m) const
{
    // The rectangle leaves out the token's own edits, so it must be taken together with m, unlike
    // the result of GetBoundingRectangle, which has the whole matrix applied.
    const DecomposedMatrix cache = GetCTMCacheRef();
    m = cache.GetDecomposedPart();
    rect = UnitSquareBounds(cache.GetNonDecomposedPart());
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
