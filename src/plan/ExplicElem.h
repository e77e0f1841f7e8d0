#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace plan {

// Colours of the handles drawn around the vertices of a selected or edited element.
inline constexpr QRgb kHandleRed = 0xFFFF0000;
inline constexpr QRgb kHandleGreen = 0xFF008000;

// An element of an object's plan: the in-memory side of one row of
// Explication. Elements never touch the database; they tell the editor
// through three events. An element is owned by the editor's list and freed
// with `delete`; its destructor fires OnDelete after its points are gone.
class TElem {
public:
    using Event = std::function<void(TElem&)>;

    TElem();
    virtual ~TElem();
    TElem(const TElem&) = delete;
    TElem& operator=(const TElem&) = delete;

    bool Editing = false;   // being drawn: clicks add vertices (contours only)
    bool Selected = false;  // the selected one: its vertices show handles
    Event OnComplete;       // editing ended, or a modified element lost the selection
    Event OnDelete;         // fired by the destructor
    Event OnSelect;         // fired whenever Selected is set
    QPoint LabelPos;        // caption position, recomputed on demand
    bool Modified = false;  // changed and not yet stored
    QString ImageFile;      // full path of an attached picture, or empty
    int ID = 0;             // ID_ExplicElem; 0 while not stored
    int X = 50;             // anchor
    int Y = 50;
    QString Name;
    QString Kind;
    std::vector<QPoint> Points;  // vertices (contour) or picture corners (badge)
    bool Cycled = true;          // closed by an edge from the last vertex to the first

    virtual void SetEditing(bool value);
    virtual void SetSelected(bool value);
    // Draws the element on the plan's canvas.
    virtual void Draw(QPainter& canvas);
    // "TLitShape" or "TBadge": the class name stored with the row.
    virtual const char* ClassName() const = 0;

    // The caption's top-left for a caption `nameWidth` pixels wide (stored in
    // LabelPos): left = minX + (maxX - minX - w) / 2 truncated toward zero,
    // top = maxY + 5. Without points LabelPos is left as it was.
    QPoint LabelPosition(int nameWidth);
    QPoint LabelPosition(const QFontMetrics& metrics);
    // Shifts every point by the anchor's move, then takes the new anchor.
    void MoveTo(int newX, int newY);
    // Index of the point nearest to (x, y) (Euclidean; the first wins ties);
    // none when there are no points.
    std::optional<int> NearestIndex(int x, int y) const;
    std::optional<QPoint> NearestPoint(int x, int y) const;
    // Near in the editor's sense: the nearest point lies strictly within
    // `tolerance` in both axes.
    bool IsNear(int x, int y, int tolerance) const;

protected:
    void fire(const Event& event);
};

// A contour: a polyline of vertices placed by the user, closed when Cycled.
class TLitShape : public TElem {
public:
    int SelPoint = -1;  // vertex being placed or dragged, -1 for none

    void SetEditing(bool value) override;
    void Draw(QPainter& canvas) override;
    const char* ClassName() const override { return "TLitShape"; }
};

// A marker: a 16 x 16 icon with the element's name under it.
class TBadge : public TElem {
public:
    TBadge();
    QImage Picture;
    int PicIndex = 0;

    void SetEditing(bool value) override;
    void Draw(QPainter& canvas) override;
    const char* ClassName() const override { return "TBadge"; }
    // Copies the icon and appends its four corners from the anchor.
    virtual void SetPicture(const QImage& bitmap);
    virtual void SetPicIndex(int index) { PicIndex = index; }
};

// A handle around (x, y): a 7 x 7 square, white inside, with a 2-pixel outline.
void drawHandle(QPainter& canvas, int x, int y, QRgb outline);

}  // namespace plan
