/*
 * Drives the window that enciphers citizen IDs in EncryptData.mdb and restores them, by setting
 * its real controls and then reading the database back. The fixture fixes the clock, inserts users
 * and three plain IDs and opens the window through the registry; fill() makes a form that passes
 * the checks, while encrypt() and decrypt() queue an OK and click. A test then compares the
 * recorded message boxes with ids() and runs(), so that what the user is told and what is stored
 * are checked together. Some tests replace or damage the database file first, to see that a run
 * which cannot finish leaves the IDs as they were.
 */
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/SqlScript.h"
#include "shell/CitizenIdEncryption.h"
#include "shell/ProgramState.h"
#include "shell/RegisterToolWindows.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmEncrypt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The messages are compared whole, so the blanks at their ends and the line breaks inside them are
// part of what is expected.
const QString kKeyMessage = QStringLiteral("กรุณากรอกกุญแจที่ใช้ในการเข้ารหัส (ประกอบด้วยอักขระ 16 ตัวมี ช่องว่างได้)        ");
const QString kSendDateMessage = QStringLiteral("กรุณาใส่วันที่ที่หน่วยงานทำหนังสือขอข้อมูล        ");
const QString kEncryptDateMessage = QStringLiteral("กรุณาใส่วันที่ที่ทำการเข้ารหัสข้อมูล        ");
const QString kAgencyMessage = QStringLiteral("กรุณากรอกชื่อหน่วยงานที่ขอข้อมูล     ");
const QString kAdminMessage = QStringLiteral("กรุณากรอกชื่อผู้ทำการเข้ารหัสข้อมูล    ");
const QString kConfirm = QStringLiteral("ท่านกำลังดำเนินการเข้ารหัสข้อมูล กรุณาจดรหัสที่ใช้ในการเข้ารหัสไว้ในที่ปลอดภัย\r\n"
                                        "      กดปุ่ม OK เพื่อยืนยันการเข้ารหัส\r\nหรือกดปุ่ม Cancel เพื่อยกเลิก");
const QString kEnciphered = QStringLiteral("ระบบได้ทำการเข้ารหัสข้อมูลเป็นที่เรียบร้อยแล้ว");
const QString kRecorded = QStringLiteral("บันทึกข้อมูลการเข้ารหัสเรียบร้อยแล้ว       ");
// Expected both for a file that was never enciphered and for one whose runs have all been undone.
const QString kNotEnciphered =
    QStringLiteral("ข้อมูลในไฟล์ EncryptData.mdb ยังไม่ได้เข้ารหัส หรือได้คืนรหัสไปแล้ว จึงไม่สามารถคืนรหัสได้");
// Inserted in this order and read back by rowid, so a plain list comparison shows whether any ID
// changed.
const QStringList kIds = {QStringLiteral("1100000000012"), QStringLiteral("3100100000015"), QStringLiteral("5800200000039")};

class EncryptTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // "Today" is 4 May 2011 throughout: the date pickers start with it, and a decryption is
        // stamped with it.
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(10, 0)));
        // One user without the right and one with it, so that the list of administrators has
        // somebody to leave out.
        sql(QStringLiteral("INSERT INTO BasicData (UserName, AdminRight) VALUES ('nurse', 0), ('หมอฟัน', 1)"));
        for (const QString& id : kIds)
            Db::exec(encryptDb(), QStringLiteral("INSERT INTO EncryptData (RulePID) VALUES (?)"), {id});
        // The registry opens windows by name, so the name has to be registered before open() is
        // called.
        registerToolWindows();
        w = qobject_cast<frmEncrypt*>(WindowRegistry::instance().open(QStringLiteral("frmEncrypt")));
        // A failed assertion here keeps the test body from running, so the tests use w without
        // checking it again.
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        // The windows go before the base class takes down the folder and databases they work on.
        WindowRegistry::instance().clear();
        ProgramFolderFixture::TearDown();
    }
    // Asks for the connection anew on each call instead of keeping it, because some tests close
    // the connections and put another file at the same path.
    QSqlDatabase encryptDb() const { return Db::connection(path(QStringLiteral("EncryptData.mdb"))); }
    // Finds a child by object name and class. A wrong name or class gives null, and the callers
    // use the result at once, so both must match the window's form.
    template <class T>
    T* control(const char* name) const
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // Puts in values that pass the five checks. A finished run empties the key, agency and name,
    // so this is called again before another run.
    void fill()
    {
        // Fifteen characters with the blanks counted, which fits the box's limit of 16.
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("secret key 16ch"));
        control<QLineEdit>("txtDestination")->setText(QStringLiteral("สำนักงานสถิติ"));
        control<QLineEdit>("txtBookNo")->setText(QStringLiteral("สธ 0001/123"));
        // The tick is what counts as giving a date: without it the run is refused, even though the
        // picker holds one.
        control<QCheckBox>("chkSendDate")->setChecked(true);
        control<QCheckBox>("chkEncryptDate")->setChecked(true);
        // Both dates differ from the fixed today, so the tests can tell a stored date from a
        // default one and see the pickers being reset.
        w->DTPickerSendDate()->setDate(QDate(2011, 4, 1));
        w->DTPickerEncryptDate()->setDate(QDate(2011, 5, 3));
        // Entry 1 is the administrator added in SetUp; entry 0 is "admin".
        control<QComboBox>("txtEncrypter")->setCurrentIndex(1);
    }
    // The runs answer their confirmation with OK: Cancel is its default.
    void encrypt()
    {
        // Queued before the click, because the boxes are shown and answered while click() is still
        // running.
        boxes().queue(Msg::OK);
        control<QPushButton>("cmdEncrypt")->click();
    }
    void decrypt()
    {
        boxes().queue(Msg::OK);
        control<QPushButton>("cmdDecrypt")->click();
    }
    // Reads in rowid order, which is the order of insertion, so position i still belongs to
    // kIds.at(i) after the texts have changed.
    QStringList ids() const
    {
        QStringList out;
        for (const auto& r : Db::rows(encryptDb(), QStringLiteral("SELECT RulePID FROM EncryptData ORDER BY rowid")))
            out.append(r.value(0).toString());
        return out;
    }
    // Counts the recorded runs. Undoing a run keeps its row, so this number does not go down after
    // a decryption.
    qlonglong runs() const { return Db::scalar(encryptDb(), QStringLiteral("SELECT count(*) FROM EncryptDetail"))->toLongLong(); }

    frmEncrypt* w = nullptr;
};

} // namespace

// "admin" is not inserted by this fixture's SetUp but is already in the table; "nurse" has
// AdminRight 0 and must not be listed, which leaves two names.
TEST_F(EncryptTest, LoadListsAdministratorsAndDatePickersFollowTheirBoxes)
{
    auto* combo = control<QComboBox>("txtEncrypter");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("admin"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("หมอฟัน"));
    // isEnabledTo(w) looks at the picker and its parents below w, so the state of the window
    // itself does not matter.
    EXPECT_FALSE(w->DTPickerSendDate()->isEnabledTo(w));
    control<QCheckBox>("chkSendDate")->setChecked(true);
    EXPECT_TRUE(w->DTPickerSendDate()->isEnabledTo(w));
    control<QCheckBox>("chkSendDate")->setChecked(false);
    EXPECT_FALSE(w->DTPickerSendDate()->isEnabledTo(w));
    // The picker shows the Buddhist year, 2011 + 543 = 2554, with no leading zeros.
    EXPECT_EQ(w->DTPickerEncryptDate()->text(), QStringLiteral("4/5/2554"));
    EXPECT_EQ(control<QLineEdit>("txtPassword")->maxLength(), 16);
}

// Each case starts from a valid form and spoils one field, so the message that appears can come
// from that field's check alone.
TEST_F(EncryptTest, TheFiveChecksInOrderChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    const QList<Case> cases = {
        {"key of blanks", [&] { control<QLineEdit>("txtPassword")->setText(QStringLiteral("    ")); }, kKeyMessage},
        {"request date", [&] { control<QCheckBox>("chkSendDate")->setChecked(false); }, kSendDateMessage},
        {"encryption date", [&] { control<QCheckBox>("chkEncryptDate")->setChecked(false); }, kEncryptDateMessage},
        {"agency", [&] { control<QLineEdit>("txtDestination")->setText(QStringLiteral("  ")); }, kAgencyMessage},
        {"administrator", [&] { control<QComboBox>("txtEncrypter")->setEditText(QString()); }, kAdminMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also repairs the field that the case before has spoiled.
        fill();
        c.spoil();
        boxes().clear();
        encrypt();
        // A single box means that the run stopped at the check and the confirmation was not
        // reached.
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().last(), c.message);
        EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
        EXPECT_EQ(boxes().calls().first().title, QStringLiteral("คำเตือน"));
        // "1" is the answer OK, here given to the warning.
        EXPECT_EQ(MsgResult, QStringLiteral("1"));
        EXPECT_EQ(ids(), kIds);
        EXPECT_EQ(runs(), 0);
    }
    // Earlier checks win: with everything empty the key is asked for first,
    // and with the key given the request date next.
    control<QLineEdit>("txtPassword")->clear();
    control<QCheckBox>("chkSendDate")->setChecked(false);
    control<QCheckBox>("chkEncryptDate")->setChecked(false);
    boxes().clear();
    encrypt();
    EXPECT_EQ(boxes().last(), kKeyMessage);
    // One character is enough to pass the key check, so the next message is about the request
    // date.
    control<QLineEdit>("txtPassword")->setText(QStringLiteral("k"));
    encrypt();
    EXPECT_EQ(boxes().last(), kSendDateMessage);
}

