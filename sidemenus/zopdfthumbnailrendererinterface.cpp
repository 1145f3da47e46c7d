/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "sidemenus/zopdfthumbnailrendererinterface.h"

ZoPDFThumbnailRendererInterface::~ZoPDFThumbnailRendererInterface() = default;
