// Splitting and joining file paths with either separator, and splitting an e-mail
// recipient into name and address.
#pragma once

#include <QString>

// "Jane Doe <jane@example.org>" gives the name "Jane Doe" and the address; without '<'
// the whole text is the address.
void splitNameAndAddress(const QString &p_text, QString &p_address, QString &p_name);

// Splits at the last '/' or '\' and at the last '.' of the file name; the parts exclude
// the separator and the dot. Always true.
bool splitFilePath(const QString &p_path, QString &p_folder, QString &p_baseName, QString &p_extension);

// Joins with the separator the folder already uses (the native one when it has none).
QString joinFilePath(const QString &p_folder, const QString &p_baseName, const QString &p_extension);