// Follows one complete run: the boxes in order, the IDs, the recorded row and the state of the
// form, and then a second run on top.
TEST_F(EncryptTest, RunEnciphersEveryIdRecordsTheRunAndClearsTheForm)
{
    fill();
    MsgResult = QStringLiteral("x");
    encrypt();
    // Success is told in two steps after the confirmation, first for the IDs and then for the
    // record.
    ASSERT_EQ(boxes().prompts(), (QStringList{kConfirm, kEnciphered, kRecorded}));
    // The second button, Cancel, is the default, so a stray Enter does not start a run.
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKCancel | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("เข้ารหัสข้อมูล"));
    EXPECT_EQ(boxes().calls().at(1).title, QStringLiteral("เข้ารหัสข้อมูล"));
    EXPECT_EQ(boxes().calls().at(2).title, QStringLiteral("บันทึกข้อมูล"));

    const QString key = QStringLiteral("secret key 16ch");
    const QStringList stored = ids();
    // Must hold before the loop, which reads three entries by index.
    ASSERT_EQ(stored.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(stored.at(i), kIds.at(i));
        // The stored text must be exactly what EncryptText gives for the typed key, and
        // DecryptText must lead back to the ID. The inequality above rules out a cipher that
        // returns its input.
        EXPECT_EQ(stored.at(i), EncryptText(kIds.at(i), key));
        EXPECT_EQ(DecryptText(stored.at(i), key), kIds.at(i));
    }
    const auto detail = Db::rows(encryptDb(), QStringLiteral("SELECT * FROM EncryptDetail"));
    ASSERT_EQ(detail.size(), 1);
    // The row keeps the run's key enciphered under the fixed key, not as typed. The test with the
    // older file builds its row in the same form.
    EXPECT_EQ(detail.first().value(QStringLiteral("K_Decode")).toString(), EncryptText(key, CitizenIdEncryption::fixedKey()));
    EXPECT_EQ(detail.first().value(QStringLiteral("K_Station")).toString(), QStringLiteral("สำนักงานสถิติ"));
    EXPECT_EQ(detail.first().value(QStringLiteral("K_BookNo")).toString(), QStringLiteral("สธ 0001/123"));
    // Dates are stored as year-month-day with the Western year, although the pickers show the
    // Buddhist one.
    EXPECT_EQ(detail.first().value(QStringLiteral("K_SendDate")).toString(), QStringLiteral("2011-04-01"));
    EXPECT_EQ(detail.first().value(QStringLiteral("K_EncryptDate")).toString(), QStringLiteral("2011-05-03"));
    EXPECT_EQ(detail.first().value(QStringLiteral("K_Encrypter")).toString(), QStringLiteral("หมอฟัน"));
    EXPECT_EQ(CitizenIdEncryption::fixedKey().size(), 10);

    // The form after the run: key, agency and name empty, dates today,
    // letter number and ticks kept.
    EXPECT_TRUE(control<QLineEdit>("txtPassword")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("txtDestination")->text().isEmpty());
    EXPECT_TRUE(control<QComboBox>("txtEncrypter")->currentText().isEmpty());
    // Back to the fixed today from 1 April and 3 May, the dates set by fill().
    EXPECT_EQ(w->DTPickerSendDate()->date(), QDate(2011, 5, 4));
    EXPECT_EQ(w->DTPickerEncryptDate()->date(), QDate(2011, 5, 4));
    EXPECT_EQ(control<QLineEdit>("txtBookNo")->text(), QStringLiteral("สธ 0001/123"));
    EXPECT_TRUE(control<QCheckBox>("chkSendDate")->isChecked());

    // A second run with the same key enciphers again and adds a row.
    fill();
    boxes().clear();
    encrypt();
    EXPECT_EQ(runs(), 2);
    // The inner call is the first run and the outer one the second: a run takes the texts as they
    // stand, enciphered or not.
    EXPECT_EQ(ids().first(), EncryptText(EncryptText(kIds.first(), key), key));
}

