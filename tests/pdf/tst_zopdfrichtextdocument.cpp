// Comment text written back as PDF rich text: an XHTML body of paragraphs and styled spans
// that reads back as the same text with the same formats, and plain contents read as text.
#include "pdf/zopdfrichtextdocument.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

// Checks the comment text converter by round trip: a document is filled, pdfRichText turns it into
// a string, and a second, fresh document parses that string, so nothing can survive except through
// the written markup. One test compares the text that comes back, another the exact span styles
// and the formats read from them. The last covers the opposite direction, loadCommentText, whose
// flag decides whether the contents are parsed as markup or taken literally. The tests share no
// state.
class TstZoPDFRichTextDocument : public QObject
{
    Q_OBJECT

private slots:
    // What the editor holds comes back whole from the rich text written for it.
    void richTextReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("three lines") << "<p>one</p><p>two</p><p>three</p>"
                                     << "one\ntwo\nthree";
        // Typed: an empty paragraph between two others.
        QTest::newRow("empty line kept") << "one\n\nthree"
                                         << "one\n\nthree";
        // The entity is decoded once, so the document holds the five characters &amp; themselves.
        // The writer has to escape that ampersand again, or the second reading would give a bare
        // &.
        QTest::newRow("markup characters") << "<p>a &lt;b&gt; &amp;amp; \"q\"</p>"
                                           << "a <b> &amp; \"q\"";
        QTest::newRow("line break in a paragraph") << "<p>one<br/>two</p>" << QStringLiteral("one\u2028two");
        QTest::newRow("empty") << ""
                               << "";
    }

    void richTextReadsBackAsWritten()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        ZoPDFRichTextDocument document;
        // Rows without a tag go in as plain text because HTML parsing would collapse their
        // newlines into spaces; "one\n\nthree" thus becomes three blocks with an empty one in the
        // middle.
        if (html.contains(QLatin1Char('<')))
            document.setHtml(html);
        else
            document.setPlainText(html);
        const QString rich = ZoPDFRichTextDocument::pdfRichText(&document);
        // The compared prefix stops inside the body tag, leaving room for further attributes.
        QVERIFY(rich.startsWith(QStringLiteral("<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\"")));
        QVERIFY(rich.endsWith(QStringLiteral("</body>")));
        QVERIFY(!rich.contains(QStringLiteral("<html")));
        QVERIFY(!rich.contains(QStringLiteral("<!DOCTYPE")));
        ZoPDFRichTextDocument reread;
        reread.setHtml(rich);
        // The raw text keeps U+2028 apart from the paragraph separator. toPlainText would turn
        // both into \n and hide a line break that came back as a new paragraph.
        QCOMPARE(reread.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), plain);
    }

    // Every character format the ribbon sets is a style property of its span.
    void formatsBecomeSpanStyles()
    {
        ZoPDFRichTextDocument document;
        document.setPlainText(QStringLiteral("plain styled"));
        QTextCursor cursor(&document);
        // "plain " fills positions 0 to 5, so the selection is exactly "styled" and the space
        // stays in the unstyled run.
        cursor.setPosition(6);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontItalic(true);
        format.setFontUnderline(true);
        format.setFontStrikeOut(true);
        format.setFontPointSize(14.5);
        format.setFontFamily(QStringLiteral("DejaVu Serif"));
        format.setForeground(QColor(255, 0, 0));
        cursor.mergeCharFormat(format);

        const QString rich = ZoPDFRichTextDocument::pdfRichText(&document);
        QVERIFY2(rich.contains(QStringLiteral("<span style=\"font-family:'DejaVu Serif';font-size:14.5pt;font-weight:"
                                              "bold;font-style:italic;text-decoration:underline line-through;color:#"
                                              "ff0000\">styled</span>")),
                 qPrintable(rich));
        // Unstyled text also carries explicit values. The match begins at font-weight because
        // family and size depend on the default font.
        QVERIFY(
            rich.contains(QStringLiteral("font-weight:normal;font-style:normal;text-decoration:none;color:#000000\">"
                                         "plain </span>")));

        ZoPDFRichTextDocument reread;
        reread.setHtml(rich);
        QTextCursor at(&reread);
        // Without a selection, charFormat describes the character before the cursor: position 8
        // gives the "t" of "styled", while 6 would give the unstyled space.
        at.setPosition(8);
        const QTextCharFormat read = at.charFormat();
        QCOMPARE(read.fontWeight(), int(QFont::Bold));
        QVERIFY(read.fontItalic() && read.fontUnderline() && read.fontStrikeOut());
        QCOMPARE(read.fontPointSize(), 14.5);
        QCOMPARE(read.foreground().color(), QColor(255, 0, 0));
    }

    // Plain contents are text: their markup characters and line breaks stay.
    void plainContentsAreText()
    {
        ZoPDFRichTextDocument document;
        ZoPDFRichTextDocument::loadCommentText(&document, QStringLiteral("a <x> &amp;\nb"), false);
        QCOMPARE(document.toPlainText(), QStringLiteral("a <x> &amp;\nb"));
        // Loading into the same document also shows that the earlier text is replaced, not
        // appended to.
        ZoPDFRichTextDocument::loadCommentText(&document, QStringLiteral("<p>a &amp; b</p>"), true);
        QCOMPARE(document.toPlainText(), QStringLiteral("a & b"));
    }
};

QTEST_MAIN(TstZoPDFRichTextDocument)
#include "tst_zopdfrichtextdocument.moc"
