// Heavy pages for rendering tests and benchmarks: tens of thousands of path segments in
// fills and strokes, with text, an image, a shading and transparency, different on every
// page and the same on every run.
#pragma once

#include <QByteArray>

namespace ZoTestDrawings {

// A document of letter-size pages, each with about p_segments path segments over the whole
// page; pages 1, 4, 7, ... are turned by a quarter (/Rotate 90) and cropped. Uses Helvetica (F1), a 64 x 48 RGB image (Im1), an axial shading (Sh1), a
// half-transparent multiplying graphics state (GS1) and a transparency group (Fm1).
QByteArray heavyDocument(int p_pageCount, int p_segments);
// The same, with a text field "typed" near the top of the first page when p_textField is set.
QByteArray heavyDocumentWithField(int p_pageCount, int p_segments, bool p_textField);

// The content stream of page p_page of that document.
QByteArray heavyContent(int p_page, int p_segments);

} // namespace ZoTestDrawings
