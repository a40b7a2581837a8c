/*
 * Invents a set of elders and hands out their records as lines of "@"-ended fields: F1, F2 and F3
 * of a first sending, and the F2 of the next one, in which each elder's row is corrected,
 * repeated, withdrawn or refitted. The constructor draws the people and their parts once; each
 * writer then draws its remaining values from a stream started anew, so it gives the same lines
 * however often and in whatever order the writers are called. A draw added, dropped or moved
 * changes the values drawn after it in that stream.
 */
#include "VariedElderlyLines.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// splitmix64: the same numbers on every machine and library, from a seed.
class Draw {
public:
    explicit Draw(quint64 seed)
        : m_state(seed)
    {
    }
    // The state moves on by a fixed odd step and wraps at 64 bits. The shifts and multiplications
    // mix only the returned value and do not feed back into the state.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1 and takes one draw. n must be at least 1, since a remainder by 0 is
    // undefined; callers with a computed bound add 1 or clamp it.
    int below(int n) { return int(next() % quint64(n)); }
    // Both ends are included: between(7, 30) is 7 + below(24).
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    template <size_t N>
    QString pick(const char* const (&list)[N])
    {
        // N comes from the array's type, so a list can grow without a count to keep in step.
        return QString::fromUtf8(list[below(int(N))]);
    }

private:
    quint64 m_state;
};

const char* const kMaleNames[] = {"สมชาย", "สมศักดิ์", "ประเสริฐ", "บุญมี",  "สุชาติ",  "วิชัย",  "ประยุทธ", "สมบัติ",
                                  "ชาญ",   "ทองดี",   "มานพ",    "สุรชัย", "อำนาจ",  "ประสิทธิ์", "บุญเลิศ", "เฉลิม",
                                  "สมพงษ์", "วีระ",    "ไพโรจน์",  "สนิท",   "เสถียร", "จำรัส",  "ประจวบ",  "เจริญ"};
const char* const kFemaleNames[] = {"สมศรี", "บุญมา",   "มาลี",   "สุดา",   "ประไพ", "จันทร์เพ็ญ", "ทองใบ", "สมหญิง",
                                    "วันเพ็ญ", "บุญเรือน", "นงลักษณ์", "ละออ", "สำเนียง", "อรุณี", "พรทิพย์", "ลำดวน",
                                    "คำปุ่น", "สายใจ",  "ประนอม", "เพ็ญศรี", "เกศินี", "ขวัญใจ",  "อำไพ",  "แก้วตา"};
// Surnames of two or three of these, as many Thai surnames are made.
const char* const kSurnameParts[] = {"ใจ",  "ศรี",  "บุญ",  "แก้ว", "ทอง", "สุข", "มี",    "รักษ์", "วงศ์", "พันธ์",
                                     "ดี",  "เจริญ", "ประเสริฐ", "สมบูรณ์", "ชัย", "ศักดิ์", "นาค", "เพชร", "จันทร์", "คง",
                                     "ทิพย์", "สวัสดิ์", "รัตน์", "พงษ์"};
// An entry listed more than once is drawn more often: here two in ten are blank, among the sois
// three in eight, and among the budgets "UC" is three in seven.
const char* const kDiseases[] = {"", "", "เบาหวาน", "ความดันโลหิตสูง", "เบาหวาน ความดันโลหิตสูง", "โรคหัวใจ",
                                 "ไขมันในเลือดสูง", "โรคไต", "หอบหืด", "ไม่มี"};
const char* const kRoads[] = {"", "", "ถนนราชดำเนิน", "ถนนพัฒนาการคูขวาง", "ถนนกะโรม", "ถนนศรีปราชญ์",
                              "ถนนนครศรี-ปากพนัง", "ถนนท่าช้าง", "ถนนสุข", "ถนนเทวบุรี"};
