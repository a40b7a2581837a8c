// Generated histories of a few elders at a unit and its office: fittings
// saved, corrected, deleted and made anew at the unit, its F2 runs (several
// a day, a day sent again, everything sent anew), the office's corrections,
// withdrawals and national F2 runs between imports. The files are imported
// in the order of sending, in every order of each day's files, and in
// random orders; each ending is compared with the order of sending, and
// what must never happen is checked in every order.
//
// SEALANT_MODEL_SEED (first seed), SEALANT_MODEL_HISTORIES (how many) and
// SEALANT_MODEL_ORDERS (random orders per history) and
// SEALANT_MODEL_DAY_ORDERS (orders of one day's files) widen the run;
// scripts/model-run.sh runs it long. One seed:
//   SEALANT_MODEL_SEED=17 SEALANT_MODEL_HISTORIES=1 build/tests/test_acrossparts
//     --gtest_filter='ElderlyFittingHistoryModel*'
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "FittingHistoryModel.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportF2File.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ExportResets.h"
#include "shell/StoredMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <random>

using namespace fittingmodel;

namespace {

const QString kUnit = QStringLiteral("10701");
const QString kOffice = QStringLiteral("8000X");
const QString kProvince = QStringLiteral("8000");
const QString kYear = QStringLiteral("2569");
const QDate kExamDay(2026, 12, 10);
const QDateTime kStart(QDate(2026, 12, 12), QTime(9, 0));
const QString kGuess = QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า");

struct Elder {
    QString pid;
    QString name;
    QString letter; // how a report names the elder
};
const Elder kElders[] = {
    {QStringLiteral("3100100777018"), QStringLiteral("นางสายใจ ดีงาม"), QStringLiteral("A")},
    {QStringLiteral("3100100777026"), QStringLiteral("นายสมปอง ใจดี"), QStringLiteral("B")},
    {QStringLiteral("3100100777034"), QStringLiteral("นางบุญมา สุขใจ"), QStringLiteral("C")},
};

QString letterOf(const QString& pid)
{
    for (const Elder& e : kElders)
        if (e.pid == pid)
            return e.letter;
    return pid;
}

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

quint64 envSeed(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 v = qgetenv(name).toULongLong(&ok);
    return ok ? v : fallback;
}

// The histories' program folders: in memory where the machine has it, as
// each history makes and drops a few dozen of them and every commit of a
// database on disk waits for the disk.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    auto dir = shm.isDir() && shm.isWritable()
        ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/sealant-model-XXXXXX"))
        : std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        dir = std::make_unique<QTemporaryDir>();
    return dir;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A line as a report shows it: elder, fitting, live or withdrawn, house
// number, disease, moo, inserted.
QString told(const FittingLine& l)
{
    return letterOf(l.pid()) + QLatin1Char(' ') + l.fitting() + (l.live() ? QStringLiteral(" live ") : QStringLiteral(" withdrawn "))
        + QStringList{l.value(QStringLiteral("AddressNo")), l.value(QStringLiteral("Disease")),
                      l.value(QStringLiteral("Moo")), l.value(QStringLiteral("Insert"))}
              .join(QLatin1Char('|'));
}

QString valuesOf(const QMap<QString, QString>& values)
{
    QStringList out;
    for (const QString& column : comparedColumns())
        out << values.value(column);
    return out.join(QLatin1Char('|'));
}

// What goes wrong, by kind (the classification of a run) and in detail.
struct Finding {
    QString kind;
    QString detail;
};

// The office's row of a fitting, as compared.
struct OfficeRow {
    QString pid;
    QString fitting;
    QMap<QString, QString> values;
    bool live = false;
    QString marks; // FlagEdit, NationalHeld, OfficeEditFields, EditPerson, DeletePerson
    QString shown() const
    {
        return fitting + (live ? QStringLiteral(" live ") : QStringLiteral(" withdrawn ")) + valuesOf(values);
    }
};

// Where an arrival order left the office and the nation.
struct OfficeEnd {
    QList<OfficeRow> rows;
    QMap<QString, QStringList> rowsOf;  // elder -> sorted shown rows
    QMap<QString, QStringList> marksOf; // elder -> sorted fitting and marks
    QList<FittingLine> national;        // every national line, in the order sent
    QMap<QString, QString> lastNational; // elder -> the last line, whole
    QSet<QString> guessed;               // elders with a line decided on a guess
    QStringList notes;
    QList<Finding> findings;
};

} // namespace

