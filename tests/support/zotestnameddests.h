// Documents with a known number of named destinations, for the chooser's tests and the
// benchmark of listing them.
#pragma once

#include <QByteArray>
#include <QString>

namespace ZoTestNamedDests {

// The name of destination p_index in namedDestinationsPdf: zero-padded, so that the names'
// order is their indexes' order.
QString nameOf(int p_index);

// A two-page document whose name tree holds p_count named destinations, p_perLeaf in each
// leaf under one root; destination i leads to page i mod 2 with the view FitH i.
QByteArray namedDestinationsPdf(int p_count, int p_perLeaf = 100);

} // namespace ZoTestNamedDests