const char* const kSois[] = {"", "", "", "ซอย 1", "ซอย 3", "ซอยวัดมุมป้อม", "ซอยตลาดแขก", "ซอย 12"};
const char* const kAmphurs[] = {"เมืองนครศรีธรรมราช", "ท่าศาลา", "ทุ่งสง", "ปากพนัง", "ร่อนพิบูลย์", "สิชล", "ขนอม",
                                "หัวไทร", "ลานสกา", "พรหมคีรี", "ฉวาง", "ชะอวด", "เชียรใหญ่", "นาบอน"};
const char* const kTambons[] = {"ท่างิ้ว", "ในเมือง", "ท่าวัง", "คลัง", "นาเคียน", "ปากพูน", "กำแพงเซา", "มะม่วงสองต้น",
                                "โพธิ์เสด็จ", "ไชยมนตรี", "ท่าไร่", "บางจาก", "ท่าซัก", "นาทราย", "ปากนคร", "กรุงชิง"};
const char* const kBudgets[] = {"UC", "UC", "UC", "ข้าราชการ", "ประกันสังคม", "อปท.", ""};
const char* const kTicked[] = {"0", "1", "2", "3", "01", "02", "03", "12", "13", "23", "012", "123"};
const char* const kRecorders[] = {"นางสาวกาญจนา ศรีสุข", "นายธีระ ทองคำ", "นางวิไล ใจดี", "นางสาวพิมพ์ใจ รักษ์ไทย",
                                  "นายอนุชา แก้วมณี"};
// Size of the pool that dentists() fills. The writers index the pool with below(kDentists), so the
// pool must hold exactly this many.
constexpr int kDentists = 24;

QString thaiDay(const QDate& d)
{
    // The Buddhist year is the Gregorian one plus 543, and day and month are not padded: 1 October
    // 2010 becomes 1/10/2553. nextF2 reads such a day back as d/M/yyyy, so the two must agree.
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year() + 543);
}

// A citizen ID: its first digit 1 to 8, eleven more, and the check digit.
QString citizenId(Draw& draw)
{
    int digits[13];
    digits[0] = draw.between(1, 8);
    // The weights run from 13 for the first digit down to 2 for the twelfth.
    int sum = digits[0] * 13;
    for (int i = 1; i < 12; ++i) {
        digits[i] = draw.below(10);
        sum += digits[i] * (13 - i);
    }
    // The outer remainder brings 10 and 11 down to 0 and 1. For a 1 followed by eleven zeros the
    // sum is 13, 13 % 11 is 2, and the check digit is 9.
    digits[12] = (11 - sum % 11) % 10;
    QString id(13, u'0');
    for (int i = 0; i < 13; ++i)
        id[i] = QChar(u'0' + digits[i]);
    return id;
}

using Person = VariedElderlyLines::Person;
using Part = VariedElderlyLines::Part;

QString surname(Draw& draw)
{
    QString s = draw.pick(kSurnameParts) + draw.pick(kSurnameParts);
    if (draw.percent(40))
        s += draw.pick(kSurnameParts);
    return s;
}

QString personName(Draw& draw, bool male)
{
    // A man's title takes no draw and a woman's takes one, so the sex must be settled before the
    // name is drawn.
    const QString title = male ? QStringLiteral("นาย") : draw.percent(70) ? QStringLiteral("นาง") : QStringLiteral("นางสาว");
    return title + (male ? draw.pick(kMaleNames) : draw.pick(kFemaleNames)) + u' ' + surname(draw);
}

struct Dentist {
    QString name;
    QString code;
};

// Takes its draws from the head of the caller's stream. f2 and nextF2 both call it before their
// first f2Line, which is what gives them the same dentists and the same values after them. Names
// and codes are drawn independently and may repeat.
std::vector<Dentist> dentists(Draw& draw)
{
    std::vector<Dentist> out;
    for (int i = 0; i < kDentists; ++i) {
        const bool male = draw.percent(40);
        out.push_back({(male ? QStringLiteral("ทพ. ") : QStringLiteral("ทพญ. "))
                           + (male ? draw.pick(kMaleNames) : draw.pick(kFemaleNames)) + u' ' + surname(draw),
                       QStringLiteral("ท.%1").arg(draw.between(1000, 39999))});
    }
    return out;
}

