// The form fields of a document as the engine lists them: every widget by page, widgets
// grouped into fields by full name, the widget under a point and the names of a widget.
// Each function takes the engine lock itself.
#pragma once

#include "engine/fpdf_view.h"
#include "forms/zopdfformfieldinfo.h"
#include "forms/zopdfformwidgetinfo.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace ZoPDFAcroFormFieldHelper {

// Pages 0..p_pageCount-1 in order, on each page its widgets in `Annots` order; none for an
// XFA form.
QList<ZoPDFFormWidgetInfo> widgets(FPDF_DOCUMENT p_document, int p_pageCount);
// The widgets grouped by full name, in the order each full name is first met; widgets
// without a full name are left out.
QList<ZoPDFFormFieldInfo> fieldsByFullName(FPDF_DOCUMENT p_document, int p_pageCount);
// The first widget of the page whose rectangle holds the point (PDF coordinates of the page,
// edges included); null when none.
FPDF_ZOACROFORMFIELD widgetAt(FPDF_DOCUMENT p_document, int p_pageIndex, const QPointF &p_point);
// The export value (the parent's `Opt` entry for the widget) or the on-state name of a check
// box or radio button widget; empty when there is none.
QString stateName(FPDF_DOCUMENT p_document, FPDF_ZOACROFORMFIELD p_widget, bool p_exportValue);
// The inherited `T`.
QString partialName(FPDF_ZOACROFORMFIELD p_widget);
QString fullName(FPDF_ZOACROFORMFIELD p_widget);
// FPDF_FORMFIELD_* of the engine; 0 for null.
int fieldType(FPDF_ZOACROFORMFIELD p_widget);
// Whether a check box or radio button widget takes its export value from its parent's `Opt`.
bool hasExportValues(FPDF_ZOACROFORMFIELD p_widget);

} // namespace ZoPDFAcroFormFieldHelper
