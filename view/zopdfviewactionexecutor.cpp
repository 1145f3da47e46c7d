// Action execution of a single view. Every action that leaves the view runs only after its
// security question; a URI reaches only the web and mail, and a launch only opens files
// with their viewers: a document never starts a program.
#include "view/zopdfviewactionexecutor.h"

#include "app/commands/zocommand.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoaction.h"
#include "engine_ext/fpdf_zoform.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/commands/zopdfdocumentviewarguments.h"
#include "view/commands/zosavepdfdocumentarguments.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfdocumentsingleview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutexLocker>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString tr(const char *p_text)
{
    return QCoreApplication::translate("ZoPDFDocumentSingleView", p_text);
}

const QString Breaks = QStringLiteral("\n\n");

void setError(QString *p_errorText, const QString &p_text)
{
    if (p_errorText)
        *p_errorText = p_text;
}

// File types that a desktop opens by running them, or by running what they name.
const char *const RunnableMimeTypes[] = {
    "application/x-executable",     "application/x-pie-executable",  "application/x-sharedlib",
    "application/x-shellscript",    "application/x-desktop",         "application/x-ms-dos-executable",
    "application/x-msdownload",     "application/x-msi",             "application/x-ms-shortcut",
    "application/x-bat",            "application/x-java-archive",    "application/java-archive",
    "application/x-perl",           "text/x-python",                 "text/x-python3",
    "application/x-ruby",           "application/vnd.appimage",      "application/x-iso9660-appimage",
    "application/x-csh",            "application/x-tcl",             "application/x-php",
    "application/x-powershell",     "application/x-flatpak",         "application/vnd.flatpak.ref",
    "application/vnd.debian.binary-package", "application/x-rpm",   "application/x-sh"};

// Suffixes of the same, for a database that does not know every type above.
const char *const RunnableSuffixes[] = {"desktop", "sh",  "bash", "zsh", "csh", "ksh", "fish", "py",  "pl",
                                        "rb",      "php", "exe",  "com", "bat", "cmd", "msi",  "jar", "appimage",
                                        "run",     "bin", "so",   "ps1", "vbs", "wsf", "lnk",  "deb", "rpm",
                                        "flatpak", "flatpakref", "snap", "elf", "out"};

} // namespace

ZoPDFViewActionExecutor::ZoPDFViewActionExecutor(ZoPDFDocumentSingleView *p_view) : view(p_view) {}

void ZoPDFViewActionExecutor::executeAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin)
{
    ZoPDFDocument *document = view->pdfDocument();
    if (!p_action || !view->documentView() || !document || !document->engineDocument())
        return;
    // A question or message runs a local event loop in which the view may be closed; the
    // rest of the chain is then dropped, its actions belonging to a closed document.
    const QPointer<ZoPDFDocumentSingleView> guard(view);
    QList<FPDF_ACTION> chain;
    ZoPDFActionHelper::actionChain(p_action, chain);
    bool unsupported = false;
    for (FPDF_ACTION action : chain) {
        if (!guard)
            return;
        unsigned long type;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            type = FPDFAction_GetType(action);
        }
        QString error;
        bool done = true;
        switch (type) {
        case PDFACTION_GOTO:
            done = executeGoToAction(action, &error);
            break;
        case PDFACTION_REMOTEGOTO:
            done = executeGoToRAction(ZoPDFActionHelper::filePath(action), action, &error);
            break;
        case PDFACTION_URI:
            done = executeUriAction(ZoPDFActionHelper::uri(document->engineDocument(), action), &error);
            break;
        case PDFACTION_LAUNCH:
            done = executeLaunchAction(ZoPDFActionHelper::filePath(action), &error);
            break;
        case PDFACTION_NAMED:
            done = executeNamedAction(ZoPDFActionHelper::namedActionName(action), &error);
            break;
        case PDFACTION_RESETFORM:
            executeResetFormAction(action);
            break;
        case PDFACTION_JAVASCRIPT: {
            ZoPDFDocumentFormFieldInterface *form = document->formField();
            FPDF_FORMHANDLE handle = form ? form->formHandle() : nullptr;
            if (!handle || !p_origin)
                break;
            // The engine asks its own JavaScript question.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            if (p_origin->kind == ZoPDFActionOrigin::Link)
                FORM_DoLinkJavaScriptAction(handle, p_origin->link, action);
            else if (p_origin->kind == ZoPDFActionOrigin::Bookmark)
                FORM_DoBookmarkJavaScriptAction(handle, p_origin->bookmark, action);
            break;
        }
        default:
            unsupported = true;
            break;
        }
        if (!done && !error.isEmpty() && guard)
            showWarning(error);
    }
    if (unsupported && guard)
        showWarning(tr("Some actions are currently not supported and could not be executed."));
}

