// Commands: state changes announced once, the records a run lends and the result codes
// for records of the wrong kind, and a command running again inside its own run.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandmanager.h"
#include "tests/app/zotestcommands.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// Runs single commands directly and checks three things: which state changes emit a signal, which
// result code run() gives for the records and context it gets, and which records the command can
// read during a run. Table-driven tests come in pairs, where the slot ending in _data fills named
// columns and its partner fetches them by the same names. The recording command from the test
// header notes what it saw in each run, and the tests read that list afterwards. A manager appears
// only in the nested-run test, where a timer has to reach the command by its id.
class TstZoCommand : public QObject
{
    Q_OBJECT

private:
    // The setter a row calls. The table holds it as an int, so the enum needs no meta-type
    // declaration.
    enum Change
    {
        Enable,
        Disable,
        Check,
        Uncheck,
        ReplaceData,
        SetDataValue
    };

private slots:
    void stateChangesSignalOnlyOnDifference_data()
    {
        // A row must stream its values in this column order and with exactly these types, because
        // Qt Test aborts on a mismatch. That is why the enum values are cast to int.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantHash>("replacement");
        QTest::addColumn<int>("enabledSignals");
        QTest::addColumn<int>("checkedSignals");
        QTest::addColumn<int>("dataSignals");
        QTest::addColumn<QVariantHash>("expectedData");

        // Every row starts from enabled, unchecked, {"color": "red"}.
        const QVariantHash start{{"color", "red"}};
        // Filler for rows that replace nothing, but also the real replacement in the "emptied
        // hash" row.
        const QVariantHash none;
        QTest::newRow("enable enabled") << int(Enable) << QString() << QVariant() << none << 0 << 0 << 0 << start;
        QTest::newRow("disable") << int(Disable) << QString() << QVariant() << none << 1 << 0 << 0 << start;
        QTest::newRow("uncheck unchecked") << int(Uncheck) << QString() << QVariant() << none << 0 << 0 << 0 << start;
        QTest::newRow("check") << int(Check) << QString() << QVariant() << none << 0 << 1 << 0 << start;
        // The replacement equals the data already held, so the comparison is by value and no
        // signal may follow.
        QTest::newRow("equal hash") << int(ReplaceData) << QString() << QVariant() << start << 0 << 0 << 0 << start;
        QTest::newRow("other hash") << int(ReplaceData) << QString() << QVariant() << QVariantHash{{"size", 3}} << 0
                                    << 0 << 1 << QVariantHash{{"size", 3}};
        QTest::newRow("emptied hash") << int(ReplaceData) << QString() << QVariant() << none << 0 << 0 << 1 << none;
        // A null key and, in the next row, an empty one are both refused: the data stays as it was
        // and nothing is signalled, although the value 1 is valid.
        QTest::newRow("null key") << int(SetDataValue) << QString() << QVariant(1) << none << 0 << 0 << 0 << start;
        QTest::newRow("empty key") << int(SetDataValue) << QString("") << QVariant(1) << none << 0 << 0 << 0 << start;
        QTest::newRow("equal value") << int(SetDataValue) << QString("color") << QVariant("red") << none << 0 << 0
                                     << 0 << start;
        QTest::newRow("changed value") << int(SetDataValue) << QString("color") << QVariant("blue") << none << 0 << 0
                                       << 1 << QVariantHash{{"color", "blue"}};
        QTest::newRow("new key") << int(SetDataValue) << QString("size") << QVariant(3) << none << 0 << 0 << 1
                                 << QVariantHash{{"color", "red"}, {"size", 3}};
        // A present key holding an invalid value still differs from an absent key.
        QTest::newRow("new key, invalid value") << int(SetDataValue) << QString("size") << QVariant() << none << 0
                                                << 0 << 1 << QVariantHash{{"color", "red"}, {"size", QVariant()}};
    }

    void stateChangesSignalOnlyOnDifference()
    {
        QFETCH(int, change);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariantHash, replacement);

