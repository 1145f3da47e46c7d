// The program as a whole, started as a separate process with folders of its own and
// ended as a session end or a service manager would end it: with SIGTERM, SIGINT or
// SIGHUP.
#include "app/zosettings.h"
#include "app/zousagecounters.h"
#include "tests/support/zotestsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TstZoProgram : public QObject
{
    Q_OBJECT

private:
    // Starts the program with the data folder under p_dataHome, waits until it can take
    // SIGTERM, sends it and waits for the end.
    void runAndTerminate(const QString &p_home, const QString &p_dataHome, QProcess &p_program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), p_home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), p_dataHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p_program.setProcessEnvironment(env);
        p_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_program.start(QStringLiteral(ZO_PROGRAM_PATH), {QStringLiteral("-x"), QStringLiteral("a.pdf")});
        QVERIFY(p_program.waitForStarted(30000));
        QVERIFY(ZoTest::waitForSignalHandler(p_program.processId(), SIGTERM));
        // The program is still starting up or already in its event loop: either way
        // the request must end it in order.
        p_program.terminate();
        QVERIFY(p_program.waitForFinished(30000));
    }

private slots:
    void firstStartOnFreshAccountWritesSettings()
    {
        QTemporaryDir dir;
        // A fresh account may lack every level of the data folder.
        const QString dataHome = dir.filePath(QStringLiteral("no/such/share"));
        QProcess program;
        runAndTerminate(dir.path(), dataHome, program);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString settingsPath = dataHome + QStringLiteral("/PaperlynxViewer/settings.json");
        const QJsonObject written = QJsonDocument::fromJson(ZoTest::readFile(settingsPath)).object();
        QCOMPARE(written.size(), 73);
        // The default is a maximized window, which comes back maximized at 70 %.
        QCOMPARE(written.value("window/maximized").toBool(), true);
        QCOMPARE(written.value("window/rel_width").toDouble(), 0.7);
        QCOMPARE(written.value("window/rel_height").toDouble(), 0.7);
        ZoSettings settings(settingsPath);
        QCOMPARE(readUsageCounter(&settings, startCountCounterKey), qint64(1));
    }

    void windowSettingsAndStartCountPersist_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<double>("relWidth");
        QTest::addColumn<double>("relHeight");
        QTest::addColumn<double>("storedWidth");
        QTest::addColumn<double>("storedHeight");
        // The offscreen screen is 800 x 600, so these sizes come out exact.
        // 300 pixels tall: the ribbon and the title bar alone need more than 150.
        QTest::newRow("normal window keeps its size") << false << 0.5 << 0.5 << 0.5 << 0.5;
        QTest::newRow("oversized is bounded to the screen") << false << 1.5 << 1.0 << 1.0 << 1.0;
        QTest::newRow("maximized comes back maximized") << true << 0.5 << 0.5 << 0.7 << 0.7;
    }

    void windowSettingsAndStartCountPersist()
    {
        QFETCH(bool, maximized);
        QFETCH(double, relWidth);
        QFETCH(double, relHeight);
        QFETCH(double, storedWidth);
        QFETCH(double, storedHeight);

        QTemporaryDir dir;
        const QString dataHome = dir.filePath(QStringLiteral("share"));
        const QString settingsPath = dataHome + QStringLiteral("/PaperlynxViewer/settings.json");
        QVERIFY(QDir().mkpath(dataHome + QStringLiteral("/PaperlynxViewer")));
        {
            ZoSettings seed(settingsPath);
            seed.setValue(QStringLiteral("window/maximized"), maximized);
            seed.setValue(QStringLiteral("window/rel_width"), relWidth);
            seed.setValue(QStringLiteral("window/rel_height"), relHeight);
            seed.setValue(QStringLiteral("doc_history/list"), QStringLiteral("/kept.pdf"));
            writeUsageCounter(&seed, startCountCounterKey, 4);
            writeUsageCounter(&seed, runTimeCounterKey, 1000);
        }

        QProcess program;
        runAndTerminate(dir.path(), dataHome, program);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QJsonObject written = QJsonDocument::fromJson(ZoTest::readFile(settingsPath)).object();
        QCOMPARE(written.size(), 73);
        QCOMPARE(written.value("window/maximized").toBool(), maximized);
        QCOMPARE(written.value("window/rel_width").toDouble(), storedWidth);
        QCOMPARE(written.value("window/rel_height").toDouble(), storedHeight);
        QCOMPARE(written.value("doc_history/list").toString(), QStringLiteral("/kept.pdf"));
        ZoSettings settings(settingsPath);
        QCOMPARE(readUsageCounter(&settings, startCountCounterKey), qint64(5));
        // The run lasted a few seconds at most; its time was added, not lost or reset.
        const qint64 runTime = readUsageCounter(&settings, runTimeCounterKey);
        QVERIFY2(runTime >= 1000 && runTime < 1000 + 60, qPrintable(QString::number(runTime)));
    }

    void interruptAndHangUpEndInOrderToo_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        // A closed terminal or a logout: before, the program ended without saving.
        QTest::newRow("hang-up") << int(SIGHUP);
    }

    void interruptAndHangUpEndInOrderToo()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString dataHome = dir.filePath(QStringLiteral("share"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZO_PROGRAM_PATH), QStringList());
        QVERIFY(program.waitForStarted(30000));
        QVERIFY(ZoTest::waitForSignalHandler(program.processId(), signalNumber));
        ::kill(pid_t(program.processId()), signalNumber);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        ZoSettings settings(dataHome + QStringLiteral("/PaperlynxViewer/settings.json"));
        QCOMPARE(readUsageCounter(&settings, startCountCounterKey), qint64(1));
    }
};

QTEST_GUILESS_MAIN(TstZoProgram)
#include "tst_zoprogram.moc"
