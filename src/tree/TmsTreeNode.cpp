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

namespace {

// A title as it is compared: case folded, and "ё" taken as "е" so that it
// stands in its place of the alphabet rather than after "я".
QString sortKey(const QString& title) {
    QString key = title.toCaseFolded();
    key.replace(QChar(0x0451), QChar(0x0435));
    return key;
}

}  // namespace

bool TmsTreeNode::lessThan(std::int32_t typeA, const QString& titleA, std::int32_t typeB,
                           const QString& titleB) {
    if (typeA != typeB)
        return typeA < typeB;
    const int byKey = QString::compare(sortKey(titleA), sortKey(titleB), Qt::CaseSensitive);
    if (byKey != 0)
        return byKey < 0;
    return QString::compare(titleA, titleB, Qt::CaseSensitive) < 0;  // a stable tie-break
}

bool TmsTreeNode::operator<(const QTreeWidgetItem& other) const {
    if (other.type() != kItemType)
        return QTreeWidgetItem::operator<(other);
    const auto& o = static_cast<const TmsTreeNode&>(other);
    return lessThan(Type, text(0), o.Type, o.text(0));
}

}  // namespace tree
