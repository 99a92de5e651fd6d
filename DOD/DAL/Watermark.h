#pragma once
// The typed watermark annotation: an image held among the resources of its
// normal appearance (/AP /N /Resources /XObject) and drawn at the end of its
// page's content, and the translation of its fixed-print placement
// (/FixedPrint /H and /V, fractions of the page size).
//
// The page's annotation factory makes no watermark objects (lists of all
// annotations and removal by position pass watermarks by); the page's
// watermark members make them. Removing a watermark object through the
// page also takes its image's drawing out of the page content.
//
// The translation operations fail with ERR_OBJ_NOT_SUPPORTED_OPERATION on a
// dictionary of another subtype, which has no /FixedPrint to keep them.

#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/Annotation.h"
#include "DOD/Util/StringTypes.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Watermark : public Annotation {
public:
    using Ptr = std::shared_ptr<Watermark>;

    Watermark(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Watermark() override;

    // Always 1: the watermark's opacity is not modelled. The setter fails
    // with ERR_NOT_IMPLEMENTED rather than pretend to keep a value.
    double GetOpacity() const;
    void SetOpacity(double opacity);

    // The image of the smallest name among the image XObjects of the /N
    // form's resources: its samples as the stream holds them (decoded), its
    // size and depth. ERR_NOT_INITIALIZED without /AP, form, resources or
    // image.
    void GetImage(Std::String& data, double& width, double& height, BitsPerComponent& bits) const;
    // A new image XObject of the samples (stored unaltered), drawn into the
    // unit square at the end of the page content and entered under a name
    // new to the /N form's resources (an appearance and resources are made
    // when missing; the form's content, /BBox and /Matrix, /Rect and /M stay).
    // `space` CS_SRGB gives DeviceRGB, CS_ISO_COATED_V2 DeviceCMYK, any
    // other value DeviceGray, except CS_GRAY_GAMMA_2_2, CS_ADOBE_RGB_1998
    // and CS_APPLE_RGB, which are refused. Checked before anything changes
    // (ERR_WRONG_PARAM): the space; width and height at least 1 and within
    // 32 bits after truncation; a depth of 1, 2, 4, 8 or 16; samples for
    // height rows of ceil(width * components * bits / 8) bytes.
    void SetImage(const Std::String& data, double width, double height, BitsPerComponent bits, ColorSpace space);

    // /FixedPrint /H and /V. ERR_OBJECT_NOT_FOUND without /FixedPrint.
    void GetTranslationPercent(double& h, double& v) const;
    // Stores both values unchecked, making /FixedPrint (identity matrix)
    // when absent and keeping its matrix otherwise; /M and /AP stay.
    void SetTranslationPercent(const double& h, const double& v);

    // The image XObject GetImage reads; empty when there is none (also
    // without appearance or resources).
    ADP::Stream_XObject_ImagePtr FindImage() const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
