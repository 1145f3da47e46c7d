// Form data sent by e-mail through the desktop's mail handler.
#include "forms/zopdfformmailsender.h"

#include "forms/zopdfformsendconsent.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Turns a request to mail form data into one run of the xdg-email handler. send splits the three
// address lists with recipients, asks for consent, writes the attachment into a numbered subfolder
// of attachmentFolder, and then waits in a local event loop for the handler to exit. The consent
// text and the handler's arguments both go through recipientText, so the user approves the same
// recipients that are passed on. A failure after the consent removes that subfolder and is told
// through showError.
QString tr(const char *p_text)
{
    return QCoreApplication::translate("ZoPDFFormMailSender", p_text);
}

void showError(QWidget *p_parent, const QString &p_reason)
{
    execMessageBox(p_parent, tr("Error"),
                   tr("Sending an email with the document's form data has failed.") + QLatin1Char('\n') + p_reason,
                   ZoMessageBoxOk, ZoMessageBoxError, QSize(0, 0), false, Qt::PlainText);
}

// How one recipient is handed to the handler and shown in the question.
QString recipientText(const ZoPDFFormMailSender::Recipient &p_recipient)
{
    return p_recipient.name.isEmpty() ? p_recipient.address
                                      : QStringLiteral("%1 <%2>").arg(p_recipient.name, p_recipient.address);
}

QString recipientList(const QVector<ZoPDFFormMailSender::Recipient> &p_recipients)
{
    QStringList texts;
    for (const auto &recipient : p_recipients)
        texts << recipientText(recipient);
    return texts.join(QStringLiteral("; "));
}

// The longest the handler may take to hand the message to the mail program.
constexpr int handlerTimeoutMs = 60000;

} // namespace

// "Ann <a>; ;b" gives two recipients: name "Ann" with address "a", and an empty name with address
// "b". The blank middle part holds a space, so SkipEmptyParts keeps it and it is dropped only
// after trimming. Order is kept and duplicates stay.
QVector<ZoPDFFormMailSender::Recipient> ZoPDFFormMailSender::recipients(const QString &p_text)
{
    QVector<Recipient> result;
    const QStringList parts = p_text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &rawPart : parts) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            continue;
        Recipient recipient;
        const int open = part.indexOf(QLatin1Char('<'));
        if (open < 0) {
            recipient.address = part;
        } else {
            recipient.name = part.left(open).trimmed();
            const int close = part.indexOf(QLatin1Char('>'), open + 1);
            // For "Ann <a>" open is 4 and close is 6, so one character is taken from index 5.
            // Without a ">" the length -1 takes everything up to the end of the part.
            recipient.address = part.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
        }
        // An address that reads as an option would change what the handler does.
        if (recipient.address.isEmpty() || recipient.address.startsWith(QLatin1Char('-')))
            continue;
        result << recipient;
    }
    return result;
}

// Created on the first call and shared by later mails. An empty result means that no folder could
// be made, which send reports as a failed write.
QString ZoPDFFormMailSender::attachmentFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        // An invalid folder is dropped so that the next call tries again. A valid one is deleted
        // with its contents when the application object goes.
        if (!folder->isValid())
            folder.reset();
        else if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, [] { folder.reset(); });
    }
    return folder ? folder->path() : QString();
}

