// Puts a form's data, or the whole document, into a new e-mail through the desktop's mail
// handler (xdg-email), after the question. The handler always opens the mail program's
// composer: nothing is ever sent without the user seeing it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class ZoPDFDocumentView;

class ZoPDFFormMailSender
{
public:
    struct Recipient
    {
        QString name;
        QString address;
    };

    // p_data empty: the whole document is attached. Nothing happens without a view and its
    // document.
    static void send(ZoPDFDocumentView *p_view, const QByteArray &p_data, bool p_withUI, const QString &p_to,
                     const QString &p_subject, const QString &p_cc, const QString &p_bcc, const QString &p_message);

    // The recipients of a ";"-separated list: empty parts dropped, "Name <address>" split.
    static QVector<Recipient> recipients(const QString &p_text);

    // Where attachments wait for the mail program: a private folder that lives until the
    // program ends, since the mail program reads the file after the handler has returned.
    static QString attachmentFolder();
};
