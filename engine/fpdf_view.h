// The engine interface's base: handle types, error codes, library start and stop,
// documents, named destinations, pages, bitmaps and rendering. Every caller holds the document model's engine
// lock; nothing here locks.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int FPDF_BOOL;
typedef int FPDF_RESULT;
typedef unsigned long FPDF_DWORD;
// 8-bit text: UTF-8 unless a function says otherwise.
typedef const char *FPDF_BYTESTRING;
typedef const char *FPDF_STRING;
// UTF-16LE code units; always passed together with a length in bytes.
typedef const unsigned short *FPDF_WIDESTRING;

// Objects the layer owns; each is closed or destroyed by the function named for it.
typedef struct ZoEngineDocument *FPDF_DOCUMENT;
typedef struct ZoEnginePage *FPDF_PAGE;
typedef struct ZoEngineBitmap *FPDF_BITMAP;
typedef struct ZoEngineTextPage *FPDF_TEXTPAGE;
typedef struct ZoEngineFormHandle *FPDF_FORMHANDLE;
typedef struct ZoEnginePageObject *FPDF_PAGEOBJECT;
typedef struct ZoEngineAnnotation *FPDF_ANNOTATION;

// Borrowed dictionaries and arrays of a document's object tree: valid while the document is
// open and the object is part of it, never closed by the caller. The same object always
// comes back as the same handle.
typedef struct ZoEngineDestObject *FPDF_DEST;
typedef struct ZoEngineBookmarkObject *FPDF_BOOKMARK;
typedef struct ZoEngineActionObject *FPDF_ACTION;
typedef struct ZoEngineLinkObject *FPDF_LINK;
// A widget annotation dictionary of a form field.
typedef struct ZoEngineFormFieldObject *FPDF_ZOACROFORMFIELD;

// Points and rectangles in PDF user space (y up). A rectangle's top is its larger y.
typedef struct FS_POINTF_
{
    float x;
    float y;
} FS_POINTF;

typedef struct FS_RECTF_
{
    float left;
    float top;
    float right;
    float bottom;
} FS_RECTF;

// Four corners, in the order a `QuadPoints` array stores them.
typedef struct FS_QUADPOINTSF_
{
    float x1;
    float y1;
    float x2;
    float y2;
    float x3;
    float y3;
    float x4;
    float y4;
} FS_QUADPOINTSF;

// FPDF_GetLastError
#define FPDF_ERR_SUCCESS 0
#define FPDF_ERR_UNKNOWN 1
#define FPDF_ERR_FILE 2
#define FPDF_ERR_FORMAT 3
#define FPDF_ERR_PASSWORD 4
#define FPDF_ERR_SECURITY 5
#define FPDF_ERR_PAGE 6

// Render flags
// Draws the annotations that are not form fields (FPDF_FFLDraw draws those).
#define FPDF_ANNOT 0x01
// Drawn objects come out in grey; what the bitmap held before keeps its colours.
#define FPDF_GRAYSCALE 0x08
// R,G,B(,A) byte order instead of B,G,R(,A).
#define FPDF_REVERSE_BYTE_ORDER 0x10
// Optional content and annotations as printed: annotations without the print flag are
// left out, the no-view flag does not apply.
#define FPDF_PRINTING 0x800

// Bitmap formats
#define FPDFBitmap_Unknown 0
// 1 byte per pixel.
#define FPDFBitmap_Gray 1
// 3 bytes per pixel: B, G, R.
#define FPDFBitmap_BGR 2
// 4 bytes per pixel: B, G, R and a byte that should hold 255 (as in a QImage of
// Format_RGB32); rendering leaves it at 255.
#define FPDFBitmap_BGRx 3
// 4 bytes per pixel: B, G, R, A, not premultiplied (QImage::Format_ARGB32).
#define FPDFBitmap_BGRA 4
// 4 bytes per pixel: B, G, R, A, premultiplied (QImage::Format_ARGB32_Premultiplied).
#define FPDFBitmap_BGRA_Premul 5

typedef struct FPDF_LIBRARY_CONFIG_
{
    // 2 or 3; version 3 adds m_pPlatform.
    int version;
    const char **m_pUserFontPaths;
    // Script-engine fields: accepted and ignored, form scripts run on the engine's own
    // interpreter.
    void *m_pIsolate;
    unsigned int m_v8EmbedderSlot;
    void *m_pPlatform;
} FPDF_LIBRARY_CONFIG;

// Starts the engine once per process; a second call while it runs does nothing.
void FPDF_InitLibrary(void);
void FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *p_config);
// Stops the engine. Documents still open stay usable until they are closed.
void FPDF_DestroyLibrary(void);

// The error of the last failed load on this thread (FPDF_ERR_*); loads that succeed set
// FPDF_ERR_SUCCESS.
unsigned long FPDF_GetLastError(void);

