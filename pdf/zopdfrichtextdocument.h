// A text document for the rich text of comments. A comment's markup comes from the PDF file,
// so it may name images, style sheets and other resources by file path or address; none of
// them is ever loaded. It reads a comment's text and writes it back in the form PDF rich
// text takes.
#pragma once

#include <QTextDocument>

class ZoPDFRichTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit ZoPDFRichTextDocument(QObject *p_parent = nullptr);
    ~ZoPDFRichTextDocument() override;

    // Rich text (RC) is markup; plain contents are text as they stand, so that their line
    // breaks, "<x>" and "&amp;" stay what they are.
    static void loadCommentText(QTextDocument *p_document, const QString &p_text, bool p_rich);
    // The document as PDF rich text: an XHTML body of one p element per paragraph holding a
    // span element per run of equally formatted characters, the formats in style attributes.
    // Qt's own HTML is a whole HTML document that other readers do not take as rich text.
    static QString pdfRichText(const QTextDocument *p_document);

protected:
    // Always an empty value: the text shows without the resource.
    QVariant loadResource(int p_type, const QUrl &p_name) override;
};