QString timeOfDay(Draw& draw)
{
    const QChar zero(u'0');
    // The hour is left unpadded, minutes and seconds have two digits: 8:05:09.
    return QStringLiteral("%1:%2:%3")
        .arg(draw.between(8, 16))
        .arg(draw.below(60), 2, 10, zero)
        .arg(draw.below(60), 2, 10, zero);
}

// Places of a unit's F2 line.
enum F2 {
    // The gaps are places without a name. Some are filled by bare index in f2Line and drawFitting
    // (5, 9, 11, 13, 25, 27, 33, 34); the others (40, 42, 44, 46, 48) stay empty. F2Fields is one
    // past the last place and gives the length of the line.
    Pid = 0, Name = 1, Sex = 2, Age = 3, ExamDate = 4, Disease = 6, AddressNo = 7, Moo = 8, Road = 10, Tambon = 12,
    PostCode = 14, DentistName = 15, DentistCode = 16, StatusUpper = 17, StatusLower = 18, Duration = 19,
    NeedUpper = 20, NeedLower = 21, Scaling = 22, Filling = 23, Extraction = 24, DentureType = 26, Budget = 28,
    ImpressionDate = 29, InsertDate = 30, InsertCode = 31, InsertName = 32, RecordDate = 35, RefundType = 36,
    ExportFlag = 37, ExportDate = 38, FlagDelete = 39, DeletePerson = 41, DeleteDate = 43, EditPerson = 45,
    EditDate = 47, ExportDay = 49, Stamp = 50, F2Fields = 51
};

QString stampOf(const QDate& day)
{
    // Unlike thaiDay this keeps the Gregorian year and pads: 10 May 2011 gives 2011051001.
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01");
}

// The fitting's own values (its dentist, codes and days) from its exam day.
void drawFitting(Draw& draw, const std::vector<Dentist>& pool, QStringList& f, const QDate& examDay, const QDate& lastDay)
{
    // The impression follows the exam by 0 to 14 days and the insertion follows that by 7 to 30,
    // both cut off at lastDay. An exam on 1 October with draws of 14 and 30 gives 15 October and
    // 14 November. examDay must not lie after lastDay, or the cut would put the impression before
    // the exam.
    const QDate impression = std::min(examDay.addDays(draw.below(15)), lastDay);
    const QDate insert = std::min(impression.addDays(draw.between(7, 30)), lastDay);
    // Examiner and fitter are drawn separately, so one dentist may be both.
    const Dentist& examiner = pool[size_t(draw.below(kDentists))];
    const Dentist& fitter = pool[size_t(draw.below(kDentists))];
    // Only the fitting's places are written from here on. Name, address and the sending fields
    // keep what f held, which lets nextF2 lay a new fitting over an elder's old row.
    f[ExamDate] = thaiDay(examDay);
    f[DentistName] = examiner.name;
    f[DentistCode] = examiner.code;
    f[StatusUpper] = QString::number(draw.below(4));
    f[StatusLower] = QString::number(draw.below(4));
    f[Duration] = QString::number(draw.below(21));
    f[NeedUpper] = QString::number(draw.below(4));
    f[NeedLower] = QString::number(draw.below(4));
    f[Scaling] = QString::number(draw.below(2));
    f[Filling] = QString::number(draw.below(6));
    f[Extraction] = QString::number(draw.below(6));
    f[25] = QString::number(draw.below(2)); // oral surgery
    f[DentureType] = draw.pick(kTicked);
    f[27] = QString::number(draw.below(2)); // advice
    f[Budget] = draw.pick(kBudgets);
    f[ImpressionDate] = thaiDay(impression);
    f[InsertDate] = thaiDay(insert);
    f[InsertCode] = fitter.code;
    f[InsertName] = fitter.name;
    // The record is made on the day of the insertion, within working hours.
    f[RecordDate] = thaiDay(insert) + u' ' + timeOfDay(draw);
    f[RefundType] = draw.pick(kTicked);
}

