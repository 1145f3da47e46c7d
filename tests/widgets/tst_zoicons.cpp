// Every icon the program names is in its resources and draws something: the theme icons
// that the build takes from the icon theme through its table, and our own drawings.
#include "app/zodeferrediconengine.h"
#include "app/zoiconloader.h"
#include "tests/support/zotestimage.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Every icon path the program's windows, menus, side menus and dialogs ask for.
const char *const namedIcons[] = {
    ":img/landing/fold_u.svg",
    ":img/mainmenu/close.svg",
    ":img/mainmenu/new.svg",
    ":img/mainmenu/open.svg",
    ":img/mainmenu/print.svg",
    ":img/mainmenu/quit.svg",
    ":img/mainmenu/recent_document.svg",
    ":img/mainmenu/recently.svg",
    ":img/mainmenu/save.svg",
    ":img/mainmenu/save_as.svg",
    ":img/mainmenu/settings.svg",
    ":img/menu/__empty.svg",
    ":img/menu/blackening_text.svg",
    ":img/menu/comment_dashpattern.svg",
    ":img/menu/comment_ellipse.svg",
    ":img/menu/comment_fill_color.svg",
    ":img/menu/comment_fill_color_none.svg",
    ":img/menu/comment_ink_pen.svg",
    ":img/menu/comment_ink_rubber.svg",
    ":img/menu/comment_line.svg",
    ":img/menu/comment_line_arrow.svg",
    ":img/menu/comment_lineend.svg",
    ":img/menu/comment_lineend0.svg",
    ":img/menu/comment_lineend1.svg",
    ":img/menu/comment_lineend2.svg",
    ":img/menu/comment_lineend3.svg",
    ":img/menu/comment_lineend4.svg",
    ":img/menu/comment_lineend5.svg",
    ":img/menu/comment_lineend6.svg",
    ":img/menu/comment_lineend7.svg",
    ":img/menu/comment_lineend8.svg",
    ":img/menu/comment_lineend9.svg",
    ":img/menu/comment_link_rect.svg",
    ":img/menu/comment_opacity.svg",
    ":img/menu/comment_polygon.svg",
    ":img/menu/comment_polyline.svg",
    ":img/menu/comment_square.svg",
    ":img/menu/comment_stroke_color.svg",
    ":img/menu/comment_stroke_color_none.svg",
    ":img/menu/comment_stroke_width.svg",
    ":img/menu/comment_text_highlight.svg",
    ":img/menu/comment_text_highlight_popup.svg",
    ":img/menu/comment_text_link.svg",
    ":img/menu/comment_text_note.svg",
    ":img/menu/comment_text_squiggly.svg",
    ":img/menu/comment_text_strike_out.svg",
    ":img/menu/comment_text_strike_out_popup.svg",
    ":img/menu/comment_text_underline.svg",
    ":img/menu/forms_fields_highlighted.svg",
    ":img/menu/measure_area.svg",
    ":img/menu/measure_ruler.svg",
    ":img/menu/measure_triangle.svg",
    ":img/menu/page_first.svg",
    ":img/menu/page_last.svg",
    ":img/menu/page_next.svg",
    ":img/menu/page_prev.svg",
    ":img/menu/rules_visible.svg",
    ":img/menu/save_actual_snapshot_to_clipboard.svg",
    ":img/menu/save_actual_snapshot_to_file.svg",
    ":img/menu/search_next.svg",
    ":img/menu/search_prev.svg",
    ":img/menu/search_reset.svg",
    ":img/menu/search_start.svg",
    ":img/menu/start_create_bookmark.svg",
    ":img/menu/start_snapshot_clipped.svg",
    ":img/menu/start_snapshot_clipped_single_page.svg",
    ":img/menu/start_snapshot_complete.svg",
    ":img/menu/tool_hand.svg",
    ":img/menu/tool_magnify_window.svg",
    ":img/menu/tool_text_select.svg",
    ":img/menu/view_constrain_fit_complete.svg",
    ":img/menu/view_constrain_fit_height.svg",
    ":img/menu/view_constrain_fit_width.svg",
    ":img/menu/view_history_next.svg",
    ":img/menu/view_history_prev.svg",
    ":img/menu/view_mode_floating_single_page.svg",
    ":img/menu/view_mode_floating_two_page.svg",
    ":img/menu/view_mode_floating_two_page_cover.svg",
    ":img/menu/view_mode_single_page.svg",
    ":img/menu/view_mode_two_page.svg",
    ":img/menu/view_mode_two_page_cover.svg",
    ":img/menu/view_rotate_left.svg",
    ":img/menu/view_rotate_right.svg",
    ":img/menu/view_scale_minus.svg",
    ":img/menu/view_scale_original.svg",
    ":img/menu/view_scale_plus.svg",
    ":img/menu/view_split_horizontal.svg",
    ":img/menu/view_split_none.svg",
    ":img/menu/view_split_vertical.svg",
    ":img/menu/view_zoom_to_area.svg",
    ":img/messagebox/error.svg",
    ":img/messagebox/info.svg",
    ":img/messagebox/question.svg",
    ":img/messagebox/warning.svg",
    ":img/misc/about.svg",
    ":img/misc/browse.svg",
    ":img/misc/checkbox_tick.svg",
    ":img/misc/close.svg",
    ":img/misc/close_d.svg",
    ":img/misc/copy.svg",
    ":img/misc/delete.svg",
    ":img/misc/docgroup_join.svg",
    ":img/misc/docgroup_split.svg",
    ":img/misc/dot.svg",
    ":img/misc/execute.svg",
    ":img/misc/fold_all.svg",
    ":img/misc/group_by.svg",
    ":img/misc/help.svg",
    ":img/misc/minus.svg",
    ":img/misc/new.svg",
    ":img/misc/next.svg",
    ":img/misc/no.svg",
    ":img/misc/password_visible.svg",
    ":img/misc/plus.svg",
    ":img/misc/prev.svg",
    ":img/misc/refresh.svg",
    ":img/misc/unfold_all.svg",
    ":img/quick/category.svg",
    ":img/quick/entry_delete.svg",
    ":img/quick/entry_delete_hovered.svg",
    ":img/quick/menu_action_color.svg",
    ":img/quick/menu_action_color_none.svg",
    ":img/quick/plus.svg",
    ":img/sidemenu/acroform.svg",
    ":img/sidemenu/acroform/checkbox.svg",
    ":img/sidemenu/acroform/combobox.svg",
    ":img/sidemenu/acroform/listbox.svg",
    ":img/sidemenu/acroform/pushbutton.svg",
    ":img/sidemenu/acroform/radiobutton.svg",
    ":img/sidemenu/acroform/signature.svg",
    ":img/sidemenu/acroform/textfield.svg",
    ":img/sidemenu/acroform/unknown.svg",
    ":img/sidemenu/bookmarks.svg",
    ":img/sidemenu/bookmarks/bookmark.svg",
    ":img/sidemenu/comments.svg",
    ":img/sidemenu/comments/state_accepted.svg",
    ":img/sidemenu/comments/state_cancelled.svg",
    ":img/sidemenu/comments/state_completed.svg",
    ":img/sidemenu/comments/state_deferred.svg",
    ":img/sidemenu/comments/state_future.svg",
    ":img/sidemenu/comments/state_history.svg",
    ":img/sidemenu/comments/state_rejected.svg",
    ":img/sidemenu/hotmenu.svg",
    ":img/sidemenu/links.svg",
    ":img/sidemenu/pages.svg",
    ":img/sidemenu/pages/print.svg",
    ":img/sidemenu/propsmenu.svg",
    ":img/sidemenu/toolmenu.svg",
    ":img/text_annot/check.svg",
    ":img/text_annot/circle.svg",
    ":img/text_annot/comment.svg",
    ":img/text_annot/cross.svg",
    ":img/text_annot/crosshairs.svg",
    ":img/text_annot/help.svg",
    ":img/text_annot/insert.svg",
    ":img/text_annot/key.svg",
    ":img/text_annot/newparagraph.svg",
    ":img/text_annot/note.svg",
    ":img/text_annot/paragraph.svg",
    ":img/text_annot/rightarrow.svg",
    ":img/text_annot/rightpointer.svg",
    ":img/text_annot/star.svg",
    ":img/text_annot/uparrow.svg",
    ":img/text_annot/upleftarrow.svg",
    ":img/textformat/bold.svg",
    ":img/textformat/italic.svg",
    ":img/textformat/strikeout.svg",
    ":img/textformat/text_color.svg",
    ":img/textformat/underline.svg",
    ":img/titlebar/close.svg",
    ":img/titlebar/close_d.svg",
    ":img/titlebar/dark/close.svg",
    ":img/titlebar/dark/fullscreen.svg",
    ":img/titlebar/dark/fullscreen_d.svg",
    ":img/titlebar/dark/fullscreen_restore.svg",
    ":img/titlebar/dark/fullscreen_restore_d.svg",
    ":img/titlebar/dark/maximize.svg",
    ":img/titlebar/dark/maximize_d.svg",
    ":img/titlebar/dark/maximize_restore.svg",
    ":img/titlebar/dark/maximize_restore_d.svg",
    ":img/titlebar/dark/minimize.svg",
    ":img/titlebar/dark/minimize_d.svg",};

