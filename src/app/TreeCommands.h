#pragma once

class QMenu;
class QStyle;
class QToolBar;

namespace tree {
class ObjectTree;
}

namespace app {

// Puts the object tree's commands (add folder, add object, rename, delete) on the
// tree's tool bar and at the end of a menu of the window, with their icons. Called
// each time the tree's handler is made; the commands of an earlier handler left
// with it.
void placeTreeCommands(tree::ObjectTree& objectTree, QToolBar* bar, QMenu* menu,
                       const QStyle* style);

}  // namespace app
