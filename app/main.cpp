// Entry point of Paperlynx Viewer.
#include "app/zosettings.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // All parents: on a fresh account ~/.local/share itself may not exist yet.
    QDir().mkpath(dataFolder);
    auto settings = std::make_unique<ZoSettings>(
        QDir::cleanPath(dataFolder + QDir::separator() + QStringLiteral("settings.json")));
    return 0;
}
