// Until the segment-tree report lands, nothing is written into the report.
#include "bridge/SegmentManager.h"

namespace KavloHoops {

void SegmentManager::GetSegmentReport(const long long&, KavloCore::AReport&) {}

} // namespace KavloHoops