TEST_F(EncryptTest, CancelAtTheConfirmationClosesTheWindowAndChangesNothing)
{
    fill();
    // One Enter answers Cancel, the default.
    control<QPushButton>("cmdEncrypt")->click();
    // Lets the closing of the window finish before the registry is asked. The window must not be
    // used through w after this, so the checks below ask only the boxes, the database and the
    // registry.
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(), QStringList{kConfirm});
    EXPECT_EQ(ids(), kIds);
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmEncrypt")), nullptr);
}

// Tries a wrong key, the right key in capitals and the right key once more, and checks the IDs
// after each.
TEST_F(EncryptTest, DecryptRestoresTheIdsWithTheKeyOfTheLastRun)
{
    fill();
    encrypt();
    ASSERT_NE(ids(), kIds);

    // A wrong key is refused: the IDs would be scrambled further.
    boxes().clear();
    // Only the key is typed: the run has emptied the agency and the name, and a decryption does
    // not ask for them.
    control<QLineEdit>("txtPassword")->setText(QStringLiteral("wrong"));
    decrypt();
    // The wrong key is refused before the confirmation, so the queued OK answers the refusal.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(ids().first(), EncryptText(kIds.first(), QStringLiteral("secret key 16ch")));

    // The right key in another case: the cipher ignores case.
    boxes().clear();
    control<QLineEdit>("txtPassword")->setText(QStringLiteral("SECRET KEY 16CH"));
    decrypt();
    // The confirmation and the report that follows it.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKCancel | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(ids(), kIds);
    // The undone run keeps its row and gets today's date in K_DecryptDate, which marks it as no
    // longer in force.
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(Db::scalar(encryptDb(), QStringLiteral("SELECT K_DecryptDate FROM EncryptDetail"))->toString(),
              QStringLiteral("2011-05-04"));

    // The same key again: the IDs are plain now and must stay so.
    boxes().clear();
    control<QLineEdit>("txtPassword")->setText(QStringLiteral("secret key 16ch"));
    decrypt();
    EXPECT_EQ(boxes().prompts(), QStringList{kNotEnciphered});
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(ids(), kIds);
    // The class refuses by itself as well, by throwing, so the plain IDs do not depend on the
    // window having checked first.
    EXPECT_THROW(CitizenIdEncryption::decrypt(QStringLiteral("secret key 16ch"), QDate(2011, 5, 4)), Db::Error);
    EXPECT_EQ(ids(), kIds);
}

// Runs lie on top of each other like a stack: only the latest one not yet undone can be taken off,
// and only with its own key.
TEST_F(EncryptTest, DecryptUndoesRunsLastFirstAndNeverPlainIds)
{
    // Tries one key and returns the first box shown: a refusal, or the confirmation if the key was
    // accepted. The form shows at least one box either way, which first() relies on.
    const auto tryDecrypt = [&](const QString& key) {
        boxes().clear();
        boxes().queue(Msg::OK);
        control<QLineEdit>("txtPassword")->setText(key);
        decrypt();
        return boxes().prompts().first();
    };
    // A file that was never enciphered.
    EXPECT_EQ(tryDecrypt(QStringLiteral("any")), kNotEnciphered);
    EXPECT_EQ(ids(), kIds);

    // Two runs on top of each other, keys A then B.
    for (const char* key : {"key A", "key B"}) {
        fill();
        // Comes after fill(), which would otherwise put its own key back.
        control<QLineEdit>("txtPassword")->setText(QLatin1String(key));
        encrypt();
    }
    const QStringList twice = ids();
    // Key A belongs to the run underneath. Deciphering with it now would leave texts that fit
    // neither key, so it is refused and the IDs stay.
    EXPECT_EQ(tryDecrypt(QStringLiteral("key A")), QStringLiteral("รหัสที่กรอกไม่ตรงกับรหัสที่ใช้ในการเข้ารหัสครั้งล่าสุด"));
    EXPECT_EQ(ids(), twice);
    tryDecrypt(QStringLiteral("key B"));
    // With B taken off, the IDs are back to what the first run left.
    ASSERT_EQ(ids().first(), EncryptText(kIds.first(), QStringLiteral("key A")));
    // The run with key A is now the latest one in force, so B counts as a wrong key and the file
    // still counts as enciphered.
    EXPECT_EQ(tryDecrypt(QStringLiteral("key B")), QStringLiteral("รหัสที่กรอกไม่ตรงกับรหัสที่ใช้ในการเข้ารหัสครั้งล่าสุด"));
    tryDecrypt(QStringLiteral("key A"));
    EXPECT_EQ(ids(), kIds);
    EXPECT_EQ(tryDecrypt(QStringLiteral("key A")), kNotEnciphered);
    EXPECT_EQ(ids(), kIds);
}

