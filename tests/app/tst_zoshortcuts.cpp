// The key sequences of a key press, with a table standing in for the keyboard layout's
// unshifted characters.
#include "app/zoshortcuts.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// A US layout's shifted keys and what the same key gives without Shift.
QString usUnshifted(const QKeyEvent &p_event)
{
    // The event's key() is already the shifted one, so each case is keyed on the shifted character
    // and answers with the text of the same physical key.
    switch (p_event.key()) {
    case Qt::Key_Underscore:
        return QStringLiteral("-");
    case Qt::Key_Plus:
        return QStringLiteral("=");
    case Qt::Key_Exclam:
        return QStringLiteral("1");
    case Qt::Key_Less:
        return QStringLiteral(",");
    // Lower case on purpose: "Shift+a" and "Shift+A" parse to the same key sequence, so the row
    // for this key can expect a single entry.
    case Qt::Key_A:
        return QStringLiteral("a");
    // F5 gives the same text with and without Shift, which exercises the case where both variants
    // coincide.
    case Qt::Key_F5:
        return QStringLiteral("F5");
    // A null string means that the layout knows no unshifted character; Key_Question ends up here
    // and keeps just its own sequence.
    default:
        return QString();
    }
}

} // namespace

// Each data row is a key code, a modifier mask and the shortcut texts expected from it. The
// remaining tests cover what a row cannot express: a call without a mapper, a null event, and how
// often the mapper is called.
class TstZoShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("expected");

        // Copied into ints because the columns are declared as int and QtTest insists that a
        // streamed value has exactly the column's type.
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                  meta = Qt::MetaModifier;
        // A modifier pressed alone gives no sequence, even though its own flag is set in the
        // event, as it is here.
        QTest::newRow("lone shift") << int(Qt::Key_Shift) << shift << QStringList();
        QTest::newRow("lone control") << int(Qt::Key_Control) << ctrl << QStringList();
        QTest::newRow("lone meta") << int(Qt::Key_Meta) << meta << QStringList();
        QTest::newRow("lone alt") << int(Qt::Key_Alt) << alt << QStringList();
        // AltGr arrives with no modifier flag at all in this row, so it has to be recognised by
        // its key code.
        QTest::newRow("lone altgr") << int(Qt::Key_AltGr) << 0 << QStringList();
        QTest::newRow("plain letter") << int(Qt::Key_A) << 0 << QStringList{"A"};
        QTest::newRow("ctrl letter") << int(Qt::Key_S) << ctrl << QStringList{"Ctrl+S"};
        QTest::newRow("ctrl minus") << int(Qt::Key_Minus) << ctrl << QStringList{"Ctrl+-"};
        QTest::newRow("ctrl comma") << int(Qt::Key_Comma) << ctrl << QStringList{"Ctrl+,"};
        // The text is parsed before it is compared, so this row checks that all three modifiers
        // survive, not how they are spelt.
        QTest::newRow("modifier order") << int(Qt::Key_F5) << (alt | meta | ctrl) << QStringList{"Ctrl+Alt+Meta+F5"};
        // With Shift held the unshifted variant comes first, then the key as reported. The order
        // counts, because the lists are compared element by element.
        QTest::newRow("shifted minus") << int(Qt::Key_Underscore) << (ctrl | shift)
                                       << QStringList{"Ctrl+Shift+-", "Ctrl+Shift+_"};
        QTest::newRow("shifted plus") << int(Qt::Key_Plus) << (ctrl | shift)
                                      << QStringList{"Ctrl+Shift+=", "Ctrl+Shift++"};
        QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << shift << QStringList{"Shift+1", "Shift+!"};
        QTest::newRow("shifted comma") << int(Qt::Key_Less) << (shift | alt) << QStringList{"Shift+Alt+,", "Shift+Alt+<"};
        QTest::newRow("mapper has nothing") << int(Qt::Key_Question) << shift << QStringList{"Shift+?"};
        QTest::newRow("mapper gives the same text") << int(Qt::Key_F5) << shift << QStringList{"Shift+F5"};
        QTest::newRow("lower-case letter is the same sequence") << int(Qt::Key_A) << shift << QStringList{"Shift+A"};
        // Without Shift the table's "-" must not appear, although the table has an entry for this
        // key.
        QTest::newRow("no shift, no unshifted variant") << int(Qt::Key_Underscore) << ctrl << QStringList{"Ctrl+_"};
    }
    void sequences()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, expected);

        // Compared as the sequences a shortcut set from that text would be, which is what
        // the shortcut matching compares against.
        QList<QKeySequence> expectedSequences;
        for (const QString &text : expected)
            expectedSequences.append(QKeySequence::fromString(text, QKeySequence::PortableText));

        // The event is built by hand and passed straight to the function, so no widget, focus or
        // real keyboard layout takes part.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(keyEventToShortcuts(&event, usUnshifted), expectedSequences);
    }

    void withoutMapper()
    {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier);
        const QList<QKeySequence> sequences = keyEventToShortcuts(&event);
        // The same key press gives two sequences with the table; without a mapper just the
        // reported key remains.
        QCOMPARE(sequences.size(), 1);
        QCOMPARE(sequences.first(), QKeySequence(QStringLiteral("Ctrl+Shift+_")));
        // A null event gives an empty list, also when a mapper is supplied.
        QVERIFY(keyEventToShortcuts(nullptr, usUnshifted).isEmpty());
    }

    void mapperAskedOnlyWithShift()
    {
        int calls = 0;
        // Wraps the table and counts the calls, so the test can tell "not asked" from "asked but
        // result dropped".
        const ZoUnshiftedKeyMapper counting = [&calls](const QKeyEvent &p_event) {
            ++calls;
            return usUnshifted(p_event);
        };
        const QKeyEvent plain(QEvent::KeyPress, Qt::Key_Underscore, Qt::ControlModifier);
        keyEventToShortcuts(&plain, counting);
        QCOMPARE(calls, 0);
        const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Underscore, Qt::ShiftModifier);
        keyEventToShortcuts(&shifted, counting);
        // The counter is not reset between the two events, so 1 means no call for the plain press
        // and exactly one for the shifted press.
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TstZoShortcuts)
#include "tst_zoshortcuts.moc"
