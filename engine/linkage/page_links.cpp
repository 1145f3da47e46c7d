// MuPDF's page loader with its list of links left out: linked in place of the loader's call
// (ld --wrap=pdf_load_link_annots) wherever MuPDF is linked.
//
// MuPDF builds that list whenever it loads a page and resolves every link's destination on
// the way, which loads each destination's objects (and every object stream they sit in).
// On a book's contents page that is most of the file: reading a manual's first 16 pages
// took 0.7 s and 13 MB instead of 40 ms and 1 MB. Nothing here reads the list; links are
// read from the page's annotations when one is hovered, clicked, listed or asked for
// (engine/fpdf_dest.cpp).
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

extern "C" fz_link *__wrap_pdf_load_link_annots(fz_context *, pdf_document *, pdf_page *, pdf_obj *, int,
                                                 fz_matrix);

extern "C" fz_link *__wrap_pdf_load_link_annots(fz_context *, pdf_document *, pdf_page *, pdf_obj *, int, fz_matrix)
{
    return nullptr;
}