class ElderlyFittingHistoryModelTest : public ProgramFolderFixture {
protected:
    // ------------------------------------------------------------ the unit

    enum class Step { Fit, Correct, Delete, Run, SendDayAgain, SendAllAnew, NextDay, LaterToday, Mail,
                      OfficeCorrects, OfficeWithdraws, OfficeNational };

    Step pickStep(std::mt19937_64& rng) const
    {
        static const std::pair<Step, int> weights[] = {
            {Step::Fit, 6},          {Step::Correct, 5},     {Step::Delete, 4},      {Step::Run, 7},
            {Step::SendDayAgain, 2}, {Step::SendAllAnew, 1}, {Step::NextDay, 3},     {Step::LaterToday, 2},
            {Step::Mail, 5},         {Step::OfficeCorrects, 2}, {Step::OfficeWithdraws, 2}, {Step::OfficeNational, 3},
        };
        int total = 0;
        for (const auto& w : weights)
            total += w.second;
        int at = std::uniform_int_distribution<int>(0, total - 1)(rng);
        for (const auto& w : weights) {
            if (at < w.second)
                return w.first;
            at -= w.second;
        }
        return Step::Run;
    }

    // Plays a history's unit side on a fresh unit, records the files it
    // mails and the office's actions in between.
    History generate(quint64 seed)
    {
        History h;
        h.seed = seed;
        std::mt19937_64 rng(seed);
        const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const auto unitFolder = scratchFolder();
        const QTemporaryDir& unitDir = *unitFolder;
        prepareProgramFolder(unitDir.path());
        useInstallation(unitDir.path(), kUnit, kProvince, QStringLiteral("nurse1"));
        QDateTime now = kStart;
        Clock::setFixed(now);
        const int elders = 2 + pick(2);
        int fittings = 0;
        int edits = 0;
        int runs = 0;
        struct Unmailed {
            int run;
            QByteArray bytes;
            QString how;
            QDateTime at;
        };
        QList<Unmailed> unmailed;
        const DentureRecords unit;
        const auto say = [&](const QString& what) { h.steps << now.toString(QStringLiteral("d/M HH:mm ")) + what; };

        const auto sendF2 = [&](std::optional<QDate> day) {
            exchange::ElderlyExport run(mainDb(), controlDb(), QDir(unitDir.path()).filePath(QStringLiteral("ExportDenture")),
                                        QDir(unitDir.path()).filePath(QStringLiteral("ExportDentureHistory")));
            exchange::ElderlyExportOptions o;
            o.period = QString::number(runs + 1);
            o.exportDate = Clock::today();
            o.chosenDate = day;
            const QString name = run.runUnitF2(o).fileName;
            const QString how = day ? QStringLiteral("day %1 sent again").arg(day->toString(QStringLiteral("d/M")))
                                    : QStringLiteral("F2 run");
            if (name.isEmpty()) {
                say(how + QStringLiteral(": nothing to send"));
                return;
            }
            ++runs;
            const QByteArray bytes =
                readAll(QDir(unitDir.path()).filePath(QStringLiteral("ExportDenture/") + name));
            unmailed.append({runs, bytes, how, now});
            QStringList lines;
            for (const FittingLine& l : fittingLines(bytes))
                lines << told(l);
            say(QStringLiteral("unit: %1 #%2 %3 [%4]").arg(how).arg(runs).arg(name, lines.join(QStringLiteral("; "))));
        };
        const auto mail = [&] {
            const QDir sent(QDir(unitDir.path()).filePath(QStringLiteral("ExportDenture")));
            QStringList names;
            for (const Unmailed& u : unmailed) {
                QString name;
                for (const QString& entry : sent.entryList(QDir::Files))
                    if (readAll(sent.filePath(entry)) == u.bytes)
                        name = entry;
                h.files.append({name, u.bytes, u.run, u.how, u.at});
                names << QStringLiteral("#%1 as %2").arg(u.run).arg(name);
            }
            unmailed.clear();
            say(QStringLiteral("unit mails ") + names.join(QStringLiteral(", ")));
        };
        const auto office = [&](OfficeDoes does, int e) {
            OfficeAction a;
            a.does = does;
            a.at = now;
            a.filesBefore = int(h.files.size());
            if (does != OfficeDoes::NationalRun) {
                const auto target = SendingOrderReplay::of(h).liveFitting(kElders[e].pid);
                if (!target)
                    return;
                a.pid = kElders[e].pid;
                a.fitting = *target;
                if (does == OfficeDoes::Correct) {
                    ++edits;
                    a.column = pick(2) ? QStringLiteral("Moo") : QStringLiteral("Disease");
                    a.value = a.column == QLatin1String("Moo") ? QString::number(10 + edits)
                                                               : QStringLiteral("ความดัน %1").arg(edits);
                }
            }
            h.actions.append(a);
            switch (does) {
            case OfficeDoes::Correct:
                say(QStringLiteral("office corrects %1 %2: %3 = %4").arg(kElders[e].letter, a.fitting, a.column, a.value));
                break;
            case OfficeDoes::Withdraw:
                say(QStringLiteral("office withdraws %1 %2").arg(kElders[e].letter, a.fitting));
                break;
            case OfficeDoes::NationalRun:
                say(QStringLiteral("office's national F2 run"));
                break;
            }
        };

        const int steps = 16 + pick(20);
        for (int i = 0; i < steps; ++i) {
            const int e = pick(elders);
            const Elder& elder = kElders[e];
            const std::optional<DentureCase> live = unit.liveCase(elder.pid);
            switch (pickStep(rng)) {
            case Step::Fit: {
                if (live)
                    break;
                ++fittings;
                DentureCase c = acrossparts::sampleFitting(elder.pid, elder.name, kUnit);
                c.dentistInsertCode = QStringLiteral("6%1").arg(fittings, 4, 10, QLatin1Char('0'));
                c.insertDate = kExamDay.addDays(fittings % 3);
                c.inserted = pick(2) == 1;
                c.addressNo = QStringLiteral("%1/1").arg(fittings);
                EXPECT_TRUE(DentureRecords::stored(unit.add(c, acrossparts::sampleChart(), DentureRecords::current())));
                h.pidOfFitting[c.dentistInsertCode.toString()] = elder.pid;
                say(QStringLiteral("unit fits %1 %2%3").arg(elder.letter, c.dentistInsertCode.toString(),
                                                            c.inserted ? QStringLiteral(" inserted") : QString()));
                break;
            }
            case Step::Correct: {
                if (!live)
                    break;
                DentureCase c = *live;
                ++edits;
                QString what;
                switch (pick(3)) {
                case 0:
                    c.addressNo = QStringLiteral("%1/%2").arg(edits).arg(edits + 1);
                    what = QStringLiteral("house number ") + c.addressNo.toString();
                    break;
                case 1:
                    c.disease = QStringLiteral("เบาหวาน %1").arg(edits);
                    what = QStringLiteral("disease ") + c.disease.toString();
                    break;
                default:
                    c.inserted = !c.inserted;
                    what = c.inserted ? QStringLiteral("inserted") : QStringLiteral("not inserted");
                    break;
                }
                const DentureChart chart = unit.liveChart(elder.pid).value_or(acrossparts::sampleChart());
                EXPECT_TRUE(DentureRecords::stored(unit.correct(c, chart, DentureRecords::current())));
                say(QStringLiteral("unit corrects %1 %2: %3").arg(elder.letter, c.dentistInsertCode.toString(), what));
                break;
            }
            case Step::Delete:
                if (!live)
                    break;
                unit.remove(elder.pid, DentureRecords::current());
                say(QStringLiteral("unit deletes %1 %2").arg(elder.letter, live->dentistInsertCode.toString()));
                break;
            case Step::Run:
                sendF2(std::nullopt);
                break;
            case Step::SendDayAgain: {
                const QList<QSqlRecord> days = Db::rows(
                    controlDb(), QStringLiteral("SELECT DISTINCT substr(ExportDate, 1, 10) AS d FROM GeneralHistoryInsert "
                                                "WHERE FlagDelete = '1' AND ExportDate IS NOT NULL ORDER BY d"));
                if (days.isEmpty())
                    break;
                const QString day = days.at(pick(int(days.size()))).value(0).toString();
                sendF2(QDate::fromString(day, Qt::ISODate));
                break;
            }
            case Step::SendAllAnew:
                ExportResets::resetElderlyExportMarks(controlDb());
                say(QStringLiteral("unit: ส่งออกข้อมูลใหม่ทั้งหมด (every mark set back to unsent)"));
                break;
            case Step::NextDay:
                now = QDateTime(now.date().addDays(1), QTime(9, 0));
                Clock::setFixed(now);
                break;
            case Step::LaterToday:
                now = now.addSecs(3600);
                Clock::setFixed(now);
                break;
            case Step::Mail:
                if (!unmailed.isEmpty())
                    mail();
                break;
            case Step::OfficeCorrects:
                office(OfficeDoes::Correct, e);
                break;
            case Step::OfficeWithdraws:
                office(OfficeDoes::Withdraw, e);
                break;
            case Step::OfficeNational:
                office(OfficeDoes::NationalRun, e);
                break;
            }
        }
        // Everything left goes and is mailed.
        sendF2(std::nullopt);
        if (!unmailed.isEmpty())
            mail();
        h.end = now.addSecs(1800);
        for (const QSqlRecord& r : Db::rows(controlDb(), QStringLiteral("SELECT * FROM GeneralHistoryInsert ORDER BY rowid"))) {
            QStringList values{r.value(QStringLiteral("PID")).toString()};
            for (const QString& column : comparedColumns())
                values << r.value(column).toString();
            values << r.value(QStringLiteral("FlagDelete")).toString();
            h.unitRows[r.value(QStringLiteral("DentistInsertCode")).toString()] = values;
        }
        Db::closeAll();
        return h;
    }

