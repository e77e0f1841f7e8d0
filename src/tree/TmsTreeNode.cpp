#include "tree/TmsTreeNode.h"

namespace tree {

TmsTreeNode::TmsTreeNode(std::int32_t id, std::int32_t type, std::int32_t ownerId,
                         const QString& title)
    : QTreeWidgetItem(kItemType), ID(id), Type(type), OwnerID(ownerId), storedTitle(title) {
    setText(0, title);
    setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

bool TmsTreeNode::contains(const QTreeWidgetItem* other) const {
    for (const QTreeWidgetItem* p = other; p; p = p->parent()) {
        if (p == this)
            return true;
    }
    return false;
}

bool TmsTreeNode::lessThan(std::int32_t typeA, const QString& titleA, std::int32_t typeB,
                           const QString& titleB) {
    if (typeA != typeB)
        return typeA < typeB;
    const int byCase = QString::compare(titleA, titleB, Qt::CaseInsensitive);
    if (byCase != 0)
        return byCase < 0;
    return QString::compare(titleA, titleB, Qt::CaseSensitive) < 0;  // a stable tie-break
}

bool TmsTreeNode::operator<(const QTreeWidgetItem& other) const {
    if (other.type() != kItemType)
        return QTreeWidgetItem::operator<(other);
    const auto& o = static_cast<const TmsTreeNode&>(other);
    return lessThan(Type, text(0), o.Type, o.text(0));
}

}  // namespace tree
