// The run day a file's first line gives, whatever the names before it
// hold: an earlier build's set-up stored the person responsible as typed,
// "|" and "||" included, and its export wrote the name as stored.
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/ImportFileName.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <memory>

using namespace exchange;
using namespace importtest;

namespace {

// A unit's first line up to the person responsible.
const QString kUnitNames = QStringLiteral("D110701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||");

} // namespace

TEST(ImportFileNameTest, TheRunDayIsReadBeforeTheKindsTagWhateverTheNamesHold)
{
    struct Row {
        const char* what;
        QString header;
        const char* day; // "": the header gives none, and the file is refused as cut short
        // The kind the header's tag names where a file named D1 holds it:
        // the file is refused as of that kind.
        const char* otherKind = "";
    };
    const QString u = kUnitNames;
    const Row rows[] = {
        {"clean names", u + "ผู้รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name ending in |", u + "ผู้รับผิดชอบ|||20110504GeneralHistory", "20110504"},
        {"a name ending in ||", u + "ผู้รับผิดชอบ||||20110504GeneralHistory", "20110504"},
        {"a name holding |", u + "ผู้|รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name holding ||", u + "ผู้||รับผิดชอบ||20110504GeneralHistory", "20110504"},
        {"a name holding ||| and ending in |", u + "ผู้|||รับ|||20110504GeneralHistory", "20110504"},
        {"a name of one |", u + "|||20110504GeneralHistory", "20110504"},
        {"an empty name", u + "||20110504GeneralHistory", "20110504"},
        {"a name holding a day and tag of its own", u + "ผู้||20990101InsertHistory||20110504GeneralHistory",
         "20110504"},
        {"a name ending in eight digits", u + "ผู้รับผิดชอบ 12345678||20110504GeneralHistory", "20110504"},
        {"a unit name holding ||", "D110701||8000||รพ.||บ้านนา||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504GeneralHistory",
         "20110504"},
        {"a province name ending in |", "D110701||8000||รพ.||นครศรีธรรมราช|||ผู้รับผิดชอบ||20110504GeneralHistory",
         "20110504"},
        {"an office's first line", "D18000X||8000||สสจ.||นครศรีธรรมราช||หัวหน้า|||20270102GeneralHistory", "20270102"},
        {"D2's tag", "D210701||8000||รพ.||จังหวัด||ผู้|||20110504ToothExamination", "20110504", "D2"},
        {"D4's tag", "D410701||8000||รพ.||จังหวัด||ผู้|||20110504FillingHistory", "20110504", "D4"},
        {"F1's tag", "F110701||8000||รพ.||จังหวัด||ผู้||รับ||20110510GeneralHistoryDenture", "20110510", "F1"},
        {"F2's tag", "F210701||8000||รพ.||จังหวัด||ผู้|||20110510InsertHistory", "20110510", "F2"},
        // D3 and F3 share their tag: the header's programme tells which.
        {"F3's tag", "F310701||8000||รพ.||จังหวัด||||||20110510VivirozHistory", "20110510", "F3"},
        {"D3's tag", "D310701||8000||รพ.||จังหวัด||||||20110504VivirozHistory", "20110504", "D3"},
        {"a D4 file's header begun D3, as an earlier build wrote it", "D310701||8000||รพ.||จังหวัด||ผู้||20110504FillingHistory",
         "20110504", "D4"},
        {"a blank after the tag", u + "ผู้รับผิดชอบ||20110504GeneralHistory ", "20110504"},
        {"cut inside the day", u + "ผู้รับผิดชอบ||201105", ""},
        {"a year alone", u + "ผู้รับผิดชอบ||2011GeneralHistory", ""},
        {"a letter in the day", u + "ผู้รับผิดชอบ||2011O504GeneralHistory", ""},
        {"the day not after ||", u + "ผู้รับผิดชอบ 20110504GeneralHistory", ""},
        {"cut after a name of eight digits", u + "12345678||", ""},
        // A header ends in its kind's tag: one cut before or inside it, or
        // ending in another's, carries no run day, whatever a name holds.
        {"no tag", "F110701||80||a||b||c||20261213", ""},
        {"cut after a name holding || and a day", u + "ผู้||20110101", ""},
        {"cut inside a name holding || and a day", u + "ผู้||20110101รับผิดชอบ", ""},
        {"cut after a name holding || and a day and a kind", u + "ผู้||20261214F2", ""},
        {"cut inside the tag", u + "ผู้รับผิดชอบ||20110504General", ""},
        {"another kind's tag", u + "ผู้รับผิดชอบ||20110504InsertHistory", "", "F2"},
        {"a D1 header with a D4 file's tag", u + "ผู้รับผิดชอบ||20110504FillingHistory", "", "D4"},
        {"an F2 header with F1's tag", "F210701||8000||รพ.||จังหวัด||ผู้|||20110510GeneralHistoryDenture", "", "F1"},
        {"an F1 header with F3's tag", "F110701||8000||รพ.||จังหวัด||ผู้|||20110510VivirozHistory", "", "F3"},
        // Another kind's tag without a whole run day before it is a cut
        // header, of no kind that can be told.
        {"another kind's tag after a year alone", u + "ผู้รับผิดชอบ||2011InsertHistory", ""},
        {"another kind's tag after too few names", "D110701||8000||20110504InsertHistory", ""},
        // Eight digits that are no day of the calendar are no run day.
        {"a thirteenth month", u + "ผู้รับผิดชอบ||20111304GeneralHistory", ""},
        {"the thirtieth of February", u + "ผู้รับผิดชอบ||20110230GeneralHistory", ""},
        {"a day 00", u + "ผู้รับผิดชอบ||20110500GeneralHistory", ""},
        {"a name's day before a day that is none", u + "ผู้||20110101||20119999GeneralHistory", ""},
        {"cut after the province", "D110701||8000||รพ.||นครศรีธรรมราช", ""},
        {"the kind alone", "D1", ""},
        {"nothing", "", ""},
    };
    const QString d1Name = QStringLiteral("Viviroz10701800012011541430D1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(headerRunDay(r.header), QLatin1String(r.day)) << r.header.toStdString();
        const QString version = importFileVersion(r.header, d1Name, true);
        EXPECT_EQ(version.left(8), QLatin1String(r.day));
        EXPECT_EQ(version.isEmpty(), !*r.day);
        const QString other = QLatin1String(r.otherKind);
        EXPECT_EQ(headerOfAnotherKind(r.header, d1Name), other);
        // Named as its kind, or in no kind, the file is of no other kind.
        if (!other.isEmpty()) {
            EXPECT_EQ(headerOfAnotherKind(r.header, QStringLiteral("Denture1070180001201155") + other), QString());
        }
        EXPECT_EQ(headerOfAnotherKind(r.header, QStringLiteral("Viviroz10701800012011541430.txt")), QString());
    }
}