    // ------------------------------------------------------------ the office

    QList<OfficeRow> officeRows() const
    {
        QList<OfficeRow> out;
        for (const QSqlRecord& r : Db::rows(controlDb(), QStringLiteral("SELECT * FROM GeneralHistoryInsert ORDER BY rowid"))) {
            OfficeRow row;
            row.pid = r.value(QStringLiteral("PID")).toString();
            row.fitting = r.value(QStringLiteral("DentistInsertCode")).toString();
            for (const QString& column : comparedColumns())
                row.values[column] = r.value(column).toString();
            row.live = r.value(QStringLiteral("FlagDelete")).toString() == QLatin1String("1");
            QStringList marks;
            for (const char* column : {"FlagEdit", "NationalHeld", "OfficeEditFields", "EditPerson", "DeletePerson"}) {
                const QVariant v = r.value(QLatin1String(column));
                marks << (v.isNull() ? QStringLiteral("null") : v.toString());
            }
            // A unit's EditPerson is a mark of the line that first brought
            // the values (the reset for sending everything anew writes "0"
            // there); the office's signature of its correction is compared,
            // its withdrawal signs DeletePerson instead.
            QStringList officeFields =
                r.value(QStringLiteral("OfficeEditFields")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
            officeFields.removeAll(QStringLiteral("FlagDelete"));
            if (officeFields.isEmpty())
                marks[3].clear();
            // Passed on once or for good: either way the nation holds the
            // values (a late line that changes nothing sends nothing again,
            // where the order of sending rewrote the row and back).
            if (marks[0] == StoredMarks::FlagEdit::done())
                marks[0] = StoredMarks::FlagEdit::sent();
            row.marks = marks.join(QLatin1Char('|'));
            out << row;
        }
        return out;
    }

    void checkOneLiveRow(OfficeEnd& end, const QString& after) const
    {
        for (const QSqlRecord& r : Db::rows(controlDb(), QStringLiteral("SELECT PID, group_concat(DentistInsertCode) FROM "
                                                                        "GeneralHistoryInsert WHERE FlagDelete = '1' "
                                                                        "GROUP BY PID HAVING count(*) > 1")))
            end.findings.append({QStringLiteral("two live rows of one elder"),
                                 QStringLiteral("%1 live %2 after %3")
                                     .arg(letterOf(r.value(0).toString()), r.value(1).toString(), after)});
    }

    void nationalRun(OfficeEnd& end, const QSet<QString>& officeWithdrew, QSet<QString>& heldLive,
                     QSet<QString>& toldWithdrawn) const
    {
        for (const QStringList& pieces : acrossparts::nationalF2Lines(mainDb(), controlDb(), m_office, kOffice)) {
            const FittingLine l{pieces};
            end.national << l;
            if (l.live()) {
                if (officeWithdrew.contains(l.fitting()))
                    end.findings.append({QStringLiteral("a fitting the office withdrew sent live to the nation"),
                                         told(l)});
                heldLive.insert(l.fitting());
            } else {
                if (toldWithdrawn.contains(l.fitting()))
                    end.findings.append({QStringLiteral("a withdrawal told to the nation twice"), told(l)});
                else if (!heldLive.contains(l.fitting()))
                    end.findings.append({QStringLiteral("a withdrawal told of a fitting the nation never held"),
                                         told(l)});
                toldWithdrawn.insert(l.fitting());
            }
        }
    }

    // The office's side of a history, its files arriving in that order, on
    // a fresh office.
    OfficeEnd arrive(const History& h, const Arrival& arrival)
    {
        OfficeEnd end;
        const auto officeDir = scratchFolder();
        m_office = officeDir->path();
        prepareProgramFolder(m_office);
        QDir(m_office).mkpath(QStringLiteral("Import"));
        useInstallation(m_office, kOffice, kProvince, QStringLiteral("officer1"));
        QSet<QString> officeWithdrew;
        QSet<QString> heldLive;
        QSet<QString> toldWithdrawn;
        const DentureRecords office(DentureRecords::provincialCorrection());
        for (int s = 0; s < arrival.size(); ++s) {
            const bool last = s == h.actions.size();
            Clock::setFixed(last ? h.end : h.actions[s].at);
            for (int index : arrival[s]) {
                const SentFile& file = h.files[index];
                try {
                    const exchange::ImportOutcome out = acrossparts::importReceived(
                        exchange::ImportF2File(), mainDb(), controlDb(), m_office, file.name, file.bytes, kYear);
                    for (const QString& note : out.refusedNotes) {
                        end.notes << QStringLiteral("#%1 %2: %3").arg(file.run).arg(file.name, note);
                        if (note.contains(kGuess))
                            for (const Elder& e : kElders)
                                if (note.contains(e.name))
                                    end.guessed.insert(e.pid);
                    }
                } catch (const exchange::ImportError& e) {
                    end.findings.append({QStringLiteral("a file refused whole"),
                                         QStringLiteral("#%1 %2: %3").arg(file.run).arg(file.name, e.message())});
                }
            }
            // Between two of its files a unit's withdrawal may still be on
            // its way; once the stretch's files are in, when the office acts
            // on them, an elder has one live fitting.
            checkOneLiveRow(end, last ? QStringLiteral("the last file") : QStringLiteral("the files before the office's action"));
            if (last)
                break;
            const OfficeAction& a = h.actions[s];
            if (a.does == OfficeDoes::NationalRun) {
                nationalRun(end, officeWithdrew, heldLive, toldWithdrawn);
                continue;
            }
            const std::optional<DentureCase> live = office.liveCase(a.pid);
            const QString found = live ? live->dentistInsertCode.toString() : QStringLiteral("none");
            if (found != a.fitting) {
                end.findings.append({QStringLiteral("the office's live fitting is another at its action"),
                                     QStringLiteral("%1: the office acts on %2, holds %3 live")
                                         .arg(letterOf(a.pid), a.fitting, found)});
                continue;
            }
            if (a.does == OfficeDoes::Withdraw) {
                EXPECT_TRUE(office.withdraw(a.pid, DentureRecords::current()));
                officeWithdrew.insert(a.fitting);
            } else {
                DentureCase changed = *live;
                if (a.column == QLatin1String("Moo"))
                    changed.moo = a.value;
                else
                    changed.disease = a.value;
                const DentureChart chart = office.liveChart(a.pid).value_or(DentureChart());
                const DentureRecords::Shown shown{*live, chart};
                EXPECT_TRUE(DentureRecords::stored(office.correct(changed, chart, DentureRecords::current(), &shown)));
            }
            checkOneLiveRow(end, QStringLiteral("the office's action"));
        }
        nationalRun(end, officeWithdrew, heldLive, toldWithdrawn);
        end.rows = officeRows();
        for (const OfficeRow& r : end.rows) {
            end.rowsOf[r.pid] << r.shown();
            end.marksOf[r.pid] << r.fitting + QLatin1Char(' ') + r.marks;
        }
        for (QStringList& l : end.rowsOf)
            l.sort();
        for (QStringList& l : end.marksOf)
            l.sort();
        for (const FittingLine& l : end.national) {
            // The unit's send count and day are its send marks, which the
            // office takes from the line that first brought a version.
            QStringList compared = l.fields;
            compared[37].clear();
            compared[38].clear();
            // So are the EditPerson and EditDate a unit's line carried,
            // which an empty field of a later line leaves as they were (the
            // office's own signature is compared with its rows).
            compared[47].clear();
            compared[49].clear();
            // The office's own send mark, day and stamp say when the nation
            // was told, not what it holds.
            compared[45].clear();
            compared[51].clear();
            compared[52].clear();
            end.lastNational[l.pid()] = compared.join(QLatin1Char('@'));
        }
        checkEnding(h, end, officeWithdrew);
        Db::closeAll();
        m_office.clear();
        return end;
    }

    // What no arrival order may leave.
    static void checkEnding(const History& h, OfficeEnd& end, const QSet<QString>& officeWithdrew)
    {
        for (auto it = h.unitRows.cbegin(); it != h.unitRows.cend(); ++it) {
            const bool unitLive = it->last() == QLatin1String("1");
            QList<OfficeRow> held;
            for (const OfficeRow& r : end.rows)
                if (r.fitting == it.key())
                    held << r;
            const QString who = letterOf(it->first()) + QLatin1Char(' ') + it.key();
            if (held.isEmpty()) {
                end.findings.append({QStringLiteral("a fitting the unit holds missing at the office"), who});
                continue;
            }
            if (held.size() > 1)
                end.findings.append({QStringLiteral("one fitting in several rows at the office"), who});
            for (const OfficeRow& r : held) {
                if (unitLive && !r.live && !officeWithdrew.contains(it.key()))
                    end.findings.append({QStringLiteral("a live fitting withdrawn at the office without its withdrawal"),
                                         who});
                if (!unitLive && r.live)
                    end.findings.append({QStringLiteral("a fitting the unit withdrew live at the office"), who});
            }
        }
        for (const OfficeRow& r : end.rows)
            if (r.live && !h.unitRows.contains(r.fitting))
                end.findings.append({QStringLiteral("a fitting the unit does not hold live at the office"),
                                     letterOf(r.pid) + QLatin1Char(' ') + r.fitting});
        // The nation ends holding what the office holds.
        for (const Elder& e : kElders) {
            const OfficeRow* live = nullptr;
            for (const OfficeRow& r : end.rows)
                if (r.pid == e.pid && r.live)
                    live = &r;
            const QString last = end.lastNational.value(e.pid);
            const FittingLine line{last.split(QLatin1Char('@'))};
            QString wrong;
            if (live && (last.isEmpty() || !line.live() || line.fitting() != live->fitting))
                wrong = QStringLiteral("office holds %1, the nation's last line: %2")
                            .arg(live->shown(), last.isEmpty() ? QStringLiteral("none") : told(line));
            else if (live) {
                for (const QString& column : comparedColumns())
                    if (line.value(column) != live->values.value(column))
                        wrong = QStringLiteral("office holds %1, the nation's last line: %2").arg(live->shown(), told(line));
            } else if (!last.isEmpty() && line.live())
                wrong = QStringLiteral("office holds none live, the nation's last line: ") + told(line);
            if (!wrong.isEmpty())
                end.findings.append({QStringLiteral("the nation ends holding other than the office"),
                                     e.letter + QStringLiteral(": ") + wrong});
        }
    }

    // The order of sending against the unit's lines replayed in that
    // order; and the unit's rows against what it sent.
    static QList<Finding> checkReference(const History& h, const OfficeEnd& end)
    {
        QList<Finding> out;
        const SendingOrderReplay expected = SendingOrderReplay::of(h);
        for (auto it = expected.fittings().cbegin(); it != expected.fittings().cend(); ++it) {
            QString row = QStringLiteral("none");
            const OfficeRow* found = nullptr;
            for (const OfficeRow& r : end.rows)
                if (r.fitting == it.key()) {
                    found = &r;
                    row = r.shown();
                }
            const QString want = it.key() + (it->live ? QStringLiteral(" live ") : QStringLiteral(" withdrawn "))
                + valuesOf(it->values);
            const bool same = found && found->live == it->live
                && (it->officeWithdrew || valuesOf(found->values) == valuesOf(it->values));
            if (!same)
                out.append({QStringLiteral("the order of sending leaves the office other than its lines replayed"),
                            QStringLiteral("%1: replayed %2, office %3").arg(letterOf(it->pid), want, row)});
        }
        History unitOnly = h;
        unitOnly.actions.clear();
        const SendingOrderReplay sent = SendingOrderReplay::of(unitOnly);
        for (auto it = sent.fittings().cbegin(); it != sent.fittings().cend(); ++it) {
            const QStringList unitRow = h.unitRows.value(it.key());
            const bool unitLive = unitRow.value(unitRow.size() - 1) == QLatin1String("1");
            if (unitRow.isEmpty() || unitLive != it->live)
                out.append({QStringLiteral("the unit's rows differ from the lines it sent"),
                            QStringLiteral("%1 %2: sent %3, the unit holds %4")
                                .arg(letterOf(it->pid), it.key(), it->live ? QStringLiteral("live") : QStringLiteral("withdrawn"),
                                     unitRow.isEmpty() ? QStringLiteral("no row") : unitLive ? QStringLiteral("live")
                                                                                           : QStringLiteral("withdrawn"))});
        }
        return out;
    }

    // An arrival order against the order of sending: the same, or, where
    // the files cannot tell the order, each elder that differs listed.
    static QList<Finding> compare(const OfficeEnd& reference, const OfficeEnd& end, bool orderable)
    {
        QList<Finding> out;
        for (const Elder& e : kElders) {
            QStringList what;
            if (end.rowsOf.value(e.pid) != reference.rowsOf.value(e.pid))
                what << QStringLiteral("rows: sent order [%1], this order [%2]")
                            .arg(reference.rowsOf.value(e.pid).join(QStringLiteral("; ")),
                                 end.rowsOf.value(e.pid).join(QStringLiteral("; ")));
            else if (end.marksOf.value(e.pid) != reference.marksOf.value(e.pid))
                what << QStringLiteral("marks: sent order [%1], this order [%2]")
                            .arg(reference.marksOf.value(e.pid).join(QStringLiteral("; ")),
                                 end.marksOf.value(e.pid).join(QStringLiteral("; ")));
            if (end.lastNational.value(e.pid) != reference.lastNational.value(e.pid)) {
                const auto shown = [](const QString& l) {
                    return l.isEmpty() ? QStringLiteral("none") : told(FittingLine{l.split(QLatin1Char('@'))});
                };
                const QStringList a = reference.lastNational.value(e.pid).split(QLatin1Char('@'));
                const QStringList b = end.lastNational.value(e.pid).split(QLatin1Char('@'));
                QStringList places;
                for (int i = 0; a.size() > 1 && b.size() > 1 && i < std::max(a.size(), b.size()); ++i)
                    if (a.value(i) != b.value(i))
                        places << QStringLiteral("%1: %2/%3").arg(i).arg(a.value(i), b.value(i));
                what << QStringLiteral("nation's last line: sent order %1, this order %2 (places %3)")
                            .arg(shown(reference.lastNational.value(e.pid)), shown(end.lastNational.value(e.pid)),
                                 places.join(QStringLiteral(", ")));
            }
            if (what.isEmpty() || (!orderable && end.guessed.contains(e.pid)))
                continue;
            const QString kind = orderable ? QStringLiteral("an order the files tell ends other than the order of sending")
                                           : QStringLiteral("a guessed order ends otherwise, its lines not listed");
            out.append({kind, e.letter + QStringLiteral(": ") + what.join(QStringLiteral(" / "))});
        }
        return out;
    }

    static QString arrivalText(const History& h, const Arrival& a)
    {
        QStringList parts;
        for (const QList<int>& part : a) {
            QStringList names;
            for (int i : part)
                names << QStringLiteral("#%1").arg(h.files[i].run);
            parts << QLatin1Char('[') + names.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        return parts.join(QStringLiteral(" office acts "));
    }

    static std::string report(const History& h, const Arrival& a, bool orderable, const OfficeEnd& reference,
                              const OfficeEnd& end, const QList<Finding>& findings)
    {
        QString out = QStringLiteral("seed %1 (SEALANT_MODEL_SEED=%1 SEALANT_MODEL_HISTORIES=1)\n").arg(h.seed);
        out += QStringLiteral("history:\n");
        for (const QString& s : h.steps)
            out += QStringLiteral("  ") + s + QLatin1Char('\n');
        out += QStringLiteral("files sent, in the order mailed:\n");
        for (const SentFile& f : h.files)
            out += QStringLiteral("  #%1 %2 at %3 mailed as %4 (version %5)\n")
                       .arg(f.run)
                       .arg(f.how, f.at.toString(QStringLiteral("d/M HH:mm")), f.name, f.version());
        out += QStringLiteral("arrival order: %1 (%2)\n")
                   .arg(arrivalText(h, a), orderable ? QStringLiteral("the files tell the order")
                                                     : QStringLiteral("some files cannot be ordered"));
        out += QStringLiteral("lines listed:\n");
        for (const QString& n : end.notes)
            out += QStringLiteral("  ") + n + QLatin1Char('\n');
        out += QStringLiteral("found:\n");
        for (const Finding& f : findings)
            out += QStringLiteral("  %1: %2\n").arg(f.kind, f.detail);
        out += QStringLiteral("the office's rows (fitting, live, house number|disease|moo|insert):\n");
        for (const Elder& e : kElders) {
            if (!reference.rowsOf.contains(e.pid) && !end.rowsOf.contains(e.pid))
                continue;
            out += QStringLiteral("  %1 order of sending: %2\n").arg(e.letter, reference.rowsOf.value(e.pid).join(QStringLiteral("; ")));
            if (&reference != &end)
                out += QStringLiteral("  %1 this order:       %2\n").arg(e.letter, end.rowsOf.value(e.pid).join(QStringLiteral("; ")));
        }
        out += QStringLiteral("the nation was told, in order:\n");
        for (const FittingLine& l : end.national)
            out += QStringLiteral("  ") + told(l) + QLatin1Char('\n');
        return out.toStdString();
    }

    QString m_office;
};

TEST_F(ElderlyFittingHistoryModelTest, EveryArrivalOrderEndsAsTheOrderOfSendingAndNeverLosesOrRevivesAFitting)
{
    const int histories = envNumber("SEALANT_MODEL_HISTORIES", 12);
    const quint64 first = envSeed("SEALANT_MODEL_SEED", 1);
    const int randomOrders = envNumber("SEALANT_MODEL_ORDERS", 3);
    const int dayOrders = envNumber("SEALANT_MODEL_DAY_ORDERS", 24);
    const bool everyReport = qEnvironmentVariableIsSet("SEALANT_MODEL_VERBOSE");
    qint64 orders = 0;
    QList<quint64> failing;
    QMap<QString, QList<quint64>> kinds;
    QMap<QString, int> orderKinds; // how often, over all orders
    for (quint64 seed = first; seed < first + quint64(histories); ++seed) {
        const History h = generate(seed);
        std::mt19937_64 rng(seed * 7919 + 1);
        const QList<Arrival> tried = arrivalOrders(h, randomOrders, dayOrders, rng);
        std::optional<OfficeEnd> reference;
        bool reported = false;
        QSet<QString> seedKinds;
        for (const Arrival& a : tried) {
            ++orders;
            const bool orderable = filesCanBeOrdered(h, a);
            OfficeEnd end = arrive(h, a);
            QList<Finding> findings = end.findings;
            if (!reference) {
                findings += checkReference(h, end);
                reference = end;
            } else {
                findings += compare(*reference, end, orderable);
            }
            for (const Finding& f : findings)
                ++orderKinds[f.kind];
            if (findings.isEmpty())
                continue;
            for (const Finding& f : findings)
                seedKinds.insert(f.kind);
            if (!reported && (everyReport || failing.size() < 3))
                std::cout << report(h, a, orderable, *reference, end, findings) << std::endl;
            reported = true;
        }
        if (!seedKinds.isEmpty()) {
            failing << seed;
            for (const QString& k : seedKinds)
                kinds[k] << seed;
        }
    }
    QString summary = QStringLiteral("fitting history model: %1 histories from seed %2, %3 arrival orders, %4 failing\n")
                          .arg(histories)
                          .arg(first)
                          .arg(orders)
                          .arg(failing.size());
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        QStringList seeds;
        for (quint64 s : *it)
            seeds << QString::number(s);
        summary += QStringLiteral("  %1 (%2 times): seeds %3\n")
                       .arg(it.key())
                       .arg(orderKinds.value(it.key()))
                       .arg(seeds.join(QLatin1Char(' ')));
    }
    std::cout << summary.toStdString() << std::flush;
    EXPECT_TRUE(failing.isEmpty()) << summary.toStdString();
}