// The empty icon stands in front of the rotation menu's entries that have no picture; it
// is meant to draw nothing.
bool drawsNothingOnPurpose(const QString &p_path)
{
    // Compares the end only, so the folder does not matter; the slash keeps out names that merely
    // end in the same letters.
    return p_path.endsWith(QLatin1String("/__empty.svg"));
}

// Counts the pixels that are more than half opaque, so faint smoothed edges do not pass for a
// drawing. An icon that yields no pixmap gives an image without pixels and so a count of 0.
int opaquePixels(const QIcon &p_icon, int p_size)
{
    // A fixed format with an alpha channel, whatever the pixmap was stored in. The loops use the
    // image's own size, as an icon may return a smaller pixmap than asked for.
    const QImage image = p_icon.pixmap(p_size, p_size).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

} // namespace

// Loads icons the way the program does, through loadIcon(), and judges them by the pixels they
// draw: how many are opaque and which colours occur. A check on the file alone would not do, since
// a drawing can exist in the resources and still render as nothing. The data functions turn paths
// into rows named after them, so a failure names its icon.
class TstZoIcons : public QObject
{
    Q_OBJECT

private slots:
    void namedIconsDraw_data()
    {
        // A new icon path used by the program has to be added to the list above to be covered
        // here.
        QTest::addColumn<QString>("path");
        for (const char *path : namedIcons)
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void namedIconsDraw()
    {
        QFETCH(QString, path);
        // Checked before loading, so that a path missing from the resources is told apart from a
        // file that exists but cannot be drawn.
        QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the resources"));
        const QIcon icon = loadIcon(path);
        QVERIFY(!icon.isNull());
        for (int size : {24, 48}) {
            const QPixmap pixmap = icon.pixmap(size, size);
            // Holds for the empty icon too: it has to give a real pixmap that is merely
            // transparent, so that it still takes up its place in the menu.
            QVERIFY(!pixmap.isNull());
            // Turns the check round for the empty icon: no opaque pixel at all, where the others
            // need at least 4 at both sizes.
            if (drawsNothingOnPurpose(path))
                QCOMPARE(opaquePixels(icon, size), 0);
            else
                QVERIFY2(opaquePixels(icon, size) >= 4, qPrintable(path + " draws nothing"));
        }
    }

    // A deferred icon reads nothing until it is asked, then draws, measures and answers
    // exactly as the icon read at once: a drawing, a size-named PNG that finds its drawing,
    // a name of nothing.
    void deferredIconMatchesLoaded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("drawing") << QStringLiteral(":img/menu/comment_text_highlight.svg");
        // No file of this name is in the list of icons; the drawing behind it is close.svg in the
        // same folder, found by leaving out the size and the ending.
        QTest::newRow("sized name") << QStringLiteral(":img/titlebar/dark/close_24x24.png");
        // Both ways of loading have to agree on a missing icon as well, the answer to isNull()
        // included.
        QTest::newRow("nothing") << QStringLiteral(":img/menu/no_such_icon.svg");
    }

