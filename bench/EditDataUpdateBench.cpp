// The provincial correction window's database work on an office database of
// 100,000 pupils with 300,000 sealings: the look-up and load of one pupil
// (general history, chart of the grade, sealings, the panel's earlier
// sealing), the dentist's look-up by licence number (used and unused), and
// the delete of one pupil. Each is timed as the median of 21 runs.
// Usage: EditDataUpdateBench [pupils]
#include "support/PupilGenerator.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "viviroz/SealantRecords.h"
#include "viviroz/VivirozDeletion.h"
#include "viviroz/VivirozRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(const std::function<void(int)>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        run(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

QString pidOf(int i)
{
    return QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PupilSet set;
    set.pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), dir.filePath(QStringLiteral("SystemConfig")));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();
    ProjectYear = set.years;
    const QSqlDatabase db = Db::connection(SystemConfigConnection);
    generatePupils(db, set);
    std::printf("pupils %d, sealings %d\n", set.pupils,
                Db::scalar(db, QStringLiteral("SELECT count(*) FROM VivirozHistory"))->toInt());

    const double load = median([&](int i) {
        const QString pid = pidOf(set.pupils / 2 + i);
        const auto row = VivirozRecords().liveGeneralHistory(pid);
        VivirozRecords().liveToothExamination(pid, row->value(QStringLiteral("SchoolClass")).toString());
        VivirozRecords().liveSealings(pid);
        SealantRecords().earlierSealing(pid);
        SealantRecords().installationClinic();
    });
    const double used = median([&](int) { SealantRecords().dentistOfLicence(QStringLiteral("ท.1234")); });
    const double unused = median([&](int) { SealantRecords().dentistOfLicence(QStringLiteral("99999")); });
    const VivirozDeletion deletion(VivirozDeletion::Scope::provincialOffice());
    const double removal = median([&](int i) {
        const QString pid = pidOf(set.pupils / 3 + i);
        deletion.deleteChild(pid, deletion.tablesFound(pid));
    });
    std::printf("  look-up and load of one pupil  %7.2f ms\n", load);
    std::printf("  licence look-up, used          %7.2f ms\n", used);
    std::printf("  licence look-up, never used    %7.2f ms\n", unused);
    std::printf("  delete of one pupil            %7.2f ms\n", removal);
    return 0;
}
