/*
 * Gives the object tree's four commands their icons from the given style, then puts them on the
 * tool bar and at the end of the menu. Either target may be null and is then skipped.
 */
#include "app/TreeCommands.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "tree/ObjectTree.h"

namespace app {

void placeTreeCommands(tree::ObjectTree& objectTree, QToolBar* bar, QMenu* menu,
                       const QStyle* style) {
    objectTree.AddNode()->setIcon(style->standardIcon(QStyle::SP_FileDialogNewFolder));
    objectTree.AddObject()->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    objectTree.RenameNode()->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    objectTree.DelNode()->setIcon(style->standardIcon(QStyle::SP_TrashIcon));
    if (bar) {
        // The bar is cleared first, so a repeated call shows only this tree's add-folder,
        // add-object and delete commands; rename goes only to the menu.
        bar->clear();
        bar->addAction(objectTree.AddNode());
        bar->addAction(objectTree.AddObject());
        bar->addAction(objectTree.DelNode());
    }
    if (menu) {
        // One separator before the tree's part of the menu, made once.
        const QString separatorName = QStringLiteral("TreeCommandsSeparator");
        // The separator is recognised by its object name, so repeated calls never add a second
        // one.
        bool separated = false;
        for (QAction* a : menu->actions()) {
            separated = separated || a->objectName() == separatorName;
        }
        if (!separated) {
            menu->addSeparator()->setObjectName(separatorName);
        }
        menu->addAction(objectTree.AddNode());
        menu->addAction(objectTree.AddObject());
        menu->addAction(objectTree.RenameNode());
        menu->addAction(objectTree.DelNode());
    }
}

}  // namespace app
