// Comment rich text without any resource the markup names.
#include "pdf/zopdfrichtextdocument.h"

#include <QVariant>

ZoPDFRichTextDocument::ZoPDFRichTextDocument(QObject *p_parent) : QTextDocument(p_parent)
{
}

ZoPDFRichTextDocument::~ZoPDFRichTextDocument() = default;

QVariant ZoPDFRichTextDocument::loadResource(int p_type, const QUrl &p_name)
{
    Q_UNUSED(p_type)
    Q_UNUSED(p_name)
    return QVariant();
}
