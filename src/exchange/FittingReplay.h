#pragma once
#include <QString>

#include <vector>

// An elder's fittings derived from every F2 line the office received of
// the elder, replayed in one order. A unit's lines, in the order it made
// them, describe its fittings exactly: a live line corrects the live
// fitting, or starts one when none is live; a withdrawal withdraws the
// live fitting. A fitting's dentist and day are values like any other:
// what tells fittings apart is only where the lines stand.
//
// The order: the files' versions (run day, set-aside place, the day's
// name as written after its first set-aside file), then, between files of
// one day the names cannot order, the period number the lines' export
// stamps carry, then arrival. An order that rests on a period (the nurse's
// to type) or on arrival is a guess. Lines of one file keep their places
// in it.
namespace exchange {

struct ReplayLine {
    qint64 arrival = 0;    // the import that brought it (an earlier build's row: 0)
    qint64 place = 0;      // its line in the file
    QString version;       // its file's version
    int period = -1;       // the period number of its export stamp (-1: none)
    bool live = false;
    QString valuesKey;     // a digest of its values, the marks aside
    // Whether a later line of the elder in the same file stands for a
    // later fitting (a withdrawal, or a live fitting sent again), or
    // whether the line says its withdrawal went before (its send count):
    // this withdrawal is then an earlier fitting's, sent again.
    bool liveLaterInFile = false;
    // The day its row was sent before (yyyyMMdd; empty: never): a unit's
    // line carries it. A withdrawal sent again carries the day its
    // withdrawal went, a withdrawal of the live fitting the day that went.
    QString sentBefore;
    // A unit's line whose send day says its row was never sent before (an
    // older layout's empty day says nothing): a later fitting than a row
    // the office withdrew, never its correction.
    bool firstSend = false;
    // Of a withdrawal, what the send count its line carries says: a unit's
    // delete sets it back to 0 and each send counts, so one that carries
    // more went before. Sending everything anew sets every count back and
    // writes "0" as each row's editor, which a delete leaves: a count of 0
    // beside that editor says the withdrawal has not gone since the later
    // of its delete and a reset after the row's last change (AfterReset).
    enum class Send { Unknown, First, Again, AfterReset };
    Send send = Send::Unknown;
    // A unit's line whose send count is 0 beside the editor "0" that
    // sending everything anew writes on every row (a correction writes its
    // own editor, a delete keeps the row's). A live line that carries them
    // is its row's first send since everything was sent anew; the unit's
    // next run sends every withdrawal it had sent once more.
    bool sentAnew = false;
    // Of a unit's live line: its editor is not "0" (a name, or none on a
    // row never corrected), so its row was made or changed since
    // everything was last sent anew (false: not known).
    bool changedSinceReset = false;
    // Of a unit's withdrawal: the day its row was deleted, as the line
    // says (empty: not known). A row is deleted once, so a withdrawal of
    // another day is another row's.
    QString deletedOn;
    // A row an earlier build stored, which kept no lines: a fitting of its
    // own, whatever stands around it.
    bool ownFitting = false;
    // Of such a row: the office withdrew it, so the unit's withdrawal of it
    // may be still to come.
    bool withdrawnByOffice = false;
    // A withdrawal that is the same unit row sent again as an earlier line
    // of the elder (its send day was that line's): that line's fitting's,
    // never the live one's.
    bool sameRowSentAgain = false;
    // Of such a line: the line it is a copy of (an index into the lines
    // replayed; -1: none known).
    qint64 copyOf = -1;
};

struct ReplayFitting {
    std::vector<size_t> lines; // in order: indexes into the lines replayed
    bool live = false;
    size_t last() const { return lines.back(); }
};

struct FittingReplay {
    std::vector<size_t> order;          // the lines in the order replayed
    std::vector<ReplayFitting> fittings; // in the order they began
    // Per line: its fitting, and whether it repeats its fitting's line just
    // before it (it changes nothing).
    std::vector<int> fittingOf;
    std::vector<bool> repeats;
    std::vector<size_t> repeatOf; // of a repeat: the line it repeats
    // Per line: its place in the order.
    std::vector<size_t> rank;
    // Whether the files went round (names, periods and marks each putting
    // one before the next) and the periods broke the circle: a period is
    // typed, a folder emptied between runs names a later run before an
    // earlier one, so that is a guess.
    bool periodsBrokeCircle = false;
};

// <0 the file of a stands before b's, >0 after, 0 the files cannot tell.
int compareReplayFiles(const ReplayLine& a, const ReplayLine& b);

// compareReplayFiles of the files of lines a and b, where the lines' own
// marks may overrule the names and periods of two files of one day: a
// period is typed, a name given by what the folder held, and neither
// outweighs what the lines say of their rows' sends.
// firstSends: whether a row's first send before a line of its values that
// says its row went that day counts as proof (a file the office never got
// may have sent that row first).
int compareFilesOfLines(const std::vector<ReplayLine>& lines, size_t a, size_t b, bool firstSends = true);

// Whether only a row's first send orders the files of lines a and b, of one
// day, against their names and periods or where those tell nothing: that
// rests on no file of the day lost, and the office is told where the other
// way ends otherwise.
bool restsOnFirstSends(const std::vector<ReplayLine>& lines, size_t a, size_t b);

// Whether only the files' names (the day's name as written against its
// first set-aside file, or two set-aside places) order the two files, and
// their periods say the other way (a folder emptied between runs numbers a
// later run "_1"; a period typed lower puts a later run first): the names
// order them, but that rests on no proof, and the office is told where the
// other way ends otherwise.
bool namesAgainstPeriods(const ReplayLine& a, const ReplayLine& b);
// Whether the order of the files of lines a and b rests on their names
// alone: the names against the periods, or their periods alike (a period
// typed again), and no line's mark proving either first. The office is
// told where the other way ends otherwise.
bool restsOnNamesAlone(const std::vector<ReplayLine>& lines, size_t a, size_t b);

// Whether only the periods order the files of lines a and b, of one day
// (their names tell nothing, or the one file of the elder's files of that
// day whose lines say no row went earlier that day stands against them: a
// file of the day lost and sent again may have sent those rows), no line's
// mark proving either first. A period is typed, or the counter put back,
// so the office is told where the reverse ends otherwise.
bool restsOnPeriods(const std::vector<ReplayLine>& lines, size_t a, size_t b);

// Whether the names order the two files against their periods and no
// line's mark proves either first: the periods are the other way to try.
bool namesUnprovenAgainstPeriods(const std::vector<ReplayLine>& lines, size_t a, size_t b);

struct ReplayFile;

// The way a replay orders files that rest on no proof, to try the other:
// as the evidence says; periods over names (files whose names alone order
// them against their periods go as the periods say); without first sends
// (files that only a row's first send orders, against their names and
// periods or where those tell nothing, go as the rest of the evidence says);
// periods reversed (files that only their periods order go the other way;
// where firstAmongUnordered names an import, only that import's file and
// those it is so ordered against);
// circles against periods (files that go round are broken at the highest
// period, not the lowest: the periods, not the names, may be what is wrong).
enum class OtherWay { None, PeriodsOverNames, WithoutFirstSends, PeriodsReversed, CirclesAgainstPeriods };

// The files of the lines in the order the replay takes them: each step
// takes, of the files no remaining file must precede, the one that arrived
// first (firstAmongUnordered before all); way: as OtherWay.
// periodsBrokeCircle: set where the periods broke a circle.
std::vector<ReplayFile> orderReplayFiles(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered,
                                         OtherWay way = OtherWay::None, bool* periodsBrokeCircle = nullptr);

// As firstAmongUnordered below: every pair of files nothing orders but
// arrival, the other way round.
constexpr qint64 kArrivalReversed = -1;

// Replays the lines: arrival decides only between files nothing else orders.
// firstAmongUnordered: the arrival whose file is placed before every file
// it cannot be ordered against, or that only names against periods place
// before it, as if it had come first (0: none; kArrivalReversed: every
// such pair the other way round, as if the later had come first).
// way: as orderReplayFiles.
FittingReplay replayFittings(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered = 0,
                             OtherWay way = OtherWay::None);

// Whether two replays leave the same fittings: each fitting's liveness and
// last line's values, whatever order they began in.
// marks (per line, 0: none) are what the office did and the nation was
// told on a line: where given, each must stay with the same fitting.
// seatsInB (per line, where given): the line a mark sits on in b, where b
// would have left its row holding another line.
bool sameFittings(const std::vector<ReplayLine>& lines, const FittingReplay& a, const FittingReplay& b,
                  const std::vector<int>& marks = {}, const std::vector<size_t>& seatsInB = {});

// How many fittings of a replay end withdrawn with no line withdrawing
// them: a later fitting's first send proved them withdrawn, but their
// withdrawal went in a file the office never got.
size_t withdrawalsUnseen(const std::vector<ReplayLine>& lines, const FittingReplay& r);

// Where each mark would sit had the lines been replayed in b's order, not
// a's: a mark on a line that b finds repeating the line before it in its
// fitting goes to that line, which b leaves its row holding; a mark on a
// line whose later copy a found repeating it, where b parts the two and
// leaves a row holding the copy, goes to the copy. Which of two
// copies a row holds, where a's order put another line between them,
// rests on their files' order, and what the office did and the nation was
// told was written on the copy the row held.
std::vector<size_t> markSeats(const std::vector<ReplayLine>& lines, const FittingReplay& a, const FittingReplay& b,
                              const std::vector<int>& marks);

// A field's whole number as QStringView::toInt reads it (ok: whether it
// is one), without its general reading where the field is only digits.
int fieldNumber(QStringView text, bool* ok);

// The period number of an F2 line's export stamp: what follows its run
// day (8 digits); -1 where that is no number.
int stampPeriod(QStringView stamp);

} // namespace exchange
