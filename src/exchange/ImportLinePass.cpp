#include "exchange/ImportLinePass.h"

#include "exchange/ImportF1File.h"
#include "exchange/ImportFieldCaptions.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportMessages.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace exchange {

void bindImportValue(Db::NativeStatement& st, int index, const ImportValue& v)
{
    switch (v.kind) {
    case ImportValue::Kind::Null:
        st.bindNull(index);
        break;
    case ImportValue::Kind::Text:
        st.bindText(index, v.text);
        break;
    case ImportValue::Kind::Integer:
        st.bindInt(index, v.number);
        break;
    }
}

void bindVariant(Db::NativeStatement& st, int index, const QVariant& v)
{
    if (v.isNull())
        st.bindNull(index);
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        st.bindInt(index, v.toLongLong());
    else
        st.bindText(index, v.toString());
}

namespace {

const QString& fieldAt(const QVector<QString>& fields, int i)
{
    static const QString none;
    return i < fields.size() ? fields[i] : none;
}

// The version a row gets from a file whose header names no day: it orders
// against none.
const QString kUnknownVersion = QStringLiteral("?");

// The column the office's correction of a fitting signs the row in.
const QString kOfficeSignature = QStringLiteral("EditPerson");

// Each column's default as its table declares it (none: Null), by the
// column's name in lower case.
QHash<QString, QVariant> columnDefaults(const QSqlDatabase& db, const QString& table)
{
    QHash<QString, QVariant> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return out;
    while (q.next()) {
        if (q.value(4).isNull())
            continue;
        // The expression comes from the shipped schema, not from a file.
        QSqlQuery v(db);
        if (v.exec(QStringLiteral("SELECT ") + q.value(4).toString()) && v.next())
            out.insert(q.value(1).toString().toLower(), v.value(0));
    }
    return out;
}

// A line whose values do not fit its layout is refused with its reason;
// a file with more than a few such lines is damaged and refused whole.
void refuseDamagedLine(ImportOutcome& out, QVector<qint64>& damaged, qint64 line, const LineFault& fault,
                       const ImportReaderInfo& info, const QString& fileName)
{
    ++out.malformed;
    ++out.refused;
    out.refusedNotes << lineFaultNote(line, fault, info);
    damaged << line;
    if (damaged.size() > kMostDamagedLines)
        throw ImportError(damagedFileMessage(fileName, damaged));
}

// A reader that passes over a refused row goes on only while the file's
// transaction stands: rows stored after a rollback would be a part of a
// file, logged as none of it.
void throwIfTransactionLost(const Db::NativeStatement& st, const Db::Error& e)
{
    // A full or unwritable disk refuses every row that follows: the file
    // is not imported, and the user is told why.
    if (e.diskFault())
        throw e;
    if (!st.inTransaction())
        throw ImportError(QStringLiteral("ฐานข้อมูลไม่สามารถบันทึกข้อมูลต่อได้ "
                                         "ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม\r\n")
                          + e.message());
}

// Runs a step that may fail on a row of its own; a reader that passes
// over such rows refuses the line and goes on. False: refused.
template <typename Step>
bool stepOrPassOver(const ImportReaderInfo& info, Db::NativeStatement& st, Step step)
{
    if (info.onError == ImportReaderInfo::OnError::Stop) {
        step();
        return true;
    }
    try {
        step();
        return true;
    } catch (const Db::Error& e) {
        st.reset();
        throwIfTransactionLost(st, e);
        return false;
    }
}

// Where a named column stands in a layout (-1: none).
int columnAt(const ImportLayout& layout, const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].column == name)
            return i;
    return -1;
}

} // namespace

// A line not taken, counted under its reason.
void countRefusal(ImportOutcome& out, ImportReason reason)
{
    ++out.refused;
    switch (reason) {
    case ImportReason::Older:
        ++out.older;
        break;
    case ImportReason::OtherUnit:
    case ImportReason::OtherYear:
        ++out.otherUnitOrYear;
        break;
    case ImportReason::SameFile:
        ++out.sameFile;
        break;
    // The rest refuse what the office holds already.
    case ImportReason::None:
    case ImportReason::Duplicate:
    case ImportReason::HeldAlready:
    case ImportReason::OfficeWithdrew:
    case ImportReason::OfficeCorrected:
    case ImportReason::FieldsKept:
    case ImportReason::LaterGrade:
    case ImportReason::Unordered:
        ++out.duplicate;
        break;
    }
}

