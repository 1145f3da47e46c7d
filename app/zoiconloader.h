// Icons of the compiled-in resources: a family of PNG files whose names carry size, mode
// and state ("comment_polyline_24x24.png", "close_16x16_d.png"), else one SVG file, which a
// name of one size ("close_24x24.png") also finds without its size ("close.svg").
#pragma once

#include <QIcon>
#include <QString>

// p_path names the icon by folder and base name (an extension is ignored), e.g.
// ":img/menu/comment_polyline". An empty path gives an empty icon.
QIcon loadIcon(const QString &p_path);
// The same icon, read only when it is first drawn, measured or asked about: for the many
// actions made at the start whose buttons may never show.
QIcon loadIconDeferred(const QString &p_path);

// True when p_filePath is p_prefix followed by one of ".png", "_WxH.png", "_WxH_M[S].png"
// or "_M[S].png" (M one of n, d, a, s; S 0 or 1; letters of the mode and of "png" in
// either case). Without a size, width and height are -1.
bool parseIconFileSuffix(const QString &p_prefix, const QString &p_filePath, int &p_width, int &p_height,
                         QIcon::Mode &p_mode, QIcon::State &p_state);
