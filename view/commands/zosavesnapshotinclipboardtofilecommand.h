// Saves the snapshot tool's last snapshot to an image file.
#pragma once

#include "app/commands/zocommand.h"

#include <QFileDialog>
#include <QString>

class QWidget;

class ZoSaveSnapshotInClipboardToFileCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    // The shape of QFileDialog::getSaveFileName, which the command calls unless a test puts
    // its own answer in place (null restores the system's dialog).
    using FileDialog = QString (*)(QWidget *p_parent, const QString &p_caption, const QString &p_dir,
                                   const QString &p_filter, QString *p_selectedFilter, QFileDialog::Options p_options);

    explicit ZoSaveSnapshotInClipboardToFileCommand(ZoCommandContext *p_context);
    ~ZoSaveSnapshotInClipboardToFileCommand() override;

    static void setFileDialog(FileDialog p_dialog);
    // Every format the image writer offers, behind an entry for all of them; the PNG entry
    // goes to p_selectedFilter, or nothing when the writer has no PNG.
    static QString imageFilter(QString *p_selectedFilter);

protected:
    int execute() override;

private:
    static FileDialog fileDialog;
};
