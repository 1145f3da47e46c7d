// Comment rich text without any resource the markup names, read and written as PDF rich text.
#include "pdf/zopdfrichtextdocument.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QVariant>

namespace {

// The C-locale form always has a point as decimal mark, as CSS needs, and 'g' drops trailing
// zeros: 12.0 gives "12" and 10.5 gives "10.5".
QString number(double p_value)
{
    return QString::number(p_value, 'g', 6);
}

QString alignmentStyle(Qt::Alignment p_alignment)
{
    // The alignment is a set of flags, so each is tested by mask; a value with only vertical flags
    // or none ends up as left.
    if (p_alignment & Qt::AlignHCenter)
        return QStringLiteral("text-align:center");
    if (p_alignment & Qt::AlignRight)
        return QStringLiteral("text-align:right");
    if (p_alignment & Qt::AlignJustify)
        return QStringLiteral("text-align:justify");
    return QStringLiteral("text-align:left");
}

// Every property a reader needs, written out in full, so that the text looks the same
// whatever default the reader assumes.
QString spanStyle(const QTextCharFormat &p_format, const QFont &p_defaultFont)
{
    QString family = p_format.fontFamily();
    if (family.isEmpty())
        family = p_defaultFont.family();
    // fontPointSize() is 0 when the run sets no point size, and the default font then supplies it.
    // That font gives -1 when it is sized in pixels, in which case font-size is left out below.
    double size = p_format.fontPointSize();
    if (!(size > 0.0))
        size = p_defaultFont.pointSizeF();
    QStringList style;
    if (!family.isEmpty()) {
        // The name goes between single quotes in a semicolon-separated list, so these characters
        // would end the value early: "A'B;C" becomes "ABC".
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
        style << QStringLiteral("font-family:'%1'").arg(family);
    }
    if (size > 0.0)
        style << QStringLiteral("font-size:%1pt").arg(number(size));
    // Weights are reduced to two steps: DemiBold is written as bold, Light as normal.
    style << (p_format.fontWeight() > QFont::Normal ? QStringLiteral("font-weight:bold")
                                                    : QStringLiteral("font-weight:normal"));
    style << (p_format.fontItalic() ? QStringLiteral("font-style:italic") : QStringLiteral("font-style:normal"));
    QStringList decorations;
    if (p_format.fontUnderline())
        decorations << QStringLiteral("underline");
    if (p_format.fontStrikeOut())
        decorations << QStringLiteral("line-through");
    // Both decorations must share one property, as in "underline line-through", because a second
    // text-decoration entry would override the first.
    style << QStringLiteral("text-decoration:%1")
                 .arg(decorations.isEmpty() ? QStringLiteral("none") : decorations.join(QLatin1Char(' ')));
    const QBrush foreground = p_format.foreground();
    // A run without a foreground brush is written as black. HexRgb has no alpha, so a
    // half-transparent red comes out as #ff0000.
    const QColor color = foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
    style << QStringLiteral("color:%1").arg(color.name(QColor::HexRgb));
    return style.join(QLatin1Char(';'));
}

// Line breaks inside a paragraph become br elements; the object character of an image or
// other embedded object has no place in rich text.
QString escapedRun(const QString &p_text)
{
    QString out;
    out.reserve(p_text.size() + 16);
    for (const QChar c : p_text) {
        // Each character is escaped once in a single pass, so the ampersands of entities already
        // written are not escaped again: "a<b&c" becomes "a&lt;b&amp;c".
        switch (c.unicode()) {
        case 0x2028:
            out += QLatin1String("<br/>");
            break;
        case 0xFFFC:
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

ZoPDFRichTextDocument::ZoPDFRichTextDocument(QObject *p_parent) : QTextDocument(p_parent)
{
}

ZoPDFRichTextDocument::~ZoPDFRichTextDocument() = default;

// Either call replaces the document's whole content. Resources named in the markup are requested
// from p_document itself, so the refusal in loadResource applies when it is a
// ZoPDFRichTextDocument.
void ZoPDFRichTextDocument::loadCommentText(QTextDocument *p_document, const QString &p_text, bool p_rich)
{
    if (!p_document)
        return;
    if (p_rich)
        p_document->setHtml(p_text);
    else
        p_document->setPlainText(p_text);
}

QString ZoPDFRichTextDocument::pdfRichText(const QTextDocument *p_document)
{
    QString out = QStringLiteral("<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
                                 "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\">");
    if (!p_document)
        return out + QLatin1String("</body>");
    // Character formats hold only what was set on them explicitly; spanStyle fills a missing
    // family or size from this font.
    const QFont defaultFont = p_document->defaultFont();
    for (QTextBlock block = p_document->begin(); block.isValid(); block = block.next()) {
        const QString align = alignmentStyle(block.blockFormat().alignment());
        QString runs;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString text = escapedRun(fragment.text());
            // A fragment of nothing but object characters escapes to nothing. Skipping it leaves
            // runs empty, so a paragraph holding only an image is written as an empty line.
            if (text.isEmpty())
                continue;
            // The style sits in a double-quoted attribute and a family name may still hold "&" or
            // "<", hence the escaping; the text is already escaped. Passing both values to one
            // arg() call keeps a "%1" or "%2" typed in the comment from being taken as a
            // placeholder.
            runs += QStringLiteral("<span style=\"%1\">%2</span>")
                        .arg(spanStyle(fragment.charFormat(), defaultFont).toHtmlEscaped(), text);
        }
        // An empty p element is dropped by readers; the marked line break keeps the empty
        // line, and Qt's reader takes the mark to mean an empty paragraph.
        if (runs.isEmpty())
            out += QStringLiteral("<p dir=\"ltr\" style=\"%1;-qt-paragraph-type:empty\"><br/></p>").arg(align);
        else
            out += QStringLiteral("<p dir=\"ltr\" style=\"%1\">%2</p>").arg(align, runs);
    }
    return out + QLatin1String("</body>");
}

QVariant ZoPDFRichTextDocument::loadResource(int p_type, const QUrl &p_name)
{
    // The base class is deliberately not called, since its version can read local files by name.
    Q_UNUSED(p_type)
    Q_UNUSED(p_name)
    return QVariant();
}
