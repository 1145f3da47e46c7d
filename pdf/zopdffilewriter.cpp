// The file writer: a temporary file beside the target, flushed and renamed over it.
#include "pdf/zopdffilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

ZoPDFFileWriter::SyncFunction syncFunction = ::fsync;

// After the rename the folder entry itself must reach the disk, or a crash could bring
// back the old file (or none).
void syncFolderOf(const QString &p_path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(p_path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

ZoPDFFileWriter::ZoPDFFileWriter(const QString &p_path)
{
    file = std::make_unique<QSaveFile>(p_path);
    // Writing straight into the target when its folder cannot take a temporary file would
    // destroy the target on any failure; such a save fails instead.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        file.reset();
        return;
    }
    attach(file.get());
}

ZoPDFFileWriter::~ZoPDFFileWriter()
{
    detach();
    if (file && !committed)
        file->cancelWriting();
    // Deleting an uncommitted QSaveFile removes its temporary file; the stream on it went
    // with detach, so it goes now rather than after the base's destructor.
    file.reset();
}

bool ZoPDFFileWriter::commit()
{
    if (!isOpen() || committed)
        return false;
    detach();
    bool ok = file->flush();
    if (ok && file->handle() >= 0)
        ok = syncFunction(file->handle()) == 0;
    if (!ok) {
        file->cancelWriting();
        return false;
    }
    const QString target = file->fileName();
    committed = file->commit();
    if (committed)
        syncFolderOf(target);
    return committed;
}

void ZoPDFFileWriter::setSyncFunctionForTesting(SyncFunction p_sync)
{
    syncFunction = p_sync ? p_sync : ::fsync;
}
