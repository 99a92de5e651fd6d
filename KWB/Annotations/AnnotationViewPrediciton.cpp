/*
 * Defines the preview base's constructor and destructor out of line; the parent goes to
 * QGraphicsObject.
 */
#include "KWB/Annotations/AnnotationViewPrediciton.h"

namespace Corvanta {
namespace KWB {

AnnotationViewPrediciton::AnnotationViewPrediciton(QGraphicsItem* parent) : QGraphicsObject(parent) {}

AnnotationViewPrediciton::~AnnotationViewPrediciton() = default;

} // namespace KWB
} // namespace Corvanta
