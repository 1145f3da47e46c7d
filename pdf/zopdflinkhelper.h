// Readers of links and named destinations as Qt values. Each function takes the engine lock.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace ZoPDFLinkHelper {

// The link's destination, or that of its go-to action.
ZoPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_LINK p_link);
QString namedDestination(FPDF_LINK p_link);
int namedDestinationCount(FPDF_DOCUMENT p_document);
// Empty for an index out of range.
QString namedDestinationName(FPDF_DOCUMENT p_document, int p_index);
// The names namedDestinationName gives for every index, read in one walk in batches of up to
// p_batchSize: each batch is read under the engine lock, which is released before p_deliver
// receives it. *p_stop (null for none; another thread may set it) is read before each name,
// and reading ends once it is non-zero. True when every name was delivered; false when
// stopped, when the engine failed or for a null document.
bool readNamedDestinationNames(FPDF_DOCUMENT p_document, int p_batchSize, const std::atomic<int> *p_stop,
                               const std::function<void(QStringList &&)> &p_deliver);
// The fresh value when the name is not found.
ZoPDFDestination findNamedDestination(FPDF_DOCUMENT p_document, const QString &p_name);

} // namespace ZoPDFLinkHelper
