-- SystemControl: the elderly programme. Its tables come with the elderly windows.
PRAGMA user_version = 1;

-- Elderly oral examinations, one per citizen ID. The column order is the
-- field order of the F1 export file: keep it. No unique key: the provincial
-- import decides what to do with repeats.
CREATE TABLE GeneralHistory (
  PID TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Gender TEXT COLLATE NOCASE,
  Age INTEGER,
  UpperAnteriorTotal INTEGER,
  UpperAnteriorDecay INTEGER,
  UpperAnteriorMobility INTEGER,
  LowerAnteriorTotal INTEGER,
  LowerAnteriorDecay INTEGER,
  LowerAnteriorMobility INTEGER,
  UpperPosteriorTotal INTEGER,
  UpperPosteriorDecay INTEGER,
  UpperPosteriorMobility INTEGER,
  LowerPosteriorTotal INTEGER,
  LowerPosteriorDecay INTEGER,
  LowerPosteriorMobility INTEGER,
  ServiceAccessibility TEXT COLLATE NOCASE,
  DentureType TEXT COLLATE NOCASE,
  UpperTP INTEGER,
  LowerTP INTEGER,
  WorkingDuration INTEGER,
  Functionality INTEGER,
  Examiner TEXT COLLATE NOCASE,
  CUP_Code TEXT COLLATE NOCASE,
  ArtNo TEXT COLLATE NOCASE,
  ExamDate TEXT,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  DeletePerson TEXT COLLATE NOCASE,
  DeleteDate TEXT,
  FlagEdit TEXT COLLATE NOCASE,
  EditPerson TEXT COLLATE NOCASE,
  EditDate TEXT,
  YEARS TEXT COLLATE NOCASE,
  -- The day the provincial office corrected or withdrew the row: its own
  -- version, which a unit's later file does not overwrite.
  OfficeEditDate TEXT,
  -- The columns the office changed, separated by ",": those keep the
  -- office's values when a unit's later version of the row comes.
  OfficeEditFields TEXT,
  -- The version of the unit file the row was last written from (its
  -- run day and place among the files of one name): only a later one
  -- rewrites the row.
  ImportVersion TEXT
);
CREATE INDEX GeneralHistory_PID ON GeneralHistory (PID);