ImportLinePass::ImportLinePass(const ImportReader& reader, const QSqlDatabase& target, const ImportRequest& request,
                               ImportOutcome& out)
    : m_reader(reader)
    , m_info(reader.info())
    , m_layouts(reader.layouts())
    , m_target(target)
    , m_request(request)
    , m_out(out)
    , m_unitCode(importLogUnitCode(request.fileName))
    , m_rewrite(m_info.onHeld != ImportReaderInfo::OnHeld::Refuse)
    , m_policy(m_rewrite ? HeldPolicy::LaterVersion : HeldPolicy::Refuse)
    , m_fileLayout(m_layouts)
    , m_severalRecords(m_rewrite && !m_info.recordMarks.isEmpty())
{
    const QStringList lookupColumns = m_info.keyColumns + m_info.keyColumnsWhenGiven;
    const QHash<QString, QVariant> defaults = columnDefaults(m_target, m_info.table);
    m_places.resize(size_t(m_layouts.size()));
    m_defaults.resize(size_t(m_layouts.size()));
    m_notCompared.resize(size_t(m_layouts.size()));
    for (int l = 0; l < m_layouts.size(); ++l) {
        const ImportLayout& layout = m_layouts[l];
        Places& p = m_places[size_t(l)];
        // Named once a layout: every column of every row compared asks.
        for (const ImportColumn& c : layout.columns)
            m_notCompared[size_t(l)].push_back(m_info.notCompared.contains(c.column) ? 1 : 0);
        for (const QString& k : lookupColumns) {
            const int at = columnAt(layout, k);
            if (at >= 0)
                p.key.push_back(at);
        }
        p.unit = columnAt(layout, m_info.unitColumn);
        p.pid = columnAt(layout, QStringLiteral("PID"));
        p.day = columnAt(layout, QStringLiteral("ExamDate"));
        p.grade = columnAt(layout, m_info.gradeColumn);
        p.yearDay = columnAt(layout, m_info.dayColumn);
        p.live = columnAt(layout, m_info.liveColumn);
        p.sentDay = columnAt(layout, QStringLiteral("ExportDate"));
        p.sendCount = columnAt(layout, QStringLiteral("ExportFlag"));
        p.editor = columnAt(layout, QStringLiteral("EditPerson"));
        for (const UnstoredField& u : layout.unstored)
            if (u.check == FieldCheck::ExportStamp && p.stampField < 0)
                p.stampField = u.field;
        for (const ImportColumn& c : layout.columns) {
            m_defaults[size_t(l)].push_back(defaults.value(c.column.toLower()));
            p.keptKey.push_back(UnitFileImport::rewriteKeeps(m_info, c.column) ? 1 : 0);
        }
    }
    // The citizen ID's field (the first key column's), the same in every layout.
    m_pidField = m_layouts.isEmpty() || m_places[0].key.empty() ? 0 : m_layouts[0].columns[m_places[0].key[0]].field;

    m_lookups.resize(size_t(m_layouts.size()));
    // A record of one key column, whose rows only its own lines write, is
    // looked up with the lines around it.
    // A person of several records has every row read with it.
    if (m_rewrite && m_info.keyColumns.size() == 1 && m_info.keyColumnsWhenGiven.isEmpty() && !m_info.chartOfGrade
        && m_info.gradesChartsOf.compare(m_info.table, Qt::CaseInsensitive) != 0)
        m_batches.resize(size_t(m_layouts.size()));
    if (m_severalRecords)
        m_fittingLog = std::make_unique<FittingLog>(m_target);
    m_inserts.resize(size_t(m_layouts.size()));
    m_rewrites.resize(size_t(m_layouts.size()));
    m_freshRewrites.resize(size_t(m_layouts.size()));
    if (!m_rewrite)
        m_refuseLookup = std::make_unique<Db::NativeStatement>(m_target, UnitFileImport::lookupSql(m_info));
    if (!m_info.nameOfPid.isEmpty())
        m_nameOfPid = std::make_unique<Db::NativeStatement>(m_target, m_info.nameOfPid);
    if (!m_info.gradesChartsOf.isEmpty())
        m_gradeCharts = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE %1 SET SchoolClass = ?1 WHERE PID = ?2 AND ExamDate IS ?3 "
                                     "AND coalesce(SchoolClass, '') = ''")
                          .arg(m_info.gradesChartsOf));
    // A chart's grade comes from its pupil's general history of that day,
    // read with the pupil.
    if (!m_info.personOf.isEmpty())
        m_persons = std::make_unique<HeldPersons>(m_target, m_info.personOf);
    if (m_rewrite) {
        Db::NativeStatement last(m_target, QStringLiteral("SELECT max(rowid) FROM %1").arg(m_info.table));
        if (last.step())
            m_lastRowidBefore = last.columnInt(0);
    }
}

