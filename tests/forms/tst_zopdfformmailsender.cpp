// Form data handed to the desktop's mail handler: a stand-in xdg-email on PATH records its
// arguments and whether the attachment was there when it ran.
#include "app/zosettingvalue.h"
#include "forms/zopdfformmailsender.h"
#include "tests/forms/zotestboxrecorder.h"
#include "tests/view/viewtesthelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZoViewTest;

// Lets ZoPDFFormMailSender::send start a shell script that is found first on PATH, then reads back
// the files the script left and compares them with the boxes shown. Folder, log path and exit code
// reach the script through the process environment, which all tests share. The script is therefore
// installed once, its files are removed before each test, and a test that changes PATH has to
// restore it itself.
class TstZoPDFFormMailSender : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    QTemporaryDir handlerDir;
    // Kept as the raw bytes of the environment, so restoring it involves no conversion.
    QByteArray originalPath;

    QString logPath() const { return handlerDir.filePath(QStringLiteral("log")); }

    // Gives an empty list when the log is missing, which is the same result as a run without
    // arguments; tests that need the difference check that the file exists.
    QStringList loggedArguments() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        const QList<QByteArray> parts = log.readAll().split('\0');
        // Each argument ends in a zero byte, so the split leaves one empty part at the end.
        // "--cc\0e@f\0" gives three parts and two arguments. Line breaks could not separate them,
        // because the mail body contains one.
        for (int i = 0; i + 1 < parts.size(); ++i)
            arguments << QString::fromUtf8(parts.at(i));
        return arguments;
    }

    // Trims the line break that echo adds to "yes" or "no". File content is trimmed too, so it has
    // to be compared with trimmed data.
    QByteArray logged(const char *p_suffix) const
    {
        QFile file(logPath() + QLatin1String(p_suffix));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(handlerDir.isValid());
        const QString handler = handlerDir.filePath(QStringLiteral("xdg-email"));
        QFile script(handler);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The log is created before the arguments are written, so its existence alone proves that
        // the script ran. The attachment is tested and copied during the run, which shows its
        // state at that moment. Without ZO_TEST_MAIL_EXIT the script reports success.
        script.write("#!/bin/sh\n"
                     "log=\"$ZO_TEST_MAIL_LOG\"\n"
                     ": > \"$log\"\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$log\"; done\n"
                     "while [ $# -gt 0 ]; do\n"
                     "  if [ \"$1\" = --attach ]; then\n"
                     "    if [ -f \"$2\" ]; then echo yes > \"$log.attached\"; cp \"$2\" \"$log.content\";\n"
                     "    else echo no > \"$log.attached\"; fi\n"
                     "  fi\n"
                     "  shift\n"
                     "done\n"
                     "exit \"${ZO_TEST_MAIL_EXIT:-0}\"\n");
        // Closing flushes the text to disk, and Linux can refuse to execute a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        originalPath = qgetenv("PATH");
        // The old PATH stays behind the test's folder, because the script itself needs cp.
        qputenv("PATH", QFile::encodeName(handlerDir.path()) + ':' + originalPath);
        qputenv("ZO_TEST_MAIL_LOG", QFile::encodeName(logPath()));
    }

    void cleanupTestCase() { qputenv("PATH", originalPath); }

    void init()
    {
        // The empty suffix stands for the log itself. A file left by the previous test would look
        // like a run of the handler in this one.
        for (const char *suffix : {"", ".attached", ".content"})
            QFile::remove(logPath() + QLatin1String(suffix));
        qunsetenv("ZO_TEST_MAIL_EXIT");
    }

    void recipients_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("addresses");
        // Three parts, of which the blank one is dropped; the bare address keeps its place with an
        // empty name, so names and addresses stay equally long.
        QTest::newRow("name, empty part, bare address")
            << "Name <a@b>; ; c@d" << QStringList{"Name", ""} << QStringList{"a@b", "c@d"};
        // Without the closing bracket the address runs to the end of the part, and both halves are
        // trimmed.
        QTest::newRow("no closing bracket") << " Ann  <x@y " << QStringList{"Ann"} << QStringList{"x@y"};
        // Parts whose address begins with a dash are dropped, in brackets or not, since the
        // handler could read them as options.
        QTest::newRow("an option is no address") << "-oProxyCommand=x; <--help>; e@f" << QStringList{""}
                                                 << QStringList{"e@f"};
        QTest::newRow("nothing") << " ; ;" << QStringList{} << QStringList{};
    }

    void recipients()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, addresses);
        QStringList gotNames;
        QStringList gotAddresses;
        for (const auto &recipient : ZoPDFFormMailSender::recipients(text)) {
            gotNames << recipient.name;
            gotAddresses << recipient.address;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotAddresses, addresses);
    }

    // Every recipient is shown and passed; text from the document stays one argument each,
    // and the attachment is there when the handler runs and after it returned.
    void formDataMailed()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoTestBoxRecorder boxes({{"Warning", ZoMessageBoxAllow}, {"Error", ZoMessageBoxOk}});
        // A shell would run or strip parts of this subject, so finding it unchanged in the log
        // shows that none came between.
        const QString subject = QStringLiteral("$(touch hacked); `id` \"quoted\"");
        const QByteArray data("%FDF-1.2\nfields\n");
        ZoPDFFormMailSender::send(fixture.documentView.get(), data, true, QStringLiteral("Name <a@b>; ; c@d"), subject,
                                  QStringLiteral("e@f"), QStringLiteral("G <g@h>"), QStringLiteral("body\nline"));
        QCOMPARE(boxes.titles().first(), QStringLiteral("Warning"));
        const QString question = boxes.shown.first().text;
        for (const char *shown : {"Name <a@b>; c@d", "Cc: e@f", "Bcc: G <g@h>", "The form data are attached."})
            QVERIFY2(question.contains(QLatin1String(shown)), qPrintable(question));
        const QStringList arguments = loggedArguments();
        const int attach = arguments.indexOf(QStringLiteral("--attach"));
        // indexOf gives -1 when the option is missing, and the first argument has to be "--utf8",
        // so a valid position is above 0.
        QVERIFY(attach > 0);
        // The path is not known beforehand. It is taken from the log to complete the expected
        // list, and the checks after that list test its name, folder and existence.
        const QString attachment = arguments.value(attach + 1);
        QCOMPARE(arguments,
                 QStringList({"--utf8", "--subject", subject, "--body", "body\nline", "--cc", "e@f", "--bcc",
                              "G <g@h>", "--attach", attachment, "Name <a@b>", "c@d"}));
        QCOMPARE(logged(".attached"), QByteArray("yes"));
        QCOMPARE(logged(".content"), data.trimmed());
        QCOMPARE(QFileInfo(attachment).fileName(), fixture.documentView->caption(false, false, false));
        QVERIFY(attachment.startsWith(ZoPDFFormMailSender::attachmentFolder()));
        QVERIFY(QFile::exists(attachment));
        QVERIFY(!boxes.titles().contains(QStringLiteral("Error")));
    }

    // Empty data makes send attach the document itself, recognised by its "%PDF-" start. With the
    // composer allowed, missing recipients are no error.
    void wholeDocumentMailed()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoTestBoxRecorder boxes({{"Warning", ZoMessageBoxAllow}, {"Error", ZoMessageBoxOk}});
        ZoPDFFormMailSender::send(fixture.documentView.get(), QByteArray(), true, QString(), QString(), QString(),
                                  QString(), QString());
        QVERIFY(boxes.shown.first().text.contains(QLatin1String("The whole document is attached.")));
        QVERIFY(logged(".content").startsWith("%PDF-"));
        QVERIFY(!boxes.titles().contains(QStringLiteral("Error")));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("withUI");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<bool>("handlerOnPath");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QString>("reason");
        // The script exits with 3 only after writing its log, so this row expects both a run and
        // an error.
        QTest::newRow("the handler fails") << true << "a@b" << QByteArray("3") << true << true
                                           << "The e-mail program reported an error (3).";
        QTest::newRow("no handler") << true << "a@b" << QByteArray() << false << false << "xdg-email is missing";
        // The recipient text holds only blank parts, which leaves nobody to write to. The question
        // still comes before the error, as in the other rows.
        QTest::newRow("no recipient without the composer")
            << false << " ; " << QByteArray() << true << false << "No primary recipients specified.";
    }

    void failures()
    {
        QFETCH(bool, withUI);
        QFETCH(QString, to);
        QFETCH(QByteArray, exitCode);
        QFETCH(bool, handlerOnPath);
        QFETCH(bool, ran);
        QFETCH(QString, reason);
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        if (!exitCode.isEmpty())
            qputenv("ZO_TEST_MAIL_EXIT", exitCode);
        // PATH shrinks to the fixture's folder, where this row expects no xdg-email to be found.
        if (!handlerOnPath)
            qputenv("PATH", QFile::encodeName(fixture.dir.path()));
        ZoTestBoxRecorder boxes({{"Warning", ZoMessageBoxAllow}, {"Error", ZoMessageBoxOk}});
        ZoPDFFormMailSender::send(fixture.documentView.get(), "a=1", withUI, to, QString(), QString(), QString(),
                                  QString());
        // Restored before the first check, because a failing QCOMPARE leaves the function at once
        // and later tests would run without the handler.
        qputenv("PATH", QFile::encodeName(handlerDir.path()) + ':' + originalPath);
        QCOMPARE(QFile::exists(logPath()), ran);
        QStringList seen = boxes.titles();
        // Taken out so that the row passes whether or not this box appeared.
        seen.removeAll(QStringLiteral("Waiting"));
        QCOMPARE(seen, QStringList({"Warning", "Error"}));
        QVERIFY2(boxes.shown.last().text.contains(reason), qPrintable(boxes.shown.last().text));
    }

    // Return in the question must count as a refusal. The titles are compared unfiltered, so
    // neither a waiting box nor an error may follow, and the missing log shows that the handler
    // never started.
    void refusedSendsNothing()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoTestBoxRecorder boxes({{"Warning", ZoTestBoxRecorder::ReturnKey}});
        ZoPDFFormMailSender::send(fixture.documentView.get(), "a=1", true, QStringLiteral("a@b"), QString(), QString(),
                                  QString(), QString());
        QCOMPARE(boxes.titles(), QStringList{"Warning"});
        QVERIFY(!QFile::exists(logPath()));
    }
};

QTEST_MAIN(TstZoPDFFormMailSender)
#include "tst_zopdfformmailsender.moc"
