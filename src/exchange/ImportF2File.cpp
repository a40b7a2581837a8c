#include "exchange/ImportF2File.h"

#include "exchange/ImportF1File.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exchange {
namespace {

using T = ColumnType;

// Places 0 to 38, the same in every layout but the one without `Insert`.
QVector<ImportColumn> leadingColumns(bool withInsert)
{
    QVector<ImportColumn> c{
        // What the denture window asks for before a save: the ID, the
        // name, the day, the fitting dentist's licence and name, the clinic
        // and the kind of claim; its codes and boxes as it stores them.
        {"PID", 0, T::Text, false, FieldCheck::CitizenId, true},
        {"Name", 1, T::Text, false, FieldCheck::ByType, true},
        {"Sex", 2, T::Text, false, FieldCheck::Gender},
        {"Age", 3, T::Text, false, FieldCheck::ByType, false, 2},
        {"ExamDate", 4, T::Date, false, FieldCheck::ByType, true},
        {"Insert", 5, T::Text, false, FieldCheck::InsertMark},
        {"Disease", 6, T::Text},
        {"AddressNo", 7, T::Text},
        {"Moo", 8, T::Text},
        {"Soi", 9, T::Text},
        {"Road", 10, T::Text},
        {"Amphur", 11, T::Text},
        {"Tambon", 12, T::Text},
        {"Province", 13, T::Text},
        {"PostCode", 14, T::Text, false, FieldCheck::ByType, false, 5},
        {"DentistName", 15, T::Text},
        {"DentistCode", 16, T::Text},
        {"DentureStatusUpper", 17, T::Text, false, FieldCheck::DentureCode},
        {"DentureStatusLower", 18, T::Text, false, FieldCheck::DentureCode},
        {"DentureDuration", 19, T::Text, false, FieldCheck::ByType, false, 2},
        {"DentureNeedUpper", 20, T::Text, false, FieldCheck::DentureCode},
        {"DentureNeedLower", 21, T::Text, false, FieldCheck::DentureCode},
        {"Scaling", 22, T::Text, false, FieldCheck::Tick},
        {"Filling", 23, T::Text},
        {"Extraction", 24, T::Text},
        {"OralSurgery", 25, T::Text, false, FieldCheck::Tick},
        {"DentureType", 26, T::Text, false, FieldCheck::TickedCodes},
        {"Advise", 27, T::Text, false, FieldCheck::Tick},
        {"Budget", 28, T::Text},
        {"ImpressionDate", 29, T::Date, true},
        {"InsertDate", 30, T::Date},
        {"DentistInsertCode", 31, T::Text, false, FieldCheck::ByType, true},
        {"DentistInsertName", 32, T::Text, false, FieldCheck::ByType, true},
        // The window stamps the unit's code, which the user may type over
        // (a hospital's code): stored trimmed, as the window saves it.
        {"Cup_CodeInsert", 33, T::TrimmedText, false, FieldCheck::ByType, true},
        {"ClinicNameInsert", 34, T::Text, false, FieldCheck::ByType, true},
        {"RecordDate", 35, T::Date, true},
        {"RefundType", 36, T::Text, false, FieldCheck::TickedCodes, true},
        {"ExportFlag", 37, T::SentCount},
        {"ExportDate", 38, T::Date, true},
    };
    if (!withInsert) {
        c.removeAt(5);
        for (ImportColumn& col : c)
            if (col.field > 5)
                --col.field;
    }
    return c;
}

ImportLayout layout(int pieces, bool withInsert, int flagDelete, int deletePerson, int editPerson, int editDate)
{
    ImportLayout l{pieces, pieces, leadingColumns(withInsert), {}};
    l.columns += {
        // Live "1" or withdrawn "0": every row holds one.
        {"FlagDelete", flagDelete, T::Text, false, FieldCheck::DeleteMark, true},
        {"DeletePerson", deletePerson, T::Text},
        {"EditPerson", editPerson, T::Text},
        {"EditDate", editDate, T::Date, true},
    };
    return l;
}

} // namespace

void splitF2Line(QStringView line, QVector<QString>& pieces)
{
    const QStringView s = trimmedBlanks(line);
    qsizetype n = 0;
    // The strings already in the list are reused: a file's lines allocate
    // nothing once the first has been cut. A string kept elsewhere is
    // shared, so it is copied before it is written.
    const auto put = [&](QStringView piece) {
        if (n == pieces.size())
            pieces.append(QString());
        QString& slot = pieces[n++];
        if (piece.isEmpty()) {
            slot = piece.toString();
            return;
        }
        // A field of a file's column mostly keeps its length line to line.
        if (slot.size() != piece.size())
            slot.resize(piece.size());
        std::copy(piece.begin(), piece.end(), slot.data());
    };
    const char16_t* const text = s.utf16();
    const qsizetype size = s.size();
    qsizetype start = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units a step: a line is a few hundred, its cuts some fifty.
    const __m128i atSign = _mm_set1_epi16(short(u'@'));
    for (; size - i >= 8; i += 8) {
        // Two bits a unit: each "@" clears two.
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), atSign)));
        for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
            const qsizetype at = i + std::countr_zero(mask) / 2;
            put(s.sliced(start, at - start));
            start = at + 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (text[i] == u'@') {
            put(s.sliced(start, i - start));
            start = i + 1;
        }
    }
    put(s.sliced(start));
    pieces.resize(n);
}

