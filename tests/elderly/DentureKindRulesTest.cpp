#include "elderly/DentureKindRules.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

enum class Which { Kind, Claim };
enum class How {
    Click,  // the user clicks the box: nothing happens while it is disabled
    Tick,   // code ticks it, as a loaded record does
    Untick, // code unticks it, as the clearing does
};

struct Step {
    Which row;
    int index;
    How how;
};

// A row's state, box by box: "x" ticked or "-" not, then "E" enabled or
// "d" disabled; e.g. "xE -d -d -d" for CD alone.
struct Case {
    const char* name;
    QList<Step> steps;
    QString kinds;
    QString claims;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int CD = 0, SD = 1, TP16 = 2, TP15 = 3;

Step click(Which row, int i) { return {row, i, How::Click}; }
Step tick(Which row, int i) { return {row, i, How::Tick}; }
Step untick(Which row, int i) { return {row, i, How::Untick}; }
constexpr Which K = Which::Kind;
constexpr Which C = Which::Claim;

} // namespace

class DentureKindRulesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        for (int i = 0; i < 4; ++i) {
            kinds[i] = new QCheckBox(window.get());
            claims[i] = new QCheckBox(window.get());
        }
        rules = new DentureKindRules(kinds, claims, window.get());
    }

    QString state(const DentureKindRules::Row& row) const
    {
        QStringList boxes;
        for (QCheckBox* box : row)
            boxes.append(QString(box->isChecked() ? "x" : "-") + (box->isEnabledTo(window.get()) ? "E" : "d"));
        return boxes.join(' ');
    }

    void run(const Step& step)
    {
        QCheckBox* box = (step.row == Which::Kind ? kinds : claims)[step.index];
        switch (step.how) {
        case How::Click:
            box->click();
            break;
        case How::Tick:
            box->setChecked(true);
            break;
        case How::Untick:
            box->setChecked(false);
            break;
        }
    }

    std::unique_ptr<QWidget> window;
    DentureKindRules::Row kinds{};
    DentureKindRules::Row claims{};
    DentureKindRules* rules = nullptr;
};

TEST_P(DentureKindRulesTest, EndsInTheStatesOfTheRules)
{
    const Case& c = GetParam();
    for (const Step& step : c.steps)
        run(step);
    EXPECT_EQ(state(kinds), c.kinds) << c.name;
    EXPECT_EQ(state(claims), c.claims) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DentureKindRulesTest,
    ::testing::Values(
        Case{"nothing", {}, "-E -E -E -E", "-E -E -E -E"},
        // CD excludes the three others, in its row and, through the link,
        // in the claim row.
        Case{"CD", {click(K, CD)}, "xE -d -d -d", "xE -d -d -d"},
        Case{"CD then untick", {click(K, CD), click(K, CD)}, "-E -E -E -E", "xE -d -d -d"},
        Case{"clicks on disabled boxes do nothing", {click(K, CD), click(K, SD), click(K, TP16)}, "xE -d -d -d",
             "xE -d -d -d"},
        // Any of SD and the TP boxes, or SD with one TP, keeps CD out.
        Case{"SD", {click(K, SD)}, "-d xE -E -E", "-d xE -E -E"},
        Case{"SD untick gives CD back", {click(K, SD), click(K, SD)}, "-E -E -E -E", "-d xE -E -E"},
        Case{"TP>=16", {click(K, TP16)}, "-d -E xE -E", "-d -E xE -E"},
        Case{"SD and TP<16", {click(K, SD), click(K, TP15)}, "-d xE -E xE", "-d xE -E xE"},
        // Both TP boxes untick and disable SD.
        Case{"TP>=16 and TP<16", {click(K, TP16), click(K, TP15)}, "-d -d xE xE", "-d -d xE xE"},
        Case{"SD, TP>=16 then TP<16", {click(K, SD), click(K, TP16), click(K, TP15)}, "-d -d xE xE",
             "-d -d xE xE"},
        // Unticking either TP gives SD back, unticked; CD stays out while a
        // TP box is ticked.
        Case{"untick TP<16", {click(K, SD), click(K, TP16), click(K, TP15), click(K, TP15)}, "-d -E xE -E",
             "-d -d xE xE"},
        Case{"untick TP>=16", {click(K, TP16), click(K, TP15), click(K, TP16)}, "-d -E -E xE", "-d -d xE xE"},
        Case{"untick both TP", {click(K, TP16), click(K, TP15), click(K, TP16), click(K, TP15)}, "-E -E -E -E",
             "-d -d xE xE"},
        // The claim row keeps its own rules and never touches the kinds.
        Case{"claim CD", {click(C, CD)}, "-E -E -E -E", "xE -d -d -d"},
        Case{"claims TP>=16 and TP<16", {click(C, TP16), click(C, TP15)}, "-E -E -E -E", "-d -d xE xE"},
        Case{"claim unticked under a kind", {click(K, SD), click(C, SD)}, "-d xE -E -E", "-E -E -E -E"},
        // A kind ticked while its claim is disabled still ticks it, and the
        // claim row's rules sort the row out.
        Case{"kind SD over claim CD", {click(C, CD), click(K, SD)}, "-d xE -E -E", "-d xE -E -E"},
        Case{"kind TP<16 over claims SD and TP>=16", {click(C, SD), click(C, TP16), click(K, TP15)}, "-d -E -E xE",
             "-d -d xE xE"},
        // Ticks set by code, one after the other as a loaded record sets
        // them, end as clicks do; a set of kinds that the rules forbid
        // comes out as the rules allow.
        Case{"loaded CD", {tick(K, CD), tick(C, CD)}, "xE -d -d -d", "xE -d -d -d"},
        Case{"loaded SD and TP>=16", {tick(K, SD), tick(K, TP16), tick(C, SD), tick(C, TP16)}, "-d xE xE -E",
             "-d xE xE -E"},
        Case{"loaded TP>=16 and TP<16", {tick(K, TP16), tick(K, TP15), tick(C, TP16), tick(C, TP15)}, "-d -d xE xE",
             "-d -d xE xE"},
        Case{"loaded 0 and 1", {tick(K, CD), tick(K, SD)}, "-d xE -E -E", "-d xE -E -E"},
        Case{"loaded 1, 2 and 3", {tick(K, SD), tick(K, TP16), tick(K, TP15)}, "-d -d xE xE", "-d -d xE xE"},
        // The clearing unticks the boxes one at a time, and each change
        // runs the rules: the window ends with every box free.
        Case{"cleared after CD",
             {click(K, CD), untick(K, CD), untick(K, SD), untick(K, TP16), untick(K, TP15), untick(C, CD),
              untick(C, SD), untick(C, TP16), untick(C, TP15)},
             "-E -E -E -E", "-E -E -E -E"},
        Case{"cleared after both TP",
             {click(K, TP16), click(K, TP15), untick(K, CD), untick(K, SD), untick(K, TP16), untick(K, TP15),
              untick(C, CD), untick(C, SD), untick(C, TP16), untick(C, TP15)},
             "-E -E -E -E", "-E -E -E -E"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        QString name = QString::fromUtf8(info.param.name);
        QString id;
        for (QChar c : name)
            id += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('_');
        return id.toStdString();
    });