bool ZoPDFViewActionExecutor::executeGoToAction(FPDF_ACTION p_action, QString *p_errorText)
{
    ZoPDFDocument *document = view->pdfDocument();
    FPDF_DEST engineDestination = nullptr;
    ZoPDFDestination destination;
    if (document && p_action) {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        engineDestination = FPDFAction_GetDest(document->engineDocument(), p_action);
        if (engineDestination)
            destination = ZoPDFDestination::fromEngine(document->engineDocument(), engineDestination);
    }
    if (!engineDestination) {
        setError(p_errorText,
                 tr("An action could not be executed. The location within the current document is not found."));
        return false;
    }
    if (!destination.isValid()) {
        setError(p_errorText,
                 tr("An action could not be executed. The location within the current document is not valid."));
        return false;
    }
    if (allowed(ZoPDFActionSecurityGate::GoTo, QString()))
        view->goToDestination(destination);
    return true;
}

bool ZoPDFViewActionExecutor::executeGoToRAction(const QString &p_filePath, FPDF_ACTION p_action,
                                                 QString *p_errorText)
{
    const QString path = resolveFilePath(p_filePath);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setError(p_errorText, tr("An action could not be executed. File not found:") + Breaks +
                                  (path.isEmpty() ? p_filePath : path));
        return false;
    }
    if (!QUrl::fromLocalFile(path).isValid()) {
        setError(p_errorText, tr("An action could not be executed. File path is not valid:") + Breaks + path);
        return false;
    }
    if (!allowed(ZoPDFActionSecurityGate::RemoteGoTo, path))
        return true;
    ZoOpenPDFDocumentsArguments arguments;
    arguments.filePaths << path;
    arguments.destinationActions << p_action;
    return view->commandManager()->executeCommand(100, &arguments) == ZoCommand::ResultDone;
}

bool ZoPDFViewActionExecutor::executeUriAction(const QString &p_uri, QString *p_errorText)
{
    const QString invalid = tr("An action could not be executed. URI of the website is not valid:") + Breaks + p_uri;
    const QUrl url = QUrl::fromEncoded(p_uri.toUtf8());
    if (!url.isValid()) {
        setError(p_errorText, invalid);
        return false;
    }
    const QString scheme = url.scheme().toLower();
    // A local file is opened as a launch is, behind the launch question and never when it
    // could run a program; other files (shares, hosts) are refused.
    if (scheme == QLatin1String("file")) {
        if (!url.isLocalFile() || !url.host().isEmpty()) {
            setError(p_errorText, invalid);
            return false;
        }
        return executeLaunchAction(url.toLocalFile(), p_errorText);
    }
    if (!isWebAddress(url)) {
        setError(p_errorText, invalid);
        return false;
    }
    // The encoded form shows exactly what opens, without look-alike characters.
    if (!allowed(ZoPDFActionSecurityGate::Uri, url.toString(QUrl::FullyEncoded)))
        return true;
    if (!QDesktopServices::openUrl(url)) {
        setError(p_errorText, tr("Failed to open website:") + Breaks + p_uri);
        return false;
    }
    return true;
}

bool ZoPDFViewActionExecutor::isWebAddress(const QUrl &p_url)
{
    if (!p_url.isValid())
        return false;
    const QString scheme = p_url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return false;
    // Mail programs that honour an attachment in a mailto address would send local files.
    if (scheme == QLatin1String("mailto")) {
        for (const auto &item : QUrlQuery(p_url).queryItems(QUrl::FullyDecoded)) {
            const QString key = item.first.trimmed().toLower();
            if (key == QLatin1String("attach") || key == QLatin1String("attachment"))
                return false;
        }
    }
    return true;
}

bool ZoPDFViewActionExecutor::executeLaunchAction(const QString &p_filePath, QString *p_errorText)
{
    const QString path = resolveFilePath(p_filePath);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setError(p_errorText, tr("An action could not be executed. File not found:") + Breaks +
                                  (path.isEmpty() ? p_filePath : path));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    if (!url.isValid()) {
        setError(p_errorText, tr("An action could not be executed. File path is not valid:") + Breaks + path);
        return false;
    }
    // Refused before any question, so that no remembered or stored "allow" reaches it.
    if (couldRunProgram(path)) {
        setError(p_errorText, tr("An action could not be executed. Programs and scripts are not started:")
                                  + Breaks + path);
        return false;
    }
    if (!allowed(ZoPDFActionSecurityGate::Launch, path))
        return true;
    if (!QDesktopServices::openUrl(url)) {
        setError(p_errorText, tr("Failed to open/launch file:") + Breaks + path);
        return false;
    }
    return true;
}