-- Denture fitting cases. The column order is the field order of the F2 export
-- file, then the columns that the file does not carry: keep it. No key: a
-- withdrawn row (FlagDelete '0') keeps its ID beside the live row; the saves
-- keep one live row per ID. New rows are live and unsent by the defaults.
CREATE TABLE GeneralHistoryInsert (
  PID TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Sex TEXT COLLATE NOCASE,
  Age TEXT COLLATE NOCASE,
  ExamDate TEXT,
  [Insert] TEXT COLLATE NOCASE,
  Disease TEXT COLLATE NOCASE,
  AddressNo TEXT COLLATE NOCASE,
  Moo TEXT COLLATE NOCASE,
  Soi TEXT COLLATE NOCASE,
  Road TEXT COLLATE NOCASE,
  Amphur TEXT COLLATE NOCASE,
  Tambon TEXT COLLATE NOCASE,
  Province TEXT COLLATE NOCASE,
  PostCode TEXT COLLATE NOCASE,
  DentistName TEXT COLLATE NOCASE,
  DentistCode TEXT COLLATE NOCASE,
  DentureStatusUpper TEXT COLLATE NOCASE,
  DentureStatusLower TEXT COLLATE NOCASE,
  DentureDuration TEXT COLLATE NOCASE,
  DentureNeedUpper TEXT COLLATE NOCASE,
  DentureNeedLower TEXT COLLATE NOCASE,
  Scaling TEXT COLLATE NOCASE,
  Filling TEXT COLLATE NOCASE,
  Extraction TEXT COLLATE NOCASE,
  OralSurgery TEXT COLLATE NOCASE,
  DentureType TEXT COLLATE NOCASE,
  Advise TEXT COLLATE NOCASE,
  Budget TEXT COLLATE NOCASE,
  ImpressionDate TEXT,
  InsertDate TEXT,
  DentistInsertCode TEXT COLLATE NOCASE,
  DentistInsertName TEXT COLLATE NOCASE,
  Cup_CodeInsert TEXT COLLATE NOCASE,
  ClinicNameInsert TEXT COLLATE NOCASE,
  RecordDate TEXT,
  RefundType TEXT COLLATE NOCASE,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  DeletePerson TEXT COLLATE NOCASE,
  DeleteDate TEXT,
  EditPerson TEXT COLLATE NOCASE,
  EditDate TEXT,
  FlagEdit TEXT COLLATE NOCASE,
  YEARS TEXT COLLATE NOCASE,
  BirthDate TEXT,
  BookNumber TEXT COLLATE NOCASE,
  ReceiveDate TEXT,
  -- The day the provincial office corrected or withdrew the row: its own
  -- version, which a unit's later file does not overwrite.
  OfficeEditDate TEXT,
  -- The columns the office changed, separated by ",": those keep the
  -- office's values when a unit's later version of the row comes.
  OfficeEditFields TEXT,
  -- The version of the unit file the row was last written from (its
  -- run day and place among the files of one name): only a later one
  -- rewrites the row.
  ImportVersion TEXT,
  -- At a provincial office, what the nation holds of this fitting, written
  -- by the national F2 run that sends it: '1' live, '0' withdrawn, Null
  -- never sent. A withdrawn row the nation holds live goes once more.
  NationalHeld TEXT
);
CREATE INDEX GeneralHistoryInsert_PID ON GeneralHistoryInsert (PID);
-- The few fittings whose record of what the nation holds waits undecided
-- ('U'): every start and national send asks whether there are any.
CREATE INDEX GeneralHistoryInsert_Undecided ON GeneralHistoryInsert (NationalHeld) WHERE NationalHeld = 'U';
-- At a provincial office, every F2 line a unit sent of an elder that told
-- the office something, and the row (GeneralHistoryInsert's rowid) of the
-- fitting it belongs to. An elder's rows are derived by replaying these in
-- one order: the file's version (Version), the period number of the line's
-- export stamp (Period, -1 none), then the import that brought it (Arrival,
-- 0 for a row an earlier build stored) and its line in the file (Place).
-- Line: the line as received (Pieces: its number of fields); Null where a
-- row an earlier build stored stands for its own line. Held: the line whose
-- values its row holds. LiveLater: a later line of the elder in the same
-- file is live. Repeat*: the latest later line that repeated this one.
-- Nation: what the nation held of the fitting while its row held this line.
-- Office: its row held this line when the office corrected the row.
-- SentBefore: the day (yyyyMMdd) the line says its row was sent before.
-- SentAnew: the line carries a send count of 0 beside the editor "0" that
-- sending everything anew writes. RowValues: of a line a row an earlier
-- build stored stands for, the values the row held before another line of
-- its fitting was written over them (a JSON object by column).
-- PID is compared as written: a citizen ID is digits. Counter is one count
-- over the whole table, so it is the rowid: a line is found, and a new one
-- added, by its counter alone; the elder's lines by the PID index, which
-- keeps them in counter order.
CREATE TABLE FittingReceived (
  PID TEXT NOT NULL,
  Counter INTEGER NOT NULL PRIMARY KEY,
  FittingRow INTEGER,
  Held INTEGER,
  Arrival INTEGER,
  Place INTEGER,
  Version TEXT,
  Period INTEGER,
  Live INTEGER,
  LiveLater INTEGER,
  ValuesKey TEXT,
  Pieces INTEGER,
  Line TEXT,
  RepeatArrival INTEGER,
  RepeatPlace INTEGER,
  RepeatVersion TEXT,
  RepeatPeriod INTEGER,
  RepeatLiveLater INTEGER,
  Nation TEXT,
  Office INTEGER,
  SentBefore TEXT,
  RepeatSentBefore TEXT,
  SentAgain INTEGER,
  SentAnew INTEGER,
  RepeatSentAnew INTEGER,
  RepeatSentAgain INTEGER,
  RowValues TEXT
);
CREATE INDEX FittingReceived_PID ON FittingReceived (PID);
-- The latest import whose F2 lines FittingReceived keeps: the highest
-- Arrival or RepeatArrival it ever stored, so that an import need not read
-- every kept line to number itself. One row; none where no build kept it
-- yet (then the lines are read).
CREATE TABLE FittingArrival (
  Arrival INTEGER NOT NULL
);

-- Elderly tooth charts, one row per citizen ID (the saves and the import look
-- the ID up before they add). Not the pupil table of the same name in
-- SystemConfig. Each tooth has three one-character codes: column C holds the
-- ROOT code, R the CROWN code, P the periodontal code. Number-named columns
-- are always written in brackets.
CREATE TABLE ToothExamination (
  PID TEXT COLLATE NOCASE,
  ExamDate TEXT,
  UserName TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  RecordDate TEXT,
  -- root codes
  [11C] TEXT COLLATE NOCASE, [12C] TEXT COLLATE NOCASE, [13C] TEXT COLLATE NOCASE, [14C] TEXT COLLATE NOCASE,
  [15C] TEXT COLLATE NOCASE, [16C] TEXT COLLATE NOCASE, [17C] TEXT COLLATE NOCASE, [18C] TEXT COLLATE NOCASE,
  [21C] TEXT COLLATE NOCASE, [22C] TEXT COLLATE NOCASE, [23C] TEXT COLLATE NOCASE, [24C] TEXT COLLATE NOCASE,
  [25C] TEXT COLLATE NOCASE, [26C] TEXT COLLATE NOCASE, [27C] TEXT COLLATE NOCASE, [28C] TEXT COLLATE NOCASE,
  [31C] TEXT COLLATE NOCASE, [32C] TEXT COLLATE NOCASE, [33C] TEXT COLLATE NOCASE, [34C] TEXT COLLATE NOCASE,
  [35C] TEXT COLLATE NOCASE, [36C] TEXT COLLATE NOCASE, [37C] TEXT COLLATE NOCASE, [38C] TEXT COLLATE NOCASE,
  [41C] TEXT COLLATE NOCASE, [42C] TEXT COLLATE NOCASE, [43C] TEXT COLLATE NOCASE, [44C] TEXT COLLATE NOCASE,
  [45C] TEXT COLLATE NOCASE, [46C] TEXT COLLATE NOCASE, [47C] TEXT COLLATE NOCASE, [48C] TEXT COLLATE NOCASE,
  -- crown codes
  [11R] TEXT COLLATE NOCASE, [12R] TEXT COLLATE NOCASE, [13R] TEXT COLLATE NOCASE, [14R] TEXT COLLATE NOCASE,
  [15R] TEXT COLLATE NOCASE, [16R] TEXT COLLATE NOCASE, [17R] TEXT COLLATE NOCASE, [18R] TEXT COLLATE NOCASE,
  [21R] TEXT COLLATE NOCASE, [22R] TEXT COLLATE NOCASE, [23R] TEXT COLLATE NOCASE, [24R] TEXT COLLATE NOCASE,
  [25R] TEXT COLLATE NOCASE, [26R] TEXT COLLATE NOCASE, [27R] TEXT COLLATE NOCASE, [28R] TEXT COLLATE NOCASE,
  [31R] TEXT COLLATE NOCASE, [32R] TEXT COLLATE NOCASE, [33R] TEXT COLLATE NOCASE, [34R] TEXT COLLATE NOCASE,
  [35R] TEXT COLLATE NOCASE, [36R] TEXT COLLATE NOCASE, [37R] TEXT COLLATE NOCASE, [38R] TEXT COLLATE NOCASE,
  [41R] TEXT COLLATE NOCASE, [42R] TEXT COLLATE NOCASE, [43R] TEXT COLLATE NOCASE, [44R] TEXT COLLATE NOCASE,
  [45R] TEXT COLLATE NOCASE, [46R] TEXT COLLATE NOCASE, [47R] TEXT COLLATE NOCASE, [48R] TEXT COLLATE NOCASE,
  -- periodontal codes
  [11P] TEXT COLLATE NOCASE, [12P] TEXT COLLATE NOCASE, [13P] TEXT COLLATE NOCASE, [14P] TEXT COLLATE NOCASE,
  [15P] TEXT COLLATE NOCASE, [16P] TEXT COLLATE NOCASE, [17P] TEXT COLLATE NOCASE, [18P] TEXT COLLATE NOCASE,
  [21P] TEXT COLLATE NOCASE, [22P] TEXT COLLATE NOCASE, [23P] TEXT COLLATE NOCASE, [24P] TEXT COLLATE NOCASE,
  [25P] TEXT COLLATE NOCASE, [26P] TEXT COLLATE NOCASE, [27P] TEXT COLLATE NOCASE, [28P] TEXT COLLATE NOCASE,
  [31P] TEXT COLLATE NOCASE, [32P] TEXT COLLATE NOCASE, [33P] TEXT COLLATE NOCASE, [34P] TEXT COLLATE NOCASE,
  [35P] TEXT COLLATE NOCASE, [36P] TEXT COLLATE NOCASE, [37P] TEXT COLLATE NOCASE, [38P] TEXT COLLATE NOCASE,
  [41P] TEXT COLLATE NOCASE, [42P] TEXT COLLATE NOCASE, [43P] TEXT COLLATE NOCASE, [44P] TEXT COLLATE NOCASE,
  [45P] TEXT COLLATE NOCASE, [46P] TEXT COLLATE NOCASE, [47P] TEXT COLLATE NOCASE, [48P] TEXT COLLATE NOCASE,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  FlagEdit TEXT COLLATE NOCASE,
  EditDate TEXT,
  YEARS TEXT COLLATE NOCASE,
  -- The day the provincial office corrected or withdrew the row: its own
  -- version, which a unit's later file does not overwrite.
  OfficeEditDate TEXT,
  -- The columns the office changed, separated by ",": those keep the
  -- office's values when a unit's later version of the row comes.
  OfficeEditFields TEXT,
  -- The version of the unit file the row was last written from (its
  -- run day and place among the files of one name): only a later one
  -- rewrites the row.
  ImportVersion TEXT
);
CREATE INDEX ToothExamination_PID ON ToothExamination (PID);

-- Visits after a denture fitting, one numbered visit per person whichever
-- unit records it. Problem "0" the denture was adjusted, "1" advice given;
-- ServiceType the position of the service form in the window's list, -1 for
-- a typed one.
CREATE TABLE FollowUp (
  Cup_Code TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  PID TEXT COLLATE NOCASE,
  Visit INTEGER,
  FollowUpDate TEXT,
  Problem TEXT COLLATE NOCASE,
  ServiceType INTEGER,
  RecordDate TEXT
);
CREATE UNIQUE INDEX FollowUp_PID_Visit ON FollowUp (PID, Visit);

-- The files of an export run whose marks are committed, one row per copy,
-- until the file has its final name; a start or the next run finishes what
-- a crash left (the file's ".part" copy takes its name). Folder is relative
-- to the folder of this database. KeptName: the name the earlier file of
-- the same name was moved to by the run, so that the run's finish names it.
CREATE TABLE ExportRunFile (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Folder TEXT COLLATE NOCASE,
  FileName TEXT COLLATE NOCASE,
  KeptName TEXT COLLATE NOCASE
);

-- Repairs the start makes once per file, of what an earlier build stored:
-- one row per repair that has run, written in the repair's transaction, so
-- that later starts skip it. Made by the start when a file lacks it.
CREATE TABLE StartupRepair (
  Name TEXT COLLATE NOCASE PRIMARY KEY,
  RunDate TEXT
);
