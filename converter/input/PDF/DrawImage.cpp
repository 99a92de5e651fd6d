// Images, XObjects, shadings and marked content in the content interpreter:
// placing an image on the page (box, orientation, crop, clip contours, image
// rectangles, image glyph), interpreting form XObjects in place (for Do and
// for the renderer), and the replacement text of marked content.

#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/Geometry.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/Util/Error.h"

#include <agg_conv_curve.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace DC = DOD::ADP::Content;

// --- Image rectangles -----------------------------------------------------------

void AddImageRect(int left, int top, int right, int bottom, std::list<ImageRect>& rects, int zOrder, bool merge)
{
    // A rectangle without width or height is widened a unit each way, as
    // far as an int reaches (a box at 2^128 is saturated to the int range).
    const auto widen = [](int& low, int& high) {
        if (low != high)
            return;
        if (low > std::numeric_limits<int>::min())
            --low;
        if (high < std::numeric_limits<int>::max())
            ++high;
    };
    widen(left, right);
    widen(top, bottom);
    // New entries go to the front of the list. The lambda stores the widened original box, since
    // the merging below works on the copies l, t, r and b.
    auto insert = [&] {
        ImageRect rect;
        rect.iLeft = left;
        rect.iTop = top;
        rect.iRight = right;
        rect.iBottom = bottom;
        rect.iId = zOrder;
        rects.push_front(rect);
    };
    if (!merge || rects.empty()) {
        insert();
        return;
    }
    // The entry that holds the current rectangle; none until a merge.
    auto holder = rects.end();
    int l = left, t = top, r = right, b = bottom;
    // The union can reach entries the original box missed, so the search restarts after each
    // merge. With entries 0-10 and 20-30 along x at the same height, a new 8-22 first turns the
    // former into 0-22, then the latter into 0-30, and one entry is left. Each round after the
    // first removes an entry, so the loop ends.
    for (;;) {
        auto found = rects.end();
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            // The holder has exactly the bounds being searched for. Without this skip it would be
            // found again in each round and the loop would not end.
            if (it == holder)
                continue;
            if (bRectsIntersect(l, t, r, b, it->iLeft, it->iTop, it->iRight, it->iBottom)) {
                found = it;
                break;
            }
        }
        if (found == rects.end())
            break;
        // The entry found takes the union and keeps its own iId. The caller's zOrder is stored
        // only when nothing intersects and a new entry is made.
        found->iLeft = std::min(found->iLeft, l);
        found->iTop = std::min(found->iTop, t);
        found->iRight = std::max(found->iRight, r);
        found->iBottom = std::max(found->iBottom, b);
        // The area of the previous holder is already part of the union just written, so it can go.
        // Erasing from a std::list leaves the iterator found valid.
        if (holder != rects.end())
            rects.erase(holder);
        holder = found;
        l = found->iLeft;
        t = found->iTop;
        r = found->iRight;
        b = found->iBottom;
    }
    if (holder == rects.end())
        insert();
}

// --- Shadings, inline images, XObjects ------------------------------------------

void Draw::DrawOperator_sh(const DC::Operator_sh&)
{
    // Nothing is painted or measured here. The operator only marks the page as needing a
    // background image.
    if (pPage) {
        pPage->NeedsBackgroundImage = true;
        pPage->HasShadingOrPattern = true;
    }
}

bool Draw::DrawOperator_BI(const DC::Operator_BI_ID_EI& op)
{
    std::shared_ptr<Resource> resources = CurrentResources();
    // An inline image can be drawn where no resources are current, so it gets an empty set bound
    // to the document instead of a null pointer.
    if (!resources)
        resources = std::make_shared<Resource>(DOD::ADP::Dictionary_ResourcePtr(), pPDFDocument);
    const auto image = std::make_shared<Image>(pPDFDocument, resources, op);
    const bool paint = SubFunc_DrawOperators_Do_and_BI(image);
    // Only a picture painted into the background is content of it; one that
    // became a picture token is written by the writers themselves.
    if (paint)
        pDocument->BackgroundPicture = true;
    return paint;
}