// The tables are made without K_DecryptDate, so the file has no place yet to mark a run as undone.
// It must decrypt all the same, and must then refuse the same key.
TEST_F(EncryptTest, AFileMadeBeforeUndoneRunsWereMarkedStillDecryptsOnce)
{
    // The connections are closed first, so that the file can be removed and the next use opens the
    // new one.
    Db::closeAll();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("EncryptData.mdb"))));
    SqlScript::createDatabase(path(QStringLiteral("EncryptData.mdb")),
                              QStringLiteral("CREATE TABLE EncryptData (RulePID TEXT);"
                                             "CREATE TABLE EncryptDetail (K_Decode TEXT, K_Station TEXT, K_BookNo TEXT, "
                                             "K_SendDate TEXT, K_EncryptDate TEXT, K_Encrypter TEXT);"));
    const QString key = QStringLiteral("old key");
    // This row and the next are what a run with this key would have left: the ID under the key,
    // and the key under the fixed key.
    Db::exec(encryptDb(), QStringLiteral("INSERT INTO EncryptData (RulePID) VALUES (?)"), {EncryptText(kIds.first(), key)});
    Db::exec(encryptDb(), QStringLiteral("INSERT INTO EncryptDetail (K_Decode) VALUES (?)"),
             {EncryptText(key, CitizenIdEncryption::fixedKey())});

    EXPECT_EQ(CitizenIdEncryption::checkDecrypt(key), CitizenIdEncryption::DecryptCheck::Allowed);
    EXPECT_EQ(CitizenIdEncryption::decrypt(key, QDate(2011, 5, 4)), 1);
    EXPECT_EQ(ids(), QStringList{kIds.first()});
    // The undoing has left its trace even in this older file; without it a second decryption would
    // scramble the plain ID.
    EXPECT_EQ(CitizenIdEncryption::checkDecrypt(key), CitizenIdEncryption::DecryptCheck::NotEnciphered);
}

// Looks at two failures, first the file gone and then one table gone. Each gives one box naming
// what is missing, in place of the confirmation.
TEST_F(EncryptTest, MissingFileOrTableIsToldAndNothingIsWritten)
{
    fill();
    Db::closeAll();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("EncryptData.mdb"))));
    encrypt();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("EncryptData.mdb")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("EncryptData.mdb")))); // not created empty

    // A fresh copy has no IDs from SetUp, so one is inserted below to see that it stays plain.
    ASSERT_TRUE(QFile::copy(shippedDatabase(QStringLiteral("EncryptData.mdb")), path(QStringLiteral("EncryptData.mdb"))));
    Db::exec(encryptDb(), QStringLiteral("DROP TABLE EncryptDetail"));
    Db::exec(encryptDb(), QStringLiteral("INSERT INTO EncryptData (RulePID) VALUES ('1100000000012')"));
    boxes().clear();
    encrypt();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("EncryptDetail")));
    EXPECT_EQ(ids(), QStringList{QStringLiteral("1100000000012")});
}

// The IDs and the run's row must be written together or not at all: IDs enciphered without a row
// would have no key on record to check against.
TEST_F(EncryptTest, AFailingRecordRollsBackTheEncipheredIds)
{
    // EncryptDetail refuses the run's row: the IDs must stay as they were.
    Db::exec(encryptDb(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON EncryptDetail BEGIN SELECT RAISE(ABORT, 'full'); END"));
    fill();
    encrypt();
    // The confirmation and then the error. The message that the IDs are enciphered must not
    // appear, since they have been rolled back.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().at(1).flags, Msg::OKOnly | Msg::Critical);
    EXPECT_FALSE(boxes().prompts().contains(kEnciphered));
    EXPECT_EQ(ids(), kIds);
}
