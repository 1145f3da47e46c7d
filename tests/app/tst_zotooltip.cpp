// The rich tooltips: what the user reads in them, that outside text cannot break their
// markup, and how actions and widgets get them.
#include "app/zotooltip.h"

#include <QAction>
#include <QLabel>
#include <QTextDocument>
#include <QtTest>

namespace {

// What a rich-text tooltip shows, one table cell per line (non-breaking spaces as
// blanks).
QString visibleText(const QString &p_html)
{
    // A text document reads the same kind of markup as a rich tooltip. Its plain text puts each
    // table cell on a line of its own, and trimming removes the lines of empty cells at the end.
    QTextDocument document;
    document.setHtml(p_html);
    return document.toPlainText().trimmed();
}

} // namespace

// The content tests compare what the user would read, by way of visibleText(), so they survive a
// change of layout. markupShape() alone pins the exact tags. The last two tests check where the
// helpers for actions and widgets take title, shortcut and help from.
class TstZoTooltip : public QObject
{
    Q_OBJECT

private slots:
    void visibleContent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QKeySequence>("sequence");
        QTest::addColumn<QString>("whatsThis");
        QTest::addColumn<QString>("expected");

        // Stands for the three non-breaking spaces that keep title and shortcut apart.
        const QString spacer(3, QLatin1Char(' '));
        QTest::newRow("title only") << "Open" << QKeySequence() << "" << "Open";
        QTest::newRow("title and shortcut") << "Save" << QKeySequence(QStringLiteral("Ctrl+S")) << ""
                                            << "Save\n" + spacer + "Ctrl+S";
        // The line break in the help has to become a break in the markup, otherwise both lines
        // would run together.
        QTest::newRow("help on a second row") << "Print" << QKeySequence(QStringLiteral("Ctrl+P"))
                                              << "Prints the document.\nWith options." << "Print\n" + spacer
                                                     + "Ctrl+P\nPrints the document.\nWith options.";
        QTest::newRow("markup in title is text") << "<b>a</b> & <i>b</i>" << QKeySequence() << ""
                                                 << "<b>a</b> & <i>b</i>";
        // The shortcut's own text can hold a markup character too, so it needs escaping just like
        // the title.
        QTest::newRow("shortcut with angle bracket") << "Smaller" << QKeySequence(Qt::CTRL | Qt::Key_Less) << ""
                                                     << "Smaller\n" + spacer + "Ctrl+<";
        // The blank line comes from the empty shortcut cell beside the title. The "</table>" in
        // the help must show up as text and not close the tooltip's table.
        QTest::newRow("markup in help is text") << "Open" << QKeySequence() << "a < b\n</table>x"
                                                << "Open\n\na < b\n</table>x";
    }
    void visibleContent()
    {
        QFETCH(QString, title);
        QFETCH(QKeySequence, sequence);
        QFETCH(QString, whatsThis);
        QFETCH(QString, expected);
        QCOMPARE(visibleText(shortcutTooltipHtml(title, sequence, whatsThis)), expected);
    }

    void markupShape()
    {
        const QString withHelp = shortcutTooltipHtml(QStringLiteral("Zoom"), QKeySequence(QStringLiteral("Ctrl++")),
                                                     QStringLiteral("line 1\nline 2"));
        // The help spans both columns, so a long text does not push the shortcut away from the
        // title.
        QCOMPARE(withHelp, QStringLiteral("<table><tr><td><b>Zoom</b></td><td><p style=\"text-align: right;\">"
                                          "&nbsp;&nbsp;&nbsp;<b>Ctrl++</b></p></td></tr>"
                                          "<tr><td colspan=\"2\">line 1<br/>line 2</td></tr></table>"));
        // An empty sequence has neither spacer nor shortcut text.
        const QString bare = shortcutTooltipHtml(QStringLiteral("Zoom"), QKeySequence(), QString());
        QVERIFY(!bare.contains(QStringLiteral("&nbsp;")));
        // The second cell exists even without a shortcut, with an empty bold element in it; just
        // the spacer is left out.
        QVERIFY(bare.contains(QStringLiteral("<b></b>")));
        QVERIFY(!bare.contains(QStringLiteral("colspan")));
        // Qt guesses from the text whether a tooltip is markup; if this guess failed, the user
        // would see the tags.
        QVERIFY(Qt::mightBeRichText(bare));
    }

    void actionTooltip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");

        // Null and empty titles are separate rows, since both must fall back to the action's own
        // text.
        QTest::newRow("own text when no title") << QString() << "Save as...\n   Ctrl+Shift+S\nSaves.";
        QTest::newRow("own text when empty title") << "" << "Save as...\n   Ctrl+Shift+S\nSaves.";
        QTest::newRow("given title") << "Save a copy" << "Save a copy\n   Ctrl+Shift+S\nSaves.";
    }
    void actionTooltip()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QAction action(QStringLiteral("Save as..."), nullptr);
        // Shortcut and help are not passed to applyActionTooltip(); it reads them from the action,
        // so they are set before the call.
        action.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        action.setWhatsThis(QStringLiteral("Saves."));
        applyActionTooltip(&action, title);
        QCOMPARE(visibleText(action.toolTip()), expected);
        // A null action has to be accepted without a crash; the same goes for the null widget
        // below.
        applyActionTooltip(nullptr, title);
    }

    void widgetTooltip()
    {
        QLabel label;
        label.setToolTip(QStringLiteral("Stroke width"));
        label.setWhatsThis(QStringLiteral("Set line width."));
        // The plain tooltip serves as the title and is then overwritten with the markup built from
        // it.
        applyWidgetTooltip(&label, QKeySequence());
        QCOMPARE(visibleText(label.toolTip()), QStringLiteral("Stroke width\n\nSet line width."));
        applyWidgetTooltip(nullptr, QKeySequence());
    }
};

// QLabel is a widget, so this test needs the full application object and not just a core one.
QTEST_MAIN(TstZoTooltip)
#include "tst_zotooltip.moc"
