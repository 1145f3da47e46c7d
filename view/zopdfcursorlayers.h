// The cursors that the parties over a single view ask for, one per layer, and which of
// them shows: the pop-ups above all, form fields and interactables only while the hand
// tool is active (other tools own the pointer), then the tool, then the view itself.
#pragma once

#include "pdf/zocursor.h"

#include <QCursor>
#include <QMap>

class ZoPDFCursorLayers
{
public:
    enum Layer
    {
        ViewLayer = 0,
        ToolLayer = 1,
        InteractableLayer = 2,
        FormFieldLayer = 3,
        PopupLayer = 4
    };

    // Keeps the cursor until the layer is set again; a cursor of kind none clears the layer.
    void set(int p_layer, const ZoCursor &p_cursor);
    ZoCursor cursor(int p_layer) const { return layers.value(p_layer); }

    // The layer whose cursor shows, -1 for the plain arrow.
    int shownLayer(bool p_handToolActive) const;
    QCursor shownCursor(bool p_handToolActive) const;

private:
    QMap<int, ZoCursor> layers;
};