bool ZoPDFViewActionExecutor::executeNamedAction(const QString &p_name, QString *p_errorText)
{
    static const char *const names[] = {"NextPage", "PrevPage", "FirstPage", "LastPage", "Print", "SaveAs"};
    static const char *const descriptions[] = {"Jump to next page.",     "Jump to previous page.",
                                               "Jump to first page.",    "Jump to last page.",
                                               "Print current document.", "Save current document as."};
    int task = -1;
    for (int i = 0; i < 6; ++i) {
        if (p_name == QLatin1String(names[i]))
            task = i;
    }
    const QString unsupported =
        tr("An action could not be executed. The named application task is not supported:") + Breaks + p_name;
    if (task < 0) {
        setError(p_errorText, unsupported);
        return false;
    }
    if (!allowed(ZoPDFActionSecurityGate::Named, tr(descriptions[task])))
        return true;
    if (task <= 3) {
        // Next, previous, first and last, at the page's top-left corner.
        static const int how[] = {3, 1, 0, 4};
        view->goToPage(how[task], 0, true, false, true);
        return true;
    }
    // The commands that take their document view from the record: the one in front may be
    // another document's when a script or a background tab's form runs this.
    ZoPDFDocumentViewArguments printArguments;
    ZoSavePDFDocumentArguments saveArguments;
    ZoPDFDocumentViewArguments &arguments = task == 4 ? printArguments : saveArguments;
    arguments.documentView = view->documentView();
    if (!arguments.documentView)
        return true;
    const int code = view->commandManager()->executeCommand(task == 4 ? 701 : 206, &arguments);
    if (code != ZoCommand::ResultDone && code != ZoCommand::ResultNothingDone) {
        setError(p_errorText, unsupported);
        return false;
    }
    return true;
}

bool ZoPDFViewActionExecutor::executeResetFormAction(FPDF_ACTION p_action)
{
    ZoPDFDocument *document = view->pdfDocument();
    ZoPDFDocumentFormFieldInterface *form = document ? document->formField() : nullptr;
    if (!p_action || !form)
        return false;
    if (!allowed(ZoPDFActionSecurityGate::ResetForm, QString()))
        return true;
    return form->doResetFormAction(p_action);
}

bool ZoPDFViewActionExecutor::couldRunProgram(const QString &p_filePath)
{
    const QFileInfo given(p_filePath);
    if (!given.isFile())
        return true;
    // Links are judged by what they point at.
    const QString target = given.canonicalFilePath();
    if (target.isEmpty())
        return true;
    const QFileInfo info(target);
    if (!info.isFile() || info.isExecutable())
        return true;
    for (const QString &suffix : {info.suffix().toLower(), given.suffix().toLower()}) {
        for (const char *runnable : RunnableSuffixes) {
            if (suffix == QLatin1String(runnable))
                return true;
        }
    }
    const QMimeDatabase database;
    for (QMimeDatabase::MatchMode mode : {QMimeDatabase::MatchExtension, QMimeDatabase::MatchContent}) {
        const QMimeType type = database.mimeTypeForFile(target, mode);
        for (const char *runnable : RunnableMimeTypes) {
            if (type.inherits(QLatin1String(runnable)))
                return true;
        }
    }
    // Scripts by their interpreter line and desktop entries by their group, whatever the
    // file is called.
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(4096);
    return head.startsWith("#!") || head.contains("[Desktop Entry]") || head.startsWith("\x7f" "ELF")
           || head.startsWith("MZ");
}

QString ZoPDFViewActionExecutor::resolveFilePath(const QString &p_filePath) const
{
    // A relative path in a document names a file beside the document, never one of the
    // folder the program happens to run in.
    if (p_filePath.isEmpty() || QFileInfo(p_filePath).isAbsolute())
        return p_filePath;
    ZoPDFDocument *document = view->pdfDocument();
    if (!document || document->currentPath().isEmpty())
        return QString();
    const QString folder = QFileInfo(document->currentPath()).absolutePath();
    return QDir::cleanPath(folder + QLatin1Char('/') + p_filePath);
}

bool ZoPDFViewActionExecutor::allowed(int p_kind, const QString &p_target) const
{
    const QPointer<ZoPDFDocumentSingleView> guard(view);
    const bool answer = ZoPDFActionSecurityGate::check(view, p_kind, p_target, view->documentView());
    // Closed while the question was open: nothing more happens in it.
    return answer && guard;
}

void ZoPDFViewActionExecutor::showWarning(const QString &p_text) const
{
    execMessageBox(view->window(), tr("Warning"), p_text, ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0), false,
                   Qt::PlainText);
}
