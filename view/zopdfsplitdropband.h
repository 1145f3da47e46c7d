// The band a single view shows where a dragged document would split the document view.
#pragma once

struct ZoPDFSplitDropBand
{
    bool shown = false;
    // A vertical band splits side by side.
    bool vertical = false;
    // The band's centre line, in view pixels.
    int position = 0;
};
