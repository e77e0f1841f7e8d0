#pragma once

#include <QImage>
#include <array>

namespace plan {

// One kind the new-element dialog offers: its text key and icon index in
// the main window's image list. Row 0 makes a contour, every other a badge.
struct ElemKind {
    const char* key;
    int icon;
};

inline constexpr std::array<ElemKind, 14> kElemKinds = {{
    {"TNS_CONTOUR", 91},
    {"TNS_ELEMENT", 81},
    {"TNS_WINDOW", 82},
    {"TNS_DOOR", 83},
    {"TNS_BALCON", 84},
    {"TNS_CEILING", 85},
    {"TNS_WALL", 86},
    {"TNS_FLOOR", 90},
    {"TNS_ARC", 95},
    {"TNS_ELECTRIC", 87},
    {"TNS_WATER", 88},
    {"TNS_DRAIN", 89},
    {"TNS_STAIR", 97},
    {"TNS_PODIUM", 96},
}};

inline bool kindMakesContour(int row) {
    return row == 0;
}

// The 16 x 16 icon of an image-list index, drawn by the program itself: a
// framed tile whose colour and mark follow the index. Stands in wherever the
// window's image list is not at hand (the command-line tool, tests).
QImage planIcon(int index);

}  // namespace plan