    void deferredIconMatchesLoaded()
    {
        QFETCH(QString, path);
        const QIcon loaded = loadIcon(path);
        // The raw pointer is kept only to ask isLoaded(). The QIcon below takes ownership of the
        // engine, so it must not be deleted here, nor used after that icon is gone.
        auto *engine = new ZoDeferredIconEngine(path);
        const QIcon deferred(engine);
        // Has to come before any question to the icon, since the first one loads the drawing.
        QVERIFY(!engine->isLoaded());
        // This question is what makes the engine load, as the next check shows; an icon cannot
        // know whether it is null without looking.
        QCOMPARE(deferred.isNull(), loaded.isNull());
        QVERIFY(engine->isLoaded());
        QCOMPARE(deferred.availableSizes(), loaded.availableSizes());
        for (int size : {16, 24, 48}) {
            // Sizes are compared as well as pixels, because layouts ask an icon for its actual
            // size without drawing it.
            QCOMPARE(deferred.actualSize(QSize(size, size)), loaded.actualSize(QSize(size, size)));
            // The disabled look is made separately from the normal one, so the deferred engine has
            // to pass the mode on.
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                QCOMPARE(deferred.pixmap(size, mode).toImage(), loaded.pixmap(size, mode).toImage());
            QImage painted(size, size, QImage::Format_ARGB32_Premultiplied);
            // Shares its pixels with the first image until one of them is changed; the fills below
            // separate the two.
            QImage expected = painted;
            // A new QImage holds undefined pixels. Without clearing both, what the icons leave
            // unpainted would differ by chance.
            painted.fill(Qt::transparent);
            expected.fill(Qt::transparent);
            {
                // paint() is a way into the engine of its own, beside pixmap(), and is therefore
                // compared separately. The inner block ends both painters before the images are
                // compared.
                QPainter painter(&painted);
                deferred.paint(&painter, painted.rect());
                QPainter reference(&expected);
                loaded.paint(&reference, expected.rect());
            }
            QCOMPARE(painted, expected);
        }
        // An empty path is answered with a null icon, and this one needs no loading to be known as
        // null.
        QVERIFY(loadIconDeferred(QString()).isNull());
    }

