/*
 * Fills the history, examination and sealing tables with a small set of rows whose counts can be
 * worked out by hand. pupil(), exam() and sealed() each insert one row, and seed() calls them with
 * PIDs that tie the three tables together. Their default year equals the ProjectYear that SetUp
 * stores, and the default flag is 1, so a row stands out by the argument a call spells out.
 */
#pragma once
// A small province for the check windows: two units' pupils of May 2011,
// with rows of other units, years, classes and withdrawn rows around them.
#include "ProgramFolderFixture.h"

#include "shell/ProgramState.h"

class ReviewFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Global state that the windows read too; it has to match the default years of the helpers
        // below, or their rows would belong to another year.
        ProjectYear = QStringLiteral("2554");
    }

    // The tooth columns hold the same mix in each row, one of them NULL, so pupils differ by unit,
    // date, school, class, year and flag alone.
    void pupil(const char* pid, const char* cup, const char* date, const QString& school, const char* schoolClass,
               const char* years = "2554", const char* flag = "1")
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, PatientName, School, SchoolClass, "
                           "[16], [26], [36], [46], [17], years, FlagDelete) "
                           "VALUES (?, ?, ?, 'ด.ช. ทดสอบ', ?, ?, '1', '0', '2', NULL, '1', ?, ?)"),
            {pid, cup, date, school, schoolClass, years, flag});
    }
    void exam(const char* pid, const char* cup, const char* date, const char* years = "2554", const char* flag = "1")
    {
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, Cup_Code, ExamDate, [16], [26], [36], [46], [11], [48], "
                           "years, FlagDelete) VALUES (?, ?, ?, '1', 'A', '0', '9', '0', 'G', ?, ?)"),
            {pid, cup, date, years, flag});
    }
    // The dentist is a QVariant so that a call can pass NULL; ClinicName is NULL in each row.
    void sealed(const char* pid, const char* cup, const char* date, const char* tooth, const char* code,
                const char* years = "2554", const char* flag = "1", const QVariant& dentist = QStringLiteral("ทพ.สมชาย"))
    {
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, VivirozHistory, "
                           "DentistName, ClinicName, years, FlagDelete) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?)"),
            {pid, cup, date, tooth, code, dentist, years, flag});
    }

    // Thai order puts เทศบาล (under ท) before วัดเกาะ; code-point order the
    // other way round.
    const QString kTown = QStringLiteral("เทศบาล");
    // Lists of both schools therefore show which order was used: kTown first means Thai order.
    const QString kTemple = QStringLiteral("วัดเกาะ");

    // Pupils 4 and 5 have May dates like the first three, but 4 belongs to year 2553 and 5 carries
    // flag 0, so a date test alone would let both through.
    void seed()
    {
        pupil("1000000000003", "10701", "2011-05-04", kTemple, "1");
        pupil("1000000000001", "10701", "2011-05-31", kTown, "3");
        pupil("1000000000002", "10702", "2011-05-15", kTemple, "6");
        pupil("1000000000004", "10701", "2011-05-20", kTown, "1", "2553");
        pupil("1000000000005", "10701", "2011-05-10", kTown, "1", "2554", "0");
        // The first day after May and, on the next line, the last day before it: a month range
        // that is off by one day picks up one of them.
        pupil("1000000000006", "10701", "2011-06-01", kTown, "1");
        pupil("1000000000007", "10701", "2011-04-30", kTown, "1");
        pupil("1000000000008", "10701", "2011-02-28", kTown, "1");

        exam("1000000000003", "10701", "2011-05-04");
        exam("1000000000003", "10701", "2013-06-10", "2556"); // the same pupil in grade 3
        exam("1000000000001", "10701", "2011-05-31");
        exam("1000000000002", "10702", "2011-05-15");
        exam("1000000000004", "10701", "2011-05-20", "2553");
        exam("1000000000005", "10701", "2011-05-10", "2554", "0");

        sealed("1000000000003", "10701", "2011-05-04", "16", "1");
        sealed("1000000000003", "10701", "2011-05-04", "26", "1");
        // Code 2 instead of 1, and no dentist: the defaults for year and flag are spelled out just
        // to reach the last argument.
        sealed("1000000000001", "10701", "2011-05-31", "36", "2", "2554", "1", QVariant());
        sealed("1000000000002", "10702", "2011-05-15", "46", "1");
        // Dated in May 2011 but filed under 2553, so the years column is what keeps it out of a
        // count for 2554.
        sealed("1000000000001", "10701", "2011-05-20", "16", "1", "2553");
        sealed("1000000000099", "10701", "2011-05-25", "16", "1"); // no general history
        sealed("1000000000003", "10701", "2011-05-05", "36", "1", "2554", "0");
    }
};