// Person fields come from p, the rest from the draws. How many draws a line takes varies with
// their outcome, so nextF2 can rebuild line i only by going through the lines before it in the
// same order.
QStringList f2Line(Draw& draw, const std::vector<Dentist>& pool, const Person& p)
{
    QStringList f;
    // Every place must exist before the assignments by index below; those not assigned go out as
    // empty fields.
    for (int i = 0; i < F2Fields; ++i)
        f << QString();
    f[Pid] = p.pid;
    f[Name] = p.name;
    f[Sex] = p.male ? QStringLiteral("M") : QStringLiteral("F");
    f[Age] = QString::number(p.age);
    f[5] = draw.percent(90) ? QStringLiteral("9") : QString(); // inserted
    f[Disease] = draw.pick(kDiseases);
    f[AddressNo] = draw.percent(30) ? QStringLiteral("%1/%2").arg(draw.between(1, 300)).arg(draw.between(1, 20))
                                    : QString::number(draw.between(1, 400));
    f[Moo] = QString::number(draw.between(1, 15));
    f[9] = draw.pick(kSois);
    f[Road] = draw.pick(kRoads);
    f[11] = draw.pick(kAmphurs);
    f[Tambon] = draw.pick(kTambons);
    f[13] = QStringLiteral("นครศรีธรรมราช");
    // Steps of ten from 80000 to 80360.
    f[PostCode] = QString::number(80000 + 10 * draw.between(0, 36));
    // The last day allowed is the one before the sending, so that no impression or insertion falls
    // on or after it.
    drawFitting(draw, pool, f, p.examDay, VariedElderlyLines::firstSendDay().addDays(-1));
    f[33] = QStringLiteral("10701");
    f[34] = QStringLiteral("รพ.บ้านนาเดิม");
    f[ExportFlag] = QStringLiteral("0");
    // "1" marks a standing row; the withdrawal in nextF2 sets "0".
    f[FlagDelete] = QStringLiteral("1");
    f[ExportDay] = thaiDay(VariedElderlyLines::firstSendDay());
    f[Stamp] = stampOf(VariedElderlyLines::firstSendDay());
    return f;
}

QStringList f1Line(Draw& draw, const std::vector<Dentist>& pool, const Person& p)
{
    // The order of the appends alone fixes the places here: 4 fields for the person, 12 for the
    // teeth and 20 after them, 36 in all.
    QStringList f{p.pid, p.name, p.male ? QStringLiteral("1") : QStringLiteral("0"), QString::number(p.age)};
    // Per group of teeth: how many, decayed, loose.
    for (int group = 0; group < 4; ++group) {
        const int total = draw.below(group < 2 ? 7 : 11);
        const int decayed = draw.below(total + 1);
        // Loose teeth are drawn from those not decayed, so the two never exceed the total: with 6
        // teeth and 4 decayed, 0 to 2 are loose. The added 1 keeps the bound valid when no teeth
        // are left.
        f << QString::number(total) << QString::number(decayed) << QString::number(draw.below(total - decayed + 1));
    }
    f << draw.pick(kTicked) << draw.pick(kTicked) << QString::number(draw.below(15)) << QString::number(draw.below(15))
      << QString::number(draw.below(41)) << (draw.percent(60) ? QStringLiteral("True") : QStringLiteral("False"))
      << pool[size_t(draw.below(kDentists))].name << QStringLiteral("10701")
      << QStringLiteral("A%1").arg(draw.below(1000)) << thaiDay(p.examDay) << QStringLiteral("0") << QString()
      << QStringLiteral("1") << QString() << QString() << QString() << QString() << QString()
      << thaiDay(VariedElderlyLines::firstSendDay()) << QStringLiteral("201105103");
    return f;
}