        ZoCommand command(42, nullptr);
        // The starting data is set before the spies exist, so the signal it causes is not counted
        // in dataSignals.
        command.setCustomData({{"color", "red"}});
        QSignalSpy enabledSpy(&command, &ZoCommand::sEnabledChanged);
        QSignalSpy checkedSpy(&command, &ZoCommand::sCheckedChanged);
        QSignalSpy dataSpy(&command, &ZoCommand::sCustomDataChanged);

        switch (change) {
        case Enable: command.setEnabled(true); break;
        case Disable: command.setEnabled(false); break;
        case Check: command.setChecked(true); break;
        case Uncheck: command.setChecked(false); break;
        case ReplaceData: command.setCustomData(replacement); break;
        case SetDataValue: command.setCustomDataValue(key, value); break;
        }

        // QTEST compares with the named column and needs the same type on both sides, hence the
        // cast of count() to the column's int.
        QTEST(int(enabledSpy.count()), "enabledSignals");
        QTEST(int(checkedSpy.count()), "checkedSignals");
        QTEST(int(dataSpy.count()), "dataSignals");
        QTEST(command.customData(), "expectedData");
        // Checks the flags in every row, so a data change that touched enabled or checked would
        // show up here too.
        QCOMPARE(command.isEnabled(), change != Disable);
        QCOMPARE(command.isChecked(), change == Check);
        // Among the rows only "disable" emits this signal, so the second argument, the new value,
        // must be false. The first argument is the command itself, which lets one receiver serve
        // several commands.
        if (!enabledSpy.isEmpty()) {
            QCOMPARE(enabledSpy.first().at(0).value<ZoCommand *>(), &command);
            QCOMPARE(enabledSpy.first().at(1).toBool(), false);
        }
        // Likewise only "check" emits here, so the new value must be true.
        if (!checkedSpy.isEmpty())
            QCOMPARE(checkedSpy.first().at(1).toBool(), true);
        if (!dataSpy.isEmpty())
            QCOMPARE(dataSpy.first().at(0).value<ZoCommand *>(), &command);
    }

    // A queued connection stores copies of the arguments until the event loop runs. That works
    // only if the meta-object system knows the type ZoCommand *; otherwise Qt prints a warning and
    // the receiver is never called.
    void queuedReceiversGetTheCommand()
    {
        ZoCommand command(1, nullptr);
        ZoCommand *received = nullptr;
        // Starts as true so that the false checked at the end can only have come from the signal.
        bool on = true;
        connect(
            &command, &ZoCommand::sEnabledChanged, this,
            [&](ZoCommand *p_command, bool p_on) {
                received = p_command;
                on = p_on;
            },
            Qt::QueuedConnection);
        command.setEnabled(false);
        // Still null, because the event loop has not run since the signal. This shows that the
        // delivery really was queued and not direct.
        QCOMPARE(received, nullptr);
        // Spins the event loop until the pointer arrives or the macro's timeout ends the wait.
        QTRY_COMPARE(received, &command);
        QCOMPARE(on, false);
    }

    void recordTypesGiveResultCodes_data()
    {
        // The three text columns pick the object to pass: "own" is the type the command expects,
        // "other" a different one, "none" or "null" a null pointer. deliversResults goes to the
        // command's constructor, and code is what run() must return.
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("deliversResults");
        QTest::addColumn<int>("code");

        QTest::newRow("all own") << "own" << "own" << "own" << true << 0;
        // Missing arguments are accepted and give 0, unlike a missing context (4) or missing
        // results that the command wants (5).
        QTest::newRow("no records, no results wanted") << "none" << "own" << "none" << false << 0;
        // The type of the results record is not held against a command that does not deliver
        // results.
        QTest::newRow("results given but not wanted") << "none" << "own" << "other" << false << 0;
        QTest::newRow("arguments of another command") << "other" << "own" << "own" << true << 3;
        QTest::newRow("context of another class") << "own" << "other" << "own" << true << 4;
        // A null context counts as one of the wrong class.
        QTest::newRow("no context") << "own" << "null" << "own" << true << 4;
        QTest::newRow("results wanted, none given") << "own" << "own" << "none" << true << 5;
        QTest::newRow("results of another command") << "own" << "own" << "other" << true << 5;
        // The checks run in a fixed order: the first failing one decides.
        QTest::newRow("wrong arguments before wrong context") << "other" << "other" << "none" << true << 3;
        // The null arguments pass the first check, so the context check decides with 4 before the
        // wrong results could give 5.
        QTest::newRow("wrong context before wrong results") << "none" << "null" << "other" << true << 4;
    }

    void recordTypesGiveResultCodes()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, context);
        QFETCH(QString, results);
        QFETCH(bool, deliversResults);
        QFETCH(int, code);

        ZoTestContext ownContext;
        ZoOtherTestContext otherContext;
        // The cast gives the conditional a common base type. The two context classes are distinct,
        // so their pointers would not convert to each other.
        ZoCommandContext *contextPtr =
            context == "own" ? static_cast<ZoCommandContext *>(&ownContext) : context == "other" ? &otherContext : nullptr;
        ZoRecordingCommand command(7, contextPtr, deliversResults);

        // The recording command writes twice the argument's value into its results, so 21 must
        // come back as 42.
        ZoRecordingCommand::Arguments ownArguments(21);
        // A plain base record stands for "another command's" arguments: it is a valid object, but
        // not the type this command expects.
        ZoCommandArguments otherArguments;
        ZoRecordingCommand::Results ownResults;
        ZoCommandResults otherResults;
        ZoCommandArguments *argumentsPtr =
            arguments == "own" ? &ownArguments : arguments == "other" ? &otherArguments : nullptr;
        ZoCommandResults *resultsPtr = results == "own" ? &ownResults : results == "other" ? &otherResults : nullptr;

        QCOMPARE(command.run(argumentsPtr, resultsPtr), code);
        // A refused run has no effect at all.
        QCOMPARE(command.runs.size(), code == 0 ? 1 : 0);
        // In refused rows that pass the command's own results, such as "no context", the value
        // must stay at 0. The 42 appears only when the run was accepted.
        QCOMPARE(ownResults.value, code == 0 && results == "own" ? 42 : 0);
        // The accessors must be null again after a refused run as well as after an accepted one.
        QCOMPARE(command.arguments(), nullptr);
        QCOMPARE(command.results(), nullptr);
    }

    void runLendsRecordsForItsDurationOnly_data()
    {
        QTest::addColumn<int>("code");
        // Includes a code above 0 and a negative one: run() hands back whatever the command's work
        // yields, and the records must be withdrawn in each case.
        QTest::newRow("done") << 0;
        QTest::newRow("nothing done") << 1;
        QTest::newRow("unusual code") << -7;
    }

    void runLendsRecordsForItsDurationOnly()
    {
        QFETCH(int, code);
        ZoTestContext context;
        ZoRecordingCommand command(7, &context, true);
        // Sets the code that the recording command returns from its run.
        command.code = code;
        ZoRecordingCommand::Arguments arguments(5);
        ZoRecordingCommand::Results results;

        QCOMPARE(command.run(&arguments, &results), code);
        QCOMPARE(command.runs.size(), 1);
        // Compares addresses, not contents: the command works on the caller's own records, so what
        // it writes is visible to the caller without copying back.
        QCOMPARE(command.runs.first().arguments, &arguments);
        QCOMPARE(command.runs.first().results, &results);
        QCOMPARE(command.arguments(), nullptr);
        QCOMPARE(command.results(), nullptr);
    }

    void runWithoutRecordsWorksFromOwnState()
    {
        ZoTestContext context;
        // The third constructor argument is left out. Null results are accepted below, so such a
        // command does not ask for a results record.
        ZoRecordingCommand command(7, &context);
        command.setChecked(true);
        command.setCustomDataValue("value", 4);
        QCOMPARE(command.run(nullptr, nullptr), 0);
        QCOMPARE(command.runs.size(), 1);
        QCOMPARE(command.runs.first().checked, true);
        QCOMPARE(command.runs.first().customData.value("value").toInt(), 4);
        // Running leaves the command's state alone.
        QVERIFY(command.isEnabled());
        QVERIFY(command.isChecked());
        // The extra parentheses keep the preprocessor from splitting the braced hash at its
        // commas.
        QCOMPARE(command.customData(), (QVariantHash{{"value", 4}}));
    }

    // A plain ZoCommand has no demands on its records: a null context, null records and base-class
    // records all give 0, where the recording command would refuse some of them.
    void baseCommandIsDone()
    {
        ZoCommand command(3, nullptr);
        ZoCommandArguments arguments;
        ZoCommandResults results;
        QCOMPARE(command.run(nullptr, nullptr), 0);
        QCOMPARE(command.run(&arguments, &results), 0);
    }

    // A message box or progress window inside execute spins a local event loop; a timer
    // there can reach the same command by id. When the inner run ends, the outer run
    // must still see its own records.
    void nestedRunHandsOuterRecordsBack()
    {
        ZoTestContext context;
        ZoCommandManager manager(nullptr);
        // Created with new because the manager owns the command once registerCommand() has
        // returned true.
        auto *command = new ZoRecordingCommand(9, &context, true);
        QVERIFY(manager.registerCommand(command));

        // The values 1 and 10 lead to the results 2 and 20, so a mix-up between the two runs shows
        // in the numbers.
        ZoRecordingCommand::Arguments outerArguments(1), innerArguments(10);
        ZoRecordingCommand::Results outerResults, innerResults;
        ZoCommandArguments *argumentsAfterInner = nullptr;
        ZoCommandResults *resultsAfterInner = nullptr;
        // Keeps the value -1 if the timer never reaches the command, so the check for 0 also
        // proves that the inner run took place.
        int innerCode = -1;
        int depth = 0;
        // Called inside each run. Only the outermost call, at depth 1, opens a loop; the inner one
        // arrives at depth 2 and returns at once, so the nesting ends there.
        command->work = [&](ZoRecordingCommand *p_self) {
            if (++depth == 1) {
                QEventLoop loop;
                // The zero timer fires as soon as the loop runs. quit() comes after the inner run,
                // so exec() returns only when that run is complete.
                QTimer::singleShot(0, &loop, [&] {
                    innerCode = manager.executeCommand(9, &innerArguments, &innerResults);
                    loop.quit();
                });
                loop.exec();
                // Read while the outer run is still in progress; after it ends the accessors would
                // be null and prove nothing.
                argumentsAfterInner = p_self->arguments();
                resultsAfterInner = p_self->results();
            }
            --depth;
        };

        QCOMPARE(manager.executeCommand(9, &outerArguments, &outerResults), 0);
        QCOMPARE(innerCode, 0);
        QCOMPARE(command->runs.size(), 2);
        // The outer run is recorded before it calls work, so it has index 0 and the inner one
        // index 1.
        QCOMPARE(command->runs.at(1).arguments, &innerArguments);
        QCOMPARE(innerResults.value, 20);
        QCOMPARE(argumentsAfterInner, &outerArguments);
        QCOMPARE(resultsAfterInner, &outerResults);
        // Twice the outer argument 1. A value of 20 would mean that the outer run had worked from
        // the inner run's arguments.
        QCOMPARE(outerResults.value, 2);
        QCOMPARE(command->arguments(), nullptr);
        QCOMPARE(command->results(), nullptr);
    }

    void everyCodeHasItsOwnText()
    {
        // A set drops duplicates, so six entries after the loop mean that the codes 0 to 5 have
        // six different texts.
        QSet<QString> texts;
        for (int code = 0; code <= 5; ++code) {
            const QString text = ZoCommand::resultText(code);
            QVERIFY(!text.isEmpty());
            texts.insert(text);
        }
        QCOMPARE(texts.size(), 6);
        // A code outside the known range still gets a text, and that text names the number.
        QVERIFY(ZoCommand::resultText(99).contains("99"));
    }
};

// The class with Q_OBJECT lives in a source file, so its moc output has to be included after the
// class definition.
QTEST_MAIN(TstZoCommand)
#include "tst_zocommand.moc"
