// The figure every benchmark reports of its repeated measures: the median, which one slow moment
// of the machine does not move. Plain C++, for the Windows side of the link's benchmark too.
#pragma once

#include <algorithm>
#include <vector>

// The middle value of `values` once sorted; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