bool Draw::DrawOperator_Do(const DC::Operator_Do& op)
{
    const std::shared_ptr<Resource> resources = CurrentResources();
    if (!resources)
        return true;
    // The name is tried as an image first and as a form only when that yields nothing. An image
    // hidden by optional content returns before it is counted or placed.
    if (std::shared_ptr<Image> image = resources->GetObjectNamedImage(op.name.c_str())) {
        if (!XObjectShown(image->GetKey().GetRef()))
            return false;
        return SubFunc_DrawOperators_Do_and_BI(image);
    }
    // The renderer enters forms itself and tells through EnteringXObjectForm.
    if (m_Rendering)
        return true;
    const std::shared_ptr<Form> form = resources->GetObjectNamedForm(op.name.c_str());
    if (!form)
        return true;
    if (!XObjectShown(form->GetKey().GetRef()))
        return false;
    // On false nothing was pushed, so ExitForm must not run. That is why the guard below is
    // declared only after this call.
    if (!EnterForm(form, true))
        return true;
    // Pairs ExitForm with the successful EnterForm on each way out: the early return for missing
    // content, the normal end, and an exception from an inner operator.
    struct Leave {
        Draw& draw;
        ~Leave() { draw.ExitForm(); }
    } leave{*this};
    const DOD::DAL::Content::Ptr content = form->GetContent();
    if (!content)
        return true;
    for (const Operator* inner : content->GetOperatorList()) {
        if (!inner)
            continue;
        // Set before the operator is drawn, so code run by DrawOperator for this fill already sees
        // the flag.
        if (inner->GetTypeId() == DC::OP_f)
            bFormHasFill = true;
        DrawOperator(*inner);
    }
    return true;
}

// Saves the caller's state in a FormEntry, then switches to the form's matrix, clip and resources
// if it is interpreted. False comes back only outside rendering, for a form that is already open
// or nested too deeply, and then nothing was pushed. In all other cases one ExitForm must follow,
// even for a null form.
bool Draw::EnterForm(const std::shared_ptr<Form>& form, bool interpret)
{
    // A form is known by its stream object, however many copies were made.
    const void* key = nullptr;
    if (form)
        key = form->GetKey().GetRef() ? static_cast<const void*>(form->GetKey().GetRef())
                                      : static_cast<const void*>(form.get());
    if (interpret && form) {
        // The set of open keys stops a form that draws itself, directly or through another form.
        // The depth limit stops long chains of different forms.
        if (m_FormsInside.count(key) || m_Forms.size() >= kMaxFormDepth) {
            RecordError(ERR_PDF_STRUCTURE, false, DC::OP_Do);
            // While rendering, the exit call still arrives for this form. So an entry is pushed
            // anyway, marked as not interpreted, to keep entries and exits paired.
            if (!m_Rendering)
                return false;
            interpret = false;
        }
    } else {
        interpret = false;
    }
    FormEntry entry;
    entry.key = interpret ? key : nullptr;
    entry.floor = uStackFloor;
    entry.sectionsFloor = m_SectionsFloor;
    entry.interpreted = interpret;
    // A copy taken before the matrix and the clip change below. ExitForm puts it back, which
    // undoes both.
    entry.saved = std::make_shared<GraphicsState>(*pState);
    m_Forms.push_back(entry);
    if (interpret)
        m_FormsInside.insert(key);
    else
        ++m_UninterpretedForms;
    // Both floors mark the depth at entry. ExitForm unwinds states and sections to them, and an
    // EMC inside the form cannot close a section opened by the caller.
    uStackFloor = vStates.size() + uStatesOverflow;
    m_SectionsFloor = m_Sections.size();
    if (interpret) {
        const double* m = form->GetMatrix();
        // In agg the left factor applies first: a point goes through the form's matrix and then
        // through the matrix that was current at the Do.
        pState->CTM = agg::trans_affine(m[0], m[1], m[2], m[3], m[4], m[5]) * pState->CTM;
        // The form's box clips whatever it draws: an image shown through a
        // box smaller than itself covers only what the box lets through.
        if (const double* box = form->GetBBox()) {
            agg::path_storage rect;
            rect.move_to(box[0], box[1]);
            rect.line_to(box[2], box[1]);
            rect.line_to(box[2], box[3]);
            rect.line_to(box[0], box[3]);
            rect.close_polygon();
            // The box is given in form coordinates, so this has to come after the form's matrix
            // has been joined to the CTM.
            IntersectClipPath(pState->ClipPath, pState->ClipFillRule, rect, pState->CTM, GraphicsState::NonZero);
            pState->ClipChanged();
        }
    }
    // Pushed for each entry, interpreted or not, so that this stack stays as high as m_Forms. It
    // must happen before the switch below, or the caller's resources would be lost. A form without
    // resources of its own goes on using the caller's.
    vFormResources.push_back(CurrentResources());
    if (interpret && form->GetResources() && pPDFPage)
        pPDFPage->SetCurrentResources(form->GetResources());
    return true;
}

