// A document's open action as a script, run through the form-fill environment (dispatcher,
// JavaScript question, interpreter attached for the run, time limit armed and disarmed),
// beside MuPDF running the same script with pdf_js_execute on a document whose scripts it
// runs itself. A trivial script shows what the gate costs per run; a loop of 100,000
// iterations shows that the time limit costs nothing while it waits.
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"
#include "tests/support/zotestpdfbuilder.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <QByteArray>

namespace {

const char *const TrivialScript = "var x = 1;";
const char *const LoopScript = "var s = 0; for (var i = 0; i < 100000; ++i) s += i % 7;";

QByteArray documentWithOpenScript(const char *p_script)
{
    ZoTestPdfBuilder builder;
    builder.addPage();
    builder.setCatalogEntries("/OpenAction <</S/JavaScript/JS " + ZoTestPdfBuilder::hexString(p_script) + ">>");
    return builder.build();
}

int allowScripts(FPDF_FORMFILLINFO *)
{
    return 1;
}

void gate(benchmark::State &p_state, const char *p_script)
{
    FPDF_InitLibrary();
    const QByteArray bytes = documentWithOpenScript(p_script);
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr);
    IPDF_JSPLATFORM platform = {};
    platform.version = 3;
    FPDF_FORMFILLINFO info = {};
    info.version = 2;
    info.m_pJsPlatform = &platform;
    info.FFI_IsJavaScriptAllowed = allowScripts;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document, &info);
    for (auto _ : p_state)
        FORM_DoDocumentOpenAction(form);
    FPDFDOC_ExitFormFillEnvironment(form);
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

void muPdf(benchmark::State &p_state, const char *p_script)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    const QByteArray bytes = documentWithOpenScript(p_script);
    fz_stream *stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       static_cast<size_t>(bytes.size()));
    pdf_document *pdf = pdf_open_document_with_stream(ctx, stream);
    pdf_enable_js(ctx, pdf);
    for (auto _ : p_state)
        pdf_js_execute(pdf->js, "open", p_script, nullptr);
    pdf_drop_document(ctx, pdf);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}

void BM_GateTrivialScript(benchmark::State &p_state)
{
    gate(p_state, TrivialScript);
}

void BM_MuPdfTrivialScript(benchmark::State &p_state)
{
    muPdf(p_state, TrivialScript);
}

void BM_GateLoopScript(benchmark::State &p_state)
{
    gate(p_state, LoopScript);
}

void BM_MuPdfLoopScript(benchmark::State &p_state)
{
    muPdf(p_state, LoopScript);
}

} // namespace

BENCHMARK(BM_GateTrivialScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MuPdfTrivialScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GateLoopScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuPdfLoopScript)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
