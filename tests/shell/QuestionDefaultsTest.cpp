// Every question the program asks, with the button one Enter answers. A
// question whose Yes deletes, withdraws, overwrites or resets data must
// default to No (Cancel, where a third button waits); one whose Yes harms
// nothing may keep Yes. The
// list is read from the sources, so a new question fails here until it is
// listed with its default, and a default changed by mistake fails too.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace {

enum class Default { First, Second, Third };

struct Question {
    Default enter;
    const char* whatYesDoes;
};

// Per source file, its questions in the order they stand in the file.
const QMap<QString, QVector<Question>>& expectedQuestions()
{
    static const QMap<QString, QVector<Question>> table = {
        {"elderly/frmDenture.cpp",
         {{Default::First, "the date is today: Yes only goes back to the date box"},
          {Default::Second, "deletes the fitting record"}}},
        {"elderly/frmDentureEdit.cpp", {{Default::Second, "withdraws the fitting record"}}},
        {"elderly/frmElderlyExam.cpp",
         {{Default::First, "shows the stored examination"},
          {Default::First, "the date is today: Yes only goes back to the date box"}}},
        {"exchange/frmMainDentureExport.cpp",
         {{Default::Third, "records whether the nation holds the withdrawals no file tells of: Cancel waits"}}},
        {"review/frmCheckDataD1D2.cpp", {{Default::Second, "deletes a unit's D1/D2 rows"}}},
        {"review/frmReport.cpp", {{Default::Second, "closes the period again over its totals"}}},
        {"shell/MDIfrmNewMenu.cpp", {{Default::First, "ends the program; every record is already saved"}}},
        {"shell/frmBasicData.cpp", {{Default::Second, "deletes a user"}}},
        {"shell/frmChangePassword.cpp", {{Default::Second, "replaces the password"}}},
        {"shell/frmCompact.cpp", {{Default::Second, "replaces the database by its compacted copy"}}},
        {"shell/frmEncrypt.cpp",
         {{Default::Second, "rewrites every stored ID encrypted"}, {Default::Second, "rewrites every stored ID plain"}}},
        {"shell/frmInitialSetup.cpp",
         {{Default::First, "confirms the machine number before anything is written"},
          {Default::Second, "overwrites the installation's settings"}}},
        {"viviroz/LoadedChildCommands.cpp", {{Default::Second, "deletes the child and its records"}}},
        {"viviroz/SealantEntrySave.cpp", {{Default::Second, "stores sealings that can no longer be corrected"}}},
        {"viviroz/TreatmentPlanTab.cpp", {{Default::Second, "deletes a planned treatment"}}},
    };
    return table;
}

QString readSource(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The questions of one source: each use of a two-button style, and whether
// its flags (up to the end of the argument) name the second button.
QVector<Default> questionsIn(const QString& source)
{
    static const QRegularExpression style(QStringLiteral(R"(Msg::(YesNo|YesNoCancel|OKCancel|RetryCancel|AbortRetryIgnore)\b)"));
    QVector<Default> found;
    for (auto it = style.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        const qsizetype start = match.capturedEnd();
        qsizetype end = start;
        while (end < source.size() && source.at(end) != QLatin1Char(',') && source.at(end) != QLatin1Char(')')
               && source.at(end) != QLatin1Char(';'))
            ++end;
        const QString flags = source.mid(match.capturedStart(), end - match.capturedStart());
        found << (flags.contains(QStringLiteral("DefaultButton3"))   ? Default::Third
                      : flags.contains(QStringLiteral("DefaultButton2")) ? Default::Second
                                                                         : Default::First);
    }
    return found;
}

} // namespace

TEST(QuestionDefaultsTest, EveryQuestionIsListedWithTheButtonEnterAnswers)
{
    const QDir src(QStringLiteral(SEALANT_SOURCE_DIR "/src"));
    QMap<QString, QVector<Default>> asked;
    for (QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        const QString name = src.relativeFilePath(file);
        if (name.startsWith(QLatin1String("platform/")))
            continue; // the message box itself
        const QVector<Default> questions = questionsIn(readSource(file));
        if (!questions.isEmpty())
            asked.insert(name, questions);
    }
    ASSERT_FALSE(asked.isEmpty()) << "no source read under " << src.path().toStdString();

    const auto& expected = expectedQuestions();
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        ASSERT_TRUE(expected.contains(it.key()))
            << it.key().toStdString() << " asks a question that is not listed here with its default";
        const QVector<Question>& listed = expected.value(it.key());
        ASSERT_EQ(it.value().size(), listed.size()) << it.key().toStdString() << ": questions added or removed";
        for (qsizetype i = 0; i < listed.size(); ++i)
            EXPECT_EQ(it.value().at(i), listed.at(i).enter)
                << it.key().toStdString() << " question " << i + 1 << " (" << listed.at(i).whatYesDoes
                << "): Enter answers the wrong button";
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_TRUE(asked.contains(it.key())) << it.key().toStdString() << " no longer asks its listed questions";
}
