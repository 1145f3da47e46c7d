// Writes a save into a file without ever leaving the target half written: the bytes go to
// a temporary file beside the target, which replaces the target only when commit succeeds.
#pragma once

#include "pdf/zopdfstreamwriter.h"

#include <QString>

#include <memory>

class QSaveFile;

class ZoPDFFileWriter : public ZoPDFStreamWriter
{
public:
    // Opens the temporary file in the target's folder; isOpen tells whether that worked.
    // A symbolic link as target is followed: the file it names is replaced.
    explicit ZoPDFFileWriter(const QString &p_path);
    // Without a successful commit the temporary file is removed and the target is left as
    // it was.
    ~ZoPDFFileWriter() override;

    // Flushes the bytes to the disk and renames the temporary file over the target. False
    // when any step failed; the target is then unchanged.
    bool commit();

    // For tests: the call that flushes the temporary file to the disk before the rename
    // (fsync unless set; null sets fsync again), so that a failing disk can be played.
    using SyncFunction = int (*)(int p_descriptor);
    static void setSyncFunctionForTesting(SyncFunction p_sync);

private:
    std::unique_ptr<QSaveFile> file;
    bool committed = false;
};
