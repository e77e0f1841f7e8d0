#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Dataset.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace plan {

// The element rows of the explication sheet come from the view ExplicView: the
// fixed columns of each element and its posting, and one column "ext<d>" per
// dimension d in use by any element of any object, holding the sum of the
// element's values in that dimension.

// The fixed select of the element rows, before the dimension columns go in.
extern const char* const kExplicViewSelect;

// The text of ExplicView for the dimensions in use now: one grouped query over
// the measurements (a measurement without a dimension gives the column ext0).
std::string explicViewText(db::SqlRunner& runner);

// The fields the element grid shows, besides the "ext" columns.
const std::vector<std::string>& explicShownFields();
bool isExtField(std::string_view field);
// The dimension of an "ext" field ("ext14" gives 14); -1 for another field.
int extDimention(std::string_view field);

// Display labels of the element rows: the fixed fields by text key, each "ext"
// field "parameter,dimension" of its dimension (empty when it has none), in
// field order after the fixed ones.
using ExplicCaptions = std::vector<std::pair<std::string, QString>>;
ExplicCaptions explicCaptions(const data::Dataset& view, db::SqlRunner& runner,
                              const db::Texts& texts);
// Sets them as the fields' display labels (an empty label shows the field name
// there; the grid's titles take the captions themselves).
void setExplicCaptions(data::Dataset& view, const ExplicCaptions& captions);

}  // namespace plan
