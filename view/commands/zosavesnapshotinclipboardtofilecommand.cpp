// Saves the snapshot tool's last snapshot to an image file chosen in the save dialog; the
// file's ending decides the format.
#include "view/commands/zosavesnapshotinclipboardtofilecommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfsnapshottoolinterface.h"
#include "view/zopdftoolmanager.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QFileDialog>
#include <QImageWriter>

// Writes the image held by the active snapshot tool to a path the user picks. execute() makes sure
// there is an image before it opens a dialog, builds the filter list with imageFilter() and calls
// the dialog through this pointer. The pointer is static, so setFileDialog() changes the dialog
// for every instance of the command.
ZoSaveSnapshotInClipboardToFileCommand::FileDialog ZoSaveSnapshotInClipboardToFileCommand::fileDialog =
    &QFileDialog::getSaveFileName;

ZoSaveSnapshotInClipboardToFileCommand::ZoSaveSnapshotInClipboardToFileCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::SaveSnapshotToFile, p_context)
{
}

ZoSaveSnapshotInClipboardToFileCommand::~ZoSaveSnapshotInClipboardToFileCommand() = default;

void ZoSaveSnapshotInClipboardToFileCommand::setFileDialog(FileDialog p_dialog)
{
    fileDialog = p_dialog ? p_dialog : &QFileDialog::getSaveFileName;
}

// Joins the entries in the form QFileDialog expects, with ";;" between them. With bmp and png as
// the formats, the untranslated result is "Image Files (*.bmp *.png);;BMP Files (*.bmp);;PNG Files
// (*.png)".
QString ZoSaveSnapshotInClipboardToFileCommand::imageFilter(QString *p_selectedFilter)
{
    QStringList patterns;
    QStringList entries;
    bool png = false;
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format);
        if (name.isEmpty())
            continue;
        patterns << QStringLiteral("*.") + name;
        entries << QStringLiteral("%1 %2 (*.%3)").arg(name.toUpper(), tr("Files"), name);
        if (name.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
            png = true;
    }
    // This text has to equal the PNG entry built in the loop, because the dialog finds the
    // preselected filter by its text.
    if (p_selectedFilter) {
        *p_selectedFilter =
            png ? QStringLiteral("%1 %2 (*.%3)").arg(QStringLiteral("PNG"), tr("Files"), QStringLiteral("png"))
                : QString();
    }
    return QStringLiteral("%1 (%2);;").arg(tr("Image Files"), patterns.join(QLatin1Char(' ')))
           + entries.join(QStringLiteral(";;"));
}

int ZoSaveSnapshotInClipboardToFileCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The cast gives null both for no active tool and for a tool of another kind; either way there
    // is no snapshot to save.
    auto *snapshot = dynamic_cast<ZoPDFSnapshotToolInterface *>(view->toolManager()->activeTool());
    if (!snapshot)
        return ResultNothingDone;
    const QImage image = snapshot->lastSnapshotImage();
    if (image.isNull())
        return ResultNothingDone;

    QString selected;
    const QString filter = imageFilter(&selected);
    const QString path = fileDialog(view->window(), tr("Save snapshot"), QStringLiteral("snapshot.png"), filter,
                                    selected.isEmpty() ? nullptr : &selected, QFileDialog::Options());
    // An empty path means the user cancelled, which counts as done and shows no message.
    if (path.isEmpty())
        return ResultDone;
    // No format is passed, so QImage goes by the path's suffix; a suffix it can't write fails here
    // just as an unwritable path does.
    if (!image.save(path)) {
        execMessageBox(view->window(), tr("Error"), tr("Failed to save snapshot image."), ZoMessageBoxOk,
                       ZoMessageBoxError);
        return ResultNothingDone;
    }
    return ResultDone;
}
