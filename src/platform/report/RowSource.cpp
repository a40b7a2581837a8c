/*
 * Walks a whole row source in blocks through read(), so that one block of rows is held at a time.
 */
#include "platform/report/RowSource.h"

namespace Rpt {

void RowSource::scan(const std::function<void(int, const QVariantList&)>& take) const
{
    const int n = count();
    // With 600 rows the reads ask for 256, 256 and 88.
    constexpr int block = 256;
    for (int first = 0; first < n; first += block) {
        const QList<QVariantList> rows = read(first, qMin(block, n - first));
        for (int i = 0; i < rows.size(); ++i)
            take(first + i, rows.at(i));
    }
}

} // namespace Rpt
