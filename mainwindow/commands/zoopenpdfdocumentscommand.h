// Opens PDF documents as tabs of the main widget: id 100 opens the paths it is given, id
// 101 asks for them with a file dialog. An already open file only comes to the front; an
// encrypted one asks for its password until it is right or the user gives up; the files
// that could not be opened are listed in one error box at the end.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandresults.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/commands/zoopenpdfdocumentsresults.h"

#include <QPair>
#include <QStringList>

class ZoMainWidget;
class ZoPDFDocument;
class ZoPDFDocumentView;

class ZoOpenPDFDocumentsCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Declared with the view layer, which opens files with it too.
    using Arguments = ZoOpenPDFDocumentsArguments;

    // Optional, declared with the arguments.
    using Results = ZoOpenPDFDocumentsResults;

    ZoOpenPDFDocumentsCommand(ZoCommandContext *p_context, bool p_withDialog);
    ~ZoOpenPDFDocumentsCommand() override;

    bool withDialog() const { return dialog; }
    // Every path the command was asked for, opened or not.
    const QStringList &requestedPaths() const { return requested; }

    // The most rows the error box lists; beyond that the last row counts the rest.
    static constexpr int MaxListedFailures = 100;

    // The text of the error box for these (path, error) pairs: an HTML table in which
    // every path and error text is escaped.
    static QString failureTable(const QList<QPair<QString, QString>> &p_failures);

protected:
    int execute() override;

private:
    // Asks for the password until the document opens, fails otherwise, or the user
    // cancels. Returns the document (loaded or failed), or null when cancelled; the
    // document given is deleted on the way whenever it is replaced.
    ZoPDFDocument *askForPassword(ZoMainWidget *p_mainWidget, const QString &p_path, ZoPDFDocument *p_document);
    void goToDestination(ZoPDFDocumentView *p_view, FPDF_ACTION p_action);

    const bool dialog;
    QStringList requested;
};