// Undoes the latest EnterForm. States and sections are unwound with the floors of the form being
// left, and only afterwards does each floor get the outer value from the entry. An exit without an
// entry is an inconsistency and throws.
void Draw::ExitForm()
{
    if (m_Forms.empty() || vFormResources.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    FormEntry entry = m_Forms.back();
    m_Forms.pop_back();
    PopStatesTo(uStackFloor);
    uStackFloor = entry.floor;
    // Sections a form leaves open end with it.
    CloseSectionsTo(m_SectionsFloor);
    m_SectionsFloor = entry.sectionsFloor;
    // Comes after the sections are closed, because closing one may flush replacement text, which
    // therefore happens before the caller's state is back.
    pState = entry.saved;
    if (pPDFPage)
        pPDFPage->SetCurrentResources(vFormResources.back());
    vFormResources.pop_back();
    // Mirrors the choice made in EnterForm: an interpreted form leaves the set of open keys, so it
    // can be drawn again later, and another one lowers the counter.
    if (entry.interpreted)
        m_FormsInside.erase(entry.key);
    else if (m_UninterpretedForms > 0)
        --m_UninterpretedForms;
}

void Draw::EnteringXObjectForm(const std::string& name)
{
    // The form takes the number of the Do that the renderer keeps to itself.
    const bool counted = m_UninterpretedForms == 0;
    // Inside a form that is not interpreted nothing is numbered or looked up. A nested form there
    // keeps a null pointer and gets an uninterpreted entry.
    if (counted)
        ++iZOrder;
    std::shared_ptr<Form> form;
    if (counted) {
        try {
            if (const std::shared_ptr<Resource> resources = CurrentResources())
                form = resources->GetObjectNamedForm(name.c_str());
        } catch (const Error& error) {
            // An abort has to reach the caller. Other errors are recorded and leave the form null,
            // so it is entered uninterpreted and the later exit still finds its entry.
            if (error.Code() == ERR_ABORTED)
                throw;
            RecordError(error.Code(), false, DC::OP_Do);
        } catch (const DOD::Error& error) {
            if (error.Code() == DOD::ERR_ABORTED)
                throw;
            RecordError(error.Code(), true, DC::OP_Do);
        }
    }
    EnterForm(form, form != nullptr);
}

void Draw::ExitingXObjectForm(const std::string&)
{
    // The name is not compared with anything: the latest entry is closed, so enter and exit calls
    // must nest.
    ExitForm();
}

// --- Placing an image -----------------------------------------------------------

namespace {

// Truncation of a float box value to int within range.
int ToInt(double v)
{
    // Converting a double outside the int range is undefined, so such values are saturated. The
    // negated test also catches NaN, which ends up at the lowest int because NaN > 0 is false.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? 2147483647 : (-2147483647 - 1);
    return static_cast<int>(v);
}

} // namespace

// Turns the CTM into an orientation and a box, cuts the box to the clip and the page, and records
// the image rectangle, the page picture and a 'P' glyph that carries the image. The result tells
// the caller whether the image is still to be painted into the background.
bool Draw::SubFunc_DrawOperators_Do_and_BI(std::shared_ptr<Image> image)
{
    VUD::Page& page = *pPage;
    const Options& options = pDocument->ConvOptions;
    // A negative ImageCount means that nothing was counted yet, so the first image sets it to 1.
    // Images rejected just below are counted too.
    if (bCountImages) {
        if (page.ImageCount < 0)
            page.ImageCount = 1;
        else
            ++page.ImageCount;
    }
    if (!image || image->width == 0 || image->height == 0 || pState->RenderMode > 3)
        return false;

    bool result = true;
    // Separates images that become tokens from tiny ones left to the background. One side above 10
    // pixels is enough: 11 by 1 is big, 10 by 10 is not.
    const bool big = image->width > 10 || image->height > 10;
    // Once the page is tokenized, no boxes or glyphs are added any more, and only the return value
    // is worked out at the end.
    if (!page.PageTokenizer || !page.PageTokenizer->bTokenized) {
        const agg::trans_affine& m = pState->CTM;
        const double a = m.sx, b = m.shy, c = m.shx, d = m.sy, e = m.tx, f = m.ty;
        unsigned int rotation = 0;
        bool flipped = false;
        bool skewed = false;
        // Skewed means that the matrix has a part on both diagonals, as after a turn by 30
        // degrees. Quarter turns have only one of them and are told apart in the branches below.
        if ((std::fabs(c) > 0.001 || std::fabs(b) > 0.001) && (std::fabs(a) > 0.001 || std::fabs(d) > 0.001)) {
            skewed = true;
            page.bImagesInBackground = true;
        } else if (d != 0) {
            // Y grows downwards here, so an upright image has a > 0 and d < 0. For example a =
            // 200, d = -100 gives rotation 0, not flipped, while a = -200, d = 100 is the same
            // image turned by 180.
            if (a > 0) {
                rotation = 0;
                flipped = d > 0;
            } else {
                rotation = 180;
                flipped = d < 0;
            }
        } else if (b < 0) {
            rotation = 90;
            flipped = c > 0;
        } else {
            rotation = 270;
            flipped = c < 0;
        }

        float left, width, top, height;
        // The matrix maps the unit square, so the box follows from its corners. With a = 200, d =
        // -100, e = 50, f = 400 the left is 50, the width 200, the top 300 and the height 100.
        if (d != 0) {
            left = static_cast<float>(e);
            width = static_cast<float>(a);
            top = static_cast<float>(d < 0 ? f + d : f);
            height = static_cast<float>(std::fabs(d));
        } else {
            left = static_cast<float>(e + c);
            width = static_cast<float>(-c);
            top = static_cast<float>(f + b);
            height = static_cast<float>(-b);
        }

        const bool useClip = options.GetUseClippingPath();
        RectF crop;
        double cropLeft = 0, cropTop = 0, cropWidth = 1, cropHeight = 1;
        PointF clipRect[4];
        // As read here, corner 0 gives left and bottom, corner 1 gives right and corner 2 gives
        // top.
        GetClipRect(clipRect);
        const double clipLeft = clipRect[0].x, clipRight = clipRect[1].x;
        const double clipTop = clipRect[2].y, clipBottom = clipRect[0].y;
        const double pageWidth = dPageWidth, pageLength = dPageLength;

        float visibleWidth = width;
        // The crop is kept as fractions of the whole image. A box from 100 to 300 under a clip
        // from 150 to 250 gets left 150, visible width 100, cropLeft 0.25 and cropWidth 0.5. The
        // check on the width avoids dividing by almost zero.
        if (useClip) {
            const float newLeft = static_cast<float>(std::max<double>(clipLeft, left));
            visibleWidth = static_cast<float>(std::min<double>(clipRight, left + width) - newLeft);
            if (std::fabs(width) > 0.001) {
                cropWidth = visibleWidth / width;
                cropLeft = (newLeft - left) / width;
            }
            left = newLeft;
        }
        if (left < 0) {
            if (useClip && std::fabs(width) > 0.001) {
                cropLeft += std::fabs(left) / width;
                cropWidth -= std::fabs(left) / width;
            }
            left = 0;
        }
        // The part beyond the right page edge is cut. On a page 612 wide, an unclipped box at 500
        // with width 200 sticks out by 88, so cropWidth falls by 0.44 and the visible width
        // becomes 112.
        if (left + visibleWidth > pageWidth) {
            if (useClip && std::fabs(width) > 0.001)
                cropWidth -= (left + visibleWidth - pageWidth) / width;
            visibleWidth = static_cast<float>(pageWidth - left);
        }

        float visibleHeight = height;
        if (useClip) {
            const float newTop = static_cast<float>(std::max<double>(clipTop, top));
            visibleHeight = static_cast<float>(std::min<double>(clipBottom, top + height) - newTop);
            if (std::fabs(height) > 0.001) {
                cropTop = (newTop - top) / height;
                cropHeight = visibleHeight / height;
            }
            top = newTop;
        }
        if (top < 0) {
            if (useClip && std::fabs(height) > 0.001)
                cropHeight -= std::fabs(top) / height;
            visibleHeight -= std::fabs(top);
            top = 0;
        }
        float bottom = top + visibleHeight;
        if (bottom > pageLength) {
            if (useClip && std::fabs(height) > 0.001) {
                const double q = (bottom - pageLength) / height;
                cropHeight -= q;
                cropTop += q;
            }
            visibleHeight -= static_cast<float>(bottom - pageLength);
            bottom = static_cast<float>(pageLength);
        }
        if (ToInt(bottom) == 0 && visibleHeight < 0) {
            bottom = static_cast<float>(pageLength);
            visibleHeight = static_cast<float>(pageLength);
        }
        // No width is left inside the clip and the page, so the image is dropped before a
        // rectangle, picture or glyph is recorded. Without clipping cropWidth stays 1 and this
        // does not apply.
        if (cropWidth <= 0)
            return false;
        crop.left = cropLeft;
        crop.top = cropTop;
        crop.right = cropLeft + cropWidth;
        crop.bottom = cropTop + cropHeight;

        std::int32_t clipId = -1;
        bool clipped = false;
        if (useClip) {
            // Needs the final visible box, because the contour points are clamped to it and stored
            // relative to its left top corner.
            const int contours = RecordClipContours(left, top, visibleWidth, visibleHeight, clipRect, clipId);
            if (contours < 0) {
                // A clip too complex to outline: the picture shows the image.
                page.bImagesInBackground = true;
                page.NeedsBackgroundImage = true;
                return true;
            }
            clipped = contours > 0;
        }
        if (!clipped)
            clipId = -1;

        if (bPageSurvey) {
            // A turned image can reach beyond the box computed above. The margin is half the
            // diagonal of a square on the longer side, about 70.7 for a side of 100.
            const double M = skewed ? std::max(visibleWidth, visibleHeight) * 0.7071067811865476 : 0.0;
            int rl = std::max(0, ToInt(left - M));
            int rt = std::max(0, ToInt(bottom - visibleHeight - M));
            // Left and top are cut down to whole units, while right and bottom are pushed
            // outwards. A left of 10.2 with width 20 gives 10 to 31, and a bottom of 50 gives 51.
            int rr = std::max(0, ToInt(visibleWidth + left + M + 0.9));
            int rb = std::max(0, ToInt(M + bottom + 0.9 + 1));
            // A negative bound means not set yet. Right and bottom need no such test, since rr and
            // rb are at least 0 and so exceed a negative value.
            if (page.DrawingLeft < 0 || rl < page.DrawingLeft)
                page.DrawingLeft = rl;
            if (page.DrawingTop < 0 || rt < page.DrawingTop)
                page.DrawingTop = rt;
            if (rr > page.DrawingRight)
                page.DrawingRight = rr;
            if (rb > page.DrawingBottom)
                page.DrawingBottom = rb;
            // The drawing bounds above keep the tighter estimate. Only the image rectangle for the
            // split background is extended to the whole page.
            if (skewed) {
                rl = 0;
                rt = 0;
                rr = ToInt(pageWidth);
                rb = ToInt(pageLength);
            }
            if (options.GetSplitBkgrImage() && rl <= rr && rt <= rb) {
                AddImageRect(rl, rt, rr, rb, page.ImageRects, iZOrder, true);
                if (rl == rr && rt == rb)
                    page.NeedsBackgroundImage = true;
            }
        }

        // The same operator has already placed its image, so a repeated call adds no second glyph
        // and asks for no painting.
        if (iZOrder == iLastImageOp) {
            result = false;
        } else if (big) {
            // Zero stands for no image yet. First and last together span the numbers of all big
            // images placed on the page.
            if (page.ImageZOrderFirst == 0 || page.ImageZOrderFirst > iZOrder)
                page.ImageZOrderFirst = iZOrder;
            if (page.ImageZOrderLast < iZOrder)
                page.ImageZOrderLast = iZOrder;
            Color imageColor = pState->FillColor;
            // The top byte of the colour is its alpha. For a mask, or an alpha of 199 or less, it
            // is cleared, so 0xC7102030 becomes 0x00102030, while an alpha of 200 is kept.
            if (image->IsMask() || (imageColor >> 24) <= 199) {
                page.NeedsBackgroundImage = true;
                imageColor &= 0x00FFFFFF;
            }
            // A picture mixed with what lies under it (a blend mode, a soft
            // mask, a constant alpha below 1), one that masks itself (a
            // logo or a stamp with a transparent ground), or an
            // annotation's, hides no text (Tokenizer::CoverByLaterDrawing
            // takes only opaque pictures).
            if (pState->Blended || pState->SoftMask || pState->FillAlpha < 1.0 || image->MasksItself() ||
                bAnnotationPass)
                imageColor &= 0x00FFFFFF;
            // The pictures of the page: one of most of the page (alone or
            // with the strips beside it) is the scan a text layer drawn
            // before or after it belongs to (KeepScanTextLayer).
            vPagePictures.push_back({iZOrder, {left, bottom - visibleHeight, left + visibleWidth, bottom}});
            dPicturesPageWidth = pageWidth;
            dPicturesPageLength = pageLength;
            if (page.PageTokenizer)
                page.PageTokenizer->AddNewGlyph('P', left, bottom, visibleWidth, visibleHeight, 0xFF000000, nullptr,
                                                true, image, imageColor, rotation, flipped, false, false, false,
                                                iZOrder, &crop, clipId, 0, clipped, 0);
            iLastImageOp = iZOrder;
            result = true;
        } else {
            page.bImagesInBackground = true;
            iLastImageOp = iZOrder;
            result = true;
        }
    }

    // With images as tokens, a big image is carried by its glyph and must not be painted as well.
    // Tiny ones have no glyph and keep their result.
    if (!bImagesAsTokens || pDocument->ImagesToBackground)
        return result;
    return big ? false : result;
}

namespace {

// Work allowed for joining the holes of one image's clip (point tests and
// distance comparisons); a clip that needs more is left to the background.
constexpr std::uint64_t kJoinBudget = std::uint64_t(1) << 24;

} // namespace

// Flattens the clip path, keeps the contours that cut the visible box, joins holes to their
// surroundings and appends the points to the page's list. Returns 1 when contours were recorded, 0
// when the crop is enough, and -1 when the joining would cost too much. In the last two cases
// clipId stays -1 and the page is untouched.
int Draw::RecordClipContours(double left, double top, double width, double height, const PointF clipRect[4],
                             std::int32_t& clipId)
{
    clipId = -1;
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    std::vector<int> counts;
    int pointCount = 0, subpathCount = 0;
    agg::path_storage clip = pState->ClipPath;
    // Replaces curves by short line segments, so the code below deals with straight edges only.
    agg::conv_curve<agg::path_storage> reader(clip);
    GetClipContour(points, flags, counts, pointCount, subpathCount, reader);
    if (counts.empty())
        return 0;

    // A rectangle equal to its bounding box: the crop already says it.
    if (counts.size() == 1 && counts[0] == 4) {
        // Each point may lie up to 1 unit from a corner in both directions, and the contour may
        // start at any corner and run either way round.
        bool corners = true;
        for (int i = 0; i < 4 && corners; ++i) {
            bool near = false;
            for (int k = 0; k < 4; ++k)
                if (std::fabs(points[i].x - clipRect[k].x) <= 1 && std::fabs(points[i].y - clipRect[k].y) <= 1)
                    near = true;
            corners = near;
        }
        if (corners)
            return 0;
    }

    // Points clamped into the visible box; contours that do not cut the box
    // are dropped: those wholly outside it and those around all of it. A
    // contour whose corners lie on the box's edges, or a hair beyond them
    // (a diamond drawn into its picture's box), cuts it.
    std::vector<std::vector<PointF>> contours;
    std::size_t at = 0;
    for (const int n : counts) {
        std::vector<PointF> contour;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < n; ++i) {
            PointF p = points[at + i];
            // The bounds come from the point before it is clamped. Clamped points cannot lie
            // outside the box, so the test below could not recognise a contour beyond it.
            minX = i == 0 ? p.x : std::min(minX, p.x);
            maxX = i == 0 ? p.x : std::max(maxX, p.x);
            minY = i == 0 ? p.y : std::min(minY, p.y);
            maxY = i == 0 ? p.y : std::max(maxY, p.y);
            p.x = std::min(std::max(p.x, left), left + width);
            p.y = std::min(std::max(p.y, top), top + height);
            contour.push_back(p);
        }
        // The comparisons are strict, so a contour that only touches the box from outside is
        // dropped.
        if (n > 0 && maxX > left && minX < left + width && maxY > top && minY < top + height) {
            const PointF corners[4] = {
                {left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
            bool around = true;
            // Tests against the unclamped points. A corner found outside the contour proves that
            // the contour cuts into the box.
            for (int k = 0; k < 4 && around; ++k)
                around = PointInsidePath(corners[k], points.data() + at, n, 1.0, true) != 0;
            if (!around)
                contours.push_back(std::move(contour));
        }
        // Advances for dropped contours too, since the points of all contours lie one after
        // another in a single array.
        at += n;
    }
    if (contours.empty())
        return 0;

    // Holes are joined to the contour around them by a bridge between their
    // nearest points.
    const double tolerance = pDocument->ConvOptions.GetVectGrAccuracy();
    std::uint64_t work = 0;
    bool joined = true;
    // A join changes one contour and erases another, which shifts the indexes, so both loops start
    // afresh. Each join leaves one contour fewer, so this comes to an end.
    while (joined) {
        joined = false;
        for (std::size_t j = 0; j < contours.size() && !joined; ++j) {
            for (std::size_t k = 0; k < contours.size() && !joined; ++k) {
                if (k == j)
                    continue;
                std::vector<PointF>& outer = contours[j];
                const std::vector<PointF>& hole = contours[k];
                // The cost is added before the work is done, so an expensive clip is given up
                // early. Nothing has been written to the page at this point.
                work += outer.size();
                if (work > kJoinBudget)
                    return -1;
                if (PointInsidePath(hole[0], outer.data(), static_cast<int>(outer.size()), tolerance, true) != 1)
                    continue;
                std::size_t bj = 0, bk = 0;
                double best = Rdist(outer[0], hole[0]);
                // The pair search dominates the cost. Contours of 4000 and 4000 points need
                // 16,000,000 comparisons and fit the budget of 16,777,216, while 5000 and 4000 do
                // not.
                work += std::uint64_t(outer.size()) * hole.size();
                if (work > kJoinBudget)
                    return -1;
                for (std::size_t a = 1; a < outer.size(); ++a)
                    for (std::size_t b = 1; b < hole.size(); ++b) {
                        const double dist = Rdist(outer[a], hole[b]);
                        if (dist < best) {
                            best = dist;
                            bj = a;
                            bk = b;
                        }
                    }
                work += outer.size();
                // The first test looked only at the hole's first point. The point where the bridge
                // would start must lie inside as well, or the two contours stay separate.
                if (PointInsidePath(hole[bk], outer.data(), static_cast<int>(outer.size()), tolerance, true) != 1)
                    continue;
                // The path runs to the bridge, once round the hole, and back over the bridge. With
                // four points each, bj = 1 and bk = 2 give o0 o1 h2 h3 h0 h1 h2 o1 o2 o3, which is
                // two points more than both contours together.
                std::vector<PointF> merged(outer.begin(), outer.begin() + bj + 1);
                for (std::size_t i = 0; i < hole.size(); ++i)
                    merged.push_back(hole[(bk + i) % hole.size()]);
                merged.push_back(hole[bk]);
                merged.push_back(outer[bj]);
                merged.insert(merged.end(), outer.begin() + bj + 1, outer.end());
                outer.swap(merged);
                contours.erase(contours.begin() + k);
                joined = true;
            }
        }
    }

    VUD::Page& page = *pPage;
    if (!page.ClipPoints)
        page.ClipPoints = std::make_shared<std::list<ClipPoint>>();
    std::list<ClipPoint>& list = *page.ClipPoints;
    // Points are pushed to the front, so the front entry carries the latest id. All contours of
    // this image share the new one.
    clipId = list.empty() ? 0 : list.front().iClipId + 1;
    // Coordinates are stored in twentieths of a unit, relative to the box: a box of 100 by 50
    // gives W = 2000 and H = 1000.
    const int W = ToInt(width * 20), H = ToInt(height * 20);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const std::vector<PointF>& contour = contours[i];
        std::vector<std::pair<int, int>> twips;
        twips.reserve(contour.size());
        for (const PointF& p : contour)
            twips.emplace_back(std::max(0, ToInt((p.x - left) * 20)), std::max(0, ToInt((p.y - top) * 20)));
        // The points nearest to the two corners, the first of equal ones.
        std::size_t p1 = 0, p2 = 0;
        double d1 = -1, d2 = -1;
        for (std::size_t k = 0; k < twips.size(); ++k) {
            const double a = std::hypot(double(twips[k].first), double(twips[k].second));
            const double b = std::hypot(double(twips[k].first - W), double(twips[k].second - H));
            if (d1 < 0 || a < d1) {
                d1 = a;
                p1 = k;
            }
            if (d2 < 0 || b < d2) {
                d2 = b;
                p2 = k;
            }
        }
        // A contour that misses a corner of the box gets a detour to it and straight back. The
        // detour encloses no area, but it makes the contour's extent reach both (0, 0) and (W, H).
        const bool p1Away = twips[p1] != std::make_pair(0, 0);
        const bool p2Away = twips[p2] != std::make_pair(W, H);
        const int extra = (p1Away ? 2 : 0) + (p2Away ? 2 : 0);
        ClipPoint record;
        record.iClipId = clipId;
        record.iContour = static_cast<std::int32_t>(i);
        // Counts the path with its detours but not the leading size record. A diamond that touches
        // neither corner has 4 + 4 = 8 here, and nine records are pushed.
        record.iCount = static_cast<std::int32_t>(contour.size()) + extra;
        record.iZOrder = iZOrder;
        auto put = [&](int x, int y) {
            record.iX = x;
            record.iY = y;
            list.push_front(record);
        };
        // The first record of each contour holds the size of the box instead of a path point.
        put(W, H);
        // Must follow the first put, so that the cursor stands on the oldest record. Later records
        // go in front of it, so the path is read from there towards the beginning of the list, and
        // a list iterator stays valid meanwhile.
        if (page.ClipPointCursor.IsEndOrInvalid()) {
            page.ClipPointCursor = Iterator<std::list<ClipPoint>>(page.ClipPoints, page.ClipPoints->begin());
            page.NeedsBackgroundImage = true;
        }
        for (std::size_t k = 0; k < twips.size(); ++k) {
            put(twips[k].first, twips[k].second);
            // After the corner the path returns to the same point, so the next edge starts where
            // it would have without the detour. If one point is nearest to both corners, both
            // detours start from it.
            if (k == p1 && p1Away) {
                put(0, 0);
                put(twips[k].first, twips[k].second);
            }
            if (k == p2 && p2Away) {
                put(W, H);
                put(twips[k].first, twips[k].second);
            }
        }
    }
    return 1;
}

// --- Marked content -------------------------------------------------------------

void Draw::DrawOperator_BMC()
{
    // An empty section is still pushed, because the matching EMC pops one whatever opened it.
    m_Sections.push_back(MarkedSection());
}

void Draw::DrawOperator_BDC(const DC::Operator_BDC& op)
{
    // The section opens whatever its properties turn out to be, so that
    // its EMC closes it and not an enclosing one.
    MarkedSection section;
    if (m_OptionalContent.HasGroups()) {
        const std::shared_ptr<Resource> resources = CurrentResources();
        section.hides = !m_OptionalContent.ShowsSection(op, resources ? resources->GetDictionary()
                                                                      : DOD::ADP::Dictionary_ResourcePtr());
    }
    m_Sections.push_back(section);
    // Counts the open sections that hide their content. CloseSection lowers it again, so the flag
    // and the counter have to change together.
    if (section.hides)
        ++m_HidingSections;

    // An enclosing section's replacement text stands for this one's too.
    for (const MarkedSection& open : m_Sections)
        if (open.ownsActualText)
            return;
    if (!sActualText.empty())
        return;
    // Only properties written in the operator itself are searched for replacement text, not those
    // named through the resources.
    if (!op.resourceName.empty())
        return;
    for (const auto& property : op.properties) {
        if (property.first != "ActualText" || !property.second || property.second->type != DOD::COS::OBJ_STRING)
            continue;
        const std::string& bytes = property.second->value;
        // Two bytes or fewer hold at most a byte order mark and no text.
        if (bytes.size() <= 2)
            continue;
        const unsigned char b0 = static_cast<unsigned char>(bytes[0]);
        const unsigned char b1 = static_cast<unsigned char>(bytes[1]);
        const bool little = b0 == 0xFF && b1 == 0xFE;
        const bool big = b0 == 0xFE && b1 == 0xFF;
        // Only UTF-16 text with a byte order mark is taken. With any other encoding this property
        // supplies no replacement text.
        if (!little && !big)
            continue;
        // The bytes FE FF 00 41 and FF FE 41 00 both give the letter A. An odd byte at the end is
        // ignored.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned char lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const unsigned char hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            sActualText.push_back(static_cast<char16_t>(hi << 8 | lo));
        }
        // One control character other than a tab discards the whole text, and the section then
        // does not own any.
        for (const char16_t unit : sActualText)
            if (unit < 32 && unit != 9) {
                sActualText.clear();
                return;
            }
        bActualTextActive = true;
        // The last section is the one pushed above. The mark makes its end, and not that of a
        // nested section, flush the text.
        m_Sections.back().ownsActualText = true;
    }
}

void Draw::DrawOperator_EMC()
{
    // A surplus EMC is ignored, and one inside a form cannot reach the sections opened before the
    // form was entered.
    if (m_Sections.size() > m_SectionsFloor)
        CloseSection();
}

// Requires an open section, which both callers check first. Replacement text is flushed before it
// is cleared, so it is still available to FlushActualText.
void Draw::CloseSection()
{
    const MarkedSection section = m_Sections.back();
    m_Sections.pop_back();
    if (section.hides)
        --m_HidingSections;
    if (section.ownsActualText) {
        FlushActualText();
        sActualText.clear();
        bActualTextActive = false;
    }
}

void Draw::CloseSectionsTo(std::size_t floor)
{
    // Closes from the innermost section outwards, one at a time, so that each one corrects the
    // hiding counter and flushes its own text.
    while (m_Sections.size() > floor)
        CloseSection();
}

bool Draw::XObjectShown(const DOD::ADP::Memory::SwapableRef* ref)
{
    return m_OptionalContent.ShowsXObject(ref);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
