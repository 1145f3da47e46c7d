// A submit-form action.
#include "forms/actions/zopdfformsubmitaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "forms/actions/zopdfformfieldlist.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdfuri.h"

// Reads a submit action's address, flags and field selection, and writes them into a new action.
// Reading takes two calls: the first, with null buffers, gives the sizes and flags, the second
// fills buffers of those sizes. The format has no field of its own: it is worked out from the flag
// bits, which setFormat rewrites. The setters mark the wrapper modified, after which the write
// uses these fields instead of copying the bound action's keys.
ZoPDFFormSubmitAction::ZoPDFFormSubmitAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (!p_action || FPDFAction_GetType(p_action) != PDFACTION_SUBMITFORM)
        return;
    unsigned long urlBytes = 0;
    int readFlags = 0;
    int hasList = 0;
    int exclude = 0;
    int count = 0;
    if (!FPDFAction_GetSubmitForm(p_form, p_action, nullptr, &urlBytes, &readFlags, &hasList, &exclude, nullptr, &count,
                                  nullptr))
        return;
    submitFlags = readFlags;
    selection.setHasFieldList(hasList != 0);
    selection.setExclude(exclude != 0);
    QByteArray url(static_cast<int>(urlBytes), '\0');
    // An address of zero bytes leaves the pointer null, so urlRead stays false and the address
    // stays empty.
    char *urlBuffer = urlBytes > 0 ? url.data() : nullptr;
    // The engine may overwrite this copy, while urlBytes keeps the first answer for the comparison
    // below.
    unsigned long urlAgain = urlBytes;
    bool urlRead = false;
    if (hasList && count > 0) {
        ZoPDFFormFieldList list(count);
        if (FPDFAction_GetSubmitForm(p_form, p_action, urlBuffer, &urlAgain, &readFlags, &hasList, &exclude,
                                     list.widgets(), &count, list.byName())) {
            list.addTo(selection, count);
            urlRead = urlBuffer != nullptr;
        }
    } else if (urlBuffer) {
        // With no fields to fetch, only the address is asked for; the flags from the first call
        // are already stored.
        urlRead = FPDFAction_GetSubmitForm(p_form, p_action, urlBuffer, &urlAgain, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr) != 0;
    }
    // The buffer was sized by the first call; a second answer of another size is not trusted.
    if (urlRead && urlAgain == urlBytes)
        address = ZoPDFEngineStrings::fromUtf8(url);
}

void ZoPDFFormSubmitAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    if (const auto *other = dynamic_cast<const ZoPDFFormSubmitAction *>(p_other)) {
        address = other->address;
        submitFlags = other->submitFlags;
        selection = other->selection;
    } else {
        // The defaults have no address and no flags, which format() reports as Fdf.
        address.clear();
        submitFlags = 0;
        selection = ZoPDFFormFieldSelection();
    }
}

int ZoPDFFormSubmitAction::format() const
{
    // The order decides when several bits are set: 0x24 holds ExportFormat and XfdfFormat and
    // gives Xfdf.
    if (submitFlags & SubmitPdf)
        return Pdf;
    if (submitFlags & XfdfFormat)
        return Xfdf;
    if (submitFlags & ExportFormat)
        return Html;
    return Fdf;
}

void ZoPDFFormSubmitAction::setUrl(const QString &p_url)
{
    if (p_url == address)
        return;
    address = p_url;
    markModified();
}

void ZoPDFFormSubmitAction::setFormat(int p_format)
{
    // Compares with the derived format, so flags of 0x24 set to Xfdf stay 0x24 and the action
    // stays unmodified.
    if (p_format == format())
        return;
    // All three bits are cleared first, since a leftover SubmitPdf would outrank the new format.
    // For example, 0x101 set to Html becomes 0x1 and then 0x5. Fdf, like a value outside the enum,
    // sets no bit.
    submitFlags &= ~(ExportFormat | XfdfFormat | SubmitPdf);
    if (p_format == Html)
        submitFlags |= ExportFormat;
    else if (p_format == Xfdf)
        submitFlags |= XfdfFormat;
    else if (p_format == Pdf)
        submitFlags |= SubmitPdf;
    markModified();
}

void ZoPDFFormSubmitAction::setFieldSelection(const ZoPDFFormFieldSelection &p_selection)
{
    if (p_selection == selection)
        return;
    selection = p_selection;
    markModified();
}

void ZoPDFFormSubmitAction::writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    const QByteArray url = uriToPdfBytes(address);
    // Bits outside the mask are dropped in a rewritten action: 0x225 is written as 0x25.
    const int flags = submitFlags & WrittenFlags;
    if (!selection.hasFieldList()) {
        FPDFAction_SetSubmitForm(p_document, p_target, url.constData(), static_cast<unsigned long>(url.size()), flags, 0,
                                 0, nullptr, 0, nullptr);
        return;
    }
    const ZoPDFFormFieldList list(selection);
    FPDFAction_SetSubmitForm(p_document, p_target, url.constData(), static_cast<unsigned long>(url.size()), flags, 1,
                             selection.exclude(), list.widgets(), list.count(), list.byName());
}