QStringList f3Line(Draw& draw, const Person& p)
{
    QStringList f{p.pid, thaiDay(p.examDay), draw.pick(kRecorders), QStringLiteral("10701"),
                  thaiDay(p.examDay) + u' ' + timeOfDay(draw)};
    // A root, crown and gum code per tooth.
    for (int tooth = 0; tooth < 32; ++tooth)
        f << QString::number(draw.below(4)) << QString::number(draw.below(5)) << QString::number(draw.below(3));
    // Five leading fields and 32 times 3 codes fill places 0 to 100, so this puts a space after
    // the last tooth's gum code. Another field ahead of it would move the space to a different
    // code.
    f[100] += u' ';
    f << QStringLiteral("0") << QString() << QStringLiteral("25545201");
    return f;
}

// One to three of the fields a unit's correction changes, each to a
// value it did not hold.
void correct(Draw& draw, QStringList& f, const Person& p)
{
    // A field added here needs a case of its own in the switch below, unless it is a code from 0
    // to 3, which the default branch draws.
    static const int kCorrectable[] = {Name,     Age,       Disease,   AddressNo,   Moo,        Road,      Tambon,
                                       PostCode, StatusUpper, StatusLower, NeedUpper, NeedLower, Scaling, Filling,
                                       Extraction, DentureType, Budget,  ImpressionDate, RefundType, Duration};
    const int n = draw.between(1, 3);
    std::vector<int> chosen;
    // Redraws until n different fields are found; n is at most 3 of the 20 listed, so this ends
    // quickly.
    while (int(chosen.size()) < n) {
        const int field = kCorrectable[draw.below(int(std::size(kCorrectable)))];
        if (std::find(chosen.begin(), chosen.end(), field) == chosen.end())
            chosen.push_back(field);
    }
    for (const int field : chosen) {
        const QString was = f[field];
        // Draws again while the value equals the old one, which for Scaling, with its two values,
        // is about every second time. The limit of 50 bounds the loop; a field that reached it
        // would keep its old value.
        for (int tries = 0; f[field] == was && tries < 50; ++tries) {
            switch (field) {
            case Name:
                f[field] = personName(draw, p.male);
                break;
            case Age:
                // One year up or down from the elder's own age, which the line holds, so the first
                // try already differs.
                f[field] = QString::number(p.age + (draw.percent(50) ? 1 : -1));
                break;
            case Disease:
                f[field] = draw.pick(kDiseases);
                break;
            case AddressNo:
                f[field] = QString::number(draw.between(1, 400));
                break;
            case Moo:
                f[field] = QString::number(draw.between(1, 15));
                break;
            case Road:
                f[field] = draw.pick(kRoads);
                break;
            case Tambon:
                f[field] = draw.pick(kTambons);
                break;
            case PostCode:
                f[field] = QString::number(80000 + 10 * draw.between(0, 36));
                break;
            case Filling:
            case Extraction:
                f[field] = QString::number(draw.below(6));
                break;
            case Scaling:
                f[field] = QString::number(draw.below(2));
                break;
            case DentureType:
            case RefundType:
                f[field] = draw.pick(kTicked);
                break;
            case Budget:
                f[field] = draw.pick(kBudgets);
                break;
            case ImpressionDate:
                // At most 6 days after the exam. The insertion is at least 7 days after it unless
                // cut off at the last day, so the corrected impression still comes before an
                // insertion that was not cut.
                f[field] = thaiDay(p.examDay.addDays(draw.below(7)));
                break;
            case Duration:
                f[field] = QString::number(draw.below(21));
                break;
            default: // the denture codes
                f[field] = QString::number(draw.below(4));
                break;
            }
        }
    }
}

