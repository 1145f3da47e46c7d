// Choosing the shown cursor among the layers.
#include "view/zopdfcursorlayers.h"

// Keeps one cursor per layer and searches the layers from the top down for the first whose kind is
// not none.
void ZoPDFCursorLayers::set(int p_layer, const ZoCursor &p_cursor)
{
    layers.insert(p_layer, p_cursor);
}

int ZoPDFCursorLayers::shownLayer(bool p_handToolActive) const
{
    // The list order is the priority; shownCursor falls back to the arrow when the search yields
    // -1.
    for (int layer : {PopupLayer, FormFieldLayer, InteractableLayer, ToolLayer, ViewLayer}) {
        if ((layer == FormFieldLayer || layer == InteractableLayer) && !p_handToolActive)
            continue;
        if (layers.value(layer).kind() != ZoCursor::KindNone)
            return layer;
    }
    return -1;
}

QCursor ZoPDFCursorLayers::shownCursor(bool p_handToolActive) const
{
    const int layer = shownLayer(p_handToolActive);
    return layer < 0 ? QCursor(Qt::ArrowCursor) : layers.value(layer).toQCursor();
}
