// Readers and writers of outline items as Qt values. Each function takes the engine lock.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QColor>
#include <QString>

namespace ZoPDFBookmarkHelper {

void setDestination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, const ZoPDFDestination &p_destination);
// Black for a null item or one without a readable colour.
QColor color(FPDF_BOOKMARK p_bookmark);
void setColor(FPDF_BOOKMARK p_bookmark, const QColor &p_color);
// The item's destination, or that of its go-to action.
ZoPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
QString namedDestination(FPDF_BOOKMARK p_bookmark);
QString title(FPDF_BOOKMARK p_bookmark);
void setTitle(FPDF_BOOKMARK p_bookmark, const QString &p_title);

} // namespace ZoPDFBookmarkHelper