void ImportLinePass::take(const QString& line, qint64 lineNumber)
{
    if (m_waitingCount == m_waiting.size())
        m_waiting.emplace_back();
    Waiting& w = m_waiting[m_waitingCount++];
    // The line's values against its layout: a line that lost fields or
    // gained one, or whose values do not fit their columns, would put
    // values into the wrong columns.
    m_reader.cut(line, w.fields);
    if (m_severalRecords)
        w.raw = line;
    w.layout = m_fileLayout.forLine(w.fields, w.fault, &w.values);
    w.number = lineNumber;
    askHeldRow(w);
    if (m_batches.empty() || m_waitingCount >= size_t(HeldRowBatch::kKeys))
        finish();
}

void ImportLinePass::finish()
{
    for (size_t l = 0; l < m_batches.size(); ++l) {
        HeldRowBatch* batch = m_batches[l].get();
        if (!batch || batch->asked() == 0)
            continue;
        std::vector<const Waiting*> askers(size_t(batch->asked()), nullptr);
        for (size_t i = 0; i < m_waitingCount; ++i)
            if (m_waiting[i].layout == int(l) && m_waiting[i].asked >= 0)
                askers[size_t(m_waiting[i].asked)] = &m_waiting[i];
        const auto compare = [&](int asked, const HeldRow& row, const Db::NativeStatement& st) {
            const Waiting* w = askers[size_t(asked)];
            return w ? likeness(w->layout, w->fields, w->values, row, st) : HeldRow::Likeness::Unknown;
        };
        if (!stepOrPassOver(m_info, batch->statement(), [&] { batch->read(compare); })) {
            // Each line then looks its record up alone.
            for (size_t i = 0; i < m_waitingCount; ++i)
                m_waiting[i].asked = -1;
        }
    }
    for (size_t i = 0; i < m_waitingCount; ++i)
        decide(m_waiting[i]);
    m_waitingCount = 0;
    for (auto& batch : m_batches)
        if (batch)
            batch->clear();
}

// Asks the batch for the line's held row, where it can answer.
void ImportLinePass::askHeldRow(Waiting& w)
{
    w.asked = -1;
    if (w.layout < 0 || m_batches.empty())
        return;
    const ImportValue& key = w.values[size_t(m_places[size_t(w.layout)].key.front())];
    if (key.kind != ImportValue::Kind::Text || !HeldRowBatch::canAsk(key.text))
        return;
    auto& batch = m_batches[size_t(w.layout)];
    if (!batch)
        batch = std::make_unique<HeldRowBatch>(
            m_target, UnitFileImport::batchLookupSql(m_info, m_layouts[w.layout], HeldRowBatch::kKeys),
            m_layouts[w.layout].columns.size(), m_severalRecords);
    w.asked = batch->ask(key.text);
}

