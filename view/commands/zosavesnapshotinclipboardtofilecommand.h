// Saves the snapshot tool's last snapshot to an image file (203200).
#pragma once

#include "app/commands/zocommand.h"

class ZoSaveSnapshotInClipboardToFileCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    explicit ZoSaveSnapshotInClipboardToFileCommand(ZoCommandContext *p_context);
    ~ZoSaveSnapshotInClipboardToFileCommand() override;

protected:
    int execute() override;
};
