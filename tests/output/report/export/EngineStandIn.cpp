// Until the report engine's PDF and picture writers are part of the build, the export
// by extension links against these; the tests of .pdf and .jpg are skipped then.
#include "output/report/ReportEngine.h"

namespace report {

bool writePdf(const LaidOutReport&, const QString&) {
    return false;
}

QStringList writeJpegPages(const LaidOutReport&, const QString&, int) {
    return {};
}

}  // namespace report
