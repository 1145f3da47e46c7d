// Addresses for URI and submit-form actions.
#include "pdf/zopdfuri.h"

#include <QUrl>

// Tries three forms in turn, so that every address yields bytes even when QUrl cannot read it.
QByteArray uriToPdfBytes(const QString &p_address)
{
    bool ascii = true;
    for (const QChar character : p_address) {
        if (character.unicode() > 0x7F) {
            ascii = false;
            break;
        }
    }
    // Latin-1 loses nothing for units up to 0x7F; an empty address also returns here.
    if (ascii)
        return p_address.toLatin1();
    const QUrl url(p_address, QUrl::TolerantMode);
    if (url.isValid()) {
        const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
        if (!encoded.isEmpty())
            return encoded;
    }
    return p_address.toUtf8();
}