// A line in its turn: refused where it did not fit its layout, else
// looked up, decided and written.
void ImportLinePass::decide(Waiting& w)
{
    std::swap(m_fields, w.fields);
    std::swap(m_values, w.values);
    std::swap(m_raw, w.raw);
    m_layout = w.layout;
    m_lineNumber = w.number;
    m_guessedRuns.clear();
    if (m_layout < 0)
        refuseDamagedLine(m_out, m_damagedLines, w.number, w.fault, m_info, m_request.fileName);
    else if (!lookUp(w.asked))
        noteRefused(); // the record cannot be looked up: not stored, refused
    else if (m_severalRecords)
        decideFitting();
    else
        decideLookedUp();
    // The line's buffers serve a later line.
    std::swap(m_fields, w.fields);
    std::swap(m_values, w.values);
    std::swap(m_raw, w.raw);
}

void ImportLinePass::decideLookedUp()
{
    HeldFacts held;
    LineFacts facts;
    gatherFacts(held, facts);
    const ImportVerdict verdict = decideImport(m_policy, held, facts);
    if (!isTaken(verdict.action)) {
        if (verdict.action == ImportAction::Keep)
            ++m_out.kept;
        else
            countRefusal(m_out, verdict.reason);
        note(verdict.reason, verdict.reason == ImportReason::OtherUnit ? held.otherUnit
                                 : verdict.reason == ImportReason::OtherYear ? held.otherYear
                                                                             : QString());
        if (verdict.reason == ImportReason::Duplicate)
            takeDuplicate(verdict);
        return;
    }
    if (verdict.action == ImportAction::Add && m_held) {
        // A new record beside the withdrawn one, which stays as it is.
        m_held = false;
        m_heldRow = nullptr;
    }
    write(verdict);
}

bool ImportLinePass::lineIsLive() const
{
    const int at = m_places[size_t(m_layout)].live;
    return at >= 0 && textAt(at).trimmed() == QLatin1String("1");
}

QString ImportLinePass::lineKey() const
{
    return textAt(m_places[size_t(m_layout)].key.front()).trimmed();
}

// A line that repeats its row is this file's line of the record, as a
// rewrite would be: a later line of the record in the file is refused.
// Of a newer version, the row takes that version and nothing else: its
// send marks stay, and no closed count opens again.
void ImportLinePass::takeDuplicate(const ImportVerdict& verdict)
{
    if (!m_held || !m_rewrite)
        return;
    if (verdict.action == ImportAction::MoveVersion) {
        if (!m_moveVersion)
            m_moveVersion = std::make_unique<Db::NativeStatement>(
                m_target, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                              .arg(m_info.table, Db::bracketed(m_info.versionColumn)));
        Db::NativeStatement& st = *m_moveVersion;
        st.bindText(1, m_fileVersion);
        st.bindInt(2, m_heldRow->rowid);
        if (!stepOrPassOver(m_info, st, [&] { st.step(); }))
            return;
        st.reset();
    }
    m_rowsOfThisFile.mark(m_heldRow->rowid);
}

void ImportLinePass::bindLookup(Db::NativeStatement& lookup)
{
    const Places& p = m_places[size_t(m_layout)];
    for (size_t k = 0; k < p.key.size(); ++k)
        bindImportValue(lookup, int(k) + 1, m_values[size_t(p.key[k])]);
    if (!m_info.chartOfGrade)
        return;
    const ImportValue none;
    const ImportValue& pid = p.pid >= 0 ? m_values[size_t(p.pid)] : none;
    const ImportValue& day = p.day >= 0 ? m_values[size_t(p.day)] : none;
    // The pupil's examination of that day is the chart's person.
    const QString pidText = pid.kind == ImportValue::Kind::Text ? pid.text.toString() : QString();
    const QString dayText = day.kind == ImportValue::Kind::Null ? QString() : importValueText(day);
    m_grade.clear();
    if (m_persons)
        m_person = m_persons->examinationOn(pidText, dayText, &m_grade);
    const int n = int(p.key.size());
    lookup.bindText(n + 1, m_grade);
    bindImportValue(lookup, n + 2, day);
}

Db::NativeStatement& ImportLinePass::lookupStatement()
{
    auto& st = m_lookups[size_t(m_layout)];
    if (!st)
        st = std::make_unique<Db::NativeStatement>(m_target, UnitFileImport::lookupSql(m_info, &m_layouts[m_layout]));
    return *st;
}

