#include "exchange/ImportF3File.h"

#include "exchange/ImportF1File.h"

namespace exchange {

const QVector<int>& f3ToothOrder()
{
    static const QVector<int> order{18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                    38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    return order;
}

const ImportReaderInfo& ImportF3File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        r.skipRule = ImportReaderInfo::SkipRule::F;
        r.target = ImportReaderInfo::Target::SystemControl;
        r.onError = ImportReaderInfo::OnError::PassOver;
        r.table = QStringLiteral("ToothExamination");
        r.keyColumns = {QStringLiteral("PID")};
        r.onHeld = ImportReaderInfo::OnHeld::Rewrite;
        // One row per citizen ID: the first. A rewritten row goes to the
        // office's next run again. An earlier build's correction stored
        // the office's code as the chart's unit.
        r.unitColumn = QStringLiteral("Cup_Code");
        setElderlyOfficeMarks(r, QStringLiteral("Cup_Code LIKE '%X'"));
        r.reopen = QStringLiteral("FlagEdit = NULL");
        r.yearColumn = QStringLiteral("YEARS");
        r.importType = QStringLiteral("5");
        r.archiveFolder = QStringLiteral("ImportDentureHistory");
        r.heading = QStringLiteral("นำเข้าข้อมูลผลการตรวจฟันเชิงรับเรียบร้อย");
        r.b1 = 41;
        r.b2 = 49;
        r.b3 = 29;
        r.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        r.unitWord = QStringLiteral(" ราย");
        r.errorCaption = QStringLiteral("หมายเลขบัตรประชาชนที่นำเข้าไม่สำเร็จ");
        r.listSubject = QStringLiteral("หมายเลขบัตรประชาชน");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportF3File::layouts() const
{
    using T = ColumnType;
    static const QVector<ImportLayout> l = [] {
        // 104 fields as written; the stamp (103) is not read.
        ImportLayout f{103, 104,
                       // The denture window stamps the day of the save.
                       {{"PID", 0, T::Text, false, FieldCheck::CitizenId, true},
                        {"ExamDate", 1, T::Date, false, FieldCheck::ByType, true},
                        {"UserName", 2, T::Text},
                        {"Cup_Code", 3, T::Text, false, FieldCheck::UnitCode, true, 5},
                        {"RecordDate", 4, T::Date, false, FieldCheck::ByType, true}},
                       {}};
        int field = 5;
        for (int tooth : f3ToothOrder())
            for (QChar code : {u'C', u'R', u'P'}) {
                // C root, R crown, P periodontal, as the chart stores them.
                const FieldCheck check = code == u'C'   ? FieldCheck::DentureRoot
                                         : code == u'R' ? FieldCheck::DentureCrown
                                                        : FieldCheck::DenturePerio;
                // The writer puts a blank after the last code (48P). The
                // denture window saves no chart with a box left empty.
                f.columns.append({QString::number(tooth) + code, field, field == 100 ? T::TrimmedText : T::Text,
                                  false, check, true});
                ++field;
            }
        f.columns += {{"ExportFlag", 101, T::SentCount}, {"ExportDate", 102, T::Date, true}};
        f.unstored = {{103, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")}};
        return QVector<ImportLayout>{f};
    }();
    return l;
}

} // namespace exchange