    // The table the build reads: each line names a resource path that exists and draws,
    // in the theme's text colour, not black (the theme's colour scheme is read).
    void themeTableEntriesDraw()
    {
        // Read from the source tree, since the table is an input of the build. ZO_SOURCE_DIR has
        // to be a string literal, as it is joined to the rest of the path at compile time.
        QFile table(QStringLiteral(ZO_SOURCE_DIR "/resources/img/theme-icons.txt"));
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        // Two words separated by white space: the resource path below :img/ and a second name,
        // which has to be there but is not used further. A line "a/b.svg name" leads to
        // :img/a/b.svg.
        const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\S+)\\s*$"));
        int entries = 0;
        while (!table.atEnd()) {
            // Trimming also takes off the line break, and it comes before the test for '#', so
            // indented comments are skipped as well.
            const QString text = QString::fromUtf8(table.readLine()).trimmed();
            if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            const QRegularExpressionMatch match = line.match(text);
            // A line with one word or three stops the test and is quoted in the message, instead
            // of being passed over.
            QVERIFY2(match.hasMatch(), qPrintable(text));
            const QString path = QStringLiteral(":img/") + match.captured(1);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            const QIcon icon = loadIcon(path);
            // More than 12 of the 576 pixels at this size, a stricter bound than the 4 asked of
            // the named icons.
            QVERIFY2(opaquePixels(icon, 24) > 12, qPrintable(path));
            ++entries;
        }
        // Without this a table that is empty or holds only comments would pass, as the loop would
        // have checked nothing.
        QVERIFY(entries > 0);

        // The theme's dark grey, not the renderer's black for an unknown colour.
        const QImage open = loadIcon(QStringLiteral(":img/menu/page_next.svg")).pixmap(48, 48).toImage();
        // The rectangle around all pixels that match; it is empty when none does, so a single
        // pixel of the right colour is enough.
        const QRect dark = ZoTest::pixelBounds(open, [](QRgb p_pixel) {
            // The exact colour #232629 at full opacity. Smoothed edge pixels are partly
            // transparent and do not count.
            return qAlpha(p_pixel) == 255 && qRed(p_pixel) == 0x23 && qGreen(p_pixel) == 0x26 && qBlue(p_pixel) == 0x29;
        });
        QVERIFY(!dark.isEmpty());
    }

    // The recoloured part of the colour buttons' icons is black, which is what the colour
    // pick replaces.
    void tintedIconsHaveBlackParts_data()
    {
        // Only drawings with a part that follows the picked colour belong here; the others may
        // have no black at all.
        QTest::addColumn<QString>("path");
        for (const char *path : {":img/menu/comment_stroke_color.svg", ":img/menu/comment_fill_color.svg",
                                 ":img/quick/menu_action_color.svg"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void tintedIconsHaveBlackParts()
    {
        QFETCH(QString, path);
        const QImage image = loadIcon(path).pixmap(24, 24).toImage();
        const QRect black = ZoTest::pixelBounds(image, [](QRgb p_pixel) {
            // Allows each channel to be up to 4 off pure black, but wants full opacity, so that
            // soft edges do not widen the result.
            return qAlpha(p_pixel) == 255 && qRed(p_pixel) < 5 && qGreen(p_pixel) < 5 && qBlue(p_pixel) < 5;
        });
        // Measures the width of the area that holds black, not the number of black pixels: at
        // least 10 of the 24 columns have to lie between its edges.
        QVERIFY(black.width() >= 10);
    }
};

// Creates the QApplication before the tests run, which QPixmap needs. The program's own
// application object is not set up here, so what these tests call has to work without it.
QTEST_MAIN(TstZoIcons)
#include "tst_zoicons.moc"