HeldRowBatch* ImportLinePass::batch()
{
    return m_batches.empty() ? nullptr : m_batches[size_t(m_layout)].get();
}

// Finds the held row of the line's record: the batch's answer, or a
// look-up of its own. False: the database refused the look-up.
bool ImportLinePass::lookUp(int asked)
{
    m_held = false;
    m_heldRow = nullptr;
    if (asked < 0)
        return lookUpAlone();
    if (m_severalRecords) {
        batch()->takeRowsOf(asked, m_personRows);
        return true;
    }
    m_heldRow = batch()->rowOf(asked);
    m_held = m_heldRow != nullptr;
    return true;
}

// The row a later version rewrites is the live one, so that a withdrawn
// row beside it is never the one; else the first.
bool ImportLinePass::lookUpAlone()
{
    if (!m_rewrite) {
        Db::NativeStatement& lookup = *m_refuseLookup;
        bindLookup(lookup);
        const bool ok = stepOrPassOver(m_info, lookup, [&] { m_held = lookup.step(); });
        if (ok)
            lookup.reset();
        return ok;
    }
    Db::NativeStatement& lookup = lookupStatement();
    bindLookup(lookup);
    const int columns = m_layouts[m_layout].columns.size();
    if (m_severalRecords) {
        m_personRows.clear();
        const bool read = stepOrPassOver(m_info, lookup, [&] {
            while (lookup.step()) {
                HeldRow& row = m_personRows.emplace_back();
                row.readFacts(lookup);
                row.settle(lookup, columns, HeldRow::Likeness::Unknown);
            }
        });
        lookup.reset();
        return read;
    }
    const bool ok = stepOrPassOver(m_info, lookup, [&] {
        while (lookup.step()) {
            if (m_held && !m_ownRow.isBehind(lookup.columnInt(8) != 0, lookup.columnInt(0)))
                continue;
            m_held = true;
            m_ownRow.readFacts(lookup);
            m_ownRow.settle(lookup, columns, likeness(m_layout, m_fields, m_values, m_ownRow, lookup));
        }
    });
    if (ok)
        lookup.reset();
    if (m_held)
        m_heldRow = &m_ownRow;
    return ok;
}

QString ImportLinePass::textAt(int column) const
{
    return column >= 0 ? importValueText(m_values[size_t(column)]) : QString();
}

// A column the comparison of a line with its row passes over: a send mark,
// or a field the line leaves empty where empty keeps the row's value.
bool ImportLinePass::comparedAway(int layout, const QVector<QString>& fields, int column) const
{
    const ImportColumn& c = m_layouts[layout].columns[column];
    return (c.onlyWhenNotEmpty && fieldAt(fields, c.field).isEmpty()) || m_notCompared[size_t(layout)][size_t(column)];
}

// Compares a line with its row as the look-up reads it, column by column
// up to the first that differs, so that the row's columns need not be
// kept. A row the office corrected is compared when the line is decided:
// the columns it changed are passed over, and its values kept for the
// merge.
HeldRow::Likeness ImportLinePass::likeness(int layout, const QVector<QString>& fields,
                                           const std::vector<ImportValue>& values, const HeldRow& row,
                                           const Db::NativeStatement& st) const
{
    if (row.corrected)
        return HeldRow::Likeness::Unknown;
    const int columns = m_layouts[layout].columns.size();
    for (int i = 0; i < columns; ++i) {
        if (comparedAway(layout, fields, i))
            continue;
        const std::optional<bool> same = HeldValues::sameAs(st.column(HeldRow::kFacts + i), values[size_t(i)]);
        if (!same)
            return HeldRow::Likeness::Unknown;
        if (!*same)
            return HeldRow::Likeness::Different;
    }
    return HeldRow::Likeness::Same;
}

