// The program as a whole, started as a separate process with folders of its own.
#include "tests/support/zotestsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TstZoProgram : public QObject
{
    Q_OBJECT

private slots:
    void firstStartOnFreshAccountWritesSettings()
    {
        QTemporaryDir dir;
        // A fresh account may lack every level of the data folder.
        const QString dataHome = dir.filePath(QStringLiteral("no/such/share"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZO_PROGRAM_PATH), QStringList());
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString settingsPath = dataHome + QStringLiteral("/PaperlynxViewer/settings.json");
        const QJsonObject written = QJsonDocument::fromJson(ZoTest::readFile(settingsPath)).object();
        QCOMPARE(written.size(), 73);
    }
};

QTEST_GUILESS_MAIN(TstZoProgram)
#include "tst_zoprogram.moc"
