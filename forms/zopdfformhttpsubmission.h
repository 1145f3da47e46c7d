// Posts a form's data to the address a document names, after the question, with a waiting
// box the user can cancel and a message on how it went. Called from the form layer when
// the engine hands form data over for submission.
#pragma once

#include <QByteArray>
#include <QString>

class ZoPDFDocumentView;

class ZoPDFFormHttpSubmission
{
public:
    // Nothing happens without a view. p_contentType empty: taken from what the data are
    // (contentTypeOf). Only http and https addresses are posted to; redirections are
    // reported as failures, never followed.
    static void submit(ZoPDFDocumentView *p_view, const QByteArray &p_data, const QString &p_url,
                       const QString &p_contentType = QString());

    // The media type of form data by their first bytes: FDF, XFDF, a whole PDF, or else
    // URL-encoded fields.
    static QString contentTypeOf(const QByteArray &p_data);

    // Adds one network error to the error text: the first five in full, then "..." once.
    static void collectError(QString *p_text, int *p_count, const QString &p_error);
};
