// A text document for the rich text of comments. A comment's markup comes from the PDF file,
// so it may name images, style sheets and other resources by file path or address; none of
// them is ever loaded.
#pragma once

#include <QTextDocument>

class ZoPDFRichTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit ZoPDFRichTextDocument(QObject *p_parent = nullptr);
    ~ZoPDFRichTextDocument() override;

protected:
    // Always an empty value: the text shows without the resource.
    QVariant loadResource(int p_type, const QUrl &p_name) override;
};
