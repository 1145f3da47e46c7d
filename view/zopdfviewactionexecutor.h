// Runs the actions of a document for one single view: go-to, remote go-to, URI, launch,
// named and reset-form actions each behind its security question, and whole chains with
// their failure messages. The single view's executors hand their work to this.
#pragma once

#include "engine/fpdf_view.h"

#include <QString>

class QUrl;
class ZoPDFActionOrigin;
class ZoPDFDocumentSingleView;

class ZoPDFViewActionExecutor
{
public:
    explicit ZoPDFViewActionExecutor(ZoPDFDocumentSingleView *p_view);

    void executeAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin);

    bool executeGoToAction(FPDF_ACTION p_action, QString *p_errorText);
    bool executeGoToRAction(const QString &p_filePath, FPDF_ACTION p_action, QString *p_errorText);
    bool executeUriAction(const QString &p_uri, QString *p_errorText);
    bool executeLaunchAction(const QString &p_filePath, QString *p_errorText);
    bool executeNamedAction(const QString &p_name, QString *p_errorText);
    bool executeResetFormAction(FPDF_ACTION p_action);

    // Whether opening the file through the desktop could start a program: executables,
    // scripts, desktop entries and anything that is not a plain file.
    static bool couldRunProgram(const QString &p_filePath);
    // Whether a URI action may hand the address to the desktop: http, https, or mailto
    // without an attachment. Other schemes reach local files or programs.
    static bool isWebAddress(const QUrl &p_url);

private:
    // An absolute path as given; a relative one taken from the folder of the document's
    // file, or empty when the document has no file yet.
    QString resolveFilePath(const QString &p_filePath) const;
    bool allowed(int p_kind, const QString &p_target) const;
    void showWarning(const QString &p_text) const;

    ZoPDFDocumentSingleView *view;
};