// A file's line: its fields, each followed by "@", as the writers end them.
QString line(const QStringList& fields)
{
    // join puts "@" between fields only, so the last one is added: two fields a and b give a@b@.
    // An empty field still holds its place.
    return fields.join(u'@') + u'@';
}

// The streams of draws: the elders, and each file's values.
enum Stream : quint64 { People = 1, F1Values, F2Values, F3Values, NextValues };

Draw drawOf(quint64 seed, Stream s)
{
    // The stream's number is added to the multiplied seed, so the five streams of one seed start
    // from different states: seed 0 gives 1 to 5. A new stream belongs at the end of the enum, as
    // one put in between would shift the later ones and change their values.
    return Draw(seed * 0x100000001B3ULL + s);
}

} // namespace

// m_people and m_parts run in parallel by index. A larger count with the same seed begins with the
// same people, but the parts are dealt anew, because their draws come after the last person's.
VariedElderlyLines::VariedElderlyLines(int elders, quint64 seed)
    : m_seed(seed)
{
    Draw draw = drawOf(seed, People);
    QSet<QString> ids;
    const QDate firstExam(2010, 10, 1);
    // 175 days; below(examDays + 1) therefore includes both the first and the last day.
    const int examDays = int(firstExam.daysTo(QDate(2011, 3, 25)));
    // Counts accepted people, not tries. A refused ID is dropped before anything else is drawn for
    // that elder, so the list still reaches its full length with distinct IDs.
    while (int(m_people.size()) < elders) {
        Person p;
        p.pid = citizenId(draw);
        // The office's other elders are numbered from 1000000000000.
        if (p.pid.startsWith(QLatin1String("10000")) || ids.contains(p.pid))
            continue;
        ids.insert(p.pid);
        p.male = draw.percent(45);
        p.name = personName(draw, p.male);
        p.age = draw.between(60, 95);
        p.examDay = firstExam.addDays(draw.below(examDays + 1));
        m_people.push_back(p);
    }
    // Each elder's part in the next file, dealt in exact shares.
    m_parts.assign(size_t(elders), Part::Corrected);
    // Whole-number shares, rounded down, with the remainder left as Corrected: 1000 elders give
    // 150, 70, 80 and 700 corrected, while 10 give 1, 0, 0 and 9.
    const int repeated = elders * 15 / 100, withdrawn = elders * 7 / 100, refitted = elders * 8 / 100;
    std::fill_n(m_parts.begin(), repeated, Part::Repeated);
    std::fill_n(m_parts.begin() + repeated, withdrawn, Part::Withdrawn);
    std::fill_n(m_parts.begin() + repeated + withdrawn, refitted, Part::Refitted);
    // A Fisher-Yates shuffle over the blocks just laid down. It changes which elder has which part
    // but not how many have each.
    for (size_t i = m_parts.size(); i > 1; --i)
        std::swap(m_parts[i - 1], m_parts[size_t(draw.below(int(i)))]);
}

VariedElderlyLines::Deal VariedElderlyLines::deal() const
{
    Deal d;
    for (const Part p : m_parts) {
        // Each comparison adds 1 or 0. The four counts sum to the number of elders, while nextF2
        // gives one line more for each refitted one: 1080 lines for 1000 elders.
        d.corrected += p == Part::Corrected;
        d.repeated += p == Part::Repeated;
        d.withdrawn += p == Part::Withdrawn;
        d.refitted += p == Part::Refitted;
    }
    return d;
}

void VariedElderlyLines::f1(const Take& take) const
{
    Draw draw = drawOf(m_seed, F1Values);
    const std::vector<Dentist> pool = dentists(draw);
    for (const Person& p : m_people)
        take(line(f1Line(draw, pool, p)));
}

void VariedElderlyLines::f2(const Take& take) const
{
    Draw draw = drawOf(m_seed, F2Values);
    const std::vector<Dentist> pool = dentists(draw);
    for (const Person& p : m_people)
        take(line(f2Line(draw, pool, p)));
}

