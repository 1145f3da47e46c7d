// Addresses as the engine stores them in URI and submit-form actions: 7-bit byte strings.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes to hand to the engine's URI and URL setters for an address the user typed. An
// ASCII address is passed unchanged. Otherwise, when QUrl reads it, its encoded form: an
// internationalised host becomes its ASCII (punycode) form and other characters are
// percent-encoded UTF-8; an address QUrl rejects is passed as UTF-8, whose bytes the engine
// percent-encodes itself.
QByteArray uriToPdfBytes(const QString &p_address);