// p_path and p_password are UTF-8.
FPDF_DOCUMENT FPDF_LoadDocument(FPDF_STRING p_path, FPDF_BYTESTRING p_password);
// The bytes are not copied: the caller keeps them unchanged until FPDF_CloseDocument.
FPDF_DOCUMENT FPDF_LoadMemDocument(const void *p_data, int p_size, FPDF_BYTESTRING p_password);
FPDF_DOCUMENT FPDF_LoadMemDocument64(const void *p_data, size_t p_size, FPDF_BYTESTRING p_password);
// Pages still loaded keep what they need alive until they are closed.
void FPDF_CloseDocument(FPDF_DOCUMENT p_document);

// 0 when the cross-reference table had to be rebuilt while loading.
FPDF_BOOL FPDF_DocumentHasValidCrossReferenceTable(FPDF_DOCUMENT p_document);
// The permission bits of the encryption dictionary (0xFFFFFFFF when not encrypted, all
// bits when opened with the owner password); 0 for a null document.
unsigned long FPDF_GetDocPermissions(FPDF_DOCUMENT p_document);
int FPDF_GetPageCount(FPDF_DOCUMENT p_document);

// Named destinations: the catalog's `Names`/`Dests` name tree first, then the older
// catalog `Dests` dictionary (in key order).
FPDF_DWORD FPDF_CountNamedDests(FPDF_DOCUMENT p_document);
FPDF_DEST FPDF_GetNamedDestByName(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_name);
// *p_length: the buffer's size in bytes on input; on output the name's UTF-16LE bytes
// including the terminator, or -1 when the buffer is too small (nothing is copied then).
FPDF_DEST FPDF_GetNamedDest(FPDF_DOCUMENT p_document, int p_index, void *p_buffer, long *p_length);

FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT p_document, int p_pageIndex);
void FPDF_ClosePage(FPDF_PAGE p_page);
// Size of the page's visible box in points, swapped for a quarter or three-quarter turn.
double FPDF_GetPageWidth(FPDF_PAGE p_page);
double FPDF_GetPageHeight(FPDF_PAGE p_page);
float FPDF_GetPageWidthF(FPDF_PAGE p_page);
float FPDF_GetPageHeightF(FPDF_PAGE p_page);
// The page's visible box (crop box within the media box) in page space; 0 for null
// arguments.
FPDF_BOOL FPDF_GetPageBoundingBox(FPDF_PAGE p_page, FS_RECTF *p_rect);

// Bitmaps are plain memory: they need no running library and may be destroyed after it
// stopped.
// A new bitmap of engine-owned memory, zeroed (BGRx: opaque black); p_alpha non-zero
// gives FPDFBitmap_BGRA, else FPDFBitmap_BGRx. Null for a size that is not positive.
FPDF_BITMAP FPDFBitmap_Create(int p_width, int p_height, int p_alpha);
// A bitmap over the caller's memory (not copied; it must outlive the bitmap) when
// p_firstScan is not null, else over new zeroed memory. p_stride 0 means the tightest
// stride; a stride smaller than a line is refused. Null for an unknown format or a size
// that is not positive.
FPDF_BITMAP FPDFBitmap_CreateEx(int p_width, int p_height, int p_format, void *p_firstScan, int p_stride);
void FPDFBitmap_Destroy(FPDF_BITMAP p_bitmap);
int FPDFBitmap_GetFormat(FPDF_BITMAP p_bitmap);
void *FPDFBitmap_GetBuffer(FPDF_BITMAP p_bitmap);
int FPDFBitmap_GetWidth(FPDF_BITMAP p_bitmap);
int FPDFBitmap_GetHeight(FPDF_BITMAP p_bitmap);
int FPDFBitmap_GetStride(FPDF_BITMAP p_bitmap);
// Fills the part of the rectangle inside the bitmap with p_color (0xAARRGGBB; formats
// without alpha take it as opaque, grey takes its luminance). 0 for a null bitmap.
FPDF_BOOL FPDFBitmap_FillRect(FPDF_BITMAP p_bitmap, int p_left, int p_top, int p_width, int p_height,
                              FPDF_DWORD p_color);

// Draws the page into the rectangle p_sizeX x p_sizeY at (p_startX, p_startY) of the
// bitmap (pixels, y down), turned by p_rotate quarter turns clockwise (0..3), over what
// the bitmap holds; nothing outside that rectangle and the bitmap is touched. The page's
// visible box fills the rectangle, its own `Rotate` turned by whole quarters (45 counts
// as 0). p_flags: FPDF_ANNOT, FPDF_GRAYSCALE, FPDF_REVERSE_BYTE_ORDER, FPDF_PRINTING.
void FPDF_RenderPageBitmap(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX,
                           int p_sizeY, int p_rotate, int p_flags);

#ifdef __cplusplus
}
#endif
