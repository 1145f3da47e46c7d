// Form data posted by HTTP.
#include "forms/zopdfformhttpsubmission.h"

#include "forms/zopdfformsendconsent.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

// The free functions and the class here share this translation context; changing the string would
// lose the existing translations.
QString tr(const char *p_text)
{
    return QCoreApplication::translate("ZoPDFFormHttpSubmission", p_text);
}

void showError(QWidget *p_parent, const QString &p_detail)
{
    // Plain text, because the detail can hold server replies and addresses whose markup must not
    // be rendered.
    execMessageBox(p_parent, tr("Error"), tr("Sending document form data failed") + QStringLiteral(":\n\n") + p_detail,
                   ZoMessageBoxOk, ZoMessageBoxError, QSize(0, 0), false, Qt::PlainText);
}

} // namespace

// Judges by the leading bytes alone; submit asks it only when the caller names no content type.
QString ZoPDFFormHttpSubmission::contentTypeOf(const QByteArray &p_data)
{
    if (p_data.startsWith("%FDF-"))
        return QStringLiteral("application/vnd.fdf");
    if (p_data.startsWith("%PDF-"))
        return QStringLiteral("application/pdf");
    // Trimming lets white space precede the XML. An XML declaration alone is not enough: with
    // "<xfdf" starting after the first 512 bytes, the data fall through to the form-urlencoded
    // default.
    const QByteArray head = p_data.left(512).trimmed();
    if (head.startsWith("<?xml") && head.contains("<xfdf"))
        return QStringLiteral("application/vnd.adobe.xfdf");
    if (head.startsWith("<xfdf"))
        return QStringLiteral("application/vnd.adobe.xfdf");
    return QStringLiteral("application/x-www-form-urlencoded");
}

void ZoPDFFormHttpSubmission::collectError(QString *p_text, int *p_count, const QString &p_error)
{
    ++*p_count;
    // The count runs on while the text stops growing: eight errors give five lines and a single
    // "...". Text and count must therefore start together, empty and 0.
    if (*p_count <= 5)
        *p_text += p_error + QLatin1Char('\n');
    else if (*p_count == 6)
        *p_text += QStringLiteral("...\n");
}

void ZoPDFFormHttpSubmission::submit(ZoPDFDocumentView *p_view, const QByteArray &p_data, const QString &p_url,
                                     const QString &p_contentType)
{
    if (!p_view)
        return;
    // Called inside the engine's callback with its lock held: nothing may render or run a
    // script while the boxes wait.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    QWidget *parent = p_view->window();
    const QString question = tr("You are about to submit the document's form data to the following URL:")
                             + QStringLiteral("\n\n") + p_url + QStringLiteral("\n\n")
                             + tr("Do you want to allow this access?");
    if (!ZoPDFFormSendConsent::ask(parent, question, QStringLiteral("security/ask_before_submit_form_data_to_url")))
        return;
    if (p_url.isEmpty()) {
        showError(parent, tr("Empty destination url."));
        return;
    }
    if (p_data.isEmpty()) {
        showError(parent, tr("No data to send."));
        return;
    }
    // A document must not make the program read or write files or speak other protocols
    // in the name of a form submission.
    const QUrl url(p_url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        showError(parent, tr("Only http and https addresses are accepted."));
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      p_contentType.isEmpty() ? contentTypeOf(p_data) : p_contentType);
    // A redirection would send the data on to an address the user was never asked about.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Has no parent, so each way out from here on must release it.
    auto *manager = new QNetworkAccessManager;
    QNetworkReply *reply = manager->post(request, p_data);
    if (!reply) {
        showError(parent, tr("Network error (002)"));
        manager->deleteLater();
        return;
    }

    // Guarded, since the box may be destroyed while the loop runs; it is tested again before
    // closing.
    QPointer<ZoMessageBox> box(showMessageBox(
        parent, tr("Please wait"), tr("Please wait while document form data is sent to") + QStringLiteral(":\n\n") + p_url,
        ZoMessageBoxCancel, ZoMessageBoxInformation, QSize(0, 0), false, Qt::PlainText));
    // The engine's lock is held: no other window may take input while the data go.
    box->setWindowModality(Qt::ApplicationModal);
    QString errors;
    int errorCount = 0;
    bool cancelled = false;
    {
        // The loop is the context of the three connections, so leaving this block cuts them before
        // the captured locals go and before the box is closed below.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::errorOccurred, &loop,
                         [&](QNetworkReply::NetworkError) { collectError(&errors, &errorCount, reply->errorString()); });
        QObject::connect(box, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&](bool &p_preventClose) {
            if (reply->isRunning()) {
                // Aborting makes the reply report an error and finish. The loop's quit takes
                // effect only after this handler returns, so the cancelled flag is set by then.
                reply->abort();
                cancelled = true;
            }
            // The box stays until the reply has finished, whose signal then ends the loop.
            if (!reply->isFinished())
                p_preventClose = true;
        });
        // A reply finished already would send no further signal, and the loop would never end.
        if (!reply->isFinished())
            loop.exec();
    }
    if (box) {
        box->close();
        box->deleteLater();
    }
    // Without an HTTP answer the attribute is empty and gives 0, outside the redirection range.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // With manual redirection a 302 finishes without a network error, so it must be recorded here
    // or it would be announced as a success.
    if (!cancelled && errors.isEmpty() && status >= 300 && status < 400) {
        const QString target = reply->header(QNetworkRequest::LocationHeader).toUrl().toString();
        collectError(&errors, &errorCount,
                     tr("The server answered %1 and named another address (%2); the data were not sent on.")
                         .arg(status)
                         .arg(target));
    }
    reply->deleteLater();
    manager->deleteLater();
    // Drops the error text the abort itself produced: the user who cancelled gets no failure box.
    if (cancelled)
        return;
    if (errors.isEmpty())
        execMessageBox(parent, tr("Information"), tr("Document form data successfully sent."), ZoMessageBoxOk,
                       ZoMessageBoxInformation);
    else
        showError(parent, errors);
}
