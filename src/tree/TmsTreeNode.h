#pragma once

#include <QTreeWidgetItem>
#include <cstdint>

namespace tree {

// A node of the object tree with its record: the row's ID, Type (0 folder,
// 1 object) and OwnerID, kept as 32-bit integers.
class TmsTreeNode : public QTreeWidgetItem {
public:
    static constexpr int kItemType = QTreeWidgetItem::UserType + 1;

    TmsTreeNode(std::int32_t id, std::int32_t type, std::int32_t ownerId, const QString& title);

    std::int32_t ID;
    std::int32_t Type;
    std::int32_t OwnerID;
    int ImageIndex = -1;  // from the tree's IconIndexes; the selected image is the same
    QString storedTitle;  // the title as last read or written, to tell a rename

    bool isFolder() const { return Type == 0; }
    TmsTreeNode* parentNode() const { return static_cast<TmsTreeNode*>(parent()); }
    TmsTreeNode* childNode(int i) const { return static_cast<TmsTreeNode*>(child(i)); }
    // True when `other` is this node or lies below it.
    bool contains(const QTreeWidgetItem* other) const;

    // The order of the tree: folders before objects, then titles compared
    // without regard to case.
    bool operator<(const QTreeWidgetItem& other) const override;
    static bool lessThan(std::int32_t typeA, const QString& titleA, std::int32_t typeB,
                         const QString& titleB);
};

}  // namespace tree
