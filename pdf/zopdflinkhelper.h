// Readers of links and named destinations as Qt values. Each function takes the engine lock.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QString>

namespace ZoPDFLinkHelper {

// The link's destination, or that of its go-to action.
ZoPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_LINK p_link);
QString namedDestination(FPDF_LINK p_link);
int namedDestinationCount(FPDF_DOCUMENT p_document);
// Empty for an index out of range.
QString namedDestinationName(FPDF_DOCUMENT p_document, int p_index);
// The fresh value when the name is not found.
ZoPDFDestination findNamedDestination(FPDF_DOCUMENT p_document, const QString &p_name);

} // namespace ZoPDFLinkHelper
