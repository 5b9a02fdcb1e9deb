/*
 * Maps icon numbers to the application style's standard icons, and builds push buttons that carry
 * one of them; both functions share the kImages table.
 */
#include "common/documents/ui/image_list.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace common {

QIcon mainImage(int index) {
    // A position in the table is the icon number callers pass; 1 and 14 map to the same pixmap.
    static const QStyle::StandardPixmap kImages[] = {
        QStyle::SP_FileDialogContentsView,  // 0 search
        QStyle::SP_FileDialogNewFolder,     // 1
        QStyle::SP_FileDialogDetailedView,  // 2
        QStyle::SP_DialogResetButton,       // 3 clear a list
        QStyle::SP_FileDialogListView,      // 4
        QStyle::SP_BrowserReload,           // 5
        QStyle::SP_LineEditClearButton,     // 6 clear a query list
        QStyle::SP_DialogApplyButton,       // 7
        QStyle::SP_DialogCancelButton,      // 8
        QStyle::SP_DialogHelpButton,        // 9
        QStyle::SP_FileDialogInfoView,      // 10
        QStyle::SP_DialogOpenButton,        // 11 open
        QStyle::SP_DialogSaveButton,        // 12 save
        QStyle::SP_FileIcon,                // 13
        QStyle::SP_FileDialogNewFolder,     // 14 add
        QStyle::SP_TrashIcon,               // 15 remove
        QStyle::SP_DirIcon,                 // 16
        QStyle::SP_DirOpenIcon,             // 17 add a folder
        QStyle::SP_ArrowForward,            // 18 next
        QStyle::SP_ArrowBack,               // 19 previous
        QStyle::SP_ArrowUp,                 // 20
        QStyle::SP_ArrowDown,               // 21
        QStyle::SP_MessageBoxInformation,   // 22
    };
    // A number outside 0..22 gives a null icon instead of reading past the table.
    if (index < 0 || index >= int(std::size(kImages))) return QIcon();
    return QApplication::style()->standardIcon(kImages[index]);
}

QPushButton *imageButton(const QString &name, const QString &caption, int image, QWidget *parent) {
    // An out-of-range image number leaves the button without an icon.
    auto *button = new QPushButton(mainImage(image), caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace common
