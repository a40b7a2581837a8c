// The examination indicators over a province's year: per pupil one general
// history and one examination, 20 units, codes spread over the caries-free,
// permanent and primary sets. Times every scope (the province, one unit, one school of each kind), and
// prints the peak memory of the process (seeding included) before and
// after the counting.
// Usage: IndicatorBench [pupils] [--try-indexes]   (default 100000)
// With --try-indexes the two scopes are timed again after adding candidate
// indexes on the unit code, to see whether they pay.
#include "support/ProcessMeter.h"
#include "platform/Database.h"
#include "review/ExamIndicators.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <random>

namespace {

// Units are drawn as random() % kUnits, so they run from 0 to 19. measure() asks for unit 7 by
// number, so this must stay above 7.
constexpr int kUnits = 20;
// Seeding builds the column list, the placeholders and the bound marks by walking this array, so
// its order ties each mark to its tooth column.
constexpr int kTeeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                          38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};

// Counts from one and pads to four digits: unit 7 becomes "10008".
QString unitCode(int i)
{
    return QStringLiteral("1%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

void seed(const QSqlDatabase& db, int pupils)
{
    // The fixed seed gives the same pupils on each run, so timings and indicator texts can be
    // compared. An added or removed draw shifts all the values after it.
    std::mt19937 random(2554);
    // Mostly sound or sealed teeth, some decay, primary letters in front.
    const char* permanent[] = {"0", "0", "0", "0", "5", "5", "8", "1", "2", "3", "4", "6", "9"};
    const char* primary[] = {"A", "A", "A", "F", "B", "C", "D", "E", "G", "0", "0", "1"};
    // A third of the pupils have no caries experience at all.
    const char* healthy[] = {"0", "0", "0", "5", "8", "A", "F"};
    const char* grades[] = {"1", "3", "6"};

    // One transaction spans both tables' inserts; otherwise SQLite would commit each row by itself
    // and the seeding would take far longer.
    Db::Transaction tx(db);
    QSqlQuery general(db);
    general.prepare(QStringLiteral(
        "INSERT INTO GeneralHistory (PID, Cup_Code, School, SchoolClass, years, Scaling, Filling, Extraction, "
        "[16], [26], [36], [46], PatientName, FlagDelete) VALUES (?, ?, ?, ?, '2554', ?, ?, ?, ?, ?, ?, ?, "
        "'ด.ช. ทดสอบ นามสกุลยาว', '1')"));
    // Each tooth adds a piece such as ", [18]" and ", ?". The brackets are needed because SQL
    // would read a bare 18 as a number, not a column name.
    QString columns;
    QString marks;
    for (int tooth : kTeeth) {
        columns += QStringLiteral(", [%1]").arg(tooth);
        marks += QStringLiteral(", ?");
    }
    QSqlQuery tooth(db);
    tooth.prepare(QStringLiteral("INSERT INTO ToothExamination (PID, Cup_Code, years, SchoolClass, ExamDate%1) "
                                 "VALUES (?, ?, '2554', ?, '2011-06-01'%2)")
                      .arg(columns, marks));
    auto run = [](QSqlQuery& q) {
        if (!q.exec())
            throw Db::Error(QStringLiteral("seed failed"));
    };
    for (int i = 0; i < pupils; ++i) {
        // Thirteen digits, the same in both tables: pupil 42 is "1000000000042".
        const QString pid = QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'));
        const int unit = int(random() % kUnits);
        const QString grade = QLatin1String(grades[random() % 3]);
        // Binding is by position, so these calls must follow the order of the question marks
        // above. Executing the query starts the positions over for the next pupil.
        general.addBindValue(pid);
        general.addBindValue(unitCode(unit));
        // Eight schools per unit, numbered 0 to 7, with the unit in the name, so no two units
        // share a school.
        general.addBindValue(QStringLiteral("โรงเรียนที่ %1-%2").arg(unit).arg(random() % 8));
        general.addBindValue(grade);
        general.addBindValue(int(random() % 4 == 0));
        general.addBindValue(int(random() % 3));
        general.addBindValue(int(random() % 6 == 0));
        for (int m = 0; m < 4; ++m)
            general.addBindValue(QString::number(random() % 3));
        run(general);

        tooth.addBindValue(pid);
        tooth.addBindValue(unitCode(unit));
        tooth.addBindValue(grade);
        // Drawn once per pupil, not per tooth, so that a whole mouth comes from the healthy set.
        const bool free = random() % 3 == 0;
        for (int t : kTeeth) {
            const bool front = t % 10 <= 5;
            // Positions 1 to 5 count as front: 15 does, 16 does not. About half of the front teeth
            // get a primary code. The divisors 7, 12 and 13 are the array lengths and must change
            // with them.
            tooth.addBindValue(QLatin1String(free               ? healthy[random() % 7]
                                             : front && random() % 2 ? primary[random() % 12]
                                                                     : permanent[random() % 13]));
        }
        run(tooth);
    }
    tx.commit();
}

qint64 timeScope(const QSqlDatabase& db, const ExamIndicators::Scope& scope, QStringList* texts)
{
    QElapsedTimer timer;
    timer.start();
    *texts = ExamIndicators::compute(db, scope, ExamIndicators::Grade::Any, QStringLiteral("2554"));
    return timer.elapsed();
}

void measure(const QSqlDatabase& db, const char* label)
{
    using Kind = ExamIndicators::ScopeKind;
    // Must match the name seed() builds for unit 7, school 3; otherwise the school scopes would
    // count no pupils.
    const QString school = QStringLiteral("โรงเรียนที่ 7-3");
    const struct {
        const char* name;
        ExamIndicators::Scope scope;
    } scopes[] = {
        {"province", {Kind::Province, {}, {}}},
        {"one unit of the province", {Kind::ProvinceUnit, unitCode(7), {}}},
        {"one school of the province", {Kind::ProvinceSchool, {}, school}},
        {"a unit's own pupils", {Kind::Unit, unitCode(7), {}}},
        {"one school of a unit", {Kind::UnitSchool, unitCode(7), school}},
    };
    for (const auto& s : scopes) {
        QStringList texts;
        const qint64 ms = timeScope(db, s.scope, &texts);
        // The texts are printed beside the time so that runs can be checked for equal results,
        // with and without the indexes.
        std::printf("%s: %s %lld ms  [%s]\n", label, s.name, static_cast<long long>(ms), qPrintable(texts.join(' ')));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int pupils = 100000;
    bool tryIndexes = false;
    for (int i = 1; i < argc; ++i) {
        // Anything but the switch is taken as the pupil count; text that is no number becomes 0.
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--try-indexes"))
            tryIndexes = true;
        else
            pupils = arg.toInt();
    }

    QTemporaryDir dir;
    QFile::copy(QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(QStringLiteral("SystemConfig")),
                QDir(dir.path()).filePath(QStringLiteral("SystemConfig")));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        seed(db, pupils);
        std::printf("pupils %d in %d units: seeding %lld ms, peak %ld kB\n", pupils, kUnits,
                    static_cast<long long>(timer.elapsed()), peakKb());
        measure(db, "first run");
        measure(db, "again");
        // A peak never falls, so this differs from the earlier figure only if counting needed more
        // memory than seeding.
        std::printf("peak after counting %ld kB\n", peakKb());
        if (tryIndexes) {
            Db::exec(db, QStringLiteral("CREATE INDEX bench_te_cup ON ToothExamination (Cup_Code)"));
            Db::exec(db, QStringLiteral("CREATE INDEX bench_gh_cup ON GeneralHistory (Cup_Code, years)"));
            // Run after the indexes exist, so that SQLite's planner has statistics on them when
            // choosing a plan.
            Db::exec(db, QStringLiteral("ANALYZE"));
            measure(db, "with unit-code indexes");
        }
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // The temporary folder is deleted when main returns, so the connections are closed before
    // that.
    Db::closeAll();
    return 0;
}
