// Where an action to run comes from: nothing in particular, a bookmark or a link. Scripts
// of an action run in the context of their origin.
#pragma once

#include "engine/fpdf_view.h"

class ZoPDFActionOrigin
{
public:
    enum Kind
    {
        None = 0,
        Bookmark = 1,
        Link = 2
    };

    static ZoPDFActionOrigin fromBookmark(FPDF_BOOKMARK p_bookmark);
    static ZoPDFActionOrigin fromLink(FPDF_LINK p_link);

    int kind = None;
    FPDF_BOOKMARK bookmark = nullptr;
    FPDF_LINK link = nullptr;
};