void VariedElderlyLines::f3(const Take& take) const
{
    // An F3 line names no dentist, so no pool is drawn from this stream.
    Draw draw = drawOf(m_seed, F3Values);
    for (const Person& p : m_people)
        take(line(f3Line(draw, p)));
}

void VariedElderlyLines::nextF2(const Take& take) const
{
    // The first F2's lines again, from their own draws.
    Draw first = drawOf(m_seed, F2Values);
    // Must come from first, ahead of the f2Line calls, just as in f2; otherwise the old rows would
    // not come out as they were sent.
    const std::vector<Dentist> pool = dentists(first);
    // The changes have a stream of their own, so that they leave first in step with f2.
    Draw draw = drawOf(m_seed, NextValues);
    const QDate next = nextSendDay();
    const QString sentBefore = thaiDay(firstSendDay());
    const auto sendNext = [&](QStringList& f) {
        f[ExportDay] = thaiDay(next);
        f[Stamp] = stampOf(next);
    };
    // The unit's delete: the row stays, withdrawn, its count back to none.
    const auto withdraw = [&](QStringList f) {
        // f is a copy, so the caller's row stays as it was and can still serve as the base of the
        // new fitting.
        f[ExportFlag] = QStringLiteral("0");
        f[ExportDate] = sentBefore;
        f[FlagDelete] = QStringLiteral("0");
        f[DeletePerson] = draw.pick(kRecorders);
        f[DeleteDate] = thaiDay(next);
        sendNext(f);
        return f;
    };
    // Held back until the loop ends, then handed over in the elders' order.
    std::vector<QString> refits;
    for (size_t i = 0; i < m_people.size(); ++i) {
        // Called for each elder whatever the part, since it also moves first on to the next
        // elder's values.
        const QStringList was = f2Line(first, pool, m_people[i]);
        switch (m_parts[i]) {
        case Part::Corrected: {
            QStringList f = was;
            correct(draw, f, m_people[i]);
            f[ExportFlag] = QStringLiteral("0");
            f[ExportDate] = sentBefore;
            f[EditPerson] = draw.pick(kRecorders);
            f[EditDate] = thaiDay(next);
            sendNext(f);
            take(line(f));
            break;
        }
        case Part::Repeated: {
            // The same row sent again: it says the day it went before.
            QStringList f = was;
            f[ExportDate] = sentBefore;
            sendNext(f);
            take(line(f));
            break;
        }
        case Part::Withdrawn:
            take(line(withdraw(was)));
            break;
        case Part::Refitted: {
            take(line(withdraw(was)));
            // The new fitting: a later exam, another denture.
            QStringList f = was;
            const QDate lastInsert = QDate(2011, 5, 9);
            // The old insertion day is read back from its Buddhist form and the new exam may fall
            // from the day after it: 1/2/2554 gives 2 February 2011.
            const QDate from = QDate::fromString(was[InsertDate], QStringLiteral("d/M/yyyy")).addYears(-543).addDays(1);
            // From 2 February there are 86 days to 29 April, so the exam falls between 2 February
            // and 28 April. When the start is already past that range, the bound is held at 1 and
            // the exam is on the start day itself.
            const QDate examDay = from.addDays(draw.below(int(std::max<qint64>(1, from.daysTo(lastInsert.addDays(-10))))));
            // Replaces the fitting's values and leaves the person, the address and the standing
            // FlagDelete of the old row. The days may run up to the new sending.
            drawFitting(draw, pool, f, std::min(examDay, lastInsert), next);
            f[ExportFlag] = QStringLiteral("0");
            // The new row has not been sent before, so it carries no earlier sending day, unlike
            // the withdrawn row it follows.
            f[ExportDate].clear();
            sendNext(f);
            refits.push_back(line(f));
            break;
        }
        }
    }
    // The new rows come last, as the unit's writer takes rows in their order.
    for (const QString& l : refits)
        take(l);
}