class ImportFileNameImportTest : public OfficeImportFixture {
};

// Files of every kind whose first line names the person responsible with
// "|" in it, as an earlier build wrote them: each is imported, its lines
// versioned by its run day.
TEST_F(ImportFileNameImportTest, AFileOfEveryKindIsImportedWithItsRunDayWhateverBarsItsNamesHold)
{
    struct Kind {
        std::shared_ptr<ImportReader> reader;
        const char* kind;
        QString header;  // with the person responsible as "ผู้รับผิดชอบ"
        QString trailer; // of no records
    };
    const Kind kinds[] = {
        {std::make_shared<ImportD1File>(), "D1", d1Header(), d1Trailer(0)},
        {std::make_shared<ImportD2File>(), "D2", dHeader("D2", "ToothExamination"),
         QStringLiteral("ส่งข้อมูลทั้งสิ้น 0 ราย")},
        {std::make_shared<ImportD3File>(), "D3", dHeader("D3", "VivirozHistory"), d1Trailer(0)},
        {std::make_shared<ImportD4File>(), "D4", dHeader("D4", "FillingHistory"), d1Trailer(0)},
        {std::make_shared<ImportF1File>(), "F1", fHeader("F1"), fTrailer("F1", 0)},
        {std::make_shared<ImportF2File>(), "F2", fHeader("F2"), fTrailer("F2", 0)},
        {std::make_shared<ImportF3File>(), "F3", fHeader("F3"), fTrailer("F3", 0)},
    };
    const QString names[] = {QStringLiteral("ผู้รับผิดชอบ|"), QStringLiteral("ผู้||รับผิดชอบ"),
                             QStringLiteral("ผู้รับผิดชอบ||")};
    int n = 0;
    for (const Kind& k : kinds)
        for (const QString& name : names) {
            SCOPED_TRACE(testing::Message() << k.kind << " " << name.toStdString());
            const QString header = QString(k.header).replace(QStringLiteral("||ผู้รับผิดชอบ||"),
                                                             QStringLiteral("||%1||").arg(name));
            // Each under a set-aside name of its own.
            const QString stem = k.kind[0] == 'D' ? QStringLiteral("Viviroz107018000120115495")
                                                  : QStringLiteral("Denture1070180001201155");
            const QString file = stem + QStringLiteral("_%1").arg(++n) + QLatin1String(k.kind);
            try {
                import(*k.reader, file, QStringList{header, k.trailer});
            } catch (const ImportError& e) {
                ADD_FAILURE() << "refused: " << e.message().toStdString();
            }
        }
    EXPECT_EQ(value("SELECT count(*) FROM ImportSummary").toInt(), n);

    // Lines of such files carry the run day into the rows they write.
    const QString d1Named = QString(d1Header()).replace("||ผู้รับผิดชอบ||", "||ผู้รับผิดชอบ|||");
    const QString pid = QStringLiteral("3100100555121");
    import(ImportD1File(), QStringLiteral("Viviroz107018000120115495D1"),
           QStringList{d1Named, record(d1Fields(pid)), d1Trailer(1)});
    EXPECT_TRUE(value("SELECT ImportVersion FROM GeneralHistory WHERE PID = ?", {pid}).toString().startsWith("20110504"));
    const QString f1Named = QString(fHeader("F1")).replace("||ผู้รับผิดชอบ||", "||ผู้||รับผิดชอบ||");
    import(ImportF1File(), QStringLiteral("Denture1070180001201155F1"),
           QStringList{f1Named, record(f1Fields(pid)), fTrailer("F1", 1)});
    EXPECT_TRUE(Db::scalar(controlDb(), "SELECT ImportVersion FROM GeneralHistory WHERE PID = ?", {pid})
                    ->toString()
                    .startsWith("20110510"));
}