const ImportReaderInfo& ImportF2File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        r.skipRule = ImportReaderInfo::SkipRule::F;
        r.target = ImportReaderInfo::Target::SystemControl;
        r.onError = ImportReaderInfo::OnError::Stop;
        r.onHeld = ImportReaderInfo::OnHeld::Rewrite;
        r.liveColumn = QStringLiteral("FlagDelete");
        // A rewritten row goes to the office's next run again. An earlier
        // build's correction left "0" (or "5" once passed on, where no
        // insertion did); the import writes "0" only on a row it versions.
        r.unitColumn = QStringLiteral("Cup_CodeInsert");
        setElderlyOfficeMarks(r, QStringLiteral("FlagEdit = '0' OR (FlagEdit = '5' AND coalesce([Insert], '') <> '9')"));
        // Who last edited says nothing of the fitting: the unit's reset for
        // sending everything anew writes "0" there, and a line that differs
        // only in it repeats the row.
        r.notCompared << QStringLiteral("EditDate") << QStringLiteral("EditPerson");
        r.recordMarks = {QStringLiteral("FlagDelete"), QStringLiteral("DeletePerson")};
        r.recordIdentity = {QStringLiteral("DentistInsertCode"), QStringLiteral("InsertDate")};
        // One passed on waits as changed since ("0"), as the office's own
        // withdrawal leaves it; one never passed on keeps its empty mark.
        // Whether the nation hears of a withdrawal is the row's own record
        // of what it holds (NationalHeld), which no import changes.
        r.reopen = QStringLiteral("FlagEdit = CASE WHEN FlagEdit IS NULL OR FlagEdit = '' THEN FlagEdit ELSE '0' END");
        r.nationFacts = QStringLiteral("NationalHeld, FlagEdit, OfficeEditDate IS NOT NULL");
        r.table = QStringLiteral("GeneralHistoryInsert");
        r.keyColumns = {QStringLiteral("PID")};
        r.yearColumn = QStringLiteral("YEARS");
        r.importType = QStringLiteral("4");
        r.equalRunOfAnotherNameTaken = true;
        r.archiveFolder = QStringLiteral("ImportDentureHistory");
        r.heading = QStringLiteral("นำเข้าข้อมูลการใส่ฟัน(ตรวจเชิงรับ)เรียบร้อย");
        r.b1 = 41;
        r.b2 = 49;
        r.b3 = 29;
        r.refusedLabel = QStringLiteral("ข้อมูลนำเข้าซ้ำจำนวน ");
        r.refusedLabelCountsDuplicates = true;
        r.unitWord = QStringLiteral(" ราย");
        r.trailerWords = QStringLiteral("ส่งข้อมูลทั้งสิ้น ");
        r.errorCaption = QStringLiteral("ชื่อผู้สูงอายุที่นำข้อมูลเข้าไม่ได้");
        r.listSubject = QStringLiteral("ชื่อผู้สูงอายุ");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportF2File::layouts() const
{
    // By pieces: the places of FlagDelete, DeletePerson, EditPerson and
    // EditDate. DeleteDate and FlagEdit are never read.
    static const QVector<ImportLayout> l = [] {
        ImportLayout unit = layout(52, true, 39, 41, 45, 47);
        // The unit's window records its day on every save: a line of
        // the unit's layout without it was damaged on its way. The older
        // layouts' writers are not known to, and the office's rows may
        // come from those: their lines are read as they stand. In this
        // layout alone an empty sent day tells a first send, so a line
        // that lost it must not pass for one.
        for (ImportColumn& c : unit.columns) {
            if (c.column == QLatin1String("RecordDate"))
                c.check = FieldCheck::RecordDay;
            if (c.column == QLatin1String("ExportDate"))
                c.check = FieldCheck::SentDay;
        }
        ImportLayout office = layout(54, true, 39, 41, 47, 49);
        office.writer = LayoutWriter::Office;
        // What the unit's and the office's writers put in the places no
        // column takes: empty places between the values, the delete day,
        // the office's edit flag, the export day, and nothing after the
        // last "@".
        const auto empty = [](int field) { return UnstoredField{field, FieldCheck::Empty, QString()}; };
        const auto stamp = [](int field) {
            return UnstoredField{field, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")};
        };
        unit.unstored = {empty(40), empty(42), empty(44), empty(46), empty(48), empty(51),
                         {43, FieldCheck::Date, QStringLiteral("DeleteDate")},
                         {49, FieldCheck::ExportDay, QStringLiteral("ExportDay")}, stamp(50)};
        office.unstored = {empty(40), empty(42), empty(44), empty(46), empty(48), empty(50), empty(53),
                           {43, FieldCheck::Date, QStringLiteral("DeleteDate")},
                           {45, FieldCheck::Flag, QStringLiteral("FlagEdit")},
                           {51, FieldCheck::ExportDay, QStringLiteral("ExportDay")}, stamp(52)};
        // The older lines are units' (an office's line that lost a field
        // has the count of the one without `Insert`).
        QVector<ImportLayout> all{layout(47, true, 39, 40, 42, 43), unit, layout(53, false, 38, 39, 41, 42), office};
        for (int l : {0, 1, 2})
            all[l].writer = LayoutWriter::Unit;
        return all;
    }();
    return l;
}

bool emptySendDayIsFirstSend(int pieces)
{
    for (const ImportLayout& l : ImportF2File().layouts())
        if (l.minFields == pieces)
            return l.writer == LayoutWriter::Unit
                && std::any_of(l.unstored.begin(), l.unstored.end(),
                               [](const UnstoredField& u) { return u.check == FieldCheck::ExportStamp; });
    return false;
}

void ImportF2File::cut(QStringView line, QVector<QString>& fields) const
{
    splitF2Line(line, fields);
}

QString ImportF2File::refusedNote(const QVector<QString>& fields) const
{
    return elderNameNote(fields.value(0), fields.value(1));
}

} // namespace exchange
