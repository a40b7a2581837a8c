#pragma once
#include "exchange/UnitFileImport.h"
#include "shell/StoredMarks.h"

// D1 files: a unit's general histories of its pupils into GeneralHistory.
// A pupil is known by the citizen ID alone: one already held is refused
// and left as it is, unless the line is of a later grade (a re-examination):
// then the row takes the line's values and is open again for the next
// closing and national send, except where the office withdrew or corrected
// it. The pupil's charts of the line's day that came without a grade take
// the line's. Reads the unit's 43-field line and the 39-field line
// of a provincial office's export (no second molars).
namespace exchange {

class ImportD1File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
    void cut(QStringView line, QVector<QString>& fields) const override;
    QString refusedNote(const QVector<QString>& fields) const override;
};

// Where the office withdrew or corrected a pupil's row (D1 and D2).
void setSchoolOfficeMarks(ImportReaderInfo& info);

// The caption of the import window's list for the school files.
inline const QString kPupilsCaption = QStringLiteral("ชื่อนักเรียนที่นำข้อมูลเข้าไม่ได้");
inline const QString kPupilsSubject = QStringLiteral("ชื่อนักเรียน");
// The pupil's name for a citizen ID (the list names pupils of D2 to D4 lines).
inline const QString kPupilNameOfPid =
    QStringLiteral("SELECT PatientName FROM GeneralHistory WHERE PID = ?1 ORDER BY rowid DESC LIMIT 1");
// The pupils of chart, sealing and plan lines from a citizen ID on, in the
// order of the IDs: unit, whether the office withdrew the row, examination
// day, grade. The order is the one of the index that holds them all, so
// each pupil's rows come in the same order however many are read.
inline const QString kPupilsFromPid =
    QStringLiteral(
        "SELECT PID, Cup_Code, coalesce(FlagDelete = %1, 0), ExamDate, SchoolClass FROM GeneralHistory WHERE PID >= ?1 "
        "ORDER BY PID, ExamDate, SchoolClass, Cup_Code, FlagDelete LIMIT ?2")
        .arg(StoredMarks::sql(StoredMarks::FlagDelete::withdrawn()));

} // namespace exchange
