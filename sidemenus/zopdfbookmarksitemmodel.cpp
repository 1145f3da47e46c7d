// The bookmarks panel's tree data.
#include "sidemenus/zopdfbookmarksitemmodel.h"

#include "engine_ext/fpdf_zobookmark.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdflibrary.h"

#include <QBrush>
#include <QMutexLocker>

// Paints the bookmark tree from live engine data: the handle kept in an item is looked up at each
// colour or font request, and rows without a handle fall back to the stored data. The four fonts
// prepared here are shared by the rows. Drops go through the base model, wrapped in two signals
// that let a listener act before and after it.
ZoPDFBookmarksItemModel::ZoPDFBookmarksItemModel(QObject *p_parent) : QStandardItemModel(p_parent)
{
    fonts[1].setItalic(true);
    fonts[2].setBold(true);
    fonts[3].setBold(true);
    fonts[3].setItalic(true);
}

ZoPDFBookmarksItemModel::~ZoPDFBookmarksItemModel() = default;

QVariant ZoPDFBookmarksItemModel::data(const QModelIndex &p_index, int p_role) const
{
    if (p_index.isValid() && (p_role == Qt::ForegroundRole || p_role == Qt::FontRole)) {
        auto bookmark = variantToHandle<FPDF_BOOKMARK>(QStandardItemModel::data(p_index, ZoPDFItemHandles::HandleRole));
        if (bookmark) {
            if (p_role == Qt::ForegroundRole)
                return QBrush(ZoPDFBookmarkHelper::color(bookmark));
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // The clamp keeps the array access in range: a style of 7 picks fonts[3], and -1 picks
            // fonts[0].
            return fonts[qBound(0, FPDFBookmark_GetStyle(bookmark), 3)];
        }
    }
    return QStandardItemModel::data(p_index, p_role);
}

bool ZoPDFBookmarksItemModel::dropMimeData(const QMimeData *p_data, Qt::DropAction p_action, int p_row, int p_column,
                                           const QModelIndex &p_parent)
{
    // Emitted while the dragged rows still stand in their old places, so p_row and p_parent still
    // match the tree.
    emit sPreDropMimeData(p_data, p_action, p_row, p_column, p_parent);
    const bool result = QStandardItemModel::dropMimeData(p_data, p_action, p_row, p_column, p_parent);
    emit sPostDropMimeData(p_data, p_action, p_row, p_column, p_parent);
    return result;
}

Qt::DropActions ZoPDFBookmarksItemModel::supportedDropActions() const
{
    return Qt::MoveAction;
}
