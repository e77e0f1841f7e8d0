#pragma once

#include "legacy/MemorySource.h"

namespace legacybench {

// A generated older file: `objects` objects under one folder, `postings`
// postings with a work each (spread over the objects), the currencies.
legacy::MemorySource postingsSource(int objects, int postings);

}  // namespace legacybench