// The columns whose values the office's correction of the row holds (none
// where it did not correct it), its signature with them.
QStringList ImportLinePass::officeColumnsOf(const HeldRow& row)
{
    QStringList out;
    if (!row.corrected)
        return out;
    for (const QString& name : row.officeFields.split(u',', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            out << name.trimmed();
    if (!out.isEmpty())
        out << kOfficeSignature;
    return out;
}

// What the decision looks at: the held row as the office has it, and the
// line's place against it.
void ImportLinePass::gatherFacts(HeldFacts& held, LineFacts& line)
{
    held.found = m_held;
    m_officeFields.clear();
    if (m_persons)
        checkPerson(held);
    if (!m_held || !m_rewrite)
        return;
    const Places& p = m_places[size_t(m_layout)];
    const HeldRow& row = *m_heldRow;
    // A person of several records holds several lines of one file.
    held.writtenByThisFile =
        !m_severalRecords && (row.rowid > m_lastRowidBefore || m_rowsOfThisFile.marked(row.rowid));
    held.officeWithdrew = row.withdrawn;
    held.officeCorrected = row.corrected;
    for (const QString& name : row.officeFields.split(u',', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            m_officeFields << name.trimmed();
    held.officeFieldsKnown = !m_officeFields.isEmpty();
    line.versionOrder = compareImportVersions(m_fileVersion, row.version);
    if (m_severalRecords) {
        // The office's correction signs the row: a line that differs only
        // there changes nothing, and a merge keeps the office's signature.
        if (row.corrected && held.officeFieldsKnown)
            m_officeFields << kOfficeSignature;
    }
    if (!lineOfRowsUnit(row)) {
        held.sameUnit = false;
        held.otherUnit = row.unit;
    }
    // The programme year of a record is that of its own day; a row without
    // one is of the year it was stored in.
    const int lineYear = p.yearDay >= 0 ? programmeYearOfDay(textAt(p.yearDay)) : 0;
    const int heldYear = lineYear != 0 ? programmeYearOfDay(row.day) : 0;
    if (heldYear != 0) {
        if (lineYear != heldYear) {
            held.sameYear = false;
            held.otherYear = QString::number(heldYear);
        }
    } else if (!m_info.yearColumn.isEmpty() && !row.year.isEmpty() && row.year != m_request.programmeYear) {
        held.sameYear = false;
        held.otherYear = row.year;
    }
    if (p.grade >= 0) {
        bool lineOk = false;
        bool heldOk = false;
        const int lineGrade = textAt(p.grade).trimmed().toInt(&lineOk);
        const int storedGrade = row.grade.toInt(&heldOk);
        if (lineOk && heldOk) {
            line.grade = lineGrade;
            held.grade = storedGrade;
        }
    }
    // The columns the office changed keep its values whatever the line
    // holds: a line that differs from the row only there changes nothing.
    if (row.likeness != HeldRow::Likeness::Unknown) {
        held.identical = row.likeness == HeldRow::Likeness::Same;
        return;
    }
    held.identical = row.values.size() == m_layouts[m_layout].columns.size();
    for (int i = 0; held.identical && i < row.values.size(); ++i)
        if (!comparedAway(m_layout, m_fields, i) && !row.values.sameAs(i, m_values[size_t(i)])
            && !(row.corrected && m_officeFields.contains(m_layouts[m_layout].columns[i].column, Qt::CaseInsensitive)))
            held.identical = false;
}

// A line of a child table is decided with its person: the person's unit,
// its withdrawal and its programme year stand for the line's.
void ImportLinePass::checkPerson(HeldFacts& held)
{
    const Places& p = m_places[size_t(m_layout)];
    const ImportValue& key = m_values[size_t(p.key.front())];
    // A pupil's lines follow one another: the person is looked up once.
    const QStringView pid = key.kind == ImportValue::Kind::Text ? key.text : QStringView();
    if (pid.isEmpty() || pid != m_person.pid)
        m_person = m_persons->find(pid);
    const HeldPerson& person = m_person;
    if (!person.found)
        return;
    if (p.yearDay >= 0) {
        const int lineYear = programmeYearOfDay(textAt(p.yearDay));
        const int personYear = programmeYearOfDay(person.day);
        if (lineYear != 0 && personYear != 0) {
            // A later year's line belongs to a later examination, whose
            // own general history decides it when it comes.
            if (lineYear > personYear)
                return;
            if (lineYear < personYear) {
                held.personOtherYear = true;
                held.otherYear = QString::number(personYear);
            }
        }
    }
    held.personWithdrawn = person.withdrawn;
    if (p.unit >= 0 && !person.unit.isEmpty() && !person.unit.endsWith(u'X', Qt::CaseInsensitive)) {
        QString lineUnit = textAt(p.unit).trimmed();
        if (lineUnit.isEmpty())
            lineUnit = m_unitCode;
        if (lineUnit.compare(person.unit, Qt::CaseInsensitive) != 0) {
            held.personOtherUnit = true;
            held.otherUnit = person.unit;
        }
    }
}

// The office's changed columns that hold back a different value of the
// unit's. A merge keeps the office's signature on a fitting too (EditPerson,
// which the correction sets and OfficeEditFields never names), but that is
// no value the office corrected: it is neither named nor counted.
QStringList ImportLinePass::keptFields(const ImportVerdict& verdict) const
{
    QStringList kept;
    if (verdict.action != ImportAction::Merge)
        return kept;
    const ImportLayout& layout = m_layouts[m_layout];
    const auto& held = m_heldRow->values;
    for (int i = 0; i < layout.columns.size() && i < held.size(); ++i) {
        const ImportColumn& c = layout.columns[i];
        if (!m_officeFields.contains(c.column, Qt::CaseInsensitive) || c.column == kOfficeSignature)
            continue;
        if (c.onlyWhenNotEmpty && fieldAt(m_fields, c.field).isEmpty())
            continue;
        if (!held.sameAs(i, m_values[size_t(i)]))
            kept << c.column;
    }
    return kept;
}

Db::NativeStatement& ImportLinePass::writeStatement(bool newExamination)
{
    auto& statements = !m_held ? m_inserts : newExamination ? m_freshRewrites : m_rewrites;
    auto& st = statements[size_t(m_layout)];
    if (!st) {
        const ImportLayout& layout = m_layouts[m_layout];
        st = std::make_unique<Db::NativeStatement>(m_target,
                                                   m_held ? UnitFileImport::rewriteSql(m_info, layout, newExamination)
                                                          : UnitFileImport::insertSql(m_info, layout));
    }
    return *st;
}

void ImportLinePass::write(const ImportVerdict& verdict)
{
    const QStringList kept = keptFields(verdict);
    const bool newExamination = verdict.action == ImportAction::NewExamination;
    const bool merge = verdict.action == ImportAction::Merge;
    Db::NativeStatement& st = writeStatement(newExamination);
    const ImportLayout& layout = m_layouts[m_layout];
    const auto& defaults = m_defaults[size_t(m_layout)];
    const std::vector<char>& keptKey = m_places[size_t(m_layout)].keptKey;
    int index = 1;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const ImportColumn& c = layout.columns[i];
        if (m_held && keptKey[size_t(i)])
            continue; // a rewrite keeps the key it was found by
        if (merge && i < m_heldRow->values.size() && m_officeFields.contains(c.column, Qt::CaseInsensitive)) {
            // The office's value stays.
            m_heldRow->values.bind(st, index, i);
        } else if (c.onlyWhenNotEmpty && fieldAt(m_fields, c.field).isEmpty()) {
            // Rewrite: Null keeps the stored value (COALESCE).
            if (m_held)
                st.bindNull(index);
            else
                bindVariant(st, index, defaults[size_t(i)]);
        } else {
            bindImportValue(st, index, m_values[size_t(i)]);
        }
        ++index;
    }
    if (!m_info.yearColumn.isEmpty())
        st.bindText(index++, m_request.programmeYear);
    if (m_info.chartOfGrade && !m_held) {
        if (m_grade.isEmpty())
            st.bindNull(index++);
        else
            st.bindText(index++, m_grade);
    }
    if (m_rewrite)
        st.bindText(index++, m_fileVersion.isEmpty() ? kUnknownVersion : m_fileVersion);
    if (m_held)
        st.bindInt(index, m_heldRow->rowid);
    if (!stepOrPassOver(m_info, st, [&] { st.step(); })) {
        // Not stored, so not counted as added.
        noteRefused();
        return;
    }
    // Every parameter is bound again by the next line.
    st.resetKeepingBindings();
    if (m_held && m_rewrite)
        m_rowsOfThisFile.mark(m_heldRow->rowid);
    countWritten(verdict, kept);
    gradeChartsOfPupil();
}

void ImportLinePass::countWritten(const ImportVerdict& verdict, const QStringList& keptFields)
{
    if (m_silent)
        return;
    if (!m_held) {
        ++m_out.added;
    } else if (!keptFields.isEmpty()) {
        ++m_out.merged;
        ++m_out.takenWithNote;
        note(verdict.reason, importFieldCaptions(m_info, keptFields).join(QStringLiteral(", ")));
    } else {
        ++m_out.rewritten;
        if (verdict.action == ImportAction::NewExamination || verdict.reason == ImportReason::Unordered) {
            ++m_out.takenWithNote;
            note(verdict.reason);
        }
    }
}

// The charts a D2 file brought before this pupil's general history take
// its grade.
void ImportLinePass::gradeChartsOfPupil()
{
    if (!m_gradeCharts)
        return;
    const Places& p = m_places[size_t(m_layout)];
    const QString lineGrade = textAt(p.grade).trimmed();
    if (lineGrade.isEmpty() || p.pid < 0 || m_values[size_t(p.pid)].kind == ImportValue::Kind::Null)
        return;
    m_gradeCharts->bindText(1, lineGrade);
    bindImportValue(*m_gradeCharts, 2, m_values[size_t(p.pid)]);
    if (p.day >= 0)
        bindImportValue(*m_gradeCharts, 3, m_values[size_t(p.day)]);
    else
        m_gradeCharts->bindNull(3);
    m_gradeCharts->step();
    m_gradeCharts->reset();
}

// Who the line is: the reader's note, or the name held for the citizen ID.
QString ImportLinePass::who()
{
    if (!m_nameOfPid)
        return m_reader.refusedNote(m_fields);
    const QString id = m_fields.value(m_pidField).trimmed();
    m_nameOfPid->bindText(1, id);
    const QString name = m_nameOfPid->step() ? m_nameOfPid->columnValue(0).toString().trimmed() : QString();
    m_nameOfPid->reset();
    return elderNameNote(id, name);
}

void ImportLinePass::note(ImportReason reason, const QString& detail)
{
    if (m_info.keyColumnsWhenGiven.isEmpty()) {
        m_out.refusedNotes << importNote(who(), reason, detail, reason == ImportReason::Unordered ? m_guessedRuns : QString());
        return;
    }
    // A pupil holds many plan items: the line and the fields it is known
    // by tell which.
    QList<std::pair<QString, QString>> given;
    const ImportLayout& layout = m_layouts[m_layout];
    for (const QString& name : m_info.keyColumnsWhenGiven) {
        const int at = columnAt(layout, name);
        const QString value = at >= 0 ? textAt(at).trimmed() : QString();
        if (!value.isEmpty())
            given.append({name, value});
    }
    m_out.refusedNotes << ImportMessages::itemNote(m_info, m_lineNumber, who(), reason, detail, given);
}

// A live line the replay gave a fitting's row the office withdrew, kept out
// of it: where the unit sent it for the first time it is a re-fit, not a
// correction (a correction says the day its row went), and the unit
// withdrew the fitting before it in a file the office has not imported
// (one of the line's own file would have come before it). The line waits,
// kept with the elder's lines, and a later replay takes it in.
bool ImportLinePass::waitsForFile(const ReplayLine& line, const HeldRow* row)
{
    return row && row->withdrawn && line.live && line.firstSend;
}

// Not taken yet, nor refused: counted apart and listed with what to do.
void ImportLinePass::noteWaiting()
{
    ++m_out.waiting;
    m_out.refusedNotes << ImportMessages::waitingNote(who());
}

// A line an earlier import kept waiting that stands in a row now.
void ImportLinePass::noteTakenAfterWait()
{
    ++m_out.takenWithNote;
    m_out.refusedNotes << ImportMessages::takenAfterWaitNote(who());
}

// A line the database would not look up or store: not taken.
void ImportLinePass::noteRefused()
{
    ++m_out.refused;
    ++m_out.notStored;
    m_out.refusedNotes << who();
}

} // namespace exchange
