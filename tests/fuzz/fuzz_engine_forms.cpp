// Fuzz target: the form layer of a document opened from memory. The form-fill environment
// with a host that allows every script and answers every question with yes runs the
// document's scripts and open action, loads the first pages into the environment with their
// page actions, reads every widget's field, draws the fields, exports, checks and resets the
// form, and runs the pending timer scripts.
#include "engine_ext/fpdf_zoform.h"
#include "tests/fuzz/zofuzzengine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int MaxWidgets = 64;

// Message box answers: 4 is "yes" in the host's table.
constexpr int AnswerYes = 4;

struct Host
{
    FPDF_FORMFILLINFO info;
    IPDF_JSPLATFORM platform;
    FPDF_DOCUMENT document = nullptr;

    Host()
    {
        std::memset(&info, 0, sizeof info);
        std::memset(&platform, 0, sizeof platform);
        info.version = 2;
        info.m_pJsPlatform = &platform;
        platform.version = 3;
        platform.m_pFormfillinfo = &info;
        info.FFI_IsJavaScriptAllowed = [](FPDF_FORMFILLINFO *) { return 1; };
        // Timers are never fired by the clock here: pending tasks run below instead.
        info.FFI_SetTimer = [](FPDF_FORMFILLINFO *, int, TimerCallback) {
            static int next = 1;
            return next++;
        };
        info.FFI_GetLocalTime = [](FPDF_FORMFILLINFO *) {
            FPDF_SYSTEMTIME time = {};
            time.wYear = 2024;
            time.wMonth = 2;
            time.wDay = 29;
            return time;
        };
        info.FFI_GetCurrentPageIndex = [](FPDF_FORMFILLINFO *, FPDF_DOCUMENT) { return 0; };
        platform.app_alert = [](IPDF_JSPLATFORM *, FPDF_WIDESTRING, FPDF_WIDESTRING, int, int) { return AnswerYes; };
        platform.app_response = [](IPDF_JSPLATFORM *, FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING,
                                   FPDF_WIDESTRING, FPDF_BOOL, void *p_response, int p_length) {
            const unsigned short answer[] = {'y', 'e', 's'};
            if (p_response && p_length >= static_cast<int>(sizeof answer))
                std::memcpy(p_response, answer, sizeof answer);
            return static_cast<int>(sizeof answer);
        };
        platform.Doc_getFilePath = [](IPDF_JSPLATFORM *, void *p_path, int p_length) {
            static const char path[] = "/tmp/fuzzed.pdf";
            if (p_path && p_length >= static_cast<int>(sizeof path))
                std::memcpy(p_path, path, sizeof path);
            return static_cast<int>(sizeof path);
        };
    }
};

void readWidget(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ZOACROFORMFIELD p_widget)
{
    FPDFZoAcroFormField_GetType(p_widget);
    FS_RECTF rect;
    FPDFZoAcroFormField_GetRect(p_widget, &rect);
    ZoFuzz::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetPartialName(p_widget, p_buffer, p_length);
    });
    ZoFuzz::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetFullName(p_widget, p_buffer, p_length);
    });
    ZoFuzz::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetOnStateName(p_widget, p_buffer, p_length);
    });
    ZoFuzz::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAcroFormField_GetExportValue(p_document, p_widget, p_buffer, p_length);
    });
    FPDFZoAcroFormField_HasExportValues(p_widget);
    // The formatted value runs the field's format script; measured and copied separately it
    // may run twice, so only the measuring call's result is trusted here.
    const unsigned long needed = FPDFZoAcroFormField_GetFormattedValue(p_form, p_widget, nullptr, 0);
    ZoFuzz::check(needed <= ZoFuzz::MaxTextBytes, "a formatted value of absurd length");
    if (needed > 0) {
        std::vector<unsigned char> buffer(needed);
        FPDFZoAcroFormField_GetFormattedValue(p_form, p_widget, buffer.data(), needed);
    }
    FORM_DoWidgetPageAAction(p_form, p_widget, FPDF_ZOWIDGET_AACTION_PAGEOPEN);
    FORM_DoWidgetPageAAction(p_form, p_widget, FPDF_ZOWIDGET_AACTION_PAGEVISIBLE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    ZoFuzz::startEngine();
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(p_data, p_size, nullptr);
    if (!document)
        return 0;
    FPDF_GetFormType(document);
    Host host;
    host.document = document;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document, &host.info);
    ZoFuzz::check(form != nullptr, "no form-fill environment for an open document");
    FORM_DoDocumentJSAction(form);
    FORM_DoDocumentOpenAction(form);

    const int pages = std::min(FPDF_GetPageCount(document), ZoFuzz::MaxPages);
    std::vector<FPDF_PAGE> loaded;
    for (int index = 0; index < pages; ++index) {
        FPDF_PAGE page = FPDF_LoadPage(document, index);
        if (!page)
            continue;
        loaded.push_back(page);
        FORM_OnAfterLoadPage(page, form);
        FORM_DoPageAAction(page, form, FPDFPAGE_AACTION_OPEN);
        FPDF_ZOACROFORMFIELD widgets[MaxWidgets];
        const int count = FPDFZoAcroFormField_GetPageWidgets(document, index, widgets, MaxWidgets);
        for (int i = 0; i < count && i < MaxWidgets; ++i)
            readWidget(document, form, widgets[i]);
        ZoFuzz::renderPage(page, form);
    }

    const unsigned long fdfBytes = FORM_ExportFormToFDF(form, nullptr, 0);
    ZoFuzz::check(fdfBytes <= ZoFuzz::MaxTextBytes, "an FDF export of absurd length");
    if (fdfBytes > 0) {
        std::vector<char> fdf(fdfBytes);
        FORM_ExportFormToFDF(form, fdf.data(), fdfBytes);
    }
    FORM_CheckRequiredFields(form);
    FORM_ResetForm(form);
    for (int i = 0; i < 16 && FORM_ZoRunPendingScriptTask(); ++i) {
    }
    FORM_DoDocumentAAction(form, FPDFDOC_AACTION_WS);
    FORM_DoDocumentAAction(form, FPDFDOC_AACTION_WC);

    for (FPDF_PAGE page : loaded) {
        FORM_DoPageAAction(page, form, FPDFPAGE_AACTION_CLOSE);
        FORM_OnBeforeClosePage(page, form);
        FPDF_ClosePage(page);
    }
    FPDFDOC_ExitFormFillEnvironment(form);
    FPDF_CloseDocument(document);
    return 0;
}
