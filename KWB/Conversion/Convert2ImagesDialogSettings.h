#pragma once
// The choices of the image conversion dialog; the conversion controller
// keeps one for the life of the program so that each dialog opens with the
// previous choices. Not stored on disk.

namespace Corvanta {
namespace KWB {

struct Convert2ImagesDialogSettings {
    int imageFormat = 2; // 0 BMP, 1 JPEG, 2 PNG, 3 GIF, 4 TIFF
    int jpegQuality = 100;
    bool createHtmlGallery = false;
    bool multipageImage = false;
    int gifAnimationSpeed = 1; // seconds per page
    bool blackAndWhite = false;
    int sizeDefinedBy = 0; // 0 by a dimension, 1 by a scale
    int dimension = 0;     // 0 width, 1 height
    int width = 1000;
    int height = 1000;
    int scalePercent = 100;
};

} // namespace KWB
} // namespace Corvanta