void ZoPDFFormMailSender::send(ZoPDFDocumentView *p_view, const QByteArray &p_data, bool p_withUI,
                               const QString &p_to, const QString &p_subject, const QString &p_cc,
                               const QString &p_bcc, const QString &p_message)
{
    if (!p_view || !p_view->pdfDocument())
        return;
    // Both guards last until send returns, so they also cover the question and the event loop that
    // waits for the handler.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    QWidget *parent = p_view->window();
    const QVector<Recipient> to = recipients(p_to);
    const QVector<Recipient> cc = recipients(p_cc);
    const QVector<Recipient> bcc = recipients(p_bcc);
    const bool wholeDocument = p_data.isEmpty();

    QString question = tr("You are about to send the document's form data via email to:") + QStringLiteral("\n\n")
                       + recipientList(to);
    if (!cc.isEmpty())
        question += QStringLiteral("\n") + tr("Cc:") + QLatin1Char(' ') + recipientList(cc);
    if (!bcc.isEmpty())
        question += QStringLiteral("\n") + tr("Bcc:") + QLatin1Char(' ') + recipientList(bcc);
    question += QStringLiteral("\n\n")
                + (wholeDocument ? tr("The whole document is attached.") : tr("The form data are attached."))
                + QStringLiteral("\n\n") + tr("Do you want to allow this access?");
    // Asked before anything is written, so a refusal leaves no attachment behind and needs no
    // message.
    if (!ZoPDFFormSendConsent::ask(parent, question, QStringLiteral("security/ask_before_send_form_doc_mail")))
        return;

    const QString couldNotWrite = tr("Could not write temporary attachment file.");
    // Each mail has a folder of its own, so that the name the document bears never meets
    // an earlier attachment.
    const QString root = attachmentFolder();
    QString folder;
    // mkdir fails for a name that exists, so the loop settles on the first free number: with 0 and
    // 1 taken it creates 2. If no folder can be made, the empty path is caught by the write check
    // below.
    for (int i = 0; !root.isEmpty() && i < 1000 && folder.isEmpty(); ++i) {
        const QString candidate = QDir(root).filePath(QString::number(i));
        if (QDir().mkdir(candidate))
            folder = candidate;
    }
    QByteArray content = p_data;
    // A failed save ends as empty content, which the check below treats like any other failed
    // write.
    if (wholeDocument && !p_view->pdfDocument()->saveToMemory(&content))
        content.clear();
    // Only the file's name is taken from the document's caption: never a folder.
    QString name = QFileInfo(p_view->caption(false, false, false)).fileName();
    // A caption that ends in "/" leaves an empty name, and "." and ".." stand for folders, so none
    // of them can be opened as a file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = tr("Unnamed");
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(name);
    QFile file(path);
    // The tests run from left to right, so no file is opened without content and a path. flush()
    // belongs to the test because write() may only have filled the buffer, and a full disk may
    // show up only there.
    if (content.isEmpty() || path.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size() || !file.flush()) {
        file.close();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        showError(parent, couldNotWrite);
        return;
    }
    file.close();

    // Without p_withUI at least one main recipient is required, and Cc or Bcc alone do not count.
    // With it, an empty list goes on to the handler.
    if (!p_withUI && to.isEmpty()) {
        QDir(folder).removeRecursively();
        showError(parent, tr("No primary recipients specified."));
        return;
    }
    const QString handler = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (handler.isEmpty()) {
        QDir(folder).removeRecursively();
        showError(parent, tr("No e-mail program was found (xdg-email is missing)."));
        return;
    }

    // An argument list, never a shell: nothing the document says is read as a command.
    QStringList arguments{QStringLiteral("--utf8")};
    if (!p_subject.isEmpty())
        arguments << QStringLiteral("--subject") << p_subject;
    if (!p_message.isEmpty())
        arguments << QStringLiteral("--body") << p_message;
    for (const Recipient &recipient : cc)
        arguments << QStringLiteral("--cc") << recipientText(recipient);
    for (const Recipient &recipient : bcc)
        arguments << QStringLiteral("--bcc") << recipientText(recipient);
    arguments << QStringLiteral("--attach") << path;
    // The main recipients have no option of their own: xdg-email takes them as plain arguments.
    for (const Recipient &recipient : to)
        arguments << recipientText(recipient);

    // Paired with restoreOverrideCursor near the end. A return added between the two would leave
    // the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The box may be destroyed while the loop below runs, so it is held by a guarded pointer and
    // tested before it is closed.
    QPointer<ZoMessageBox> box(showMessageBox(parent, tr("Waiting"), tr("Waiting for email to be sent ..."), 0,
                                              ZoMessageBoxInformation));
    QProcess process;
    process.setProgram(handler);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QString failure;
    {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                         &QEventLoop::quit);
        // A handler that cannot start never emits finished, so this error has to end the loop
        // itself. After a crash finished does follow, so other errors are left to that.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError p_error) {
            if (p_error == QProcess::FailedToStart)
                loop.quit();
        });
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        process.start();
        timeout.start(handlerTimeoutMs);
        loop.exec();
    }
    // A process still running here means that the time ran out. This is tested first because the
    // exit status of a killed process says nothing about the mail.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        failure = tr("The e-mail program did not answer.");
    } else if (process.error() == QProcess::FailedToStart) {
        failure = tr("The e-mail program could not be started.");
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = tr("The e-mail program reported an error (%1).").arg(process.exitCode());
    }
    if (box) {
        box->close();
        box->deleteLater();
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        QDir(folder).removeRecursively();
        showError(parent, failure);
    }
}
